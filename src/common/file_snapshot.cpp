#include "common/file_snapshot.h"
#include "common/input_limits.h"
#include "common/read_file.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace sw {

File_Snapshot Take_File_Snapshot(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Document_Bytes);
    if (!bytes) return {true, {}, bytes.Failure()};
    return File_Snapshot_Of(bytes.Value());
}

File_Snapshot File_Snapshot_Of(const QByteArray& bytes) {
    return {true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256), std::nullopt};
}

} // namespace sw
