#pragma once
#include "core/app_state.h"

namespace sw {

// Reads "Tessera.xml": every value is looked up and defaulted by itself; a flag is
// true only for the exact text "1". A missing or malformed file gives the
// defaults. Returns the parser's message for a malformed file, else empty.
QString Read_Settings(App_State& state);

// The settings document exactly as Save_Setting writes it.
QByteArray Settings_Bytes(const App_State& state);

// Writes "Tessera.xml" whole, replacing the old file. Empty text on success.
QString Save_Setting(const App_State& state);

} // namespace sw
