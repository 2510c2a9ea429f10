#pragma once
#include "common/error.h"

#include <QByteArray>
#include <QString>

namespace sw {

inline constexpr int Write_Failed_Entry = 10050; // "Cannot write \"%1\": %2."

// Writes `data` to `path` as a whole: into a new temporary file beside it,
// written unbuffered and synced, then renamed over the old name. Every step is
// checked, so a failure (a full disk included, for any size) leaves the old file
// as it was, and reports the system's reason ("No space left on device").
// Whatever stands at `path` that is not a folder is replaced, not written into:
// a symbolic link is replaced by the new file, its target left untouched. The
// permissions of an ordinary file being replaced are kept.
Status Write_File_Atomic(const QString& path, const QByteArray& data);

} // namespace sw
