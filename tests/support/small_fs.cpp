/*
 * Builds file-system faults for tests. Small_Fs first enters a private mount namespace for the
 * calling thread, then mounts a size-limited tmpfs over its temporary folder, stopping with a
 * reason at the first step that fails; once mounted, it can be filled or remounted read-only.
 * File_Size_Limit lowers the process's soft file-size limit for as long as it lives.
 */
#include "support/small_fs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace sw::test {

namespace {

// Moves the calling thread into a mount namespace of its own, once. Mounts
// made afterwards are private to it: nothing propagates back to the machine.
bool Enter_Private_Mount_Namespace(QString& reason) {
    // Cached per thread: a refusal is not retried, and every later call on that thread gets the
    // same reason.
    thread_local int state = 0; // 0 not tried, 1 entered, -1 refused
    thread_local QString refused;
    if (state == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            refused = QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
            state = -1;
        } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            refused =
                QStringLiteral("mount --make-rprivate: ") + QString::fromLocal8Bit(std::strerror(errno));
            state = -1;
        } else {
            state = 1;
        }
    }
    reason = refused;
    return state == 1;
}

} // namespace

Small_Fs::Small_Fs(qint64 bytes) {
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder");
        return;
    }
    if (!Enter_Private_Mount_Namespace(reason_)) return;
    // With the default of 262144 bytes, the options read "size=262144,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        reason_ = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

Small_Fs::~Small_Fs() {
    // MNT_DETACH unmounts even while files stay open; dir_ is destroyed after this body, so the
    // folder is removed once unmounted.
    if (mounted_) umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool Small_Fs::Fill() {
    if (!mounted_) return false;
    const QByteArray path = QFile::encodeName(dir_.path() + QStringLiteral("/filler"));
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Whole pages first, then single bytes for whatever a page could not take.
    static const char page[4096] = {};
    bool full = false;
    // The second pass uses up the bytes left that are smaller than a page; full reflects only that
    // pass and is true when it ends on ENOSPC.
    for (std::size_t chunk : {sizeof page, std::size_t{1}}) {
        for (;;) {
            const ssize_t n = write(fd, page, chunk);
            if (n > 0) continue;
            if (n < 0 && errno == EINTR) continue;
            full = n < 0 && errno == ENOSPC;
            break;
        }
    }
    close(fd);
    return full;
}

bool Small_Fs::Make_Read_Only() {
    // The remount states MS_NOSUID and MS_NODEV again alongside MS_RDONLY.
    return mounted_ && mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

File_Size_Limit::File_Size_Limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process;
    // only the soft limit is changed.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

File_Size_Limit::~File_Size_Limit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
}

} // namespace sw::test
