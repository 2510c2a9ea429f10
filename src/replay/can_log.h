#pragma once
// Reading and writing CAN logs as can-utils writes them: the log form of
// `candump -l` (what `canplayer` plays) and the screen form of `candump -ta`.
// No widgets: the command-line tool and the replay share it.
#include "common/error.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

// Entries of the messages about CAN logs.
namespace Can_Log_Entry {
inline constexpr int Not_A_Frame = 11000;    // "%1, line %2: not a frame of a can-utils log: \"%3\""
inline constexpr int Time_Back = 11001;      // "%1, line %2: the time goes back from %3 to %4."
inline constexpr int Too_Many_Bytes = 11002; // "%1, line %2: %3 data bytes, more than the %4 ..."
inline constexpr int Bad_Identifier = 11003; // "%1, line %2: the identifier is out of the range ..."
inline constexpr int Long_Line = 11004;      // "%1, line %2 is longer than %3 characters."
} // namespace Can_Log_Entry

// The longest line a log may hold: a CAN FD frame of 64 bytes in the screen
// form takes about 230 characters.
inline constexpr int Max_Can_Log_Line = 1024;

// One frame of a log.
struct Can_Frame {
    std::int64_t time_us = 0; // microseconds since the epoch, as the log gives them
    std::string interface;    // "can0"
    std::uint32_t id = 0;     // 11 or 29 bits
    bool extended = false;    // a 29-bit identifier
    bool remote = false;      // a remote frame: `length` is its requested length, no data
    bool fd = false;          // a CAN FD frame
    bool error = false;       // an error frame (its identifier holds the error class)
    std::uint8_t fd_flags = 0;
    std::uint8_t length = 0; // data bytes (or requested length of a remote frame)
    std::array<std::uint8_t, 64> data{};
    bool operator==(const Can_Frame&) const = default;
};

// Called for each frame in log order; a failure stops the reading and is its
// result.
using Can_Frame_Sink = std::function<Status(const Can_Frame&)>;

// Reads the log `bytes` (named `name` in messages) line by line: blank lines
// and comments (a '#' after blanks) are skipped; each other line is one frame
// in either form. Lines may end with LF or CRLF. A line that is neither form,
// an identifier out of its range, too many data bytes or a time that goes back
// fails, naming the line.
Status Read_Can_Log(const QByteArray& bytes, const QString& name, const Can_Frame_Sink& take);
// The same, collecting the frames.
Result<std::vector<Can_Frame>> Read_Can_Log(const QByteArray& bytes, const QString& name);

// The bytes of the ordinary file `path`, at most Max_Can_Log_Bytes.
Result<QByteArray> Read_Can_Log_File(const QString& path);

// "123#DEADBEEF", "12345678#R4", "123##1DEADBEEF": the frame as `candump -l`
// writes it after the interface.
std::string Can_Frame_Text(const Can_Frame& frame);

// A whole line of the log form: "(1436509052.249713) can0 123#DEADBEEF\n".
void Append_Can_Log_Line(const Can_Frame& frame, QByteArray& out);

} // namespace sw
