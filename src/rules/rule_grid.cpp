/*
 * Builds and runs the rule grid. The constructor wires the model, the undo stack, header
 * behaviour, click handlers and a delegate for each column by its kind. The remaining methods turn
 * keys, clicks and menu actions into model changes. Actions that change several cells (clear,
 * paste, paste row) copy the model's rows, change the copy and hand it back through Change_Rows in
 * one call. Most actions that read or change cells first commit any open editor, so the typed text
 * is in the rows before they are read. Grid rows are 1-based and model indexes 0-based, hence the
 * row - 1 wherever a grid row becomes an index.
 */
#include "rules/rule_grid.h"

#include "common/shown_value.h"
#include "core/app_state.h"
#include "core/platform.h"
#include "rules/list_items.h"
#include "rules/row_operations.h"
#include "rules/rule_csv.h"
#include "rules/rule_delegates.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>
#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace sw {

// opened_ is initialised from model_ in this list; that works because model_ is declared before
// opened_ in the class, so the model already exists when the snapshot is taken.
Rule_Grid::Rule_Grid(App_State& state, Messages& messages, const Rule_Grid_Setup& setup, QWidget* parent)
    : QTableView(parent), state_(state), messages_(messages), delete_entry_(setup.delete_entry),
      model_(new Rule_Table_Model(setup.columns, setup.data_rows, setup.number_base, this)),
      text_delegate_(new Text_Delegate(this)), check_delegate_(new Check_Box_Delegate(this)),
      undo_(new QUndoStack(this)), opened_(model_->Rows()) {
    // The model pushes its edits onto this stack, which Undo, Redo and Opened then work on.
    model_->Set_Undo_Stack(undo_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing over a focused cell start an edit; keyPressEvent intercepts
    // Delete, Backspace and Space before the view can treat them as typing.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Column N takes the place of the row header; every row has one fixed height.
    // The row header is set up before the rows arrive, so that it never
    // measures rows it will not show.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of the font plus 6 pixels; with Fixed mode no row is ever measured.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setModel(model_);

    QHeaderView* header = horizontalHeader();
    // Header clicks neither sort nor select, and the header never highlights the current column.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // A double click on a header fits the column only when the option says so,
    // also on the divider between two headers.
    disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
    // Row 0 tells Auto_Size_Column the double click was on a header, the only case it acts on.
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { Auto_Size_Column(0, column); });
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { Auto_Size_Column(0, column); });
    // A cell double click passes its grid row, which is never 0, so Auto_Size_Column returns at
    // once; only header double clicks fit a column.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Auto_Size_Column(Rule_Table_Model::Grid_Row(index), index.column());
    });
    // A short list opens with one click, its drop-down shown.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const List_Delegate* list = List_For(index.column());
        // Only when no editor is open; edit(index) uses Qt's AllEditTriggers, which is not
        // AnyKeyPressed, so the edit override also shows the drop-down.
        if (list && list->Opens_Drop_Down() && this->state() != EditingState) edit(index);
    });
    if (setup.select_row_on_number_click) {
        connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (index.column() != 0) return;
            // NoUpdate moves the focus to column 1 without touching the selection; the next call
            // then selects every column of that row, column N included.
            selectionModel()->setCurrentIndex(model_->index(index.row(), 1), QItemSelectionModel::NoUpdate);
            selectionModel()->select(QItemSelection(model_->index(index.row(), 0),
                                                    model_->index(index.row(), model_->columnCount() - 1)),
                                     QItemSelectionModel::ClearAndSelect);
        });
    }

    // Check box and text columns share the grid's two delegates, each list column starts with a
    // list delegate of its own and no items, and Row_Number keeps the view's default delegate.
    for (int c = 0; c < static_cast<int>(setup.columns.size()); ++c) {
        const Rule_Column& column = setup.columns[static_cast<size_t>(c)];
        switch (column.kind) {
        case Column_Kind::Check_Box:
            setItemDelegateForColumn(c, check_delegate_);
            break;
        case Column_Kind::List:
            Set_List_Items({c}, {});
            break;
        case Column_Kind::Text:
            setItemDelegateForColumn(c, text_delegate_);
            break;
        case Column_Kind::Row_Number:
            break;
        }
        setColumnWidth(c, column.width);
        setColumnHidden(c, column.hidden);
    }
}

// Example: if columns 3 and 4 both use delegate D, D's items are replaced in place, and any other
// column on D sees them too; if 3 uses D and 4 uses E, both get a new delegate F.
void Rule_Grid::Set_List_Items(const QList<int>& columns, QStringList items) {
    if (columns.isEmpty()) return;
    // Columns that already share one delegate keep it; otherwise they get a new one.
    const auto first = list_delegates_.find(columns.first());
    List_Delegate* shared = first == list_delegates_.end() ? nullptr : first->second;
    for (int c : columns) {
        const auto it = list_delegates_.find(c);
        // Every listed column must map to the first column's delegate; an unmapped column or a
        // different delegate means the columns get a new one.
        if (it == list_delegates_.end() || it->second != shared) {
            shared = nullptr;
            break;
        }
    }
    if (shared) {
        shared->Set_Items(std::move(items));
        return;
    }
    auto* delegate = new List_Delegate(this, std::move(items));
    std::set<List_Delegate*> replaced;
    for (int c : columns) {
        if (const auto it = list_delegates_.find(c); it != list_delegates_.end()) replaced.insert(it->second);
        list_delegates_[c] = delegate;
        setItemDelegateForColumn(c, delegate);
    }
    // A replaced delegate that some column still uses is kept; deleteLater defers the deletion of
    // the rest to the event loop.
    for (const auto& [column, in_use] : list_delegates_)
        replaced.erase(in_use);
    for (List_Delegate* old : replaced)
        old->deleteLater();
}

const QStringList& Rule_Grid::List_Items(int column) const {
    // Columns with no list get this static empty list, so the returned reference stays valid after
    // the call.
    static const QStringList none;
    const List_Delegate* list = List_For(column);
    return list ? list->Items() : none;
}

void Rule_Grid::Set_List_Refusal(const QList<int>& columns, int entry, const QString& allowed) {
    for (int c : columns)
        list_refusals_[c] = {entry, allowed};
}

void Rule_Grid::List_Text_Refused(const QModelIndex& index, const QString& typed) {
    const auto it = list_refusals_.find(index.column());
    if (it == list_refusals_.end()) return;
    // The entry's %1 becomes the typed text as Shown_Value renders it, and %2 the allowed text
    // given to Set_List_Refusal.
    const QString tip = state_.Txt(it->second.entry).arg(Shown_Value(typed), it->second.allowed);
    // The focus coming back to the grid as the editor closes would hide a tip
    // shown now.
    QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(index), tip] {
        // The persistent index follows the cell if rows move before the timer fires, and turns
        // invalid if the cell is removed, in which case no tip is shown.
        if (!cell.isValid()) return;
        const QRect area = visualRect(cell);
        // Anchored at the cell's bottom-left corner; passing the cell's rect makes Qt hide the tip
        // once the mouse leaves the cell.
        QToolTip::showText(viewport()->mapToGlobal(area.bottomLeft()), tip, viewport(), area);
    });
}

List_Delegate* Rule_Grid::List_For(int column) const {
    const auto it = list_delegates_.find(column);
    return it == list_delegates_.end() ? nullptr : it->second;
}

// Every column gets a header text but hints start at column 1, so hint i belongs to column i + 1;
// a negative entry gives empty text.
void Rule_Grid::Apply_Texts() {
    QStringList headers;
    QStringList hints;
    const Column_Table& columns = model_->Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        headers.append(columns[c].header_entry >= 0 ? state_.Txt(columns[c].header_entry) : QString());
        if (c >= 1) hints.append(columns[c].hint_entry >= 0 ? state_.Txt(columns[c].hint_entry) : QString());
    }
    model_->Set_Header_Texts(headers);
    model_->Set_Hint_Texts(hints);
    // The style decides how wide a caption is (a dark theme's bold header
    // font, its margins), and the language its text.
    for (int c = 0; c < model_->columnCount(); ++c)
        Fit_Caption(c);
}

// A column shown again may be narrower than its caption in the current language, so it is fitted
// after it becomes visible.
void Rule_Grid::Set_Column_Hidden(int column, bool hidden) {
    setColumnHidden(column, hidden);
    Fit_Caption(column);
}

// Hidden columns are skipped and get fitted when Set_Column_Hidden shows them; the width only ever
// grows.
void Rule_Grid::Fit_Caption(int column) {
    if (isColumnHidden(column)) return;
    const int caption = horizontalHeader()->sectionSizeHint(column);
    if (columnWidth(column) < caption) setColumnWidth(column, caption);
}

void Rule_Grid::Typed(const QModelIndex& index, const QString& text) {
    emit Cell_Typed(Rule_Table_Model::Grid_Row(index), index.column(), text);
}

int Rule_Grid::Current_Row() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? Rule_Table_Model::Grid_Row(index) : 1;
}

// Grid row 1 is model row 0; a row or column out of range gives an invalid index and nothing
// changes.
void Rule_Grid::Set_Current_Cell(int row, int column) {
    const QModelIndex index = model_->index(row - 1, column);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

int Rule_Grid::First_Data_Column() const {
    for (int c = 1; c < model_->columnCount(); ++c) {
        // Editability is read from the first model row only.
        if (!isColumnHidden(c) && (model_->flags(model_->index(0, c)) & Qt::ItemIsEditable)) return c;
    }
    return 1;
}

void Rule_Grid::Reset() {
    // The open edit is dropped, not committed, so its text is not written into rows that are about
    // to be replaced.
    Discard_Editing();
    model_->Reset_Rows();
    Opened();
}

void Rule_Grid::Load(const Rule_Rows& rows) {
    // The copy is handed to the move overload, so both Load overloads share one path.
    Load(Rule_Rows(rows));
}

void Rule_Grid::Load(Rule_Rows&& rows) {
    Discard_Editing();
    model_->Set_Rows(std::move(rows));
    Opened();
}

void Rule_Grid::Opened() {
    // Clearing after the rows are set means the load itself cannot be undone, and opened_ becomes
    // the baseline that Changed compares against.
    undo_->clear();
    opened_ = model_->Rows();
    do_copy_ = false;
    Set_Current_Cell(1, 1);
    scrollToTop();
}

void Rule_Grid::Undo() {
    Follow_Step([this] { undo_->undo(); });
}

void Rule_Grid::Redo() {
    Follow_Step([this] { undo_->redo(); });
}

void Rule_Grid::Follow_Step(const std::function<void()>& step) {
    // An edit still open is committed first, so it is in the history before the step runs.
    Commit_Editing();
    // The focus cell goes to the first row the step changed, in its column, so
    // that the user sees what was undone or redone.
    constexpr int None = std::numeric_limits<int>::max();
    int changed_row = None;
    // The lambda holds changed_row by reference; the connection is removed before the function
    // returns, so it never outlives that variable.
    const QMetaObject::Connection cells_watch =
        connect(model_, &QAbstractItemModel::dataChanged, this, [&changed_row](const QModelIndex& top_left) {
            changed_row = std::min(changed_row, top_left.row());
        });
    step();
    disconnect(cells_watch);
    // Example: undoing a paste over grid rows 5 to 7 reports model row 4 as its top-left, so the
    // focus goes to grid row 5 in the current column; a step that changes no cell leaves the focus
    // where it is.
    if (changed_row == None) return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 1;
    Set_Current_Cell(changed_row + 1, column);
}

void Rule_Grid::Clear_Selected_Cells() {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // With nothing selected, only the focus cell is cleared.
    if (cells.isEmpty() && currentIndex().isValid()) cells.append(currentIndex());
    Rule_Rows rows = model_->Rows();
    for (const QModelIndex& cell : cells) {
        const int row = Rule_Table_Model::Grid_Row(cell);
        switch (rows.Kind(cell.column())) {
        case Column_Kind::Text:
            rows.Set_Cell(row, cell.column(), QString());
            break;
        case Column_Kind::List:
            // What a cleared list cell holds is whatever Empty_List_Choice returns for that
            // column's items.
            rows.Set_Cell(row, cell.column(), Empty_List_Choice(List_Items(cell.column())));
            break;
        case Column_Kind::Check_Box:
        case Column_Kind::Row_Number:
            break;
        }
    }
    // All cleared cells reach the model in one Change_Rows call.
    model_->Change_Rows(rows);
}

QString Rule_Grid::Selected_Text() const {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid()) cells.append(currentIndex());
    if (cells.isEmpty()) return {};
    // Minimums start at the counts and maximums at -1, so the first cell sets all four bounds.
    int first_row = model_->rowCount();
    int last_row = -1;
    int first_column = model_->columnCount();
    int last_column = -1;
    for (const QModelIndex& cell : cells) {
        first_row = std::min(first_row, cell.row());
        last_row = std::max(last_row, cell.row());
        first_column = std::min(first_column, cell.column());
        last_column = std::max(last_column, cell.column());
    }
    std::vector<QStringList> texts;
    for (int r = first_row; r <= last_row; ++r) {
        QStringList line;
        // The bounding rectangle of the selection is copied; starting at column 1 leaves out
        // column N, and hidden columns are skipped. Example: model rows 2 and 3, columns 0 to 2
        // with column 2 hidden gives two lines, each holding only the column 1 text.
        for (int c = std::max(first_column, 1); c <= last_column; ++c) {
            if (!isColumnHidden(c)) line.append(model_->Rows().Cell(r + 1, c));
        }
        // A row whose cells are all hidden adds no line; r + 1 turns the model row into the grid
        // row that Cell expects.
        if (!line.isEmpty()) texts.push_back(line);
    }
    return Join_Tab_Text(texts);
}

void Rule_Grid::Copy_Cells() {
    Commit_Editing();
    const QString text = Selected_Text();
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

bool Rule_Grid::Paste_Text(const QString& text) {
    Commit_Editing();
    const std::vector<QStringList> lines = Split_Tab_Text(text);
    if (lines.empty()) return false;
    const int first_row = Current_Row();
    std::vector<int> columns; // the visible data columns from the focus cell on
    // Column N counts as column 1, so a paste with the focus on the row number starts at the first
    // data column.
    for (int c = std::max(currentIndex().isValid() ? currentIndex().column() : 1, 1);
         c < model_->columnCount(); ++c) {
        if (!isColumnHidden(c)) columns.push_back(c);
    }
    Rule_Rows rows = model_->Rows();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The 1-based line number, as text, is what the messages show.
        const QString line = QString::number(i + 1);
        const int row = first_row + static_cast<int>(i);
        if (row > rows.Row_Count() || lines[i].size() > static_cast<qsizetype>(columns.size())) {
            messages_.Error(state_.Lang.Message(Make_Error(Paste_Entry::Beyond, line)));
            return false;
        }
        for (qsizetype f = 0; f < lines[i].size(); ++f) {
            const int column = columns[static_cast<size_t>(f)];
            // Each field is checked by Accepted_Cell_Text for the column's kind and list; a
            // refused field names its line, its 1-based field number, the column header and the
            // value.
            const std::optional<QString> cell =
                Accepted_Cell_Text(rows.Kind(column), List_Items(column), lines[i][f]);
            if (!cell) {
                messages_.Error(state_.Lang.Message(Make_Error(
                    Paste_Entry::Refused, line, QString::number(f + 1),
                    model_->headerData(column, Qt::Horizontal).toString(), Shown_Value(lines[i][f]))));
                return false;
            }
            rows.Set_Cell(row, column, *cell);
        }
    }
    // Only after every line passed do the cells reach the model, all in one Change_Rows call.
    model_->Change_Rows(rows);
    return true;
}

void Rule_Grid::Paste_Cells() {
    Paste_Text(QGuiApplication::clipboard()->text());
}

void Rule_Grid::Show_Cell(int row, int column) {
    const QModelIndex index = model_->index(row - 1, column);
    if (!index.isValid()) return;
    Commit_Editing();
    // ClearAndSelect leaves only this one cell selected.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
}

void Rule_Grid::Show_Row(int row) {
    const QModelIndex index = model_->index(row - 1, Enable_Column);
    if (!index.isValid()) return;
    Commit_Editing();
    // NoUpdate places the focus cell on Enable_Column without selecting it; the select call that
    // follows selects the whole row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(model_->index(row - 1, 0), model_->index(row - 1, model_->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
}

void Rule_Grid::Commit_Editing() {
    // Only an editor open on the focus cell is looked at.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving the focus to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void Rule_Grid::Discard_Editing() {
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// The model tells of moved rows as changed cells, so the focus cell and the
// selection stay on the grid rows they were on: the next Insert Row or Delete
// Row acts on the same grid row.
void Rule_Grid::Grid_Delete_Row(int row) {
    Commit_Editing();
    // The model changes only when the question is answered yes.
    if (Confirm_Delete_Row(model_->Rows().Row_Count(), row, model_->Row_Number(row), delete_entry_,
                           state_.Lang, messages_))
        model_->Delete_Row(row);
}

void Rule_Grid::Grid_Insert_Row(int row) {
    Commit_Editing();
    model_->Insert_Row(row);
}

void Rule_Grid::Grid_Copy_Row(int row) {
    Commit_Editing();
    // The copied row goes into the application-wide Row_Clipboard, while do_copy_ is this grid's
    // own flag, which Grid_Paste_Row is given.
    sw::Grid_Copy_Row(model_->Rows(), row, state_.Row_Clipboard);
    do_copy_ = true;
}

void Rule_Grid::Grid_Paste_Row(int row) {
    Commit_Editing();
    Rule_Rows rows = model_->Rows();
    // Changes are made to a copy, which reaches the model only when Grid_Paste_Row reports
    // success.
    if (sw::Grid_Paste_Row(rows, row, do_copy_, state_.Row_Clipboard, state_.Lang, messages_))
        model_->Change_Rows(rows);
}

void Rule_Grid::Auto_Size_Column(int row, int column) {
    // Acts only with the option on, on a header double click (row 0) and for an existing column.
    if (!state_.Auto_Size_Enabled || row != 0 || column < 0 || column >= model_->columnCount()) return;
    // The widest text with the margins the style draws around it, so that no
    // text is cut short: the header's, and each cell's as its delegate sizes it
    // plus the grid line, which the cell gives up.
    int width = horizontalHeader()->sectionSizeHint(column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
    // Column N has no delegate of its own and is measured with the view's default delegate.
    if (!delegate) delegate = itemDelegate();
    for (int r = 0; r < model_->rowCount(); ++r)
        width = std::max(width, delegate->sizeHint(option, model_->index(r, column)).width() + Grid_Line());
    setColumnWidth(column, width);
}

int Rule_Grid::Grid_Line() const {
    return showGrid() ? 1 : 0;
}

bool Rule_Grid::Jump_Wanted(int key) const {
    return state_.Jump_Field_Enabled && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

bool Rule_Grid::Jump_Next_Field(int key) {
    if (!Jump_Wanted(key)) return false;
    const QModelIndex index = currentIndex();
    // Enter is consumed even with no focus cell or with the focus on column N, where it does
    // nothing.
    if (!index.isValid() || index.column() < 1) return true;
    const int columns = model_->columnCount();
    int next = index.column() + 1;
    while (next < columns && isColumnHidden(next))
        ++next;
    if (next < columns) {
        Set_Current_Cell(Rule_Table_Model::Grid_Row(index), next);
    } else {
        const int row = Rule_Table_Model::Grid_Row(index);
        // Example: five columns with the focus on column 3 and column 4 hidden: no later visible
        // column exists, so the focus goes to column 1 of the next row, and from the last grid row
        // (equal to rowCount) back to row 1.
        Set_Current_Cell(row < model_->rowCount() ? row + 1 : 1, 1);
    }
    return true;
}

void Rule_Grid::keyPressEvent(QKeyEvent* event) {
    if (Jump_Next_Field(event->key())) {
        event->accept();
        return;
    }
    // Copy and paste are grid actions only while no editor is open.
    if (state() != EditingState && event->matches(QKeySequence::Copy)) {
        Copy_Cells();
        event->accept();
        return;
    }
    if (state() != EditingState && event->matches(QKeySequence::Paste)) {
        Paste_Cells();
        event->accept();
        return;
    }
    // The keypad bit is masked out, so the keypad's Delete counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && state() != EditingState) {
        // Handled before the base class, where AnyKeyPressed would otherwise open an editor.
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            Clear_Selected_Cells();
            event->accept();
            return;
        }
        // The space bar opens a list cell as F2 does; it never types a blank.
        if (event->key() == Qt::Key_Space && List_For(currentIndex().column())) {
            edit(currentIndex());
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool Rule_Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Checked before the base call, which is what creates the editor.
    const bool was_open = indexWidget(index) != nullptr;
    if (!QTableView::edit(index, trigger, event)) return false;
    const List_Delegate* list = List_For(index.column());
    // The drop-down opens only for a newly opened editor of a short list, and not when a typed key
    // opened it, so the typed text goes into the line.
    if (!was_open && trigger != AnyKeyPressed && list && list->Opens_Drop_Down()) {
        if (auto* editor = qobject_cast<QComboBox*>(indexWidget(index))) editor->showPopup();
    }
    return true;
}

} // namespace sw
