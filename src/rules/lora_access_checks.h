#pragma once
// The checks of the LoRaWAN rules editor, and the two values of ParGen.xml that
// bound them: the payload size and the port mode.
#include "common/error.h"
#include "rules/lora_access_document.h"
#include "rules/row_operations.h"

#include <QString>
#include <optional>

namespace sw {

class Language_Table;

// What the LoRaWAN rules take from ParGen.xml.
struct LoRa_Access_Limits {
    // LoRa_Payload_Size read as a whole number; 0 when missing or not a number.
    int MaxPayloadSize = 0;
    // False only when LoRa_FPort, trimmed and upper-cased, is "VARIABLE".
    bool FPortFixed = true;
    bool exists = false; // ParGen.xml was there
    // Set when ParGen.xml could not be read or parsed (why, in one sentence); the
    // two values are then the fallbacks. A file that does not begin with its
    // root element is read as Set Communication reads it: every value takes its
    // fallback, and that is no failure here.
    std::optional<Error> error;
};

// Reads the payload size and the port mode from the ParGen.xml at `path`,
// through the reader Set Communication uses. A missing file is no failure:
// payload size 0, port fixed.
LoRa_Access_Limits Read_LoRa_Access_Limits(const QString& par_gen_path);

// The message shown when ParGen.xml could not be read or parsed.
QString LoRa_Limits_Error_Message(const LoRa_Access_Limits& limits, const QString& par_gen_path,
                                  const Language_Table& lang);

// The checks of the editor's OK, uplink grid first: for each enabled rule (Enable
// "Y" after trimming, exact case) up to the end of its grid's rule list, Start
// Byte 0 to 1536, Num. Byte 0 to `max_payload_size` - 2, Time 30 to 86400 when
// On Timer is "Y", FPort 1 to 223 while the FPort columns are shown. The first
// failure ("Error row " + the rule's N + reason, its cell, and grid 1 for the
// downlink grid), or nothing.
std::optional<Rule_Failure> Find_LoRa_Access_Failure(const LoRa_Access_Rules& rules, int max_payload_size,
                                                     bool fport_shown, const Language_Table& lang);

// The first failure's message, or nothing.
std::optional<QString> Check_LoRa_Access(const LoRa_Access_Rules& rules, int max_payload_size,
                                         bool fport_shown, const Language_Table& lang);

// The same checks with the values of ParGen.xml: FPort is checked exactly when
// the port mode is variable.
std::optional<QString> Check_LoRa_Access(const LoRa_Access_Rules& rules, const LoRa_Access_Limits& limits,
                                         const Language_Table& lang);

} // namespace sw
