/*
 * Lays widgets out left to right on as many lines as the width needs. Items from the right-group
 * index on are pushed against the right edge of their line. Arrange does all the work: setGeometry
 * calls it to place the items, and heightForWidth calls it only to measure. sizeHint asks for
 * everything on one line, and minimumSize asks only for the widest item, so a parent can shrink
 * the row until it wraps. The items are owned by the layout and deleted with it.
 */
#include "shell/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace sw {

Flow_Layout::Flow_Layout(QWidget* parent) : QLayout(parent) {}

Flow_Layout::~Flow_Layout() {
    // Each item is taken out of the list and deleted. takeAt returns null once the list is empty,
    // which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void Flow_Layout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* Flow_Layout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* Flow_Layout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int Flow_Layout::Gap() const {
    // A negative spacing means none was set. The style's horizontal spacing is used then, or 6
    // pixels when there is no parent widget to ask.
    if (spacing() >= 0) return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

int Flow_Layout::heightForWidth(int width) const {
    // A rect with zero height and apply false only measures, so no item is moved.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize Flow_Layout::sizeHint() const {
    const QMargins m = contentsMargins();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        // Hidden widgets take no room, and no gap is added for them.
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // A gap goes only between items. For example, two items 75 wide with a gap of 6 give 156.
        width += (width > 0 ? Gap() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize Flow_Layout::minimumSize() const {
    const QMargins m = contentsMargins();
    QSize least;
    for (const QLayoutItem* item : items_) {
        // Each dimension takes the larger of the item's hint and its minimum, so the widest item
        // always fits on a line of its own.
        if (!item->isEmpty()) least = least.expandedTo(item->sizeHint().expandedTo(item->minimumSize()));
    }
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void Flow_Layout::setGeometry(const QRect& rect) {
    // The base class is told the rect first, then the items are placed within it.
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int Flow_Layout::Arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = Gap();
    struct Placed {
        QLayoutItem* item;
        QSize size;
        bool right;
    };
    std::vector<Placed> line;
    int top = area.top();
    // Lays out the items of the line at `top`: the left group from the left
    // edge, the right group ending at the right edge.
    const auto finish_line = [&] {
        if (line.empty()) return;
        int height = 0;
        // Starting at −gap means adding gap plus width for each right item leaves the gaps only
        // between them. For example, 75 and 75 with a gap of 6 give −6 + 81 + 81 = 156.
        int right_width = -gap;
        for (const Placed& p : line) {
            height = std::max(height, p.size.height());
            if (p.right) right_width += gap + p.size.width();
        }
        if (apply) {
            int x = area.left();
            bool right_begun = false;
            for (const Placed& p : line) {
                if (p.right && !right_begun) {
                    right_begun = true;
                    // The right group starts where it would end flush with the right edge. It is
                    // never left of the end of the left group, so on a crowded line it simply
                    // follows the left items.
                    x = std::max(x, area.right() + 1 - right_width);
                }
                // Each item is centred vertically within its line's tallest item.
                p.item->setGeometry(QRect(QPoint(x, top + (height - p.size.height()) / 2), p.size));
                x += p.size.width() + gap;
            }
        }
        top += height + gap;
        line.clear();
    };
    int x = area.left();
    for (int i = 0; i < items_.size(); ++i) {
        QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        // The hint is held between the item's maximum and minimum sizes.
        const QSize size = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        // A new line starts only when the line already holds an item, so an item wider than the
        // area still gets a line to itself.
        if (!line.empty() && x + size.width() > area.right() + 1) {
            finish_line();
            x = area.left();
        }
        line.push_back({item, size, right_group_ >= 0 && i >= right_group_});
        x += size.width() + gap;
    }
    finish_line();
    const int used = top - area.top() - (top > area.top() ? gap : 0);
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

} // namespace sw
