#pragma once
// The largest files the program reads. A larger file is refused before any of
// it is read, with a message naming its size and the limit.
//
// The limits lie far above the largest real files: a language file with every
// entry translated is about 0.4 MB (UTF-8) to 0.8 MB (UTF-16); a document of
// 512 rules with every cell at its longest is about 0.2 MB; the settings file
// is a few hundred bytes. They only keep a wrong or hostile file from taking
// the program's memory and time.
#include <QtGlobal>

namespace sw {

inline constexpr qint64 Max_Language_File_Bytes = 16 * 1024 * 1024;
// ParGen.xml, the three rule documents, and any other document read by the
// configurator or the command-line tool.
inline constexpr qint64 Max_Document_Bytes = 16 * 1024 * 1024;
inline constexpr qint64 Max_Settings_File_Bytes = 1024 * 1024;

} // namespace sw
