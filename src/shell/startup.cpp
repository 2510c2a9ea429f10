/*
 * Prepares the workspace at start-up: creates the MASTER, PROJECTS and LANGUAGE folders beside the
 * executable, stores their paths in the shared state, then reads the settings, loads the language
 * table and re-activates the saved configuration. Activate_Project keeps any name but sets a
 * project folder only for a plain existing subfolder.
 */
#include "shell/startup.h"
#include "shell/settings_file.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

QString Init_Workspace(App_State& state, const QString& exe_dir) {
    state.Exe_Dir = QDir::cleanPath(exe_dir);
    const QDir exe(state.Exe_Dir);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        const QString name = QString::fromLatin1(folder);
        // A failed mkdir is not reported.
        if (!exe.exists(name)) exe.mkdir(name);
    }
    state.Master_Dir = exe.filePath(QStringLiteral("MASTER"));
    state.Projects_Dir = exe.filePath(QStringLiteral("PROJECTS"));
    state.Language_Dir = exe.filePath(QStringLiteral("LANGUAGE"));
    // Cleared before Read_Settings, so the name used below can only come from the settings file.
    state.Project_Name.clear();
    state.Update_Read_Back = true;

    const Status settings = Read_Settings(state);
    const Status language = Load_Language(state.Lang, state.Language_Dir, state.Language_Name);
    Activate_Project(state, state.Project_Name);
    state.Row_Clipboard.clear();
    // Told in the language now in force.
    QStringList errors;
    for (const Status& s : {settings, language})
        if (!s) errors << state.Lang.Message(s.Failure());
    return errors.join(u'\n');
}

void Activate_Project(App_State& state, const QString& name) {
    state.Project_Name = name;
    // A hand-edited settings file must not point outside PROJECTS.
    const bool plain_name = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
                            !name.contains(u'/') && !name.contains(u'\\');
    const QString dir = QDir(state.Projects_Dir).filePath(name);
    // For example ".." or "a/b" gives an empty Project_Dir, yet Set_Files still runs.
    state.Project_Dir = plain_name && QFileInfo(dir).isDir() ? dir : QString();
    Set_Files(state);
}

} // namespace sw
