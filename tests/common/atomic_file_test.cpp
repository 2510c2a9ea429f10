// Whole-file writes: all of the new content, or the old file untouched.
#include "common/atomic_file.h"
#include "support/small_fs.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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

// A write removes the temporaries of its file that a killed write left, and
// nothing else: not a live writer's, not the user's numbered backups.
TEST_F(Atomic_File, OnlyTheTemporariesOfAGoneProcessAreRemoved) {
    const QString path = Path(QStringLiteral("ParGen.xml"));
    const QString dead =
        QStringLiteral("ParGen.xml.sw52l07-tmp-%1-abcdef").arg(std::numeric_limits<int>::max());
    const QString live = QStringLiteral("ParGen.xml.sw52l07-tmp-%1-abcdef").arg(::getpid());
    const QStringList users{QStringLiteral("ParGen.xml.20241213.backup"),
                            QStringLiteral("ParGen.xml.1.abcdef")};
    for (const QString& name : QStringList{dead, live} + users)
        ASSERT_TRUE(sw::Write_File_Atomic(Path(name), "x").Ok());
    ASSERT_TRUE(sw::Write_File_Atomic(path, "new").Ok());
    EXPECT_FALSE(QFileInfo::exists(Path(dead)));
    for (const QString& name : QStringList{live} + users)
        EXPECT_TRUE(QFileInfo::exists(Path(name))) << name.toStdString();
}

// A window must not hang on a pipe that no program reads: with
// Pipe_Wait::Refuse the export is refused at once, the pipe left as it is.
TEST_F(Atomic_File, APipeWithoutAReaderIsRefusedWhenAskedNotToWait) {
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const sw::Status out = sw::Write_Output_File(fifo, "data", sw::Pipe_Wait::Refuse);
    ASSERT_FALSE(out.Ok());
    EXPECT_EQ(out.Failure().entry, sw::No_Reader_Entry);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

mode_t Mode_Of(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Files holding keys are readable by their owner only: a new one, its
// temporary, and an old one that others could read, once rewritten.
TEST_F(Atomic_File, OwnerOnlyFilesAreNeverReadableByOthers) {
    // The usual umask for the test, given back however it ends.
    struct Umask_Back {
        mode_t old;
        ~Umask_Back() { ::umask(old); }
    } const umask_back{::umask(022)};
    const QString fresh = Path(QStringLiteral("ParGen.xml"));
    EXPECT_TRUE(sw::Write_File_Atomic(fresh, "keys", sw::File_Access::Owner_Only).Ok());
    EXPECT_EQ(Mode_Of(fresh), 0600u);

    const QString old = Path(QStringLiteral("bank1.bin"));
    ASSERT_TRUE(sw::Write_File_Atomic(old, "old").Ok());
    EXPECT_EQ(Mode_Of(old), 0644u); // the usual mode, for comparison
    EXPECT_TRUE(sw::Write_File_Atomic(old, "keys", sw::File_Access::Owner_Only).Ok());
    EXPECT_EQ(Mode_Of(old), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0400), 0);
    EXPECT_TRUE(sw::Write_File_Atomic(old, "again", sw::File_Access::Owner_Only).Ok());
    EXPECT_EQ(Mode_Of(old), 0400u); // the owner's own choice stays
}

// What stands at a path named as an export's output decides how it is
// written; the program's own files are refused when they are not files. The
// device is a node made in the test's folder, never one of the real /dev.
TEST_F(Atomic_File, OutputTargetsAreWrittenByWhatTheyAre) {
    enum class Outcome { Replaced, Streamed, Refused };
    const auto make_fifo = [](const QString& p) {
        return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
    };
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make; // what stands at the path
        Outcome output;                           // through Write_Output_File
        bool link = false;                        // a link to "<path>.target"
        bool fifo = false;                        // what is written is read from a pipe
        bool may_fail = false;                    // needs a right the test may not have
    };
    const Case cases[] = {
        {"new", [](const QString&) { return true; }, Outcome::Replaced},
        {"regular", [](const QString& p) { return sw::Write_File_Atomic(p, "old").Ok(); }, Outcome::Replaced},
        {"fifo", make_fifo, Outcome::Streamed, false, true},
        {"link to a fifo",
         [&](const QString& p) { return make_fifo(p + ".target") && QFile::link(p + ".target", p); },
         Outcome::Streamed, true, true},
        {"character device",
         [](const QString& p) {
             // Needs the right to make devices (root); a copy of /dev/null.
             return ::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         Outcome::Streamed, false, false, true},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, Outcome::Refused},
        {"socket",
         [](const QString& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(p);
             if (fd < 0 || static_cast<size_t>(name.size()) >= sizeof a.sun_path) return false;
             std::memcpy(a.sun_path, name.constData(), static_cast<size_t>(name.size()));
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
             ::close(fd);
             return bound;
         },
         Outcome::Refused},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("out%1").arg(++n));
        if (!c.make(path)) {
            EXPECT_TRUE(c.may_fail) << std::strerror(errno);
            continue; // no right to make a device here
        }
        struct stat before {};
        ::lstat(QFile::encodeName(path).constData(), &before);

        // The program's own file in that place: only a file or a link is replaced.
        const sw::Status own = sw::Write_File_Atomic(path, "own");
        const bool replaceable = c.output == Outcome::Replaced || c.link;
        EXPECT_EQ(own.Ok(), replaceable);
        if (replaceable) {
            EXPECT_EQ(Read(path), QByteArray("own"));
            if (c.link) {
                // Put the link back for the export below.
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::link(path + ".target", path));
            }
        } else {
            struct stat after {};
            ::lstat(QFile::encodeName(path).constData(), &after);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }

        // An export to it.
        ::lstat(QFile::encodeName(path).constData(), &before);
        QByteArray streamed;
        std::thread reader;
        if (c.fifo) {
            reader = std::thread([&] {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
                char buffer[256];
                for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                    streamed.append(buffer, got);
                if (fd >= 0) ::close(fd);
            });
        }
        const sw::Status out = sw::Write_Output_File(path, "exported");
        if (reader.joinable()) reader.join();
        EXPECT_EQ(out.Ok(), c.output != Outcome::Refused);
        struct stat after {};
        ::lstat(QFile::encodeName(path).constData(), &after);
        switch (c.output) {
        case Outcome::Replaced:
            EXPECT_EQ(Read(path), QByteArray("exported"));
            break;
        case Outcome::Streamed:
            // Written into, not replaced: the node is the same one.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
            if (c.fifo) {
                EXPECT_EQ(streamed, QByteArray("exported"));
            }
            break;
        case Outcome::Refused:
            EXPECT_EQ(after.st_ino, before.st_ino);
            break;
        }
    }
    // No temporary is left behind.
    const QRegularExpression made(QStringLiteral("^out\\d+(\\.target)?$"));
    for (const QString& e : Entries())
        EXPECT_TRUE(made.match(e).hasMatch()) << e.toStdString();
}

} // namespace
