// Grabs the windows of the configurator, opened over the sample configuration
// docs/examples/Plant1 in a temporary workspace, into PNG files for the user
// guide. Usage: sw52l07_screenshots [OUTPUT_FOLDER] (docs/guide by default).
#include "core/app_state.h"
#include "fleet/provision_window.h"
#include "launcher/launcher_window.h"
#include "launcher/replay_window.h"
#include "launcher/window_factory.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

const QString Docs_Dir = QStringLiteral(SW52L07_DOCS);

// Copies every file of the sample configuration into PROJECTS/<name> of the
// workspace and makes it the active configuration, as Open Configuration does.
bool Install_Example(sw::App_State& state, const QString& name) {
    const QDir from(QDir(Docs_Dir).filePath(QStringLiteral("examples/") + name));
    const QDir to(QDir(state.Projects_Dir).filePath(name));
    if (!from.exists() || !QDir().mkpath(to.filePath(QStringLiteral("bin")))) return false;
    for (const QString& file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), to.filePath(file))) return false;
    sw::Activate_Project(state, name);
    return true;
}

// Shows the window at the given size (0: the size the window gives itself; a
// window of fixed size keeps its own), lets it paint and saves what it shows.
bool Grab(QWidget* window, int width, int height, const QDir& out, const char* name) {
    if (!window) {
        std::fprintf(stderr, "sw52l07_screenshots: no window for %s\n", name);
        return false;
    }
    window->show();
    if (width > 0) window->resize(width, height);
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "sw52l07_screenshots: %s was never shown\n", name);
        return false;
    }
    QTest::qWait(200); // layouts and views settle after the first paint
    const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const bool saved = window->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write",
                QDir::toNativeSeparators(path).toLocal8Bit().constData());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QDir out(QDir::current().absoluteFilePath(
        args.size() > 1 ? args.at(1) : QDir(Docs_Dir).filePath(QStringLiteral("guide"))));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "sw52l07_screenshots: cannot make %s\n", out.path().toLocal8Bit().constData());
        return 1;
    }

    QTemporaryDir workspace;
    if (!workspace.isValid()) return 1;
    sw::test::Test_Platform tp;
    sw::App_State state;
    sw::TFTesseraFirmWare launcher(state, tp.platform, workspace.path());
    sw::Create_Windows(launcher, state, tp.platform);
    if (!Install_Example(state, QStringLiteral("Plant1"))) {
        std::fprintf(stderr, "sw52l07_screenshots: cannot copy docs/examples/Plant1\n");
        return 1;
    }
    launcher.Set_Lang();

    const sw::Window_Set& w = launcher.Windows();
    bool ok = Grab(&launcher, 0, 0, out, "launcher");
    launcher.hide();
    struct Shot {
        QWidget* window;
        int width, height;
        const char* name;
    };
    const Shot shots[] = {
        {w.ParGen, 0, 0, "set-communication"},        {w.LoRa_Set_Access, 1000, 560, "lorawan-rules"},
        {w.ReceiveCAN, 1100, 560, "can-receive"},     {w.TransmitCAN, 1180, 560, "can-transmit"},
        {w.Memory_Map, 1000, 420, "data-memory-map"}, {w.Airtime, 1000, 600, "airtime"},
    };
    for (const Shot& s : shots) {
        ok = Grab(s.window, s.width, s.height, out, s.name) && ok;
        if (s.window) s.window->hide();
    }

    // The sample log and device list are copied into the workspace and named
    // from there, so that the pictures show their names and not the folder
    // they were grabbed in.
    const QString log = QStringLiteral("line.log");
    const QString devices = QStringLiteral("devices.csv");
    if (!QDir::setCurrent(workspace.path())) return 1;
    for (const QString& name : {log, devices}) {
        if (!QFile::copy(QDir(Docs_Dir).filePath(QStringLiteral("examples/") + name), name)) {
            std::fprintf(stderr, "sw52l07_screenshots: cannot copy docs/examples/%s\n",
                         name.toLocal8Bit().constData());
            return 1;
        }
    }
    if (auto* replay = dynamic_cast<sw::TFReplay*>(w.Replay)) {
        replay->show();
        replay->resize(1100, 720);
        replay->Set_Log(log);
        if (!replay->Run()) std::fprintf(stderr, "sw52l07_screenshots: the replay of line.log failed\n");
        ok = Grab(replay, 1100, 720, out, "replay") && ok;
        replay->hide();
    }

    // Provision from List over the sample device list, before it is made.
    sw::TFProvision provision(state, tp.platform);
    provision.Set_Template(QStringLiteral("Plant1"));
    provision.Load_List(devices);
    ok = Grab(&provision, 900, 420, out, "provision") && ok;
    provision.hide();

    // Step 6 without a device: the window shows what it would send and where;
    // nothing is sent until its button is pressed.
    ok = Grab(w.Boot, 0, 0, out, "update-device") && ok;
    return ok ? 0 : 1;
}
