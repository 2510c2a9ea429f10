#include "core/lock_file.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace sw {

namespace {

// QLockFile's own wait looks again after ever longer sleeps, up to seconds; a
// steady look starts the waiting side soon after the holder is done.
constexpr int Look_Ms = 100;

// Longer than any process takes from making a lock file to writing its holder.
constexpr qint64 Making_Ms = 1000;

// The lock files a lock leaves around it: taking over a stale lock goes
// through "<name>.rmlock", itself a lock file, and so on.
QStringList Lock_Files_Beside(const QFileInfo& lock) {
    return lock.dir().entryList({lock.fileName() + QStringLiteral(".rmlock*")},
                                QDir::Files | QDir::Hidden | QDir::System);
}

// A lock file that names no holder was made by a process killed before it
// wrote its name. Told never to judge a lock by its age, QLockFile would wait
// for it for ever, so once it is older than the making takes it is removed,
// unless a holder still has it open (QLockFile keeps a system lock on the
// file while it holds it, which the removal respects).
bool Remove_If_Unnamed(const QString& path) {
    QLockFile lock(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application)) return false;
    const QFileInfo info(path);
    if (!info.exists() || qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) < Making_Ms)
        return false;
    return lock.removeStaleLockFile();
}

// True when an unnamed lock file was removed at `lock` or beside it.
bool Remove_Unnamed(const QFileInfo& lock) {
    bool removed = Remove_If_Unnamed(lock.filePath());
    for (const QString& beside : Lock_Files_Beside(lock))
        removed = Remove_If_Unnamed(lock.dir().filePath(beside)) || removed;
    return removed;
}

} // namespace

QString Configuration_Lock_Path(const QString& folder) {
    return QDir(folder).absoluteFilePath(QStringLiteral(".sw52l07.lock"));
}

QString Workspace_Lock_Path(const QString& workspace) {
    return QDir(workspace).absoluteFilePath(QStringLiteral("sw52l07.lock"));
}

Lock_File::Lock_File(const QString& path) : path_(path), lock_(path) {
    // Only a holder that is gone makes a lock stale, never its age.
    lock_.setStaleLockTime(0);
}

Status Lock_File::Take(int wait_ms) {
    const QDeadlineTimer deadline(wait_ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                              : QDeadlineTimer(wait_ms));
    const QFileInfo info(path_);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError)
            return Make_Error(Lock_Entry::Not_Made, QDir::toNativeSeparators(path_));
        if (Remove_Unnamed(info)) continue;
        if (deadline.hasExpired()) return Holder();
        const qint64 left = deadline.isForever() ? Look_Ms : deadline.remainingTime();
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(left, 1, Look_Ms)));
    }
    // A process killed while taking over a stale lock leaves its ".rmlock"
    // behind. Whoever holds the lock clears those whose process is gone; one
    // that another process holds at this moment is its own to remove.
    for (const QString& beside : Lock_Files_Beside(info)) {
        const QString path = info.dir().filePath(beside);
        if (Remove_If_Unnamed(path)) continue;
        QLockFile left_over(path);
        if (left_over.tryLock(0)) left_over.unlock();
    }
    return {};
}

Error Lock_File::Holder() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_.getLockInfo(&pid, &host, &application) || pid <= 0 || application.isEmpty())
        return Make_Error(Lock_Entry::Unknown_Holder);
    return Make_Error(Lock_Entry::Holder, application, QString::number(pid), host);
}

bool Lock_File::Is_Held_Elsewhere(const Error& failure) {
    return failure.entry == Lock_Entry::Holder || failure.entry == Lock_Entry::Unknown_Holder;
}

} // namespace sw
