/*
 * Turns a bounded read's result into the snapshot of an existing file.
 */
#include "common/file_snapshot.h"

namespace sw {

File_Snapshot Snapshot_Of_Read(const Result<QByteArray>& read) {
    if (!read) return {true, {}, read.Failure()};
    return {true, read.Value(), std::nullopt};
}

} // namespace sw
