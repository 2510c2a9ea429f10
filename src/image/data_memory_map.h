#pragma once
// The gateway's data memory as the rules use it: which rows write each position
// (CAN receive frames byte by byte, LoRaWAN downlink ranges) and which read it
// (LoRaWAN uplink ranges, CAN transmit frames byte by byte), and what looks
// wrong in that picture. A row counts exactly when the image compiler compiles
// it, and a byte exactly when the compiler maps it.
#include "common/error.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <utility>
#include <vector>

namespace sw {

class Language_Table;

// Entries of the texts about the map.
namespace Map_Entry {
inline constexpr int Unusable = 10500;           // "The data memory map cannot be made: %1"
inline constexpr int Receive_Byte = 10501;       // "receive frame row %1, Byte%2"
inline constexpr int Transmit_Byte = 10502;      // "transmit frame row %1, Byte%2"
inline constexpr int Uplink_Row = 10503;         // "uplink rule row %1"
inline constexpr int Downlink_Row = 10504;       // "downlink rule row %1"
inline constexpr int Several_Writers = 10505;    // "Written by more than one rule at %1: %2"
inline constexpr int Unwritten_Read = 10506;     // "Read but never written at %1: %2"
inline constexpr int Unread_Write = 10507;       // "Written but never read at %1: %2"
inline constexpr int Overlapping_Ranges = 10508; // "Overlapping LoRaWAN ranges at %1: %2"
inline constexpr int No_Findings = 10509;        // "No findings."
inline constexpr int Lane_Receive = 10510;
inline constexpr int Lane_Downlink = 10511;
inline constexpr int Lane_Uplink = 10512;
inline constexpr int Lane_Transmit = 10513;
inline constexpr int Receive_Row = 10514;  // "receive frame row %1"
inline constexpr int Transmit_Row = 10515; // "transmit frame row %1"
} // namespace Map_Entry

// The four kinds of rows; receive frames and downlink rules write, uplink
// rules and transmit frames read.
enum class Map_Lane { Receive, Downlink, Uplink, Transmit };
inline constexpr int Map_Lane_Count = 4;
inline bool Is_Writer(Map_Lane lane) {
    return lane == Map_Lane::Receive || lane == Map_Lane::Downlink;
}

// One row's use of a position. `row` counts from 1 in document order (the grid
// row); `byte` is 1 to 8 for a frame's Byte1 to Byte8 and 0 for a LoRaWAN rule.
struct Map_Touch {
    Map_Lane lane = Map_Lane::Receive;
    int row = 0;
    int byte = 0;
    bool operator==(const Map_Touch&) const = default;
};

struct Map_Position {
    int position = 0;
    std::vector<Map_Touch> touches; // in lane order, then row, then byte
};

enum class Finding_Kind {
    Several_Writers,   // a position written by more than one row
    Unwritten_Read,    // positions an uplink rule or transmit frame reads that no row writes
    Unread_Write,      // positions a receive frame or downlink rule writes that no row reads
    Overlapping_Ranges // LoRaWAN ranges, at least one of them uplink, that share positions
};
// The kinds that are conflicts between rows: they fail `sw52l07-cli map`.
inline bool Is_Conflict(Finding_Kind kind) {
    return kind == Finding_Kind::Several_Writers || kind == Finding_Kind::Overlapping_Ranges;
}

struct Map_Finding {
    Finding_Kind kind = Finding_Kind::Several_Writers;
    std::vector<int> positions; // ascending
    std::vector<Map_Touch> rows;
    bool operator==(const Map_Finding&) const = default;
};

// The identifier of a compiled CAN frame row, as the image compiler takes it.
struct Map_Frame_Id {
    quint32 id = 0;
    bool extended = false; // Type "2.0B (29 bits)"
    bool operator==(const Map_Frame_Id&) const = default;
};

struct Data_Memory_Map {
    std::vector<Map_Position> positions; // only the used ones, ascending
    std::vector<Map_Finding> findings;
    // Per compiled CAN frame row (lane and row as in Map_Touch): its identifier.
    std::map<std::pair<Map_Lane, int>, Map_Frame_Id> frames;
    bool Has_Conflicts() const;
    // The position's entry, or null when no row uses it.
    const Map_Position* Find(int position) const;
};

// The map of the documents at the three paths; a missing document adds no rows.
// A document the image compiler would refuse to read is a failure.
Result<Data_Memory_Map> Read_Data_Memory_Map(const QString& rec_path, const QString& send_path,
                                             const QString& access_path);

// "10-17, 20": ascending positions with runs joined.
QString Positions_Text(const std::vector<int>& positions);
// The row's number as its window shows it in column N (Rule_Number): the frame
// windows count from 1, the LoRaWAN rule windows from 0.
int Shown_Row(const Map_Touch& touch);
// "receive frame row 3, Byte2" and the like, with the shown row number.
QString Touch_Text(const Map_Touch& touch, const Language_Table& lang);
// One line for a finding.
QString Finding_Text(const Map_Finding& finding, const Language_Table& lang);
// The caption of a lane.
QString Lane_Text(Map_Lane lane, const Language_Table& lang);
// A stable name for scripts: "several_writers" and so on; "receive" and so on.
const char* Finding_Kind_Name(Finding_Kind kind);
const char* Lane_Name(Map_Lane lane);

} // namespace sw
