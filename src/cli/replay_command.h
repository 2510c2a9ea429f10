#pragma once
// replay FOLDER LOG ...: a recorded CAN log run through a configuration's
// rules; rules-from-log FOLDER LOG ...: receive rules for the identifiers of a
// log that no rule takes.
#include "cli/cli_commands.h"

namespace sw::cli {

// The summary per rule, the frames no rule takes, the assumptions (or all of
// it as JSON with --json); --events adds the timeline, --candump-out FILE
// writes the transmit frames as a can-utils log. Exit_Ok, or Exit_Usage on a
// usage or input error.
int Run_Replay(const QStringList& args, Io& io);

// Appends the proposed receive rules to the receive list and writes the
// receive document when the editor's checks pass (--dry-run: prints them
// only). Exit_Ok, Exit_Refused when the checks fail or there is no room
// (nothing written), Exit_Usage on a usage or input error.
int Run_Rules_From_Log(const QStringList& args, Io& io);

} // namespace sw::cli
