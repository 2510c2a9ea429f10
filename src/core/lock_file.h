#pragma once
// Lock files that keep two programs from changing the same files at once, and
// that name the process holding them: one update at a time per workspace, one
// writer at a time per configuration folder, and a note of the configurator
// that uses a workspace.
#include "common/error.h"

#include <QLockFile>
#include <QString>

namespace sw {

namespace Lock_Entry {
inline constexpr int Holder = 10724;             // "%1, process %2 on %3"
inline constexpr int Unknown_Holder = 10725;     // "a program that could not be identified"
inline constexpr int Not_Made = 10726;           // "The lock file "%1" could not be made; ..."
inline constexpr int Configuration_Busy = 10727; // "The configuration "%1" is being changed by ... (%2); ..."
} // namespace Lock_Entry

// <folder>/.sw52l07.lock: held by a command that reads and rewrites the
// configuration's documents or images.
QString Configuration_Lock_Path(const QString& folder);

// <workspace>/sw52l07.lock: held by the configurator that uses the workspace.
QString Workspace_Lock_Path(const QString& workspace);

// One lock file, released when the object goes. A lock belongs to its process
// for as long as that process lives, however long it is held (a long update is
// never taken as stale); one left behind by a process that is gone is taken
// over.
class Lock_File {
  public:
    explicit Lock_File(const QString& path);

    // Takes the lock, waiting up to `wait_ms` for its holder to release it
    // (0: not at all, negative: without end). The failure names the holder
    // (see Is_Held_Elsewhere), or is Lock_Entry::Not_Made when the file cannot
    // be made.
    Status Take(int wait_ms = 0);

    // True when `failure` of Take says that another process holds the lock.
    static bool Is_Held_Elsewhere(const Error& failure);

  private:
    // The process that holds the lock, as a language-table text: its program,
    // process number and host, or Lock_Entry::Unknown_Holder.
    Error Holder() const;

    QString path_;
    QLockFile lock_;
};

} // namespace sw
