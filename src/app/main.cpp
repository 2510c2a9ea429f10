#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sw::App_State state;
    sw::Init_Workspace(state, QCoreApplication::applicationDirPath());
    return 0;
}
