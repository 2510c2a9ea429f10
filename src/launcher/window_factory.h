#pragma once
#include "core/app_state.h"
#include "core/platform.h"

namespace sw {

class TFAirtime;
class TFLoRa_Set_Access;
class TFReceiveCAN;
class TFReplay;
class TFTransmitCAN;
class TFTesseraFirmWare;

// The Airtime window and the LoRaWAN rules window open each other; the rules
// window's line for the edited row counts the Airtime window's policy.
void Connect_Airtime(TFAirtime& airtime, TFLoRa_Set_Access& lora_access, const App_State& state);

// The CAN windows open the Replay window; the receive window and the Replay
// window's untaken frames propose receive rules from a CAN log.
void Connect_Replay(TFReplay& replay, TFReceiveCAN& receive, TFTransmitCAN& transmit, App_State& state,
                    Platform& platform);

// Creates every other window once, hidden and owned by the launcher, and hands
// them to the launcher. A window is created without its controls: it builds
// them (with the texts then in force) and names its input controls at its
// first showing.
void Create_Windows(TFTesseraFirmWare& launcher, App_State& state, Platform& platform);

} // namespace sw
