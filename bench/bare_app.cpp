// The floor of the start-up figures: a bare Qt Widgets application that shows
// one dialog of the launcher's size and nothing else. Built with the same
// flags as the configurator; quit_after_paint.cpp ends it once painted.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(694, 484);
    dialog.show();
    return QApplication::exec();
}
