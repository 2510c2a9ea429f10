#pragma once
// The commands of sw52l07-cli. Each takes the arguments after its name and
// returns the process exit code; results go to `out`, messages to `err`.
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace sw {
struct App_State;
class Lock_File;
} // namespace sw

namespace sw::cli {

inline constexpr int Exit_Ok = 0;
inline constexpr int Exit_Refused = 1; // the configuration is refused
inline constexpr int Exit_Usage = 2;   // usage, input or output error

struct Io {
    QTextStream& out;
    QTextStream& err;
    // --workspace FOLDER: messages in the language chosen there (its settings
    // and LANGUAGE folder); empty: English.
    QString workspace;
    // How long a command that rewrites a configuration waits for another
    // program's configuration lock before it refuses.
    int configuration_wait_ms = 10000;
};

// Sets `state` up for the commands that act on the workspace: --workspace,
// else the one the configurator would use; its settings and language only
// with --workspace, as for the other commands.
void Open_Workspace(App_State& state, Io& io);

// Sets `state` up for the configuration folder at `path`: the language (see
// Io::workspace) and the paths of its documents. False, with the message written,
// when `path` is not a folder.
bool Open_Folder(const QString& path, App_State& state, Io& io);

// The four documents, each either absent or a file that can be read; false,
// with the message written, when one is anything else.
bool Documents_Readable(const App_State& state, Io& io);

// Takes the configuration lock of `state`'s folder for a command that reads
// and rewrites its documents or images, waiting up to
// Io::configuration_wait_ms; it is held until the returned lock goes. Null,
// with the message naming the holder written, when another program keeps it
// or it cannot be made.
std::unique_ptr<Lock_File> Lock_Configuration(const App_State& state, Io& io);

// The payload check, the identity and airtime warnings (with `strict` a warning refuses),
// then both images compiled and saved into the configuration's bin folder:
// Exit_Ok, Exit_Refused or Exit_Usage (images that cannot be saved). The
// number of warnings goes to `warning_count` when given. Builds of different
// configuration folders may run at the same time on different threads, each
// with its own `state` and `io`.
int Build_Images(const App_State& state, bool strict, Io& io, int* warning_count = nullptr);

// check [--strict] FOLDER: the checks the four editors run on OK, over the
// documents as stored, and the payload check; each failing document's first
// message. Then warnings: the LoRaWAN identity problems of the selected
// activation method, the uplink rules beyond the band's regional payload and
// the airtime findings but advice; with --strict a warning refuses the
// configuration.
int Run_Check(const QStringList& args, Io& io);

// build [--strict] FOLDER: the payload check, the identity and airtime warnings (with
// --strict a warning refuses, nothing written), then both images into FOLDER/bin.
int Run_Build(const QStringList& args, Io& io);

// dump FILE: a readable listing of a bank1.bin or bank2.bin.
int Run_Dump(const QStringList& args, Io& io);

// export FOLDER TABLE [FILE]: the rules of one table (uplink, downlink, receive,
// transmit) as CSV, into FILE or to the standard output.
int Run_Export(const QStringList& args, Io& io);

// import FOLDER TABLE FILE: the rules of one table from a CSV file, checked as
// the editor's OK checks them, then written over the table's document. A file
// with rows after an empty key row, which saving would leave out, is refused.
int Run_Import(const QStringList& args, Io& io);

} // namespace sw::cli
