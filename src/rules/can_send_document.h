#pragma once
// CAN_Send_Frames.xml, the CAN frames the gateway transmits: the grid's column
// table and the table's description, through which the shared reader, writer
// and checks (can_frame_document.h) serve the transmit-frames editor.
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

namespace CAN_Send {
inline constexpr int Data_Rows = 512;
inline constexpr int MAX_Byte = 3400; // memory positions offered in the byte lists

// Columns of ACG_CAN_Transmit.
enum Column {
    N,
    Enable,
    CobID,
    Type,
    Dimension,
    OnChange,
    OnCMD,
    OnTimer,
    Time,
    Byte1,
    Byte8 = Byte1 + 7,
    Mnemonic,
    Column_Count
};

inline constexpr int Prefix_Entry = 3447; // "Error row "
inline constexpr int Delete_Entry = 3461; // "Are you sure to delete the Row number "
} // namespace CAN_Send

const Column_Table& CAN_Transmit_Columns();
// The transmit frames' table.
const CAN_Frame_Format& CAN_Transmit_Table();

// 512 reset rows.
inline Rule_Rows New_CAN_Transmit_Rows() {
    return New_CAN_Frame_Rows(CAN_Transmit_Table());
}

inline Rule_Document_Load Read_CAN_Send_Frames(const QString& path, Rule_Rows& rows) {
    return Read_CAN_Frames(CAN_Transmit_Table(), path, rows);
}
inline QByteArray CAN_Send_Frames_Bytes(const Rule_Rows& rows) {
    return CAN_Frames_Bytes(CAN_Transmit_Table(), rows);
}
inline Status Write_CAN_Send_Frames(const QString& path, const Rule_Rows& rows) {
    return Write_CAN_Frames(CAN_Transmit_Table(), path, rows);
}

inline std::optional<Rule_Failure> Find_CAN_Transmit_Failure(const Rule_Rows& rows,
                                                             const Language_Table& lang) {
    return Find_CAN_Frame_Failure(CAN_Transmit_Table(), rows, lang);
}
// The first failing rule's message, or nothing.
inline std::optional<QString> Check_CAN_Transmit(const Rule_Rows& rows, const Language_Table& lang) {
    return Failure_Message(Find_CAN_Transmit_Failure(rows, lang));
}

} // namespace sw
