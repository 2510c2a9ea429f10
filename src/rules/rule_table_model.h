#pragma once
// The rule grid's model: rows of text cells over Rule_Rows. Model row m is grid
// row m + 1 (the grid's row 0 is the view's horizontal header); column 0 shows
// the row number, counted from the grid's number base.
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace sw {

class Rule_Table_Model : public QAbstractTableModel {
    Q_OBJECT
  public:
    // `number_base`: the number shown in column N of grid row 1 (1, or 0 in the
    // LoRaWAN grids).
    Rule_Table_Model(const Column_Table& columns, int data_rows, int number_base, QObject* parent = nullptr);

    const Column_Table& Columns() const { return columns_; }
    const Rule_Rows& Rows() const { return rows_; }

    // Replaces every cell (the rows keep the model's column table).
    void Set_Rows(const Rule_Rows& rows);
    void Set_Rows(Rule_Rows&& rows);
    void Reset_Rows();
    // Changes the number of data rows; new rows are reset.
    void Set_Row_Count(int data_rows);

    // Edits made through setData (every edit of a view) and through Change_Rows
    // become steps of `stack`, so they can be undone; without a stack they apply
    // at once. Set_Rows, Reset_Rows, Set_Row_Count and Edit_Rows are never steps.
    void Set_Undo_Stack(QUndoStack* stack) { undo_ = stack; }

    // Makes the cells equal to `after` (same rows and columns) in one step; only
    // the rows that differ change. False when nothing differs.
    bool Change_Rows(const Rule_Rows& after);

    // Insert Row and Delete Row as one step each, told to the views as changed
    // cells of the rows that change (the grid rows keep their focus cell and
    // selection). Insert: the last row leaves the grid, a reset row comes in at
    // `row` and the rows between move down one. Delete: `row` leaves, the rows
    // below move up one and an empty row (Enable empty too) comes in last.
    // False, and no step, when the cells would not change.
    bool Insert_Row(int row);
    bool Delete_Row(int row);

    // Columns 1 to last of the rows from `first_row` on take `texts`, one list
    // per row, and the views hear of exactly those rows. Not a step.
    void Put_Rows(int first_row, const std::vector<QStringList>& texts);

    // Runs `edit` on the rows and tells the views that cells changed. Not a step.
    template <class Edit> auto Edit_Rows(Edit&& edit) {
        struct Notify {
            Rule_Table_Model* m;
            ~Notify() { m->Cells_Changed(); }
        } notify{this};
        return edit(rows_);
    }

    // Header texts (column order) and header hints (columns 1 to last).
    void Set_Header_Texts(const QStringList& texts);
    void Set_Hint_Texts(const QStringList& hints);
    const QStringList& Hint_Texts() const { return hints_; }

    // Grid row (1-based) of a model index, and the reverse.
    static int Grid_Row(const QModelIndex& index) { return index.row() + 1; }
    // The number column N shows for grid row `row`, which messages about the row name.
    int Row_Number(int row) const { return row - 1 + number_base_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    void Cells_Changed();
    // Pushes `step` on the undo stack (which applies it), or applies it now.
    void Apply(QUndoCommand* step);

    Column_Table columns_;
    Rule_Rows rows_;
    int number_base_;
    QStringList headers_;
    QStringList hints_;
    QUndoStack* undo_ = nullptr;
};

} // namespace sw
