#pragma once
// A rule grid: a table view over Rule_Table_Model with one delegate per column
// kind, the four row operations with their questions and messages, and the
// keyboard and mouse conveniences that follow the program's options.
#include "rules/rule_columns.h"
#include "rules/rule_table_model.h"

#include <QList>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <map>

class QUndoStack;

namespace sw {

struct App_State;
class Messages;
class Check_Box_Delegate;
class List_Delegate;
class Text_Delegate;

// Entries of the messages about pasted text.
namespace Paste_Entry {
inline constexpr int Refused = 10212; // "Nothing was pasted: line %1, column %2 (%3): "%4" is not accepted"
inline constexpr int Beyond = 10213;  // "Nothing was pasted: line %1 of the text reaches past ..."
} // namespace Paste_Entry

struct Rule_Grid_Setup {
    Column_Table columns;
    int data_rows = 0;
    int number_base = 1;   // number shown in column N of grid row 1
    int delete_entry = -1; // the window's question before Delete Row
    // A click on column N selects the whole row (the LoRaWAN grids).
    bool select_row_on_number_click = false;
};

class Rule_Grid : public QTableView {
    Q_OBJECT
  public:
    Rule_Grid(App_State& state, Messages& messages, const Rule_Grid_Setup& setup, QWidget* parent = nullptr);

    Rule_Table_Model& Model() { return *model_; }
    const Rule_Table_Model& Model() const { return *model_; }
    const Rule_Rows& Rows() const { return model_->Rows(); }

    // Every column of `columns` shows a drop-down list of `items`; the columns
    // share one list.
    void Set_List_Items(const QList<int>& columns, QStringList items);
    const QStringList& List_Items(int column) const;
    // What a tip at the cell says when text typed into a list cell of one of
    // `columns` picks no item (the cell keeps its text): entry `entry` with the
    // typed text for %1 and `allowed` for %2. Columns without one say nothing.
    void Set_List_Refusal(const QList<int>& columns, int entry, const QString& allowed);
    // Text typed into the list cell at `index` picked no item: the tip, shown
    // once the editor has closed.
    void List_Text_Refused(const QModelIndex& index, const QString& typed);

    // Header texts and hint list from the language table (column order).
    void Apply_Texts();
    const QStringList& Hint_List() const { return model_->Hint_Texts(); }

    void Set_Column_Hidden(int column, bool hidden);
    void Set_Row_Count(int data_rows) { model_->Set_Row_Count(data_rows); }

    // The grid row (1-based) of the focused cell; 1 when no cell has the focus.
    int Current_Row() const;
    // Puts the focus cell on a grid row and column.
    void Set_Current_Cell(int row, int column);
    // The first visible column whose cells take typing (check boxes do not);
    // 1 when there is none.
    int First_Data_Column() const;

    // Opening: every row reset, no row copied, no undo history, the focus cell
    // on row 1.
    void Reset();
    // Opening: the rows of the document, no row copied, no undo history, the
    // focus cell on row 1. Changed() compares with these rows.
    void Load(const Rule_Rows& rows);
    void Load(Rule_Rows&& rows);
    // Whether the cells differ from what the window opened with.
    bool Changed() const { return model_->Rows() != opened_; }

    // The edits since the opening, for undo and redo: cell edits, Delete (the
    // key), and the row operations Insert, Delete and Paste Row.
    QUndoStack& Undo_Stack() { return *undo_; }
    void Undo();
    void Redo();

    // Delete or Backspace outside an editor: every selected text cell becomes
    // empty and every selected list cell takes its list's empty choice; check
    // boxes keep their value. One step of the undo history.
    void Clear_Selected_Cells();

    // Ctrl+C: the selected cells (the rows and visible columns they span, column
    // N left out), or the focus cell, as tab-separated text.
    QString Selected_Text() const;
    void Copy_Cells();
    // Ctrl+V: tab-separated text over the cells from the focus cell on, across
    // the visible columns, each value taken as typing takes it, in one step of
    // the undo history. When a line reaches past the grid or a value is
    // refused, nothing is pasted and one message names the first. True when
    // the cells took the text.
    bool Paste_Text(const QString& text);
    void Paste_Cells();

    // Selects the cell, makes it the focus cell, scrolls it into view and gives
    // the grid the keyboard focus.
    void Show_Cell(int row, int column);
    // Selects the whole of grid row `row` with the focus cell in its first
    // column, scrolls it into view and gives the grid the keyboard focus.
    void Show_Row(int row);

    // Ends an open cell edit, keeping what was typed, or dropping it.
    void Commit_Editing();
    void Discard_Editing();

    // The row-copied flag of this grid.
    bool Do_Copy() const { return do_copy_; }
    void Set_Do_Copy(bool copied) { do_copy_ = copied; }

    // The four row operations on grid row `row`. Copy sets this grid's flag;
    // Paste uses it.
    void Grid_Delete_Row(int row);
    void Grid_Insert_Row(int row);
    void Grid_Copy_Row(int row);
    void Grid_Paste_Row(int row);

    // Double click on a cell (row 0 is the header): with the auto-size option on,
    // a header double click fits the column to its widest text.
    void Auto_Size_Column(int row, int column);
    // Key press: with the Enter option on, Enter moves to the next visible data
    // cell (wrapping to column 1 of the next row, and from the last row to row
    // 1) and is consumed. Returns true when the key was consumed.
    bool Jump_Wanted(int key) const;
    bool Jump_Next_Field(int key);

    using QTableView::edit; // edit(index), next to the override below

    // Text typed into the open editor of the cell at `index`, before the cell
    // takes it: emits Cell_Typed.
    void Typed(const QModelIndex& index, const QString& text);

  signals:
    // The open editor of the cell at grid row `row`, column `column` holds
    // `text` after a key was typed; the cell itself changes when the edit ends.
    void Cell_Typed(int row, int column, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A short list shows its drop-down when its editor opens, unless the editor
    // opened for typing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

  private:
    List_Delegate* List_For(int column) const;
    // After the cells were set on opening: no undo history, no row copied, the
    // focus cell on row 1.
    void Opened();
    void Follow_Step(const std::function<void()>& step);
    int Grid_Line() const; // pixels a cell gives up to the grid line
    // Widens a shown column that is narrower than its caption.
    void Fit_Caption(int column);

    App_State& state_;
    Messages& messages_;
    int delete_entry_;
    Rule_Table_Model* model_;
    Text_Delegate* text_delegate_;
    Check_Box_Delegate* check_delegate_;
    std::map<int, List_Delegate*> list_delegates_; // by column
    struct List_Refusal {
        int entry;
        QString allowed;
    };
    std::map<int, List_Refusal> list_refusals_; // by column
    QUndoStack* undo_;
    Rule_Rows opened_; // the cells as the window opened
    bool do_copy_ = false;
};

} // namespace sw
