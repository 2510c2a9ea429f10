// English default texts of the language table, by entry number.
#include "lang/language_table.h"

namespace sw {

QString Default_Text(int) { return QStringLiteral(" "); }

} // namespace sw
