#pragma once
// Keeping a document that could not be used before a new one replaces it.
#include "common/error.h"

#include <QString>

namespace sw {

// Moves a document that could not be used out of the way before a new one is
// written over its name: it gets the name `path` + ".unreadable" (or, when
// that is taken, ".unreadable-2", "-3", ...). Gives the new name, or an empty
// one when there is no file to keep. On a failure the file stays where it is,
// and the caller must not write over it.
Result<QString> Keep_Unreadable_File(const QString& path);

} // namespace sw
