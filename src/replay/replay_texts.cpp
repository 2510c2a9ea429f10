/*
 * Turns a replay's counts and the configuration into localized text: each line is a language-table
 * message built from an entry number and string arguments, so numbers are formatted into strings
 * before they reach the table. The summary pairs the engine's per-rule counts with the compiled
 * rules by index. The airtime comes from the radio settings read from the ParGen document. Decoded
 * signals go through the database's message for a frame's identifier.
 */
#include "replay/replay_texts.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/regional_payload.h"
#include "image/build_banks.h"
#include "image/image_documents.h"
#include "lang/language_table.h"

#include <QByteArray>
#include <algorithm>

namespace sw {

namespace {

namespace Entry {
constexpr int Heading = 11020; // "Replay of %1: %2 frames from %3 to %4 (%5 s)."
constexpr int Receive = 11021;
constexpr int Uplink = 11022;
constexpr int Transmit = 11023;
constexpr int Downlink = 11024;
constexpr int Not_Taken = 11025;
constexpr int Not_Taken_Id = 11026;
constexpr int Not_Taken_Other = 11027;
constexpr int Not_Taken_None = 11028;
constexpr int Other_Frames = 11029;
constexpr int Short_And_Timeouts = 11030;
constexpr int Downlinks_After_End = 11031;
constexpr int Assumptions = 11032;
constexpr int First_Assumption = 11033; // to Last_Assumption, one line each
constexpr int Last_Assumption = 11037;
constexpr int Airtime_At = 11038;     // "Uplink airtime at data rate %1 of band %2."
constexpr int Timers_Stopped = 11057; // "The timers stopped %1 s after the first frame: ..."
constexpr int Signal_Value = 11098;   // "%1 = %2 %3"
constexpr int Signal_Meaning = 11099; // "%1 = %2 %3 (%4)"
} // namespace Entry

// One decimal place, or a dash when no rate could be computed, as for a replay of no length:
// 12.345 becomes "12.3".
QString Number_Text(const std::optional<double>& v) {
    return v ? QString::number(*v, 'f', 1) : QStringLiteral("-");
}

// Wraps the entry and its arguments as an error value only to reach the table's message
// formatting. Every caller in this file passes QStrings, so numbers are turned into text first.
template <typename... Args> QString Text(const Language_Table& lang, int entry, Args... args) {
    return lang.Message(Make_Error(entry, args...));
}

} // namespace

// Each byte gives two uppercase hex digits with no separator; an empty vector gives an empty
// string.
QString Replay_Hex_Text(const std::vector<std::uint8_t>& bytes) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
            .toHex()
            .toUpper());
}

// Scales the count to an hour, where 3600e6 is the microseconds in an hour: 30 events over 900 s
// (900e6 us) give 30 * 3600e6 / 900e6 = 120. A zero or negative duration gives nothing rather than
// a division by zero.
std::optional<double> Replay_Per_Hour(std::int64_t events, std::int64_t duration_us) {
    if (duration_us <= 0) return std::nullopt;
    return static_cast<double>(events) * 3600e6 / static_cast<double>(duration_us);
}

// Multiplies the uplinks a day (per_hour * 24) by one frame's time on air, converted from
// microseconds to seconds: 2 an hour at 100000 us a frame give 48 * 0.1 = 4.8 s. The frame length
// comes from the rule's byte count through Rule_Phy_Payload.
std::optional<double> Replay_Airtime::Per_Day_S(const Replay_Lora_Rule& rule,
                                                const std::optional<double>& per_hour) const {
    if (!modulation || !per_hour) return std::nullopt;
    return *per_hour * 24 * static_cast<double>(Time_On_Air_Us(*modulation, Rule_Phy_Payload(rule.count))) /
           1e6;
}

// Keeps the defaults (empty band, data rate 0, no modulation) when the ParGen values cannot be
// read, so every airtime a day then shows as a dash. The data rate is computed from the parsed
// values together with the rate stored in the same document. The modulation comes from band and
// rate together and may itself be absent.
Replay_Airtime Replay_Airtime_Of(const Configuration_Documents& documents) {
    Replay_Airtime air;
    const std::optional<Par_Gen_Values> values = Par_Gen_Values_Of(documents.par_gen);
    if (!values) return air;
    air.band = values->RF_Band_Text();
    air.data_rate = Configured_Data_Rate(*values, Stored_Data_Rate(documents.par_gen));
    air.modulation = Data_Rate_Modulation(air.band, air.data_rate);
    return air;
}

// The assumption entries are consecutive, so the loop takes First_Assumption through
// Last_Assumption inclusive: five lines with the numbers shown.
QStringList Replay_Assumptions(const Language_Table& lang) {
    QStringList lines;
    for (int entry = Entry::First_Assumption; entry <= Entry::Last_Assumption; ++entry)
        lines << Text(lang, entry);
    return lines;
}

// Reads rules.receive[i] for s.receive[i], and likewise for uplink and transmit, so each summary
// vector is taken to be in the same order as the rules and no longer than them. The rules supply
// the identifier, FPort and byte count that the counts lack.
QStringList Replay_Summary_Lines(const QString& log, const Replay_Rules& rules, const Replay_Summary& s,
                                 const Replay_Airtime& air, const Language_Table& lang) {
    // Every rate uses the span from first_us to end_us; when the two are equal the span is zero
    // and each rate shows as a dash.
    const std::int64_t duration = s.end_us - s.first_us;
    const auto n = [](std::int64_t v) { return QString::number(v); };
    QStringList out;
    out << Text(lang, Entry::Heading, log, n(s.frames), Replay_Time_Text(s.first_us),
                Replay_Time_Text(s.end_us), Replay_Time_Text(duration))
        << Text(lang, Entry::Airtime_At, n(air.data_rate), air.band) << QString();
    for (std::size_t i = 0; i < s.receive.size(); ++i) {
        const Replay_Rule_Count& c = s.receive[i];
        out << Text(lang, Entry::Receive, n(c.number),
                    Dbc_Id_Text(rules.receive[i].id, rules.receive[i].extended), n(c.events),
                    Number_Text(Replay_Per_Hour(c.events, duration)), n(c.short_frames), n(c.timeouts));
    }
    for (std::size_t i = 0; i < s.uplink.size(); ++i) {
        const Replay_Rule_Count& c = s.uplink[i];
        // The rate is computed once because it feeds both the uplinks-an-hour column and the
        // airtime a day.
        const std::optional<double> rate = Replay_Per_Hour(c.events, duration);
        out << Text(lang, Entry::Uplink, n(c.number), n(rules.uplink[i].fport), n(c.events), n(c.on_timer),
                    n(c.on_change), Number_Text(rate), Number_Text(air.Per_Day_S(rules.uplink[i], rate)));
    }
    for (std::size_t i = 0; i < s.transmit.size(); ++i) {
        const Replay_Rule_Count& c = s.transmit[i];
        out << Text(lang, Entry::Transmit, n(c.number),
                    Dbc_Id_Text(rules.transmit[i].id, rules.transmit[i].extended), n(c.events), n(c.on_timer),
                    n(c.on_change), Number_Text(Replay_Per_Hour(c.events, duration)));
    }
    // Downlink rules show only their count; no rate is derived for them.
    for (const Replay_Rule_Count& c : s.downlink)
        out << Text(lang, Entry::Downlink, n(c.number), n(c.events));
    out << QString();
    // The whole not-taken block becomes a single line only when no identifier is listed and the
    // other count is zero too.
    if (s.not_taken.empty() && s.not_taken_other == 0) {
        out << Text(lang, Entry::Not_Taken_None);
    } else {
        out << Text(lang, Entry::Not_Taken);
        // Each key packs the identifier in its low 32 bits, and a nonzero upper half marks an
        // extended frame: key 0x100000123 shows identifier 0x123 as 29-bit.
        for (const auto& [key, count] : s.not_taken) {
            const bool extended = (key >> 32) != 0;
            out << Text(lang, Entry::Not_Taken_Id, Dbc_Id_Text(static_cast<std::uint32_t>(key), extended),
                        n(extended ? 29 : 11), n(count));
        }
        if (s.not_taken_other > 0) out << Text(lang, Entry::Not_Taken_Other, n(s.not_taken_other));
    }
    out << Text(lang, Entry::Other_Frames, n(s.remote_frames), n(s.fd_frames), n(s.error_frames))
        << Text(lang, Entry::Short_And_Timeouts, n(s.short_frames), n(s.timeouts));
    if (s.downlinks_after_end > 0) out << Text(lang, Entry::Downlinks_After_End, n(s.downlinks_after_end));
    // Shown only when the engine recorded a stop; the time is given relative to the first frame,
    // with Max_Timer_Events as the second argument.
    if (s.timers_stopped_us)
        out << Text(lang, Entry::Timers_Stopped, Replay_Time_Text(*s.timers_stopped_us - s.first_us),
                    n(Max_Timer_Events));
    // The empty strings in the list stand for blank lines between the blocks.
    out << QString() << Text(lang, Entry::Assumptions) << Replay_Assumptions(lang);
    return out;
}

// Gives an empty list when the database has no message for the identifier and kind. A signal whose
// raw or physical decoding fails is left out without a message.
QStringList Decoded_Signals(const Dbc_Database& db, std::uint32_t id, bool extended, const QByteArray& frame,
                            const QByteArray* before, const Language_Table& lang) {
    const Dbc_Message* message = db.Find(id, extended);
    if (!message) return {};
    // The value of the multiplexer switch in a frame, when the message has one.
    const auto switch_value = [&](const QByteArray& bytes) -> std::optional<qint64> {
        // Only the first switch signal in the list counts. A switch that fails to decode gives no
        // selection, which then hides every multiplexed signal.
        for (const Dbc_Signal& s : message->signal_list)
            if (s.mux == Dbc_Mux::Switch) {
                const Result<qint64> raw = Decode_Raw(s, bytes);
                return raw ? std::optional<qint64>(raw.Value()) : std::nullopt;
            }
        return std::nullopt;
    };
    const std::optional<qint64> selected = switch_value(frame);
    const std::optional<qint64> selected_before = before ? switch_value(*before) : std::nullopt;
    QStringList out;
    for (const Dbc_Signal& s : message->signal_list) {
        // A multiplexed signal is kept only when the frame's switch value equals its mux value.
        // Plain signals and the switch itself always pass this test.
        if (s.mux == Dbc_Mux::Value && selected != std::optional<qint64>(s.mux_value)) continue;
        const Result<qint64> raw = Decode_Raw(s, frame);
        const Result<double> physical = Decode_Physical(s, frame);
        if (!raw || !physical) continue;
        // Unchanged: the same raw value in a frame that selected the signal too.
        if (before && (s.mux != Dbc_Mux::Value || selected_before == std::optional<qint64>(s.mux_value))) {
            const Result<qint64> old = Decode_Raw(s, *before);
            // A value counts as unchanged only when the old frame also decodes; a failed old
            // decoding counts as a change, and the signal is listed.
            if (old && old.Value() == raw.Value()) continue;
        }
        // Up to ten significant digits with no trailing zeros: 1500.0 prints as 1500 and 0.125 as
        // 0.125.
        const QString value = QString::number(physical.Value(), 'g', 10);
        // The first value-table pair whose key equals the raw value adds its meaning in
        // parentheses.
        const auto meaning = std::find_if(s.values.begin(), s.values.end(),
                                          [&](const auto& v) { return v.first == raw.Value(); });
        // simplified() removes the blank left by an empty unit, so "Gear = 3 " becomes "Gear = 3".
        out << (meaning != s.values.end()
                    ? Text(lang, Entry::Signal_Meaning, s.name, value, s.unit, meaning->second)
                    : Text(lang, Entry::Signal_Value, s.name, value, s.unit))
                   .simplified();
    }
    return out;
}

} // namespace sw
