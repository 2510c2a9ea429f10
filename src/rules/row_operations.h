#pragma once
// What the row operations of the rule grids share: the question before Delete
// Row, Copy Row and Paste Row with their messages on plain row data (Insert Row
// and Delete Row themselves are steps of Rule_Table_Model), and the common
// validation pattern.
#include "core/platform.h"
#include "rules/rule_csv.h"
#include "rules/rule_rows.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sw {

class Language_Table;

// Entries of the messages shared by every rule grid.
namespace Row_Entry {
inline constexpr int Overwrite_Question = 1100; // "Row Already used. Do you want to overwrite the values?"
inline constexpr int Copy_Length_Error = 1101;  // "Error in the Copy values!!! ..."
inline constexpr int Copy_First_Error = 1102;   // "Error!!! Copy a valid row before Paste it"
} // namespace Row_Entry

// The texts that tell which rows saving leaves out: the rows after an empty
// row, several or one (%1, %2: their numbers), and the same beginning at a row
// that holds something but its key (%3 or %2: the key column's caption).
struct Gap_Texts {
    int after;
    int after_one;
    int keyless;
    int keyless_one;
};

// The question before OK leaves rows out.
namespace Gap_Entry {
// "Rows %1–%2 follow an empty row and will not be saved. Save the rows before it?"
inline constexpr int Save_Question = 10110;
// "Row %1 follows an empty row and will not be saved. Save the rows before it?"
inline constexpr int Save_Question_One = 10111;
// "Rows %1–%2 will not be saved: the rules end at row %1, whose %3 is empty. Save the rows before it?"
inline constexpr int Save_Keyless = 10112;
// "Row %1 will not be saved: its %2 is empty. Save the rows before it?"
inline constexpr int Save_Keyless_One = 10113;
inline constexpr Gap_Texts Save_Question_Texts{Save_Question, Save_Question_One, Save_Keyless,
                                               Save_Keyless_One};
} // namespace Gap_Entry

// Asks the window's delete entry followed by `shown_number`, the number column
// N shows for grid row `row`, for a row of the grid's `row_count` rows (no
// question for a row outside them). True on Yes.
bool Confirm_Delete_Row(int row_count, int row, int shown_number, int delete_entry,
                        const Language_Table& lang, Messages& messages);

// Replaces the clipboard with the texts of columns 1 to last of `row`, empty
// texts included. The caller sets the grid's row-copied flag.
void Grid_Copy_Row(const Rule_Rows& rows, int row, QStringList& clipboard);

// Pastes the clipboard over columns 1 to last of `row`. Refused with 1102 when
// `copied` (the grid's row-copied flag) is clear and with 1101 when the
// clipboard does not fit the grid; a used row is overwritten only after Yes to
// 1100. Returns true when the row changed.
bool Grid_Paste_Row(Rule_Rows& rows, int row, bool copied, const QStringList& clipboard,
                    const Language_Table& lang, Messages& messages);

// A field of a rule that fails its check: its grid column, and the reason. (A
// reason may be an empty text: a language file can empty any entry.)
struct Field_Failure {
    int column = 0;
    QString reason;
};

// The first rule that fails its checks: the message shown, and the cell it is
// about, for the window to select.
struct Rule_Failure {
    QString message;
    int row = 0;    // grid row
    int column = 0; // grid column
    int grid = 0;   // which grid of the window, from 0 (the LoRaWAN downlink grid is 1)
    bool operator==(const Rule_Failure&) const = default;
};

// The failing field of the rule in grid row `row`, or nothing when it passes.
using Rule_Check = std::function<std::optional<Field_Failure>(const Rule_Rows& rows, int row)>;

// The validation pattern: rows 1 to the end of the rule list, enabled rules only;
// the first failure gives `prefix` + the rule's number in `table` (its N) + the
// reason, with its cell. Nothing when every enabled rule passes.
std::optional<Rule_Failure> Check_Rule_List(const Rule_Rows& rows, Rule_Table table, Enable_Case enable,
                                            const QString& prefix, const Rule_Check& check);

// The text of `texts` that fits `gap`, with the numbers of its rows in `table`
// (their N) and, for a gap that begins at a key-less row, the caption of the
// table's key column.
QString Rows_After_Gap_Message(const Rows_After_Gap& gap, Rule_Table table, const Gap_Texts& texts,
                               const Language_Table& lang);

// The message of a failure, or nothing.
std::optional<QString> Failure_Message(const std::optional<Rule_Failure>& failure);

// True when `cell`, read as a whole-number text with the fallback -1 (not
// trimmed), lies from `low` to `high`.
bool Cell_In_Range(const QString& cell, qint64 low, qint64 high);

} // namespace sw
