#pragma once
// The items of a drop-down list column: which item typed text picks, and the
// choice that stands for an empty cell.
#include <QString>
#include <QStringList>
#include <optional>

namespace sw {

// The item that text typed into a list cell picks, as its position in `items`:
// the item equal to the text, else the first item in list order that begins
// with it, the case ignored. Blanks around the text do not count. Nothing for an
// empty text or a text that no item begins with.
std::optional<qsizetype> Typed_List_Item(const QStringList& items, const QString& typed);

// The list's empty choice: "None" where the list has that item, else the empty
// text.
QString Empty_List_Choice(const QStringList& items);

} // namespace sw
