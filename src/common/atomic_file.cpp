#include "common/atomic_file.h"

#include <QSaveFile>

namespace sw {

QString Write_File_Atomic(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    }
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
    }
    if (!file.commit()) {
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    }
    return {};
}

} // namespace sw
