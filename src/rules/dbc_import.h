#pragma once
// Frames of a CAN database (DBC) added to a CAN receive or transmit table:
// which messages a frame row can hold, where their bytes go in the data
// memory, and the rows that result. The windows' import dialog and
// `sw52l07-cli dbc-import` both add rows through this.
#include "common/error.h"
#include "dbc/dbc_database.h"
#include "rules/can_frame_document.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace sw {

struct App_State;

namespace Dbc_Import_Entry {
inline constexpr int Rows_Full = 11120; // "The %1 frames do not fit: the list ends at row %2 of %3."
inline constexpr int Positions_Full =
    11121; // "The bytes do not fit: position %1 is past the last position %2."
inline constexpr int Not_Importable = 11122; // "Message %1 (%2) has %3 bytes: a frame row holds 1 to 8; ..."
inline constexpr int Nothing_Chosen = 11123; // "No message is chosen."
inline constexpr int Copy_Failed = 11124;    // "The CAN database could not be kept in the configuration: %1"
inline constexpr int Bad_Start = 11125;      // "The start position %1 is not between 0 and %2."
} // namespace Dbc_Import_Entry

// The name the configuration keeps its CAN database under, in its folder.
inline const QString Configuration_Dbc_Name = QStringLiteral("CAN.dbc");
QString Configuration_Dbc_Path(const QString& project_dir);

// A frame row holds 1 to 8 bytes: longer messages (CAN FD) and empty ones are
// not importable.
bool Dbc_Importable(const Dbc_Message& message);

// Which frame bytes (0 to 7) of the message carry at least one signal.
std::array<bool, 8> Dbc_Signal_Bytes(const Dbc_Message& message);

struct Dbc_Import_Choice {
    std::vector<int> messages; // indexes into the database's messages, in the order to add them
    int start = 0;             // the first data-memory position to give
    bool signal_bytes_only = false;
};

// One message as it is added.
struct Dbc_Import_Row {
    int message = 0;                // index into the database's messages
    int row = 0;                    // grid row it goes to
    std::array<int, 8> positions{}; // per frame byte: the position, or -1 for "None"
};

struct Dbc_Import_Plan {
    Rule_Rows rows; // the table with the messages added
    std::vector<Dbc_Import_Row> added;
};

// The positions each chosen message's bytes get, from `choice.start` on,
// consecutive; with `signal_bytes_only` only the bytes that carry a signal get
// one. No failure: a preview shows them as they would be.
std::vector<Dbc_Import_Row> Dbc_Import_Positions(const Dbc_Database& db, const Dbc_Import_Choice& choice,
                                                 int first_row);

// `rows` with the chosen messages added after the end of the rule list: CobID
// as the grid shows it, Type from the identifier's length, Dimension the
// message length, the byte positions as Dbc_Import_Positions gives them, the
// message name as Mnemonic; a transmit frame is sent on a change, or on its
// timer when the database gives a cycle time. A message that is not
// importable, rows past the table's end or positions past its last position
// are failures.
Result<Dbc_Import_Plan> Plan_Dbc_Import(const CAN_Frame_Format& table, const Rule_Rows& rows,
                                        const Dbc_Database& db, const Dbc_Import_Choice& choice);

// The first data-memory position after every position the configuration's
// rules use: the table being edited as `rows` holds it, the other CAN table
// and the LoRaWAN rules as their documents hold them. 0 when none is used.
int First_Free_Position(const App_State& state, const CAN_Frame_Format& table, const Rule_Rows& rows);

// Keeps the database's bytes as the configuration's CAN.dbc (atomically).
Status Store_Configuration_Dbc(const QString& project_dir, const QByteArray& dbc);

} // namespace sw
