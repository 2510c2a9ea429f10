// The row operations: Insert Row and Delete Row as steps of the grid's model,
// Copy Row and Paste Row with their messages; and the validation pattern.
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/lora_access_document.h"
#include "rules/row_operations.h"
#include "rules/rule_table_model.h"
#include "support/qt_printers.h"
#include "support/test_platform.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace sw {
namespace {

// N, Enable, Key (text), Type (list), Flag (check box), Note (text).
const Column_Table Columns{
    {Column_Kind::Row_Number}, {Column_Kind::Check_Box}, {Column_Kind::Text},
    {Column_Kind::List},       {Column_Kind::Check_Box}, {Column_Kind::Text},
};

using Grid = std::vector<QStringList>; // rows 1 to 4, columns 1 to 5

// Builds a grid of the test columns with one data row per entry of `grid`, row r taking the texts
// of entry r - 1 for columns 1 to 5; column N is not set here. Make({A, B}) gives two rows, with
// row 2 holding B.
Rule_Rows Make(const Grid& grid) {
    Rule_Rows rows(Columns, static_cast<int>(grid.size()));
    for (int r = 1; r <= static_cast<int>(grid.size()); ++r)
        rows.Set_Row_Texts(r, grid[static_cast<size_t>(r - 1)]);
    return rows;
}

// Reads every row back as its texts after N, so a comparison with an expected Grid covers all
// rows, the untouched ones included.
Grid Cells(const Rule_Rows& rows) {
    Grid grid;
    for (int r = 1; r <= rows.Row_Count(); ++r)
        grid.push_back(rows.Row_Texts(r));
    return grid;
}

// Rows as Enable, Key, Type, Flag, Note. D's note keeps its outer spaces so that the paste cases
// show texts are copied exactly.
const QStringList A{"Y", "10", "2.0A (11 bits)", "N", "a"};
const QStringList B{"N", "20", "", "Y", "b"};
const QStringList C{"Y", "30", "", "", "c"};
const QStringList D{"Y", "40", "x", "Y", " d "};
// Empty has a blank Enable. Fresh is the row that Insert Row and a larger row count produce, with
// Enable "Y". Checks_Only holds only check boxes and a key of spaces, which the paste case below
// treats as an unused row.
const QStringList Empty{"", "", "", "", ""};
const QStringList Fresh{"Y", "", "", "", ""};
const QStringList Checks_Only{"N", "  ", "", "Y", ""};

// One environment per case. The language table set to its default gives the English texts compared
// below, and the recorded messages hold both the texts shown and the queued answers to questions.
struct Env {
    Language_Table lang;
    test::Recording_Messages messages;
    QStringList clipboard;
    Env() { lang.Set_Default_Lang(); }
};

using Operation = std::function<void(Rule_Rows&, Env&)>;

// Pastes as if `clipboard` had been copied. `copied` stands for whether a copy was made in this
// grid, so false must be refused whatever the clipboard holds.
Operation Paste(int row, bool copied, QStringList clipboard) {
    return [=](Rule_Rows& rows, Env& env) {
        env.clipboard = clipboard;
        Grid_Paste_Row(rows, row, copied, env.clipboard, env.lang, env.messages);
    };
}
// A copy from row `from` and a paste to row `to` through the same clipboard, with the copy made in
// this grid.
Operation Copy_Then_Paste(int from, int to) {
    return [=](Rule_Rows& rows, Env& env) {
        Grid_Copy_Row(rows, from, env.clipboard);
        Grid_Paste_Row(rows, to, true, env.clipboard, env.lang, env.messages);
    };
}

// One case: the grid before, the operation, the answers queued for its questions, the grid after,
// and the messages expected.
struct Row_Case {
    const char* name;
    Grid before;
    Operation operation;
    std::vector<bool> answers; // to the questions, in order
    Grid after;
    QStringList messages; // every message shown, in order
};

// The question asked before a paste overwrites a row holding text beyond check boxes and blanks;
// the cases expect it at most once per operation.
const QString Overwrite = QStringLiteral("Row Already used. Do you want to overwrite the values?");

TEST(Row_Operations, CopyAndPasteRow) {
    const std::vector<Row_Case> cases{
        {"paste without a copy in this grid is refused with 1102",
         {A, B, C, D},
         Paste(2, false, A),
         {},
         {A, B, C, D},
         {"Error!!! Copy a valid row before Paste it"}},
        {"paste of a clipboard of another length is refused with 1101",
         {A, B, C, D},
         Paste(2, true, {"Y", "1", "2"}),
         {},
         {A, B, C, D},
         {"Error in the Copy values!!! Copy a valid row before Paste it"}},
        {"paste onto a row used only by check boxes asks nothing",
         {A, Checks_Only, C, D},
         Paste(2, true, D),
         {},
         {A, D, C, D},
         {}},
        {"paste onto a used row answered No changes nothing",
         {A, B, C, D},
         Paste(2, true, D),
         {false},
         {A, B, C, D},
         {Overwrite}},
        {"paste onto a used row answered Yes overwrites it",
         {A, B, C, D},
         Paste(2, true, D),
         {true},
         {A, D, C, D},
         {Overwrite}},
        {"copy of an empty row empties the target, check boxes too",
         {A, Empty, C, D},
         Copy_Then_Paste(2, 3),
         {true},
         {A, Empty, Empty, D},
         {Overwrite}},
        {"copy and paste keep blanks and list texts exactly",
         {A, B, Fresh, D},
         Copy_Then_Paste(4, 3),
         {},
         {A, B, D, D},
         {}},
    };
    // Each case starts from its own environment and rows, so answers and clipboard never carry
    // over between cases.
    for (const Row_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        // Answers are taken in order. With default_answer false, a question past the queue is
        // answered No, and its text still shows up in the messages compared below.
        env.messages.answers.assign(c.answers.begin(), c.answers.end());
        env.messages.default_answer = false;
        Rule_Rows rows = Make(c.before);
        c.operation(rows, env);
        EXPECT_EQ(Cells(rows), c.after);
        EXPECT_EQ(env.messages.Texts(), c.messages);
        // Every queued answer must have been used, so a case expecting a question fails if the
        // operation skipped it.
        EXPECT_TRUE(env.messages.answers.empty()) << "a question that was expected was not asked";
    }
}

// Insert Row and Delete Row are one step each of the grid's model, told to the
// views as changed cells of exactly the rows that change; a row operation
// that changes nothing is no step.
TEST(Row_Operations, InsertAndDeleteRowAreOneStepOfTheModel) {
    struct Case {
        const char* name;
        Grid before;
        bool insert;
        int row;
        Grid after;
    };
    const std::vector<Case> cases{
        {"delete on the last row only empties it, Enable included", {A, B, C, D}, false, 4, {A, B, C, Empty}},
        {"delete moves the rows below up and empties the last", {A, B, C, D}, false, 2, {A, C, D, Empty}},
        {"insert drops the rule of the last row without a word", {A, B, C, D}, true, 2, {A, Fresh, B, C}},
        {"insert on the last row resets it", {A, B, C, D}, true, 4, {A, B, C, Fresh}},
        {"insert before equal rows: only those that differ", {A, B, B, B}, true, 3, {A, B, Fresh, B}},
        {"delete over empty rows: no change", {A, B, Empty, Empty}, false, 3, {A, B, Empty, Empty}},
        {"insert over reset rows: no change", {A, Fresh, Fresh, Fresh}, true, 2, {A, Fresh, Fresh, Fresh}},
        {"no row outside the grid", {A, B, C, D}, true, 5, {A, B, C, D}},
        {"no row 0", {A, B, C, D}, false, 0, {A, B, C, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model of four rows of the test columns. The tester checks every signal the model sends
        // against Qt's item-model rules and stops the test at the first breach.
        Rule_Table_Model model(Columns, 4, 1);
        const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QUndoStack undo;
        // The undo stack is attached before the rows are set, and the spy only after, so the
        // signals counted and the undo steps are those of the operation alone.
        model.Set_Undo_Stack(&undo);
        model.Set_Rows(Make(c.before));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        const bool stepped = c.insert ? model.Insert_Row(c.row) : model.Delete_Row(c.row);
        EXPECT_EQ(Cells(model.Rows()), c.after);
        // The rows expected to be reported come from comparing before and after, as 0-based model
        // rows. Deleting row 2 of {A, B, C, D} gives {A, C, D, Empty}: grid rows 2 to 4 differ, so
        // first is 1 and last is 3. Inserting at row 3 of {A, B, B, B} changes only grid row 3, so
        // first and last are both 2.
        int first = -1; // model rows
        int last = -1;
        for (int r = 0; r < 4; ++r) {
            if (c.before[static_cast<size_t>(r)] == c.after[static_cast<size_t>(r)]) continue;
            if (first < 0) first = r;
            last = r;
        }
        // A change to any row means the operation returned true and pushed exactly one undo
        // command; no change means false and no command.
        EXPECT_EQ(stepped, first >= 0);
        EXPECT_EQ(undo.count(), first >= 0 ? 1 : 0);
        if (first < 0) {
            // An operation that changes nothing sends no dataChanged either.
            EXPECT_TRUE(changed.isEmpty());
            continue;
        }
        // All changed rows are told in one signal, from column 1 (the first after N) of the first
        // changed row to the last column of the last changed row.
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(first, 1));
        EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(last, model.columnCount() - 1));

        // Undo must bring back the rows before, and redo the rows after, through the same command.
        undo.undo();
        EXPECT_EQ(Cells(model.Rows()), c.before);
        undo.redo();
        EXPECT_EQ(Cells(model.Rows()), c.after);
    }
}

// Copy replaces the whole clipboard with the row's texts after N. The stale "old" entry is gone,
// and an empty row gives five blanks rather than an empty list.
TEST(Row_Operations, CopyFillsTheClipboardWithEveryColumnAfterN) {
    Rule_Rows rows = Make({A, Empty});
    QStringList clipboard{"old"};
    Grid_Copy_Row(rows, 2, clipboard);
    EXPECT_EQ(clipboard, Empty);
    Grid_Copy_Row(rows, 1, clipboard);
    EXPECT_EQ(clipboard, A);
}

// The rule list ends before the first row whose key, column 2, is empty or only whitespace. Text
// in that row's other columns does not keep the list going, and a missing key in row 1 gives 0.
TEST(Rule_List, FirstEmptyKeyEndsTheList) {
    const QStringList No_Key{"Y", "", "x", "Y", "has text"};
    const QStringList Blank_Key{"Y", " \t ", "", "", ""};
    EXPECT_EQ(Rule_List_End(Make({A, B, C, D})), 4);
    EXPECT_EQ(Rule_List_End(Make({A, No_Key, C, D})), 1); // a gap: C and D are not part of the list
    EXPECT_EQ(Rule_List_End(Make({A, B, Blank_Key, D})), 2);
    EXPECT_EQ(Rule_List_End(Make({No_Key, B, C, D})), 0);
}

// Find_Rows_After_Gap reports the first and last used row past the list's end, or nothing when
// none is used; Fresh and Checks_Only rows count as unused. When the row ending the list holds
// something besides its key, the gap starts at that row and the third member is true. In {A,
// Fresh, C, Fresh} the list ends at row 1, row 2 is unused, and row 3 is the only used row after
// it, giving {3, 3}.
TEST(Rule_List, RowsAfterTheGapAreTheUsedRowsPastTheEmptyKeyRow) {
    const QStringList No_Key{"Y", "", "x", "Y", "has text"};
    const struct {
        const char* name;
        Grid grid;
        Rows_After_Gap gap;
    } cases[] = {
        {"a full list", {A, B, C, D}, {}},
        {"fresh rows after the list", {A, Fresh, Fresh, Fresh}, {}},
        {"check boxes and blanks only", {A, Fresh, Checks_Only, Empty}, {}},
        {"the row ending the list, holding something but its key", {A, B, No_Key, Fresh}, {3, 3, true}},
        {"the key-less row and the rows after it", {A, No_Key, Fresh, C}, {2, 4, true}},
        {"one row", {A, Fresh, C, Fresh}, {3, 3}},
        {"from the first to the last used row", {A, Fresh, C, Fresh, Checks_Only, D, Fresh}, {3, 6}},
        {"a key-less row after the gap counts", {Fresh, Fresh, No_Key}, {3, 3}},
        {"an empty list", {Fresh, B, C, D}, {2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find_Rows_After_Gap(Make(c.grid)), c.gap);
    }

    // The message names the rows by their N: LoRaWAN grids count from 0.
    Language_Table lang;
    lang.Set_Default_Lang();
    // The save question for a gap, worded for the table whose numbering it uses.
    const auto question = [&](Rows_After_Gap gap, Rule_Table table) {
        return Rows_After_Gap_Message(gap, table, Gap_Entry::Save_Question_Texts, lang);
    };
    // Receive and Transmit name grid rows as they are. Downlink and Uplink name grid row r as r -
    // 1, so rows 5 to 7 become 4 to 6.
    EXPECT_EQ(question({5, 7}, Rule_Table::Receive),
              "Rows 5–7 follow an empty row and will not be saved. Save the rows before it?");
    EXPECT_EQ(question({5, 7}, Rule_Table::Downlink),
              "Rows 4–6 follow an empty row and will not be saved. Save the rows before it?");
    EXPECT_EQ(question({5, 5}, Rule_Table::Transmit),
              "Row 5 follows an empty row and will not be saved. Save the rows before it?");
    EXPECT_EQ(question({5, 5}, Rule_Table::Uplink),
              "Row 4 follows an empty row and will not be saved. Save the rows before it?");
    // A gap that begins at a row without its key names the key column.
    EXPECT_EQ(question({3, 5, true}, Rule_Table::Receive),
              "Rows 3–5 will not be saved: the rules end at row 3, whose " +
                  lang.Text(CAN_Receive_Columns()[Key_Column].header_entry) +
                  " is empty. Save the rows before it?");
    // A one-row gap at the list's end names only "its" key column, with no range. Grid row 3 of an
    // uplink grid is shown as Row 2.
    EXPECT_EQ(question({3, 3, true}, Rule_Table::Uplink),
              "Row 2 will not be saved: its " + lang.Text(LoRa_Uplink_Columns()[Key_Column].header_entry) +
                  " is empty. Save the rows before it?");
}

TEST(Rule_List, ValidationSkipsDisabledRulesAndStopsAtTheGap) {
    // The check fails every rule it sees; the rows it saw tell what was scanned.
    QList<int> seen;
    // Records every row the list check is run on and fails each one at column 3, so the result
    // names the first row checked.
    const Rule_Check fail_all = [&](const Rule_Rows&, int row) -> std::optional<Field_Failure> {
        seen.append(row);
        return Field_Failure{3, QStringLiteral("!! bad")};
    };
    // Disabled has Enable "N". Lower has " y ", which Enable_Case::Any counts as enabled and
    // Enable_Case::Exact does not. Gap has no key, so it ends the list.
    const QStringList Disabled{"N", "1", "", "", ""};
    const QStringList Lower{" y ", "2", "", "", ""};
    const QStringList Gap{"Y", "", "", "", ""};

    // The message names the rule by its N (a CAN grid counts from 1, a LoRaWAN
    // grid from 0); the failure keeps the grid row.
    EXPECT_EQ(Check_Rule_List(Make({Disabled, Lower, A}), Rule_Table::Receive, Enable_Case::Any, "Error row ",
                              fail_all),
              (Rule_Failure{"Error row 2!! bad", 2, 3}));
    // Only grid row 2 is checked: row 1 is disabled, and the first failure stops the scan before
    // row 3. The failure holds the prefix plus the row's N plus the reason, then the grid row,
    // then the column.
    EXPECT_EQ(seen, QList<int>{2});

    seen.clear();
    EXPECT_EQ(Check_Rule_List(Make({Disabled, Lower, A}), Rule_Table::Uplink, Enable_Case::Exact,
                              "Error row ", fail_all),
              (Rule_Failure{"Error row 2!! bad", 3, 3}));
    // With Exact, " y " is skipped, so row 3 (A) fails. Its uplink N is 2, while the failure keeps
    // grid row 3.
    EXPECT_EQ(seen, QList<int>{3});

    seen.clear();
    EXPECT_EQ(Check_Rule_List(Make({Disabled, Gap, A}), Rule_Table::Transmit, Enable_Case::Any, "Error row ",
                              fail_all),
              std::nullopt);
    // The list ends at row 1, which is disabled, so no rule is checked and there is no failure.
    EXPECT_TRUE(seen.isEmpty());

    // A reason emptied by a language file still fails.
    const Rule_Check empty_reason = [](const Rule_Rows&, int) -> std::optional<Field_Failure> {
        // A failure with an empty reason still counts; its message is just the prefix and the
        // row's N, "E" and 1.
        return Field_Failure{2, QString()};
    };
    EXPECT_EQ(
        Failure_Message(Check_Rule_List(Make({A}), Rule_Table::Receive, Enable_Case::Any, "E", empty_reason)),
        QString("E1"));
}

// Shrinking drops rows from the end, and growing adds Fresh rows, leaving kept rows as they were.
// Cells outside the grid, column 0 (N) included, are neither written nor read, and read back as a
// null QString.
TEST(Rule_Rows, RowCountChangesKeepRowsAndResetNewOnes) {
    Rule_Rows rows = Make({A, B, C, D});
    rows.Set_Row_Count(2);
    EXPECT_EQ(Cells(rows), (Grid{A, B}));
    rows.Set_Row_Count(3);
    EXPECT_EQ(Cells(rows), (Grid{A, B, Fresh}));
    // Outside the grid nothing is read or written.
    rows.Set_Cell(4, 1, "x");
    rows.Set_Cell(1, 0, "x");
    EXPECT_EQ(rows.Cell(4, 1), QString());
    EXPECT_EQ(rows.Cell(1, 0), QString());
    EXPECT_EQ(Cells(rows), (Grid{A, B, Fresh}));
}

} // namespace
} // namespace sw
