#include "common/read_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

Error Read_Error(const QString& path, int code) {
    return Make_Error(Read_Failed_Entry, QDir::toNativeSeparators(path), qt_error_string(code));
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

Result<QByteArray> Read_File_Bounded(const QString& path, qint64 limit) {
    // Non-blocking, so that opening a pipe does not wait for a writer; for an
    // ordinary file the flag changes nothing.
    const Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return Read_Error(path, errno);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return Read_Error(path, errno);
    if (S_ISDIR(st.st_mode)) return Read_Error(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return Make_Error(Not_A_File_Entry, QDir::toNativeSeparators(path));
    if (st.st_size > limit) {
        return Make_Error(Too_Large_Entry, QDir::toNativeSeparators(path), QString::number(st.st_size),
                          QString::number(limit));
    }

    // One byte more than the limit allows shows a file that grew meanwhile.
    QByteArray bytes(static_cast<qsizetype>(st.st_size < limit ? st.st_size + 1 : limit + 1),
                     Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > limit) {
                return Make_Error(Too_Large_Entry, QDir::toNativeSeparators(path), QString::number(got),
                                  QString::number(limit));
            }
            bytes.resize(qMin<qint64>(limit + 1, 2 * got + 4096));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Read_Error(path, errno);
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace sw
