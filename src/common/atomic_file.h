#pragma once
#include <QByteArray>
#include <QString>

namespace sw {

// Writes `data` to `path` as a whole: into a temporary file beside it, then
// renamed over the old file. Returns an empty text on success, else the reason;
// after a failure the old file is untouched.
QString Write_File_Atomic(const QString& path, const QByteArray& data);

} // namespace sw
