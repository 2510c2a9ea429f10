// The floor of the start-up figures: a bare Qt Widgets application that shows
// one dialog of the launcher's size and nothing else. Built with the same
// flags as the configurator; quit_after_paint.cpp ends it once painted.
//
// The dialog holds one label and one button, each with a line of text: any
// window a user can work with draws text, and the first text drawn costs the
// font set-up (fontconfig, the font files, the glyph cache) that an empty
// dialog never pays. Without it the floor would not be one any such program
// could reach.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A bare dialog")));
    layout->addWidget(new QPushButton(QStringLiteral("Close")));
    dialog.setFixedSize(694, 484);
    dialog.show();
    return QApplication::exec();
}
