/*
 * Proposes an export path from folder, configuration and subject, and adds the extension to a
 * chosen path whose file name lacks one.
 */
#include "core/export_names.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

QString Suggested_Export_Path(const QString& folder, const QString& configuration, const QString& subject,
                              const QString& extension) {
    const QString name =
        (configuration.isEmpty() ? subject : configuration + u'-' + subject) + u'.' + extension;
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString Completed_Export_Path(const QString& chosen, const QString& extension) {
    if (chosen.isEmpty() || QFileInfo::exists(chosen)) return chosen;
    // Only '/' is searched; with none, the whole path is the name.
    const qsizetype slash = chosen.lastIndexOf(u'/');
    const QString name = chosen.mid(slash + 1);
    // With extension "csv", "out." gives "out.csv", ".hidden" (dot at 0) gives ".hidden.csv", and
    // "a.txt" stays as it is.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot == name.size() - 1 && dot > 0) return chosen + extension; // "name." takes the extension
    if (dot > 0) return chosen;                                       // an extension of its own
    return chosen + u'.' + extension;
}

} // namespace sw
