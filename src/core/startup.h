#pragma once
#include "core/app_state.h"

namespace sw {

// The start-up work that needs no window, in order: the workspace folder
// `exe_dir` (created when missing; one that cannot be written is the first
// message to show), its folders (created when missing, failures ignored), the
// settings file, the language table, re-activation of the last configuration
// when its folder still exists, and the document paths. A settings file that
// cannot be used gives the defaults and is kept under another name
// (Keep_Unreadable_File), so that the settings written later do not replace
// it; the failure is then the message to show, once, in the language just
// loaded.
Status Init_Workspace(App_State& state, const QString& exe_dir);

} // namespace sw
