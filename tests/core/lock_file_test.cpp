// Lock files: one left by a process that is gone is taken over, the debris of
// killed processes is cleared, and a lock that a live process holds is not.
#include "core/lock_file.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sw {
namespace {

class Lock_File_Test : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // The number of a process that has ended and been reaped.
    static qint64 Finished_Process() {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return pid;
    }

    // Writes at `path` what QLockFile writes, naming process `pid`.
    void Write_Lock_Of(const QString& path, qint64 pid) const {
        QByteArray content;
        {
            QLockFile probe(Path(QStringLiteral("probe.lock")));
            ASSERT_TRUE(probe.tryLock(0));
            QFile file(Path(QStringLiteral("probe.lock")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }
        content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // An empty lock file, as a process killed before it wrote its name leaves,
    // made an hour ago.
    static void Write_Old_Unnamed(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
};

TEST_F(Lock_File_Test, LockOfAProcessThatIsGoneIsTakenOver) {
    const QString path = Path(QStringLiteral("a.lock"));
    Write_Lock_Of(path, Finished_Process());
    Lock_File lock(path);
    EXPECT_TRUE(lock.Take());
    QLockFile other(path);
    EXPECT_FALSE(other.tryLock(0)) << "the lock is held again";
}

// A process killed between making the lock file and writing its name leaves an
// empty one; it goes once it is older than the making takes, never before.
TEST_F(Lock_File_Test, UnnamedLockIsRemovedOnlyOnceOld) {
    const QString path = Path(QStringLiteral("a.lock"));
    {
        QFile young(path);
        ASSERT_TRUE(young.open(QIODevice::WriteOnly));
    }
    const Status waited = Lock_File(path).Take(0);
    ASSERT_FALSE(waited);
    EXPECT_EQ(waited.Failure().entry, Lock_Entry::Unknown_Holder);

    Write_Old_Unnamed(path);
    EXPECT_TRUE(Lock_File(path).Take(0));
}

// Taking over a stale lock goes through "<name>.rmlock", itself a lock file; a
// process killed meanwhile leaves it behind. QLockFile looks at those only
// while the lock is stale, so the next holder clears them.
TEST_F(Lock_File_Test, LeftOverRemovalLocksAreCleared) {
    const QString path = Path(QStringLiteral("a.lock"));
    Write_Lock_Of(path + QStringLiteral(".rmlock"), Finished_Process());
    Write_Old_Unnamed(path + QStringLiteral(".rmlock.rmlock"));
    Lock_File lock(path);
    ASSERT_TRUE(lock.Take());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("a.lock*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.lock")});
}

// A lock that a live process holds is neither taken nor removed: not the lock,
// and not the removal lock of a process taking over a stale one right now.
TEST_F(Lock_File_Test, LiveHolderKeepsItsLocks) {
    const QString path = Path(QStringLiteral("a.lock"));
    QLockFile holder(path);
    ASSERT_TRUE(holder.tryLock(0));
    const Status taken = Lock_File(path).Take(0);
    ASSERT_FALSE(taken);
    EXPECT_TRUE(Lock_File::Is_Held_Elsewhere(taken.Failure()));
    EXPECT_EQ(taken.Failure().entry, Lock_Entry::Holder);
    EXPECT_TRUE(holder.isLocked());
    EXPECT_TRUE(QFile::exists(path));
    holder.unlock();

    QLockFile removing(path + QStringLiteral(".rmlock"));
    ASSERT_TRUE(removing.tryLock(0));
    ASSERT_TRUE(Lock_File(path).Take(0));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".rmlock")));
}

} // namespace
} // namespace sw
