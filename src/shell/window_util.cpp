#include "shell/window_util.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "common/unreadable_file.h"
#include "core/app_state.h"
#include "core/platform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace sw {

namespace {

// The question before a document changed by another program is overwritten.
constexpr int Changed_On_Disk_Entry = 10800;  // "\"%1\" was changed by another program since ..."
constexpr int Changed_Choices_Entry = 10801;  // "Overwrite replaces it with this window's values. ..."
constexpr int Overwrite_Choice_Entry = 10802; // "Overwrite"
constexpr int Reload_Choice_Entry = 10803;    // "Reload"
constexpr int Cancel_Choice_Entry = 10804;    // "Cancel"

// What OK does with its document when the file is no longer what the window
// read when it opened.
enum class Changed_File_Choice { Overwrite, Reload, Cancel };

// The file at `path` as it is now, read as the document readers read it.
File_Snapshot Take_File_Snapshot(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    return Snapshot_Of_Read(Read_File_Bounded(path, Max_Document_Bytes));
}

// Overwrite at once while the file at `path` is as `opened` saw it; otherwise
// (changed, created or removed by another program) the question naming the
// file, with the choices Overwrite, Reload and Cancel.
Changed_File_Choice Ask_If_Changed_On_Disk(const App_State& state, Messages& messages, const QString& path,
                                           const File_Snapshot& opened) {
    if (Take_File_Snapshot(path) == opened) return Changed_File_Choice::Overwrite;
    const QString question =
        state.Lang.Message(Make_Error(Changed_On_Disk_Entry, QDir::toNativeSeparators(path))) +
        QStringLiteral("\n\n") + state.Txt(Changed_Choices_Entry);
    switch (messages.Choose(question, {state.Txt(Overwrite_Choice_Entry), state.Txt(Reload_Choice_Entry),
                                       state.Txt(Cancel_Choice_Entry)})) {
    case 0:
        return Changed_File_Choice::Overwrite;
    case 1:
        return Changed_File_Choice::Reload;
    default:
        return Changed_File_Choice::Cancel;
    }
}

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

// The design's grey titles: halfway between the text and the window, in every
// group of the palette, so they stay readable under a dark theme too.
void Grey(QLabel* label) {
    QPalette p = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText,
                   Mix(p.color(group, QPalette::WindowText), p.color(group, QPalette::Window)));
    label->setPalette(p);
}

constexpr int Dark_Lightness = 128; // below it a background counts as dark

// Marks a control whose accessible name was taken from its hint.
constexpr char Named_By_Hint[] = "sw_named_by_hint";

bool Names_Something(const QLabel* label) {
    return std::any_of(label->text().cbegin(), label->text().cend(), [](QChar c) { return c.isLetter(); });
}

// The label that captions `control`: among the labels of the same parent that
// name nothing yet, the nearest one on its row to its left, else the nearest
// one just above it.
QLabel* Caption_Of(QWidget* control, const QList<QLabel*>& labels) {
    constexpr int Slack = 4;      // pixels of misalignment still taken as one row
    constexpr int Above_Gap = 30; // how far above a caption may sit
    const QRect c = control->geometry();
    QLabel* beside = nullptr;
    QLabel* above = nullptr;
    for (QLabel* label : labels) {
        if (label->parentWidget() != control->parentWidget() || label->buddy() || !Names_Something(label))
            continue;
        const QRect l = label->geometry();
        const int middle = l.center().y();
        if (middle >= c.top() - Slack && middle <= c.bottom() + Slack && l.right() <= c.left() + Slack) {
            if (!beside || l.right() > beside->geometry().right()) beside = label;
        } else if (l.bottom() <= c.top() + Slack && c.top() - l.bottom() <= Above_Gap &&
                   l.left() >= c.left() - 2 * Slack && l.left() < c.right()) {
            if (!above || l.bottom() > above->geometry().bottom()) above = label;
        }
    }
    return beside ? beside : above;
}

// Room the frame takes around a window whose window system has not told it
// yet (before the window is first shown): a title bar and thin borders.
constexpr QMargins Assumed_Frame(4, 32, 4, 4);

QMargins Frame_Margins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    return margins.isNull() ? Assumed_Frame : margins;
}

} // namespace

QSize Screen_Room(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return window->size();
    return screen->availableGeometry().size().shrunkBy(Frame_Margins(window));
}

void Place_Within(QWidget* window, const QRect& area) {
    const QMargins frame = Frame_Margins(window);
    const QSize room = area.size().shrunkBy(frame);
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size()) window->resize(size);
    const QSize outer = size.grownBy(frame);
    // move() places the frame.
    window->move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
}

void Place_On_Screen(QWidget* window) {
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        Place_Within(window, screen->availableGeometry());
}

QWidget* Make_Scrollable(QWidget* window) {
    const QSize size = window->size();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page"));
    // Reparented in the order they were made, the controls keep their tab
    // order; a control hidden on purpose stays hidden.
    const QObjectList children = window->children(); // a copy: reparenting changes the list
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow()) control->setParent(page);
    }
    page->setFixedSize(size);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("Page_Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(size);
    window->resize(size);
    return page;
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

QColor Tint(const QColor& base, QRgb design) {
    return QColor(base.red() * qRed(design) / 255, base.green() * qGreen(design) / 255,
                  base.blue() * qBlue(design) / 255);
}

QColor Text_On(const QColor& background, QRgb design) {
    const QColor colour = QColor::fromRgb(design);
    return background.lightness() < Dark_Lightness ? Mix(colour, QColor(Qt::white)) : colour;
}

QColor Mix(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

void Name_Input_Controls(QWidget* window) {
    QList<QLabel*> labels;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->window() == window) labels.append(label);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window) continue;
        auto* check = qobject_cast<QCheckBox*>(control);
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control) && !check) continue;
        if (qobject_cast<QComboBox*>(control->parentWidget())) continue; // part of the list box
        if (check && !check->text().isEmpty()) continue;                 // its text names it
        if (control->property(Named_By_Hint).toBool()) {
            control->setAccessibleName(control->toolTip());
            continue;
        }
        if (!control->accessibleName().isEmpty() ||
            std::any_of(labels.cbegin(), labels.cend(),
                        [control](QLabel* l) { return l->buddy() == control; }))
            continue;
        if (QLabel* caption = Caption_Of(control, labels)) {
            caption->setBuddy(control);
        } else if (!control->toolTip().isEmpty()) {
            control->setAccessibleName(control->toolTip());
            control->setProperty(Named_By_Hint, true);
        }
    }
}

void Add_Mnemonics(std::initializer_list<QAbstractButton*> buttons) {
    QString used; // lower-case letters taken
    for (QAbstractButton* b : buttons) {
        const qsizetype marked = b->text().indexOf(u'&');
        if (marked >= 0 && marked + 1 < b->text().size()) used += b->text()[marked + 1].toLower();
    }
    for (QAbstractButton* b : buttons) {
        QString text = b->text();
        if (text.contains(u'&')) continue;
        qsizetype chosen = -1;
        for (const bool word_start : {true, false}) {
            for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
                const QChar c = text[i];
                const bool starts_word = i == 0 || !text[i - 1].isLetterOrNumber();
                if (c.isLetter() && (starts_word || !word_start) && !used.contains(c.toLower())) chosen = i;
            }
            if (chosen >= 0) break;
        }
        if (chosen < 0) continue;
        used += text[chosen].toLower();
        text.insert(chosen, u'&');
        b->setText(text);
    }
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

bool Prepare_Document_Save(const App_State& state, Messages& messages, const QString& path,
                           const File_Snapshot& opened, bool& keep_unreadable,
                           const std::function<void()>& reload) {
    switch (Ask_If_Changed_On_Disk(state, messages, path, opened)) {
    case Changed_File_Choice::Overwrite:
        break;
    case Changed_File_Choice::Reload:
        reload();
        return false;
    case Changed_File_Choice::Cancel:
        return false;
    }
    if (!keep_unreadable) return true;
    if (const Result<QString> kept = Keep_Unreadable_File(path); !kept) {
        messages.Error(state.Lang.Message(kept.Failure()));
        return false;
    }
    keep_unreadable = false;
    return true;
}

} // namespace sw
