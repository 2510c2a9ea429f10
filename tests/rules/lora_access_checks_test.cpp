// The checks of the LoRaWAN rules editor, with their exact messages.
#include "lang/language_table.h"
#include "rules/lora_access_checks.h"
#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace sw {
namespace {

namespace Up = LoRa_Access::Up;
namespace Down = LoRa_Access::Down;

using Fields = std::map<int, QString>; // column -> cell; other cells as a valid rule has them

using test::English;

// A rule that passes every check at the default payload of 51: Start Byte 0 lies in 0 to 1536,
// Number Byte 4 is at most 51 - 2 = 49, Time 60 lies in 30 to 86400 with On Timer "Y", and FPort 2
// lies in 1 to 223 when that check is on.
const Fields Valid_Uplink{{Up::Enable, "Y"},   {Up::StartByte, "0"}, {Up::NumByte, "4"},
                          {Up::OnChange, "N"}, {Up::OnCMD, "N"},     {Up::OnTimer, "Y"},
                          {Up::Time, "60"},    {Up::FPort, "2"},     {Up::Mnemonic, "m"}};
// The downlink counterpart: Start Byte 100, Number Byte 8 and FPort 3 each lie inside the ranges
// the downlink messages give, and the downlink grid has no timer columns.
const Fields Valid_Downlink{{Down::Enable, "Y"},
                            {Down::StartByte, "100"},
                            {Down::NumByte, "8"},
                            {Down::FPort, "3"},
                            {Down::Mnemonic, "d"}};

// Valid enabled rules in rows 1 to `row` of both grids, then the fields under
// test over row `row`.
void Fill(Rule_Rows& rows, const Fields& valid, const Fields& fields, int row) {
    // Every row up to and including `row` gets a valid rule, so the rows above the one under test
    // pass and none of them has the empty Start Byte that would end the list before it.
    for (int r = 1; r <= row; ++r) {
        for (const auto& [column, text] : valid)
            rows.Set_Cell(r, column, text);
    }
    // The case's fields go in last and overwrite the valid texts of that row only; an empty map
    // leaves the row valid.
    for (const auto& [column, text] : fields)
        rows.Set_Cell(row, column, text);
}

// One row of the table test: the cell texts to change in each grid, the exact message expected,
// and the inputs handed to the check.
struct Check_Case {
    const char* name;
    Fields uplink;
    Fields downlink;
    std::optional<QString> message; // nothing: every rule passes
    // The Max Payload Size; a rule's Number Byte may be at most this less 2, so 51 allows 49.
    int payload = 51;
    // False leaves FPort unchecked in both grids, so an empty or out-of-range FPort passes.
    bool fport_shown = false;
    // The grid row, counted from 1, that holds the fields under test; the message names it as one
    // less.
    int row = 1;
};

TEST(LoRa_Access_Checks, Table) {
    const QString E = "Error row 0"; // grid row 1 shows N 0
    const QString Up_Start = "!! [LoraWAN Uplink] Start Byte must be between 0 and 1536";
    // Ends after "between 0 and ": Per_Rule appends the limit and its explanation.
    const QString Up_Num = "!! [LoraWAN Uplink] Number Byte must be between 0 and ";
    const QString Up_Time = "!! [LoraWAN Uplink] Time (s) must be between 30 and 86400";
    const QString Up_Port = "!! [LoraWAN Uplink] FPort must be between 1 and 223";
    const QString Down_Start = "!! [LoraWAN Downlink] Start Byte must be between 0 and 1536";
    const QString Down_Num = "!! [LoraWAN Downlink] Number Byte must be between 0 and ";
    const QString Down_Port = "!! [LoraWAN Downlink] FPort must be between 1 and 223";
    // The limit of Number Byte, with the words Set Communication uses for it.
    const auto Per_Rule = [](qint64 payload) {
        // qint64 keeps the subtraction from overflowing: a payload of INT_MIN gives the limit
        // -2147483650 rather than a wrapped int, and a payload of 0 gives -2.
        return QString::number(payload - 2) + " (the Max per rule: the Max Payload Size " +
               QString::number(payload) + " less the 2 bytes the gateway adds)";
    };
    // The field each reason names: (grid, column), the downlink grid being 1.
    const std::vector<std::pair<QString, std::pair<int, int>>> Named_Cells{
        {"[LoraWAN Uplink] Start Byte ", {0, Up::StartByte}},
        {"[LoraWAN Uplink] Number Byte ", {0, Up::NumByte}},
        {"[LoraWAN Uplink] Time ", {0, Up::Time}},
        {"[LoraWAN Uplink] FPort ", {0, Up::FPort}},
        {"[LoraWAN Downlink] Start Byte ", {1, Down::StartByte}},
        {"[LoraWAN Downlink] Number Byte ", {1, Down::NumByte}},
        {"[LoraWAN Downlink] FPort ", {1, Down::FPort}},
    };
    // The cases test each bound at and just past its limit, then blanks (a leading blank is
    // accepted, a trailing one fails, Enable and On Timer are trimmed but must be upper-case "Y"),
    // number forms ("0x10" reads as 16, "$40" as 64), and order: uplink before downlink, then
    // Start Byte, Number Byte, Time, FPort within a rule, with only the first failure reported.
    const std::vector<Check_Case> cases{
        {"valid rules pass", {}, {}, std::nullopt},
        {"no payload size: every enabled rule fails with the limit -2", {}, {}, E + Up_Num + Per_Rule(0), 0},
        {"no payload size: the downlink fails alike", {{Up::Enable, "N"}}, {}, E + Down_Num + Per_Rule(0), 0},
        {"Num. Byte 49 of 51 passes", {{Up::NumByte, "49"}}, {{Down::NumByte, "49"}}, std::nullopt},
        {"Num. Byte 50 of 51 fails with 49", {{Up::NumByte, "50"}}, {}, E + Up_Num + Per_Rule(51)},
        {"downlink Num. Byte 50 of 51 fails with 49",
         {},
         {{Down::NumByte, "50"}},
         E + Down_Num + Per_Rule(51)},
        {"Start Byte and Num. Byte 0 pass",
         {{Up::StartByte, "0"}, {Up::NumByte, "0"}},
         {{Down::StartByte, "0"}, {Down::NumByte, "0"}},
         std::nullopt},
        {"Start Byte 1536 passes", {{Up::StartByte, "1536"}}, {{Down::StartByte, "1536"}}, std::nullopt},
        {"Start Byte 1537 fails", {{Up::StartByte, "1537"}}, {}, E + Up_Start},
        {"downlink Start Byte 1537 fails", {}, {{Down::StartByte, "1537"}}, E + Down_Start},
        {"negative Start Byte fails", {{Up::StartByte, "-1"}}, {}, E + Up_Start},
        {"Time 29 with On Timer fails", {{Up::Time, "29"}}, {}, E + Up_Time},
        {"Time 30 passes", {{Up::Time, "30"}}, {}, std::nullopt},
        {"Time 86400 passes", {{Up::Time, "86400"}}, {}, std::nullopt},
        {"Time 86401 fails", {{Up::Time, "86401"}}, {}, E + Up_Time},
        {"Time 29 without On Timer passes", {{Up::OnTimer, "N"}, {Up::Time, "29"}}, {}, std::nullopt},
        {"empty Time without On Timer passes", {{Up::OnTimer, ""}, {Up::Time, ""}}, {}, std::nullopt},
        {"On Timer is trimmed", {{Up::OnTimer, " Y "}, {Up::Time, ""}}, {}, E + Up_Time},
        {"On Timer \"y\" is not checked", {{Up::OnTimer, "y"}, {Up::Time, ""}}, {}, std::nullopt},
        {"hidden FPort is not checked", {{Up::FPort, ""}}, {{Down::FPort, "999"}}, std::nullopt},
        {"shown empty FPort fails", {{Up::FPort, ""}}, {}, E + Up_Port, 51, true},
        {"shown FPort 0 fails", {{Up::FPort, "0"}}, {}, E + Up_Port, 51, true},
        {"shown FPort 1 and 223 pass", {{Up::FPort, "1"}}, {{Down::FPort, "223"}}, std::nullopt, 51, true},
        {"shown FPort 224 fails", {{Up::FPort, "224"}}, {}, E + Up_Port, 51, true},
        {"shown downlink FPort empty fails", {}, {{Down::FPort, ""}}, E + Down_Port, 51, true},
        {"trailing blank fails", {{Up::NumByte, "12 "}}, {}, E + Up_Num + Per_Rule(51)},
        {"leading blank passes", {{Up::NumByte, " 12"}, {Up::StartByte, " 12"}}, {}, std::nullopt},
        {"trailing blank in Time fails", {{Up::Time, "60 "}}, {}, E + Up_Time},
        {"0x10 is 16 and passes", {{Up::NumByte, "0x10"}}, {}, std::nullopt},
        {"$40 is 64 and fails", {{Up::NumByte, "$40"}}, {}, E + Up_Num + Per_Rule(51)},
        {"Enable \"y\" is skipped",
         {{Up::Enable, "y"}, {Up::StartByte, "9999"}},
         {{Down::Enable, "y"}, {Down::NumByte, "x"}},
         std::nullopt},
        {"Enable \" Y \" is checked", {{Up::Enable, " Y "}, {Up::StartByte, "9999"}}, {}, E + Up_Start},
        {"disabled rules are not checked",
         {{Up::Enable, "N"}, {Up::NumByte, "abc"}},
         {{Down::Enable, ""}, {Down::StartByte, "-5"}},
         std::nullopt},
        {"uplink before downlink",
         {{Up::NumByte, "50"}},
         {{Down::StartByte, "1537"}},
         E + Up_Num + Per_Rule(51)},
        {"checks in their order",
         {{Up::StartByte, "1537"}, {Up::NumByte, "50"}, {Up::Time, "1"}},
         {},
         E + Up_Start},
        {"Num. Byte before Time", {{Up::NumByte, "50"}, {Up::Time, "1"}}, {}, E + Up_Num + Per_Rule(51)},
        {"Time before FPort", {{Up::Time, "1"}, {Up::FPort, ""}}, {}, E + Up_Time, 51, true},
        {"the message names grid row 3 by its N",
         {{Up::NumByte, "50"}},
         {},
         "Error row 2" + Up_Num + Per_Rule(51),
         51,
         false,
         3},
        {"the lowest payload size does not wrap", {}, {}, E + Up_Num + Per_Rule(INT_MIN), INT_MIN},
    };
    for (const Check_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set of grids per case, so no cell from a previous case carries over.
        LoRa_Access_Rules rules = New_LoRa_Access_Rules(256);
        // Both grids get the same row number; a case with no fields for one grid leaves that grid
        // valid.
        Fill(rules.uplink, Valid_Uplink, c.uplink, c.row);
        Fill(rules.downlink, Valid_Downlink, c.downlink, c.row);
        // Find_LoRa_Access_Failure gives the place of the first failure as well as its text, which
        // the checks below use.
        const std::optional<Rule_Failure> failure =
            Find_LoRa_Access_Failure(rules, c.payload, c.fport_shown, English());
        // Failure_Message turns the result into the optional text, so a passing case compares
        // std::nullopt with std::nullopt.
        EXPECT_EQ(Failure_Message(failure), c.message);
        // A passing case has no cell to check.
        if (!failure) continue;
        // The cell the window selects: the case's row, in the grid and the
        // column the reason names.
        EXPECT_EQ(failure->row, c.row);
        // {-1, -1} stays when the message names none of the fields, which makes the comparison
        // below fail.
        std::pair<int, int> named{-1, -1};
        for (const auto& [field, cell] : Named_Cells) {
            if (failure->message.contains(field)) named = cell;
        }
        // The grid is 0 for uplink and 1 for downlink, as in Named_Cells.
        EXPECT_EQ(std::pair(failure->grid, failure->column), named);
    }
}

// An empty or blank Start Byte ends a grid's list: rows below it are not checked even when they
// would fail.
TEST(LoRa_Access_Checks, TheRuleListEndsAtTheFirstEmptyStartByte) {
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(256);
    // Rows 1 to 3 are valid, but row 3 carries Number Byte 999, far over the limit of 49.
    Fill(rules.uplink, Valid_Uplink, {{Up::NumByte, "999"}}, 3);
    rules.uplink.Set_Cell(2, Up::StartByte, "  "); // ends the list before row 3
    // The downlink likewise holds a failing Number Byte in row 2, reached only if the list gets
    // that far.
    Fill(rules.downlink, Valid_Downlink, {{Down::NumByte, "999"}}, 2);
    rules.downlink.Set_Row_Texts(1, {"Y", "", "999", "", ""}); // an empty downlink list
    // Check_LoRa_Access takes the payload size and whether FPort is shown, and returns only the
    // message; with both lists ended early it returns nothing.
    EXPECT_EQ(Check_LoRa_Access(rules, 51, true, English()), std::nullopt);
    // With Start Byte 7 the uplink list runs on to row 3, whose 999 is reported as row 2.
    rules.uplink.Set_Cell(2, Up::StartByte, "7");
    EXPECT_EQ(
        Check_LoRa_Access(rules, 51, true, English()),
        QString("Error row 2!! [LoraWAN Uplink] Number Byte must be between 0 and 49 (the Max per rule: "
                "the Max Payload Size 51 less the 2 bytes the gateway adds)"));
}

// This overload takes a LoRa_Access_Limits, the two values read from ParGen.xml, in place of the
// payload size and the FPort flag.
TEST(LoRa_Access_Checks, TheParGenValuesDecideTheLimitAndTheFPortCheck) {
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(223);
    // An empty FPort and Number Byte 20 let each step below trip a different check.
    Fill(rules.uplink, Valid_Uplink, {{Up::FPort, ""}, {Up::NumByte, "20"}}, 1);
    // A default LoRa_Access_Limits has FPortFixed true, since the empty FPort passes until it is
    // set false below.
    LoRa_Access_Limits limits;
    // 22 - 2 = 20, so Number Byte 20 sits exactly at the limit and passes.
    limits.MaxPayloadSize = 22;
    EXPECT_EQ(Check_LoRa_Access(rules, limits, English()), std::nullopt);
    // A variable FPort turns the FPort check on, and the empty FPort now fails.
    limits.FPortFixed = false;
    EXPECT_EQ(Check_LoRa_Access(rules, limits, English()),
              QString("Error row 0!! [LoraWAN Uplink] FPort must be between 1 and 223"));
    // 21 gives a limit of 19; Number Byte is checked before FPort, so its message replaces the
    // FPort one.
    limits.MaxPayloadSize = 21;
    EXPECT_EQ(
        Check_LoRa_Access(rules, limits, English()),
        QString("Error row 0!! [LoraWAN Uplink] Number Byte must be between 0 and 19 (the Max per rule: "
                "the Max Payload Size 21 less the 2 bytes the gateway adds)"));
}

} // namespace
} // namespace sw
