#pragma once
// CAN_Rec_Frames.xml, the CAN frames the gateway receives: the grid's column
// table and the table's description, through which the shared reader, writer
// and checks (can_frame_document.h) serve the receive-frames editor.
#include "rules/can_frame_document.h"
#include "rules/row_document.h"
#include "rules/row_operations.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <optional>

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
// The receive frames' table.
const CAN_Frame_Format& CAN_Receive_Table();

// 512 reset rows.
inline Rule_Rows New_CAN_Receive_Rows() {
    return New_CAN_Frame_Rows(CAN_Receive_Table());
}

inline Rule_Document_Load Read_CAN_Rec_Frames(const QString& path, Rule_Rows& rows) {
    return Read_CAN_Frames(CAN_Receive_Table(), path, rows);
}
inline QByteArray CAN_Rec_Frames_Bytes(const Rule_Rows& rows) {
    return CAN_Frames_Bytes(CAN_Receive_Table(), rows);
}
inline Status Write_CAN_Rec_Frames(const QString& path, const Rule_Rows& rows) {
    return Write_CAN_Frames(CAN_Receive_Table(), path, rows);
}

inline std::optional<Rule_Failure> Find_CAN_Receive_Failure(const Rule_Rows& rows,
                                                            const Language_Table& lang) {
    return Find_CAN_Frame_Failure(CAN_Receive_Table(), rows, lang);
}
// The first failing rule's message, or nothing.
inline std::optional<QString> Check_CAN_Receive(const Rule_Rows& rows, const Language_Table& lang) {
    return Failure_Message(Find_CAN_Receive_Failure(rows, lang));
}

} // namespace sw
