#pragma once
// Conversions from document texts to image field values, as the image compiler
// reads them (with its own fallbacks, independent of the editors' readers).
#include "common/int_text.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace sw {

// Blanks and control characters removed from both ends, a-z turned into A-Z.
QString Trim_Upper(const QString& text);
// Only a-z turned into A-Z.
QString Ascii_Upper(const QString& text);

// "AS923" 0, "AU915" 1, "EU868" 5, "KR920" 6, "IN865" 7, "US915" 8,
// "US915-HYBRID" 9, anything else 0; after trimming and case folding.
std::uint8_t Band_Code(const QString& text);
// "PRIVATE" 0, "PUBLIC" 1, anything else 0; after trimming and case folding.
std::uint8_t Network_Code(const QString& text);
// "ACTIVATION BY PERSONALIZATION [ABP]" 0, "OVER-THE-AIR ACTIVATION [OTAA]" 1,
// anything else 0; after trimming and case folding.
std::uint8_t Activation_Code(const QString& text);
// Exactly "Confirmed" 1; anything else 0 (no trimming, no case folding).
std::uint8_t Confirm_Code(const QString& text);

// Bit rate in bit/s of a CAN_BAUDRATE list position; 1000000 outside 0..9.
std::uint32_t CAN_Bitrate(std::int32_t code);

// Fills `destination` (digits / 2 bytes) from a text of at most `digits`
// hexadecimal digits: padded on the left with "0", read in pairs from the left,
// the first pair at the lowest offset, a pair that does not read giving 0.
// A longer text is refused: returns false and leaves `destination` unchanged.
bool Hex_To_Bytes(const QString& text, int digits, std::span<std::uint8_t> destination);

// Low 32 bits of the text's 64-bit whole-number value (Parse_Whole_Number_64), or `fallback` when the text
// does not convert.
std::uint32_t Low_32_Def(const QString& text, std::uint32_t fallback);

} // namespace sw
