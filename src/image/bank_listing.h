#pragma once
// A readable listing of a bank1.bin or bank2.bin image.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace sw {

// "\"%1\" is not a bank1.bin or bank2.bin image: it holds %2 bytes; ..."
inline constexpr int Not_A_Bank_Entry = 10055;
// "%1 bytes: neither a bank1.bin (2048 bytes) nor a bank2.bin (40960 bytes)"
inline constexpr int Not_An_Image_Entry = 10723;

// The bytes of an image file: an ordinary file of 2048 or 40960 bytes. Anything
// else is refused before it is read (a file that grows meanwhile is read to one
// byte past the larger image at most).
Result<QByteArray> Read_Bank_File(const QString& path);

// The checksum field of a general-parameters bank (bank1.bin, 2048 bytes) as
// the device reads it, beside the sum of the bytes before it; nothing for an
// image of another size (the rule-table bank has no checksum).
struct Bank_Checksum {
    std::uint32_t stored = 0;
    std::uint32_t sum = 0;
    bool Correct() const { return stored == sum; }
};
std::optional<Bank_Checksum> Read_Bank_Checksum(const QByteArray& image);

// Decodes an image by its size: 2048 bytes as the general-parameters bank,
// 40960 bytes as the rule-table bank (the LoRaWAN header's named fields, then
// only the non-empty CAN frames and rule slots). Any other size is refused.
Result<QString> List_Bank(const QByteArray& image);

} // namespace sw
