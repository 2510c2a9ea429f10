#pragma once
// Where the workspace lies (MASTER, PROJECTS, LANGUAGE, Tessera.xml,
// Ethernet_Update.xml): beside the executable when that folder can be written,
// which keeps a copy unpacked into a folder of its own portable; otherwise, as
// for an installed copy, in the user's data folder. Both programs accept
// --workspace FOLDER to name another.
#include "common/error.h"
#include "core/app_state.h"

#include <QString>

namespace sw {

// The per-user workspace: $XDG_DATA_HOME/sw52l07 when XDG_DATA_HOME is an
// absolute path, else `home`/.local/share/sw52l07.
QString User_Workspace(const QString& xdg_data_home, const QString& home);

// The executable's folder when `exe_dir_writable`, else the per-user one.
QString Default_Workspace(const QString& exe_dir, bool exe_dir_writable, const QString& xdg_data_home,
                          const QString& home);

// Whether the executable in `exe_dir` is an installed copy: its prefix holds
// the program's shared files (share/sw52l07). An installed copy never keeps its
// workspace in the program folder, even where that folder can be written (by
// root, or in a prefix owned by the user).
bool Is_Installed_Copy(const QString& exe_dir);

// Makes `folder` the workspace of `state`: Exe_Dir, and the paths of the
// MASTER, PROJECTS and LANGUAGE folders in it.
void Set_Workspace(App_State& state, const QString& folder);

// Default_Workspace for this process: whether the program is installed, the
// folder's permissions and the environment (XDG_DATA_HOME, HOME) decide.
QString Choose_Workspace(const QString& exe_dir);

// Creates the workspace folder (with the folders above it) when missing and
// checks that a file can be made in it. The failure names the folder and the
// system's reason.
Status Prepare_Workspace(const QString& folder);

} // namespace sw
