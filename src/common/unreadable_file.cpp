/*
 * Moves an unusable file aside by renaming it to the first name not yet present among
 * path.unreadable, path.unreadable-2, -3 and so on, and gives QFile's error text on failure.
 */
#include "common/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sw {

namespace {

constexpr int Not_Kept_Entry = 10005; // ""%1" could not be kept as "%2" (%3), so it is not replaced."

} // namespace

Result<QString> Keep_Unreadable_File(const QString& path) {
    // A missing path or a folder means there is nothing to keep: an empty name and no error.
    if (!QFileInfo(path).isFile()) return QString();
    QString target = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-%1").arg(n);
    QFile file(path);
    if (!file.rename(target)) {
        return Make_Error(Not_Kept_Entry, QDir::toNativeSeparators(path), QDir::toNativeSeparators(target),
                          file.errorString());
    }
    return target;
}

} // namespace sw
