#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

Error Write_Error(const QString& path, int code) {
    return Make_Error(Write_Failed_Entry, QDir::toNativeSeparators(path), qt_error_string(code));
}

// Creates a new file "<path>.XXXXXX" that did not exist before; -1 and errno
// when none can be created.
int Create_Temporary(const QByteArray& path, mode_t mode, QByteArray& name) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + '.';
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

Status Write_File_Atomic(const QString& path, const QByteArray& data) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // A folder cannot be replaced; say so before anything is written.
    if (exists && S_ISDIR(old.st_mode)) return Write_Error(path, EISDIR);
    // A new file gets the usual permissions (0666 less the umask); an ordinary
    // file keeps its own.
    const bool keep_mode = exists && S_ISREG(old.st_mode);

    QByteArray temporary;
    const int fd = Create_Temporary(target, keep_mode ? 0600 : 0666, temporary);
    if (fd < 0) return Write_Error(path, errno);
    int failure = 0;
    if (keep_mode && ::fchmod(fd, old.st_mode & 0777) != 0) failure = errno;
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

} // namespace sw
