#pragma once
#include "common/error.h"

#include <QByteArray>
#include <QString>

namespace sw {

inline constexpr int Write_Failed_Entry = 10050; // "Cannot write \"%1\": %2."
// "\"%1\" is not an ordinary file; it is not replaced."
inline constexpr int Not_Replaced_Entry = 10056;
// "\"%1\" is neither a file nor a pipe or terminal; nothing is written to it."
inline constexpr int Not_Writable_Target_Entry = 10057;

// Who may read a file that is written. Files that hold the LoRaWAN keys are
// for their owner only, as SSH keeps its private keys.
enum class File_Access { Usual, Owner_Only };

// Writes `data` to `path` as a whole: into a new temporary file beside it,
// written unbuffered and synced, then renamed over the old name (temporaries a
// killed write left beside it are removed first). Every step is
// checked, so a failure (a full disk included, for any size) leaves the old file
// as it was, and reports the system's reason ("No space left on device").
// An ordinary file or a symbolic link at `path` is replaced, not written into:
// a link is replaced by the new file, its target left untouched. Anything else
// (a folder, a pipe, a device, a socket) is refused and left as it is. The
// permissions of an ordinary file being replaced are kept; with Owner_Only the
// temporary file and the new file are readable by their owner only, and a
// replaced file loses what its group and others could do.
Status Write_File_Atomic(const QString& path, const QByteArray& data,
                         File_Access access = File_Access::Usual);

// Whether the process `pid` has ended (no such process), as what a killed
// run left behind tells.
bool Process_Gone(qint64 pid);

// Whether the folder entry `entry` is a temporary that Write_File_Atomic made
// for a file called `file_name` ("<file_name>.sw52l07-tmp-<process>-XXXXXX").
bool Is_Temporary_Of(const QString& entry, const QString& file_name);

// Removes from `folder` what a run killed at work left there: the entries
// named `prefix`, a process number, "-" and six letters or digits, whose
// process has gone (a folder with what it holds). A live run's are kept.
void Remove_Left_By_Gone_Processes(const QString& folder, const QString& prefix);

// Moves `from` to `to` only while nothing has the name `to` (a file, a folder
// or a link), so that what came there meanwhile is never overwritten:
// RENAME_NOREPLACE, or on a file system without it a check, then a rename.
// 0, or the error number (EEXIST when `to` is taken).
int Rename_No_Replace(const QString& from, const QString& to);

// Nothing, an ordinary file or a link at `path`, which a writer may replace;
// otherwise why not (a folder; a pipe, device or socket: not an ordinary file).
Status Replaceable(const QString& path);

// "\"%1\" is a pipe that no program reads from; nothing is written to it."
inline constexpr int No_Reader_Entry = 10060;

// What an export to a pipe that no program reads yet does: wait for a reader,
// as `cp` does (the command-line tool), or refuse at once (a window, which
// must not hang).
enum class Pipe_Wait { Wait, Refuse };

// Writes a file the user named as the output of an export. An ordinary file,
// a link or a name where nothing is yet is written as Write_File_Atomic
// writes it; a pipe or a character device (such as /dev/null or a terminal),
// or a link to one, is written into as a stream, as `cp` and `tee` do;
// anything else (a folder, a socket, a block device) is refused. A file that
// holds keys is written with `access` File_Access::Owner_Only; `access`
// applies to a file written whole (a stream keeps what it is).
Status Write_Output_File(const QString& path, const QByteArray& data, Pipe_Wait wait = Pipe_Wait::Wait,
                         File_Access access = File_Access::Usual);

} // namespace sw
