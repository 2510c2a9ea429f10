// Receive rules proposed from a log: only untaken identifiers of data frames,
// bytes at free positions, and the grid rows they fill.
#include "lang/language_table.h"
#include "replay/propose_rules.h"
#include "rules/can_rec_document.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

constexpr std::uint16_t N = No_Position;

Log_Identifiers Seen(const char* log) {
    Log_Identifiers seen;
    const Status read = Read_Can_Log(QByteArray(log), QStringLiteral("x.log"), [&seen](const Can_Frame& f) {
        seen.Add(f);
        return Status();
    });
    EXPECT_TRUE(read.Ok());
    return seen;
}

// A log of many identifiers, or of one seen very often, is counted in bounded
// memory: the first identifiers, and the first periods of each.
TEST(Log_Identifiers, CountsInBoundedMemory) {
    Log_Identifiers seen;
    Can_Frame f;
    f.interface = "can0";
    f.extended = true;
    f.length = 1;
    for (std::uint32_t id = 0; id < Max_Counted_Identifiers + 2; ++id) {
        f.id = id;
        seen.Add(f);
    }
    EXPECT_EQ(seen.Identifiers().size(), Max_Counted_Identifiers);
    EXPECT_EQ(seen.Identifiers().count(Key_Of(static_cast<std::uint32_t>(Max_Counted_Identifiers), true)),
              0U);
    f.id = 0;
    const auto more = static_cast<std::int64_t>(Log_Identifiers::Max_Periods) + 1;
    for (std::int64_t i = 1; i <= more; ++i) {
        f.time_us = i * 1000;
        seen.Add(f);
    }
    const Log_Identifiers::Seen& first = seen.Identifiers().at(Key_Of(0, true));
    EXPECT_EQ(first.count, more + 1);
    EXPECT_EQ(first.periods_us.size(), Log_Identifiers::Max_Periods);
    EXPECT_EQ(first.last_us, more * 1000);
}

class Propose : public ::testing::Test {
  protected:
    void SetUp() override { lang.Set_Default_Lang(); }
    Language_Table lang;
};

TEST_F(Propose, ProposesUntakenIdentifiersAtFreePositions) {
    Replay_Rules rules;
    rules.receive = {{1, 0x181, false, 2, {0, 1, N, N, N, N, N, N}, 0}};
    rules.uplink = {{0, 10, 2, 2}};                                // uses 10 and 11
    const Log_Identifiers seen = Seen("(0.000) can0 181#0102\n"    // taken
                                      "(0.010) can0 12345678#01\n" // 29-bit
                                      "(0.020) can0 300#010203\n"
                                      "(0.030) can0 300#R\n"        // remote: not counted
                                      "(0.040) can0 400##1010203\n" // CAN FD only: no rule
                                      "(0.120) can0 300#01020304\n"
                                      "(0.220) can0 300#01\n"
                                      "(0.250) can0 12345678#02\n");
    const auto proposed = Propose_Receive_Rules(seen, rules, 9, lang);
    ASSERT_TRUE(proposed.Ok());
    const std::vector<Proposed_Receive_Rule>& p = proposed.Value();
    ASSERT_EQ(p.size(), 2u);
    // 0x300 first (11 bits), 4 bytes, around the positions the uplink rule uses.
    EXPECT_EQ(p[0].CobID_Text(), QStringLiteral("0x300"));
    EXPECT_EQ(p[0].dimension, 4);
    EXPECT_EQ(p[0].positions, (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(p[0].count, 3);
    EXPECT_EQ(p[0].median_period_us, 100000);
    EXPECT_EQ(p[0].mnemonic, QStringLiteral("seen 3 times, typical period 100.000 ms"));
    EXPECT_EQ(p[1].CobID_Text(), QStringLiteral("0x12345678"));
    EXPECT_TRUE(p[1].extended);
    EXPECT_EQ(p[1].positions, (std::vector<int>{16}));
    EXPECT_EQ(p[1].median_period_us, 240000);

    // By default after the highest position in use that a receive rule could
    // take: a downlink range past them does not push the proposals out.
    rules.downlink = {{0, 2500, 4, 3}};
    const auto by_default = Propose_Receive_Rules(seen, rules, std::nullopt, lang);
    ASSERT_TRUE(by_default.Ok()) << by_default.Failure().entry;
    EXPECT_EQ(by_default.Value()[0].positions.front(), 12);

    // No room below the last position the receive grid offers.
    const auto full = Propose_Receive_Rules(seen, rules, CAN_Rec::MAX_Byte - 1, lang);
    ASSERT_FALSE(full.Ok());
    EXPECT_EQ(full.Failure().entry, Propose_Entry::No_Room);
}

TEST_F(Propose, AppendsAfterTheListAndPassesTheReceiveChecks) {
    const auto proposed =
        Propose_Receive_Rules(Seen("(1.0) can0 7FF#0102\n(1.0) can0 18FF0001#01"), Replay_Rules{}, 40, lang);
    ASSERT_TRUE(proposed.Ok());
    Rule_Rows rows = New_CAN_Receive_Rows();
    rows.Set_Row_Texts(1, {"Y", "0x181", "2.0A (11 bits)", "1", "0", "0"});
    ASSERT_TRUE(Append_Proposals(proposed.Value(), rows).Ok());
    EXPECT_EQ(Rule_List_End(rows), 3);
    EXPECT_EQ(rows.Row_Texts(2).mid(0, 8),
              (QStringList{"Y", "0x7FF", "2.0A (11 bits)", "2", "0", "40", "41", "None"}));
    EXPECT_EQ(rows.Row_Texts(3).value(CAN_Rec::Mnemonic - 1), QStringLiteral("seen once"));
    EXPECT_EQ(Check_CAN_Receive(rows, lang), std::nullopt);

    // A list with too little room is left as it is.
    Rule_Rows small = New_CAN_Receive_Rows();
    small.Set_Row_Count(1);
    const Status refused = Append_Proposals(proposed.Value(), small);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Failure().entry, Propose_Entry::Grid_Full);
    EXPECT_FALSE(small.Row_Used(1));
}

} // namespace
} // namespace sw
