// Whole-file writes: all of the new content, or the old file untouched.
#include "common/atomic_file.h"
#include "support/small_fs.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Atomic_File : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Root() const { return dir_.path(); }
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
        return f.readAll();
    }

    // Everything in the folder, so that a stray temporary file shows.
    QStringList Entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
};

TEST_F(Atomic_File, WritesNewAndReplacesWhole) {
    const QString path = Path(QStringLiteral("Tessera.xml"));
    EXPECT_TRUE(sw::Write_File_Atomic(path, QByteArray("a much longer first content\n")).Ok());
    EXPECT_EQ(Read(path), QByteArray("a much longer first content\n"));

    // A shorter content leaves nothing of the longer one behind.
    EXPECT_TRUE(sw::Write_File_Atomic(path, QByteArray("short")).Ok());
    EXPECT_EQ(Read(path), QByteArray("short"));

    QByteArray binary(40960, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    EXPECT_TRUE(sw::Write_File_Atomic(path, binary).Ok());
    EXPECT_EQ(Read(path), binary);

    EXPECT_TRUE(sw::Write_File_Atomic(path, QByteArray()).Ok());
    EXPECT_EQ(Read(path), QByteArray());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Tessera.xml")});
}

TEST_F(Atomic_File, ReplacingAFileKeepsItsPermissions) {
    const QString path = Path(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("old")).Ok());
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("new")).Ok());
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}

TEST_F(Atomic_File, MissingFolderReportsAnError) {
    const QString path = Path(QStringLiteral("bin/bank1.bin"));
    const QString error = sw::test::Failure_Text(sw::Write_File_Atomic(path, QByteArray("data")));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(Atomic_File, PathThatIsAFolderReportsAnErrorAndKeepsTheFolder) {
    ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("ParGen.xml")));
    ASSERT_TRUE(sw::Write_File_Atomic(Path(QStringLiteral("ParGen.xml/inside.txt")), "kept").Ok());

    const QString error =
        sw::test::Failure_Text(sw::Write_File_Atomic(Path(QStringLiteral("ParGen.xml")), QByteArray("data")));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("ParGen.xml"))).isDir());
    EXPECT_EQ(Read(Path(QStringLiteral("ParGen.xml/inside.txt"))), QByteArray("kept"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("ParGen.xml")});
}

TEST_F(Atomic_File, WriteFailingPartWayReportsAnErrorAndKeepsTheOldFile) {
    const QString path = Path(QStringLiteral("bank2.bin"));
    ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("old content")).Ok());

    QString error;
    {
        sw::test::File_Size_Limit limit(1024);
        ASSERT_TRUE(limit.Ok());
        error = sw::test::Failure_Text(sw::Write_File_Atomic(path, QByteArray(40960, 'n')));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(Read(path), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("bank2.bin")});
}

// A full disk: the new content does not fit, whatever its size. A small file
// is the case to watch: it fits a write buffer, so the failure only shows when
// the buffer is flushed, after the first write already "succeeded".
TEST(Atomic_File_Full_Disk, KeepsTheOldFileAndNamesTheCause) {
    for (const qsizetype size : {qsizetype{488}, qsizetype{40960}}) {
        SCOPED_TRACE(size);
        sw::test::Small_Fs fs;
        if (!fs.Mounted()) GTEST_SKIP() << "no tmpfs: " << fs.Reason().toStdString();
        const QString path = fs.Path() + QStringLiteral("/Tessera.xml");
        ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("old content")).Ok());
        ASSERT_TRUE(fs.Fill());

        const QString error = sw::test::Failure_Text(sw::Write_File_Atomic(path, QByteArray(size, 'n')));
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old content"));
        EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                  "filler Tessera.xml");
    }
}

// Where no file system can be mounted: a file-size limit below the new
// content's size makes a small write fail when its buffer is flushed.
TEST_F(Atomic_File, SmallWriteOverAFileSizeLimitKeepsTheOldFile) {
    const QString path = Path(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("old content")).Ok());
    QString error;
    {
        sw::test::File_Size_Limit limit(100);
        ASSERT_TRUE(limit.Ok());
        error = sw::test::Failure_Text(sw::Write_File_Atomic(path, QByteArray(488, 'n')));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
    EXPECT_EQ(Read(path), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("ParGen.xml")});
}

// Every way out closes what was opened: a long session saves thousands of
// times, and each leaked descriptor would stay until the program ends.
TEST_F(Atomic_File, NoDescriptorStaysOpenOnAnyWayOut) {
    ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("folder.xml")));
    const QString path = Path(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(sw::Write_File_Atomic(path, QByteArray("old")).Ok());
    const qsizetype before = sw::test::Open_Descriptors();

    EXPECT_TRUE(sw::Write_File_Atomic(path, QByteArray("new")).Ok());
    EXPECT_FALSE(sw::Write_File_Atomic(Path(QStringLiteral("missing/ParGen.xml")), QByteArray("x")).Ok());
    EXPECT_FALSE(sw::Write_File_Atomic(Path(QStringLiteral("folder.xml")), QByteArray("x")).Ok());
    {
        sw::test::File_Size_Limit limit(100);
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(sw::Write_File_Atomic(path, QByteArray(488, 'n')).Ok());
    }
    EXPECT_EQ(sw::test::Open_Descriptors(), before);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("folder.xml"), QStringLiteral("ParGen.xml")}));
}

// A configuration folder may come from someone else: a link in place of a
// file is replaced by the new file; what it points to stays as it was.
TEST_F(Atomic_File, LinkInPlaceOfTheFileIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("outside")));
    ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("bin")));
    const QString outside = Path(QStringLiteral("outside/secret"));
    ASSERT_TRUE(sw::Write_File_Atomic(outside, QByteArray("not yours")).Ok());
    const QString path = Path(QStringLiteral("bin/bank1.bin"));
    ASSERT_TRUE(QFile::link(outside, path));

    EXPECT_TRUE(sw::Write_File_Atomic(path, QByteArray(2048, 'i')).Ok());
    EXPECT_EQ(Read(outside), QByteArray("not yours"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read(path), QByteArray(2048, 'i'));
}

} // namespace
