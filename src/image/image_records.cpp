/*
 * Reads little-endian values from image bytes, resets the image records to their starting values,
 * and writes them out. The general bank is sealed with a byte-sum checksum and copied into a
 * growable buffer, while the CAN frame table and the LoRaWAN block are written into memory the
 * caller has already sized. The static_asserts pin the sizes so that each table lies within its
 * buffer and none overlaps the next. Records are reset, then filled, and only then sealed or
 * written.
 */
#include "image/image_records.h"

#include <cstring>
#include <numeric>

namespace sw {

// The layout the updater and the gateway expect.
static_assert(CAN_Frame_Capacity * CAN_Frame_Entry::Size == 32768);
// The uplink table must end exactly where the downlink table begins.
static_assert(Uplink_Table_Offset + Rule_Slot_Capacity * Rule_Slot::Size == Downlink_Table_Offset);
// After the downlink table, 1024 bytes remain before the end of the block.
static_assert(Downlink_Table_Offset + Rule_Slot_Capacity * Rule_Slot::Size + 1024 == LoRaWAN_Block_Size);
// The 32768-byte CAN table followed by the LoRaWAN block makes up bank 2 exactly.
static_assert(32768 + LoRaWAN_Block_Size == Bank2_Size);

std::uint8_t Image_U8(const QByteArray& image, qsizetype offset) {
    // Reads outside the image give 0, so Image_U32 at offset 1 of a 3-byte image returns bytes 1
    // and 2 with zero upper bytes.
    if (offset < 0 || offset >= image.size()) return 0;
    return static_cast<std::uint8_t>(image[offset]);
}

std::uint16_t Image_U16(const QByteArray& image, qsizetype offset) {
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(Image_U8(image, offset) | (Image_U8(image, offset + 1) << 8));
}

std::uint32_t Image_U32(const QByteArray& image, qsizetype offset) {
    std::uint32_t v = 0;
    for (qsizetype i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(Image_U8(image, offset + i)) << (8 * i);
    return v;
}

void Reset_General_Bank(General_Bank& bank) {
    // Zeroing first leaves every field not set below at 0.
    bank.Fill(0);
    bank.Put_U32(General_Bank_Layout::Can_Bitrate, 250000);
    bank.Put_U32(General_Bank_Layout::Can_Bitrate_2, 250000);
    bank.Put_U32(General_Bank_Layout::Fixed_9600, 9600);
    const std::uint8_t ip[4] = {192, 168, 2, 205};
    const std::uint8_t mask[4] = {255, 255, 255, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        bank.Put_U8(General_Bank_Layout::Ip + i, ip[i]);
        bank.Put_U8(General_Bank_Layout::Mask + i, mask[i]);
        bank.Put_U8(General_Bank_Layout::Gateway + i, 255);
    }
    bank.Put_U16(General_Bank_Layout::Fixed_10000, 10000);
    bank.Put_U16(General_Bank_Layout::Fixed_10001_A, 10001);
    bank.Put_U16(General_Bank_Layout::Fixed_10001_B, 10001);
    for (std::size_t i = 0; i < 8; ++i)
        bank.Put_U8(General_Bank_Layout::Eights + i, 8);
}

void Reset_LoRaWAN_Block(LoRaWAN_Block& block) {
    LoRaWAN_Header& h = block.header;
    h.Fill(0);
    h.Put_U8(LoRaWAN_Header_Layout::Data_Rate, 6);
    h.Put_U8(LoRaWAN_Header_Layout::Payload_Size, 1);
    h.Put_U32(LoRaWAN_Header_Layout::Transmit_Interval, 1);
    for (Rule_Slot& s : block.uplink)
        s.Fill(0);
    for (Rule_Slot& s : block.downlink)
        s.Fill(0);
}

void Reset_CAN_Frame_Table(CAN_Frame_Table& table) {
    for (CAN_Frame_Entry& e : table.entries) {
        e.Fill(0);
        // Each of the eight byte words is set to 0xFFFF, the same value as Not_Mapped, so an
        // entry's bytes start with no data-memory position.
        for (std::size_t k = 0; k < 8; ++k)
            e.Put_U16(CAN_Frame_Layout::Byte_Words + 2 * k, 0xFFFF);
    }
}

qsizetype Seal_General_Bank(General_Bank& bank, QByteArray& buffer, qsizetype position) {
    const auto& bytes = bank.All();
    // The sum covers only the bytes before the checksum field and wraps modulo 2^32; any field
    // changed after sealing leaves the stored checksum stale.
    const std::uint32_t sum =
        std::accumulate(bytes.begin(), bytes.begin() + General_Bank_Layout::Checksum, std::uint32_t{0},
                        [](std::uint32_t acc, std::uint8_t b) { return acc + b; });
    bank.Put_U32(General_Bank_Layout::Checksum, sum);

    const qsizetype end = position + static_cast<qsizetype>(General_Bank::Size);
    // The buffer grows with zero bytes only when it is too short and never shrinks; the returned
    // end is where the next record can be placed.
    if (buffer.size() < end) buffer.resize(end, '\0');
    bank.Copy_To(buffer.data() + position);
    return end;
}

// The images are written in place into buffers of their final size: every
// record must lie within its buffer, and the tables must not overlap.
static_assert(CAN_Frame_Capacity * CAN_Frame_Entry::Size + LoRaWAN_Block_Size == std::size_t{Bank2_Size});
static_assert(LoRaWAN_Header::Size <= Uplink_Table_Offset);
static_assert(Uplink_Table_Offset + Rule_Slot_Capacity * Rule_Slot::Size <= Downlink_Table_Offset);
static_assert(Downlink_Table_Offset + Rule_Slot_Capacity * Rule_Slot::Size <= LoRaWAN_Block_Size);

// `out` must have room for the whole table, CAN_Frame_Capacity entries, 32768 bytes by the
// assertion above.
void Write_CAN_Frame_Table(const CAN_Frame_Table& table, char* out) {
    for (const CAN_Frame_Entry& e : table.entries) {
        e.Copy_To(out);
        out += CAN_Frame_Entry::Size;
    }
}

void Write_LoRaWAN_Block(const LoRaWAN_Block& block, char* out) {
    // Clearing the block first zeroes the gaps between the header and the tables and the 1024
    // bytes at the end, which no record writes.
    std::memset(out, 0, LoRaWAN_Block_Size);
    block.header.Copy_To(out);
    // The lambda captures `out` by value, so each table is placed from the block's start plus its
    // own offset.
    const auto write_table = [out](const auto& table, std::size_t offset) {
        char* slot = out + offset;
        for (const Rule_Slot& s : table) {
            s.Copy_To(slot);
            slot += Rule_Slot::Size;
        }
    };
    write_table(block.uplink, Uplink_Table_Offset);
    write_table(block.downlink, Downlink_Table_Offset);
}

} // namespace sw
