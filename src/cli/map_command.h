#pragma once
// map FOLDER [--svg FILE] [--json]: the data memory map of a configuration.
#include "cli/cli_commands.h"

namespace sw::cli {

// The findings as one line each (or the whole map as JSON with --json), the
// picture written to FILE with --svg. Exit_Ok when no finding is a conflict,
// Exit_Refused when one is, Exit_Usage on a usage, input or output error.
int Run_Map(const QStringList& args, Io& io);

} // namespace sw::cli
