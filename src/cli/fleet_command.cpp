/*
 * Implements the commands new, build --all and provision for a workspace. Each command copies its
 * arguments, takes its known options and flags out with Take_Option and Take_Flag, then lets Usage
 * reject whatever option-like or empty argument is left before it counts the positional arguments.
 * Build_All runs Build_One once per configuration through Run_Jobs; each job has its own App_State
 * copy and text streams captured into strings. Report_Builds then prints the gathered messages, a
 * padded table and an exit code. Provision checks the whole device list before calling Provision,
 * then writes the requested network-server files owner-only.
 */
#include "cli/fleet_command.h"
#include "comm_params/par_gen_document.h"
#include "common/atomic_file.h"
#include "core/app_state.h"
#include "core/lock_file.h"
#include "fleet/device_list.h"
#include "fleet/network_server_files.h"
#include "fleet/provisioning.h"
#include "projects/project_store.h"
#include "rules/rule_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <vector>

namespace sw::cli {

namespace {

// Takes "OPTION VALUE" (or OPTION=VALUE) out of `args`. Nothing when absent;
// `missing` set when the value is.
std::optional<QString> Take_Option(QStringList& args, const QString& option, bool& missing) {
    // Only the first occurrence of the option is taken. {"--jobs", "4", "x"} returns "4" and
    // leaves {"x"}. A trailing "--jobs" sets `missing`, removes only the option and returns
    // nothing. If the next argument is empty, that empty argument stays behind and is refused
    // later by Usage.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == option) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                missing = true;
                args.remove(i);
                return std::nullopt;
            }
            const QString value = args[i + 1];
            args.remove(i, 2);
            return value;
        }
        // "--jobs=8" returns mid(7), which is "8". "--jobs=" sets `missing` but returns an empty
        // string rather than nothing.
        if (args[i].startsWith(option + u'=')) {
            const QString value = args.takeAt(i).mid(option.size() + 1);
            if (value.isEmpty()) missing = true;
            return value;
        }
    }
    return std::nullopt;
}

bool Take_Flag(QStringList& args, const QString& flag) {
    // Removes every copy of the flag, so giving it twice counts the same as giving it once.
    return args.removeAll(flag) > 0;
}

// --jobs N: 1 to 256; without it the number of cores.
std::optional<int> Jobs(const std::optional<QString>& text) {
    // Without --jobs, the ideal thread count is used, never less than 1.
    if (!text) return std::max(1, QThread::idealThreadCount());
    bool ok = false;
    const int n = text->toInt(&ok);
    // Text such as "abc", "0" or "257" gives nothing, and callers turn that into their usage
    // message.
    if (!ok || n < 1 || n > 256) return std::nullopt;
    return n;
}

// Meant to run after every known option has been taken. Whatever still starts with '-' is unknown,
// and an empty argument left in the list is refused too. The positional count is not checked here;
// each caller checks its own.
bool Usage(const QStringList& args, bool missing, const char* usage, Io& io) {
    const bool unknown_option =
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(u'-'); });
    if (!missing && !unknown_option && !args.contains(QString())) return true;
    io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
    return false;
}

// A configuration named in the workspace, or a configuration folder given by
// its path; empty when neither is there.
QString Configuration_Folder(const App_State& state, const QString& name) {
    // The workspace is tried first, and only for a name that Unsafe_Project_Name does not flag. If
    // no such folder exists there, the argument is taken as a path, relative to the current
    // folder, and returned absolute.
    if (!Unsafe_Project_Name(name)) {
        const QString in_workspace = QDir(state.Projects_Dir).filePath(name);
        if (QFileInfo(in_workspace).isDir()) return in_workspace;
    }
    return QFileInfo(name).isDir() ? QFileInfo(name).absoluteFilePath() : QString();
}

// The build of the configuration `name` of the workspace, as `build` runs it.
Fleet_Build Build_One(const App_State& workspace, const QString& name, bool strict, int wait_ms) {
    // The build writes into strings, not the caller's streams, so that parallel builds never
    // interleave output. Only the error text is kept, as build.messages; the output text is
    // dropped.
    QString out_text;
    QString err_text;
    QTextStream out(&out_text);
    QTextStream err(&err_text);
    Io io{out, err, {}, wait_ms};
    // Each build gets its own copy of the workspace state, pointed at PROJECTS/name, so jobs share
    // no App_State.
    App_State state = workspace;
    state.Project_Name = name;
    state.Project_Dir = QDir(state.Projects_Dir).filePath(name);
    Set_Files(state);
    // The result stays Not_Built when the documents cannot be read or the configuration lock is
    // not taken.
    Fleet_Build build{name, Build_Result::Not_Built, 0, {}};
    if (Documents_Readable(state, io)) {
        // The lock lives until the end of this if, so it is held for the whole build.
        if (const std::unique_ptr<Lock_File> lock = Lock_Configuration(state, io)) {
            const int built = Build_Images(state, strict, io, &build.warnings);
            // Exit_Ok maps to Built and Exit_Refused to Refused; any other exit code maps to
            // Not_Built.
            build.result = built == Exit_Ok        ? Build_Result::Built
                           : built == Exit_Refused ? Build_Result::Refused
                                                   : Build_Result::Not_Built;
        }
    }
    // The streams are flushed before the strings are read, so no buffered text is lost.
    out.flush();
    err.flush();
    // SkipEmptyParts drops the empty piece after the final newline and any blank lines.
    build.messages = err_text.split(u'\n', Qt::SkipEmptyParts);
    return build;
}

// Builds the configurations `names` on `jobs` threads. Each build has its own
// state, documents, images and messages; the image builder keeps nothing
// between builds, and each saves only into its own folder.
std::vector<Fleet_Build> Build_All(const App_State& workspace, const QStringList& names, bool strict,
                                   int jobs, int wait_ms) {
    // The vector is sized up front, and each job writes only its own index. Results therefore keep
    // the order of `names`, and no job touches another's element.
    std::vector<Fleet_Build> builds(static_cast<size_t>(names.size()));
    Run_Jobs(names.size(), jobs, [&](qsizetype i) {
        builds[static_cast<size_t>(i)] = Build_One(workspace, names[i], strict, wait_ms);
    });
    return builds;
}

// The messages of each build, named, then the table; the exit code: 1 when
// a build was refused, 2 when one could not be done, else 0.
int Report_Builds(const std::vector<Fleet_Build>& builds, bool with_warnings, const Language_Table& lang,
                  Io& io) {
    // All messages go to stderr first, each prefixed with its configuration's name. The table
    // follows on stdout.
    for (const Fleet_Build& b : builds) {
        for (const QString& line : b.messages)
            io.err << b.name << ": " << line << "\n";
    }
    std::vector<QStringList> table;
    QStringList header{lang.Text(Fleet_Entry::Name_Column), lang.Text(Fleet_Entry::Result_Column)};
    if (with_warnings) header << lang.Text(Fleet_Entry::Warnings_Column);
    table.push_back(header);
    int failed = 0;
    // A Not_Built build always raises the code to 2. A Refused build only lifts 0 to 1, so a
    // refusal never lowers a 2. For example, Refused, Not_Built, Built gives 1, then 2, and stays
    // 2. `failed` counts both kinds.
    int worst = Exit_Ok;
    for (const Fleet_Build& b : builds) {
        QStringList row{b.name, Build_Result_Text(b.result, lang)};
        if (with_warnings) row << QString::number(b.warnings);
        table.push_back(row);
        if (b.result != Build_Result::Built) ++failed;
        if (b.result == Build_Result::Refused && worst == Exit_Ok) worst = Exit_Refused;
        if (b.result == Build_Result::Not_Built) worst = Exit_Usage;
    }
    // Each column is as wide as its longest cell, the header included.
    std::vector<qsizetype> widths(static_cast<size_t>(header.size()), 0);
    for (const QStringList& row : table)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], row[c].size());
    for (const QStringList& row : table) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[static_cast<size_t>(c)] + 2) : row[c];
        io.out << line << "\n";
    }
    // The summary gives the number of failed builds out of all builds.
    if (failed > 0)
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::Some_Not_Built, QString::number(failed),
                                          QString::number(builds.size())))
               << "\n";
    return worst;
}

} // namespace

int Run_New(const QStringList& arguments, Io& io) {
    constexpr const char* usage = "new NAME [--from CONFIGURATION]";
    QStringList args = arguments;
    bool missing = false;
    const std::optional<QString> from = Take_Option(args, QStringLiteral("--from"), missing);
    // This catches unknown options, empty arguments and a --from without a value. The check below
    // then requires exactly one NAME.
    if (!Usage(args, missing, usage, io)) return Exit_Usage;
    if (args.size() != 1) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    // The result of opening the workspace is not checked; the state is used as it stands.
    Open_Workspace(state, io);
    const Language_Table& lang = state.Lang;
    const QString& name = args[0];
    QString from_dir;
    if (from) {
        // --from accepts a configuration name in the workspace or a folder path. If neither
        // exists, the command exits with 2 before anything is made.
        from_dir = Configuration_Folder(state, *from);
        if (from_dir.isEmpty()) {
            io.err << "sw52l07-cli: "
                   << lang.Message(Make_Error(Fleet_Entry::No_Configuration, *from,
                                              QDir::toNativeSeparators(state.Projects_Dir)))
                   << "\n";
            return Exit_Usage;
        }
    }
    // A new workspace has no PROJECTS folder yet: the configurator makes it at start-up.
    QDir().mkpath(state.Projects_Dir);
    std::optional<Error> failure;
    // Only Copy_Project can fill `failure`. Create_Project leaves it empty, and then the generic
    // name-not-valid text becomes the reason.
    const Create_Result result = from ? Copy_Project(state.Projects_Dir, from_dir, name, &failure)
                                      : Create_Project(state.Projects_Dir, name);
    if (result == Create_Result::Created) {
        io.out << lang.Message(
                      Make_Error(Fleet_Entry::Created, name, QDir::toNativeSeparators(state.Projects_Dir)))
               << "\n";
        return Exit_Ok;
    }
    // Not_Creatable exits with 2. Any other result that is not Created is a refusal of the name
    // and exits with 1.
    if (result == Create_Result::Not_Creatable) {
        const QString reason = failure ? lang.Message(*failure) : lang.Text(Name_Not_Valid_Entry);
        io.err << "sw52l07-cli: " << lang.Message(Make_Error(Fleet_Entry::Not_Made, name, reason)) << "\n";
        return Exit_Usage;
    }
    io.err << "sw52l07-cli: " << Name_Refusal(result, name, lang, u' ') << "\n";
    return Exit_Refused;
}

int Run_Build_All(const QStringList& arguments, Io& io) {
    constexpr const char* usage = "build --all [--jobs N] [--strict]";
    QStringList args = arguments;
    // The dispatcher sends --all here. Dropping it keeps Usage from reporting it as an unknown
    // option.
    args.removeAll(QStringLiteral("--all"));
    const bool strict = Take_Flag(args, QStringLiteral("--strict"));
    bool missing = false;
    const std::optional<QString> jobs_text = Take_Option(args, QStringLiteral("--jobs"), missing);
    // A bad --jobs value is detected here but reported together with the leftover arguments below,
    // as a single usage message.
    const std::optional<int> jobs = Jobs(jobs_text);
    if (!Usage(args, missing, usage, io)) return Exit_Usage;
    if (!args.isEmpty() || !jobs) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    Open_Workspace(state, io);
    QStringList names = List_Projects(state.Projects_Dir);
    // The names are sorted, so builds are scheduled and reported in name order.
    names.sort();
    // An empty workspace names Exe_Dir in its message and exits with 2.
    if (names.isEmpty()) {
        io.err << "sw52l07-cli: "
               << state.Lang.Message(
                      Make_Error(Fleet_Entry::No_Configurations, QDir::toNativeSeparators(state.Exe_Dir)))
               << "\n";
        return Exit_Usage;
    }
    // The table has a warnings column here; provision prints its table without one.
    return Report_Builds(Build_All(state, names, strict, *jobs, io.configuration_wait_ms), true, state.Lang,
                         io);
}

int Run_Provision(const QStringList& arguments, Io& io) {
    constexpr const char* usage =
        "provision TEMPLATE DEVICES.csv [--build] [--jobs N] [--strict] [--tts-csv FILE] [--tts-json FILE] "
        "[--chirpstack-json FILE] [--application-id ID] [--device-profile-id ID] [--frequency-plan ID]";
    QStringList args = arguments;
    const bool build = Take_Flag(args, QStringLiteral("--build"));
    const bool strict = Take_Flag(args, QStringLiteral("--strict"));
    bool missing = false;
    const std::optional<QString> jobs_text = Take_Option(args, QStringLiteral("--jobs"), missing);
    const std::optional<QString> tts_csv = Take_Option(args, QStringLiteral("--tts-csv"), missing);
    const std::optional<QString> tts_json = Take_Option(args, QStringLiteral("--tts-json"), missing);
    const std::optional<QString> chirpstack_json =
        Take_Option(args, QStringLiteral("--chirpstack-json"), missing);
    const std::optional<QString> application_id =
        Take_Option(args, QStringLiteral("--application-id"), missing);
    const std::optional<QString> profile_id =
        Take_Option(args, QStringLiteral("--device-profile-id"), missing);
    const std::optional<QString> plan = Take_Option(args, QStringLiteral("--frequency-plan"), missing);
    const std::optional<int> jobs = Jobs(jobs_text);
    if (!Usage(args, missing, usage, io)) return Exit_Usage;
    // Exactly two positional arguments must remain: the template and the device list.
    if (args.size() != 2 || !jobs) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    Open_Workspace(state, io);
    const Language_Table& lang = state.Lang;

    // The template and its parameters.
    const QString template_dir = Configuration_Folder(state, args[0]);
    if (template_dir.isEmpty()) {
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::No_Configuration, args[0],
                                          QDir::toNativeSeparators(state.Projects_Dir)))
               << "\n";
        return Exit_Usage;
    }
    // A template whose values cannot be read is a refusal (exit 1), unlike the missing folder
    // above (exit 2).
    const Result<Par_Gen_Values> template_read = Read_Template_Values(template_dir, args[0], lang);
    if (!template_read) {
        io.err << "sw52l07-cli: " << lang.Message(template_read.Failure()) << "\n";
        return Exit_Refused;
    }
    const Par_Gen_Values& template_values = template_read.Value();

    // The list, read and checked whole before anything is written.
    const Result<QByteArray> bytes = Read_Csv_File(args[1]);
    if (!bytes) {
        io.err << "sw52l07-cli: \"" << args[1] << "\": " << lang.Message(bytes.Failure()) << "\n";
        return Exit_Usage;
    }
    const Result<Device_List> list = Parse_Device_List(bytes.Value(), args[1]);
    if (!list) {
        io.err << "sw52l07-cli: " << lang.Message(list.Failure()) << "\n";
        return Exit_Usage;
    }
    // Any of the three network-server files needs a frequency plan. --frequency-plan is used if
    // given, otherwise the plan that follows from the template's band. With neither, the command
    // exits with 2 and names the template's band.
    const bool network_files = tts_csv || tts_json || chirpstack_json;
    Network_Server_Options server;
    if (network_files) {
        const std::optional<QString> band_plan = plan ? plan : Frequency_Plan_Of(template_values);
        if (!band_plan) {
            io.err << "sw52l07-cli: "
                   << lang.Message(Make_Error(Fleet_Entry::No_Plan, template_values.RF_Band_Text())) << "\n";
            return Exit_Usage;
        }
        server.frequency_plan_id = *band_plan;
        // Unset IDs become empty strings.
        server.application_id = application_id.value_or(QString());
        server.device_profile_id = profile_id.value_or(QString());
    }
    // The PROJECTS folder is made before the row check, because that check receives Projects_Dir.
    QDir().mkpath(state.Projects_Dir);
    const std::vector<Row_Problem> problems =
        Check_Device_Rows(list.Value(), template_values, {state.Projects_Dir, network_files}, lang);
    const QString shown_list = QDir::toNativeSeparators(args[1]);
    for (const Row_Problem& p : problems) {
        // A warning is printed as a warning unless --strict is on; with --strict it counts as a
        // problem that refuses the row.
        const bool refuses = !p.warning || strict;
        io.err << lang.Message(Make_Error(refuses ? Fleet_Entry::Row_Problem : Fleet_Entry::Row_Warning,
                                          shown_list, QString::number(p.line), p.name, p.message))
               << "\n";
    }
    // If any line is refused, the count of refused lines out of all rows is printed and the
    // command exits with 1. Nothing has been written at this point.
    if (const std::vector<int> refused = Refused_Lines(problems, strict); !refused.empty()) {
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::List_Refused, QString::number(refused.size()),
                                          QString::number(list.Value().rows.size())))
               << "\n";
        return Exit_Refused;
    }

    // The template files are read only once the list has passed.
    const Result<Template_Files> template_files = Read_Template_Files(template_dir);
    if (!template_files) {
        io.err << "sw52l07-cli: " << lang.Message(template_files.Failure()) << "\n";
        return Exit_Usage;
    }
    const Result<std::vector<Fleet_Build>> builds =
        Provision(state, template_files.Value(), list.Value(), {build, strict, *jobs});
    // When Provision fails, its message is followed by the Removed_Again text, and the command
    // exits with 2.
    if (!builds) {
        io.err << "sw52l07-cli: " << lang.Message(builds.Failure()) << "\n";
        io.err << "sw52l07-cli: " << lang.Text(Fleet_Entry::Removed_Again) << "\n";
        return Exit_Usage;
    }
    const auto& rows = list.Value().rows;
    io.out << lang.Message(Make_Error(Fleet_Entry::Provisioned, QString::number(rows.size()), args[0]))
           << "\n";

    std::vector<Network_Device> devices;
    // Each device takes its row's values merged over the template's values.
    for (const Device_Row& row : rows)
        devices.push_back(Network_Device_Of(row, Row_Values(row, template_values)));
    // The network-server files hold the keys: for their owner only.
    const std::pair<const std::optional<QString>*,
                    QByteArray (*)(const std::vector<Network_Device>&, const Network_Server_Options&)>
        files[] = {{&tts_csv, Things_Stack_Csv},
                   {&tts_json, Things_Stack_Json},
                   {&chirpstack_json, ChirpStack_Json}};
    // Only the files that were asked for are written, each owner-only and waiting on a pipe. The
    // first failure exits with 2; files already written stay in place.
    for (const auto& [path, make] : files) {
        if (!*path) continue;
        if (const Status written = Write_Export_File(state, **path, make(devices, server), Pipe_Wait::Wait,
                                                     File_Access::Owner_Only);
            !written) {
            io.err << "sw52l07-cli: " << lang.Message(written.Failure()) << "\n";
            return Exit_Usage;
        }
        io.out << lang.Message(Make_Error(Fleet_Entry::File_Written, QDir::toNativeSeparators(**path),
                                          QString::number(devices.size())))
               << "\n";
    }
    // Without --build the exit code is 0. With --build the table's worst result decides it.
    return build ? Report_Builds(builds.Value(), false, lang, io) : Exit_Ok;
}

} // namespace sw::cli
