#pragma once
// File-system faults for writer tests: a small tmpfs that can be filled to its
// last page or made read-only, and a limit on the size of files this process
// writes (RLIMIT_FSIZE), for machines where no file system can be mounted.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace sw::test {

// A tmpfs of `bytes` mounted over a temporary folder. The mount is made in a
// mount namespace of the calling thread alone (entered on first use), so it is
// invisible to the rest of the machine and goes with the thread. Needs the
// right to mount (root, or CAP_SYS_ADMIN); Mounted() tells whether it worked.
class Small_Fs {
  public:
    explicit Small_Fs(qint64 bytes = 256 * 1024);
    ~Small_Fs();
    Small_Fs(const Small_Fs&) = delete;
    Small_Fs& operator=(const Small_Fs&) = delete;

    bool Mounted() const { return mounted_; }
    // Why the file system could not be mounted.
    QString Reason() const { return reason_; }
    QString Path() const { return dir_.path(); }

    // Takes every free page with a filler file ("filler" in the root), so that
    // the next byte any file needs fails with "No space left on device".
    bool Fill();
    // Remounts read-only (writes fail with "Read-only file system").
    bool Make_Read_Only();

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString reason_;
};

// Limits the size of files this process may write, so that writing fails
// part-way as on a full disk. The limit applies to root as well.
class File_Size_Limit {
  public:
    explicit File_Size_Limit(rlim_t bytes);
    ~File_Size_Limit();
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;
    bool Ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

// How many descriptors this process holds open, to show one left open.
inline qsizetype Open_Descriptors() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

} // namespace sw::test
