/*
 * Picks the drop-down item that typed text names, an exact match first and then a case-blind
 * prefix match, and gives the list's empty choice.
 */
#include "rules/list_items.h"

#include "common/int_text.h"

namespace sw {

std::optional<qsizetype> Typed_List_Item(const QStringList& items, const QString& typed) {
    const QString text = Trim_Ctl(typed);
    if (text.isEmpty()) return std::nullopt;
    // The exact match wins over an earlier prefix match: for items {"Yes", "Y"} and typed "Y", the
    // result is 1, not 0.
    if (const qsizetype exact = items.indexOf(text); exact >= 0) return exact;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return std::nullopt;
}

QString Empty_List_Choice(const QStringList& items) {
    const QString none = QStringLiteral("None");
    return items.contains(none) ? none : QString();
}

} // namespace sw
