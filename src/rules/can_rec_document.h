#pragma once
// CAN_Rec_Frames.xml, the CAN frames the gateway receives: the grid's column
// table, the reader, the writer and the checks of the receive-frames editor.
#include "rules/row_document.h"
#include "rules/row_operations.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace sw {

class Language_Table;

namespace CAN_Rec {
inline constexpr int Data_Rows = 512;
inline constexpr int MAX_Byte = 2000; // memory positions offered in the byte lists

// Columns of ACG_CAN_Receive.
enum Column { N, Enable, CobID, Type, Dimension, TimeOut, Byte1, Byte8 = Byte1 + 7, Mnemonic, Column_Count };

inline constexpr int Prefix_Entry = 3344; // "Error row "
inline constexpr int Delete_Entry = 3358; // "Are you sure to delete the Row number "
} // namespace CAN_Rec

const Column_Table& CAN_Receive_Columns();
// 512 reset rows.
Rule_Rows New_CAN_Receive_Rows();

// Resets `rows` to 512 reset rows and fills them from the document at `path`.
// On a failure (`failure` set) the rows stay reset.
Rule_Document_Load Read_CAN_Rec_Frames(const QString& path, Rule_Rows& rows);

// The document for the rules of `rows` (rows 1 to the end of the rule list).
QByteArray CAN_Rec_Frames_Bytes(const Rule_Rows& rows);
// Writes it through the atomic writer.
Status Write_CAN_Rec_Frames(const QString& path, const Rule_Rows& rows);

// The checks of the editor's OK: the first failing rule, with its message and
// its cell, or nothing.
std::optional<Rule_Failure> Find_CAN_Receive_Failure(const Rule_Rows& rows, const Language_Table& lang,
                                                     int max_byte = CAN_Rec::MAX_Byte);
// The first failing rule's message, or nothing.
std::optional<QString> Check_CAN_Receive(const Rule_Rows& rows, const Language_Table& lang,
                                         int max_byte = CAN_Rec::MAX_Byte);

} // namespace sw
