#pragma once
// The column delegates of the rule grid: one per column kind. No delegate keeps
// a widget per cell: check boxes are drawn, and a list's editor exists only
// while one cell is being edited.
#include <QComboBox>
#include <QStringList>
#include <QStyledItemDelegate>

class QStringListModel;

namespace sw {

class Rule_Grid;

// What every rule-grid delegate shares: with the grid's Enter option on, Enter in
// an open editor commits the cell, closes the editor and moves on as the grid
// moves on Enter, so the key never reaches the editor. Cells are drawn by the
// style, as QStyledItemDelegate draws them.
class Rule_Cell_Delegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit Rule_Cell_Delegate(Rule_Grid* grid);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    Rule_Grid* grid_;
};

// Free text, no length limit and no character filter.
class Text_Delegate : public Rule_Cell_Delegate {
    Q_OBJECT
  public:
    using Rule_Cell_Delegate::Rule_Cell_Delegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// A check box centred in the cell: "Y" checked, anything else unchecked.
// A click in the cell or the space bar stores "Y" or "N".
class Check_Box_Delegate : public Rule_Cell_Delegate {
    Q_OBJECT
  public:
    using Rule_Cell_Delegate::Rule_Cell_Delegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};

// The editor of a list cell: a line in which typing picks the first item that
// begins with everything typed so far (the rest of the item shown selected), the
// arrow keys step through the items, and a drop-down that shows them all. It
// stores nothing itself; the delegate stores the item the text picks when the
// edit ends.
class List_Cell_Editor : public QComboBox {
    Q_OBJECT
  public:
    List_Cell_Editor(const QStringList& items, QStringListModel* model, int popup_width, QWidget* parent);

    // Shows the cell's text: its item when it is one, else the text as it stands.
    void Set_Cell_Text(const QString& text);

    void showPopup() override;
    void hidePopup() override;

  signals:
    // An item was clicked, or chosen with a key (Enter), in the drop-down;
    // `key` is that key, or 0 for a click.
    void Item_Picked(int key);
    // Escape in the drop-down: the edit ends and the cell keeps its text.
    void Edit_Cancelled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Step(int delta);
    void Complete(const QString& typed);

    QStringList items_;
    int popup_width_;
    bool erasing_ = false;       // the last key erased: typing did not add text
    bool closing_popup_ = false; // between hiding the drop-down and its pick
    int picked_with_ = 0;        // the last key pressed in the drop-down; 0 after a click
};

// A drop-down list of fixed items, no free typing. The one item list serves
// every column that uses this delegate; an editor shows it only while it is
// open. A cell text that is not an item stays as it is unless an item is picked.
class List_Delegate : public Rule_Cell_Delegate {
    Q_OBJECT
  public:
    explicit List_Delegate(Rule_Grid* grid, QStringList items = {});
    void Set_Items(QStringList items);
    const QStringList& Items() const { return items_; }

    // Short lists show their drop-down as soon as an editor opens (unless it
    // opened for typing) and open with one click.
    bool Opens_Drop_Down() const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  private:
    int Widest_Item(const QWidget* parent) const;
    int Popup_Width(const QWidget* parent) const;

    QStringList items_;
    QStringListModel* model_;
    mutable int widest_item_ = -1; // pixels; -1 until an editor needs it
};

} // namespace sw
