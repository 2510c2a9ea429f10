/*
 * Runs the map command, which reads a configuration's data memory map from its receive, send and
 * LoRaWAN access documents and reports it. Parse fills a Map_Args, and Run_Map branches on it. The
 * SVG picture goes to standard output or to a file. The findings are printed as text lines, or
 * Map_Json, Touch_Json and Signals_Json build them into one indented JSON document. A CAN database
 * that cannot be read only adds a warning, and the exit code follows whether the map has
 * conflicts.
 */
#include "cli/map_command.h"
#include "core/app_state.h"
#include "image/data_memory_map.h"
#include "image/data_memory_picture.h"
#include "image/map_signals.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sw::cli {

namespace {

// The parsed command line. An empty folder or svg means it was not given, and an svg of "-" means
// standard output.
struct Map_Args {
    QString folder;
    QString svg;
    bool json = false;
};

// Accepts options in any order. Returns false on a second folder or a second --svg, on --svg with
// a missing or empty value, on any other argument that starts with a dash or is empty, on no
// folder, and on --json together with --svg -. For example, {"cfg", "--json", "--svg", "out.svg"}
// fills all three fields and returns true. A repeated --json is accepted because it only sets the
// flag again.
bool Parse(const QStringList& args, Map_Args& out) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json")) {
            out.json = true;
        } else if (a == QLatin1String("--svg")) {
            // The value is taken even when it starts with a dash, so "--svg -" names standard
            // output instead of failing as an option.
            if (i + 1 >= args.size() || args[i + 1].isEmpty() || !out.svg.isEmpty()) return false;
            out.svg = args[++i];
        } else if (a.startsWith(u'-') || a.isEmpty() || !out.folder.isEmpty()) {
            return false;
        } else {
            out.folder = a;
        }
    }
    // Standard output takes one thing: the picture or the JSON.
    return !out.folder.isEmpty() && !(out.json && out.svg == QLatin1String("-"));
}

// A frame byte's signals from the configuration's CAN database.
QJsonArray Signals_Json(const Data_Memory_Map& map, const Dbc_Database& db, const Map_Touch& t) {
    // Gives one object per entry that Signals_In_Byte finds for this touch, with the bit fields
    // from that entry and the length, factor, offset and unit of its signal. An empty array means
    // no signal matched.
    QJsonArray out;
    for (const Map_Signal_Bits& s : Signals_In_Byte(map, db, t)) {
        out.append(QJsonObject{{QStringLiteral("name"), s.signal->name},
                               {QStringLiteral("first_bit"), s.bits.first_bit},
                               {QStringLiteral("last_bit"), s.bits.last_bit},
                               {QStringLiteral("signal_low"), s.bits.signal_low},
                               {QStringLiteral("signal_high"), s.bits.signal_high},
                               {QStringLiteral("length"), s.signal->length},
                               {QStringLiteral("factor"), s.signal->factor},
                               {QStringLiteral("offset"), s.signal->offset},
                               {QStringLiteral("unit"), s.signal->unit}});
    }
    return out;
}

// Always holds the lane name and the shown row. The byte is left out when it is zero. Signals are
// added only when a CAN database was read and Signals_Json finds at least one.
QJsonObject Touch_Json(const Map_Touch& t, const Data_Memory_Map& map, const Map_Can_Database& can) {
    QJsonObject o{{QStringLiteral("kind"), QLatin1String(Lane_Name(t.lane))},
                  {QStringLiteral("row"), Shown_Row(t)}};
    if (t.byte) o.insert(QStringLiteral("byte"), t.byte);
    if (can.database) {
        if (const QJsonArray found = Signals_Json(map, *can.database, t); !found.isEmpty())
            o.insert(QStringLiteral("signals"), found);
    }
    return o;
}

// Builds the --json output. Each position splits its touches into writers and readers by Is_Writer
// on the lane. Each finding lists its positions, its rows, its conflict flag and its translated
// text. The top-level conflicts flag is the same Has_Conflicts value that decides Run_Map's exit
// code.
QByteArray Map_Json(const Data_Memory_Map& map, const Map_Can_Database& can, const Language_Table& lang) {
    QJsonArray positions;
    for (const Map_Position& p : map.positions) {
        QJsonArray writers, readers;
        for (const Map_Touch& t : p.touches)
            (Is_Writer(t.lane) ? writers : readers).append(Touch_Json(t, map, can));
        positions.append(QJsonObject{{QStringLiteral("position"), p.position},
                                     {QStringLiteral("writers"), writers},
                                     {QStringLiteral("readers"), readers}});
    }
    QJsonArray findings;
    for (const Map_Finding& f : map.findings) {
        QJsonArray at, rows;
        for (int p : f.positions)
            at.append(p);
        for (const Map_Touch& t : f.rows)
            rows.append(Touch_Json(t, map, can));
        findings.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(Finding_Kind_Name(f.kind))},
                                    {QStringLiteral("conflict"), Is_Conflict(f.kind)},
                                    {QStringLiteral("positions"), at},
                                    {QStringLiteral("rows"), rows},
                                    {QStringLiteral("text"), Finding_Text(f, lang)}});
    }
    const QJsonObject root{{QStringLiteral("positions"), positions},
                           {QStringLiteral("findings"), findings},
                           {QStringLiteral("conflicts"), map.Has_Conflicts()}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

int Run_Map(const QStringList& args, Io& io) {
    Map_Args a;
    if (!Parse(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli map FOLDER [--svg FILE] [--json]\n";
        return Exit_Usage;
    }
    App_State state;
    // A folder that cannot be opened ends with Exit_Usage, the same code as a usage error.
    if (!Open_Folder(a.folder, state, io)) return Exit_Usage;
    const Result<Data_Memory_Map> map =
        Read_Data_Memory_Map(state.CAN_Rec_File, state.CAN_Send_File, state.LoRaWAN_Access_File);
    if (!map) {
        io.err << "sw52l07-cli: " << state.Lang.Message(map.Failure()) << "\n";
        return Exit_Usage;
    }
    // The configuration's CAN database names the signals; one that cannot be
    // read is said once and leaves the map as it is.
    const Map_Can_Database can = Read_Map_Can_Database(state.Project_Dir);
    if (can.failure) io.err << "sw52l07-cli: warning: " << state.Lang.Message(*can.failure) << "\n";
    // Fixed before any output, so every later path returns the same code whether it prints SVG,
    // JSON or text. Only a failed file write replaces it, with Exit_Usage.
    const int exit_code = map.Value().Has_Conflicts() ? Exit_Refused : Exit_Ok;
    // The picture as the configurator exports it: titled, with its legend and findings.
    const Map_Caption caption = Map_Export_Caption(map.Value(), state.Project_Name, state.Lang);
    // Parse has already refused --json with --svg -, so returning here drops no requested JSON. It
    // also skips the findings text.
    if (a.svg == QLatin1String("-")) {
        // The picture alone on standard output; the exit code still tells.
        io.out << QString::fromUtf8(Map_Svg(map.Value(), state.Lang, &caption));
        return exit_code;
    }
    // The file is written before any findings are printed, so a failed write leaves standard
    // output empty.
    if (!a.svg.isEmpty()) {
        if (const Status written =
                Write_Export_File(state, a.svg, Map_Svg(map.Value(), state.Lang, &caption));
            !written) {
            io.err << "sw52l07-cli: " << state.Lang.Message(written.Failure()) << "\n";
            return Exit_Usage;
        }
    }
    if (a.json) {
        io.out << QString::fromUtf8(Map_Json(map.Value(), can, state.Lang));
    } else {
        // Without --json, prints one translated line per finding. A map with no findings prints
        // nothing.
        for (const Map_Finding& f : map.Value().findings)
            io.out << Finding_Text(f, state.Lang) << "\n";
    }
    return exit_code;
}

} // namespace sw::cli
