/*
 * Runs a device update from the command line in a fixed order. It parses the arguments, opens the
 * configuration folder, chooses the workspace and updater, builds the images under the
 * configuration's lock and pings the device. Then, under the workspace's update lock, it prepares
 * the updater launch, asks for the updater's file names, writes the operations file and runs the
 * updater with its output passed through. Each failing step writes its reason to io.err and
 * returns at once, so no later step runs. Run_Update takes its outside services as parameters, and
 * Run_Update_Command supplies the real echo client and process runner.
 */
#include "cli/update_command.h"
#include "core/lock_file.h"
#include "core/settings_file.h"
#include "core/workspace.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "update/operations_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

namespace sw::cli {

namespace {

constexpr int Device_Not_Found_Entry = 1036; // "Device Not Found!"
constexpr int Check_IP_Address_Entry = 1037; // "Error!!! Check the Ip Address"

constexpr const char* Usage = "update FOLDER --ip A.B.C.D [--option firmware+config|config|firmware] "
                              "[--no-read-back] [--updater PATH] [--strict] [--no-wait]";

// By default option_index 0 is firmware+config, the read-back is on, and a busy workspace is
// waited for.
struct Update_Arguments {
    QString folder;
    QString ip;
    int option_index = 0;
    bool read_back = true;
    QString updater;
    bool strict = false;
    bool wait = true; // for another update from the workspace to end
};

// On the first bad argument this prints the reason and the usage line and gives nullopt. Flags and
// options may come in any order, and a repeated --ip, --option or --updater keeps its last value.
// The required parts are checked only after the loop, in the order folder, address, then IPv4
// form.
std::optional<Update_Arguments> Parse(const QStringList& args, Io& io) {
    Update_Arguments a;
    auto usage = [&io](const QString& why) {
        io.err << "sw52l07-cli: " << why << "\nsw52l07-cli: usage: sw52l07-cli " << Usage << "\n";
        return std::nullopt;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == QLatin1String("--strict")) {
            a.strict = true;
        } else if (arg == QLatin1String("--no-read-back")) {
            a.read_back = false;
        } else if (arg == QLatin1String("--no-wait")) {
            a.wait = false;
        } else if (arg == QLatin1String("--ip") || arg == QLatin1String("--option") ||
                   arg == QLatin1String("--updater")) {
            if (!has_value || args[i + 1].isEmpty()) return usage(arg + QStringLiteral(" needs a value"));
            const QString& value = args[++i];
            if (arg == QLatin1String("--ip")) {
                a.ip = value;
            } else if (arg == QLatin1String("--updater")) {
                a.updater = value;
            } else if (value == QLatin1String("firmware+config")) {
                a.option_index = 0;
            } else if (value == QLatin1String("firmware")) {
                a.option_index = 1;
            } else if (value == QLatin1String("config")) {
                a.option_index = 2;
            } else {
                return usage(QStringLiteral("unknown update option \"%1\"").arg(value));
            }
        } else if (arg.startsWith(QLatin1String("--")) || !a.folder.isEmpty() || arg.isEmpty()) {
            return usage(QStringLiteral("unexpected argument \"%1\"").arg(arg));
        } else {
            a.folder = arg;
        }
    }
    if (a.folder.isEmpty()) return usage(QStringLiteral("no configuration folder given"));
    if (a.ip.isEmpty()) return usage(QStringLiteral("no device address given (--ip)"));
    if (!Parse_IPv4(a.ip)) return usage(QStringLiteral("\"%1\" is not an IPv4 address").arg(a.ip));
    return a;
}

// Takes the workspace's update lock; while another update holds it, says so
// and waits for its end, or without `wait` refuses. False, with the message
// written, when this update cannot go on.
bool Take_Update_Lock(Lock_File& lock, bool wait, const Language_Table& lang, Io& io) {
    Status taken = lock.Take();
    // Only a lock held elsewhere leads to the busy or waiting message. Any other failure to take
    // it goes straight to the general message below.
    if (!taken && Lock_File::Is_Held_Elsewhere(taken.Failure())) {
        const int told = wait ? Update_Entry::Waiting : Update_Entry::Busy;
        io.err << "sw52l07-cli: " << lang.Message(Wrap_Error(told, taken.Failure())) << "\n";
        io.err.flush(); // seen at once: the wait may be long
        if (!wait) return false;
        taken = lock.Take(-1);
    }
    if (taken) return true;
    io.err << "sw52l07-cli: " << lang.Message(taken.Failure()) << "\n";
    return false;
}

// A crash gives 128 plus the code, so 9 gives 137. An updater that did not start, or was still
// running at the limit, gives Exit_Usage.
int Exit_Of(const Program_End& end) {
    switch (end.kind) {
    case Program_End::Kind::Exited:
        return end.code;
    case Program_End::Kind::Crashed:
        return 128 + end.code;
    case Program_End::Kind::Not_Started:
    case Program_End::Kind::Still_Running:
        break;
    }
    return Exit_Usage;
}

} // namespace

int Run_Update(const QStringList& args, Io& io, const Update_Services& services) {
    const std::optional<Update_Arguments> a = Parse(args, io);
    if (!a) return Exit_Usage;

    App_State state;
    if (!Open_Folder(a->folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    // After the folder is opened: with --workspace, opening it reads the
    // workspace's settings, which would replace the updater given here.
    Set_Workspace(state, QDir(services.exe_dir).absolutePath());
    if (!a->updater.isEmpty()) {
        state.Updater_Program = QFileInfo(a->updater).absoluteFilePath();
    } else {
        // The updater chosen in the configurator's options, if any; a settings
        // file that cannot be used gives the default.
        App_State settings;
        // A separate App_State reads the settings so that only its updater reaches `state`. It
        // shares the workspace just set, whose settings are the ones read.
        settings.Exe_Dir = state.Exe_Dir;
        (void)Read_Settings(settings);
        state.Updater_Program = settings.Updater_Program;
    }
    const Language_Table& lang = state.Lang;

    {
        const std::unique_ptr<Lock_File> configuration = Lock_Configuration(state, io);
        if (!configuration) return Exit_Usage;
        if (const int built = Build_Images(state, a->strict, io); built != Exit_Ok) return built;
    }

    Error reason;
    // A device that does not answer is a refusal (Exit_Refused). A ping that could not be made
    // points at the address and counts as a usage or input error.
    switch (Ping_Device(services.echo, a->ip, services.pace, &reason)) {
    case Ping_Outcome::Answered:
        break;
    case Ping_Outcome::Not_Found:
        io.err << "sw52l07-cli: " << a->ip << ": " << state.Txt(Device_Not_Found_Entry) << "\n";
        return Exit_Refused;
    case Ping_Outcome::Failed:
        io.err << "sw52l07-cli: " << a->ip << ": " << state.Txt(Check_IP_Address_Entry) << " ("
               << lang.Message(reason) << ")\n";
        return Exit_Usage;
    }

    // From the operations file until the updater ends, the workspace is this
    // update's: the updater reads the one file of that name.
    Lock_File update_lock(Update_Lock_Path(state));
    if (!Take_Update_Lock(update_lock, a->wait, lang, io)) return Exit_Usage;

    const Result<Updater_Launch> launch = Prepare_Update(state, a->option_index);
    if (!launch) {
        io.err << "sw52l07-cli: " << lang.Message(launch.Failure()) << "\n";
        return Exit_Usage;
    }
    Update_Request request;
    const QStringList parts = a->ip.split(u'.');
    for (std::size_t i = 0; i < request.ip.size(); ++i)
        request.ip[i] = parts[static_cast<qsizetype>(i)];
    request.option_index = a->option_index;
    request.read_back = a->read_back;
    // The updater's own names for the files of the chosen option are asked for through the runner,
    // before the operations file that holds them is written.
    const Result<QMap<QString, QString>> names =
        Updater_File_Names(services.runner, launch.Value(), Update_Files(state, a->option_index));
    if (!names) {
        io.err << "sw52l07-cli: " << lang.Message(names.Failure()) << "\n";
        return Exit_Usage;
    }
    request.file_names = names.Value();
    if (const Status written = Compile_XML_Parameter_New_Boot(state, request); !written) {
        io.err << "sw52l07-cli: " << lang.Message(written.Failure()) << "\n";
        return Exit_Usage;
    }
    io.out << "wrote " << QDir::toNativeSeparators(Operations_File_Path(state)) << "\n";
    io.out.flush();

    // A character may be split between two pieces of output.
    QStringDecoder decoder(QStringDecoder::System);
    // Runs the updater in the launch folder, limited to updater_limit_ms. Each piece of output is
    // decoded and flushed at once, so it is seen while the updater runs.
    const Program_End end = Run_Program(
        services.runner, launch.Value().program, launch.Value().arguments, services.updater_limit_ms,
        [&io, &decoder](const QByteArray& bytes) {
            io.out << decoder.decode(bytes);
            io.out.flush();
        },
        launch.Value().folder);
    const QString told = lang.Message(Updater_End_Message(end, launch.Value(), services.updater_limit_ms));
    // Only an updater that exited by itself with 0 counts as success, with its end message on
    // io.out. Every other end goes to io.err with the code from Exit_Of.
    if (end.kind == Program_End::Kind::Exited && end.code == 0) {
        io.out << told << "\n";
        return Exit_Ok;
    }
    io.err << "sw52l07-cli: " << told << "\n";
    return Exit_Of(end);
}

// The workspace given in io wins; otherwise one is chosen from the executable's folder. The ping
// pace and the updater limit keep their defaults.
int Run_Update_Command(const QStringList& args, Io& io) {
    Icmp_Echo_Client echo;
    Process_Runner runner;
    // The configurator's workspace: its settings name the updater, and the
    // firmware file and the operations file lie there.
    const QString workspace =
        io.workspace.isEmpty() ? Choose_Workspace(QCoreApplication::applicationDirPath()) : io.workspace;
    return Run_Update(args, io, Update_Services{echo, runner, workspace, {}});
}

} // namespace sw::cli
