// The configurator: start-up through the launcher, then the other windows,
// then the event loop until the launcher closes.
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"
#include "platform/curl_http_client.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "platform/qt_platform.h"
#include "shell/window_util.h"

#include <QApplication>
#include <QFontDatabase>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QFontDatabase::families().contains(QStringLiteral("Verdana")))
        QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));

    sw::App_State state;
    sw::Qt_Messages messages(state.Lang);
    sw::Curl_Http_Client http;
    sw::Icmp_Echo_Client echo;
    sw::Process_Runner runner;
    sw::Desktop_Url_Opener urls;
    sw::Platform platform{messages, http, echo, runner, urls};

    sw::TFTesseraFirmWare launcher(state, platform, QCoreApplication::applicationDirPath());
    sw::Create_Windows(launcher, state, platform);
    launcher.show();
    sw::Center_On_Screen(&launcher);
    return QApplication::exec();
}
