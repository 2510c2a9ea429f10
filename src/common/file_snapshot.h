#pragma once
// What a document file held at one moment, so that a window about to write the
// document can tell whether another program changed the file since it read it.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace sw {

// A file as it was seen: missing, its content (kept as a digest, so that a
// rewrite with the same bytes counts as no change), or why it could not be read.
struct File_Snapshot {
    bool exists = false;
    QByteArray digest;            // of the content, when it was read
    std::optional<Error> failure; // why it could not be read (a folder, too large, no permission)

    bool operator==(const File_Snapshot&) const = default;
};

// The file at `path` as it is now, read through the bounded reader with the
// document limit.
File_Snapshot Take_File_Snapshot(const QString& path);

// A file that holds `bytes`, such as the document a writer has just written.
File_Snapshot File_Snapshot_Of(const QByteArray& bytes);

} // namespace sw
