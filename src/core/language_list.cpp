/*
 * Finds the language files a language chooser can offer, derives a language's name and flag
 * picture from them, and splits the list into pages of six.
 */
#include "core/language_list.h"
#include "common/input_limits.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sw {

QStringList List_Language_Files(const QString& language_dir) {
    const QDir dir(language_dir);
    // The ending must be ".lng" exactly: the language is loaded again as
    // "<name>.lng", so "x.LNG" would be offered but could never be loaded.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.lng")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::NoSort);
    QStringList files;
    for (const QFileInfo& f : entries) {
        // Links and non-regular files are skipped, as are files the owner cannot write or the user
        // cannot read.
        if (f.isSymLink() || !f.isFile()) continue;
        if (!f.permissions().testFlag(QFileDevice::WriteOwner)) continue; // read-only
        if (!f.isReadable()) continue;
        files << f.fileName();
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        // Sorts in case-insensitive order, with a case-sensitive tie-break so that names differing
        // only in case keep a fixed order.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

QString Language_Of_File(const QString& file_name) {
    // Drops the last four characters, the ".lng" ending; a shorter name gives an empty string.
    return file_name.chopped(std::min<qsizetype>(4, file_name.size()));
}

QString Flag_Picture(const QString& language_dir, const QString& language) {
    const QDir dir(language_dir);
    auto usable = [](const QString& path) {
        const QFileInfo f(path);
        return f.isFile() && f.size() <= Max_Picture_Bytes;
    };
    const QString own = dir.filePath(language + QStringLiteral(".bmp"));
    if (usable(own)) return own;
    const QString fallback = dir.filePath(QStringLiteral("DefaultFlag.bmp"));
    if (usable(fallback)) return fallback;
    return {};
}

Language_Page Page_Of_Languages(int file_count, int page) {
    Language_Page p;
    // Six places per page: 13 files give 3 pages, and page 3 starts at index 12 with 1 place
    // filled.
    p.pages = (file_count + 5) / 6;
    p.prev_visible = page != 1;
    p.next_visible = page != p.pages;
    p.first_index = 6 * (page - 1);
    p.places = std::clamp(file_count - p.first_index, 0, 6);
    return p;
}

} // namespace sw
