#pragma once
// The schemas of the three rule documents: root and section names, the
// attribute of every grid column in column order, and the value the editor
// gives a missing attribute. The editors' readers and writers and the image
// compiler read the documents through these names only.
#include "rules/row_document.h"

#include <array>
#include <cstdint>

namespace sw {

// Attribute names the rule documents share.
namespace Rule_Attr {
inline constexpr const char* Enable = "Enable";
inline constexpr const char* COBID = "COBID";
inline constexpr const char* CAN_Type = "CAN_Type";
inline constexpr const char* Dim = "Dim";
inline constexpr const char* TimeOut = "TimeOut";
inline constexpr const char* OnChange = "OnChange";
inline constexpr const char* OnCMD = "OnCMD";
inline constexpr const char* OnTimer = "OnTimer";
inline constexpr const char* Time = "Time";
inline constexpr const char* StartByte = "StartByte";
inline constexpr const char* NumByte = "NumByte";
inline constexpr const char* FPort = "FPort";
inline constexpr const char* Mnemonic = "Mnemonic";
inline constexpr const char* Byte[8] = {"Byte1", "Byte2", "Byte3", "Byte4",
                                        "Byte5", "Byte6", "Byte7", "Byte8"};
} // namespace Rule_Attr

// The CAN type text that makes a frame's identifier 29 bits wide.
inline constexpr const char* CAN_Type_29_Bits = "2.0B (29 bits)";
inline constexpr const char* CAN_Type_11_Bits = "2.0A (11 bits)";

// CAN_Rec_Frames.xml: the root holds one element per frame.
namespace CAN_Rec_Schema {
inline constexpr const char* Root = "Receive_Frames";
inline constexpr std::array<Row_Attribute, 14> Attributes{{
    {Rule_Attr::Enable, "Y"},
    {Rule_Attr::COBID},
    {Rule_Attr::CAN_Type},
    {Rule_Attr::Dim},
    {Rule_Attr::TimeOut, "0"},
    {Rule_Attr::Byte[0]},
    {Rule_Attr::Byte[1]},
    {Rule_Attr::Byte[2]},
    {Rule_Attr::Byte[3]},
    {Rule_Attr::Byte[4]},
    {Rule_Attr::Byte[5]},
    {Rule_Attr::Byte[6]},
    {Rule_Attr::Byte[7]},
    {Rule_Attr::Mnemonic},
}};
} // namespace CAN_Rec_Schema

// CAN_Send_Frames.xml: the root holds one element per frame.
namespace CAN_Send_Schema {
inline constexpr const char* Root = "Transmit_Frames";
// Grid column of OnTimer: Time defaults to "0" only for a row that sends on timer.
inline constexpr int OnTimer_Column = 7;
// The period the image compiler gives a frame whose Time is empty or not a
// number; the grid shows it, greyed, in an empty Time cell.
inline constexpr std::int32_t Time_When_Empty = 0;
inline constexpr std::array<Row_Attribute, 17> Attributes{{
    {Rule_Attr::Enable, "Y"},
    {Rule_Attr::COBID},
    {Rule_Attr::CAN_Type, CAN_Type_11_Bits},
    {Rule_Attr::Dim},
    {Rule_Attr::OnChange, "Y"},
    {Rule_Attr::OnCMD, "N"},
    {Rule_Attr::OnTimer, "N"},
    {Rule_Attr::Time, "0", OnTimer_Column},
    {Rule_Attr::Byte[0]},
    {Rule_Attr::Byte[1]},
    {Rule_Attr::Byte[2]},
    {Rule_Attr::Byte[3]},
    {Rule_Attr::Byte[4]},
    {Rule_Attr::Byte[5]},
    {Rule_Attr::Byte[6]},
    {Rule_Attr::Byte[7]},
    {Rule_Attr::Mnemonic},
}};
} // namespace CAN_Send_Schema

// LoRaWAN_SetAccess.xml: the root holds the uplink and the downlink section,
// each with one element per rule.
namespace LoRa_Access_Schema {
inline constexpr const char* Root = "LoRaWAN_Set_Access";
inline constexpr const char* Uplink = "LoRaWAN_Uplink";
inline constexpr const char* Downlink = "LoRaWAN_Downlink";
// The period the image compiler gives an uplink rule whose Time is empty or not
// a number; the grid shows it, greyed, in an empty Time cell.
inline constexpr std::int32_t Time_When_Empty = 30;
inline constexpr std::array<Row_Attribute, 9> Uplink_Attributes{{
    {Rule_Attr::Enable, "Y"},
    {Rule_Attr::StartByte},
    {Rule_Attr::NumByte},
    {Rule_Attr::OnChange, "N"},
    {Rule_Attr::OnCMD, "N"},
    {Rule_Attr::OnTimer, "N"},
    {Rule_Attr::Time},
    {Rule_Attr::FPort},
    {Rule_Attr::Mnemonic},
}};
// The attributes of a rule row that the image compiler reads, in this order;
// the payload check reads the rows with the same list, so that the build finds
// the document it checked already read.
inline constexpr std::array<const char*, 8> Compiled_Attributes{
    Rule_Attr::Enable,   Rule_Attr::StartByte, Rule_Attr::NumByte, Rule_Attr::FPort,
    Rule_Attr::OnChange, Rule_Attr::OnCMD,     Rule_Attr::OnTimer, Rule_Attr::Time};
inline constexpr std::array<Row_Attribute, 5> Downlink_Attributes{{
    {Rule_Attr::Enable, "Y"},
    {Rule_Attr::StartByte},
    {Rule_Attr::NumByte},
    {Rule_Attr::FPort},
    {Rule_Attr::Mnemonic},
}};
} // namespace LoRa_Access_Schema

} // namespace sw
