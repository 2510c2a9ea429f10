/*
 * Carries out the checks behind the grids' row commands and their validation, working on Rule_Rows
 * and the language table, with questions and errors sent through Messages. Copy fills a clipboard
 * that Paste reads back only under the grid's row-copied flag. Check_Rule_List and
 * Rows_After_Gap_Message name rows by the number column N shows, through Rule_Number.
 */
#include "rules/row_operations.h"

#include "common/int_text.h"
#include "lang/language_table.h"

namespace sw {

bool Confirm_Delete_Row(int row_count, int row, int shown_number, int delete_entry,
                        const Language_Table& lang, Messages& messages) {
    // A row out of range returns false without asking.
    if (row < 1 || row > row_count) return false;
    return messages.Confirm(lang.Text(delete_entry) + QString::number(shown_number));
}

void Grid_Copy_Row(const Rule_Rows& rows, int row, QStringList& clipboard) {
    if (row < 1 || row > rows.Row_Count()) return;
    // A row out of range leaves the clipboard as it was.
    clipboard.clear();
    clipboard.append(rows.Row_Texts(row));
}

bool Grid_Paste_Row(Rule_Rows& rows, int row, bool copied, const QStringList& clipboard,
                    const Language_Table& lang, Messages& messages) {
    if (row < 1 || row > rows.Row_Count()) return false;
    if (!copied) {
        messages.Error(lang.Text(Row_Entry::Copy_First_Error));
        return false;
    }
    // Column 0 holds the row number and is not copied, so the clipboard must hold one text fewer
    // than the grid has columns. Example: 12 columns need 11 texts.
    if (clipboard.size() != rows.Column_Count() - 1) {
        messages.Error(lang.Text(Row_Entry::Copy_Length_Error));
        return false;
    }
    // The checks come in order: range, flag, length, then the question. An unused row is pasted
    // without a question.
    if (rows.Row_Used(row) && !messages.Confirm(lang.Text(Row_Entry::Overwrite_Question))) return false;
    rows.Set_Row_Texts(row, clipboard);
    return true;
}

std::optional<Rule_Failure> Check_Rule_List(const Rule_Rows& rows, Rule_Table table, Enable_Case enable,
                                            const QString& prefix, const Rule_Check& check) {
    const int end = Rule_List_End(rows);
    // Rows past the end of the rule list are not checked, and disabled rules are skipped.
    for (int r = 1; r <= end; ++r) {
        if (!Rule_Enabled(rows.Cell(r, Enable_Column), enable)) continue;
        // The first failing rule ends the check. Example: uplink grid row 1 is named 0 in the
        // message, and receive grid row 1 is named 1.
        if (const std::optional<Field_Failure> field = check(rows, r))
            return Rule_Failure{prefix + QString::number(Rule_Number(table, r)) + field->reason, r,
                                field->column};
    }
    return std::nullopt;
}

QString Rows_After_Gap_Message(const Rows_After_Gap& gap, Rule_Table table, const Gap_Texts& texts,
                               const Language_Table& lang) {
    const QString first = QString::number(Rule_Number(table, gap.first));
    const QString last = QString::number(Rule_Number(table, gap.last));
    // A gap after an empty row and a gap beginning at a key-less row take different texts, each
    // with a one-row form when first equals last.
    if (!gap.keyless) {
        return gap.last == gap.first ? lang.Message(Make_Error(texts.after_one, first))
                                     : lang.Message(Make_Error(texts.after, first, last));
    }
    const Column_Table& columns = *Rule_Csv_Table(table).columns;
    const QString key = lang.Text(columns[static_cast<size_t>(Key_Column)].header_entry);
    return gap.last == gap.first ? lang.Message(Make_Error(texts.keyless_one, first, key))
                                 : lang.Message(Make_Error(texts.keyless, first, last, key));
}

std::optional<QString> Failure_Message(const std::optional<Rule_Failure>& failure) {
    if (!failure) return std::nullopt;
    return failure->message;
}

bool Cell_In_Range(const QString& cell, qint64 low, qint64 high) {
    // Text that is not a number reads as -1, so it passes only when low is -1 or less.
    const qint64 v = Str_To_Int_Def(cell, -1);
    return v >= low && v <= high;
}

} // namespace sw
