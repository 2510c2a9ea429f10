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
    return column >= 0 && column < Column_Count() ? kinds_[static_cast<size_t>(column)] : Column_Kind::Text;
}

const QString& Rule_Rows::Empty_Cell() {
    return Empty_Text;
}

QStringList Rule_Rows::Row_Texts(int row) const {
    QStringList texts;
    texts.reserve(Column_Count() - 1);
    for (int c = 1; c < Column_Count(); ++c)
        texts.append(Cell(row, c));
    return texts;
}

void Rule_Rows::Set_Row_Texts(int row, const QStringList& texts) {
    for (int c = 1; c < Column_Count(); ++c)
        Set_Cell(row, c, c - 1 < texts.size() ? texts[c - 1] : QString());
}

void Rule_Rows::Clear_Row(int row) {
    for (int c = 1; c < Column_Count(); ++c)
        Set_Cell(row, c, QString());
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
    data_rows = std::max(0, data_rows);
    const int old_rows = rows_;
    cells_.resize(static_cast<qsizetype>(data_rows) * Column_Count());
    rows_ = data_rows;
    // New cells are empty already: a reset row needs only its Enable.
    for (int r = old_rows + 1; r <= rows_; ++r)
        Set_Cell(r, Enable_Column, Checked);
}

void Rule_Rows::Move_Row(int from, int to) {
    if (from == to || !Valid(from, 1) || !Valid(to, 1)) return;
    const auto row_start = [this](int row) { return cells_.begin() + Index(row, 0); };
    if (from < to)
        std::rotate(row_start(from), row_start(from + 1), row_start(to + 1));
    else
        std::rotate(row_start(to), row_start(from), row_start(from + 1));
}

bool Rule_Rows::Rows_Hold(int first, const QStringList& texts) const {
    for (int r = std::max(first, 1); r <= rows_; ++r) {
        for (int c = 1; c < Column_Count(); ++c) {
            if (Cell(r, c) != (c - 1 < texts.size() ? texts[c - 1] : Empty_Text)) return false;
        }
    }
    return true;
}

bool Rule_Rows::Row_Used(int row) const {
    for (int c = 1; c < Column_Count(); ++c) {
        if (Kind(c) == Column_Kind::Check_Box) continue;
        if (!Trim_Ctl(Cell(row, c)).isEmpty()) return true;
    }
    return false;
}

int Rule_List_End(const Rule_Rows& rows, int key_column) {
    for (int r = 1; r <= rows.Row_Count(); ++r) {
        if (Trim_Ctl(rows.Cell(r, key_column)).isEmpty()) return r - 1;
    }
    return rows.Row_Count();
}

bool Rule_Enabled(const QString& enable_cell, Enable_Case match) {
    const QString t = Trim_Ctl(enable_cell);
    return match == Enable_Case::Exact ? t == Checked : t.compare(Checked, Qt::CaseInsensitive) == 0;
}

void Delete_Row(Rule_Rows& rows, int row) {
    if (row < 1 || row > rows.Row_Count()) return;
    for (int r = row; r < rows.Row_Count(); ++r)
        rows.Set_Row_Texts(r, rows.Row_Texts(r + 1));
    rows.Clear_Row(rows.Row_Count());
}

void Insert_Row(Rule_Rows& rows, int row) {
    if (row < 1 || row > rows.Row_Count()) return;
    for (int r = rows.Row_Count() - 1; r >= row; --r)
        rows.Set_Row_Texts(r + 1, rows.Row_Texts(r));
    rows.Reset_Row(row);
}

} // namespace sw
