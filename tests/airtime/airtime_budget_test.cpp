/*
 * Runs Compute_Airtime on hand-built rule lists and checks what it reports. Each case gives a band
 * name, a data rate, the adaptive-data-rate flag, the rules and a policy. The report's findings
 * are cut down to kind, rows and data rate, and their order matters. The case also sets whether
 * the report is refused. A second test checks the per-rule and per-report costs against worked
 * figures, and a third checks which rows of an uplink table Enabled_Uplink_Rules keeps and how it
 * reads their cells.
 */
#include "airtime/airtime_budget.h"
#include "rules/lora_access_document.h"

#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace sw {
namespace {

using Kind = Airtime_Finding_Kind;

// Fields in aggregate order: row, data bytes, three flags, period in seconds; the third flag is
// the timer flag, as the expected rules of the table-reading test show.
Uplink_Rule Timer(int row, int num_byte, std::int64_t period_s) {
    return {row, num_byte, false, false, true, period_s};
}
// The first flag alone marks a change rule; its period stays at 30 s, the value an empty Time cell
// reads as.
Uplink_Rule On_Change(int row, int num_byte) {
    return {row, num_byte, true, false, false, 30};
}
// The second flag alone marks a command rule, again with the 30 s period.
Uplink_Rule On_Command(int row, int num_byte) {
    return {row, num_byte, false, true, false, 30};
}

// Only kind, rows and data rate are compared, so a change to a finding's other fields or its
// sentence does not break the case tables; the defaulted == compares them in that order.
struct Found {
    Kind kind;
    std::vector<int> rows;
    int data_rate;
    bool operator==(const Found&) const = default;
};
// Lets gtest print both sides of a failed vector comparison; the kind is printed as its enum
// number.
std::ostream& operator<<(std::ostream& os, const Found& f) {
    os << "kind " << static_cast<int>(f.kind) << " DR" << f.data_rate << " rows";
    for (int r : f.rows)
        os << " " << r;
    return os;
}

// Keeps the report's order, so each case must list its findings in the order Compute_Airtime emits
// them.
std::vector<Found> Kinds(const Airtime_Report& report) {
    std::vector<Found> found;
    for (const Airtime_Finding& f : report.findings)
        found.push_back({f.kind, f.rows, f.data_rate});
    return found;
}

// Frames of a 1-byte rule (16 bytes PHY): SF7/125 51.456 ms, SF12/125
// 1318.912 ms; a 20-byte rule at SF10/125 (35 bytes PHY) 493.568 ms.
TEST(Airtime_Budget, FindingsByBandDataRateAndPolicy) {
    // refused is what report.Refused() must give; findings lists the expected findings in emission
    // order.
    struct Case {
        const char* name;
        const char* band;
        int data_rate;
        bool adr;
        Airtime_Policy policy;
        std::vector<Uplink_Rule> rules;
        std::vector<Found> findings;
        bool refused;
    };
    const Airtime_Policy none = Airtime_Policy::None;
    const Airtime_Policy ttn = Airtime_Policy::TTN;
    // EU868 DR5 is SF7/125 and DR0 SF12/125. The 1 % duty cycle allows 864 s of the 86400 s in a
    // day. At SF12 the wait after a 1318.912 ms frame is 99 × 1.318912 = 130.6 s, which is longer
    // than 30 s. That frame 2880 times a day is 3798 s. With the 200 s period each rule costs 432
    // × 1.318912 = 569.8 s, and the two together make 1139.6 s, more than 864 s. Only the combined
    // finding names both rows. The adaptive-data-rate findings, Dwell_Time_If_Set and
    // Unknown_Data_Rate leave the report unrefused.
    const Case cases[] = {
        {"EU868 SF7, 30 s: 148 s a day keeps the 1 % duty cycle",
         "EU868",
         5,
         false,
         none,
         {Timer(0, 1, 30)},
         {},
         false},
        {"the same over the 30 s of fair use",
         "EU868",
         5,
         false,
         ttn,
         {Timer(0, 1, 30)},
         {{Kind::Over_Fair_Use, {0}, 5}},
         true},
        {"EU868 SF12, 30 s: waits 130.6 s after each frame, 3798 s a day",
         "EU868",
         0,
         false,
         none,
         {Timer(0, 1, 30), On_Change(1, 1)},
         {{Kind::Period_Too_Short, {0}, 0}, {Kind::Over_Duty_Cycle, {0}, 0}},
         true},
        {"EU868 SF12, 200 s: the wait fits, the sum of two rules does not",
         "EU868",
         0,
         false,
         none,
         {Timer(0, 1, 200), Timer(3, 1, 200)},
         {{Kind::Over_Duty_Cycle, {0, 3}, 0}},
         true},
        {"EU868 SF7 with ADR: the worst case at DR0 is advice",
         "EU868",
         5,
         true,
         none,
         {Timer(2, 1, 60)},
         {{Kind::Adr_Period, {2}, 0}, {Kind::Adr_Over_Budget, {2}, 0}},
         false},
        {"US915 DR8 is for downlinks",
         "US915",
         8,
         false,
         none,
         {Timer(0, 1, 30), On_Change(1, 5)},
         {{Kind::Downlink_Only, {0}, 8}, {Kind::Downlink_Only, {1}, 8}},
         true},
        {"US915-Hybrid DR13 likewise",
         "US915-Hybrid",
         13,
         false,
         none,
         {On_Command(4, 1)},
         {{Kind::Downlink_Only, {4}, 13}},
         true},
        {"AU915 DR12 likewise",
         "AU915",
         12,
         false,
         none,
         {On_Command(4, 1)},
         {{Kind::Downlink_Only, {4}, 12}},
         true},
        {"US915 DR0 within the payload keeps the 400 ms dwell time",
         "US915",
         0,
         false,
         none,
         {Timer(0, 9, 30)},
         {},
         false},
        {"US915 DR0 beyond it does not",
         "US915",
         0,
         false,
         none,
         {Timer(0, 20, 30)},
         {{Kind::Dwell_Time, {0}, 0}},
         true},
        {"AU915 DR0: dwell time on until the network lifts it",
         "AU915",
         0,
         false,
         none,
         {On_Change(0, 1)},
         {{Kind::Dwell_Time, {0}, 0}},
         true},
        {"AS923 DR0: dwell time only where the network sets it",
         "AS923",
         0,
         false,
         none,
         {On_Change(0, 1)},
         {{Kind::Dwell_Time_If_Set, {0}, 0}},
         false},
        {"AS923 DR5 with ADR: DR0 would break it",
         "AS923",
         5,
         true,
         none,
         {On_Change(0, 1)},
         {{Kind::Adr_Dwell_Time, {0}, 0}},
         false},
        {"KR920 and IN865 set no duty cycle", "KR920", 0, false, none, {Timer(0, 1, 30)}, {}, false},
        {"IN865 FSK", "IN865", 7, false, none, {Timer(0, 200, 30)}, {}, false},
        {"a data rate the band lacks",
         "EU868",
         9,
         false,
         none,
         {Timer(0, 1, 30)},
         {{Kind::Unknown_Data_Rate, {}, 9}},
         false},
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since all cases run in one test.
        SCOPED_TRACE(c.name);
        const Airtime_Report report =
            Compute_Airtime(QString::fromLatin1(c.band), c.data_rate, c.adr, c.rules, c.policy);
        EXPECT_EQ(Kinds(report), c.findings);
        EXPECT_EQ(report.Refused(), c.refused);
        // Every value of a finding's sentence filled in.
        static const QRegularExpression Unfilled(QStringLiteral("%\\d"));
        for (const Airtime_Finding& f : report.findings)
            EXPECT_FALSE(Airtime_Finding_Text(f, report, test::English()).contains(Unfilled));
    }
}

TEST(Airtime_Budget, CostsOfTimerAndEventRules) {
    // EU868 DR5: a 1-byte rule every 30 s, 2880 frames of 51.456 ms a day,
    // leaves 864 - 148.193 s a day (36 - 6.175 s an hour) to an event rule.
    const Airtime_Report report =
        Compute_Airtime(QStringLiteral("EU868"), 5, true,
                        {Timer(0, 1, 30), On_Change(1, 1), On_Command(2, 1)}, Airtime_Policy::None);
    // The rule with the timer flag comes first, followed by the change rule and then the command
    // rule, in the order given.
    ASSERT_EQ(report.rules.size(), 3u);
    const Rule_Airtime& timer = report.rules[0];
    // 1 data byte plus the 2 bytes every rule frame carries makes 3; adding the frame overhead
    // gives 16 bytes PHY.
    EXPECT_EQ(timer.frame_payload, 3);
    EXPECT_EQ(timer.phy_payload, 16);
    EXPECT_EQ(timer.toa_us, 51456);
    // With adaptive data rate on, the cost at the lowest rate, SF12 at 1318.912 ms, is given
    // beside the DR5 figure.
    EXPECT_EQ(timer.lowest_toa_us, 1318912);
    // 86400 / 30 = 2880 frames; 2880 × 0.051456 s = 148.19328 s.
    EXPECT_DOUBLE_EQ(timer.uplinks_per_day, 2880);
    EXPECT_NEAR(timer.airtime_per_day_s, 148.19328, 1e-9);
    // A timer rule gets no event allowance, so its optional count stays empty.
    EXPECT_FALSE(timer.events_per_day);
    EXPECT_NEAR(report.timer_airtime_per_day_s, 148.19328, 1e-9);
    EXPECT_EQ(report.duty_cycle_budget_s, 864.0);
    // An hour leaves 36 − 6.175 = 29.825 s, and 29.825 / 0.051456 = 579.6, rounded down to 579. A
    // day leaves 864 − 148.193 = 715.807 s, and 715.807 / 0.051456 = 13911.
    EXPECT_EQ(report.rules[1].events_per_hour, 579);
    EXPECT_EQ(report.rules[1].events_per_day, 13911);

    // Without timer rules, under fair use: 30 s a day of 51.456 ms frames,
    // and a command rule no more often than the 10 downlinks a day.
    const Airtime_Report fair = Compute_Airtime(QStringLiteral("EU868"), 5, false,
                                                {On_Change(1, 1), On_Command(2, 1)}, Airtime_Policy::TTN);
    // 30 / 0.051456 = 583.0, giving 583 a day. The hourly count is no larger than that, although
    // the 36 s of an hour alone would allow 699.
    EXPECT_EQ(fair.rules[0].events_per_day, 583);
    EXPECT_EQ(fair.rules[0].events_per_hour, 583);
    // A command rule is capped at the policy's 10 downlinks a day rather than by its airtime.
    EXPECT_EQ(fair.rules[1].events_per_day, 10);

    // No duty cycle and no policy: no limit to tell.
    const Airtime_Report free =
        Compute_Airtime(QStringLiteral("IN865"), 5, false, {On_Change(1, 1)}, Airtime_Policy::None);
    // IN865 has no duty cycle, and without a policy both counts stay empty.
    EXPECT_FALSE(free.rules[0].events_per_hour);
    EXPECT_FALSE(free.rules[0].events_per_day);
}

TEST(Airtime_Budget, RulesAreReadAsTheImageCompilerReadsThem) {
    namespace Up = LoRa_Access::Up;
    // Each row gets all five cells, so only the cell under test differs between the rows.
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(LoRa_Access::Fixed_Port_Rows);
    const auto set = [&](int row, const char* enable, const char* num_byte, const char* on_timer,
                         const char* time) {
        rules.uplink.Set_Cell(row, Up::Enable, QString::fromLatin1(enable));
        rules.uplink.Set_Cell(row, Up::StartByte, QStringLiteral("0"));
        rules.uplink.Set_Cell(row, Up::NumByte, QString::fromLatin1(num_byte));
        rules.uplink.Set_Cell(row, Up::OnTimer, QString::fromLatin1(on_timer));
        rules.uplink.Set_Cell(row, Up::Time, QString::fromLatin1(time));
    };
    set(1, "Y", "4", "Y", "60");
    set(2, "N", "4", "Y", "60");  // disabled
    set(3, "Y", "x", "Y", "60");  // no Number Byte
    set(4, "Y", "8", "y", "");    // an empty Time: 30 s
    set(5, "Y", "2", " Y", "90"); // a flag with a blank is not set
    // Table row 1 comes back as rule row 0. The disabled row and the row with "x" bytes are
    // dropped. A lowercase "y" counts as set, an empty Time reads as 30, and " Y" leaves the timer
    // flag off while the row is still kept with its 90 s.
    const std::vector<Uplink_Rule> expected = {
        {0, 4, false, false, true, 60}, {3, 8, false, false, true, 30}, {4, 2, false, false, false, 90}};
    EXPECT_EQ(Enabled_Uplink_Rules(rules), expected);
}

} // namespace
} // namespace sw
