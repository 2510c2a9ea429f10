#pragma once
// Commands for many gateways at once: a new configuration as a copy of
// another, configurations made from a device list, and every configuration of
// the workspace built.
#include "cli/cli_commands.h"

namespace sw::cli {

// new NAME [--from CONFIGURATION]: creates PROJECTS/NAME in the workspace,
// its name checked as the New Configuration dialog checks it; with --from a
// copy of that configuration's documents and CAN database (not its images).
int Run_New(const QStringList& args, Io& io);

// provision TEMPLATE DEVICES.csv [--build] [--jobs N] [--strict] [network-server files]:
// one configuration a row of the device list, a copy of TEMPLATE with the
// row's identity and addresses. All rows are checked before anything is
// written; one failing row refuses the list.
int Run_Provision(const QStringList& args, Io& io);

// build --all [--jobs N] [--strict]: every configuration of the workspace
// built, then a table of name, result and warnings.
int Run_Build_All(const QStringList& args, Io& io);

} // namespace sw::cli
