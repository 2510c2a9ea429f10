// The checks of the CAN receive and transmit editors, with their exact messages.
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace sw {
namespace {

using Fields = std::map<int, QString>; // column -> cell; other cells as a valid rule has them

using test::English;

// A valid enabled rule in every row before `row`, then the rule under test.
Rule_Rows Rows_With(Rule_Rows rows, const Fields& valid, const Fields& fields, int row) {
    // The valid cells go into every row up to and including `row`, so an earlier row never stops
    // or fails the check before it reaches the rule under test. Example: row 3 gives rows 1, 2 and
    // 3 the valid cells.
    for (int r = 1; r <= row; ++r) {
        for (const auto& [column, text] : valid)
            rows.Set_Cell(r, column, text);
    }
    // The case's own cells are written last, so they override the valid values only in the row
    // under test.
    for (const auto& [column, text] : fields)
        rows.Set_Cell(row, column, text);
    return rows;
}

// One row of a check table: a name for SCOPED_TRACE, the cells that differ from a valid rule, the
// expected message, and the 1-based grid row that holds the rule.
struct Check_Case {
    const char* name;
    Fields fields;
    std::optional<QString> message; // nothing: the rule passes
    // The default row 1 matches the "Error row 1" prefix that most cases build their message from.
    int row = 1;
};

// The columns named in the reasons of the checks ("!! CobID ...", "!! Byte3 ...").
using Named_Columns = std::vector<std::pair<QString, int>>;
// Example: byte1 = R::Byte1 maps "!! Byte3 " to R::Byte1 + 2. The trailing blank in each key makes
// contains() match a whole column name, so "!! Time " cannot match a reason that begins "!!
// TimeOut".
Named_Columns With_Bytes(Named_Columns names, int byte1) {
    for (int k = 0; k < 8; ++k)
        names.emplace_back(QStringLiteral("!! Byte%1 ").arg(k + 1), byte1 + k);
    return names;
}

// The failure has the case's message, and the cell it points at is the case's
// row and the column its reason names.
void Expect_Failure(const std::optional<Rule_Failure>& failure, const Check_Case& c,
                    const Named_Columns& names) {
    // The message is compared first and covers both outcomes, because a passing case expects no
    // message at all.
    EXPECT_EQ(Failure_Message(failure), c.message);
    // A passing rule has no cell to check.
    if (!failure) return;
    EXPECT_EQ(failure->row, c.row);
    // If no key occurs in the reason, named stays -1, and the failure must then point at column
    // -1.
    int named = -1;
    // There is no break, so if several keys matched, the last one would decide the column.
    for (const auto& [name, column] : names) {
        if (failure->message.contains(name)) named = column;
    }
    EXPECT_EQ(failure->column, named);
    // Every case expects the failure in grid 0.
    EXPECT_EQ(failure->grid, 0);
}

namespace R = CAN_Rec;
// This rule passes every receive check. It has an 11-bit type, a CobID inside 0..2047 and
// Dimension 8, so all eight bytes are checked. Byte2 to Byte8 keep the new row's empty text, which
// the byte check skips.
const Fields Valid_Receive{{R::Enable, "Y"},    {R::CobID, "100"}, {R::Type, "2.0A (11 bits)"},
                           {R::Dimension, "8"}, {R::TimeOut, "0"}, {R::Byte1, "None"}};

TEST(CAN_Receive_Checks, Table) {
    // The row prefix runs straight into the reason with no separator, as in "Error row 1!! CobID
    // ...".
    const QString E = "Error row 1";
    const Named_Columns Receive_Names = With_Bytes(
        {{"!! CobID ", R::CobID}, {"!! Dimension ", R::Dimension}, {"!! TimeOut ", R::TimeOut}}, R::Byte1);
    // The rules these cases pin down are as follows. The CobID limit is 0..2047 for 11 bits and
    // 0..536870911 (0x1FFFFFFF) for 29 bits, and an empty Type counts as 11 bits. A CobID written
    // with 0x, 0X or $ gets its bounds in hexadecimal, while anything else, even a non-number,
    // gets decimal bounds. A leading blank passes and a trailing blank fails. The checks run in
    // the order CobID, Dimension, TimeOut, bytes. Bytes past Dimension are skipped, "None" must
    // match exactly, and Enable is trimmed and read in any case.
    const std::vector<Check_Case> cases{
        {"a valid rule passes", {}, std::nullopt},
        {"11-bit CobID 2047 passes", {{R::CobID, "2047"}}, std::nullopt},
        {"11-bit CobID 2048 fails", {{R::CobID, "2048"}}, E + "!! CobID must be between 0 and 2047"},
        {"hexadecimal 0x7FF passes", {{R::CobID, "0x7FF"}}, std::nullopt},
        {"hexadecimal 0x800 fails in hexadecimal",
         {{R::CobID, "0x800"}},
         E + "!! CobID must be between 0x000 and 0x7FF"},
        {"hexadecimal $800 fails in hexadecimal",
         {{R::CobID, " $800"}},
         E + "!! CobID must be between 0x000 and 0x7FF"},
        {"29-bit CobID 4096 passes", {{R::Type, "2.0B (29 bits)"}, {R::CobID, "4096"}}, std::nullopt},
        {"29-bit CobID 0x1FFFFFFF passes",
         {{R::Type, " 2.0B (29 bits) "}, {R::CobID, "0x1FFFFFFF"}},
         std::nullopt},
        {"29-bit CobID 536870912 fails in decimal",
         {{R::Type, "2.0B (29 bits)"}, {R::CobID, "536870912"}},
         E + "!! CobID must be between 0 and 536870911"},
        {"29-bit CobID 0x20000000 fails in hexadecimal",
         {{R::Type, "2.0B (29 bits)"}, {R::CobID, "0x20000000"}},
         E + "!! CobID must be between 0x00000000 and 0x1FFFFFFF"},
        {"29-bit CobID text that is no number fails in decimal",
         {{R::Type, "2.0B (29 bits)"}, {R::CobID, "x"}},
         E + "!! CobID must be between 0 and 536870911"},
        {"empty Type is checked as the 11-bit frame it becomes",
         {{R::Type, ""}, {R::CobID, "4096"}},
         E + "!! CobID must be between 0 and 2047"},
        {"empty Type with 2047 passes", {{R::Type, ""}, {R::CobID, "2047"}}, std::nullopt},
        {"negative CobID fails", {{R::CobID, "-1"}}, E + "!! CobID must be between 0 and 2047"},
        {"CobID with a trailing blank fails", {{R::CobID, "12 "}}, E + "!! CobID must be between 0 and 2047"},
        {"CobID is checked before Dimension",
         {{R::CobID, "x"}, {R::Dimension, ""}},
         E + "!! CobID must be between 0 and 2047"},
        {"empty Dimension fails", {{R::Dimension, ""}}, E + "!! Dimension must be between 1 and 8"},
        {"Dimension 0 fails", {{R::Dimension, "0"}}, E + "!! Dimension must be between 1 and 8"},
        {"Dimension 9 fails", {{R::Dimension, "9"}}, E + "!! Dimension must be between 1 and 8"},
        {"TimeOut must be typed",
         {{R::TimeOut, ""}},
         E + "!! TimeOut must be between 0 and 100000000 milliseconds"},
        {"TimeOut 100000000 passes", {{R::TimeOut, "100000000"}}, std::nullopt},
        {"TimeOut 100000001 fails",
         {{R::TimeOut, "100000001"}},
         E + "!! TimeOut must be between 0 and 100000000 milliseconds"},
        {"Byte3 beyond Dimension 2 is not checked",
         {{R::Dimension, "2"}, {R::Byte1 + 2, "abc"}},
         std::nullopt},
        {"Byte3 within Dimension 3 fails",
         {{R::Dimension, "3"}, {R::Byte1 + 2, "abc"}},
         E + "!! Byte3 must be between 0 and 1999 or None"},
        {"Byte1 1999 passes", {{R::Byte1, "1999"}}, std::nullopt},
        {"Byte1 2000 fails with the limit 1999",
         {{R::Byte1, "2000"}},
         E + "!! Byte1 must be between 0 and 1999 or None"},
        {"Byte8 within Dimension 8 is checked",
         {{R::Byte1 + 7, "5000"}},
         E + "!! Byte8 must be between 0 and 1999 or None"},
        {"empty and None bytes are not checked", {{R::Byte1, ""}, {R::Byte1 + 1, " None "}}, std::nullopt},
        {"None is compared in exact case",
         {{R::Byte1 + 1, "none"}},
         E + "!! Byte2 must be between 0 and 1999 or None"},
        {"a byte with a leading blank passes", {{R::Byte1, " 12"}}, std::nullopt},
        {"a byte with a trailing blank fails",
         {{R::Byte1, "12 "}},
         E + "!! Byte1 must be between 0 and 1999 or None"},
        {"a disabled rule is not checked",
         {{R::Enable, "N"}, {R::CobID, "99999"}, {R::Dimension, ""}},
         std::nullopt},
        {"Enable is read in any case",
         {{R::Enable, " y"}, {R::Dimension, ""}},
         E + "!! Dimension must be between 1 and 8"},
        {"the message names the grid row",
         {{R::Dimension, "0"}},
         "Error row 3!! Dimension must be between 1 and 8",
         3},
    };
    // Each case gets fresh rows, so no case's cells leak into the next one.
    for (const Check_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rule_Rows rows = Rows_With(New_CAN_Receive_Rows(), Valid_Receive, c.fields, c.row);
        Expect_Failure(Find_CAN_Receive_Failure(rows, English()), c, Receive_Names);
    }
}

// A new list has Enable "Y" in every row and an empty CobID. The first empty CobID ends the list,
// so no row after it is checked.
TEST(CAN_Receive_Checks, NewRuleEndsTheListUntilItsCobIDIsTyped) {
    Rule_Rows rows = New_CAN_Receive_Rows(); // every row: Enable "Y", the rest empty
    rows.Set_Cell(3, R::CobID, "99999");     // below the gap: never checked
    // Check_CAN_Receive returns only the message text, while Find_CAN_Receive_Failure also gives
    // the row and column.
    EXPECT_EQ(Check_CAN_Receive(rows, English()), std::nullopt);
    rows.Set_Cell(1, R::CobID, "5");
    // Once row 1 has a CobID it counts as a rule, and its empty fields are reported one at a time
    // in check order.
    EXPECT_EQ(Check_CAN_Receive(rows, English()), QString("Error row 1!! Dimension must be between 1 and 8"));
    rows.Set_Cell(1, R::Dimension, "1");
    EXPECT_EQ(Check_CAN_Receive(rows, English()),
              QString("Error row 1!! TimeOut must be between 0 and 100000000 milliseconds"));
    rows.Set_Cell(1, R::TimeOut, "0");
    // Row 1 now passes, and row 2's empty CobID still ends the list, so the 99999 in row 3 is
    // still never checked.
    EXPECT_EQ(Check_CAN_Receive(rows, English()), std::nullopt);
}

namespace S = CAN_Send;
// OnChange "Y" gives the rule a sending condition without OnTimer, so the empty Time passes.
const Fields Valid_Transmit{{S::Enable, "Y"},    {S::CobID, "100"},  {S::Type, "2.0A (11 bits)"},
                            {S::Dimension, "8"}, {S::OnChange, "Y"}, {S::OnCMD, "N"},
                            {S::OnTimer, "N"},   {S::Time, ""},      {S::Byte1, "None"}};

// Compared with the receive checks, Time here is checked only when OnTimer reads "Y" after
// trimming, in any case. Time is checked before the bytes, the byte limit is 3399, and the first
// failing byte in column order is the one named. Row 512 is the last row of the grid.
TEST(CAN_Transmit_Checks, Table) {
    const QString E = "Error row 1";
    const Named_Columns Transmit_Names = With_Bytes(
        {{"!! CobID ", S::CobID}, {"!! Dimension ", S::Dimension}, {"!! Time ", S::Time}}, S::Byte1);
    // All the Time cases expect this one reason.
    const QString Time = "!! Time must be between 0 and 100000000 milliseconds";
    const std::vector<Check_Case> cases{
        {"a valid rule passes", {}, std::nullopt},
        {"no sending condition at all passes",
         {{S::OnChange, "N"}, {S::OnCMD, ""}, {S::OnTimer, ""}},
         std::nullopt},
        {"11-bit CobID 2048 fails", {{S::CobID, "2048"}}, E + "!! CobID must be between 0 and 2047"},
        {"29-bit CobID 536870912 fails in decimal",
         {{S::Type, "2.0B (29 bits)"}, {S::CobID, "536870912"}},
         E + "!! CobID must be between 0 and 536870911"},
        {"11-bit CobID 0X800 fails in hexadecimal",
         {{S::CobID, "0X800"}},
         E + "!! CobID must be between 0x000 and 0x7FF"},
        {"empty Type is checked as 11-bit",
         {{S::Type, ""}, {S::CobID, "4096"}},
         E + "!! CobID must be between 0 and 2047"},
        {"Dimension 9 fails", {{S::Dimension, "9"}}, E + "!! Dimension must be between 1 and 8"},
        {"without OnTimer an empty Time passes", {{S::Time, ""}}, std::nullopt},
        {"with OnTimer an empty Time fails", {{S::OnTimer, "Y"}, {S::Time, ""}}, E + Time},
        {"OnTimer is trimmed and read in any case", {{S::OnTimer, " y "}, {S::Time, "-5"}}, E + Time},
        {"with OnTimer Time 0 passes", {{S::OnTimer, "Y"}, {S::Time, "0"}}, std::nullopt},
        {"Time 100000001 fails", {{S::OnTimer, "Y"}, {S::Time, "100000001"}}, E + Time},
        {"Time is checked before the bytes", {{S::OnTimer, "Y"}, {S::Time, ""}, {S::Byte1, "x"}}, E + Time},
        {"Byte1 3399 passes", {{S::Byte1, "3399"}}, std::nullopt},
        {"Byte1 3400 fails with the limit 3399",
         {{S::Byte1, "3400"}},
         E + "!! Byte1 must be between 0 and 3399 or None"},
        {"Dimension 8 checks Byte8",
         {{S::Byte1 + 7, "abc"}},
         E + "!! Byte8 must be between 0 and 3399 or None"},
        {"Dimension 1 checks only Byte1",
         {{S::Dimension, "1"}, {S::Byte1 + 1, "abc"}, {S::Byte1 + 7, "-1"}},
         std::nullopt},
        {"the first failing byte is named",
         {{S::Byte1 + 3, "4000"}, {S::Byte1 + 5, "x"}},
         E + "!! Byte4 must be between 0 and 3399 or None"},
        {"Enable after trimming, any case", {{S::Enable, "n"}, {S::CobID, "-1"}}, std::nullopt},
        {"the message names the grid row",
         {{S::Byte1 + 6, "9999"}},
         "Error row 512!! Byte7 must be between 0 and 3399 or None",
         512},
    };
    for (const Check_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rule_Rows rows = Rows_With(New_CAN_Transmit_Rows(), Valid_Transmit, c.fields, c.row);
        Expect_Failure(Find_CAN_Transmit_Failure(rows, English()), c, Transmit_Names);
    }
}

// The row prefix and the two parts of the byte reason come from the table, with the row number 2
// and the limit 3399 put between them. The expected text shows that the blanks inside the ¶ marks
// are kept.
TEST(CAN_Checks, MessagesFollowTheLanguageTable) {
    Language_Table lang;
    lang.Set_Default_Lang();
    lang.Apply_Lines(QStringLiteral("STR3447 = ¶Riga ¶\nSTR3453 = ¶ o None¶\nSTR3452 = ¶!! Byte1 tra 0 e ¶"));
    // Byte1 3400 is one over the transmit limit, in row 2 behind a valid row 1.
    Rule_Rows rows = Rows_With(New_CAN_Transmit_Rows(), Valid_Transmit, {{S::Byte1, "3400"}}, 2);
    EXPECT_EQ(Check_CAN_Transmit(rows, lang), QString("Riga 2!! Byte1 tra 0 e 3399 o None"));
}

} // namespace
} // namespace sw
