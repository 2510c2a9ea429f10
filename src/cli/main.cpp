// sw52l07-cli: the configurator's checks, image compiler and device update
// without windows, for scripts. Exit codes: 0 success, 1 the configuration is refused, 2 usage,
// input or output error. Messages go to stderr.
#include "cli/airtime_command.h"
#include "cli/archive_command.h"
#include "cli/cli_commands.h"
#include "cli/dbc_command.h"
#include "cli/diff_command.h"
#include "cli/fleet_command.h"
#include "cli/map_command.h"
#include "cli/replay_command.h"
#include "cli/report_command.h"
#include "cli/update_command.h"
#include "core/app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using sw::cli::Io;

// One row of the command table.
struct Command {
    // Matched exactly against the first argument left after --workspace; there are no
    // abbreviations.
    const char* name;
    // The argument synopsis, used only by the help texts.
    const char* arguments;
    // The help description, printed indented under the synopsis.
    const char* summary;
    // Gets the arguments after the command name; its return value becomes the process exit code.
    int (*run)(const QStringList& args, Io& io);
};

// Every command is one row here and one function in cli_commands.
constexpr Command Commands[] = {
    {"check", "[--strict] FOLDER",
     "run the checks that the four editor windows run on OK over the configuration folder's documents as "
     "stored, and the payload check; print each failing document's first message, then warnings for the "
     "LoRaWAN identity (empty, wrong length, not hexadecimal), for uplink rules beyond the band's "
     "regional payload and for the airtime findings (as airtime gives them, its advice left out); --strict "
     "refuses on a warning",
     sw::cli::Run_Check},
    {"new", "NAME [--from CONFIGURATION]",
     "create the configuration NAME in the workspace's PROJECTS folder (--workspace, else the "
     "configurator's), "
     "its name checked as the New Configuration dialog checks it; with --from a copy of that configuration's "
     "documents and CAN.dbc, not its images; exit code 1 when the name exists or is refused",
     sw::cli::Run_New},
    {"build", "[--strict] FOLDER | --all [--jobs N] [--strict]",
     "run the payload check that precedes an update, warn about the LoRaWAN identity and the airtime "
     "findings (--strict refuses on a warning, writing nothing), then compile the configuration folder's "
     "documents into FOLDER/bin/bank1.bin and FOLDER/bin/bank2.bin (the bin folder is made when missing); "
     "--all builds every configuration of the workspace, N at a time (default: the number of cores), and "
     "prints a table of name, result and warnings (exit code 1 when one is refused)",
     sw::cli::Run_Build},
    {"provision",
     "TEMPLATE DEVICES.csv [--build] [--jobs N] [--strict] [--tts-csv FILE] [--tts-json FILE] "
     "[--chirpstack-json FILE] [--application-id ID] [--device-profile-id ID] [--frequency-plan ID]",
     "make one configuration a row of the device list (columns name, dev_eui, join_eui or app_eui, app_key, "
     "dev_addr, nwk_s_key, app_s_key, ip, mask, gateway, dns), a copy of the configuration TEMPLATE with the "
     "row's values set; every row is checked first and one failing row refuses the list (exit code 1, each "
     "failing row named, nothing written; --strict refuses the identity warnings too); --build builds the "
     "images, N at a time, and prints a table of name and result; --tts-csv, --tts-json and "
     "--chirpstack-json write the devices for The Things Stack's CSV and JSON import and ChirpStack's REST "
     "API (dev_eui then required on every row; the frequency plan follows the template's band unless "
     "--frequency-plan names one)",
     sw::cli::Run_Provision},
    {"dump", "FILE",
     "list the fields of a bank1.bin or bank2.bin (only the non-empty CAN frames and rule slots)",
     sw::cli::Run_Dump},
    {"export", "FOLDER TABLE [FILE]",
     "write the rules of one table (uplink, downlink, receive or transmit) as CSV with a line of column "
     "keys, into FILE (a file written whole, or a pipe or device written into; never one of the "
     "configuration's own files) or to the standard output (no FILE, or -); a cell a spreadsheet would run "
     "as "
     "a formula is written behind a '",
     sw::cli::Run_Export},
    {"import", "FOLDER TABLE FILE",
     "replace the rules of one table with those of a CSV file (comma or semicolon separated, UTF-8), run the "
     "checks of the table's editor and write its document only when they pass; a file with rows after a row "
     "whose key is empty, or with values in that row, is refused, as saving would leave them out",
     sw::cli::Run_Import},
    {"map", "FOLDER [--svg FILE] [--json]",
     "list what the configuration's rules do with the data memory: positions written by more than one rule "
     "and overlapping LoRaWAN ranges (conflicts: exit code 1), positions read but never written and written "
     "but never read; --json prints the whole map for scripts, --svg FILE draws it (--svg - to the standard "
     "output, alone)",
     sw::cli::Run_Map},
    {"airtime", "FOLDER [--json] [--policy ttn]",
     "print per enabled uplink rule its frame (FRMPayload with the 2 bytes the gateway adds, PHY payload) "
     "and its time on air at the configured data rate (with adaptive data rate also at the band's lowest), "
     "the uplinks and airtime a day of timer rules and the events a change or command rule may send, the "
     "timer total against the band's duty cycle (and, with --policy ttn, The Things Network's fair use), "
     "then the findings; --json prints it all for scripts; exit code 1 when a frame cannot be sent or a "
     "budget is exceeded",
     sw::cli::Run_Airtime},
    {"replay",
     "FOLDER LOG [--downlinks FILE] [--until SECONDS] [--events] [--json] [--candump-out FILE] [--iface "
     "NAME]",
     "replay a CAN log as can-utils writes it (candump -l, or candump -ta on screen) through the "
     "configuration's compiled rules, the data memory starting all 0: per rule its events and their rate an "
     "hour (uplink rules also their airtime a day at that rate), the frames no receive rule takes by "
     "identifier, the short frames, the timeouts and the assumptions; --downlinks FILE applies lines \"TIME "
     "RULE HEX\" (seconds from the first frame, the downlink rule's number, the bytes); --until SECONDS "
     "stops that long after the first frame; --events prints the timeline; --json prints it all for scripts; "
     "--candump-out FILE writes the transmit frames as a can-utils log on interface --iface (can0) that "
     "canplayer plays",
     sw::cli::Run_Replay},
    {"rules-from-log", "FOLDER LOG [--start POS] [--dry-run]",
     "propose a receive rule for each identifier of the log's data frames that no enabled receive rule takes "
     "(CobID, Type, the longest length seen as Dimension, its bytes at consecutive free positions from POS, "
     "0 to 1999, by default after the highest of them any rule uses, and a Mnemonic with how often it was "
     "seen and its "
     "typical period), append them after the receive list and write CAN_Rec_Frames.xml when the receive "
     "editor's checks pass (exit code 1, nothing written, when they fail); --dry-run prints them only",
     sw::cli::Run_Rules_From_Log},
    {"dbc-list", "FILE [--json]",
     "list the messages of a CAN database (DBC file): identifier, 11 or 29 bits, name, length, sender and "
     "cycle time, and each signal with the frame bytes and bits it occupies, its byte order, sign, scaling "
     "and unit; --json prints the same for scripts",
     sw::cli::Run_Dbc_List},
    {"dbc-import",
     "FOLDER receive|transmit FILE [--messages ID,...] [--start POS] [--signal-bytes-only] [--dry-run]",
     "add the messages of a CAN database (all, or those of --messages) as frame rows after the end of the "
     "receive or transmit table: CobID, Type from the identifier length, Dimension, the bytes at consecutive "
     "free data-memory positions from --start (default: after the highest position the configuration's "
     "rules use; --signal-bytes-only gives positions only to bytes that carry a signal), the message name as "
     "Mnemonic; transmit frames are sent on a change, or on their timer when the database gives a cycle "
     "time; messages longer than 8 bytes are skipped with a warning; the editor's checks run first (exit "
     "code 1, nothing written); the database is kept as FOLDER/CAN.dbc; --dry-run prints the rows only",
     sw::cli::Run_Dbc_Import},
    {"diff", "A B [--show-keys] [--json]",
     "say what differs between the configuration folders A and B: each parameter of ParGen.xml by the label "
     "Set Communication shows, old -> new; the rules added, removed and changed per table (uplink, downlink, "
     "receive, transmit) by their number N, the changed columns by their captions; the LoRaWAN keys read "
     "\"differs\" unless --show-keys; --json prints it for scripts; exit code 0 the same, 1 different, 2 a "
     "folder or document that cannot be read",
     sw::cli::Run_Diff},
    {"archive", "FOLDER FILE [--with-images]",
     "write the configuration's documents (ParGen.xml, the three rule documents, CAN.dbc when present; with "
     "--with-images also bin/bank1.bin and bin/bank2.bin) into one archive to share, a gzip-compressed tar "
     "file or a zip file as FILE's name ends (.tar.gz, .tgz, .zip), readable by its owner only as it holds "
     "the keys",
     sw::cli::Run_Archive},
    {"report", "FOLDER (--pdf FILE | --html FILE) [--show-keys] [--page a4|letter]",
     "write the commissioning report of the configuration, as PDF or as HTML holding the same: the "
     "program version, date and workspace, the parameters by the labels Set Communication shows (the "
     "LoRaWAN keys as \"set, 32 digits\" unless --show-keys, which also makes FILE readable by its owner "
     "only), the enabled rules of the four tables by their number N, the data memory map's findings and "
     "positions, the airtime table, findings and chart, every line of check, and bin/bank1.bin and "
     "bin/bank2.bin with size, time, checksum and SHA-256 (or not built, or older than the documents); "
     "--page sets the PDF's paper (a4, the default, or letter)",
     sw::cli::Run_Report},
    {"unarchive", "FILE [--as NAME] [--replace]",
     "make a configuration of the workspace from an archive written by archive, named after the archive's "
     "folder or NAME (checked as New Configuration checks names); an archive holding anything but a "
     "configuration's documents and images (absolute paths, .., links, devices, members over 16 MiB, a name "
     "twice) is refused whole with nothing written (exit code 1); an existing configuration is replaced only "
     "with --replace, in one step once the new one is complete",
     sw::cli::Run_Unarchive},
    {"update",
     "FOLDER --ip A.B.C.D [--option firmware+config|config|firmware] [--no-read-back] [--updater PATH] "
     "[--strict] [--no-wait]",
     "update the device as the configurator's step 6 does: the payload check, the images built and saved "
     "(as build), the ping (up to 5 s), the checks that the updater, MASTER/Sim52L07.sim and the images the "
     "option sends exist, Ethernet_Update.xml beside this program, then the updater (--updater, else the one "
     "chosen in the configurator's options, else Ethernet_Update.exe beside this program; a Windows updater "
     "through Wine) with its output passed through, waited for up to 150 s; while another update from the "
     "same workspace runs, it waits until that one has ended or is past the 150 s limit (--no-wait: refuses "
     "with exit code 2); exit code: the updater's own (0 only when it ended with 0), 1 refused or device not "
     "found, 2 usage, input or output error, an updater that could not start or was still running, 128 + N "
     "when signal N ended it",
     sw::cli::Run_Update_Command},
};

// Lists the commands in table order. main writes it to stdout for --help and to stderr when no
// command is given.
void Print_Help(QTextStream& s) {
    s << "Usage: sw52l07-cli [--workspace WORKSPACE] COMMAND ARGUMENTS\n"
         "       sw52l07-cli --help | --version\n\n"
         "Commands:\n";
    for (const Command& c : Commands)
        s << "  " << c.name << " " << c.arguments << "\n      " << c.summary << "\n";
    s << "\nA relative FOLDER or FILE is taken from the current folder. --workspace WORKSPACE gives the\n"
         "messages in the language chosen in the configurator's workspace WORKSPACE (its settings and\n"
         "LANGUAGE folder); without it they are in English.\n"
         "\nExit codes: 0 success, 1 the configuration is refused (update: or the device was not found), 2\n"
         "usage, input or output error; update passes the updater's exit status on.\n";
}

// The usage of one command, for `sw52l07-cli COMMAND --help`.
void Print_Command_Help(QTextStream& s, const Command& c) {
    // Used when --help or -h appears anywhere among a command's arguments.
    s << "Usage: sw52l07-cli [--workspace WORKSPACE] " << c.name << " " << c.arguments << "\n\n  "
      << c.summary << "\n";
}

// Takes --workspace FOLDER (or --workspace=FOLDER) from the front of `args`
// into `io`. False, with the message written, when the folder is missing.
bool Take_Workspace(QStringList& args, Io& io) {
    // Only options at the front are taken. They may repeat, and each one overwrites io.workspace,
    // so the last one wins. A bare "--workspace" at the end leaves `folder` empty and fails.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--workspace"))) {
        const QString option = args.takeFirst();
        QString folder;
        if (option == QLatin1String("--workspace")) {
            if (!args.isEmpty()) folder = args.takeFirst();
        } else if (option.startsWith(QLatin1String("--workspace="))) {
            // 12 is the length of "--workspace=", so "--workspace=W" yields "W".
            folder = option.mid(12);
        } else {
            // Something like "--workspaces" is put back and ends the loop. main then takes it as
            // the command name and reports it as unknown.
            args.prepend(option); // another option: the command name check reports it
            return true;
        }
        if (folder.isEmpty()) {
            io.err << "sw52l07-cli: --workspace needs a folder (see sw52l07-cli --help)\n";
            return false;
        }
        if (!QFileInfo(folder).isDir()) {
            io.err << "sw52l07-cli: workspace \"" << folder << "\" is not a folder\n";
            return false;
        }
        // A relative folder is made absolute against the current folder.
        io.workspace = QDir(folder).absolutePath();
    }
    return true;
}

// Whether the command line asks for `report`, which lays out and prints text
// and so needs fonts: QGuiApplication, on the offscreen platform unless
// another one is chosen (a script has no display).
bool Wants_Report(int argc, char** argv) {
    // The raw argv is scanned, because the application object has to be chosen before
    // QCoreApplication::arguments can be read. An argument equal to "report" counts wherever it
    // stands.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "report") == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (Wants_Report(argc, argv)) {
        // The offscreen platform is set only when QT_QPA_PLATFORM is unset or empty, so a platform
        // the caller chose is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // What the platform notes while it starts (a server without
        // XDG_RUNTIME_DIR, say) is not the command's to tell a script.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The workspace is left empty here, and Take_Workspace fills it in when the option is present.
    Io io{out, err, {}};

    // mid(1) drops the program's own path.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!Take_Workspace(args, io)) return sw::cli::Exit_Usage;
    // Without a command, the general help goes to stderr and the exit code is 2.
    if (args.isEmpty()) {
        Print_Help(err);
        return sw::cli::Exit_Usage;
    }
    const QString name = args.takeFirst();
    // These three forms print the help to stdout and exit with 0. They are recognised only in the
    // command position.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        Print_Help(out);
        return sw::cli::Exit_Ok;
    }
    if (name == QLatin1String("--version")) {
        // The version comes from a default-constructed App_State. No workspace is opened for it.
        out << "sw52l07-cli " << sw::App_State().Local_Version << "\n";
        return sw::cli::Exit_Ok;
    }
    for (const Command& c : Commands) {
        if (name != QLatin1String(c.name)) continue;
        // A --help or -h among the arguments takes precedence over running the command, even when
        // other arguments are wrong.
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            Print_Command_Help(out, c);
            return sw::cli::Exit_Ok;
        }
        return c.run(args, io);
    }
    // Reached when no row of the table has this name, including a leftover option such as
    // "--workspaces".
    err << "sw52l07-cli: unknown command \"" << name << "\" (see sw52l07-cli --help)\n";
    return sw::cli::Exit_Usage;
}
