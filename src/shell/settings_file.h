#pragma once
#include "shell/app_state.h"

namespace sw {

// Reads "Tessera.xml": every value is looked up and defaulted by itself; a flag is
// true only for the exact text "1". A missing or malformed file gives the
// defaults; the failure says why a file that exists could not be used.
Status Read_Settings(App_State& state);

// The settings document exactly as Save_Setting writes it.
QByteArray Settings_Bytes(const App_State& state);

// Writes "Tessera.xml" whole, replacing the old file.
Status Save_Setting(const App_State& state);

} // namespace sw
