// Whole-file writes: all of the new content, or the old file untouched.
#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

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
    EXPECT_EQ(sw::Write_File_Atomic(path, QByteArray("a much longer first content\n")), QString());
    EXPECT_EQ(Read(path), QByteArray("a much longer first content\n"));

    // A shorter content leaves nothing of the longer one behind.
    EXPECT_EQ(sw::Write_File_Atomic(path, QByteArray("short")), QString());
    EXPECT_EQ(Read(path), QByteArray("short"));

    QByteArray binary(40960, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    EXPECT_EQ(sw::Write_File_Atomic(path, binary), QString());
    EXPECT_EQ(Read(path), binary);

    EXPECT_EQ(sw::Write_File_Atomic(path, QByteArray()), QString());
    EXPECT_EQ(Read(path), QByteArray());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Tessera.xml")});
}

TEST_F(Atomic_File, MissingFolderReportsAnError) {
    const QString path = Path(QStringLiteral("bin/bank1.bin"));
    const QString error = sw::Write_File_Atomic(path, QByteArray("data"));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(Atomic_File, PathThatIsAFolderReportsAnErrorAndKeepsTheFolder) {
    ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("ParGen.xml")));
    ASSERT_EQ(sw::Write_File_Atomic(Path(QStringLiteral("ParGen.xml/inside.txt")), "kept"), QString());

    const QString error = sw::Write_File_Atomic(Path(QStringLiteral("ParGen.xml")), QByteArray("data"));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("ParGen.xml"))).isDir());
    EXPECT_EQ(Read(Path(QStringLiteral("ParGen.xml/inside.txt"))), QByteArray("kept"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("ParGen.xml")});
}

// Limits the size of files this process may write, so that writing fails
// part-way as on a full disk. The limit applies to root as well.
class File_Size_Limit {
  public:
    explicit File_Size_Limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~File_Size_Limit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;
    bool Ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(Atomic_File, WriteFailingPartWayReportsAnErrorAndKeepsTheOldFile) {
    const QString path = Path(QStringLiteral("bank2.bin"));
    ASSERT_EQ(sw::Write_File_Atomic(path, QByteArray("old content")), QString());

    QString error;
    {
        File_Size_Limit limit(1024);
        ASSERT_TRUE(limit.Ok());
        error = sw::Write_File_Atomic(path, QByteArray(40960, 'n'));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(Read(path), QByteArray("old content"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("bank2.bin")});
}

} // namespace
