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

const QString& Rule_Rows::Checked_Cell() {
    return Checked;
}

void Rule_Rows::Set_Text(qsizetype i, QString&& text) {
    // The two texts every reset row holds need no text of their own.
    if (text.isEmpty()) {
        refs_[i] = Empty_Ref;
        return;
    }
    if (text.size() == 1 && text.front() == u'Y') {
        refs_[i] = Checked_Ref;
        return;
    }
    if (own_.isEmpty()) own_.resize(refs_.size());
    own_[i] = std::move(text);
    refs_[i] = Own_Ref;
}

void Rule_Rows::Use_Source(std::shared_ptr<const Cell_Source> source) {
    if (source_) Drop_Source();
    if (!source) return;
    const int rows = std::min(rows_, source->Row_Count());
    const int columns = std::min(Column_Count() - 1, source->Column_Count());
    const quint32 source_columns = static_cast<quint32>(source->Column_Count());
    quint32* refs = refs_.data();
    for (int r = 1; r <= rows; ++r) {
        const quint32 first = Source_Ref + static_cast<quint32>(r - 1) * source_columns;
        quint32* row = refs + Index(r, 1);
        for (int c = 0; c < columns; ++c)
            row[c] = first + static_cast<quint32>(c);
    }
    source_ = std::move(source);
}

void Rule_Rows::Drop_Source() {
    for (qsizetype i = 0; i < refs_.size(); ++i) {
        if (refs_[i] >= Source_Ref) Set_Text(i, QString(Text_Of(refs_[i], i)));
    }
    source_.reset();
}

bool Rule_Rows::operator==(const Rule_Rows& other) const {
    if (rows_ != other.rows_ || kinds_ != other.kinds_) return false;
    const bool same_source = source_ == other.source_;
    if (same_source && refs_.constData() == other.refs_.constData() &&
        own_.constData() == other.own_.constData())
        return true;
    for (qsizetype i = 0; i < refs_.size(); ++i) {
        const quint32 a = refs_[i];
        const quint32 b = other.refs_[i];
        // The same cell of the same source, or the same fixed text, needs no
        // decoding to compare.
        if (a == b && a != Own_Ref && (a < Source_Ref || same_source)) continue;
        if (Text_Of(a, i) != other.Text_Of(b, i)) return false;
    }
    return true;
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
    const qsizetype cells = static_cast<qsizetype>(data_rows) * Column_Count();
    refs_.resize(cells);
    if (!own_.isEmpty()) own_.resize(cells);
    rows_ = data_rows;
    // New cells are empty already: a reset row needs only its Enable.
    if (Enable_Column >= Column_Count()) return;
    quint32* refs = refs_.data();
    for (int r = old_rows + 1; r <= rows_; ++r)
        refs[Index(r, Enable_Column)] = Checked_Ref;
}

void Rule_Rows::Move_Row(int from, int to) {
    if (from == to || !Valid(from, 1) || !Valid(to, 1)) return;
    const auto rotate = [&](auto& cells) {
        const auto row_start = [&](int row) { return cells.begin() + Index(row, 0); };
        if (from < to)
            std::rotate(row_start(from), row_start(from + 1), row_start(to + 1));
        else
            std::rotate(row_start(to), row_start(from), row_start(from + 1));
    };
    rotate(refs_);
    if (!own_.isEmpty()) rotate(own_);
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

} // namespace sw
