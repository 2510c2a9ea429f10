#pragma once
// The check that precedes every device update: each enabled uplink rule must fit
// the LoRaWAN payload size of the general parameters, less 2.
#include "common/error.h"
#include "image/build_banks.h"

namespace sw {

// "Error in configuration, Num. Byte not conformed with ...": the check's own
// verdict, as opposed to a document it could not read.
inline constexpr int Payload_Not_Conforming_Entry = 30;

// Passes when every uplink rule whose Enable is exactly "Y" has a NumByte from
// 0 to LoRa_Payload_Size - 2 (ParGen.xml missing: the size is 0); otherwise
// fails with Payload_Not_Conforming_Entry. Reads ParGen.xml and
// LoRaWAN_SetAccess.xml of `documents`: one that could not be read, one that
// does not begin with its root element (as the build refuses it), or a rules
// document without its uplink section, fails with the reason.
Status Check_Config_LoraWAN(const Configuration_Documents& documents);

} // namespace sw
