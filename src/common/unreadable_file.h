#pragma once
// Keeping a document that could not be used before a new one replaces it.
#include <QString>

namespace sw {

// Moves a document that could not be used out of the way before a new one is
// written over its name: it gets the name `path` + ".unreadable" (or, when
// that is taken, ".unreadable-2", "-3", ...). Gives the new name in `kept_as`.
// Empty text on success or when there is no file any more; else the reason, and
// the caller must not write.
QString Keep_Unreadable_File(const QString& path, QString* kept_as = nullptr);

} // namespace sw
