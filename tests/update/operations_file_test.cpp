// The operations file handed to the external updater.
#include "common/xml_io.h"
#include "support/status_text.h"
#include "support/temp_workspace.h"
#include "update/operations_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using sw::test::Temp_Workspace;

// The expected file with its placeholders filled, in the writer's raw form.
QByteArray Expected(const QString& name, const sw::App_State& state, const QString& ip, bool read_back) {
    // Loads the template from the update/ test data and fills its four placeholders, with the
    // read-back flag written as "1" or "0".
    QString text = QString::fromUtf8(sw::test::Test_Data(QStringLiteral("update/") + name));
    text.replace(QStringLiteral("{MASTER}"), state.Master_Dir);
    text.replace(QStringLiteral("{PROJECT}"), state.Project_Dir);
    text.replace(QStringLiteral("{IP}"), ip);
    text.replace(QStringLiteral("{READ_BACK}"), read_back ? QStringLiteral("1") : QStringLiteral("0"));
    // The filled text is parsed and then serialised again by Xml_Raw_Bytes, so the comparison runs
    // against the writer's raw form and not against the template's own layout. If parsing fails,
    // the failure is recorded and the test goes on.
    pugi::xml_document doc;
    const sw::Status loaded = sw::Load_Xml_Text(doc, text.toUtf8(), name);
    EXPECT_TRUE(loaded.Ok()) << sw::test::Why(loaded);
    return sw::Xml_Raw_Bytes(doc);
}

// Each address part is a separate string. Going by the cases below, option_index 0 asks for
// firmware and configuration, 1 for firmware only and 2 for configuration only.
sw::Update_Request Request(int option, bool read_back) {
    sw::Update_Request r;
    r.ip = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"), QStringLiteral("205")};
    r.option_index = option;
    r.read_back = read_back;
    return r;
}

// Each test gets a fresh workspace holding project Plant1, so the master and project folders that
// fill the placeholders exist before any write.
class Operations_File : public ::testing::Test {
  protected:
    void SetUp() override { ws.Make_Project(QStringLiteral("Plant1")); }
    // The operations file is read from the workspace root, not from the project folder.
    QByteArray Written() const { return ws.Read(QStringLiteral("Ethernet_Update.xml")); }
    Temp_Workspace ws;
};

TEST_F(Operations_File, EachOptionWithAndWithoutReadBackMatchesItsExpectedFile) {
    const struct {
        int option;
        const char* file;
    } cases[] = {
        {0, "operations_firmware_configuration.xml"},
        {1, "operations_firmware.xml"},
        {2, "operations_configuration.xml"},
    };
    // Six runs write the same file in turn: three options, each with read back on and then off.
    // Each comparison therefore also shows that the previous run left nothing behind.
    for (const auto& c : cases) {
        for (const bool read_back : {true, false}) {
            // The scoped trace names the expected file and the read-back flag in any failure
            // message.
            SCOPED_TRACE(testing::Message() << c.file << " read back " << read_back);
            const sw::Status saved =
                sw::Compile_XML_Parameter_New_Boot(ws.state, Request(c.option, read_back));
            ASSERT_TRUE(saved.Ok()) << sw::test::Why(saved);
            const QByteArray written = Written();
            // The parts are joined with dots, so 192, 168, 2 and 205 give 192.168.2.205.
            EXPECT_EQ(written, Expected(QString::fromLatin1(c.file), ws.state,
                                        QStringLiteral("192.168.2.205"), read_back));
            // The written bytes have no XML declaration and no line break, unlike a typical
            // pretty-printed document.
            EXPECT_FALSE(written.startsWith("<?xml"));
            EXPECT_FALSE(written.contains('\n'));
        }
    }
}

// For option 0 the file lists exactly three operations in a fixed order: the master .sim file,
// then bank1.bin and then bank2.bin from the project's bin folder. Each path is joined to the
// workspace path.
TEST_F(Operations_File, PathsAreAbsoluteAndNameTheFilesToWrite) {
    ASSERT_TRUE(sw::Compile_XML_Parameter_New_Boot(ws.state, Request(0, true)).Ok());
    pugi::xml_document doc;
    ASSERT_TRUE(sw::Load_Xml_Text(doc, Written(), QStringLiteral("written")).Ok());
    QStringList names;
    for (const pugi::xml_node op : doc.child("Ethernet_Update").child("Operations").children("Operation"))
        names << sw::To_QString(op.child_value("Ope_FileName"));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QDir(ws.Path()).filePath(QStringLiteral("MASTER/Sim52L07.sim")));
    EXPECT_EQ(names[1], QDir(ws.Path()).filePath(QStringLiteral("PROJECTS/Plant1/bin/bank1.bin")));
    EXPECT_EQ(names[2], QDir(ws.Path()).filePath(QStringLiteral("PROJECTS/Plant1/bin/bank2.bin")));
    for (const QString& n : names)
        EXPECT_TRUE(QDir::isAbsolutePath(n)) << n.toStdString();
}

// The parts are copied without normalising, so "02" stays "02" and is not turned into "2".
TEST_F(Operations_File, AddressPartsGoInAsTyped) {
    sw::Update_Request r = Request(1, false);
    r.ip = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("02"), QStringLiteral("205")};
    ASSERT_TRUE(sw::Compile_XML_Parameter_New_Boot(ws.state, r).Ok());
    EXPECT_TRUE(Written().contains("<IP_Address_Dev>192.168.02.205</IP_Address_Dev>"));
}

// The first call uses option 0, read back and address 10.0.0.7. The second uses option 2, no read
// back and the default address. The result must equal what the second request alone gives.
TEST_F(Operations_File, SecondUpdateReplacesTheFirstWhole) {
    sw::Update_Request first = Request(0, true);
    first.ip = {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7")};
    ASSERT_TRUE(sw::Compile_XML_Parameter_New_Boot(ws.state, first).Ok());
    ASSERT_TRUE(sw::Compile_XML_Parameter_New_Boot(ws.state, Request(2, false)).Ok());
    EXPECT_EQ(Written(), Expected(QStringLiteral("operations_configuration.xml"), ws.state,
                                  QStringLiteral("192.168.2.205"), false));
}

// A folder with the file's name makes the write fail. The failure text must name the file, and the
// folder must survive untouched.
TEST_F(Operations_File, UnwritableFileReportsTheReasonAndKeepsNothingHalfWritten) {
    // A folder where the file should be: the writer cannot replace it.
    ASSERT_TRUE(QDir(ws.Path()).mkdir(QStringLiteral("Ethernet_Update.xml")));
    const QString error =
        sw::test::Failure_Text(sw::Compile_XML_Parameter_New_Boot(ws.state, Request(0, true)));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("Ethernet_Update.xml"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(ws.File(QStringLiteral("Ethernet_Update.xml"))).isDir());
}

} // namespace
