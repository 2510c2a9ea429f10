// Every top-level window of the configurator opens inside the available area
// of its screen, on a small screen and at 150 % as well; on a large screen the
// rule windows open as tall as the screen allows. The screen is set when
// the application starts, so each screen is a run of this test binary of its
// own: the test starts itself with Qt's offscreen platform configured for that
// screen, and the run it started shows every window and checks it.
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw::test {
namespace {

// Set in the run that shows the windows: the name of its screen case.
constexpr char Case_Variable[] = "SW52L07_WINDOW_FIT_CASE";

struct Screen_Case {
    const char* name;
    int width; // of the screen, in device pixels
    int height;
    double scale;
    // Whether the rule windows must open using most of the screen's height.
    bool tall_rule_windows;
};

const Screen_Case Screen_Cases[] = {
    {"1024x600", 1024, 600, 1.0, false},
    {"1024x600@150", 1024, 600, 1.5, false},
    {"1600x1000", 1600, 1000, 1.0, true},
};

const Screen_Case* Case_Named(const QByteArray& name) {
    for (const Screen_Case& c : Screen_Cases)
        if (name == c.name) return &c;
    return nullptr;
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The run that shows the windows: every top-level window shown in turn, as the
// launcher shows it, then measured against its screen.
void Check_Every_Window(const Screen_Case& screen_case) {
    Temp_Workspace ws;
    Test_Platform tp;
    ws.Make_Project(QStringLiteral("Plant"));
    TFTesseraFirmWare launcher(ws.state, tp.platform, ws.Path());
    Create_Windows(launcher, ws.state, tp.platform);
    const Window_Set& set = launcher.Windows();
    set.Boot->Ensure_Built();
    auto* progress = set.Boot->findChild<QDialog*>(QStringLiteral("Update_Progress"));
    ASSERT_NE(progress, nullptr);

    const std::vector<QWidget*> windows{
        &launcher, set.New_Project, set.OpenConf,   set.About,           set.SoftOptions, set.ParGen,
        set.Boot,  progress,        set.Memory_Map, set.LoRa_Set_Access, set.ReceiveCAN,  set.TransmitCAN};
    const std::vector<QWidget*> rule_windows{set.LoRa_Set_Access, set.ReceiveCAN, set.TransmitCAN};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QScreen* screen = window->screen();
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QSize frame_extra = frame.size() - window->size();
        EXPECT_TRUE(area.contains(frame))
            << "window " << Describe(frame).toStdString() << ", screen area " << Describe(area).toStdString();
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint()) + frame_extra;
        EXPECT_LE(least.width(), area.width()) << "minimum width";
        EXPECT_LE(least.height(), area.height()) << "minimum height";
        const bool rule_window =
            std::find(rule_windows.cbegin(), rule_windows.cend(), window) != rule_windows.cend();
        if (screen_case.tall_rule_windows && rule_window) {
            EXPECT_GE(frame.height(), area.height() * 9 / 10) << "window " << Describe(frame).toStdString();
        }
        if (window != &launcher) window->hide();
    }
}

// The configuration file of the offscreen platform for one screen.
QString Write_Screen_File(const QTemporaryDir& dir, const Screen_Case& c) {
    const QJsonObject screen{{"name", "Screen"},
                             {"x", 0},
                             {"y", 0},
                             {"width", c.width},
                             {"height", c.height},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    const QJsonObject config{{"screens", QJsonArray{screen}}};
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(config).toJson());
    return path;
}

TEST(Window_Fit, EveryWindowOpensInsideTheScreen) {
    if (const QByteArray name = qgetenv(Case_Variable); !name.isEmpty()) {
        const Screen_Case* screen_case = Case_Named(name);
        ASSERT_NE(screen_case, nullptr) << name.constData();
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The run stands on the screen it was started for.
        ASSERT_EQ(screen->geometry().width(), std::lround(screen_case->width / screen_case->scale));
        Check_Every_Window(*screen_case);
        return;
    }
    for (const Screen_Case& c : Screen_Cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = Write_Screen_File(dir, c);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(c.scale));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
        env.insert(QString::fromLatin1(Case_Variable), QString::fromLatin1(c.name));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=Window_Fit.EveryWindowOpensInsideTheScreen")});
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray output = run.readAll();
        EXPECT_TRUE(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                    output.contains("[  PASSED  ] 1 test"))
            << output.constData();
    }
}

} // namespace
} // namespace sw::test
