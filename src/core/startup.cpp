#include "core/startup.h"
#include "common/unreadable_file.h"
#include "core/settings_file.h"
#include "core/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

namespace {

constexpr int Settings_Kept_Entry = 10000; // "The settings file "%1" could not be used. %2 ... kept as "%3"."
constexpr int Settings_Not_Kept_Entry = 10004; // "The settings file "%1" could not be used. %2 ... %3"
constexpr int Two_Messages_Entry = 10049;      // "%1 %2"

// Folders, settings, language, last configuration: the steps after the
// workspace folder itself.
Status Read_Workspace(App_State& state) {
    const QDir exe(state.Exe_Dir);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        const QString name = QString::fromLatin1(folder);
        if (!exe.exists(name)) exe.mkdir(name);
    }
    state.Project_Name.clear();
    state.Update_Read_Back = true;

    const Status read = Read_Settings(state);
    // Kept before anything can write the settings; a file that cannot be kept
    // now is tried again, and never replaced, by Save_Setting.
    const Result<QString> kept =
        read ? Result<QString>(QString()) : Keep_Unreadable_File(Settings_Path(state));
    const Status language = Load_Language(state.Lang, state.Language_Dir, state.Language_Name);
    Activate_Project(state, state.Project_Name);
    state.Row_Clipboard.clear();
    if (read) return language;

    const QString file = QDir::toNativeSeparators(Settings_Path(state));
    const QString reason = state.Lang.Message(read.Failure());
    Error settings =
        kept && !kept.Value().isEmpty()
            ? Make_Error(Settings_Kept_Entry, file, reason, QDir::toNativeSeparators(kept.Value()))
            : Make_Error(Settings_Not_Kept_Entry, file, reason,
                         kept ? QString() : state.Lang.Message(kept.Failure()));
    if (language) return settings;
    // Both are told, each in the language now in force.
    return Make_Error(Two_Messages_Entry, state.Lang.Message(settings),
                      state.Lang.Message(language.Failure()));
}

} // namespace

Status Init_Workspace(App_State& state, const QString& exe_dir) {
    Set_Workspace(state, QDir::cleanPath(exe_dir));
    // A workspace that cannot be written is told at once, naming the folder,
    // rather than through the first save that fails in it.
    const Status workspace = Prepare_Workspace(state.Exe_Dir);
    const Status rest = Read_Workspace(state);
    if (workspace) return rest;
    if (rest) return workspace;
    return Make_Error(Two_Messages_Entry, state.Lang.Message(workspace.Failure()),
                      state.Lang.Message(rest.Failure()));
}

} // namespace sw
