#pragma once
// A layout that lines its widgets up from left to right and begins a new line
// where the next one would pass the right edge: a row of buttons that wraps
// rather than making its window wider than the screen.
#include <QLayout>
#include <QList>

namespace sw {

class Flow_Layout : public QLayout {
  public:
    explicit Flow_Layout(QWidget* parent = nullptr);
    ~Flow_Layout() override;
    Flow_Layout(const Flow_Layout&) = delete;
    Flow_Layout& operator=(const Flow_Layout&) = delete;

    // The items from `index` on form a group of their own at the right end of
    // each line they stand on.
    void Set_Right_Group(int index) { right_group_ = index; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // All on one line.
    QSize sizeHint() const override;
    // As wide as the widest item, one line high; heightForWidth gives the
    // height a width needs.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    int Gap() const;
    // Places the items in `rect` when `apply`; the height the lines take.
    int Arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int right_group_ = -1;
};

} // namespace sw
