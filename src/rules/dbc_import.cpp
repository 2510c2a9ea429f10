/*
 * Turns a parsed CAN database and the user's choice into new frame rows for a receive or transmit
 * table. Dbc_Import_Positions hands out consecutive data-memory positions to the chosen messages'
 * bytes. Plan_Dbc_Import validates the choice, then fills a copy of the rows with one row per
 * message after the end of the rule list. First_Free_Position proposes a start by finding the
 * highest position already used in the edited rows, the other CAN document and the LoRaWAN
 * document.
 */
#include "rules/dbc_import.h"

#include "common/atomic_file.h"
#include "common/int_text.h"
#include "core/app_state.h"
#include "rules/can_checks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"
#include "rules/row_operations.h"

#include <QDir>

#include <algorithm>

namespace sw {

namespace {

// A Mnemonic longer than this is cut: the windows' column shows about as much,
// and documents stay as small as typed ones.
constexpr int Max_Mnemonic = 40;

QString Check(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The highest position the rules of a CAN table use (bytes within the
// Dimension), or -1.
int Highest_Frame_Position(const CAN_Frame_Format& table, const Rule_Rows& rows) {
    // Only rows up to the end of the rule list count. A Dimension that does not parse counts as 8
    // and every value is clamped to 0..8, so a row with Dimension 3 looks only at Byte1 to Byte3.
    int highest = -1;
    const int end = Rule_List_End(rows);
    for (int r = 1; r <= end; ++r) {
        const int dimension =
            std::clamp(Str_To_Int_Def(rows.Cell(r, table.layout.dimension_column), 8), 0, 8);
        for (int k = 0; k < dimension; ++k) {
            const std::optional<std::int32_t> p =
                Parse_Whole_Number(rows.Cell(r, table.layout.byte1_column + k));
            if (p) highest = std::max(highest, *p);
        }
    }
    return highest;
}

// The highest position a LoRaWAN grid's rules cover (Start Byte + Number Byte - 1), or -1.
int Highest_Range_Position(const Rule_Rows& rows, int start_column, int count_column) {
    int highest = -1;
    const int end = Rule_List_End(rows);
    for (int r = 1; r <= end; ++r) {
        const std::optional<std::int32_t> start = Parse_Whole_Number(rows.Cell(r, start_column));
        const std::optional<std::int32_t> count = Parse_Whole_Number(rows.Cell(r, count_column));
        // A pair counts only with a positive count below 100000 and a non-negative start; start 10
        // with count 4 covers up to 13.
        if (start && count && *count > 0 && *start >= 0 && *count < 100000)
            highest = std::max(highest, *start + *count - 1);
    }
    return highest;
}

} // namespace

QString Configuration_Dbc_Path(const QString& project_dir) {
    return QDir(project_dir).filePath(Configuration_Dbc_Name);
}

bool Dbc_Importable(const Dbc_Message& message) {
    return message.length >= 1 && message.length <= 8;
}

std::array<bool, 8> Dbc_Signal_Bytes(const Dbc_Message& message) {
    std::array<bool, 8> carried{};
    for (const Dbc_Signal& s : message.signal_list) {
        for (const Dbc_Byte_Bits& b : Signal_Bytes(s))
            if (b.byte >= 0 && b.byte < 8) carried[static_cast<std::size_t>(b.byte)] = true;
    }
    return carried;
}

std::vector<Dbc_Import_Row> Dbc_Import_Positions(const Dbc_Database& db, const Dbc_Import_Choice& choice,
                                                 int first_row) {
    std::vector<Dbc_Import_Row> out;
    int next = choice.start;
    int row = first_row;
    for (int index : choice.messages) {
        // An out-of-range index is skipped without using up a row or a position.
        if (index < 0 || index >= static_cast<int>(db.messages.size())) continue;
        const Dbc_Message& m = db.messages[static_cast<std::size_t>(index)];
        Dbc_Import_Row added{index, row++, {}};
        // Every byte starts as -1 (None), and bytes past the message length keep it. With start
        // 100 and messages of 3 and 2 bytes, the first gets 100 101 102 and the second gets 103
        // 104. With signal_bytes_only, a byte that carries no signal stays -1 and does not advance
        // next.
        added.positions.fill(-1);
        const std::array<bool, 8> carried = Dbc_Signal_Bytes(m);
        for (int k = 0; k < std::min(m.length, 8); ++k) {
            if (choice.signal_bytes_only && !carried[static_cast<std::size_t>(k)]) continue;
            added.positions[static_cast<std::size_t>(k)] = next++;
        }
        out.push_back(added);
    }
    return out;
}

Result<Dbc_Import_Plan> Plan_Dbc_Import(const CAN_Frame_Format& table, const Rule_Rows& rows,
                                        const Dbc_Database& db, const Dbc_Import_Choice& choice) {
    // All checks run before any row is written: an empty choice, a start outside 0..max_byte-1, a
    // bad index or a message that is not importable.
    if (choice.messages.empty()) return Make_Error(Dbc_Import_Entry::Nothing_Chosen);
    if (choice.start < 0 || choice.start >= table.max_byte) {
        return Make_Error(Dbc_Import_Entry::Bad_Start, QString::number(choice.start),
                          QString::number(table.max_byte - 1));
    }
    for (int index : choice.messages) {
        if (index < 0 || index >= static_cast<int>(db.messages.size()))
            return Make_Error(Dbc_Import_Entry::Nothing_Chosen);
        const Dbc_Message& m = db.messages[static_cast<std::size_t>(index)];
        if (!Dbc_Importable(m)) {
            return Make_Error(Dbc_Import_Entry::Not_Importable, Dbc_Id_Text(m.id, m.extended), m.name,
                              QString::number(m.length));
        }
    }
    const int end = Rule_List_End(rows);
    const int count = static_cast<int>(choice.messages.size());
    // New rows go to end+1..end+count, so the last of them must not pass Row_Count; with end 510
    // and 3 messages on 512 rows, 513 > 512 fails.
    if (end + count > rows.Row_Count()) {
        return Make_Error(Dbc_Import_Entry::Rows_Full, QString::number(count), QString::number(end),
                          QString::number(rows.Row_Count()));
    }
    // plan.rows is a copy, so the caller's rows stay as they were when a failure returns.
    Dbc_Import_Plan plan{rows, Dbc_Import_Positions(db, choice, end + 1)};
    // A non-zero time_only_if_y marks the transmit table; the receive table's description does not
    // set it.
    const bool transmit = table.time_only_if_y != 0;
    const CAN_Check_Layout& layout = table.layout;
    for (const Dbc_Import_Row& added : plan.added) {
        const Dbc_Message& m = db.messages[static_cast<std::size_t>(added.message)];
        for (int p : added.positions) {
            // Positions past the table's last one fail: with max_byte 2000 and start 1998, a
            // 4-byte message reaches 2001 and the plan stops at 2000.
            if (p >= table.max_byte) {
                return Make_Error(Dbc_Import_Entry::Positions_Full, QString::number(p),
                                  QString::number(table.max_byte - 1));
            }
        }
        Rule_Rows& out = plan.rows;
        const int r = added.row;
        out.Reset_Row(r);
        out.Set_Cell(r, Enable_Column, Check(true));
        out.Set_Cell(r, Key_Column, Dbc_Id_Text(m.id, m.extended));
        out.Set_Cell(r, layout.type_column,
                     QString::fromLatin1(m.extended ? CAN_Type_29_Bits : CAN_Type_11_Bits));
        out.Set_Cell(r, layout.dimension_column, QString::number(m.length));
        if (transmit) {
            // A message with a positive cycle time is sent on its timer with that Time; any other
            // message is sent on change and keeps the reset row's Time.
            const bool timed = m.cycle_time_ms.has_value() && *m.cycle_time_ms > 0;
            out.Set_Cell(r, CAN_Send::OnChange, Check(!timed));
            out.Set_Cell(r, CAN_Send::OnCMD, Check(false));
            out.Set_Cell(r, CAN_Send::OnTimer, Check(timed));
            if (timed) out.Set_Cell(r, CAN_Send::Time, QString::number(*m.cycle_time_ms));
        } else {
            // Receive rows get a TimeOut of 0.
            out.Set_Cell(r, table.time_column, QStringLiteral("0"));
        }
        for (int k = 0; k < 8; ++k) {
            const int p = added.positions[static_cast<std::size_t>(k)];
            // All eight byte cells are written, with None for -1, including those past the
            // Dimension.
            out.Set_Cell(r, layout.byte1_column + k, p < 0 ? Byte_None : QString::number(p));
        }
        // byte1_column + 8 is the Mnemonic column in both tables, since Byte8 is Byte1 + 7.
        out.Set_Cell(r, table.layout.byte1_column + 8, m.name.left(Max_Mnemonic));
    }
    return plan;
}

int First_Free_Position(const App_State& state, const CAN_Frame_Format& table, const Rule_Rows& rows) {
    int highest = Highest_Frame_Position(table, rows);
    // The table being edited is skipped by address because its current rows arrive in `rows`. The
    // other CAN table is read from the file that the state names for it.
    for (const CAN_Frame_Format* other : {&CAN_Receive_Table(), &CAN_Transmit_Table()}) {
        if (other == &table) continue;
        Rule_Rows other_rows;
        // A document that cannot be read adds nothing; its editor says why.
        (void)Read_CAN_Frames(*other, state.*other->file, other_rows);
        highest = std::max(highest, Highest_Frame_Position(*other, other_rows));
    }
    LoRa_Access_Rules lora;
    (void)Read_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, LoRa_Data_Rows(true), lora);
    highest = std::max(
        highest, Highest_Range_Position(lora.uplink, LoRa_Access::Up::StartByte, LoRa_Access::Up::NumByte));
    highest = std::max(highest, Highest_Range_Position(lora.downlink, LoRa_Access::Down::StartByte,
                                                       LoRa_Access::Down::NumByte));
    // When nothing is used, highest stays -1 and the first free position is 0.
    return highest + 1;
}

Status Store_Configuration_Dbc(const QString& project_dir, const QByteArray& dbc) {
    // A write failure is wrapped with the Copy_Failed message; success returns an empty Status.
    if (const Status written = Write_File_Atomic(Configuration_Dbc_Path(project_dir), dbc); !written)
        return Wrap_Error(Dbc_Import_Entry::Copy_Failed, written.Failure());
    return {};
}

} // namespace sw
