#pragma once
// Step 6 of the launcher: payload check, configuration images, update window.
#include "core/app_state.h"
#include "core/platform.h"

namespace sw {

class TFBoot;

// Refuses with entry 18 while no configuration is active. Checks the uplink rules against the payload size
// (entry 30 when one is too long); when the device address, JoinEUI or keys of the selected activation
// method are empty, of the wrong length or not hexadecimal, asks whether to go on (No stops here, before
// anything is written); builds and saves bank1.bin and bank2.bin, then shows `boot` modally in its
// Ethernet mode. A document that cannot be read or parsed, or an image that cannot be built, shows its reason
// through the general error display, and the window does not open. Images that cannot be saved are reported
// in an error message; the window then opens all the same, for an update of the firmware alone.
void Update_Device(App_State& state, Platform& platform, TFBoot& boot);

} // namespace sw
