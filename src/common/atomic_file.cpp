#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

Error Write_Error(const QString& path, int code) {
    return Make_Error(Write_Failed_Entry, QDir::toNativeSeparators(path), qt_error_string(code));
}

// The part of a temporary's name after the file's own name and a dot: a tag
// no one would choose for a file of their own, then the writer's process.
const QString Temporary_Tag = QStringLiteral("sw52l07-tmp-");

// The process in `name` when it is `prefix`, a process number, "-" and six
// letters or digits (the names of what a run leaves while at work); 0 when
// it is not.
qint64 Process_In_Name(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) return 0;
    static const QRegularExpression rest(QStringLiteral("^(\\d+)-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = rest.match(name.mid(prefix.size()));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// Creates a new file "<path>.sw52l07-tmp-<process>-XXXXXX" that did not
// exist before; -1 and errno when none can be created.
int Create_Temporary(const QByteArray& path, mode_t mode, QByteArray& name) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + '.' + Temporary_Tag.toLatin1() + QByteArray::number(::getpid()) + '-';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all of `data`; false with errno on the first failure.
bool Write_All(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(qMin<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The data reaches the disk before the new name points at it. File systems
// that cannot sync (EINVAL, EROFS for special files) have nothing to report.
bool Sync(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

Status Replaceable(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // A folder cannot be replaced. Nor is a pipe, a device or a socket in a
    // file's place: the program's files are ordinary files, and a rename over
    // /dev/null would break the system for everyone.
    if (S_ISDIR(st.st_mode)) return Write_Error(path, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return Make_Error(Not_Replaced_Entry, QDir::toNativeSeparators(path));
    return {};
}

Status Write_File_Atomic(const QString& path, const QByteArray& data, File_Access access) {
    const QByteArray target = QFile::encodeName(path);
    // Say so before anything is written.
    if (Status replaceable = Replaceable(path); !replaceable) return replaceable;
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // A new file gets the usual permissions (0666 less the umask); an ordinary
    // file keeps its own. A file for its owner only never gets more than 0600.
    const bool keep_mode = exists && S_ISREG(old.st_mode);
    const mode_t owner_mask = access == File_Access::Owner_Only ? 0600 : 0777;
    const mode_t mode = keep_mode ? (old.st_mode & 0777 & owner_mask) : (0666 & owner_mask);

    QByteArray temporary;
    // Temporaries of this file that a killed write left go first.
    Remove_Left_By_Gone_Processes(QFileInfo(path).absolutePath(),
                                  QFileInfo(path).fileName() + QLatin1Char('.') + Temporary_Tag);
    // The temporary file is never readable by more than the final one.
    const int fd = Create_Temporary(target, keep_mode ? (mode & 0600) : mode, temporary);
    if (fd < 0) return Write_Error(path, errno);
    int failure = 0;
    if (keep_mode && ::fchmod(fd, mode) != 0) failure = errno;
    if (failure == 0 && !Write_All(fd, data)) failure = errno;
    if (failure == 0 && !Sync(fd)) failure = errno;
    // A file system may report a failed write only when the file is closed.
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), target.constData()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return Write_Error(path, failure);
    }

    // The new name itself reaches the disk; a folder that cannot be synced
    // leaves the file written all the same.
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

Status Write_Output_File(const QString& path, const QByteArray& data, Pipe_Wait wait, File_Access access) {
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    // What the name leads to, links followed: a link to a pipe is a pipe.
    if (::stat(target.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return Write_File_Atomic(path, data, access);
    if (S_ISDIR(st.st_mode)) return Write_Error(path, EISDIR);
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        return Make_Error(Not_Writable_Target_Entry, QDir::toNativeSeparators(path));
    // A stream is written into; nothing is created, and a terminal does not
    // become the program's controlling terminal.
    const bool refuse = wait == Pipe_Wait::Refuse && S_ISFIFO(st.st_mode);
    const int fd = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (refuse ? O_NONBLOCK : 0));
    if (fd < 0 && refuse && errno == ENXIO)
        return Make_Error(No_Reader_Entry, QDir::toNativeSeparators(path));
    if (fd < 0) return Write_Error(path, errno);
    // Once a reader is there, the data is written as it can take it.
    if (refuse) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int failure = Write_All(fd, data) ? 0 : errno;
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure != 0) return Write_Error(path, failure);
    return {};
}

bool Process_Gone(qint64 pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

bool Is_Temporary_Of(const QString& entry, const QString& file_name) {
    return Process_In_Name(entry, file_name + QLatin1Char('.') + Temporary_Tag) > 0;
}

void Remove_Left_By_Gone_Processes(const QString& folder, const QString& prefix) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!Process_Gone(Process_In_Name(name, prefix))) continue;
        const QString path = dir.filePath(name);
        // A folder is removed with what it holds; a link, never followed.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            ::unlink(QFile::encodeName(path).constData());
    }
}

int Rename_No_Replace(const QString& from, const QString& to) {
    const QByteArray from_name = QFile::encodeName(from);
    const QByteArray to_name = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, from_name.constData(), AT_FDCWD, to_name.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int code = errno;
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP) return code == ENOTEMPTY ? EEXIST : code;
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink()) return EEXIST;
    return ::rename(from_name.constData(), to_name.constData()) == 0 ? 0 : errno;
}

} // namespace sw
