// Listing the serial ports, over a stand-in for the device folder.
//
// Real serial devices cannot be made here, so the folder holds stand-ins:
// links to /dev/null for devices that open, dangling links for devices that
// have gone, and plain entries that are no serial devices at all. What these
// show is the numbering and the filter; a port held by another program (the
// open refused with "access denied" or "busy") is not reproduced.
#include "common/com_ports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Com_Ports : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.path(); }
    QString Entry(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    void Device(const char* name) const {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Entry(name)));
    }
    void Gone(const char* name) const { ASSERT_TRUE(QFile::link(Entry("no-such-device"), Entry(name))); }

  private:
    QTemporaryDir dir_;
};

TEST_F(Com_Ports, NoSerialDevicesGivesAnEmptyList) {
    EXPECT_TRUE(sw::List_COM_Ports(Path()).isEmpty());

    // Entries that are not serial devices are not counted.
    Device("tty0");
    Device("console");
    ASSERT_TRUE(QDir(Path()).mkdir(QStringLiteral("ttyS4")));
    EXPECT_TRUE(sw::List_COM_Ports(Path()).isEmpty());
}

TEST_F(Com_Ports, MissingDeviceFolderGivesAnEmptyList) {
    EXPECT_TRUE(sw::List_COM_Ports(Entry("missing")).isEmpty());
}

TEST_F(Com_Ports, PortsAreNumberedInDeviceOrderAndGoneDevicesAreSkipped) {
    // Numbering: ttyS0 1, ttyS1 2, ttyS2 3, ttyS10 4, ttyUSB0 5, ttyUSB1 6, ttyACM0 7.
    Device("ttyACM0");
    Device("ttyUSB1");
    Gone("ttyUSB0");
    Device("ttyS10");
    Device("ttyS2");
    Gone("ttyS1");
    Device("ttyS0");
    EXPECT_EQ(sw::List_COM_Ports(Path()), (QStringList{"1", "3", "4", "6", "7"}));
}

} // namespace
