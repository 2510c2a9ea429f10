#pragma once
#include "core/app_state.h"
#include "core/platform.h"

namespace sw {

class TFTesseraFirmWare;

// Creates every other window once, hidden and owned by the launcher, in the
// start-up order (each reads the model code and the language table as it is
// created), and hands them to the launcher.
void Create_Windows(TFTesseraFirmWare& launcher, App_State& state, Platform& platform);

} // namespace sw
