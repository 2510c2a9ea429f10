#pragma once
// The largest files the program reads. A larger file is refused before any of
// it is read, with a message naming its size and the limit.
//
// The limits lie far above the largest real files: the 6300 English texts as a
// language file take 80 kB in UTF-8 and 160 kB in UTF-16, so a full
// translation stays well under 1 MB; a document of 512 rules with 40-character
// mnemonics takes about 0.15 MB; the settings file a few hundred bytes. They
// only keep a wrong or hostile file from taking the program's memory and time.
#include <QtGlobal>

namespace sw {

inline constexpr qint64 Mebibyte = qint64{1024} * 1024;

inline constexpr qint64 Max_Language_File_Bytes = 16 * Mebibyte;
// ParGen.xml, the three rule documents, and any other document read by the
// configurator or the command-line tool.
inline constexpr qint64 Max_Document_Bytes = 16 * Mebibyte;
inline constexpr qint64 Max_Settings_File_Bytes = Mebibyte;
// A CSV file of rules imported into a table.
inline constexpr qint64 Max_Csv_Bytes = 16 * Mebibyte;
// A recorded CAN log replayed through a configuration's rules: a day of a
// busy bus (about 25 million frames of 40 bytes) stays under it.
inline constexpr qint64 Max_Can_Log_Bytes = 1024 * Mebibyte;
// A CAN database (DBC file); the database of a whole vehicle bus takes a few
// hundred kilobytes.
inline constexpr qint64 Max_Dbc_Bytes = 16 * Mebibyte;
// A language's flag picture (a BMP of a few kilobytes).
inline constexpr qint64 Max_Picture_Bytes = 4 * Mebibyte;

} // namespace sw
