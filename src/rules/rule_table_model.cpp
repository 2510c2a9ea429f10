/*
 * Keeps the grid's cells in a Rule_Rows and answers the views through data, flags and headerData,
 * with column 0 drawn as the row number. Edits from a view (setData) and from Change_Rows become
 * Rows_Command steps. Insert_Row and Delete_Row also become steps, by way of Change_Rows. Each
 * step holds the full texts of one run of rows before and after the change. Apply pushes a step on
 * the undo stack or runs it at once. Undo and redo both end in Put_Rows, which writes the texts
 * and tells the views which rows changed. Set_Rows, Reset_Rows and Set_Row_Count bypass the stack
 * and notify with a reset, a full dataChanged or insert and remove signals.
 */
#include "rules/rule_table_model.h"

#include "common/int_text.h"
#include "shell/window_util.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace sw {

namespace {
// setData writes one of these two texts for a check box; data shows a cell as checked only when it
// holds exactly "Y", so any other text shows unchecked.
const QString Checked_Text = QStringLiteral("Y");
const QString Unchecked_Text = QStringLiteral("N");

// One undoable step: rows from `first` on change from `before` to `after`.
class Rows_Command : public QUndoCommand {
  public:
    // The model is held by reference, so a step must not be undone or redone after its model is
    // gone.
    Rows_Command(Rule_Table_Model& model, int first, std::vector<QStringList> before,
                 std::vector<QStringList> after)
        : model_(model), first_(first), before_(std::move(before)), after_(std::move(after)) {}
    // QUndoStack::push calls redo, so pushing a step is what applies it.
    void redo() override { model_.Put_Rows(first_, after_); }
    void undo() override { model_.Put_Rows(first_, before_); }

  private:
    Rule_Table_Model& model_;
    int first_;
    std::vector<QStringList> before_;
    std::vector<QStringList> after_;
};

} // namespace

Rule_Table_Model::Rule_Table_Model(const Column_Table& columns, int data_rows, int number_base,
                                   QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), rows_(columns, data_rows), number_base_(number_base) {}

void Rule_Table_Model::Set_Rows(const Rule_Rows& rows) {
    Set_Rows(Rule_Rows(rows));
}

void Rule_Table_Model::Set_Rows(Rule_Rows&& rows) {
    beginResetModel();
    // With the same column count the rows are taken whole; otherwise they are rebuilt on the
    // model's columns and filled row by row, and a cell with no text in the source row stays
    // empty.
    if (rows.Column_Count() == columnCount()) {
        rows_ = std::move(rows);
    } else {
        rows_ = Rule_Rows(columns_, rows.Row_Count());
        for (int r = 1; r <= rows.Row_Count(); ++r)
            rows_.Set_Row_Texts(r, rows.Row_Texts(r));
    }
    endResetModel();
}

void Rule_Table_Model::Reset_Rows() {
    Edit_Rows([](Rule_Rows& rows) { rows.Reset(); });
}

void Rule_Table_Model::Set_Row_Count(int data_rows) {
    const int old = rows_.Row_Count();
    // A negative count is ignored, as is no change.
    if (data_rows == old || data_rows < 0) return;
    if (data_rows > old) {
        // Model rows are 0-based, so growing from 3 to 5 rows inserts model rows 3 and 4, which
        // are grid rows 4 and 5.
        beginInsertRows({}, old, data_rows - 1);
        rows_.Set_Row_Count(data_rows);
        endInsertRows();
    } else {
        beginRemoveRows({}, data_rows, old - 1);
        rows_.Set_Row_Count(data_rows);
        endRemoveRows();
    }
    // The numbers of the rows do not move, but a view may cache them.
    if (data_rows > 0) emit dataChanged(index(0, 0), index(data_rows - 1, 0), {Qt::DisplayRole});
}

bool Rule_Table_Model::Change_Rows(const Rule_Rows& after) {
    if (after.Row_Count() != rows_.Row_Count() || after.Column_Count() != rows_.Column_Count()) return false;
    int first = 0;
    int last = 0;
    // Finds the first and last rows that differ; the step covers every row between them, equal
    // ones included. If rows 2 and 5 differ, the step holds rows 2 to 5.
    for (int r = 1; r <= rows_.Row_Count(); ++r) {
        if (rows_.Row_Texts(r) == after.Row_Texts(r)) continue;
        if (first == 0) first = r;
        last = r;
    }
    if (first == 0) return false;
    std::vector<QStringList> before_texts;
    std::vector<QStringList> after_texts;
    for (int r = first; r <= last; ++r) {
        before_texts.push_back(rows_.Row_Texts(r));
        after_texts.push_back(after.Row_Texts(r));
    }
    Apply(new Rows_Command(*this, first, std::move(before_texts), std::move(after_texts)));
    return true;
}

bool Rule_Table_Model::Insert_Row(int row) {
    if (row < 1 || row > rows_.Row_Count()) return false;
    Rule_Rows after = rows_;
    // Reads from the unchanged rows_, so shifting upward never copies a row that was already
    // overwritten. With 10 rows and row 4, rows 5 to 10 take old rows 4 to 9, old row 10 is lost
    // and row 4 is reset.
    for (int r = row + 1; r <= rows_.Row_Count(); ++r)
        after.Set_Row_Texts(r, rows_.Row_Texts(r - 1));
    after.Reset_Row(row);
    return Change_Rows(after);
}

bool Rule_Table_Model::Delete_Row(int row) {
    if (row < 1 || row > rows_.Row_Count()) return false;
    Rule_Rows after = rows_;
    for (int r = row; r < rows_.Row_Count(); ++r)
        after.Set_Row_Texts(r, rows_.Row_Texts(r + 1));
    // The freed last row is cleared, not reset, so its Enable cell is empty too.
    after.Clear_Row(rows_.Row_Count());
    return Change_Rows(after);
}

void Rule_Table_Model::Apply(QUndoCommand* step) {
    // With a stack, the stack applies the step and keeps it; without one, the step runs once and
    // is deleted here.
    if (undo_) {
        undo_->push(step); // applies it
    } else {
        step->redo();
        delete step;
    }
}

void Rule_Table_Model::Put_Rows(int first_row, const std::vector<QStringList>& texts) {
    if (texts.empty()) return;
    int row = first_row;
    for (const QStringList& t : texts)
        rows_.Set_Row_Texts(row++, t);
    // The notice is clamped to the last row that exists. With 10 rows, first row 9 and three
    // lists, last_row is 10. Column 0 is left out of the notice because its numbers do not change.
    const int last_row = std::min(row - 1, rows_.Row_Count());
    if (first_row >= 1 && first_row <= last_row && columnCount() > 1)
        emit dataChanged(index(first_row - 1, 1), index(last_row - 1, columnCount() - 1));
}

void Rule_Table_Model::Set_Header_Texts(const QStringList& texts) {
    if (texts == headers_) return; // every opening sets them again
    headers_ = texts;
    // With no columns there is no header section to name.
    if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void Rule_Table_Model::Set_Hint_Texts(const QStringList& hints) {
    hints_ = hints;
}

void Rule_Table_Model::Cells_Changed() {
    // The notice covers every data cell but leaves out the row-number column.
    if (rowCount() > 0 && columnCount() > 1)
        emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
}

int Rule_Table_Model::rowCount(const QModelIndex& parent) const {
    // The table is flat, so an index given as a parent has no rows.
    return parent.isValid() ? 0 : rows_.Row_Count();
}

int Rule_Table_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant Rule_Table_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = Grid_Row(index);
    const int column = index.column();
    const Column_Kind kind = columns_[static_cast<size_t>(column)].kind;
    if (kind == Column_Kind::Row_Number) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(Row_Number(row));
        case Qt::BackgroundRole:
            return QApplication::palette().brush(QPalette::Button);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return {};
        }
    }
    const QString& cell = rows_.Cell(row, column);
    // An empty cell whose column the compiler fills shows the compiled value,
    // in a rule only: a row without a key is not compiled.
    const std::optional<std::int64_t>& compiled = columns_[static_cast<size_t>(column)].compiled_when_empty;
    // For a column that has a compiled value, an empty cell in a row with a key shows that number
    // in the placeholder colour. EditRole still gives the empty text, so an editor opens empty.
    const bool shows_compiled =
        compiled && Trim_Ctl(cell).isEmpty() && !Trim_Ctl(rows_.Cell(row, Key_Column)).isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        if (shows_compiled) return QString::number(*compiled);
        // A check box shows only its check state, never its text.
        return kind == Column_Kind::Check_Box ? QVariant() : QVariant(cell);
    case Qt::EditRole:
        return cell;
    case Qt::CheckStateRole:
        if (kind != Column_Kind::Check_Box) return {};
        return cell == Checked_Text ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // The column's colour over the palette's base: the design's colour in
        // a light theme, a dark shade of it in a dark one.
        return QBrush(Tint(QApplication::palette().color(QPalette::Base),
                           columns_[static_cast<size_t>(column)].colour));
    case Qt::ForegroundRole:
        return QApplication::palette().brush(shows_compiled ? QPalette::PlaceholderText : QPalette::Text);
    default:
        return {};
    }
}

bool Rule_Table_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Column 0 holds no cell, so it cannot be set.
    if (!index.isValid() || index.column() < 1) return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        text = value.value<Qt::CheckState>() == Qt::Checked ? Checked_Text : Unchecked_Text;
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    const int row = Grid_Row(index);
    // Writing the same text succeeds without a step, so the undo stack gets no empty entries.
    if (rows_.Cell(row, index.column()) == text) return true;
    QStringList after = rows_.Row_Texts(row);
    // A row's texts start at column 1, so column c is entry c - 1.
    after[index.column() - 1] = text;
    Apply(new Rows_Command(*this, row, {rows_.Row_Texts(row)}, {after}));
    return true;
}

Qt::ItemFlags Rule_Table_Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    switch (columns_[static_cast<size_t>(index.column())].kind) {
    // Row numbers can be neither selected nor edited.
    case Column_Kind::Row_Number:
        return Qt::ItemIsEnabled;
    // A check box is checkable but not editable, so it changes only through CheckStateRole in
    // setData.
    case Column_Kind::Check_Box:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    case Column_Kind::List:
    case Column_Kind::Text:
        break;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant Rule_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    // A column past the end of the header texts shows an empty header.
    if (role == Qt::DisplayRole) return section < headers_.size() ? headers_[section] : QString();
    // The hint of column c is entry c - 1 of the hint list; column 0 has none.
    if (role == Qt::ToolTipRole && section >= 1 && section - 1 < hints_.size()) return hints_[section - 1];
    return {};
}

} // namespace sw
