#pragma once
// Values from files and from users, as messages show them.
#include <QString>

namespace sw {

// A value as a message shows it: at most 80 characters (then "…"), control
// characters as \xNN, so that a message never prints a whole file or a
// terminal's escape sequence.
QString Shown_Value(const QString& value);

} // namespace sw
