// The configurator: start-up through the launcher, then the other windows,
// then the event loop until the launcher closes.
#include "core/workspace.h"
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"
#include "platform/curl_http_client.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>

#include <cstdio>

namespace {

// What the command line asks for. Options of Qt itself (-platform, -style ...)
// are left to QApplication.
struct Command_Line {
    // Set by --help or -h. main checks it before the version, so when both are given only the
    // usage text is printed.
    bool help = false;
    bool version = false;
    QString workspace; // --workspace FOLDER, as given
    // When this is not empty, main prints it with the program name and exits with status 2, before
    // any QApplication exists.
    QString error;     // a usage error, in English like the rest of the usage text
};

// Walks argv once and stops at the first usage error, leaving later arguments unread. Arguments it
// does not know, including Qt's own options and their values, are passed over without complaint.
// When --workspace is repeated, the last folder wins.
Command_Line Parse_Command_Line(int argc, char** argv) {
    Command_Line line;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--version")) {
            line.version = true;
        } else if (arg == QLatin1String("--workspace")) {
            // The folder must be a separate, non-empty argument. A missing one, or an empty one as
            // in --workspace "", is an error. A following option such as --help would be taken as
            // the folder.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                line.error = QStringLiteral("--workspace needs a folder");
                return line;
            }
            // The pre-increment consumes the folder, so the loop does not read it again as an
            // option.
            line.workspace = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String("--workspace="))) {
            // 12 is the length of "--workspace=", so "--workspace=/tmp/ws" gives "/tmp/ws".
            line.workspace = arg.mid(12);
            if (line.workspace.isEmpty()) {
                line.error = QStringLiteral("--workspace needs a folder");
                return line;
            }
        }
    }
    return line;
}

void Print_Help(std::FILE* to) {
    std::fputs("Usage: sw52l07 [--workspace FOLDER]\n"
               "       sw52l07 --help | --version\n"
               "\n"
               "The SW52L07 configurator: CAN / LoRaWAN converter configurations and device images.\n"
               "\n"
               "Options:\n"
               "  --workspace FOLDER  keep configurations, settings and language files in FOLDER\n"
               "                      (made when missing) instead of the default workspace\n"
               "  --help              print this text and exit\n"
               "  --version           print the version and exit\n"
               "\n"
               "The default workspace is the program's folder when it can be written (a portable\n"
               "copy), otherwise $XDG_DATA_HOME/sw52l07 (~/.local/share/sw52l07).\n"
               "Qt's own options (-platform, -style ...) are accepted too.\n",
               to);
}

} // namespace

// Command-line answers come first. Then the application, its fonts and icon, the shared state and
// platform services, the workspace, and the launcher and its windows, and last the event loop.
int main(int argc, char** argv) {
    // Answered before any window system is needed.
    const Command_Line line = Parse_Command_Line(argc, argv);
    // Usage errors exit with 2, help and version with 0. None of them constructs QApplication, so
    // they work without a display.
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "sw52l07: %s (see sw52l07 --help)\n", line.error.toLocal8Bit().constData());
        return 2;
    }
    if (line.help) {
        Print_Help(stdout);
        return 0;
    }
    if (line.version) {
        std::printf("sw52l07 %s\n", sw::App_State().Local_Version.toLocal8Bit().constData());
        return 0;
    }

    QApplication app(argc, argv);
    // The desktop entry's name: Wayland compositors match the window to the
    // entry, and so to its icon, by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("sw52l07"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("sw52l07"), QIcon(QStringLiteral(":/icons/sw52l07-256.png"))));
    if (QFontDatabase::families().contains(QStringLiteral("Verdana")))
        QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));

    // These locals are declared before the launcher, so they are destroyed after it, in reverse
    // order of declaration.
    sw::App_State state;
    sw::Qt_Messages messages(state.Lang);
    sw::Curl_Http_Client http;
    sw::Icmp_Echo_Client echo;
    sw::Process_Runner runner;
    sw::Desktop_Url_Opener urls;
    sw::Platform platform{messages, http, echo, runner, urls};

    // With no --workspace, the folder is chosen from the executable's folder. A given folder is
    // made absolute against the current folder, so "ws" run in /home/u becomes /home/u/ws, while
    // an absolute path stays as it is.
    const QString workspace = line.workspace.isEmpty()
                                  ? sw::Choose_Workspace(QCoreApplication::applicationDirPath())
                                  : QDir::current().absoluteFilePath(line.workspace);
    sw::TFTesseraFirmWare launcher(state, platform, workspace);
    // Runs after the launcher is constructed, because it is handed the launcher.
    sw::Create_Windows(launcher, state, platform);
    launcher.show();
    // The status of the event loop becomes the program's exit status.
    return QApplication::exec();
}
