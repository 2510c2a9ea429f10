// The can-utils log forms, as can-utils' lib.c parses and prints them
// (parse_canframe, sprint_canframe, sprint_long_canframe) and candump.c writes
// them: the log form "(SECONDS.MICROSECONDS) IFACE FRAME" of `candump -l`,
// where FRAME is "<id>#<data>", "<id>#R<len>" or "<id>##<flags><data>" with a
// 3-digit (11-bit) or 8-digit (29-bit) hexadecimal identifier and the data as
// hexadecimal pairs, optionally separated by '.'; and the screen form of
// `candump -ta`, "(SECONDS.MICROSECONDS)  IFACE  ID   [LEN]  DE AD BE EF",
// with "[LEN]" for classic CAN, "[LL]" (two digits) for CAN FD and "remote
// request" in place of the data of a remote frame.
#include "replay/can_log.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "common/shown_value.h"
#include "replay/log_text.h"

#include <string_view>

namespace sw {

namespace {

// CAN_ERR_FLAG of linux/can.h: an identifier of an error frame carries it.
constexpr std::uint32_t Error_Flag = 0x20000000u;
constexpr std::uint32_t Max_Standard_Id = 0x7FFu;
constexpr std::uint32_t Max_Extended_Id = 0x1FFFFFFFu;
constexpr int Classic_Max_Bytes = 8;
constexpr int Fd_Max_Bytes = 64;

// A line being read: the text and where the reading stands.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    bool End() const { return at >= text.size(); }
    char Peek() const { return End() ? '\0' : text[at]; }
    void Skip_Blanks() {
        while (!End() && Blank(text[at]))
            ++at;
    }
    // The next run of characters up to a blank or the end.
    std::string_view Token() {
        const std::size_t from = at;
        while (!End() && !Blank(text[at]))
            ++at;
        return text.substr(from, at - from);
    }
};

// "(1436509052.249713)": seconds, a point and 1 to 6 digits of fraction.
bool Parse_Time(std::string_view t, std::int64_t& time_us) {
    if (t.size() < 4 || t.front() != '(' || t.back() != ')') return false;
    t = t.substr(1, t.size() - 2);
    return t.find('.') != std::string_view::npos && Parse_Seconds(t, time_us);
}

enum class Id_Read { Ok, Not_Hex, Out_Of_Range };

// A hexadecimal identifier of 3 digits (11 bits) or 8 digits (29 bits); an
// 8-digit one with CAN_ERR_FLAG is an error frame.
Id_Read Parse_Id(std::string_view t, Can_Frame& f) {
    if (t.size() != 3 && t.size() != 8) return Id_Read::Not_Hex;
    std::uint32_t id = 0;
    for (const char c : t) {
        const int d = Hex_Digit(c);
        if (d < 0) return Id_Read::Not_Hex;
        id = (id << 4) | static_cast<std::uint32_t>(d);
    }
    f.extended = t.size() == 8;
    if (f.extended && (id & Error_Flag) != 0 && id <= (Error_Flag | Max_Extended_Id)) {
        f.error = true;
        f.id = id & Max_Extended_Id;
        return Id_Read::Ok;
    }
    if (id > (f.extended ? Max_Extended_Id : Max_Standard_Id)) return Id_Read::Out_Of_Range;
    f.id = id;
    return Id_Read::Ok;
}

// The outcome of reading one line.
enum class Line_Read { Ok, Not_A_Frame, Bad_Identifier, Too_Many_Bytes };

// Hexadecimal pairs, optionally separated by '.', into the frame's data.
Line_Read Parse_Data(std::string_view t, int max_bytes, Can_Frame& f) {
    int n = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '.') {
            ++i;
            continue;
        }
        if (i + 1 >= t.size()) return Line_Read::Not_A_Frame;
        const int high = Hex_Digit(t[i]);
        const int low = Hex_Digit(t[i + 1]);
        if (high < 0 || low < 0) return Line_Read::Not_A_Frame;
        if (n >= max_bytes) {
            // Count the rest for the message.
            ++n;
            i += 2;
            continue;
        }
        f.data[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    f.length = static_cast<std::uint8_t>(n > 255 ? 255 : n);
    return n > max_bytes ? Line_Read::Too_Many_Bytes : Line_Read::Ok;
}

// "123#DEADBEEF", "123#R", "123#R4", "123##1DEADBEEF".
Line_Read Parse_Log_Frame(std::string_view t, Can_Frame& f) {
    const std::size_t hash = t.find('#');
    if (hash == std::string_view::npos) return Line_Read::Not_A_Frame;
    switch (Parse_Id(t.substr(0, hash), f)) {
    case Id_Read::Not_Hex:
        return Line_Read::Not_A_Frame;
    case Id_Read::Out_Of_Range:
        return Line_Read::Bad_Identifier;
    case Id_Read::Ok:
        break;
    }
    std::string_view rest = t.substr(hash + 1);
    if (!rest.empty() && rest.front() == '#') {
        // CAN FD: one hexadecimal digit of flags, then the data.
        if (rest.size() < 2 || Hex_Digit(rest[1]) < 0) return Line_Read::Not_A_Frame;
        f.fd = true;
        f.fd_flags = static_cast<std::uint8_t>(Hex_Digit(rest[1]));
        return Parse_Data(rest.substr(2), Fd_Max_Bytes, f);
    }
    if (!rest.empty() && rest.front() == 'R') {
        f.remote = true;
        if (rest.size() == 1) return Line_Read::Ok;
        if (rest.size() != 2 || rest[1] < '0' || rest[1] > '8') return Line_Read::Not_A_Frame;
        f.length = static_cast<std::uint8_t>(rest[1] - '0');
        return Line_Read::Ok;
    }
    return Parse_Data(rest, Classic_Max_Bytes, f);
}

// "[4]" (classic CAN) or "[04]" (CAN FD): the length.
bool Parse_Length(std::string_view t, int& length, bool& fd) {
    if (t.size() < 3 || t.size() > 4 || t.front() != '[' || t.back() != ']') return false;
    length = 0;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        length = length * 10 + (t[i] - '0');
    }
    fd = t.size() == 4;
    return true;
}

// After the interface of the screen form: "123   [4]  DE AD BE EF", "123   [4]
// remote request", "123  [12]  ..." for CAN FD.
Line_Read Parse_Screen_Frame(Cursor& c, std::string_view id, Can_Frame& f) {
    switch (Parse_Id(id, f)) {
    case Id_Read::Not_Hex:
        return Line_Read::Not_A_Frame;
    case Id_Read::Out_Of_Range:
        return Line_Read::Bad_Identifier;
    case Id_Read::Ok:
        break;
    }
    c.Skip_Blanks();
    int length = 0;
    if (!Parse_Length(c.Token(), length, f.fd)) return Line_Read::Not_A_Frame;
    c.Skip_Blanks();
    if (c.text.substr(c.at) == "remote request") {
        if (f.fd || length > Classic_Max_Bytes) return Line_Read::Not_A_Frame;
        f.remote = true;
        f.length = static_cast<std::uint8_t>(length);
        return Line_Read::Ok;
    }
    const int max_bytes = f.fd ? Fd_Max_Bytes : Classic_Max_Bytes;
    int n = 0;
    for (;;) {
        c.Skip_Blanks();
        if (c.End() || c.Peek() == '\'') break; // candump -a adds the bytes as text in quotes
        const std::string_view pair = c.Token();
        if (pair.size() != 2 || Hex_Digit(pair[0]) < 0 || Hex_Digit(pair[1]) < 0)
            return Line_Read::Not_A_Frame;
        if (n < max_bytes)
            f.data[static_cast<std::size_t>(n)] =
                static_cast<std::uint8_t>(Hex_Digit(pair[0]) * 16 + Hex_Digit(pair[1]));
        ++n;
    }
    if (n != length) return n > max_bytes ? Line_Read::Too_Many_Bytes : Line_Read::Not_A_Frame;
    f.length = static_cast<std::uint8_t>(n > 255 ? 255 : n);
    return n > max_bytes ? Line_Read::Too_Many_Bytes : Line_Read::Ok;
}

Line_Read Parse_Line(std::string_view line, Can_Frame& f) {
    Cursor c{line, 0};
    c.Skip_Blanks();
    if (!Parse_Time(c.Token(), f.time_us)) return Line_Read::Not_A_Frame;
    c.Skip_Blanks();
    const std::string_view iface = c.Token();
    if (iface.empty()) return Line_Read::Not_A_Frame;
    f.interface.assign(iface.data(), iface.size());
    c.Skip_Blanks();
    const std::string_view frame = c.Token();
    if (frame.find('#') == std::string_view::npos) return Parse_Screen_Frame(c, frame, f);
    const Line_Read read = Parse_Log_Frame(frame, f);
    if (read != Line_Read::Ok) return read;
    // candump -l -x ends a line with the direction, R or T.
    c.Skip_Blanks();
    const std::string_view direction = c.Token();
    c.Skip_Blanks();
    if (!c.End() || !(direction.empty() || direction == "R" || direction == "T"))
        return Line_Read::Not_A_Frame;
    return Line_Read::Ok;
}

} // namespace

Status Read_Can_Log(const QByteArray& bytes, const QString& name, const Can_Frame_Sink& take) {
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    Can_Frame f;
    std::int64_t previous_us = 0;
    bool any = false;
    std::size_t from = 0;
    for (qint64 number = 1; from < all.size(); ++number) {
        std::size_t end = all.find('\n', from);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > static_cast<std::size_t>(Max_Can_Log_Line))
            return Make_Error(Can_Log_Entry::Long_Line, name, QString::number(number),
                              QString::number(Max_Can_Log_Line));
        std::size_t first = 0;
        while (first < line.size() && Blank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#') continue;

        f.extended = f.remote = f.fd = f.error = false;
        f.fd_flags = 0;
        f.length = 0;
        switch (Parse_Line(line, f)) {
        case Line_Read::Ok:
            break;
        case Line_Read::Not_A_Frame:
            return Make_Error(
                Can_Log_Entry::Not_A_Frame, name, QString::number(number),
                Shown_Value(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))));
        case Line_Read::Bad_Identifier:
            return Make_Error(
                Can_Log_Entry::Bad_Identifier, name, QString::number(number),
                Shown_Value(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))));
        case Line_Read::Too_Many_Bytes:
            return Make_Error(Can_Log_Entry::Too_Many_Bytes, name, QString::number(number),
                              QString::number(f.length),
                              QString::number(f.fd ? Fd_Max_Bytes : Classic_Max_Bytes));
        }
        if (any && f.time_us < previous_us)
            return Make_Error(Can_Log_Entry::Time_Back, name, QString::number(number),
                              Replay_Time_Text(previous_us), Replay_Time_Text(f.time_us));
        previous_us = f.time_us;
        any = true;
        if (Status s = take(f); !s) return s;
    }
    return {};
}

Result<std::vector<Can_Frame>> Read_Can_Log(const QByteArray& bytes, const QString& name) {
    std::vector<Can_Frame> frames;
    const Status read = Read_Can_Log(bytes, name, [&frames](const Can_Frame& f) {
        frames.push_back(f);
        return Status();
    });
    if (!read) return read.Failure();
    return frames;
}

Result<QByteArray> Read_Can_Log_File(const QString& path) {
    return Read_File_Bounded(path, Max_Can_Log_Bytes);
}

std::string Can_Frame_Text(const Can_Frame& f) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(16 + 2 * static_cast<std::size_t>(f.length));
    const std::uint32_t id = f.error ? (f.id | Error_Flag) : f.id;
    const int digits = f.extended || f.error ? 8 : 3;
    for (int i = digits - 1; i >= 0; --i)
        s += Hex[(id >> (4 * i)) & 0xFu];
    s += '#';
    if (f.remote) {
        s += 'R';
        if (f.length > 0) s += static_cast<char>('0' + f.length);
        return s;
    }
    if (f.fd) {
        s += '#';
        s += Hex[f.fd_flags & 0xFu];
    }
    for (std::size_t i = 0; i < f.length && i < f.data.size(); ++i) {
        s += Hex[f.data[i] >> 4];
        s += Hex[f.data[i] & 0xFu];
    }
    return s;
}

void Append_Can_Log_Line(const Can_Frame& f, QByteArray& out) {
    // As candump -l writes it (can-utils candump.c): the seconds in 10 digits
    // and the microseconds in 6, both padded with zeros.
    out += '(';
    out += QByteArray::number(f.time_us / 1000000).rightJustified(10, '0');
    out += '.';
    out += QByteArray::number(f.time_us % 1000000).rightJustified(6, '0');
    out += ") ";
    out += QByteArray::fromStdString(f.interface);
    out += ' ';
    out += QByteArray::fromStdString(Can_Frame_Text(f));
    out += '\n';
}

} // namespace sw
