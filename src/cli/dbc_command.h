#pragma once
// The CAN database commands of sw52l07-cli: dbc-list shows what a DBC file
// holds, dbc-import adds its messages as CAN frame rows to a configuration.
#include "cli/cli_commands.h"

namespace sw::cli {

// dbc-list FILE [--json]: the messages and their signals, with the bytes and
// bits each signal occupies and its scaling.
int Run_Dbc_List(const QStringList& args, Io& io);

// dbc-import FOLDER receive|transmit FILE [--messages ID,...] [--start POS]
// [--signal-bytes-only] [--dry-run]: the messages added after the end of the
// table's rule list, checked as the editor's OK checks them, the document
// written and the database kept as FOLDER/CAN.dbc; with --dry-run only the
// rows are printed.
int Run_Dbc_Import(const QStringList& args, Io& io);

} // namespace sw::cli
