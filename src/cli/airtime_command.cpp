#include "cli/airtime_command.h"
#include "airtime/airtime_budget.h"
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
constexpr int Rule = 10920;
constexpr int Bytes = 10921;
constexpr int Frame_Payload = 10922;
constexpr int Phy_Payload = 10923;
constexpr int Time_On_Air = 10924; // "ToA ms"
constexpr int Lowest = 10925;      // "at DR%1 ms"
constexpr int Trigger = 10926;
constexpr int Per_Day = 10927;     // "Uplinks/day"
constexpr int Airtime_Day = 10928; // "Airtime/day s"
constexpr int Events_Hour = 10929;
constexpr int Events_Day = 10930;
constexpr int Timer = 10931; // "timer %1 s"
constexpr int Change = 10932;
constexpr int Command = 10933;
constexpr int Band_Rate = 10940; // "Band %1, data rate %2 (%3)"
constexpr int LoRa = 10941;      // "LoRa SF%1/%2 kHz"
constexpr int FSK = 10942;       // "FSK 50 kbit/s"
constexpr int Unknown = 10943;
constexpr int Adaptive = 10944;  // "Adaptive data rate on: worst case at data rate %1 (%2)."
constexpr int Budget = 10945;    // "Timer airtime a day: %1 s of the %2 s that %3 allows."
constexpr int No_Budget = 10946; // "Timer airtime a day: %1 s; band %2 sets no duty cycle."
constexpr int No_Rules = 10947;
constexpr int No_Findings = 10948;
constexpr int Cannot_Send = 10950; // "cannot be sent: %1"
constexpr int Over_Budget = 10951; // "over budget: %1"
constexpr int Advice = 10953;      // "advice: %1"
constexpr int Network_Choice = 10954;
constexpr int Listen_Before_Talk = 10955;
constexpr int Warning = 10305; // "warning: %1"
constexpr int Duty_Cycle_Name = 10909;
constexpr int Fair_Use_Name = 10910;
} // namespace Airtime_Command_Entry

struct Airtime_Args {
    QString folder;
    bool json = false;
    Airtime_Policy policy = Airtime_Policy::None;
};

bool Parse(const QStringList& args, Airtime_Args& out) {
    bool policy_given = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json")) {
            out.json = true;
        } else if (a == QLatin1String("--policy")) {
            if (policy_given || i + 1 >= args.size() || args[i + 1] != QLatin1String("ttn")) return false;
            out.policy = Airtime_Policy::TTN;
            policy_given = true;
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

QString Modulation_Text(const std::optional<Modulation>& m, const Language_Table& lang) {
    if (!m) return Text(lang, Airtime_Command_Entry::Unknown);
    if (m->kind == Modulation::Kind::FSK) return Text(lang, Airtime_Command_Entry::FSK);
    return lang.Message(Make_Error(Airtime_Command_Entry::LoRa, QString::number(m->spreading_factor),
                                   QString::number(m->bandwidth_khz)));
}

int Severity_Entry(Airtime_Severity s) {
    switch (s) {
    case Airtime_Severity::Cannot_Send:
        return Airtime_Command_Entry::Cannot_Send;
    case Airtime_Severity::Over_Budget:
        return Airtime_Command_Entry::Over_Budget;
    case Airtime_Severity::Advice:
        return Airtime_Command_Entry::Advice;
    case Airtime_Severity::Warning:
        break;
    }
    return Airtime_Command_Entry::Warning;
}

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

QString Trigger_Text(const Uplink_Rule& r, const Language_Table& lang) {
    QStringList parts;
    if (r.on_timer)
        parts << lang.Message(Make_Error(Airtime_Command_Entry::Timer, QString::number(r.period_s)));
    if (r.on_change) parts << Text(lang, Airtime_Command_Entry::Change);
    if (r.on_cmd) parts << Text(lang, Airtime_Command_Entry::Command);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(u'+');
}

QString Optional_Count(const std::optional<std::int64_t>& n) {
    return n ? QString::number(*n) : QStringLiteral("-");
}

void Print_Table(const Airtime_Report& report, const Language_Table& lang, Io& io) {
    std::vector<QStringList> rows;
    QStringList header{Text(lang, Airtime_Command_Entry::Rule), Text(lang, Airtime_Command_Entry::Bytes),
                       Text(lang, Airtime_Command_Entry::Frame_Payload),
                       Text(lang, Airtime_Command_Entry::Phy_Payload),
                       Text(lang, Airtime_Command_Entry::Time_On_Air)};
    if (report.lowest_data_rate)
        header << lang.Message(
            Make_Error(Airtime_Command_Entry::Lowest, QString::number(*report.lowest_data_rate)));
    header << Text(lang, Airtime_Command_Entry::Trigger) << Text(lang, Airtime_Command_Entry::Per_Day)
           << Text(lang, Airtime_Command_Entry::Airtime_Day) << Text(lang, Airtime_Command_Entry::Events_Hour)
           << Text(lang, Airtime_Command_Entry::Events_Day);
    rows.push_back(header);
    for (const Rule_Airtime& c : report.rules) {
        const bool timer = c.rule.on_timer && c.rule.period_s > 0;
        QStringList row{QString::number(c.rule.row), QString::number(c.rule.num_byte),
                        QString::number(c.frame_payload), QString::number(c.phy_payload),
                        c.toa_us ? Milliseconds_Text(*c.toa_us) : QStringLiteral("-")};
        if (report.lowest_data_rate)
            row << (c.lowest_toa_us ? Milliseconds_Text(*c.lowest_toa_us) : QStringLiteral("-"));
        row << Trigger_Text(c.rule, lang)
            << (timer ? QString::number(c.uplinks_per_day, 'f', 1) : QStringLiteral("-"))
            << (timer && c.toa_us ? QString::number(c.airtime_per_day_s, 'f', 1) : QStringLiteral("-"))
            << Optional_Count(c.events_per_hour) << Optional_Count(c.events_per_day);
        rows.push_back(row);
    }
    std::vector<qsizetype> widths(static_cast<std::size_t>(header.size()), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[static_cast<std::size_t>(i)] =
                std::max(widths[static_cast<std::size_t>(i)], row[i].size());
    const qsizetype trigger = report.lowest_data_rate ? 6 : 5;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const qsizetype w = widths[static_cast<std::size_t>(i)];
            cells << (i == 0 || i == trigger ? row[i].leftJustified(w) : row[i].rightJustified(w));
        }
        io.out << cells.join(QStringLiteral("  ")).trimmed() << "\n";
    }
}

void Print_Report(const Airtime_Report& report, const Language_Table& lang, Io& io) {
    io.out << lang.Message(Make_Error(Airtime_Command_Entry::Band_Rate, report.band,
                                      QString::number(report.data_rate),
                                      Modulation_Text(report.modulation, lang)))
           << "\n";
    if (report.lowest_data_rate)
        io.out << lang.Message(Make_Error(Airtime_Command_Entry::Adaptive,
                                          QString::number(*report.lowest_data_rate),
                                          Modulation_Text(report.lowest_modulation, lang)))
               << "\n";
    if (report.limits.dwell == Band_Airtime_Limits::Dwell::Network_Choice)
        io.out << lang.Message(Make_Error(Airtime_Command_Entry::Network_Choice, report.band)) << "\n";
    if (report.limits.listen_before_talk)
        io.out << lang.Message(Make_Error(Airtime_Command_Entry::Listen_Before_Talk, report.band)) << "\n";
    io.out << "\n";
    if (report.rules.empty())
        io.out << Text(lang, Airtime_Command_Entry::No_Rules) << "\n";
    else
        Print_Table(report, lang, io);
    io.out << "\n";
    const QString total = QString::number(report.timer_airtime_per_day_s, 'f', 1);
    if (report.duty_cycle_budget_s)
        io.out << lang.Message(Make_Error(
                      Airtime_Command_Entry::Budget, total,
                      QString::number(*report.duty_cycle_budget_s, 'f', 1),
                      lang.Message(Make_Error(Airtime_Command_Entry::Duty_Cycle_Name,
                                              QString::number(report.limits.duty_cycle * 100), report.band))))
               << "\n";
    else
        io.out << lang.Message(Make_Error(Airtime_Command_Entry::No_Budget, total, report.band)) << "\n";
    if (report.fair_use_budget_s)
        io.out << lang.Message(Make_Error(Airtime_Command_Entry::Budget, total,
                                          QString::number(*report.fair_use_budget_s, 'f', 1),
                                          Text(lang, Airtime_Command_Entry::Fair_Use_Name)))
               << "\n";
    io.out << "\n";
    if (report.findings.empty()) io.out << Text(lang, Airtime_Command_Entry::No_Findings) << "\n";
    for (const Airtime_Finding& f : report.findings)
        io.out << lang.Message(
                      Make_Error(Severity_Entry(Severity_Of(f.kind)), Airtime_Finding_Text(f, report, lang)))
               << "\n";
}

QJsonValue Optional_Json(const std::optional<std::int64_t>& n) {
    return n ? QJsonValue(static_cast<qint64>(*n)) : QJsonValue();
}

QJsonObject Modulation_Json(const std::optional<Modulation>& m) {
    if (!m) return {};
    if (m->kind == Modulation::Kind::FSK) return {{QStringLiteral("kind"), QStringLiteral("FSK")}};
    return {{QStringLiteral("kind"), QStringLiteral("LoRa")},
            {QStringLiteral("spreading_factor"), m->spreading_factor},
            {QStringLiteral("bandwidth_khz"), m->bandwidth_khz}};
}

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

int Run_Airtime(const QStringList& args, Io& io) {
    Airtime_Args a;
    if (!Parse(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli airtime FOLDER [--json] [--policy ttn]\n";
        return Exit_Usage;
    }
    App_State state;
    if (!Open_Folder(a.folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    // The documents as the checks read them.
    Par_Gen_Values values = Par_Gen_Defaults();
    const Par_Gen_Read par_gen_read = Load_Par_Gen_File(state.ParGen_File, values);
    if (par_gen_read.unusable) {
        io.err << "sw52l07-cli: " << Par_Gen_Unusable_Message(lang, state.ParGen_File, *par_gen_read.unusable)
               << "\n";
        return Exit_Usage;
    }
    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(state.ParGen_File);
    LoRa_Access_Rules rules;
    const Rule_Document_Load load =
        Read_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, LoRa_Data_Rows(limits.FPortFixed), rules);
    if (load.failure) {
        io.err << "sw52l07-cli: " << lang.Message(*load.failure) << "\n";
        return Exit_Usage;
    }
    const Airtime_Report report =
        Compute_Airtime(values, Stored_Data_Rate(state.ParGen_File), rules, a.policy);
    if (a.json)
        io.out << QString::fromUtf8(Report_Json(report, lang));
    else
        Print_Report(report, lang, io);
    return report.Refused() ? Exit_Refused : Exit_Ok;
}

} // namespace sw::cli
