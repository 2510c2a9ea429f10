#pragma once
// What a document file held at one moment, so that a window about to write the
// document can tell whether another program changed the file since it read it.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace sw {

// A file as it was seen: missing, its content (so that a rewrite with the
// same bytes counts as no change), or why it could not be read. The content is
// the reader's own buffer, shared, not a copy.
struct File_Snapshot {
    bool exists = false;
    QByteArray content;           // when it was read
    std::optional<Error> failure; // why it could not be read (a folder, too large, no permission)

    bool operator==(const File_Snapshot&) const = default;
};

// A file that exists, as its reader found it: `read` is what the bounded
// reader gave (its bytes, or why it could not read them). A reader that parses
// those bytes remembers them so, without reading the file a second time.
File_Snapshot Snapshot_Of_Read(const Result<QByteArray>& read);

} // namespace sw
