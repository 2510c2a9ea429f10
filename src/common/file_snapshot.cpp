#include "common/file_snapshot.h"

#include <QCryptographicHash>

namespace sw {

File_Snapshot Snapshot_Of_Read(const Result<QByteArray>& read) {
    if (!read) return {true, {}, read.Failure()};
    return {true, QCryptographicHash::hash(read.Value(), QCryptographicHash::Sha256), std::nullopt};
}

} // namespace sw
