#pragma once
// Reading a whole input file, with its size checked before anything is read.
#include "common/error.h"

#include <QByteArray>
#include <QString>

namespace sw {

// Added texts of file reading and writing.
inline constexpr int Read_Failed_Entry = 10051; // "Cannot read \"%1\": %2."
inline constexpr int Not_A_File_Entry = 10052;  // "\"%1\" is not an ordinary file; it is not read."
inline constexpr int Too_Large_Entry = 10053;   // "\"%1\" is not read: it holds %2 bytes, more than ..."

// The content of the ordinary file `path` when it holds at most `limit` bytes.
// Anything else (a folder, a pipe, a device) is refused without being read, so
// reading can neither block nor fill the memory.
Result<QByteArray> Read_File_Bounded(const QString& path, qint64 limit);

} // namespace sw
