#pragma once
// The external updater: which program it is, what an update needs on disk
// before it starts, and how it is started (directly, or through Wine when it is
// a Windows program on this system).
#include "core/app_state.h"
#include "core/platform.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace sw {

namespace Update_Entry {
inline constexpr int Updater_Missing = 10400;        // "The updater program "%1" does not exist. ..."
inline constexpr int Updater_Not_Executable = 10401; // "The updater program "%1" cannot be started: ..."
inline constexpr int Firmware_Missing = 10402;       // "The firmware file "%1" does not exist; ..."
inline constexpr int Image_Missing = 10403;          // "The configuration image "%1" does not exist; ..."
inline constexpr int Image_Size = 10404; // "The configuration image "%1" holds %2 bytes instead of %3; ..."
inline constexpr int Needs_Wine = 10405; // "The updater "%1" is a Windows program and needs Wine, ..."
inline constexpr int No_Windows_Paths =
    10406;                                // "The Windows form of the update files could not be obtained ..."
inline constexpr int Not_Started = 10407; // "The updater "%1" could not be started: %2"
inline constexpr int Finished = 10408;    // "The updater finished (exit status 0)."
inline constexpr int Exit_Status = 10409; // "The updater ended with exit status %1; ..."
inline constexpr int Signal = 10410;      // "The updater was ended by signal %1; ..."
inline constexpr int Still_Running = 10411;   // "The updater is still running after %1 s; ..."
inline constexpr int Winepath_Status = 10421; // "winepath ended with exit status %1"
inline constexpr int Winepath_Count = 10422;  // "winepath gave %1 paths for %2 files"
inline constexpr int Winepath_Silent = 10423; // "winepath did not answer within %1 s"
inline constexpr int Winepath_Signal = 10424; // "winepath was ended by signal %1"
inline constexpr int Waiting = 10425; // "Another update from this workspace is running (%1); waiting ..."
inline constexpr int Busy = 10426; // "Another update from this workspace is running (%1); ... not started."
} // namespace Update_Entry

// How long an update waits for the updater, as the configurator always has.
inline constexpr int Updater_Limit_Ms = 150000;

// The updater an update runs: the one chosen in Software Options, else
// Exe_Dir/Ethernet_Update.exe.
QString Updater_Program(const App_State& state);

// A Windows program: a file that begins with the "MZ" of a PE executable, or
// one whose name ends in ".exe" and that is not a native program (an ELF file
// or a script beginning with "#!").
bool Is_Windows_Program(const QString& path);

// The firmware an update sends with options 0 and 1: MASTER/Sim52L07.sim.
QString Firmware_File(const App_State& state);

// The Ethernet address of the active configuration's ParGen.xml ("A.B.C.D"),
// as the device takes it after a configuration update; nothing when the file
// is missing or cannot be used, or its four bytes are no IPv4 address.
std::optional<QString> Configuration_IP_Address(const App_State& state);

// The files the chosen update option sends, in the order of the operations
// file: the firmware MASTER/Sim52L07.sim (options 0 and 1), then bin/bank1.bin
// and bin/bank2.bin of the active configuration (options 0 and 2).
QStringList Update_Files(const App_State& state, int option_index);

// How the updater is started.
struct Updater_Launch {
    QString program;       // the updater itself, or Wine
    QStringList arguments; // empty, or the updater's path for Wine
    QString winepath;      // with Wine: its path converter, else empty
    // The folder the updater starts in: the workspace, which holds the
    // operations file, as the folder of a program started beside it would.
    QString folder;
};

// The checks before anything is written or started: the updater exists and can
// be started (a Windows program needs `wine` on the PATH), the firmware exists
// when the option sends it, and both images exist with their sizes when the
// option sends the configuration. The first missing piece is the failure.
Result<Updater_Launch> Prepare_Update(const App_State& state, int option_index);

// The paths as the updater reads them in the operations file: unchanged for a
// native updater; through Wine, the Windows form that `winepath -w` gives
// (Z:\...), asked for all files in one run.
Result<QMap<QString, QString>> Updater_File_Names(Program_Runner& runner, const Updater_Launch& launch,
                                                  const QStringList& files, int limit_ms = 30000);

// The sentence that tells how the updater ended.
Error Updater_End_Message(const Program_End& end, const Updater_Launch& launch, int limit_ms);

} // namespace sw
