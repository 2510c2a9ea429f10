#pragma once
// The column table of a rule grid: what each column is, how it looks and which
// language entries give its header and its header hint. One table per grid.
#include <cstdint>
#include <optional>
#include <vector>

namespace sw {

enum class Column_Kind {
    Row_Number, // column 0: the row's number, never edited, never moved
    Check_Box,  // "Y" checked, anything else unchecked
    List,       // one item of the column's list; a loaded text outside the list stays
    Text,       // free text, no limit, no filter
};

// Background colours of the data cells, as RGB.
namespace Column_Colour {
inline constexpr std::uint32_t Enable = 0xFFD8B0;   // Enable
inline constexpr std::uint32_t Identity = 0xE0FAFE; // what identifies a rule
inline constexpr std::uint32_t When = 0xA8FFA8;     // when the rule acts
inline constexpr std::uint32_t Where = 0xFCD6F4;    // where data goes
inline constexpr std::uint32_t White = 0xFFFFFF;    // description
} // namespace Column_Colour

struct Rule_Column {
    Column_Kind kind = Column_Kind::Text;
    int header_entry = -1; // language entry of the header cell
    int width = 64;        // pixels
    std::uint32_t colour = Column_Colour::White;
    int hint_entry = -1; // language entry of the header hint; -1 for none
    bool hidden = false; // hidden when the grid is created
    // What the image compiler takes for an empty cell of the column, shown
    // greyed in such a cell of a row with a key; never a cell value. Nothing
    // for most columns.
    std::optional<std::int64_t> compiled_when_empty = std::nullopt;
};

using Column_Table = std::vector<Rule_Column>;

// Column 1 of every grid is the Enable check box; column 2 is the key column, whose
// first empty cell ends the rule list.
inline constexpr int Enable_Column = 1;
inline constexpr int Key_Column = 2;

} // namespace sw
