#pragma once
// A replay in words, as the command-line tool prints it and the Replay window
// shows it: times, bytes and identifiers, the summary lines with the airtime
// a day of each uplink rule at its measured rate, and the assumptions.
#include "airtime/time_on_air.h"
#include "dbc/dbc_database.h"
#include "replay/log_text.h"
#include "replay/replay_engine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace sw {

class Language_Table;
struct Configuration_Documents;

// Bytes as hexadecimal pairs: "0A0B".
QString Replay_Hex_Text(const std::vector<std::uint8_t>& bytes);
// Events an hour over a replay of `duration_us`; nothing for one of no length.
std::optional<double> Replay_Per_Hour(std::int64_t events, std::int64_t duration_us);

// The radio settings the airtime of the uplinks is costed at.
struct Replay_Airtime {
    QString band;
    int data_rate = 0;
    std::optional<Modulation> modulation;
    // Airtime a day of rule `rule`'s frames at `per_hour` uplinks an hour.
    std::optional<double> Per_Day_S(const Replay_Lora_Rule& rule,
                                    const std::optional<double>& per_hour) const;
};
// From the configuration's ParGen.xml as the image compiler read it.
Replay_Airtime Replay_Airtime_Of(const Configuration_Documents& documents);

// The summary of a replay of the log named `log`: the heading, a line per
// rule, the frames no rule takes, the other counts, and the assumptions.
QStringList Replay_Summary_Lines(const QString& log, const Replay_Rules& rules, const Replay_Summary& summary,
                                 const Replay_Airtime& air, const Language_Table& lang);
// The assumptions alone, one a line.
QStringList Replay_Assumptions(const Language_Table& lang);

// The signals of the database's message for a frame with the identifier, as
// physical values: "EngineSpeed = 1500 rpm", "Gear = 3 (Third)". With `before`,
// only the signals whose value differs from that frame's; a multiplexed signal
// only when the frame's switch selects it. None when the database has no such
// message.
QStringList Decoded_Signals(const Dbc_Database& db, std::uint32_t id, bool extended, const QByteArray& frame,
                            const QByteArray* before, const Language_Table& lang);

} // namespace sw
