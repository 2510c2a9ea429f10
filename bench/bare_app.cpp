// The floor of the start-up figures: a bare Qt Widgets application that shows
// one dialog with what the launcher shows, and nothing else. Built with the
// same flags as the configurator; quit_after_paint.cpp ends it once painted.
//
// The dialog holds the launcher's labels and buttons at the launcher's places,
// with the launcher's English texts, fonts (the application font the program
// chooses, the large bold code title, the bold grey captions) and icons (the
// style's standard icons, the window icon looked up as the program does):
// every one of them costs font set-up, glyphs or icon loading that a program
// showing that window cannot avoid. What the configurator adds on top (its
// start-up work, its settings, its other windows) is what the figure measures.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel* Label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The captions' grey: the text colour halfway to the background.
void Grey(QLabel* label) {
    QPalette p = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor a = p.color(group, QPalette::WindowText);
        const QColor b = p.color(group, QPalette::Window);
        p.setColor(group, QPalette::WindowText,
                   QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
    }
    label->setPalette(p);
}

void Bold_Grey(QLabel* label, int point_size = 0) {
    QFont f = label->font();
    if (point_size > 0) f.setPointSize(point_size);
    f.setBold(true);
    label->setFont(f);
    Grey(label);
    label->adjustSize();
}

QPushButton* Button(QWidget* parent, const QString& text, const QRect& at) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(at);
    button->setAutoDefault(false);
    return button;
}

QPushButton* Icon_Button(QWidget* parent, QStyle::StandardPixmap icon, int x) {
    QPushButton* button = Button(parent, QString(), QRect(x, 8, 50, 50));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    return button;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("sw52l07"), QIcon(QStringLiteral(":/icons/sw52l07-256.png"))));
    if (QFontDatabase::families().contains(QStringLiteral("Verdana")))
        QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("www.tavrel.example - Configurator SW52L07 CAN / LoRaWAN "));
    dialog.setFixedSize(694, 484);

    Bold_Grey(Label(&dialog, QStringLiteral("SW52L07"), 16, 8), 20);
    Bold_Grey(Label(&dialog, QStringLiteral("CAN / LoRaWAN - Converter"), 16, 42));
    Icon_Button(&dialog, QStyle::SP_MessageBoxInformation, 516);
    Icon_Button(&dialog, QStyle::SP_FileDialogDetailedView, 574);
    Icon_Button(&dialog, QStyle::SP_DialogCloseButton, 632);

    auto* box = new QFrame(&dialog);
    box->setFrameShape(QFrame::Box);
    box->setGeometry(80, 70, 348, 36);
    Label(&dialog, QStringLiteral("None Configuration Opened "), 87, 75);
    Label(&dialog, QStringLiteral("Use Step1 to open or create new configuration"), 87, 88);
    Bold_Grey(Label(&dialog, QStringLiteral("Begin"), 16, 84));
    for (int i = 1; i <= 6; ++i) {
        QLabel* step = Label(&dialog, QStringLiteral("Step %1").arg(i), 16, 128 + 44 * (i - 1));
        if (i == 1) Bold_Grey(step);
    }

    Button(&dialog, QStringLiteral("&New Configuration"), QRect(80, 112, 170, 36))
        ->setIcon(dialog.style()->standardIcon(QStyle::SP_FileIcon));
    Button(&dialog, QStringLiteral("&Open Configuration"), QRect(258, 112, 170, 36))
        ->setIcon(dialog.style()->standardIcon(QStyle::SP_DirOpenIcon));
    Button(&dialog, QStringLiteral("&Set Communication"), QRect(80, 156, 170, 36));
    Button(&dialog, QStringLiteral("Set &LoRaWAN Access"), QRect(80, 200, 170, 36));
    Button(&dialog, QStringLiteral("&Receive Frames"), QRect(80, 244, 170, 36));
    Button(&dialog, QStringLiteral("Send &Frames"), QRect(80, 288, 170, 36));
    Button(&dialog, QStringLiteral("&Update Device UDP"), QRect(80, 332, 170, 36));
    Button(&dialog, QStringLiteral("&Data Memory Map"), QRect(258, 244, 170, 36));

    QLabel* maker = Label(&dialog, QStringLiteral("www.tavrel.example"), 565, 348);
    Bold_Grey(maker);
    maker->setCursor(Qt::PointingHandCursor);
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(10, 383, 674, 1);

    dialog.show();
    return QApplication::exec();
}
