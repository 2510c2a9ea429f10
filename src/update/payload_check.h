#pragma once
// The check that precedes every device update: each enabled uplink rule must fit
// the LoRaWAN payload size of the general parameters, less 2.
#include "common/error.h"
#include "image/build_banks.h"

namespace sw {

// "%5: uplink rule N %1, Number Byte "%2", is not between 0 and %3, the Max per
// rule (the Max Payload Size %4 less the 2 bytes the gateway adds).", its %5
// entry 30 "Error in configuration, Num. Byte not conformed with Max Payload
// Size": the check's own verdict, as opposed to a document it could not read.
inline constexpr int Payload_Not_Conforming_Entry = 10430;

// Passes when every uplink rule whose Enable is exactly "Y" has a NumByte from
// 0 to LoRa_Payload_Size - 2 (ParGen.xml missing: the size is 0); otherwise
// fails with Payload_Not_Conforming_Entry for the first rule that does not,
// named by the number of its N column. Reads ParGen.xml and
// LoRaWAN_SetAccess.xml of `documents`: one that could not be read, one that
// does not begin with its root element (as the build refuses it), or a rules
// document without its uplink section, fails with the reason.
Status Check_Config_LoraWAN(const Configuration_Documents& documents);

} // namespace sw
