#pragma once
// The radio budget of a configuration's uplink rules: per enabled rule its
// frame, its time on air at the configured data rate (and, under adaptive data
// rate, at the band's lowest), what a timer rule sends a day and how many
// events a change or command rule may send; the totals against the band's duty
// cycle and a network's fair-use policy, and the findings that name the rules
// which break a limit. No widgets: the command-line tool, the checks and the
// windows share it.
#include "airtime/time_on_air.h"
#include "comm_params/par_gen_document.h"
#include "rules/lora_access_document.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace sw {

class Language_Table;

// A network's own limit on top of the band's rules.
enum class Airtime_Policy {
    None,
    TTN, // The Things Network's fair use: 30 s of uplink airtime and 10 downlinks a day
};

// An enabled uplink rule as the image compiler compiles it.
struct Uplink_Rule {
    int row = 0; // the number column N shows (LoRaWAN rules count from 0)
    int num_byte = 0;
    bool on_change = false;
    bool on_cmd = false;
    bool on_timer = false;
    std::int64_t period_s = 0; // Time, for a timer rule
    bool operator==(const Uplink_Rule&) const = default;
};

// The enabled uplink rules with a whole-number Number Byte, up to the end of
// the rule list: the rules the payload checks look at. Flags and Time as the
// image compiler reads them (a Time that is empty or not a number: 30 s).
std::vector<Uplink_Rule> Enabled_Uplink_Rules(const LoRa_Access_Rules& rules);
// The uplink rule in grid row `row` read the same way, enabled or not;
// nothing when its Number Byte is not a whole number.
std::optional<Uplink_Rule> Uplink_Rule_At(const LoRa_Access_Rules& rules, int row);

// The limits of a band that bear on uplink airtime.
struct Band_Airtime_Limits {
    // Share of time the device may send on the sub-band of its default
    // channels; 0 where the band sets no duty cycle.
    double duty_cycle = 0;
    enum class Dwell {
        None,
        Always,        // every uplink
        Network_Choice // where the network sets it (TxParamSetupReq)
    };
    Dwell dwell = Dwell::None;
    std::int64_t dwell_us = 0;
    bool listen_before_talk = false;
};
Band_Airtime_Limits Airtime_Limits(const QString& band);

// What one rule costs.
struct Rule_Airtime {
    Uplink_Rule rule;
    int frame_payload = 0;                     // FRMPayload: Number Byte and the gateway's bytes
    int phy_payload = 0;                       // PHY payload: FRMPayload and the frame overhead
    std::optional<std::int64_t> toa_us;        // at the configured data rate
    std::optional<std::int64_t> lowest_toa_us; // at the lowest data rate, with adaptive data rate on
    // Timer rules: 86400 / Time uplinks and their airtime a day.
    double uplinks_per_day = 0;
    double airtime_per_day_s = 0;
    // Change and command rules: the most events the budget left by the timer
    // rules allows (duty cycle, and the policy when one is chosen); nothing
    // when no limit applies.
    std::optional<std::int64_t> events_per_hour;
    std::optional<std::int64_t> events_per_day;
};

enum class Airtime_Finding_Kind {
    Unknown_Data_Rate, // the band has no such data rate: nothing computed
    Downlink_Only,     // cannot be sent: the data rate is for downlinks only
    Dwell_Time,        // cannot be sent: longer than the band's dwell time
    Dwell_Time_If_Set, // longer than the dwell time the network may set
    Period_Too_Short,  // the timer period is shorter than the duty-cycle wait after its frame
    Over_Duty_Cycle,   // over budget: timer airtime a day above the duty-cycle budget
    Over_Fair_Use,     // over budget: timer airtime a day above the policy's budget
    Adr_Dwell_Time,    // advice: at the lowest data rate, longer than the dwell time
    Adr_Period,        // advice: at the lowest data rate, period shorter than the wait
    Adr_Over_Budget,   // advice: at the lowest data rate, timer airtime over a budget
};

enum class Airtime_Severity { Cannot_Send, Over_Budget, Warning, Advice };
Airtime_Severity Severity_Of(Airtime_Finding_Kind kind);

struct Airtime_Finding {
    Airtime_Finding_Kind kind = Airtime_Finding_Kind::Unknown_Data_Rate;
    std::vector<int> rows;   // the rules it names (column N)
    int data_rate = 0;       // the data rate it is about
    std::int64_t toa_us = 0; // one frame at that data rate
    double value_s = 0;      // the period, or the airtime a day
    double limit_s = 0;      // the wait after the frame, or the budget a day
    bool fair_use = false;   // the budget is the policy's, not the duty cycle's
    bool operator==(const Airtime_Finding&) const = default;
};

struct Airtime_Report {
    QString band;
    int data_rate = 0;
    std::optional<Modulation> modulation;
    bool adaptive_data_rate = false;
    std::optional<int> lowest_data_rate; // with adaptive data rate on
    std::optional<Modulation> lowest_modulation;
    Airtime_Policy policy = Airtime_Policy::None;
    Band_Airtime_Limits limits;
    std::vector<Rule_Airtime> rules;
    double timer_airtime_per_day_s = 0;
    std::optional<double> duty_cycle_budget_s; // a day
    std::optional<double> fair_use_budget_s;   // a day
    std::vector<Airtime_Finding> findings;

    // A finding that the device cannot send or that is over budget.
    bool Refused() const;
};

// The report for the band named exactly `band`, the data-rate number, adaptive
// data rate and the enabled uplink rules.
Airtime_Report Compute_Airtime(const QString& band, int data_rate, bool adaptive_data_rate,
                               const std::vector<Uplink_Rule>& rules, Airtime_Policy policy);

// The same for the radio settings of ParGen.xml and the rules of
// LoRaWAN_SetAccess.xml: the data-rate number as the image compiler takes it
// (see Find_Payload_Advice).
Airtime_Report Compute_Airtime(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                               const LoRa_Access_Rules& rules, Airtime_Policy policy);

// What the budget of a configuration reads: the radio settings of ParGen.xml
// and the rules of LoRaWAN_SetAccess.xml, as the checks read them.
struct Airtime_Inputs {
    Par_Gen_Values values;
    std::optional<QString> stored_data_rate; // the LoRa_DataRate text, as the image compiler reads it
    LoRa_Access_Rules rules;
    QString failure; // why a document cannot be used, in the reader's language; empty when both were read
};
Airtime_Inputs Read_Airtime_Inputs(const QString& par_gen_path, const QString& access_path,
                                   const Language_Table& lang);
// The radio settings alone, for rules that are being edited: `rules` stays empty.
Airtime_Inputs Read_Airtime_Radio(const QString& par_gen_path, const Language_Table& lang);
Airtime_Report Compute_Airtime(const Airtime_Inputs& inputs, Airtime_Policy policy);

// What a budget is called in a sentence: "the 1 % duty cycle of band EU868",
// "the fair-use policy of The Things Network".
QString Duty_Cycle_Name(const Airtime_Report& report, const Language_Table& lang);
QString Fair_Use_Name(const Language_Table& lang);

// One finding in a sentence naming its rules, in the language of `lang`.
QString Airtime_Finding_Text(const Airtime_Finding& finding, const Airtime_Report& report,
                             const Language_Table& lang);

// The findings of the radio budget without a network policy but its advice,
// in sentences, as `check` and `build` warn with them: the worst case under
// adaptive data rate is advice that `airtime` gives, and the payload warning
// already names the rules that exceed the lowest data rate's payload.
QStringList Airtime_Warnings(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                             const LoRa_Access_Rules& rules, const Language_Table& lang);

// A time in milliseconds with its three decimals ("41.216").
QString Milliseconds_Text(std::int64_t us);

} // namespace sw
