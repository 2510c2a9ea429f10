/*
 * Holds the cells of a rule grid as one flat list, Column_Count() - 1 texts per row, with no
 * storage for column 0; kinds_ keeps each column's kind. Reads out of range give empty text and
 * writes out of range do nothing. A reset row is empty except for its Enable cell, "Y". The free
 * functions find where a list ends at the first empty key and which used rows lie after that.
 */
#include "rules/rule_rows.h"

#include "common/int_text.h"

#include <algorithm>
#include <utility>

namespace sw {

namespace {
const QString Empty_Text;
const QString Checked = QStringLiteral("Y");
} // namespace

Rule_Rows::Rule_Rows(const Column_Table& columns, int data_rows) {
    kinds_.reserve(columns.size());
    for (const Rule_Column& c : columns)
        kinds_.push_back(c.kind);
    Set_Row_Count(data_rows);
}

Column_Kind Rule_Rows::Kind(int column) const {
    // Columns out of range count as Text.
    return column >= 0 && column < Column_Count() ? kinds_[static_cast<size_t>(column)] : Column_Kind::Text;
}

const QString& Rule_Rows::Cell(int row, int column) const {
    return Valid(row, column) ? cells_[Index(row, column)] : Empty_Text;
}

void Rule_Rows::Set_Cell(int row, int column, QString text) {
    if (Valid(row, column)) cells_[Index(row, column)] = std::move(text);
}

QStringList Rule_Rows::Row_Texts(int row) const {
    // An invalid row gives Column_Count() - 1 empty texts, never a negative count.
    if (!Valid(row, 1)) return QStringList(std::max(Column_Count() - 1, 0));
    return cells_.mid(Index(row, 1), Column_Count() - 1);
}

void Rule_Rows::Set_Row_Texts(int row, const QStringList& texts) {
    // Missing texts clear their cells and extra texts are ignored.
    for (int c = 1; c < Column_Count(); ++c)
        Set_Cell(row, c, c - 1 < texts.size() ? texts[c - 1] : Empty_Text);
}

void Rule_Rows::Clear_Row(int row) {
    Set_Row_Texts(row, {});
}

void Rule_Rows::Reset_Row(int row) {
    Clear_Row(row);
    Set_Cell(row, Enable_Column, Checked);
}

void Rule_Rows::Reset() {
    for (int r = 1; r <= rows_; ++r)
        Reset_Row(r);
}

void Rule_Rows::Set_Row_Count(int data_rows) {
    const int old_rows = rows_;
    // Negative counts become 0; shrinking drops the last rows. Example: growing from 10 to 12 sets
    // Enable to "Y" in rows 11 and 12 only.
    rows_ = std::max(0, data_rows);
    cells_.resize(static_cast<qsizetype>(rows_) * std::max(Column_Count() - 1, 0));
    // New cells are empty already: a reset row needs only its Enable.
    for (int r = old_rows + 1; r <= rows_; ++r)
        Set_Cell(r, Enable_Column, Checked);
}

bool Rule_Rows::Row_Used(int row) const {
    for (int c = 1; c < Column_Count(); ++c) {
        // Check boxes are skipped, so a row holding only its Enable counts as unused.
        if (Kind(c) == Column_Kind::Check_Box) continue;
        if (!Trim_Ctl(Cell(row, c)).isEmpty()) return true;
    }
    return false;
}

int Rule_List_End(const Rule_Rows& rows, int key_column) {
    for (int r = 1; r <= rows.Row_Count(); ++r) {
        // Row 1 with an empty key gives 0; no empty key gives Row_Count().
        if (Trim_Ctl(rows.Cell(r, key_column)).isEmpty()) return r - 1;
    }
    return rows.Row_Count();
}

Rows_After_Gap Find_Rows_After_Gap(const Rule_Rows& rows, int key_column) {
    Rows_After_Gap gap;
    // The row that ends the list has an empty key; what else it holds is lost
    // with the rows after it.
    const int ending = Rule_List_End(rows, key_column) + 1;
    // Example: first empty key at row 4, with other text in row 4 and rows 7 and 9 used: first 4,
    // last 9, flag true; if row 4 were unused: first 7, last 9.
    if (ending <= rows.Row_Count() && rows.Row_Used(ending)) {
        gap = {ending, ending, true};
    }
    for (int r = ending + 1; r <= rows.Row_Count(); ++r) {
        if (!rows.Row_Used(r)) continue;
        if (gap.first == 0) gap.first = r;
        gap.last = r;
    }
    return gap;
}

bool Rule_Enabled(const QString& enable_cell, Enable_Case match) {
    const QString t = Trim_Ctl(enable_cell);
    // Exact matches only "Y" after Trim_Ctl; otherwise "y" counts too.
    return match == Enable_Case::Exact ? t == Checked : t.compare(Checked, Qt::CaseInsensitive) == 0;
}

} // namespace sw
