#pragma once
// The column delegates of the rule grid: one per column kind. No delegate keeps
// a widget per cell: check boxes are drawn, and the list's combo box exists only
// while one cell is being edited.
#include <QStringList>
#include <QStyledItemDelegate>

namespace sw {

class Rule_Grid;

// What every rule-grid delegate shares: with the grid's Enter option on, Enter in
// an open editor commits the cell, closes the editor and moves on as the grid
// moves on Enter, so the key never reaches the editor.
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

// A drop-down list of fixed items, no free typing. The one item list serves
// every column that uses this delegate; the combo box is filled from it only
// when an editor opens. A cell text that is not an item stays as it is unless
// an item is picked.
class List_Delegate : public Rule_Cell_Delegate {
    Q_OBJECT
  public:
    explicit List_Delegate(Rule_Grid* grid, QStringList items = {});
    void Set_Items(QStringList items) { items_ = std::move(items); }
    const QStringList& Items() const { return items_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    QStringList items_;
};

} // namespace sw
