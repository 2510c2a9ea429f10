#pragma once
// The column delegates of the rule grid: one per column kind. No delegate keeps
// a widget per cell: check boxes are drawn, and a list's editor exists only
// while one cell is being edited.
#include <QComboBox>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <memory>

class QStringListModel;
class QStyleOptionButton;

namespace sw {

class Rule_Grid;

// What every rule-grid delegate shares: with the grid's Enter option on, Enter in
// an open editor commits the cell, closes the editor and moves on as the grid
// moves on Enter, so the key never reaches the editor.
//
// A cell's text is laid out once and kept: a grid repaints the same texts
// over and over (scrolling, row moves), and laying a text out costs more than
// drawing it. The kept layout is drawn exactly where the style draws the text;
// a cell the style would draw otherwise (a cut text, the focus cell, an open
// editor, another style) is drawn by the style.
class Rule_Cell_Delegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit Rule_Cell_Delegate(Rule_Grid* grid);
    ~Rule_Cell_Delegate() override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    Rule_Grid* grid_;

  private:
    struct Laid_Out_Text;
    struct Text_Cache;
    Laid_Out_Text& Laid_Out(const QStyleOptionViewItem& cell) const;
    std::unique_ptr<Text_Cache> texts_;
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

  private:
    // The style draws the box with gradients, far dearer than copying its
    // pixels: each look (checked or not) is drawn once and kept while the
    // style, palette and its colour group (a disabled grid, an inactive
    // window), size, direction and pixel ratio stay the same.
    struct Drawn_Box {
        QPixmap pixels;
        const QStyle* style = nullptr;
        qint64 palette = 0; // the palette's key leaves out its colour group
        QPalette::ColorGroup group = QPalette::Active;
        QSize size;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qreal ratio = 0;
    };
    const QPixmap& Box_Pixels(const QStyle* style, const QStyleOptionButton& box, const QWidget* widget,
                              qreal ratio, bool checked) const;
    mutable Drawn_Box drawn_[2]; // unchecked, checked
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
