// Where windows open, and windows whose controls stand at fixed places made
// able to shrink.
#include "shell/window_util.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace sw {
namespace {

TEST(Window_Placement, AWindowOpensInsideTheAreaShrunkWhereItIsLarger) {
    const QRect area(100, 50, 800, 600);
    struct Case {
        const char* name;
        QSize size;
        QSize minimum;
        QSize expected; // -1: all the room the area gives
    };
    const Case cases[] = {
        {"smaller than the area", {400, 300}, {0, 0}, {400, 300}},
        {"wider than the area", {1200, 300}, {0, 0}, {-1, 300}},
        {"taller than the area", {400, 900}, {200, 200}, {400, -1}},
        {"a minimum larger than the area", {1000, 900}, {900, 700}, {900, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setMinimumSize(c.minimum);
        window.resize(c.size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QSize frame = window.frameGeometry().size() - window.size();
        Place_Within(&window, area);
        QApplication::processEvents();
        const QRect outer = window.frameGeometry();
        const QSize room = area.size() - frame;
        EXPECT_EQ(window.width(), c.expected.width() < 0 ? room.width() : c.expected.width());
        EXPECT_EQ(window.height(), c.expected.height() < 0 ? room.height() : c.expected.height());
        if (c.minimum.width() > area.width()) {
            // Too large to fit: the title bar and the left edge stay in view.
            EXPECT_EQ(outer.topLeft(), area.topLeft());
            continue;
        }
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        // Centred: as much room on either side, give or take a pixel.
        EXPECT_LE(std::abs((outer.left() - area.left()) - (area.right() - outer.right())), 1);
        EXPECT_LE(std::abs((outer.top() - area.top()) - (area.bottom() - outer.bottom())), 1);
        EXPECT_EQ(outer.size(), window.size() + frame);
    }
}

// A window of fixed-place controls: every control moves onto the page, in its
// place, a control hidden on purpose stays hidden, a dialog or another object
// of the window stays the window's; the window opens at its size, grows no larger and shrinks with
// scroll bars that reach the far corner.
TEST(Window_Placement, AScrollableWindowKeepsItsControlsAndShrinks) {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(600, 400);
    new QTimer(window.get()); // not a control: stays
    std::vector<QWidget*> controls;
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QStringLiteral("B%1").arg(i), window.get());
        b->setGeometry(10 + 100 * i, 10 + 60 * i, 80, 30);
        controls.push_back(b);
    }
    auto* hidden = new QLabel(QStringLiteral("hidden"), window.get());
    hidden->hide();
    auto* dialog = new QDialog(window.get());

    QWidget* page = Make_Scrollable(window.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->size(), QSize(600, 400));
    EXPECT_EQ(hidden->parentWidget(), page);
    EXPECT_EQ(dialog->parentWidget(), window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(window->maximumSize(), QSize(600, 400));
    EXPECT_FALSE(hidden->isVisible());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(controls[static_cast<size_t>(i)]->parentWidget(), page);
        EXPECT_EQ(controls[static_cast<size_t>(i)]->geometry(), QRect(10 + 100 * i, 10 + 60 * i, 80, 30));
        EXPECT_TRUE(controls[static_cast<size_t>(i)]->isVisible());
    }

    EXPECT_LE(window->minimumSize().width(), 200);
    EXPECT_LE(window->minimumSize().height(), 150);
    window->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(300, 200));
    auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QWidget* far = controls.back();
    const QRect shown(far->mapTo(scroll->viewport(), QPoint(0, 0)), far->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
}

} // namespace
} // namespace sw
