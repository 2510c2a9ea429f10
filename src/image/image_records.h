#pragma once
// The records that make up the two device images and their field offsets.
//
// bank1.bin is the 2048 bytes of General_Bank. bank2.bin (40960 bytes) is the
// CAN frame table followed by the LoRaWAN block; the updater writes it to flash
// address 0x80000, and the addresses stored inside the images assume that.
#include "image/byte_record.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

namespace sw {

inline constexpr std::uint32_t CAN_Table_Address = 0x00080000;
inline constexpr std::uint32_t LoRaWAN_Block_Address = 0x00088000;

inline constexpr qsizetype Bank1_Size = 2048;
inline constexpr qsizetype Bank2_Size = 40960;

// General_Bank (bank1.bin): offsets of the fields this gateway uses; every other
// byte is zero.
namespace General_Bank_Layout {
inline constexpr std::size_t Can_Bitrate = 0;   // 4 bytes, bit/s
inline constexpr std::size_t Can_Bitrate_2 = 4; // 4 bytes, always equal to Can_Bitrate
inline constexpr std::size_t Fixed_9600 = 12;   // 4 bytes
inline constexpr std::size_t Ip = 40;           // 4 octets, first at the lowest offset
inline constexpr std::size_t Mask = 44;         // 4 octets
inline constexpr std::size_t Gateway = 48;      // 4 octets; 255 x 4 when not used
inline constexpr std::size_t Fixed_10000 = 52;  // 2 bytes
inline constexpr std::size_t Fixed_10001_A = 54;
inline constexpr std::size_t Fixed_10001_B = 56;
inline constexpr std::size_t Can_Entry_Count = 112;     // 4 bytes
inline constexpr std::size_t Can_Table_Addr = 200;      // 4 bytes
inline constexpr std::size_t Fixed_19200 = 420;         // 4 bytes, only with ParGen.xml
inline constexpr std::size_t Fixed_0 = 429;             // 1 byte, only with ParGen.xml
inline constexpr std::size_t Fixed_1 = 435;             // 1 byte, only with ParGen.xml
inline constexpr std::size_t Eights = 436;              // 8 bytes of 8
inline constexpr std::size_t Eight_Again = 441;         // rewritten with 8 with ParGen.xml
inline constexpr std::size_t Dns = 1420;                // 4 octets; 255 x 4 when not used
inline constexpr std::size_t LoRaWAN_Block_Addr = 1628; // 4 bytes
inline constexpr std::size_t Checksum = 2044;           // 4 bytes, sum of bytes 0..2043
} // namespace General_Bank_Layout

// LoRaWAN_Header: the first 88 bytes of LoRaWAN_Block.
namespace LoRaWAN_Header_Layout {
inline constexpr std::size_t Band = 0;
inline constexpr std::size_t Network = 1;
inline constexpr std::size_t Activation = 2; // 0 ABP, 1 OTAA
inline constexpr std::size_t Data_Rate = 3;
inline constexpr std::size_t Device_Address = 4;       // 4 bytes in text order
inline constexpr std::size_t Join_Eui = 8;             // 8 bytes
inline constexpr std::size_t Network_Session_Key = 16; // 16 bytes
inline constexpr std::size_t App_Session_Key = 32;     // 16 bytes
inline constexpr std::size_t App_Key = 48;             // 16 bytes
inline constexpr std::size_t Adaptive_Data_Rate = 64;
inline constexpr std::size_t Confirmed = 65;
inline constexpr std::size_t Payload_Size = 66;
inline constexpr std::size_t Port_Mode = 67;         // 1 each rule carries its FPort, 0 fixed port
inline constexpr std::size_t Transmit_Interval = 68; // 4 bytes
inline constexpr std::size_t Uplink_Table_Addr = 72; // 4 bytes
inline constexpr std::size_t Downlink_Table_Addr = 76;
inline constexpr std::size_t Uplink_Count = 80; // 2 bytes
inline constexpr std::size_t Downlink_Count = 82;
inline constexpr std::size_t Sub_Band = 84;
} // namespace LoRaWAN_Header_Layout

// CAN_Frame_Entry (32 bytes).
namespace CAN_Frame_Layout {
inline constexpr std::size_t Cob_Id = 0;  // 4 bytes; bit 31 for a 29-bit identifier
inline constexpr std::size_t Time = 4;    // 4 bytes, transmit frames
inline constexpr std::size_t Timeout = 8; // 4 bytes, receive frames
inline constexpr std::size_t Flags = 13;  // transmit: 1 + 2 OnChange + 8 OnCMD + 4 OnTimer
inline constexpr std::size_t Dim = 14;
inline constexpr std::size_t Byte_Words = 16; // 8 x 2 bytes, 0xFFFF when not mapped
inline constexpr std::uint32_t Ext_Id_Bit = 0x80000000u;
inline constexpr std::uint8_t Tx_Base = 1, Tx_On_Change = 2, Tx_On_Cmd = 8, Tx_On_Timer = 4;
} // namespace CAN_Frame_Layout

// Rule_Slot (12 bytes).
namespace Rule_Slot_Layout {
inline constexpr std::size_t Start_Byte = 0; // 2 bytes
inline constexpr std::size_t Num_Byte = 2;   // 2 bytes
inline constexpr std::size_t Flags = 4;      // uplink: 1 OnChange, 2 OnCMD, 4 OnTimer
inline constexpr std::size_t FPort = 5;
inline constexpr std::size_t Time = 8; // 4 bytes, uplink only
inline constexpr std::uint8_t On_Change = 1, On_Cmd = 2, On_Timer = 4;
} // namespace Rule_Slot_Layout

struct General_Bank : Byte_Record<2048> {};
struct LoRaWAN_Header : Byte_Record<88> {};
struct Rule_Slot : Byte_Record<12> {};
struct CAN_Frame_Entry : Byte_Record<32> {};

inline constexpr std::size_t CAN_Frame_Capacity = 1024;
inline constexpr std::size_t Rule_Slot_Capacity = 256;

struct CAN_Frame_Table {
    std::array<CAN_Frame_Entry, CAN_Frame_Capacity> entries;
};

// 8192 bytes: header, 936 zero bytes, Uplink_Table at +1024, Downlink_Table at
// +4096, 1024 zero bytes.
struct LoRaWAN_Block {
    LoRaWAN_Header header;
    std::array<Rule_Slot, Rule_Slot_Capacity> uplink;
    std::array<Rule_Slot, Rule_Slot_Capacity> downlink;
};
inline constexpr std::size_t Uplink_Table_Offset = 1024; // within LoRaWAN_Block
inline constexpr std::size_t Downlink_Table_Offset = 4096;
inline constexpr std::size_t LoRaWAN_Block_Size = 8192;

// The start values of every build.
void Reset_General_Bank(General_Bank& bank);
void Reset_LoRaWAN_Block(LoRaWAN_Block& block); // header and every rule slot
void Reset_CAN_Frame_Table(CAN_Frame_Table& table);

// Stores the checksum of bytes 0..2043 at 2044 and copies the 2048 bytes into
// `buffer` at `position` (the buffer grows as needed); returns position + 2048.
qsizetype Seal_General_Bank(General_Bank& bank, QByteArray& buffer, qsizetype position);

// Write the 32768 bytes of the frame table and the 8192 bytes of the block
// from `out` on.
void Write_CAN_Frame_Table(const CAN_Frame_Table& table, char* out);
void Write_LoRaWAN_Block(const LoRaWAN_Block& block, char* out);

} // namespace sw
