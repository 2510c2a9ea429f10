#pragma once
// The language files offered by the options dialog, and its pages of six.
#include <QString>
#include <QStringList>

namespace sw {

// File names (ending exactly in ".lng", as the loader expects) of the language files
// in `language_dir`, sorted without regard to letter case. Only plain files
// that can be offered are listed: folders, symbolic links, devices and other
// special files, read-only files (no write permission for the owner) and
// files that cannot be read are skipped. A missing folder gives no files.
QStringList List_Language_Files(const QString& language_dir);

// The language a file stands for: its name without the last four characters.
QString Language_Of_File(const QString& file_name);

// The flag picture of a language: "<language>.bmp" in `language_dir` when it
// exists, else "DefaultFlag.bmp" when that exists, else an empty text. Only an
// ordinary file of at most Max_Picture_Bytes counts.
QString Flag_Picture(const QString& language_dir, const QString& language);

// What page `page` (from 1) of a list of `file_count` languages shows.
struct Language_Page {
    int pages = 0; // (file_count + 5) / 6
    bool prev_visible = false;
    bool next_visible = false;
    int first_index = 0; // index in the list of the first place
    int places = 0;      // places shown, 0 to 6
};
Language_Page Page_Of_Languages(int file_count, int page);

} // namespace sw
