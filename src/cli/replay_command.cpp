/*
 * Runs two commands that check a CAN log against a configuration's compiled rules. Run_Replay
 * parses Replay_Args and loads the rules and any downlinks. It then feeds each logged frame to a
 * Replay_Engine, whose events collect in a Timeline, and prints the engine's summary as text or as
 * JSON from Summary_Json, optionally writing the transmitted frames to a candump log.
 * Run_Rules_From_Log gathers the identifiers seen in the log and has Propose_Receive_Rules suggest
 * receive rules for them. It appends them to the receive document's rows and checks the result,
 * then writes the document back under a lock unless --dry-run is given. Both commands use
 * Load_Rules and Fail.
 */
#include "cli/replay_command.h"
#include "airtime/time_on_air.h"
#include "cli/cli_warnings.h"
#include "comm_params/regional_payload.h"
#include "common/input_limits.h"
#include "common/int_text.h"
#include "common/read_file.h"
#include "core/app_state.h"
#include "core/lock_file.h"
#include "image/build_banks.h"
#include "image/data_memory_map.h"
#include "replay/can_log.h"
#include "replay/log_text.h"
#include "replay/propose_rules.h"
#include "replay/replay_engine.h"
#include "replay/replay_rules.h"
#include "replay/replay_texts.h"
#include "rules/can_rec_document.h"
#include "rules/rule_csv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sw::cli {

namespace {

namespace Replay_Command_Entry {
// Message entries handed to Make_Error or Wrap_Error and turned into text by the language table.
constexpr int Unusable = 11015;  // "The configuration cannot be replayed: %1"
constexpr int Wrote_Log = 11039; // "wrote %1 (%2 frames)"
constexpr int Nothing_To_Add = 11054;
constexpr int Proposal = 11055; // "receive rule %1: CobID %2, %3, Dimension %4, bytes at %5, \"%6\""
constexpr int Wrote_Rules = 11056;
} // namespace Replay_Command_Entry

// Printed after "usage:" when parsing fails. Replay_Usage names every option Parse accepts, and
// Rules_From_Log_Usage every option Run_Rules_From_Log accepts.
constexpr const char* Replay_Usage =
    "replay FOLDER LOG [--downlinks FILE] [--until SECONDS] [--events] [--json] "
    "[--candump-out FILE] [--iface NAME]";
constexpr const char* Rules_From_Log_Usage = "rules-from-log FOLDER LOG [--start POS] [--dry-run]";

// until_us holds --until in microseconds and stays empty when the option is not given. iface is
// the interface name put into transmitted frames and defaults to can0.
struct Replay_Args {
    QString folder;
    QString log;
    QString downlinks;
    std::optional<std::int64_t> until_us;
    bool events = false;
    bool json = false;
    QString candump_out;
    QString iface = QStringLiteral("can0");
};

// The value after option `i`, or false when there is none.
bool Value(const QStringList& args, qsizetype& i, QString& value) {
    // An empty next argument counts as no value. On success, i moves onto the value, so the
    // caller's loop steps past it.
    if (i + 1 >= args.size() || args[i + 1].isEmpty()) return false;
    value = args[++i];
    return true;
}

// Seconds with up to 6 decimals, in microseconds.
std::optional<std::int64_t> Seconds_Us(const QString& text) {
    // Parse_Seconds works on the UTF-8 bytes. For example, "1.5" becomes 1500000 microseconds.
    const QByteArray bytes = text.toUtf8();
    std::int64_t us = 0;
    if (!Parse_Seconds(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), us))
        return std::nullopt;
    return us;
}

// Options may come before, between or after the two positionals, which must be exactly FOLDER then
// LOG. --downlinks, --candump-out and --until are each allowed once. --iface may repeat, and the
// last value wins, but a value holding a space or a tab fails. --events and --json may repeat
// harmlessly.
bool Parse(const QStringList& args, Replay_Args& out) {
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString v;
        if (a == QLatin1String("--events")) {
            out.events = true;
        } else if (a == QLatin1String("--json")) {
            out.json = true;
        } else if (a == QLatin1String("--downlinks")) {
            if (!out.downlinks.isEmpty() || !Value(args, i, out.downlinks)) return false;
        } else if (a == QLatin1String("--candump-out")) {
            if (!out.candump_out.isEmpty() || !Value(args, i, out.candump_out)) return false;
        } else if (a == QLatin1String("--iface")) {
            if (!Value(args, i, out.iface) || out.iface.contains(u' ') || out.iface.contains(u'\t'))
                return false;
        } else if (a == QLatin1String("--until")) {
            // The assignment inside the condition stores the parsed value. A number that does not
            // parse leaves until_us empty, and the condition fails.
            if (out.until_us || !Value(args, i, v) || !(out.until_us = Seconds_Us(v))) return false;
        } else if (a.startsWith(u'-') || a.isEmpty()) {
            return false;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) return false;
    out.folder = positional[0];
    out.log = positional[1];
    return true;
}

// Builds the frame for a Transmit event. At most 8 data bytes are kept: an event with 12 bytes
// gives length 8 and its first 8 bytes. The interface is the --iface name.
Can_Frame Transmit_Frame(const Replay_Event& e, const QString& iface) {
    Can_Frame f;
    f.time_us = e.time_us;
    f.interface = iface.toStdString();
    f.id = e.id;
    f.extended = e.extended;
    f.length = static_cast<std::uint8_t>(std::min<std::size_t>(e.bytes.size(), 8));
    std::copy_n(e.bytes.begin(), f.length, f.data.begin());
    return f;
}

// What the replay prints beside the summary, gathered as the events come.
struct Timeline {
    explicit Timeline(const Replay_Args& a) : args(a) {}
    // Held by reference, so the Replay_Args must outlive the Timeline. Run_Replay keeps both in
    // the same scope.
    const Replay_Args& args;
    // Set from the first frame before that frame is fed to the engine. Printed event times are
    // relative to it. An empty log leaves it at zero.
    std::int64_t first_us = 0;
    QString text;
    QJsonArray json;
    // Lines for --candump-out, gathered whether or not --events is on. candump_frames counts them
    // for the closing message.
    QByteArray candump;
    std::int64_t candump_frames = 0;

    // Transmit events go to the candump buffer first, independent of --events. Everything after
    // the early return runs only with --events and adds either a text line or a JSON object, never
    // both.
    void Add(const Replay_Event& e) {
        if (e.kind == Replay_Event_Kind::Transmit && !args.candump_out.isEmpty()) {
            Append_Can_Log_Line(Transmit_Frame(e, args.iface), candump);
            ++candump_frames;
        }
        if (!args.events) return;
        const QString at = Replay_Time_Text(e.time_us - first_us);
        // Any trigger other than Timer is shown as "change".
        const char* trigger = e.trigger == Replay_Trigger::Timer ? "timer" : "change";
        switch (e.kind) {
        case Replay_Event_Kind::Uplink:
            if (args.json)
                json.append(QJsonObject{{QStringLiteral("time"), at},
                                        {QStringLiteral("kind"), QStringLiteral("uplink")},
                                        {QStringLiteral("rule"), e.rule},
                                        {QStringLiteral("port"), e.port},
                                        {QStringLiteral("trigger"), QLatin1String(trigger)},
                                        {QStringLiteral("bytes"), Replay_Hex_Text(e.bytes)}});
            else
                text += QStringLiteral("%1 uplink %2 port %3 %4\n")
                            .arg(at)
                            .arg(e.rule)
                            .arg(e.port)
                            .arg(Replay_Hex_Text(e.bytes));
            break;
        case Replay_Event_Kind::Transmit: {
            // Built from the same Transmit_Frame as the candump line, so it carries the --iface
            // name and the 8-byte cut.
            const QString frame = QString::fromStdString(Can_Frame_Text(Transmit_Frame(e, args.iface)));
            if (args.json)
                json.append(QJsonObject{{QStringLiteral("time"), at},
                                        {QStringLiteral("kind"), QStringLiteral("can")},
                                        {QStringLiteral("rule"), e.rule},
                                        {QStringLiteral("trigger"), QLatin1String(trigger)},
                                        {QStringLiteral("frame"), frame}});
            else
                text += QStringLiteral("%1 can %2\n").arg(at, frame);
            break;
        }
        // Timeouts carry only the receive rule number, with no trigger or bytes.
        case Replay_Event_Kind::Timeout:
            if (args.json)
                json.append(QJsonObject{{QStringLiteral("time"), at},
                                        {QStringLiteral("kind"), QStringLiteral("timeout")},
                                        {QStringLiteral("rule"), e.rule}});
            else
                text += QStringLiteral("%1 timeout receive %2\n").arg(at).arg(e.rule);
            break;
        }
    }
};

// An absent value becomes JSON null rather than being left out, so the key is always present.
QJsonValue Json_Number(const std::optional<double>& v) {
    return v ? QJsonValue(*v) : QJsonValue();
}

// Formats a message entry with its arguments through Make_Error and the language table.
template <typename... Args> QString Text(const Language_Table& lang, int entry, Args... args) {
    return lang.Message(Make_Error(entry, args...));
}

// Builds the --json summary, with rates per hour taken over end_us minus first_us. The extra
// lambdas look up the rule at the same index i, so s.receive, s.uplink and s.transmit must line up
// with rules.receive, rules.uplink and rules.transmit. Downlink counts get no extra fields.
QByteArray Summary_Json(const QString& log, const Replay_Rules& rules, const Replay_Summary& s,
                        const Replay_Airtime& air, const Language_Table& lang, const QJsonArray& events,
                        bool with_events) {
    const std::int64_t duration = s.end_us - s.first_us;
    // Shared row builder: rule number, event count and per-hour rate, then whatever fields the
    // kind's lambda adds.
    const auto counts = [duration](const std::vector<Replay_Rule_Count>& list, auto extra) {
        QJsonArray out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Replay_Rule_Count& c = list[i];
            QJsonObject o{{QStringLiteral("rule"), c.number},
                          {QStringLiteral("events"), static_cast<qint64>(c.events)},
                          {QStringLiteral("per_hour"), Json_Number(Replay_Per_Hour(c.events, duration))}};
            extra(i, c, o);
            out.append(o);
        }
        return out;
    };
    QJsonObject rule_counts{
        {QStringLiteral("receive"),
         counts(s.receive,
                [&](std::size_t i, const Replay_Rule_Count& c, QJsonObject& o) {
                    o.insert(QStringLiteral("cobid"),
                             Dbc_Id_Text(rules.receive[i].id, rules.receive[i].extended));
                    o.insert(QStringLiteral("short"), static_cast<qint64>(c.short_frames));
                    o.insert(QStringLiteral("timeouts"), static_cast<qint64>(c.timeouts));
                })},
        {QStringLiteral("uplink"),
         counts(s.uplink,
                [&](std::size_t i, const Replay_Rule_Count& c, QJsonObject& o) {
                    o.insert(QStringLiteral("port"), rules.uplink[i].fport);
                    o.insert(QStringLiteral("on_timer"), static_cast<qint64>(c.on_timer));
                    o.insert(QStringLiteral("on_change"), static_cast<qint64>(c.on_change));
                    // Per_Day_S gets the uplink rule and its per-hour rate, and Json_Number turns
                    // a missing result into null.
                    o.insert(
                        QStringLiteral("airtime_per_day_s"),
                        Json_Number(air.Per_Day_S(rules.uplink[i], Replay_Per_Hour(c.events, duration))));
                })},
        {QStringLiteral("transmit"),
         counts(s.transmit,
                [&](std::size_t i, const Replay_Rule_Count& c, QJsonObject& o) {
                    o.insert(QStringLiteral("cobid"),
                             Dbc_Id_Text(rules.transmit[i].id, rules.transmit[i].extended));
                    o.insert(QStringLiteral("on_timer"), static_cast<qint64>(c.on_timer));
                    o.insert(QStringLiteral("on_change"), static_cast<qint64>(c.on_change));
                })},
        {QStringLiteral("downlink"),
         counts(s.downlink, [](std::size_t, const Replay_Rule_Count&, QJsonObject&) {})}};
    QJsonArray not_taken;
    for (const auto& [key, count] : s.not_taken) {
        // A key holds the identifier in its low 32 bits, with any higher bit marking it extended.
        // Key 0x100000123 prints as identifier 0x123 with 29 bits, and key 0x123 as 11 bits.
        const bool extended = (key >> 32) != 0;
        not_taken.append(
            QJsonObject{{QStringLiteral("id"), Dbc_Id_Text(static_cast<std::uint32_t>(key), extended)},
                        {QStringLiteral("bits"), extended ? 29 : 11},
                        {QStringLiteral("frames"), static_cast<qint64>(count)}});
    }
    QJsonArray assumptions;
    for (const QString& line : Replay_Assumptions(lang))
        assumptions.append(line.trimmed());
    QJsonObject root{{QStringLiteral("log"), log},
                     {QStringLiteral("frames"), static_cast<qint64>(s.frames)},
                     {QStringLiteral("first_time"), Replay_Time_Text(s.first_us)},
                     {QStringLiteral("end_time"), Replay_Time_Text(s.end_us)},
                     {QStringLiteral("band"), air.band},
                     {QStringLiteral("data_rate"), air.data_rate},
                     {QStringLiteral("rules"), rule_counts},
                     {QStringLiteral("not_taken"), not_taken},
                     {QStringLiteral("not_taken_other"), static_cast<qint64>(s.not_taken_other)},
                     {QStringLiteral("remote_frames"), static_cast<qint64>(s.remote_frames)},
                     {QStringLiteral("fd_frames"), static_cast<qint64>(s.fd_frames)},
                     {QStringLiteral("error_frames"), static_cast<qint64>(s.error_frames)},
                     {QStringLiteral("short_frames"), static_cast<qint64>(s.short_frames)},
                     {QStringLiteral("timeouts"), static_cast<qint64>(s.timeouts)},
                     {QStringLiteral("downlinks_after_end"), static_cast<qint64>(s.downlinks_after_end)},
                     {QStringLiteral("assumptions"), assumptions}};
    // Present only when the summary reports that timers stopped, and given relative to the first
    // frame like the event times.
    if (s.timers_stopped_us)
        root.insert(QStringLiteral("timers_stopped_at"), Replay_Time_Text(*s.timers_stopped_us - s.first_us));
    // The events key appears only with --events. Without it the Timeline's array stays empty
    // anyway.
    if (with_events) root.insert(QStringLiteral("events"), events);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The configuration's compiled rules; false, with the message written, when
// the image compiler refuses a document.
bool Load_Rules(const App_State& state, Configuration_Documents& documents, Replay_Rules& rules, Io& io) {
    // Fills documents for the caller as well, because Run_Replay later derives the airtime
    // settings from them.
    documents = Load_Configuration_Documents(state);
    Result<Replay_Rules> read = Read_Replay_Rules(documents);
    if (!read) {
        // The compiler's failure is wrapped in the Unusable entry, so its text appears inside that
        // entry's message.
        io.err << "sw52l07-cli: "
               << state.Lang.Message(Wrap_Error(Replay_Command_Entry::Unusable, read.Failure())) << "\n";
        return false;
    }
    rules = std::move(read).Value();
    return true;
}

// Writes the failure and gives the exit code.
int Fail(const Language_Table& lang, const Error& e, int exit_code, Io& io) {
    io.err << "sw52l07-cli: " << lang.Message(e) << "\n";
    return exit_code;
}

} // namespace

int Run_Replay(const QStringList& arguments, Io& io) {
    Replay_Args a;
    if (!Parse(arguments, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << Replay_Usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    // Documents that cannot be read, like a folder that cannot be opened, end as a usage error
    // before any rule is compiled.
    if (!Open_Folder(a.folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    Configuration_Documents documents;
    Replay_Rules rules;
    if (!Load_Rules(state, documents, rules, io)) return Exit_Usage;

    // Downlinks are optional. When given, the file is read up to Max_Document_Bytes and parsed
    // against the loaded rules, so the rules must be loaded first.
    std::vector<Replay_Downlink> downlinks;
    if (!a.downlinks.isEmpty()) {
        const Result<QByteArray> bytes = Read_File_Bounded(a.downlinks, Max_Document_Bytes);
        if (!bytes) return Fail(lang, bytes.Failure(), Exit_Usage, io);
        Result<std::vector<Replay_Downlink>> read =
            Read_Downlinks(bytes.Value(), QDir::toNativeSeparators(a.downlinks), rules);
        if (!read) return Fail(lang, read.Failure(), Exit_Usage, io);
        downlinks = std::move(read).Value();
    }
    const Result<QByteArray> log = Read_Can_Log_File(a.log);
    if (!log) return Fail(lang, log.Failure(), Exit_Usage, io);

    Timeline timeline(a);
    // With neither --events nor --candump-out, the engine gets an empty sink, and the Timeline
    // sees no events.
    const bool keep = a.events || !a.candump_out.isEmpty();
    Replay_Engine engine(rules, std::move(downlinks),
                         keep ? Replay_Event_Sink([&timeline](const Replay_Event& e) { timeline.Add(e); })
                              : Replay_Event_Sink());
    // started marks the first frame, whose time is the origin for --until and for every printed
    // time.
    bool started = false;
    bool beyond = false; // frames past --until
    const Status read = Read_Can_Log(log.Value(), QDir::toNativeSeparators(a.log), [&](const Can_Frame& f) {
        if (!started) {
            started = true;
            timeline.first_us = f.time_us;
        }
        // Frames past --until are read (a bad line still fails) but not replayed.
        if (a.until_us && f.time_us - timeline.first_us > *a.until_us) {
            // With --until 10 and a first frame at 2.0 s, a frame at 12.0 s is still fed, and one
            // at 12.000001 s sets beyond. Later frames are parsed but skipped too.
            beyond = true;
            return Status();
        }
        engine.Feed(f);
        return Status();
    });
    if (!read) return Fail(lang, read.Failure(), Exit_Usage, io);
    // The replay ends at --until when the log goes on past it, else at the last frame.
    engine.Finish(beyond ? std::optional<std::int64_t>(timeline.first_us + *a.until_us) : std::nullopt);

    // Airtime figures come from the documents Load_Rules read, and the same values serve the text
    // and JSON summaries.
    const Replay_Airtime air = Replay_Airtime_Of(documents);
    const QString log_name = QDir::toNativeSeparators(a.log);
    if (a.json) {
        io.out << QString::fromUtf8(
            Summary_Json(log_name, rules, engine.Summary(), air, lang, timeline.json, a.events));
    } else {
        // The timeline text is empty without --events, so only the summary lines print. With
        // --events, a blank line separates the events from the summary.
        io.out << timeline.text;
        if (a.events) io.out << "\n";
        for (const QString& line : Replay_Summary_Lines(log_name, rules, engine.Summary(), air, lang))
            io.out << line << "\n";
    }
    // The candump file is written after the summary. Under --json the confirmation goes to
    // standard error, so standard output holds only the JSON document.
    if (!a.candump_out.isEmpty()) {
        if (const Status written = Write_Export_File(state, a.candump_out, timeline.candump); !written)
            return Fail(lang, written.Failure(), Exit_Usage, io);
        (a.json ? io.err : io.out) << Text(lang, Replay_Command_Entry::Wrote_Log,
                                           QDir::toNativeSeparators(a.candump_out),
                                           QString::number(timeline.candump_frames))
                                   << "\n";
    }
    // A log that parsed and replayed gives Exit_Ok whatever the summary counts.
    return Exit_Ok;
}

int Run_Rules_From_Log(const QStringList& args, Io& io) {
    QStringList positional;
    std::optional<int> start;
    bool dry_run = false;
    bool ok = true;
    // ok also guards the loop, so parsing stops at the first bad argument.
    for (qsizetype i = 0; ok && i < args.size(); ++i) {
        const QString& a = args[i];
        QString v;
        if (a == QLatin1String("--dry-run")) {
            dry_run = true;
        } else if (a == QLatin1String("--start")) {
            // --start may appear once, and its value must be a whole number from 0 up to but not
            // including CAN_Rec::MAX_Byte. Parse_Whole_Number runs even when Value failed, but ok
            // is already false then, so its result cannot be accepted.
            ok = !start && Value(args, i, v);
            const std::optional<std::int32_t> p = Parse_Whole_Number(v);
            ok = ok && p && *p >= 0 && *p < CAN_Rec::MAX_Byte;
            start = p;
        } else if (a.startsWith(u'-') || a.isEmpty()) {
            ok = false;
        } else {
            positional << a;
        }
    }
    if (!ok || positional.size() != 2) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << Rules_From_Log_Usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    if (!Open_Folder(positional[0], state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    // The receive document is held from its reading to its writing.
    std::unique_ptr<Lock_File> lock;
    // Only a real run takes the lock. It is taken before Load_Rules reads the documents and stays
    // held in the unique_ptr until the function returns.
    if (!dry_run && !(lock = Lock_Configuration(state, io))) return Exit_Usage;
    Configuration_Documents documents;
    Replay_Rules rules;
    if (!Load_Rules(state, documents, rules, io)) return Exit_Usage;

    const Result<QByteArray> log = Read_Can_Log_File(positional[1]);
    if (!log) return Fail(lang, log.Failure(), Exit_Usage, io);
    // Only the identifiers seen in the log are gathered here; no frame is replayed.
    Log_Identifiers seen;
    const Status read =
        Read_Can_Log(log.Value(), QDir::toNativeSeparators(positional[1]), [&seen](const Can_Frame& f) {
            seen.Add(f);
            return Status();
        });
    if (!read) return Fail(lang, read.Failure(), Exit_Usage, io);
    const Result<std::vector<Proposed_Receive_Rule>> proposals =
        Propose_Receive_Rules(seen, rules, start, lang);
    // A refusal from the proposer gives Exit_Refused, not a usage error.
    if (!proposals) return Fail(lang, proposals.Failure(), Exit_Refused, io);
    // With nothing proposed, the command prints that there is nothing to add and exits without
    // touching the receive document.
    if (proposals.Value().empty()) {
        io.out << Text(lang, Replay_Command_Entry::Nothing_To_Add) << "\n";
        return Exit_Ok;
    }

    Rule_Rows rows;
    // The receive document is read again as editable rows, apart from the compiled rules that the
    // proposals were made from.
    const Rule_Document_Load load = Read_CAN_Rec_Frames(state.CAN_Rec_File, rows);
    if (load.failure) return Fail(lang, *load.failure, Exit_Usage, io);
    // Rows the reader dropped only produce a warning, and the run goes on.
    if (load.Dropped_Count() > 0) io.err << Dropped_Rules_Warning(load, lang) << "\n";
    // The end is taken before appending, so the proposals are numbered on from it. With end 4, the
    // first proposal prints as Rule_Number of row 5 and the next as row 6.
    const int end = Rule_List_End(rows);
    if (const Status appended = Append_Proposals(proposals.Value(), rows); !appended)
        return Fail(lang, appended.Failure(), Exit_Refused, io);
    int row = end;
    for (const Proposed_Receive_Rule& p : proposals.Value()) {
        io.out << Text(lang, Replay_Command_Entry::Proposal,
                       QString::number(Rule_Number(Rule_Table::Receive, ++row)), p.CobID_Text(),
                       QString::fromLatin1(p.extended ? CAN_Type_29_Bits : CAN_Type_11_Bits),
                       QString::number(p.dimension),
                       p.positions.empty() ? QStringLiteral("-") : Positions_Text(p.positions), p.mnemonic)
               << "\n";
    }
    // The whole table, old rows and new, is checked before anything is written. A failure prints
    // its text and refuses, in a dry run as well.
    if (const std::optional<QString> failure = Check_CAN_Receive(rows, lang)) {
        io.err << *failure << "\n";
        return Exit_Refused;
    }
    // A dry run stops after printing and checking the proposals, leaving the file unchanged.
    if (dry_run) return Exit_Ok;
    if (const Status written = Write_CAN_Rec_Frames(state.CAN_Rec_File, rows); !written)
        return Fail(lang, written.Failure(), Exit_Usage, io);
    // Reports the written file and how many rules were added.
    io.out << Text(lang, Replay_Command_Entry::Wrote_Rules, QDir::toNativeSeparators(state.CAN_Rec_File),
                   QString::number(proposals.Value().size()))
           << "\n";
    return Exit_Ok;
}

} // namespace sw::cli
