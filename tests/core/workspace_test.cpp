// Where the workspace lies, and start-up in a workspace that is not beside the
// executable or cannot be used.
#include "core/settings_file.h"
#include "core/startup.h"
#include "core/workspace.h"
#include "support/qt_printers.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(Workspace, ExecutableFolderWhenWritableElseTheUsersDataFolder) {
    struct Case {
        const char* name;
        bool writable;
        const char* xdg_data_home;
        const char* expected;
    };
    const Case cases[] = {
        {"portable copy", true, "/home/ann/.data", "/opt/sw/bin"},
        {"installed, XDG_DATA_HOME set", false, "/home/ann/.data", "/home/ann/.data/sw52l07"},
        {"installed, XDG_DATA_HOME with a trailing slash", false, "/home/ann/.data/",
         "/home/ann/.data/sw52l07"},
        {"installed, no XDG_DATA_HOME", false, "", "/home/ann/.local/share/sw52l07"},
        {"installed, relative XDG_DATA_HOME is ignored", false, "data", "/home/ann/.local/share/sw52l07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Default_Workspace(QStringLiteral("/opt/sw/bin/"), c.writable,
                                    QString::fromLatin1(c.xdg_data_home), QStringLiteral("/home/ann")),
                  QString::fromLatin1(c.expected));
    }
}

// An installed copy is known by its prefix's shared files; a build folder or a
// portable copy has none.
TEST(Workspace, InstalledCopyIsKnownByItsSharedFiles) {
    QTemporaryDir prefix;
    const QDir p(prefix.path());
    ASSERT_TRUE(p.mkpath(QStringLiteral("bin")));
    EXPECT_FALSE(Is_Installed_Copy(p.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(p.mkpath(QStringLiteral("share/sw52l07")));
    EXPECT_TRUE(Is_Installed_Copy(p.filePath(QStringLiteral("bin"))));
    // The executable folder is writable here: an installed copy still keeps
    // its workspace in the user's data folder.
    const QByteArray old_home = qgetenv("HOME");
    const QByteArray old_xdg = qgetenv("XDG_DATA_HOME");
    const QString home = p.filePath(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Choose_Workspace(p.filePath(QStringLiteral("bin"))),
              home + QStringLiteral("/.local/share/sw52l07"));
    qputenv("HOME", old_home);
    if (!old_xdg.isEmpty()) qputenv("XDG_DATA_HOME", old_xdg);
}

TEST(Workspace, StartUpMakesAMissingUserWorkspaceAndSavesThere) {
    QTemporaryDir home;
    const QString folder = User_Workspace(QString(), home.path());
    App_State state;
    ASSERT_TRUE(Init_Workspace(state, folder).Ok());

    EXPECT_EQ(state.Exe_Dir, home.path() + QStringLiteral("/.local/share/sw52l07"));
    EXPECT_EQ(state.Projects_Dir, state.Exe_Dir + QStringLiteral("/PROJECTS"));
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QString::fromLatin1(sub))).isDir()) << sub;
    ASSERT_TRUE(Save_Setting(state).Ok());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tessera.xml"))));
    // The check that the folder can be written leaves nothing behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A workspace that cannot be made is told at start, naming the folder and
// the reason, and start-up still completes with the defaults.
TEST(Workspace, UnusableWorkspaceIsToldAtStartWithFolderAndReason) {
    QTemporaryDir dir;
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("share")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/sw52l07");

    EXPECT_FALSE(Prepare_Workspace(blocker.fileName()).Ok()); // a file, not a folder
    App_State state;
    const QString message = test::Failure_Text(Init_Workspace(state, folder));
    EXPECT_TRUE(message.startsWith(QStringLiteral("The workspace folder \"") + folder +
                                   QStringLiteral("\" cannot be used: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Not a directory"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("--workspace"))) << message.toStdString();
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(state.Txt(15), Default_Language_Table().Text(15));
    EXPECT_FALSE(state.Project_Active());
}

} // namespace
} // namespace sw
