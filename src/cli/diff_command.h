#pragma once
// diff A B [--show-keys] [--json]: what differs between two configurations.
#include "cli/cli_commands.h"

namespace sw::cli {

// One line per parameter and per rule that differs (or all of it as JSON with
// --json); the keys read "differs" unless --show-keys. Exit_Ok when the two
// are the same, Exit_Refused (1) when they differ, Exit_Usage on a usage or
// input error (a folder or document that cannot be read).
int Run_Diff(const QStringList& args, Io& io);

} // namespace sw::cli
