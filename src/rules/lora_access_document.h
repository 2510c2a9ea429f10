#pragma once
// LoRaWAN_SetAccess.xml, the LoRaWAN uplink and downlink rules: the column
// tables of the two grids, the reader and the writer.
#include "rules/row_document.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QByteArray>
#include <QString>
#include <span>

namespace sw {

namespace LoRa_Access {
// Data rows of each grid: 256 while the port is fixed, 223 while every rule
// carries its own port.
inline constexpr int Fixed_Port_Rows = 256;
inline constexpr int Variable_Port_Rows = 223;

// Columns of ACG_LoRa_Uplink.
namespace Up {
enum Column { N, Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, FPort, Mnemonic, Column_Count };
}
// Columns of ACG_LoRa_Downlink.
namespace Down {
enum Column { N, Enable, StartByte, NumByte, FPort, Mnemonic, Column_Count };
}

inline constexpr int Prefix_Entry = 1243;          // "Error row "
inline constexpr int Delete_Entry = 1249;          // "Are you sure to delete the Row number "
inline constexpr int Payload_Missing_Entry = 1242; // "Warning!! Max Payload Size not Set Up. ..."
inline constexpr int Uplink_Tab_Entry = 1214;      // "LoRaWAN Uplink"
inline constexpr int Downlink_Tab_Entry = 1215;    // "LoRaWAN Downlink"
} // namespace LoRa_Access

// Data rows of both grids for the port mode.
int LoRa_Data_Rows(bool fport_fixed);

const Column_Table& LoRa_Uplink_Columns();
const Column_Table& LoRa_Downlink_Columns();

// The cells of both grids.
struct LoRa_Access_Rules {
    Rule_Rows uplink;
    Rule_Rows downlink;
    bool operator==(const LoRa_Access_Rules&) const = default;
};

// Both grids with `data_rows` reset rows each.
LoRa_Access_Rules New_LoRa_Access_Rules(int data_rows);

// Resets both grids to `data_rows` rows and fills them from the document at
// `path`. A document that cannot be used (not well-formed, not starting with its
// root, or without one of its two sections) sets `failure` and leaves both grids
// reset. `dropped` names the rows of each section that saving would lose.
Rule_Document_Load Read_LoRaWAN_Set_Access(const QString& path, int data_rows, LoRa_Access_Rules& rules);

// The document for the rules of both grids (each from row 1 to the end of its
// rule list); both sections are always there.
void Build_LoRaWAN_Set_Access(pugi::xml_document& doc, const LoRa_Access_Rules& rules);
QByteArray LoRaWAN_Set_Access_Bytes(const LoRa_Access_Rules& rules);
// Writes it through the atomic writer.
Status Write_LoRaWAN_Set_Access(const QString& path, const LoRa_Access_Rules& rules);

} // namespace sw
