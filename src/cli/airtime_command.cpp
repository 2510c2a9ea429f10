/*
 * Runs the airtime subcommand of the command-line tool. It parses a folder and its options, opens
 * the folder's configuration into an App_State, reads the airtime inputs from its parameter and
 * LoRaWAN access documents, and computes the report once. The report is written either as aligned
 * text, built from the same table, header, budget and finding lines the windows use, or as an
 * indented JSON document with fixed kebab-case names for kinds and severities. The exit status
 * tells apart a usage or reading problem, a refused report and success.
 */
#include "cli/airtime_command.h"
#include "airtime/airtime_texts.h"
#include "cli/cli_warnings.h"
#include "comm_params/par_gen_document.h"
#include "core/app_state.h"
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace sw::cli {

namespace {

namespace Airtime_Command_Entry {
// Language-table entries for the line printed in place of an empty table and for the line printed
// when there are no findings.
constexpr int No_Rules = 10947;
constexpr int No_Findings = 10948;
} // namespace Airtime_Command_Entry

struct Airtime_Args {
    QString folder;
    bool json = false;
    // Stays None unless --policy ttn is given.
    Airtime_Policy policy = Airtime_Policy::None;
};

// Options and the folder may come in any order, and --json may repeat. --policy accepts only the
// value ttn, and only once. An argument starting with '-', an empty argument, a second folder or a
// missing folder fails. For example, "ws --json --policy ttn" parses, but "ws --policy eu" and "a
// b" do not.
bool Parse(const QStringList& args, Airtime_Args& out) {
    bool policy_given = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json")) {
            out.json = true;
        } else if (a == QLatin1String("--policy")) {
            // The bounds check comes before the value is read, so a trailing --policy fails
            // instead of indexing past the list.
            if (policy_given || i + 1 >= args.size() || args[i + 1] != QLatin1String("ttn")) return false;
            out.policy = Airtime_Policy::TTN;
            policy_given = true;
            // Skips the value so it is not taken as the folder.
            ++i;
        } else if (a.startsWith(u'-') || a.isEmpty() || !out.folder.isEmpty()) {
            return false;
        } else {
            out.folder = a;
        }
    }
    return !out.folder.isEmpty();
}

QString Text(const Language_Table& lang, int entry) {
    return lang.Message(Make_Error(entry));
}

// The severity names used in JSON. Warning, and any value the switch does not list, give
// "warning".
const char* Severity_Name(Airtime_Severity s) {
    switch (s) {
    case Airtime_Severity::Cannot_Send:
        return "cannot-be-sent";
    case Airtime_Severity::Over_Budget:
        return "over-budget";
    case Airtime_Severity::Advice:
        return "advice";
    case Airtime_Severity::Warning:
        break;
    }
    return "warning";
}

// The finding kind names used in JSON. A value the switch does not list gives an empty string.
const char* Kind_Name(Airtime_Finding_Kind k) {
    switch (k) {
    case Airtime_Finding_Kind::Unknown_Data_Rate:
        return "unknown-data-rate";
    case Airtime_Finding_Kind::Downlink_Only:
        return "downlink-only";
    case Airtime_Finding_Kind::Dwell_Time:
        return "dwell-time";
    case Airtime_Finding_Kind::Dwell_Time_If_Set:
        return "dwell-time-if-set";
    case Airtime_Finding_Kind::Period_Too_Short:
        return "period-too-short";
    case Airtime_Finding_Kind::Over_Duty_Cycle:
        return "over-duty-cycle";
    case Airtime_Finding_Kind::Over_Fair_Use:
        return "over-fair-use";
    case Airtime_Finding_Kind::Adr_Dwell_Time:
        return "adr-dwell-time";
    case Airtime_Finding_Kind::Adr_Period:
        return "adr-period";
    case Airtime_Finding_Kind::Adr_Over_Budget:
        return "adr-over-budget";
    }
    return "";
}

// Pads every column to its widest cell, header included, and separates columns with two spaces.
// The rule number and trigger columns are left-aligned and the figures right-aligned.
void Print_Table(const Airtime_Report& report, const Language_Table& lang, Io& io) {
    const Airtime_Table table = Make_Airtime_Table(report, lang);
    std::vector<QStringList> rows{table.header};
    rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    // Sized from the header. Make_Airtime_Table adds the lowest-data-rate column to the header and
    // to every row under the same condition, so each row has exactly this many cells.
    std::vector<qsizetype> widths(static_cast<std::size_t>(table.header.size()), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], row[i].size());
    for (const QStringList& row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const qsizetype w = widths[static_cast<std::size_t>(i)];
            cells << (i == 0 || i == table.trigger_column ? row[i].leftJustified(w)
                                                          : row[i].rightJustified(w));
        }
        io.out << cells.join(QStringLiteral("  ")).trimmed() << "\n";
    }
}

// Writes in this order, each group followed by a blank line: the header lines, the table or the
// no-rules line, the budget lines, and then the findings or the no-findings line.
void Print_Report(const Airtime_Report& report, const Language_Table& lang, Io& io) {
    for (const QString& line : Airtime_Header_Lines(report, lang))
        io.out << line << "\n";
    io.out << "\n";
    if (report.rules.empty())
        io.out << Text(lang, Airtime_Command_Entry::No_Rules) << "\n";
    else
        Print_Table(report, lang, io);
    io.out << "\n";
    for (const QString& line : Airtime_Budget_Lines(report, lang))
        io.out << line << "\n";
    io.out << "\n";
    if (report.findings.empty()) io.out << Text(lang, Airtime_Command_Entry::No_Findings) << "\n";
    for (const Airtime_Finding& f : report.findings)
        io.out << Airtime_Finding_Line(f, report, lang) << "\n";
}

// An absent count becomes JSON null, so the key is always present.
QJsonValue Optional_Json(const std::optional<std::int64_t>& n) {
    return n ? QJsonValue(static_cast<qint64>(*n)) : QJsonValue();
}

// An unknown modulation gives an empty object. FSK carries only its kind.
QJsonObject Modulation_Json(const std::optional<Modulation>& m) {
    if (!m) return {};
    if (m->kind == Modulation::Kind::FSK) return {{QStringLiteral("kind"), QStringLiteral("FSK")}};
    return {{QStringLiteral("kind"), QStringLiteral("LoRa")},
            {QStringLiteral("spreading_factor"), m->spreading_factor},
            {QStringLiteral("bandwidth_khz"), m->bandwidth_khz}};
}

// The rule keys lowest_toa_us and the timer figures appear only when they apply. The timer figures
// depend on on_timer alone, so a timer rule with period 0 still gets them. This differs from the
// text table, which also needs a positive period.
QByteArray Report_Json(const Airtime_Report& report, const Language_Table& lang) {
    QJsonArray rules;
    for (const Rule_Airtime& c : report.rules) {
        QJsonObject o{{QStringLiteral("rule"), c.rule.row},
                      {QStringLiteral("num_byte"), c.rule.num_byte},
                      {QStringLiteral("frm_payload"), c.frame_payload},
                      {QStringLiteral("phy_payload"), c.phy_payload},
                      {QStringLiteral("toa_us"), Optional_Json(c.toa_us)},
                      {QStringLiteral("on_timer"), c.rule.on_timer},
                      {QStringLiteral("on_change"), c.rule.on_change},
                      {QStringLiteral("on_cmd"), c.rule.on_cmd},
                      {QStringLiteral("events_per_hour"), Optional_Json(c.events_per_hour)},
                      {QStringLiteral("events_per_day"), Optional_Json(c.events_per_day)}};
        if (report.lowest_data_rate)
            o.insert(QStringLiteral("lowest_toa_us"), Optional_Json(c.lowest_toa_us));
        if (c.rule.on_timer) {
            o.insert(QStringLiteral("period_s"), static_cast<qint64>(c.rule.period_s));
            o.insert(QStringLiteral("uplinks_per_day"), c.uplinks_per_day);
            o.insert(QStringLiteral("airtime_per_day_s"), c.airtime_per_day_s);
        }
        rules.append(o);
    }
    QJsonArray findings;
    for (const Airtime_Finding& f : report.findings) {
        QJsonArray rows;
        // A finding that names no rule gets an empty array.
        for (int r : f.rows)
            rows.append(r);
        findings.append(
            QJsonObject{{QStringLiteral("kind"), QLatin1String(Kind_Name(f.kind))},
                        {QStringLiteral("severity"), QLatin1String(Severity_Name(Severity_Of(f.kind)))},
                        {QStringLiteral("rules"), rows},
                        {QStringLiteral("data_rate"), f.data_rate},
                        {QStringLiteral("text"), Airtime_Finding_Text(f, report, lang)}});
    }
    QJsonObject root{{QStringLiteral("band"), report.band},
                     {QStringLiteral("data_rate"), report.data_rate},
                     {QStringLiteral("modulation"), Modulation_Json(report.modulation)},
                     {QStringLiteral("adaptive_data_rate"), report.adaptive_data_rate},
                     {QStringLiteral("policy"),
                      report.policy == Airtime_Policy::TTN ? QStringLiteral("ttn") : QStringLiteral("none")},
                     {QStringLiteral("rules"), rules},
                     {QStringLiteral("timer_airtime_per_day_s"), report.timer_airtime_per_day_s},
                     {QStringLiteral("findings"), findings},
                     {QStringLiteral("refused"), report.Refused()}};
    // Optional report figures are left out when absent, unlike the per-rule counts, which become
    // null.
    if (report.lowest_data_rate) {
        root.insert(QStringLiteral("lowest_data_rate"), *report.lowest_data_rate);
        root.insert(QStringLiteral("lowest_modulation"), Modulation_Json(report.lowest_modulation));
    }
    if (report.duty_cycle_budget_s)
        root.insert(QStringLiteral("duty_cycle_budget_s"), *report.duty_cycle_budget_s);
    if (report.fair_use_budget_s) root.insert(QStringLiteral("fair_use_budget_s"), *report.fair_use_budget_s);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

// Returns Exit_Usage for bad arguments, a folder that cannot be opened or read, or inputs that
// fail to read. Otherwise it returns Exit_Refused when the report is refused, and Exit_Ok when it
// is not.
int Run_Airtime(const QStringList& args, Io& io) {
    Airtime_Args a;
    if (!Parse(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli airtime FOLDER [--json] [--policy ttn]\n";
        return Exit_Usage;
    }
    App_State state;
    if (!Open_Folder(a.folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    const Airtime_Inputs inputs = Read_Airtime_Inputs(state.ParGen_File, state.LoRaWAN_Access_File, lang);
    // A non-empty failure means the inputs could not be read. It is printed after the tool's name,
    // and no report is computed.
    if (!inputs.failure.isEmpty()) {
        io.err << "sw52l07-cli: " << inputs.failure << "\n";
        return Exit_Usage;
    }
    const Airtime_Report report = Compute_Airtime(inputs, a.policy);
    if (a.json)
        io.out << QString::fromUtf8(Report_Json(report, lang));
    else
        Print_Report(report, lang, io);
    // The status depends only on the report, so text and JSON output exit the same way.
    return report.Refused() ? Exit_Refused : Exit_Ok;
}

} // namespace sw::cli
