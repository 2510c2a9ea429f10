#include "shell/window_util.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

namespace sw {

namespace {

class Click_Filter : public QObject {
  public:
    Click_Filter(QObject* owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

void Grey(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(p);
}

} // namespace

void Center_On_Screen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void Style_Code_Title(QLabel* label) {
    QFont f = label->font();
    f.setPointSize(20);
    f.setBold(true);
    label->setFont(f);
    Grey(label);
}

void Style_Bold_Grey(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    Grey(label);
}

void On_Click(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new Click_Filter(widget, std::move(action)));
}

QLabel* Make_Label(QWidget* parent, const char* name, int x, int y) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

void Show_Read_Only(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, QPalette::Base, p.brush(group, QPalette::Window));
    edit->setPalette(p);
}

} // namespace sw
