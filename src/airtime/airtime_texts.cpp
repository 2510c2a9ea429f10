#include "airtime/airtime_texts.h"
#include "comm_params/regional_payload.h"
#include "lang/language_table.h"
#include "rules/rule_csv.h"
#include "rules/rule_rows.h"

#include <algorithm>

namespace sw {

namespace {

namespace Entry {
constexpr int Rule = 10920;
constexpr int Bytes = 10921;
constexpr int Frame_Payload = 10922;
constexpr int Phy_Payload = 10923;
constexpr int Time_On_Air = 10924; // "ToA ms"
constexpr int Lowest = 10925;      // "DR%1 ms"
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
constexpr int Adaptive = 10944;    // "Adaptive data rate on: worst case at data rate %1 (%2) ..."
constexpr int Budget = 10945;      // "Timer airtime a day: %1 s of the %2 s that %3 allows."
constexpr int No_Budget = 10946;   // "Timer airtime a day: %1 s; band %2 sets no duty cycle for it."
constexpr int Cannot_Send = 10950; // "cannot be sent: %1"
constexpr int Over_Budget = 10951; // "over budget: %1"
constexpr int Advice = 10953;      // "advice: %1"
constexpr int Network_Choice = 10954;
constexpr int Listen_Before_Talk = 10955;
constexpr int Warning = 10305; // "warning: %1"
// The line of the rules window.
constexpr int Row_Cost = 10960;      // "Uplink rule %1: %2 bytes of data in a frame of %3 bytes."
constexpr int Row_Time = 10961;      // "%1 ms on air at data rate %2."
constexpr int Row_Timer = 10962;     // "Every %1 s: %2 uplinks and %3 s of airtime a day"
constexpr int Row_Share = 10963;     // "%1 % of the %2 s a day that %3 allows"
constexpr int Row_Events = 10964;    // "On a change or a command: at most %1 frames an hour and %2 a day ..."
constexpr int Row_No_Limit = 10965;  // "On a change or a command: no budget limits how often it sends."
constexpr int Row_Disabled = 10966;  // "Not enabled: costed as if it were."
constexpr int Row_Past_End = 10967;  // "Past the end of the rule list ...: not saved, costed as if it were."
constexpr int Row_Not_Whole = 10968; // "Uplink rule %1: its Number Byte is not a whole number ..."
constexpr int Row_Empty = 10969;     // "Uplink rule %1: type its Number Byte to see its time on air."
} // namespace Entry

QString Text(const Language_Table& lang, int entry) {
    return lang.Message(Make_Error(entry));
}

QString Modulation_Text(const std::optional<Modulation>& m, const Language_Table& lang) {
    if (!m) return Text(lang, Entry::Unknown);
    if (m->kind == Modulation::Kind::FSK) return Text(lang, Entry::FSK);
    return lang.Message(
        Make_Error(Entry::LoRa, QString::number(m->spreading_factor), QString::number(m->bandwidth_khz)));
}

int Severity_Entry(Airtime_Severity s) {
    switch (s) {
    case Airtime_Severity::Cannot_Send:
        return Entry::Cannot_Send;
    case Airtime_Severity::Over_Budget:
        return Entry::Over_Budget;
    case Airtime_Severity::Advice:
        return Entry::Advice;
    case Airtime_Severity::Warning:
        break;
    }
    return Entry::Warning;
}

QString Trigger_Text(const Uplink_Rule& r, const Language_Table& lang) {
    QStringList parts;
    if (r.on_timer) parts << lang.Message(Make_Error(Entry::Timer, QString::number(r.period_s)));
    if (r.on_change) parts << Text(lang, Entry::Change);
    if (r.on_cmd) parts << Text(lang, Entry::Command);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(u'+');
}

QString Optional_Count(const std::optional<std::int64_t>& n) {
    return n ? QString::number(*n) : QStringLiteral("-");
}

QString Seconds(double s) {
    return QString::number(s, 'f', 1);
}

bool Timer_Rule(const Uplink_Rule& r) {
    return r.on_timer && r.period_s > 0;
}

} // namespace

Airtime_Table Make_Airtime_Table(const Airtime_Report& report, const Language_Table& lang) {
    Airtime_Table t;
    t.header =
        QStringList{Text(lang, Entry::Rule), Text(lang, Entry::Bytes), Text(lang, Entry::Frame_Payload),
                    Text(lang, Entry::Phy_Payload), Text(lang, Entry::Time_On_Air)};
    if (report.lowest_data_rate)
        t.header << lang.Message(Make_Error(Entry::Lowest, QString::number(*report.lowest_data_rate)));
    t.trigger_column = static_cast<int>(t.header.size());
    t.header << Text(lang, Entry::Trigger) << Text(lang, Entry::Per_Day) << Text(lang, Entry::Airtime_Day)
             << Text(lang, Entry::Events_Hour) << Text(lang, Entry::Events_Day);
    for (const Rule_Airtime& c : report.rules) {
        const bool timer = Timer_Rule(c.rule);
        QStringList row{QString::number(c.rule.row), QString::number(c.rule.num_byte),
                        QString::number(c.frame_payload), QString::number(c.phy_payload),
                        c.toa_us ? Milliseconds_Text(*c.toa_us) : QStringLiteral("-")};
        if (report.lowest_data_rate)
            row << (c.lowest_toa_us ? Milliseconds_Text(*c.lowest_toa_us) : QStringLiteral("-"));
        row << Trigger_Text(c.rule, lang) << (timer ? Seconds(c.uplinks_per_day) : QStringLiteral("-"))
            << (timer && c.toa_us ? Seconds(c.airtime_per_day_s) : QStringLiteral("-"))
            << Optional_Count(c.events_per_hour) << Optional_Count(c.events_per_day);
        t.rows.push_back(row);
    }
    return t;
}

QStringList Airtime_Header_Lines(const Airtime_Report& report, const Language_Table& lang) {
    QStringList lines{
        lang.Message(Make_Error(Entry::Band_Rate, report.band, QString::number(report.data_rate),
                                Modulation_Text(report.modulation, lang)))};
    if (report.lowest_data_rate)
        lines << lang.Message(Make_Error(Entry::Adaptive, QString::number(*report.lowest_data_rate),
                                         Modulation_Text(report.lowest_modulation, lang)));
    if (report.limits.dwell == Band_Airtime_Limits::Dwell::Network_Choice)
        lines << lang.Message(Make_Error(Entry::Network_Choice, report.band));
    if (report.limits.listen_before_talk)
        lines << lang.Message(Make_Error(Entry::Listen_Before_Talk, report.band));
    return lines;
}

QStringList Airtime_Budget_Lines(const Airtime_Report& report, const Language_Table& lang) {
    const QString total = Seconds(report.timer_airtime_per_day_s);
    QStringList lines;
    if (report.duty_cycle_budget_s)
        lines << lang.Message(Make_Error(Entry::Budget, total, Seconds(*report.duty_cycle_budget_s),
                                         Duty_Cycle_Name(report, lang)));
    else
        lines << lang.Message(Make_Error(Entry::No_Budget, total, report.band));
    if (report.fair_use_budget_s)
        lines << lang.Message(
            Make_Error(Entry::Budget, total, Seconds(*report.fair_use_budget_s), Fair_Use_Name(lang)));
    return lines;
}

QString Airtime_Finding_Line(const Airtime_Finding& finding, const Airtime_Report& report,
                             const Language_Table& lang) {
    return lang.Message(
        Make_Error(Severity_Entry(Severity_Of(finding.kind)), Airtime_Finding_Text(finding, report, lang)));
}

QString Uplink_Row_Airtime(const Airtime_Inputs& inputs, int row, Airtime_Policy policy,
                           const Language_Table& lang) {
    namespace Up = LoRa_Access::Up;
    const QString number = QString::number(Rule_Number(Rule_Table::Uplink, row));
    const std::optional<Uplink_Rule> rule = Uplink_Rule_At(inputs.rules, row);
    if (!rule)
        return lang.Message(Make_Error(inputs.rules.uplink.Cell(row, Up::NumByte).trimmed().isEmpty()
                                           ? Entry::Row_Empty
                                           : Entry::Row_Not_Whole,
                                       number));

    // The budget of the enabled rules, with this one among them.
    std::vector<Uplink_Rule> rules = Enabled_Uplink_Rules(inputs.rules);
    const bool enabled =
        std::any_of(rules.begin(), rules.end(), [&](const Uplink_Rule& r) { return r.row == rule->row; });
    if (!enabled) rules.push_back(*rule);
    const Airtime_Report report = Compute_Airtime(
        inputs.values.RF_Band_Text(), Configured_Data_Rate(inputs.values, inputs.stored_data_rate),
        inputs.values.Adaptive_DataRate, rules, policy);
    const auto cost = std::find_if(report.rules.begin(), report.rules.end(),
                                   [&](const Rule_Airtime& c) { return c.rule.row == rule->row; });

    QStringList lines;
    QString first = lang.Message(Make_Error(Entry::Row_Cost, number, QString::number(rule->num_byte),
                                            QString::number(cost->phy_payload)));
    if (cost->toa_us)
        first += u' ' + lang.Message(Make_Error(Entry::Row_Time, Milliseconds_Text(*cost->toa_us),
                                                QString::number(report.data_rate)));
    lines << first;
    if (Timer_Rule(*rule) && cost->toa_us) {
        QStringList timer{
            lang.Message(Make_Error(Entry::Row_Timer, QString::number(rule->period_s),
                                    Seconds(cost->uplinks_per_day), Seconds(cost->airtime_per_day_s)))};
        const auto share = [&](double budget, const QString& name) {
            timer << lang.Message(Make_Error(Entry::Row_Share,
                                             QString::number(cost->airtime_per_day_s / budget * 100, 'f', 1),
                                             Seconds(budget), name));
        };
        if (report.duty_cycle_budget_s) share(*report.duty_cycle_budget_s, Duty_Cycle_Name(report, lang));
        if (report.fair_use_budget_s) share(*report.fair_use_budget_s, Fair_Use_Name(lang));
        lines << timer.join(QStringLiteral("; ")) + u'.';
    }
    if ((rule->on_change || rule->on_cmd) && cost->toa_us)
        lines << (cost->events_per_hour
                      ? lang.Message(Make_Error(Entry::Row_Events, Optional_Count(cost->events_per_hour),
                                                Optional_Count(cost->events_per_day)))
                      : Text(lang, Entry::Row_No_Limit));
    if (row > Rule_List_End(inputs.rules.uplink))
        lines << Text(lang, Entry::Row_Past_End);
    else if (!enabled)
        lines << Text(lang, Entry::Row_Disabled);
    // The findings that name the rule; the worst case under adaptive data
    // rate is advice for the Airtime window.
    for (const Airtime_Finding& f : report.findings)
        if (Severity_Of(f.kind) != Airtime_Severity::Advice &&
            (f.rows.empty() || std::find(f.rows.begin(), f.rows.end(), rule->row) != f.rows.end()))
            lines << Airtime_Finding_Line(f, report, lang);
    return lines.join(u'\n');
}

} // namespace sw
