#pragma once
#include "core/app_state.h"
#include "core/platform.h"

namespace sw {

class TFTesseraFirmWare;

// Creates every other window once, hidden and owned by the launcher, and hands
// them to the launcher. A window is created without its controls: it builds
// them (with the texts then in force) and names its input controls at its
// first showing.
void Create_Windows(TFTesseraFirmWare& launcher, App_State& state, Platform& platform);

} // namespace sw
