#pragma once
// The check that precedes every device update: each enabled uplink rule must fit
// the LoRaWAN payload size of the general parameters, less 2.
#include "core/app_state.h"

#include <QString>

namespace sw {

// True when every uplink rule whose Enable is exactly "Y" has a NumByte from 0 to
// LoRa_Payload_Size - 2 (ParGen.xml missing: the size is 0). A document that
// cannot be parsed, or a rules document without its uplink section, gives false
// with `error` set to the reason; a plain failure leaves `error` empty.
bool Check_Config_LoraWAN(const App_State& state, QString* error = nullptr);

} // namespace sw
