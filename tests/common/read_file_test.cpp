// Input files: read whole when they are ordinary files within their limit,
// refused before reading otherwise.
#include "common/read_file.h"
#include "common/xml_io.h"
#include "support/small_fs.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture that gives each test an empty temporary folder. SetUp stops the test if the folder could
// not be made, so Path never points into a missing folder.
class Read_File : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    // A file of `size` bytes that takes no room on the disk (all zeros).
    QString Sparse(const char* name, qint64 size) const {
        QFile f(Path(name));
        // Open and resize are checked with EXPECT, not ASSERT, so the name is still returned and
        // the test goes on if either fails. resize alone sets the size the reader sees.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return f.fileName();
    }

  private:
    QTemporaryDir dir_;
};

TEST_F(Read_File, ReadsAFileUpToItsLimitWhole) {
    QFile f(Path("ParGen.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    // A limit of 10 reads the 10-byte file whole, so a file exactly at its limit is accepted.
    for (const qint64 limit : {10, 11, 1 << 20}) {
        const sw::Result<QByteArray> bytes = sw::Read_File_Bounded(f.fileName(), limit);
        ASSERT_TRUE(bytes.Ok()) << limit << sw::test::Failure_Text(bytes).toStdString();
        EXPECT_EQ(bytes.Value(), QByteArray("0123456789"));
    }
    // A zero-byte file is read as an empty value with Ok, not as a failure.
    const sw::Result<QByteArray> empty = sw::Read_File_Bounded(Sparse("empty.xml", 0), 10);
    ASSERT_TRUE(empty.Ok());
    EXPECT_TRUE(empty.Value().isEmpty());
}

TEST_F(Read_File, RefusesWhatIsNotAnOrdinaryFileWithinItsLimit) {
    ASSERT_TRUE(QDir(Path("")).mkdir(QStringLiteral("folder.xml")));
    // mkfifo makes a named pipe that only the owner may read and write (0600).
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.xml")).constData(), 0600), 0);
    // 16 * 1024 * 1024 + 1 = 16777217 bytes, one byte over the limit of 16777216 passed to the
    // reader below.
    const QString big = Sparse("big.lng", 16 * 1024 * 1024 + 1);
    // Only the too-large failure names the path with native separators; the other failures name it
    // as it was given.
    const QString native_big = QDir::toNativeSeparators(big);
    const struct {
        const char* name;
        QString path;
        sw::Error expected;
    } cases[] = {
        {"missing", Path("missing.xml"),
         sw::Make_Error(sw::Read_Failed_Entry, Path("missing.xml"),
                        QStringLiteral("No such file or directory"))},
        {"folder", Path("folder.xml"),
         sw::Make_Error(sw::Read_Failed_Entry, Path("folder.xml"), QStringLiteral("Is a directory"))},
        // A pipe would block the reader until something writes into it.
        {"pipe", Path("pipe.xml"), sw::Make_Error(sw::Not_A_File_Entry, Path("pipe.xml"))},
        {"device", QStringLiteral("/dev/zero"),
         sw::Make_Error(sw::Not_A_File_Entry, QStringLiteral("/dev/zero"))},
        {"one byte over", big,
         sw::Make_Error(sw::Too_Large_Entry, native_big, QStringLiteral("16777217"),
                        QStringLiteral("16777216"))},
    };
    // A refused file is closed again, whatever the reason.
    const qsizetype descriptors = sw::test::Open_Descriptors();
    // Each case must fail with exactly the expected entry and arguments. Missing and folder carry
    // the system's message; pipe and device carry none.
    for (const auto& c : cases) {
        const sw::Result<QByteArray> bytes = sw::Read_File_Bounded(c.path, 16 * 1024 * 1024);
        ASSERT_FALSE(bytes.Ok()) << c.name;
        EXPECT_EQ(bytes.Failure(), c.expected)
            << c.name << ": " << sw::test::Failure_Text(bytes).toStdString();
    }
    // The count must match the one taken before the loop, so no refusal leaves a descriptor open.
    EXPECT_EQ(sw::test::Open_Descriptors(), descriptors);
    EXPECT_EQ(
        sw::test::Failure_Text(sw::Read_File_Bounded(big, 16 * 1024 * 1024)),
        QStringLiteral("\"%1\" is not read: it holds 16777217 bytes, more than the 16777216 bytes such a "
                       "file may hold.")
            .arg(native_big));
}

TEST_F(Read_File, ADocumentOverItsLimitIsRefusedUnread) {
    pugi::xml_document doc;
    // One byte over Max_Document_Bytes: Load_Xml_File must refuse with Too_Large_Entry and leave
    // doc without any node.
    const QString path = Sparse("CAN_Rec_Frames.xml", sw::Max_Document_Bytes + 1);
    const sw::Status loaded = sw::Load_Xml_File(doc, path);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Failure().entry, sw::Too_Large_Entry);
    EXPECT_FALSE(sw::First_Node(doc));
}

} // namespace
