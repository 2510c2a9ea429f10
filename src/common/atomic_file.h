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
// written unbuffered and synced, then renamed over the old name. Every step is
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

// Writes a file the user named as the output of an export. An ordinary file,
// a link or a name where nothing is yet is written as Write_File_Atomic
// writes it; a pipe or a character device (such as /dev/null or a terminal),
// or a link to one, is written into as a stream, as `cp` and `tee` do;
// anything else (a folder, a socket, a block device) is refused.
Status Write_Output_File(const QString& path, const QByteArray& data);

} // namespace sw
