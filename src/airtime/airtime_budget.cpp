/*
 * Works out how long each enabled LoRaWAN uplink rule keeps the radio on air, and checks the
 * result against the band's dwell time and duty cycle and, under the TTN policy, the fair-use
 * budget. Read_Airtime_Inputs loads ParGen.xml and then LoRaWAN_SetAccess.xml. Compute_Airtime
 * then takes the band, the data rate and the enabled rules and fills an Airtime_Report with
 * per-rule costs and findings. Severity_Of ranks each finding, and Refused is true for Cannot_Send
 * or Over_Budget findings. With adaptive data rate, the band's lowest data rate is checked as a
 * worst case, which only adds Adr_* advice. Airtime_Finding_Text and Airtime_Warnings turn
 * findings into language-table text.
 */
#include "airtime/airtime_budget.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/regional_payload.h"
#include "common/int_text.h"
#include "lang/language_table.h"
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"
#include "rules/rule_csv.h"
#include "rules/rule_schemas.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace sw {

namespace Airtime_Entry {
// "Band %1 has no data rate %2: the time on air of its uplinks is not known."
constexpr int Unknown_Data_Rate = 10900;
// "Uplink rule %1: data rate %2 of band %3 is for downlinks only; the device cannot send its frames."
constexpr int Downlink_Only = 10901;
// "Uplink rule %1: its frame takes %2 ms on air at data rate %3, more than the %4 ms dwell time of band %5;
// ..."
constexpr int Dwell_Time = 10902;
// Takes the same arguments as Dwell_Time, in the same order; it is chosen for bands where the
// network sets the dwell time.
constexpr int Dwell_Time_If_Set = 10903;
// "Uplink rule %1: its timer period of %2 s is shorter than the %3 s that %4 makes the device wait ..."
constexpr int Period_Too_Short = 10904;
// "The timer uplinks take %2 s of airtime a day (%1), more than the %3 s a day that %4 allows."
constexpr int Over_Budget = 10905;
// Its arguments put the data rate before the milliseconds, unlike Dwell_Time: rows, rate, ms,
// dwell, band.
constexpr int Adr_Dwell_Time = 10906;
// Arguments: rows, lowest rate, ms, period, wait, budget name.
constexpr int Adr_Period = 10907;
// Arguments: named rules, lowest rate, seconds a day, budget, budget name.
constexpr int Adr_Over_Budget = 10908;
// "the %1 % duty cycle of band %2", "the fair-use policy of The Things Network"
constexpr int Duty_Cycle_Name = 10909;
// Takes no arguments.
constexpr int Fair_Use_Name = 10910;
// "rule %1", "rules %1": the rules a budget finding names
constexpr int One_Rule = 10911;
// Chosen for every row count other than one, an empty list included.
constexpr int Rules = 10912;
} // namespace Airtime_Entry

namespace {

// Daily budgets and per-day rates scale by this; the hourly share in Compute_Airtime scales by the
// next.
constexpr double Seconds_Per_Day = 86400;
constexpr double Seconds_Per_Hour = 3600;

// The Things Network Fair Use Policy (thethingsnetwork.org/docs/lorawan/duty-cycle,
// "Fair Use Policy"): on average 30 s of uplink airtime per device a day and
// at most 10 downlink messages a day.
constexpr double TTN_Uplink_Airtime_Per_Day_S = 30;
// Caps both the daily and the hourly event count of rules that react only to commands.
constexpr std::int64_t TTN_Downlinks_Per_Day = 10;

// The 400 ms dwell time of the LoRaWAN Regional Parameters (v1.0.3rA, §2.3
// US902-928, §2.6 AU915-928, §2.8 AS923).
constexpr std::int64_t Dwell_Time_Us = 400000;

// The wait after a frame of `toa_us` under a duty cycle: ToA * (1 / dc - 1).
double Duty_Cycle_Wait_S(std::int64_t toa_us, double duty_cycle) {
    // Example: a 100000 us frame at a 1 % duty cycle gives 0.1 × (100 − 1) = 9.9 s. Callers pass
    // only a positive duty cycle, so the division never sees zero.
    return static_cast<double>(toa_us) / 1e6 * (1 / duty_cycle - 1);
}

// Example: a 600 s period and a 200000 us frame give 86400 / 600 = 144 frames × 0.2 s = 28.8 s a
// day. Non-timer rules and periods of zero or less give 0, which also avoids dividing by zero.
double Timer_Airtime_Per_Day_S(const Uplink_Rule& rule, std::int64_t toa_us) {
    return rule.on_timer && rule.period_s > 0
               ? Seconds_Per_Day / static_cast<double>(rule.period_s) * static_cast<double>(toa_us) / 1e6
               : 0;
}

// Counts whole frames that fit in the time left, rounded down. Example: 10 s left and 300000 us
// frames give floor(33.3) = 33. A budget already used up (zero or negative) gives 0.
std::int64_t Events_In(double seconds_left, std::int64_t toa_us) {
    if (seconds_left <= 0 || toa_us <= 0) return 0;
    return static_cast<std::int64_t>(std::floor(seconds_left * 1e6 / static_cast<double>(toa_us)));
}

// The test is strict, so a frame of exactly 400000 us keeps the dwell time. Dwell::None never
// exceeds it.
bool Longer_Than_Dwell(const Band_Airtime_Limits& limits, std::int64_t toa_us) {
    return limits.dwell != Band_Airtime_Limits::Dwell::None && toa_us > limits.dwell_us;
}

// Findings about the timer rules' airtime a day against the budgets.
void Add_Budget_Findings(Airtime_Report& report, const std::vector<int>& timer_rows, double per_day_s,
                         bool at_lowest) {
    // A budget finding names the timer rules, so with none there is nothing to report.
    if (timer_rows.empty()) return;
    // at_lowest is passed only when the report has a lowest data rate.
    const int data_rate = at_lowest ? *report.lowest_data_rate : report.data_rate;
    // A finding is added only when the budget is strictly exceeded. Every worst-case finding is
    // Adr_Over_Budget; otherwise the kind follows the budget. fair_use is stored so the text names
    // the right budget.
    const auto add = [&](double budget, bool fair_use) {
        if (per_day_s <= budget) return;
        report.findings.push_back({at_lowest  ? Airtime_Finding_Kind::Adr_Over_Budget
                                   : fair_use ? Airtime_Finding_Kind::Over_Fair_Use
                                              : Airtime_Finding_Kind::Over_Duty_Cycle,
                                   timer_rows, data_rate, 0, per_day_s, budget, fair_use});
    };
    // Each budget is checked on its own. EU868 under TTN checks 864 s and 30 s, so one rule set
    // can give two findings.
    if (report.duty_cycle_budget_s) add(*report.duty_cycle_budget_s, false);
    if (report.fair_use_budget_s) add(*report.fair_use_budget_s, true);
}

} // namespace

// Gives no rule when the byte count is empty, not a number, or negative. A Time cell that is not a
// number takes Time_When_Empty.
std::optional<Uplink_Rule> Uplink_Rule_At(const LoRa_Access_Rules& rules, int row) {
    namespace Up = LoRa_Access::Up;
    // "Y" in either case, no blanks trimmed, as the image compiler sets a flag.
    const auto flag = [&](int column) {
        const QString& t = rules.uplink.Cell(row, column);
        return t == QLatin1String("Y") || t == QLatin1String("y");
    };
    const std::int32_t n = Str_To_Int_Def(rules.uplink.Cell(row, Up::NumByte), -1);
    if (n < 0) return std::nullopt;
    return Uplink_Rule{Rule_Number(Rule_Table::Uplink, row),
                       n,
                       flag(Up::OnChange),
                       flag(Up::OnCMD),
                       flag(Up::OnTimer),
                       Str_To_Int_Def(rules.uplink.Cell(row, Up::Time), LoRa_Access_Schema::Time_When_Empty)};
}

// Walks rows 1 to the end of the rule list in order. A row is kept only if its Enable cell passes
// the exact-case test and its byte count reads.
std::vector<Uplink_Rule> Enabled_Uplink_Rules(const LoRa_Access_Rules& rules) {
    std::vector<Uplink_Rule> found;
    const int end = Rule_List_End(rules.uplink);
    for (int r = 1; r <= end; ++r) {
        if (!Rule_Enabled(rules.uplink.Cell(r, LoRa_Access::Up::Enable), Enable_Case::Exact)) continue;
        if (const std::optional<Uplink_Rule> rule = Uplink_Rule_At(rules, r)) found.push_back(*rule);
    }
    return found;
}

// From the LoRaWAN Regional Parameters v1.0.3rA:
// - EU863-870 (§2.2): the three default channels 868.1, 868.3 and 868.5 MHz
//   lie in the 868.0-868.6 MHz sub-band, where the device sends at most 1 % of
//   the time (ETSI EN 300 220);
// - US902-928 (§2.3): 400 ms dwell time on every uplink;
// - AU915-928 (§2.6.2): the device starts with UplinkDwellTime 1 (400 ms) and
//   keeps it until the network changes it with TxParamSetupReq;
// - AS923 (§2.8): the network sets the uplink dwell time with
//   TxParamSetupReq; the duty cycle is the country's, not the band's;
// - KR920-923 (§2.9): listen before talk, no duty-cycle limit;
// - IN865-867 (§2.10): no duty-cycle limit.
Band_Airtime_Limits Airtime_Limits(const QString& band) {
    using Dwell = Band_Airtime_Limits::Dwell;
    // The fields are duty cycle, dwell kind, dwell time in us and a flag set only for KR920. EU868
    // at 0.01 gives a daily budget of 864 s.
    if (band == QLatin1String("EU868")) return {0.01, Dwell::None, 0, false};
    if (band == QLatin1String("US915") || band == QLatin1String("US915-Hybrid") ||
        band == QLatin1String("AU915"))
        return {0, Dwell::Always, Dwell_Time_Us, false};
    if (band == QLatin1String("AS923")) return {0, Dwell::Network_Choice, Dwell_Time_Us, false};
    if (band == QLatin1String("KR920")) return {0, Dwell::None, 0, true};
    // The names are matched exactly and with case. Every other name, IN865 included, gets the
    // type's default limits.
    return {};
}

// The return after the switch covers a value outside the listed kinds.
Airtime_Severity Severity_Of(Airtime_Finding_Kind kind) {
    switch (kind) {
    case Airtime_Finding_Kind::Downlink_Only:
    case Airtime_Finding_Kind::Dwell_Time:
        return Airtime_Severity::Cannot_Send;
    case Airtime_Finding_Kind::Over_Duty_Cycle:
    case Airtime_Finding_Kind::Over_Fair_Use:
        return Airtime_Severity::Over_Budget;
    case Airtime_Finding_Kind::Unknown_Data_Rate:
    case Airtime_Finding_Kind::Dwell_Time_If_Set:
    case Airtime_Finding_Kind::Period_Too_Short:
        return Airtime_Severity::Warning;
    case Airtime_Finding_Kind::Adr_Dwell_Time:
    case Airtime_Finding_Kind::Adr_Period:
    case Airtime_Finding_Kind::Adr_Over_Budget:
        return Airtime_Severity::Advice;
    }
    return Airtime_Severity::Warning;
}

// Warnings and Advice never refuse; a single Cannot_Send or Over_Budget finding does.
bool Airtime_Report::Refused() const {
    return std::any_of(findings.begin(), findings.end(), [](const Airtime_Finding& f) {
        const Airtime_Severity s = Severity_Of(f.kind);
        return s == Airtime_Severity::Cannot_Send || s == Airtime_Severity::Over_Budget;
    });
}

Airtime_Report Compute_Airtime(const QString& band, int data_rate, bool adaptive_data_rate,
                               const std::vector<Uplink_Rule>& rules, Airtime_Policy policy) {
    Airtime_Report report;
    report.band = band;
    report.data_rate = data_rate;
    report.modulation = Data_Rate_Modulation(band, data_rate);
    report.adaptive_data_rate = adaptive_data_rate;
    report.policy = policy;
    report.limits = Airtime_Limits(band);
    // The worst case is evaluated only with adaptive data rate and only when the lowest rate
    // differs from the configured one. Otherwise lowest_modulation stays empty and no Adr_*
    // finding can arise.
    if (adaptive_data_rate) {
        if (const std::optional<int> lowest = Lowest_Data_Rate(band); lowest && *lowest != data_rate) {
            report.lowest_data_rate = lowest;
            report.lowest_modulation = Data_Rate_Modulation(band, *lowest);
        }
    }
    const Band_Airtime_Limits& limits = report.limits;
    if (limits.duty_cycle > 0) report.duty_cycle_budget_s = Seconds_Per_Day * limits.duty_cycle;
    if (policy == Airtime_Policy::TTN) report.fair_use_budget_s = TTN_Uplink_Airtime_Per_Day_S;
    // Without a modulation, no rule gets a time on air at the configured rate. That suppresses its
    // dwell, period and budget findings, leaving this one warning.
    if (!report.modulation)
        report.findings.push_back({Airtime_Finding_Kind::Unknown_Data_Rate, {}, data_rate});
    // When the rate cannot be used for uplinks, every rule gets a Downlink_Only finding instead of
    // the checks below.
    const bool sendable = Uplink_Data_Rate(band, data_rate);

    double lowest_per_day_s = 0;
    std::vector<int> timer_rows;
    for (const Uplink_Rule& rule : rules) {
        Rule_Airtime cost;
        cost.rule = rule;
        cost.frame_payload = Rule_Frame_Payload(rule.num_byte);
        cost.phy_payload = Rule_Phy_Payload(rule.num_byte);
        if (report.modulation) cost.toa_us = Time_On_Air_Us(*report.modulation, cost.phy_payload);
        if (report.lowest_modulation)
            cost.lowest_toa_us = Time_On_Air_Us(*report.lowest_modulation, cost.phy_payload);
        // rule.row holds the rule number from Rule_Number, so timer_rows lists rule numbers for
        // the budget text.
        if (rule.on_timer && rule.period_s > 0) {
            timer_rows.push_back(rule.row);
            cost.uplinks_per_day = Seconds_Per_Day / static_cast<double>(rule.period_s);
        }
        if (cost.toa_us) {
            cost.airtime_per_day_s = Timer_Airtime_Per_Day_S(rule, *cost.toa_us);
            report.timer_airtime_per_day_s += cost.airtime_per_day_s;
        }
        // The worst-case sum falls back to the configured time on air, then to 0, for rules
        // without a lowest-rate figure.
        lowest_per_day_s +=
            Timer_Airtime_Per_Day_S(rule, cost.lowest_toa_us.value_or(cost.toa_us.value_or(0)));

        if (!sendable) {
            report.findings.push_back({Airtime_Finding_Kind::Downlink_Only, {rule.row}, data_rate});
        } else if (cost.toa_us) {
            // Dwell::Always makes this Cannot_Send. Network_Choice gives only a warning, since the
            // network may lift the limit.
            if (Longer_Than_Dwell(limits, *cost.toa_us))
                report.findings.push_back({limits.dwell == Band_Airtime_Limits::Dwell::Always
                                               ? Airtime_Finding_Kind::Dwell_Time
                                               : Airtime_Finding_Kind::Dwell_Time_If_Set,
                                           {rule.row},
                                           data_rate,
                                           *cost.toa_us});
            // Example: a 500000 us frame at 1 % needs a 49.5 s wait, so a 30 s period is flagged.
            // A period of 0 is flagged too.
            if (rule.on_timer && limits.duty_cycle > 0) {
                const double wait = Duty_Cycle_Wait_S(*cost.toa_us, limits.duty_cycle);
                if (static_cast<double>(rule.period_s) < wait)
                    report.findings.push_back({Airtime_Finding_Kind::Period_Too_Short,
                                               {rule.row},
                                               data_rate,
                                               *cost.toa_us,
                                               static_cast<double>(rule.period_s),
                                               wait});
            }
        }
        // lowest_toa_us is set only when lowest_modulation is, so lowest_data_rate holds a value
        // here.
        if (cost.lowest_toa_us) {
            const int lowest = *report.lowest_data_rate;
            // Reported only if the configured rate does not already break the dwell time, so one
            // cause is not named twice.
            if (Longer_Than_Dwell(limits, *cost.lowest_toa_us) &&
                !(cost.toa_us && Longer_Than_Dwell(limits, *cost.toa_us)))
                report.findings.push_back(
                    {Airtime_Finding_Kind::Adr_Dwell_Time, {rule.row}, lowest, *cost.lowest_toa_us});
            if (rule.on_timer && limits.duty_cycle > 0) {
                const double wait = Duty_Cycle_Wait_S(*cost.lowest_toa_us, limits.duty_cycle);
                // Skips the advice when the period is already shorter than the wait at the
                // configured rate.
                const bool already = cost.toa_us && static_cast<double>(rule.period_s) <
                                                        Duty_Cycle_Wait_S(*cost.toa_us, limits.duty_cycle);
                if (static_cast<double>(rule.period_s) < wait && !already)
                    report.findings.push_back({Airtime_Finding_Kind::Adr_Period,
                                               {rule.row},
                                               lowest,
                                               *cost.lowest_toa_us,
                                               static_cast<double>(rule.period_s),
                                               wait});
            }
        }
        report.rules.push_back(cost);
    }

    // What the timer rules leave to the change and command rules.
    for (Rule_Airtime& cost : report.rules) {
        if (!cost.toa_us || !(cost.rule.on_change || cost.rule.on_cmd)) continue;
        std::optional<std::int64_t> per_hour, per_day;
        // Keeps the smallest of the bounds applied so far.
        const auto limit = [](std::optional<std::int64_t>& to, std::int64_t n) {
            to = to ? std::min(*to, n) : n;
        };
        if (report.duty_cycle_budget_s) {
            // Example, EU868: 36 s an hour, less 28.8 / 24 = 1.2 s for the timers, leaves 34.8 s.
            // At 200000 us a frame, that allows 174 events an hour. A day allows (864 − 28.8) /
            // 0.2 = 4176.
            limit(per_hour,
                  Events_In(Seconds_Per_Hour * limits.duty_cycle - report.timer_airtime_per_day_s / 24,
                            *cost.toa_us));
            limit(per_day,
                  Events_In(*report.duty_cycle_budget_s - report.timer_airtime_per_day_s, *cost.toa_us));
        }
        if (report.fair_use_budget_s) {
            // Example: 30 s less 28.8 s of timers leaves 1.2 s, which is 6 frames of 200000 us a
            // day.
            std::int64_t fair =
                Events_In(*report.fair_use_budget_s - report.timer_airtime_per_day_s, *cost.toa_us);
            // A command arrives in a downlink: the policy's downlinks bound it.
            if (cost.rule.on_cmd && !cost.rule.on_change) fair = std::min(fair, TTN_Downlinks_Per_Day);
            limit(per_day, fair);
            // The fair-use budget is daily, so an hour can take at most a day's count.
            limit(per_hour, fair);
        }
        cost.events_per_hour = per_hour;
        cost.events_per_day = per_day;
    }

    // Budget findings at the configured rate need a usable uplink rate and a known modulation,
    // since otherwise the timer sum is incomplete.
    if (sendable && report.modulation)
        Add_Budget_Findings(report, timer_rows, report.timer_airtime_per_day_s, false);
    // The worst case only where the configured data rate keeps the budget.
    if (report.lowest_data_rate && report.lowest_modulation && sendable && !report.Refused())
        Add_Budget_Findings(report, timer_rows, lowest_per_day_s, true);
    return report;
}

// The data rate comes from Configured_Data_Rate, combining the values with the rate stored in the
// file. Only enabled rules with a readable byte count are costed.
Airtime_Report Compute_Airtime(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                               const LoRa_Access_Rules& rules, Airtime_Policy policy) {
    return Compute_Airtime(values.RF_Band_Text(), Configured_Data_Rate(values, stored_data_rate),
                           values.Adaptive_DataRate, Enabled_Uplink_Rules(rules), policy);
}

// Starts from the ParGen defaults. When the file is unusable, the failure text is set and no
// stored data rate is read.
Airtime_Inputs Read_Airtime_Radio(const QString& par_gen_path, const Language_Table& lang) {
    Airtime_Inputs in;
    in.values = Par_Gen_Defaults();
    const Par_Gen_Read read = Load_Par_Gen_File(par_gen_path, in.values);
    if (read.unusable)
        in.failure = Par_Gen_Unusable_Message(lang, par_gen_path, *read.unusable);
    else
        in.stored_data_rate = Stored_Data_Rate(par_gen_path);
    return in;
}

Airtime_Inputs Read_Airtime_Inputs(const QString& par_gen_path, const QString& access_path,
                                   const Language_Table& lang) {
    Airtime_Inputs in = Read_Airtime_Radio(par_gen_path, lang);
    // A ParGen failure stops here, before the access document is read.
    if (!in.failure.isEmpty()) return in;
    // The port mode in ParGen.xml decides how many data rows the access document is read with.
    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(par_gen_path);
    const Rule_Document_Load load =
        Read_LoRaWAN_Set_Access(access_path, LoRa_Data_Rows(limits.FPortFixed), in.rules);
    // On failure, in.rules is left as the reader left it.
    if (load.failure) in.failure = lang.Message(*load.failure);
    return in;
}

Airtime_Report Compute_Airtime(const Airtime_Inputs& inputs, Airtime_Policy policy) {
    return Compute_Airtime(inputs.values, inputs.stored_data_rate, inputs.rules, policy);
}

// The policy is always None, so fair use is never checked here. Advice findings are dropped, and
// the rest keep report order.
QStringList Airtime_Warnings(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                             const LoRa_Access_Rules& rules, const Language_Table& lang) {
    const Airtime_Report report = Compute_Airtime(values, stored_data_rate, rules, Airtime_Policy::None);
    QStringList warnings;
    for (const Airtime_Finding& f : report.findings)
        if (Severity_Of(f.kind) != Airtime_Severity::Advice)
            warnings << Airtime_Finding_Text(f, report, lang);
    return warnings;
}

// Example: 1234567 us gives "1234.567" and 5 us gives "0.005"; the remainder is padded to three
// digits.
QString Milliseconds_Text(std::int64_t us) {
    return QStringLiteral("%1.%2").arg(us / 1000).arg(us % 1000, 3, 10, QLatin1Char('0'));
}

// Example: a 0.01 duty cycle prints as "1".
QString Duty_Cycle_Name(const Airtime_Report& report, const Language_Table& lang) {
    return lang.Message(Make_Error(Airtime_Entry::Duty_Cycle_Name,
                                   QString::number(report.limits.duty_cycle * 100), report.band));
}

QString Fair_Use_Name(const Language_Table& lang) {
    return lang.Message(Make_Error(Airtime_Entry::Fair_Use_Name));
}

QString Airtime_Finding_Text(const Airtime_Finding& f, const Airtime_Report& report,
                             const Language_Table& lang) {
    QStringList rows;
    for (int r : f.rows)
        rows.append(QString::number(r));
    // Example: rows 3 and 7 give "3, 7".
    const QString row_list = rows.join(QStringLiteral(", "));
    const QString named_rules =
        lang.Message(Make_Error(rows.size() == 1 ? Airtime_Entry::One_Rule : Airtime_Entry::Rules, row_list));
    const QString rate = QString::number(f.data_rate);
    const QString ms = Milliseconds_Text(f.toa_us);
    // Example: 400000 us prints as "400".
    const QString dwell = QString::number(static_cast<double>(report.limits.dwell_us) / 1000);
    // One decimal place, e.g. "28.8".
    const auto seconds = [](double s) { return QString::number(s, 'f', 1); };
    // Computed for every kind, even those whose text does not use it.
    const QString budget_name = f.fair_use ? Fair_Use_Name(lang) : Duty_Cycle_Name(report, lang);
    switch (f.kind) {
    case Airtime_Finding_Kind::Unknown_Data_Rate:
        return lang.Message(Make_Error(Airtime_Entry::Unknown_Data_Rate, report.band, rate));
    case Airtime_Finding_Kind::Downlink_Only:
        return lang.Message(Make_Error(Airtime_Entry::Downlink_Only, row_list, rate, report.band));
    case Airtime_Finding_Kind::Dwell_Time:
        return lang.Message(Make_Error(Airtime_Entry::Dwell_Time, row_list, ms, rate, dwell, report.band));
    case Airtime_Finding_Kind::Dwell_Time_If_Set:
        return lang.Message(
            Make_Error(Airtime_Entry::Dwell_Time_If_Set, row_list, ms, rate, dwell, report.band));
    case Airtime_Finding_Kind::Period_Too_Short:
        return lang.Message(Make_Error(Airtime_Entry::Period_Too_Short, row_list, seconds(f.value_s),
                                       seconds(f.limit_s), budget_name, ms, rate));
    case Airtime_Finding_Kind::Over_Duty_Cycle:
    case Airtime_Finding_Kind::Over_Fair_Use:
        return lang.Message(Make_Error(Airtime_Entry::Over_Budget, named_rules, seconds(f.value_s),
                                       seconds(f.limit_s), budget_name));
    case Airtime_Finding_Kind::Adr_Dwell_Time:
        // The argument order follows the Adr_Dwell_Time entry, which puts the rate before the
        // milliseconds.
        return lang.Message(
            Make_Error(Airtime_Entry::Adr_Dwell_Time, row_list, rate, ms, dwell, report.band));
    case Airtime_Finding_Kind::Adr_Period:
        return lang.Message(Make_Error(Airtime_Entry::Adr_Period, row_list, rate, ms, seconds(f.value_s),
                                       seconds(f.limit_s), budget_name));
    case Airtime_Finding_Kind::Adr_Over_Budget:
        return lang.Message(Make_Error(Airtime_Entry::Adr_Over_Budget, named_rules, rate, seconds(f.value_s),
                                       seconds(f.limit_s), budget_name));
    }
    // Reached only for a kind outside the listed values.
    return {};
}

} // namespace sw
