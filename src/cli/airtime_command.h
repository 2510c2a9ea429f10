#pragma once
// airtime FOLDER [--json] [--policy ttn]: the radio budget of a configuration's
// uplink rules.
#include "cli/cli_commands.h"

namespace sw::cli {

// The per-rule table, the totals and the findings (or all of it as JSON with
// --json). Exit_Ok without findings that refuse, Exit_Refused with a frame
// that cannot be sent or a budget exceeded, Exit_Usage on a usage or input
// error.
int Run_Airtime(const QStringList& args, Io& io);

} // namespace sw::cli
