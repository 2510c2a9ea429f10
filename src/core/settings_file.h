#pragma once
#include "core/app_state.h"

namespace sw {

// Reads "Tessera.xml": every value is looked up and defaulted by itself; a flag is
// true only for the exact text "1". A missing file gives the defaults, and so
// does a file that cannot be used: one that cannot be read, is not well-formed
// or does not begin with its root element. For such a file the failure says
// why in one sentence (the file itself is left alone).
Status Read_Settings(App_State& state);

// The settings document exactly as Save_Setting writes it.
QByteArray Settings_Bytes(const App_State& state);

// Writes "Tessera.xml" whole, replacing the old file. A file in its place that
// cannot be used is kept first (Keep_Unreadable_File); when it cannot be kept,
// nothing is written.
Status Save_Setting(const App_State& state);

} // namespace sw
