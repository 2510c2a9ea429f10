#pragma once
#include "shell/app_state.h"

namespace sw {

// The start-up work that needs no window, in order: workspace folders beside the
// executable (created when missing, failures ignored), the settings file, the
// language table, re-activation of the last configuration when its folder still
// exists, and the document paths. Returns why the settings file or the language
// file could not be used, if so (start-up then goes on with the defaults).
QString Init_Workspace(App_State& state, const QString& exe_dir);

// Makes `name` the active configuration when its folder exists under PROJECTS,
// else leaves none active (Project_Name keeps the name). Sets the document paths.
void Activate_Project(App_State& state, const QString& name);

} // namespace sw
