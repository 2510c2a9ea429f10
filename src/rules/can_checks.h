#pragma once
// Checks and lists that the CAN receive and transmit editors share: the CobID
// against the frame format, the Dimension, and the data-memory positions of the
// bytes within the Dimension.
#include "rules/row_operations.h"
#include "rules/rule_rows.h"
#include "rules/rule_schemas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace sw {

class Language_Table;

inline const QString Byte_None = QStringLiteral("None");

// The items of the Type lists.
QStringList CAN_Type_Items();
// The items of the byte lists: "None", then the positions 0 to max_byte - 1.
QStringList Byte_Position_Items(int max_byte);

// The image compiler builds a 29-bit frame only from this Type; every other
// text, an empty one included, gives an 11-bit frame, so the CobID of such a
// rule is checked against the 11-bit range.
bool CAN_Type_Is_29_Bit(const QString& type_cell);

// Where the shared fields sit in a CAN grid, and the entries of their reasons.
struct CAN_Check_Layout {
    int type_column;
    int dimension_column;
    int byte1_column; // Byte1 to Byte8 follow in order
    int cobid_11_entry;
    int cobid_29_entry;
    int dimension_entry;
    std::array<int, 8> byte_entries;
    int or_none_entry;
};

// The CobID within the range of its frame format; the reason gives the range in
// the base the CobID is typed in (hexadecimal after "0x", "x" or "$").
std::optional<Field_Failure> Check_CobID(const Rule_Rows& rows, int row, const CAN_Check_Layout& layout,
                                         const Language_Table& lang);
std::optional<Field_Failure> Check_Dimension(const Rule_Rows& rows, int row, const CAN_Check_Layout& layout,
                                             const Language_Table& lang);
// Bytes 1 to Dimension: empty or "None" (after trimming), or a position from 0
// to max_byte - 1. The reason ends with the limit and the " or None" entry.
std::optional<Field_Failure> Check_Byte_Positions(const Rule_Rows& rows, int row,
                                                  const CAN_Check_Layout& layout, const Language_Table& lang,
                                                  int max_byte);

} // namespace sw
