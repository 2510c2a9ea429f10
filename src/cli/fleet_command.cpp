#include "cli/fleet_command.h"
#include "comm_params/par_gen_document.h"
#include "common/atomic_file.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "core/app_state.h"
#include "core/lock_file.h"
#include "core/settings_file.h"
#include "core/workspace.h"
#include "fleet/device_list.h"
#include "fleet/network_server_files.h"
#include "image/build_banks.h"
#include "projects/project_store.h"
#include "rules/rule_csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sw::cli {

namespace {

// Fleets: new from a copy, provisioning, network-server files (11300-11399)
namespace Fleet_Entry {
constexpr int Name_Column = 11316;       // "Name"
constexpr int Result_Column = 11317;     // "Result"
constexpr int Warnings_Column = 11318;   // "Warnings"
constexpr int Built = 11319;             // "built"
constexpr int Refused = 11320;           // "refused"
constexpr int Not_Built = 11321;         // "not built (input or output error)"
constexpr int Row_Problem = 11322;       // "%1, line %2 (%3): %4"
constexpr int Row_Warning = 11323;       // "%1, line %2 (%3): warning: %4"
constexpr int List_Refused = 11324;      // "The device list is refused: %1 of its %2 rows ..."
constexpr int No_Configuration = 11325;  // "There is no configuration "%1" in %2."
constexpr int Created = 11326;           // "Created the configuration "%1" in %2."
constexpr int Not_Made = 11327;          // "The configuration "%1" could not be made: %2"
constexpr int Removed_Again = 11328;     // "The configurations made so far were removed again."
constexpr int File_Written = 11329;      // "Wrote %1 (%2 devices)."
constexpr int Provisioned = 11330;       // "Made %1 configurations from "%2"."
constexpr int No_Configurations = 11331; // "The workspace %1 has no configurations."
constexpr int Some_Not_Built = 11332;    // "%1 of %2 configurations were not built."
constexpr int No_Plan = 11333; // "The band %1 has no frequency plan ...: give one with --frequency-plan."
constexpr int Template_Unusable = 11334; // "The template "%1" cannot be used: %2"
} // namespace Fleet_Entry

constexpr int Name_Not_Valid_Entry = 105; // "Error! Name project is not valid"
constexpr int Folder_Exists_Entry = 106;  // "Error! Name project is not valid because directory ..."
constexpr int Name_Empty_Entry = 107;     // "Error! Name Project is not valid"

// Takes "OPTION VALUE" (or OPTION=VALUE) out of `args`. Nothing when absent;
// `missing` set when the value is.
std::optional<QString> Take_Option(QStringList& args, const QString& option, bool& missing) {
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
        if (args[i].startsWith(option + u'=')) {
            const QString value = args.takeAt(i).mid(option.size() + 1);
            if (value.isEmpty()) missing = true;
            return value;
        }
    }
    return std::nullopt;
}

bool Take_Flag(QStringList& args, const QString& flag) {
    return args.removeAll(flag) > 0;
}

// --jobs N: 1 to 256; without it the number of cores.
std::optional<int> Jobs(const std::optional<QString>& text) {
    if (!text) return std::max(1, QThread::idealThreadCount());
    bool ok = false;
    const int n = text->toInt(&ok);
    if (!ok || n < 1 || n > 256) return std::nullopt;
    return n;
}

bool Usage(const QStringList& args, bool missing, const char* usage, Io& io) {
    const bool unknown_option =
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(u'-'); });
    if (!missing && !unknown_option && !args.contains(QString())) return true;
    io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
    return false;
}

// The refusal of a name as the New Configuration dialog words it.
QString Create_Message(Create_Result result, const QString& name, const Language_Table& lang) {
    switch (result) {
    case Create_Result::Empty_Name:
        return lang.Text(Name_Empty_Entry);
    case Create_Result::Already_Exists:
        return lang.Text(Folder_Exists_Entry);
    case Create_Result::Too_Long:
        return lang.Message(Make_Error(Name_Too_Long_Entry, QString::number(Max_Name_Bytes),
                                       QString::number(QFile::encodeName(name).size())));
    case Create_Result::Unsafe_Name: {
        QStringList refused;
        for (QChar c : Refused_Name_Characters())
            refused << QString(c);
        return lang.Text(Name_Not_Valid_Entry) + u' ' +
               lang.Message(Make_Error(Unsafe_Name_Entry, refused.join(u' ')));
    }
    case Create_Result::Not_Creatable:
    case Create_Result::Created:
        break;
    }
    return lang.Text(Name_Not_Valid_Entry);
}

// A configuration named in the workspace, or a configuration folder given by
// its path; empty when neither is there.
QString Configuration_Folder(const App_State& state, const QString& name) {
    if (!Unsafe_Project_Name(name)) {
        const QString in_workspace = QDir(state.Projects_Dir).filePath(name);
        if (QFileInfo(in_workspace).isDir()) return in_workspace;
    }
    return QFileInfo(name).isDir() ? QFileInfo(name).absoluteFilePath() : QString();
}

// What one build gave, with its messages kept for printing in order.
struct Build_Outcome {
    QString name;
    int exit_code = Exit_Ok;
    int warnings = 0;
    QString out;
    QString err;
};

Build_Outcome Build_One(const App_State& workspace, const QString& name, bool strict, int wait_ms) {
    Build_Outcome outcome;
    outcome.name = name;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    Io io{out, err, {}, wait_ms};
    App_State state = workspace;
    state.Project_Name = name;
    state.Project_Dir = QDir(state.Projects_Dir).filePath(name);
    Set_Files(state);
    if (!Documents_Readable(state, io)) {
        outcome.exit_code = Exit_Usage;
        return outcome;
    }
    const std::unique_ptr<Lock_File> lock = Lock_Configuration(state, io);
    if (!lock) {
        outcome.exit_code = Exit_Usage;
        return outcome;
    }
    outcome.exit_code = Build_Images(state, strict, io, &outcome.warnings);
    return outcome;
}

// Runs `work` for 0 to count - 1 on `jobs` threads (this one among them).
void Run_Jobs(qsizetype count, int jobs, const std::function<void(qsizetype)>& work) {
    std::atomic<qsizetype> next{0};
    const auto run = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            work(i);
    };
    const int threads = static_cast<int>(std::min<qsizetype>(jobs, count));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

// Builds the configurations `names` on `jobs` threads. Each build has its own
// state, documents, images and messages; the image builder keeps nothing
// between builds, and each saves only into its own folder.
std::vector<Build_Outcome> Build_All(const App_State& workspace, const QStringList& names, bool strict,
                                     int jobs, int wait_ms) {
    std::vector<Build_Outcome> outcomes(static_cast<size_t>(names.size()));
    Run_Jobs(names.size(), jobs, [&](qsizetype i) {
        outcomes[static_cast<size_t>(i)] = Build_One(workspace, names[i], strict, wait_ms);
    });
    return outcomes;
}

// Staging folders of provisioning runs are named
// ".sw52l07-new-<process>-XXXXXX" in PROJECTS: hidden, so no list of
// configurations shows them, and the process number tells one a killed run
// left.
const QString Staging_Prefix = QStringLiteral(".sw52l07-new-");

struct Staging {
    QString path;
};

Error System_Error(const QString& path, int code) {
    return Make_Error(Write_Failed_Entry, QDir::toNativeSeparators(path), qt_error_string(code));
}

Result<Staging> Make_Staging(const QString& projects_dir) {
    Remove_Left_By_Gone_Processes(projects_dir, Staging_Prefix);
    QByteArray name = QFile::encodeName(
        QDir(projects_dir).filePath(Staging_Prefix + QStringLiteral("%1-XXXXXX").arg(::getpid())));
    if (!::mkdtemp(name.data())) return System_Error(QFile::decodeName(name), errno);
    return Staging{QFile::decodeName(name)};
}

// A new file holding `data`, for its owner only. It lies in a staging folder
// that no one else sees and that is synced whole before it is put in place,
// so it is neither written through a temporary nor synced by itself.
Status Write_New_File(const QString& path, const QByteArray& data) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return System_Error(path, errno);
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            return System_Error(path, code);
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) return System_Error(path, errno);
    return {};
}

// A configuration folder with its "bin" folder (for their owner only: the
// documents and images hold the keys) and `files`.
Status Make_Configuration(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& files) {
    for (const QString& dir : {folder, QDir(folder).filePath(QStringLiteral("bin"))})
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0) return System_Error(dir, errno);
    for (const auto& [name, bytes] : files)
        if (Status written = Write_New_File(QDir(folder).filePath(name), bytes); !written) return written;
    return {};
}

// The check and build of the configuration in `folder`, as `build` runs
// them; the images are written into its bin folder. A failure to write them
// goes to `failure`.
Build_Outcome Build_Staged(const App_State& workspace, const QString& folder, const QString& name,
                           bool strict, std::optional<Error>& failure) {
    Build_Outcome outcome;
    outcome.name = name;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    Io io{out, err, {}};
    App_State state = workspace;
    state.Project_Name = name;
    state.Project_Dir = folder;
    Set_Files(state);
    Bank_Images images;
    outcome.exit_code = Check_And_Build(state, strict, io, images, &outcome.warnings);
    if (outcome.exit_code != Exit_Ok) return outcome;
    const QDir bin(QDir(folder).filePath(QStringLiteral("bin")));
    for (const auto& [file, bytes] :
         {std::pair{"bank1.bin", &images.bank1}, std::pair{"bank2.bin", &images.bank2}})
        if (Status written = Write_New_File(bin.filePath(QLatin1String(file)), *bytes); !written) {
            failure = written.Failure();
            return outcome;
        }
    return outcome;
}

// Syncs the file system of the staging folder once for all that was written
// into it, then moves each configuration into PROJECTS (never over a folder
// that has come meanwhile) and syncs PROJECTS. When one cannot be moved, the
// ones moved before it go again.
Status Put_In_Place(const Staging& staging, const QString& projects_dir,
                    const std::vector<Device_Row>& rows) {
    const QByteArray staging_name = QFile::encodeName(staging.path);
    const int fd = ::open(staging_name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return System_Error(staging.path, errno);
    const int synced = ::syncfs(fd);
    const int sync_error = errno;
    ::close(fd);
    if (synced != 0) return System_Error(staging.path, sync_error);
    QStringList moved;
    for (const Device_Row& row : rows) {
        const QString& name = row.Cell(Device_Column::Name);
        const QString from = QDir(staging.path).filePath(name);
        const QString to = QDir(projects_dir).filePath(name);
        if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                        QFile::encodeName(to).constData(), RENAME_NOREPLACE) != 0) {
            const int code = errno;
            for (const QString& m : moved)
                QDir(m).removeRecursively();
            return System_Error(to, code);
        }
        moved << to;
    }
    if (const int dir =
            ::open(QFile::encodeName(projects_dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

QString Result_Text(int exit_code, const Language_Table& lang) {
    return lang.Text(exit_code == Exit_Ok        ? Fleet_Entry::Built
                     : exit_code == Exit_Refused ? Fleet_Entry::Refused
                                                 : Fleet_Entry::Not_Built);
}

// The messages of each build, named, then the table; the exit code: 1 when
// a build was refused, 2 when one could not be done, else 0.
int Report_Builds(const std::vector<Build_Outcome>& outcomes, bool with_warnings, const Language_Table& lang,
                  Io& io) {
    for (const Build_Outcome& o : outcomes) {
        for (const QString& line : o.err.split(u'\n', Qt::SkipEmptyParts))
            io.err << o.name << ": " << line << "\n";
    }
    std::vector<QStringList> table;
    QStringList header{lang.Text(Fleet_Entry::Name_Column), lang.Text(Fleet_Entry::Result_Column)};
    if (with_warnings) header << lang.Text(Fleet_Entry::Warnings_Column);
    table.push_back(header);
    int failed = 0;
    int worst = Exit_Ok;
    for (const Build_Outcome& o : outcomes) {
        QStringList row{o.name, Result_Text(o.exit_code, lang)};
        if (with_warnings) row << QString::number(o.warnings);
        table.push_back(row);
        if (o.exit_code != Exit_Ok) ++failed;
        if (o.exit_code == Exit_Refused && worst == Exit_Ok) worst = Exit_Refused;
        if (o.exit_code == Exit_Usage) worst = Exit_Usage;
    }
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
    if (failed > 0)
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::Some_Not_Built, QString::number(failed),
                                          QString::number(outcomes.size())))
               << "\n";
    return worst;
}

} // namespace

int Run_New(const QStringList& arguments, Io& io) {
    constexpr const char* usage = "new NAME [--from CONFIGURATION]";
    QStringList args = arguments;
    bool missing = false;
    const std::optional<QString> from = Take_Option(args, QStringLiteral("--from"), missing);
    if (!Usage(args, missing, usage, io)) return Exit_Usage;
    if (args.size() != 1) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    Open_Workspace(state, io);
    const Language_Table& lang = state.Lang;
    const QString& name = args[0];
    QString from_dir;
    if (from) {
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
    const Create_Result result = from ? Copy_Project(state.Projects_Dir, from_dir, name, &failure)
                                      : Create_Project(state.Projects_Dir, name);
    if (result == Create_Result::Created) {
        io.out << lang.Message(
                      Make_Error(Fleet_Entry::Created, name, QDir::toNativeSeparators(state.Projects_Dir)))
               << "\n";
        return Exit_Ok;
    }
    if (result == Create_Result::Not_Creatable) {
        const QString reason = failure ? lang.Message(*failure) : lang.Text(Name_Not_Valid_Entry);
        io.err << "sw52l07-cli: " << lang.Message(Make_Error(Fleet_Entry::Not_Made, name, reason)) << "\n";
        return Exit_Usage;
    }
    io.err << "sw52l07-cli: " << Create_Message(result, name, lang) << "\n";
    return Exit_Refused;
}

int Run_Build_All(const QStringList& arguments, Io& io) {
    constexpr const char* usage = "build --all [--jobs N] [--strict]";
    QStringList args = arguments;
    args.removeAll(QStringLiteral("--all"));
    const bool strict = Take_Flag(args, QStringLiteral("--strict"));
    bool missing = false;
    const std::optional<QString> jobs_text = Take_Option(args, QStringLiteral("--jobs"), missing);
    const std::optional<int> jobs = Jobs(jobs_text);
    if (!Usage(args, missing, usage, io)) return Exit_Usage;
    if (!args.isEmpty() || !jobs) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    Open_Workspace(state, io);
    QStringList names = List_Projects(state.Projects_Dir);
    names.sort();
    if (names.isEmpty()) {
        io.err << "sw52l07-cli: "
               << state.Lang.Message(
                      Make_Error(Fleet_Entry::No_Configurations, QDir::toNativeSeparators(state.Exe_Dir)))
               << "\n";
        return Exit_Usage;
    }
    const std::vector<Build_Outcome> outcomes =
        Build_All(state, names, strict, *jobs, io.configuration_wait_ms);
    return Report_Builds(outcomes, true, state.Lang, io);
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
    const QString template_par_gen = QDir(template_dir).filePath(QStringLiteral("ParGen.xml"));
    Par_Gen_Values template_values = Par_Gen_Defaults();
    if (const Par_Gen_Read read = Load_Par_Gen_File(template_par_gen, template_values); read.unusable) {
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::Template_Unusable, args[0],
                                          Par_Gen_Unusable_Message(lang, template_par_gen, *read.unusable)))
               << "\n";
        return Exit_Refused;
    }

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
        server.application_id = application_id.value_or(QString());
        server.device_profile_id = profile_id.value_or(QString());
    }
    QDir().mkpath(state.Projects_Dir);
    const std::vector<Row_Problem> problems =
        Check_Device_Rows(list.Value(), template_values, {state.Projects_Dir, network_files}, lang);
    const QString shown_list = QDir::toNativeSeparators(args[1]);
    std::vector<int> failing_lines;
    for (const Row_Problem& p : problems) {
        const bool refuses = !p.warning || strict;
        io.err << lang.Message(Make_Error(refuses ? Fleet_Entry::Row_Problem : Fleet_Entry::Row_Warning,
                                          shown_list, QString::number(p.line), p.name, p.message))
               << "\n";
        if (refuses && std::find(failing_lines.begin(), failing_lines.end(), p.line) == failing_lines.end())
            failing_lines.push_back(p.line);
    }
    if (!failing_lines.empty()) {
        io.err << "sw52l07-cli: "
               << lang.Message(Make_Error(Fleet_Entry::List_Refused, QString::number(failing_lines.size()),
                                          QString::number(list.Value().rows.size())))
               << "\n";
        return Exit_Refused;
    }

    // The template's files, read once.
    std::vector<std::pair<QString, QByteArray>> template_files;
    QByteArray template_par_gen_bytes;
    for (const QString& name : Copied_Configuration_Files()) {
        const QString path = QDir(template_dir).filePath(name);
        if (!QFileInfo::exists(path)) continue;
        Result<QByteArray> read = Read_File_Bounded(path, Max_Document_Bytes);
        if (!read) {
            io.err << "sw52l07-cli: " << lang.Message(read.Failure()) << "\n";
            return Exit_Usage;
        }
        if (name == QLatin1String("ParGen.xml"))
            template_par_gen_bytes = read.Value();
        else
            template_files.emplace_back(name, read.Value());
    }

    // Every configuration is made, and with --build built, in a staging
    // folder first; all are put in place together once they are on the disk.
    const Result<Staging> staging = Make_Staging(state.Projects_Dir);
    if (!staging) {
        io.err << "sw52l07-cli: " << lang.Message(staging.Failure()) << "\n";
        return Exit_Usage;
    }
    const QString staging_dir = staging.Value().path;
    const auto& rows = list.Value().rows;
    std::vector<Build_Outcome> outcomes(rows.size());
    std::vector<std::optional<Error>> failures(rows.size());
    Run_Jobs(static_cast<qsizetype>(rows.size()), *jobs, [&](qsizetype i) {
        const Device_Row& row = rows[static_cast<size_t>(i)];
        const QString folder = QDir(staging_dir).filePath(row.Cell(Device_Column::Name));
        std::vector<std::pair<QString, QByteArray>> files = template_files;
        // The ParGen.xml of the row holds its keys: like every file here, for its owner only.
        files.emplace_back(QStringLiteral("ParGen.xml"), Row_Par_Gen_Bytes(template_par_gen_bytes, row));
        if (const Status made = Make_Configuration(folder, files); !made) {
            failures[static_cast<size_t>(i)] = made.Failure();
            return;
        }
        if (build)
            outcomes[static_cast<size_t>(i)] = Build_Staged(state, folder, row.Cell(Device_Column::Name),
                                                            strict, failures[static_cast<size_t>(i)]);
    });
    const auto failed =
        std::find_if(failures.begin(), failures.end(), [](const auto& f) { return f.has_value(); });
    Status placed;
    if (failed != failures.end()) {
        const Device_Row& row = rows[static_cast<size_t>(failed - failures.begin())];
        placed = Wrap_Error(Fleet_Entry::Not_Made, **failed, row.Cell(Device_Column::Name));
    } else {
        placed = Put_In_Place(staging.Value(), state.Projects_Dir, rows);
    }
    QDir(staging_dir).removeRecursively();
    if (!placed) {
        io.err << "sw52l07-cli: " << lang.Message(placed.Failure()) << "\n";
        io.err << "sw52l07-cli: " << lang.Text(Fleet_Entry::Removed_Again) << "\n";
        return Exit_Usage;
    }
    io.out << lang.Message(Make_Error(Fleet_Entry::Provisioned, QString::number(rows.size()), args[0]))
           << "\n";

    std::vector<Network_Device> devices;
    for (const Device_Row& row : rows)
        devices.push_back(Network_Device_Of(row, Row_Values(row, template_values)));
    // The network-server files hold the keys: for their owner only.
    const std::pair<const std::optional<QString>*,
                    QByteArray (*)(const std::vector<Network_Device>&, const Network_Server_Options&)>
        files[] = {{&tts_csv, Things_Stack_Csv},
                   {&tts_json, Things_Stack_Json},
                   {&chirpstack_json, ChirpStack_Json}};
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
    if (!build) return Exit_Ok;
    // Messages name the configurations where they now are.
    for (Build_Outcome& o : outcomes)
        o.err.replace(QDir::toNativeSeparators(staging_dir), QDir::toNativeSeparators(state.Projects_Dir));
    return Report_Builds(outcomes, false, lang, io);
}

} // namespace sw::cli
