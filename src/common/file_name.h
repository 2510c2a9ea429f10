#pragma once
#include <QString>

namespace sw {

// Whether `name`, joined to a folder, names an entry of that folder itself: not
// empty, not "." or "..", and without a path separator. A name read from a
// hand-edited file must pass this before it is joined to a folder, so that it
// cannot reach a file elsewhere.
inline bool Is_Plain_File_Name(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace sw
