#pragma once
// sw52l07-cli report: the commissioning report of a configuration as PDF or
// HTML.
#include "cli/cli_commands.h"

namespace sw::cli {

// report FOLDER (--pdf FILE | --html FILE) [--show-keys] [--page a4|letter]:
// the report written into FILE (see Write_Export_File); with --show-keys the
// keys are in it and the file is readable by its owner only.
int Run_Report(const QStringList& args, Io& io);

} // namespace sw::cli
