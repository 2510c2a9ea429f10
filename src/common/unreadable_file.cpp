#include "common/unreadable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sw {

QString Keep_Unreadable_File(const QString& path, QString* kept_as) {
    if (!QFileInfo(path).isFile()) return {};
    QString target = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-%1").arg(n);
    QFile file(path);
    if (!file.rename(target)) {
        return QStringLiteral("Cannot keep \"%1\" as \"%2\": %3")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), file.errorString());
    }
    if (kept_as) *kept_as = target;
    return {};
}

} // namespace sw
