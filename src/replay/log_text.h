#pragma once
// The small pieces of text the CAN logs, the downlink files and the
// command's options share: blanks, hexadecimal digits and times in seconds.
#include <QString>
#include <cstdint>
#include <string_view>

namespace sw {

// A space or a tab.
bool Blank(char c);

// The value of a hexadecimal digit (either case); -1 for any other character.
int Hex_Digit(char c);

// Seconds with six decimals: "1.250000".
QString Replay_Time_Text(std::int64_t us);

// "12", "12.5", "0.000250": at most 12 digits of seconds and, after a point,
// 1 to 6 digits of fraction, in microseconds. False for anything else.
bool Parse_Seconds(std::string_view text, std::int64_t& us);

} // namespace sw
