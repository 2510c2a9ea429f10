#pragma once
// A CAN database as DBC files describe it: the messages of a bus, the signals
// packed into each message's bytes, their scaling, comments and value tables.
// The reader takes the sections the configurator uses (VERSION, BU_, BO_, SG_,
// CM_ of messages and signals, VAL_, and the GenMsgCycleTime attribute of a
// message) and passes over the others; a line it cannot read is a failure that
// names the file and the line.
//
// The grammar follows Vector's "DBC File Format Documentation" (version 1.0.5),
// the document that python3-canmatrix and python3-cantools read DBC files by.
#include "common/error.h"
#include "common/input_limits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace sw {

namespace Dbc_Entry {
inline constexpr int Line = 11100;              // "\"%1\", line %2: %3"
inline constexpr int Bad_Message = 11101;       // "a message reads \"BO_ <id> <name>: <length> <sender>\""
inline constexpr int Bad_Signal = 11102;        // "a signal reads \"SG_ <name> : <start>|<length>@..."
inline constexpr int Signal_Outside = 11103;    // "signal %1 stands before any message"
inline constexpr int Id_Range = 11104;          // "identifier %1 is out of range for a %2-bit frame"
inline constexpr int Signal_Too_Long = 11105;   // "signal %1 does not fit in the %2 bytes of its message"
inline constexpr int Never_Ends = 11106;        // "the statement that begins here never ends with \";\""
inline constexpr int Message_Length = 11107;    // "the message length %1 is not between 0 and 64"
inline constexpr int Signal_Length = 11108;     // "signal %1 has %2 bits: a signal has 1 to 64"
inline constexpr int Bad_Statement = 11109;     // "this %1 statement cannot be read"
inline constexpr int Duplicate_Message = 11110; // "message %1 is defined twice"
inline constexpr int Frame_Too_Short = 11111;   // "the frame holds %1 bytes; signal %2 needs %3"
inline constexpr int Too_Many = 11112;          // "more than %1 messages or signals"
} // namespace Dbc_Entry

// Messages and signals one database may hold, for the same reason.
inline constexpr int Max_Dbc_Items = 100000;

// "@1": Intel, the start bit is the least significant bit, little-endian;
// "@0": Motorola, the start bit is the most significant bit, big-endian.
enum class Dbc_Byte_Order { Motorola, Intel };

// Multiplexing: the switch (M) or a signal present only when the switch holds
// `mux_value` (m<n>).
enum class Dbc_Mux { None, Switch, Value };

struct Dbc_Signal {
    QString name;
    int start_bit = 0;
    int length = 1;
    Dbc_Byte_Order order = Dbc_Byte_Order::Intel;
    bool is_signed = false;
    double factor = 1;
    double offset = 0;
    double minimum = 0;
    double maximum = 0;
    QString unit;
    QStringList receivers;
    Dbc_Mux mux = Dbc_Mux::None;
    int mux_value = 0;
    QString comment;
    std::vector<std::pair<qint64, QString>> values; // VAL_: raw value and its meaning, in file order
};

struct Dbc_Message {
    quint32 id = 0;        // without the extended-frame flag
    bool extended = false; // a 29-bit identifier
    QString name;
    int length = 0; // bytes
    QString sender;
    std::optional<qint64> cycle_time_ms; // GenMsgCycleTime
    QString comment;
    std::vector<Dbc_Signal> signal_list;
};

struct Dbc_Database {
    QString version;
    QStringList nodes;
    std::vector<Dbc_Message> messages; // in file order

    // The message with this identifier and identifier length, or null.
    const Dbc_Message* Find(quint32 id, bool extended) const;
};

// Reads DBC text; `file_name` names the file in the failures.
Result<Dbc_Database> Parse_Dbc(const QByteArray& text, const QString& file_name);
// Reads the DBC file at `path` (at most Max_Dbc_Bytes).
Result<Dbc_Database> Read_Dbc_File(const QString& path);

// The frame's identifier as the configurator writes CobIDs: "0x" and upper-case
// hexadecimal digits, at least three (11-bit) or eight (29-bit).
QString Dbc_Id_Text(quint32 id, bool extended);

// The bits one byte of a frame holds of a signal: bits `first_bit` to
// `last_bit` of byte `byte` (0 the least significant bit of the byte), which
// carry bits `signal_low` to `signal_high` of the signal's raw value (0 its
// least significant bit).
struct Dbc_Byte_Bits {
    int byte = 0; // 0 for the frame's first byte
    int first_bit = 0;
    int last_bit = 0;
    int signal_low = 0;
    int signal_high = 0;
    bool operator==(const Dbc_Byte_Bits&) const = default;
};
// The bytes a signal occupies, in ascending byte order.
std::vector<Dbc_Byte_Bits> Signal_Bytes(const Dbc_Signal& signal);
// The highest byte (0 for the first) a signal reaches.
int Signal_Last_Byte(const Dbc_Signal& signal);

// The signal's raw value in `frame` (two's complement when signed) and its
// physical value, raw × factor + offset. A frame too short for the signal is a
// failure.
Result<qint64> Decode_Raw(const Dbc_Signal& signal, const QByteArray& frame);
Result<double> Decode_Physical(const Dbc_Signal& signal, const QByteArray& frame);

} // namespace sw
