#pragma once
// sw52l07-cli update: step 6 of the configurator without windows.
#include "cli/cli_commands.h"
#include "core/platform.h"
#include "update/device_ping.h"
#include "update/updater.h"

namespace sw::cli {

// What the update reaches outside the configuration folder.
struct Update_Services {
    Echo_Client& echo;
    Program_Runner& runner;
    QString exe_dir; // holds MASTER, Tessera.xml, the operations file and the default updater
    Ping_Pace pace;
    int updater_limit_ms = Updater_Limit_Ms;
};

// update FOLDER --ip A.B.C.D [--option firmware+config|config|firmware]
//        [--no-read-back] [--updater PATH] [--strict] [--no-wait]
// The payload check, the images built and saved, the ping, the checks before
// the updater runs, the operations file, and the updater with its output passed
// through. One update of the workspace at a time writes the operations file
// and runs the updater: another waits for it, or with --no-wait refuses.
// Exit: the updater's status when it ended by itself (0 only then); 1 the
// configuration refused or the device not found; 2 usage or input/output
// error, another update running (--no-wait), an updater that could not start
// or was still running at the limit; 128 + the signal's number when a signal
// ended the updater.
int Run_Update(const QStringList& args, Io& io, const Update_Services& services);

// The same over the real echo client and program runner, in the folder of the
// executable.
int Run_Update_Command(const QStringList& args, Io& io);

} // namespace sw::cli
