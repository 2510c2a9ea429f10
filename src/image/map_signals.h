#pragma once
// The signals of the configuration's CAN database (CAN.dbc, which the DBC
// import keeps beside the documents) in the data memory map: for a byte of a
// receive or transmit frame whose CobID and identifier length match a message
// of the database, the signals that byte carries.
#include "common/error.h"
#include "dbc/dbc_database.h"
#include "image/data_memory_map.h"

#include <QString>

#include <optional>
#include <vector>

namespace sw {

class Language_Table;

namespace Map_Signal_Entry {
inline constexpr int Bits = 11170;         // "%1, bits %2–%3 of %4"
inline constexpr int Bit = 11171;          // "%1, bit %2 of %3"
inline constexpr int Scale_Unit = 11172;   // "%1, %2 %3/bit"
inline constexpr int Scale = 11173;        // "%1, %2/bit"
inline constexpr int With_Signals = 11174; // "%1 — %2"
inline constexpr int Unreadable = 11175;   // "The CAN database of the configuration is not used: %1"
} // namespace Map_Signal_Entry

// The configuration's CAN database: none when the folder holds no CAN.dbc, the
// failure when it cannot be read (the map goes on without it).
struct Map_Can_Database {
    std::optional<Dbc_Database> database;
    std::optional<Error> failure;
};
Map_Can_Database Read_Map_Can_Database(const QString& project_dir);

// One signal in one frame byte.
struct Map_Signal_Bits {
    const Dbc_Signal* signal = nullptr;
    Dbc_Byte_Bits bits;
};
// The signals in the frame byte `touch` names (a receive or transmit byte),
// in the message's order; none for other touches or frames the database lacks.
std::vector<Map_Signal_Bits> Signals_In_Byte(const Data_Memory_Map& map, const Dbc_Database& db,
                                             const Map_Touch& touch);
// "EngineSpeed, bits 0–7 of 16, 0.125 rpm/bit", one such text per signal.
QString Signal_Bits_Text(const Map_Signal_Bits& s, const Language_Table& lang);
// Touch_Text, followed by the signals of the byte when there are any:
// "receive frame row 1, Byte1 — EngineSpeed, bits 0–7 of 16, 0.125 rpm/bit".
QString Touch_Signals_Text(const Data_Memory_Map& map, const Map_Can_Database& can, const Map_Touch& touch,
                           const Language_Table& lang);

} // namespace sw
