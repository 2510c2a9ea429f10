// English defaults of the added texts: the messages, questions and captions
// this program shows beyond the 6300-entry table. They are entries from 10000
// up, translated by the same language files ("STR10000=...").
//
// Each area owns a block of 100 entries so that additions never renumber
// another area's texts. Entry numbers are part of the language-file format:
// never reuse or renumber one. A text may hold %1, %2 ... for values that the
// caller fills in with QString::arg. A text is one line (a language-file line
// cannot hold a line break); a message of several paragraphs joins entries.
#include "lang/language_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace sw {

namespace {

struct Added_Entry {
    int number;
    std::u16string_view text;
};

// Sorted by entry number, each number once.
// clang-format off
constexpr Added_Entry Added_Texts[] = {
    // Settings and documents that cannot be used (10000-10049)
    {10000, u"The settings file \"%1\" could not be used (%2). The default settings apply; the file is kept as \"%3\"."},

    // Writing and reading files (10050-10099)
    {10050, u"Cannot write \"%1\": %2."},
    {10051, u"Cannot read \"%1\": %2."},
    {10052, u"\"%1\" is not an ordinary file; it is not read."},
    {10053, u"\"%1\" is not read: it holds %2 bytes, more than the %3 bytes such a file may hold."},
    {10054, u"\"%1\" is not well-formed XML: %2 (line %3, column %4)."},
    {10055, u"\"%1\" is not a bank1.bin or bank2.bin image: it holds %2 bytes; an image holds 2048 or 40960 bytes."},

    // Rule grids (10100-10199)

    // Spreadsheets: CSV and clipboard (10200-10299)

    // LoRaWAN identities and radio limits (10300-10399)

    // Device update (10400-10499)

    // Data memory map (10500-10599)

    // Desktop integration and workspace (10600-10699)

    // Images, echo and other messages of the core (10700-10799)
};
// clang-format on

constexpr bool Is_Strictly_Sorted() {
    int previous = Language_Table::Added_First - 1;
    for (const Added_Entry& e : Added_Texts) {
        if (e.number <= previous || e.number > Language_Table::Added_Last) return false;
        previous = e.number;
    }
    return true;
}
static_assert(Is_Strictly_Sorted(), "added texts must be sorted by entry number, within the added block");

} // namespace

int Added_Text_Count() {
    return std::size(Added_Texts) == 0 ? 0 : std::end(Added_Texts)[-1].number - Language_Table::Added_First + 1;
}

QString Added_Default_Text(int n) {
    const auto it = std::lower_bound(std::begin(Added_Texts), std::end(Added_Texts), n,
                                     [](const Added_Entry& e, int key) { return e.number < key; });
    if (it == std::end(Added_Texts) || it->number != n) return QStringLiteral(" ");
    return QStringView(it->text.data(), static_cast<qsizetype>(it->text.size())).toString();
}

} // namespace sw
