#include "fleet/provisioning.h"
#include "common/atomic_file.h"
#include "common/input_limits.h"
#include "common/read_file.h"
#include "core/app_state.h"
#include "fleet/configuration_build.h"
#include "lang/language_table.h"
#include "projects/project_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sw {

namespace {

// Staging folders of provisioning runs are named
// ".sw52l07-new-<process>-XXXXXX" in PROJECTS: hidden, so no list of
// configurations shows them, and the process number tells one a killed run
// left.
const QString Staging_Prefix = QStringLiteral(".sw52l07-new-");

Error System_Error(const QString& path, int code) {
    return Make_Error(Write_Failed_Entry, QDir::toNativeSeparators(path), qt_error_string(code));
}

Result<QString> Make_Staging(const QString& projects_dir) {
    Remove_Left_By_Gone_Processes(projects_dir, Staging_Prefix);
    QByteArray name = QFile::encodeName(
        QDir(projects_dir).filePath(Staging_Prefix + QStringLiteral("%1-XXXXXX").arg(::getpid())));
    if (!::mkdtemp(name.data())) return System_Error(QFile::decodeName(name), errno);
    return QFile::decodeName(name);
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
// documents and images hold the keys), the template's files and the row's
// ParGen.xml.
Status Make_Configuration(const QString& folder, const Template_Files& files, const Device_Row& row) {
    for (const QString& dir : {folder, QDir(folder).filePath(QStringLiteral("bin"))})
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0) return System_Error(dir, errno);
    for (const auto& [name, bytes] : files.others)
        if (Status written = Write_New_File(QDir(folder).filePath(name), bytes); !written) return written;
    return Write_New_File(QDir(folder).filePath(QStringLiteral("ParGen.xml")),
                          Row_Par_Gen_Bytes(files.par_gen, row));
}

// The check and build of the configuration in `folder`, as `build` runs
// them; the images are written into its bin folder. A failure to write them
// goes to `failure`.
Fleet_Build Build_Staged(const App_State& workspace, const QString& folder, const QString& name, bool strict,
                         std::optional<Error>& failure) {
    App_State state = workspace;
    state.Project_Name = name;
    state.Project_Dir = folder;
    Set_Files(state);
    const Checked_Build checked = Build_Configuration(state, strict);
    Fleet_Build build{name, checked.built ? Build_Result::Built : Build_Result::Refused, checked.warnings,
                      checked.messages};
    if (!checked.built) return build;
    const QDir bin(QDir(folder).filePath(QStringLiteral("bin")));
    for (const auto& [file, bytes] :
         {std::pair{"bank1.bin", &checked.images.bank1}, std::pair{"bank2.bin", &checked.images.bank2}})
        if (Status written = Write_New_File(bin.filePath(QLatin1String(file)), *bytes); !written) {
            failure = written.Failure();
            return build;
        }
    return build;
}

// Syncs the file system of the staging folder once for all that was written
// into it, then moves each configuration into PROJECTS (never over a folder
// that has come meanwhile) and syncs PROJECTS. When one cannot be moved, the
// ones moved before it go again.
Status Put_In_Place(const QString& staging, const QString& projects_dir,
                    const std::vector<Device_Row>& rows) {
    const QByteArray staging_name = QFile::encodeName(staging);
    const int fd = ::open(staging_name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return System_Error(staging, errno);
    const int synced = ::syncfs(fd);
    const int sync_error = errno;
    ::close(fd);
    if (synced != 0) return System_Error(staging, sync_error);
    QStringList moved;
    for (const Device_Row& row : rows) {
        const QString& name = row.Cell(Device_Column::Name);
        const QString from = QDir(staging).filePath(name);
        const QString to = QDir(projects_dir).filePath(name);
        if (const int code = Rename_No_Replace(from, to); code != 0) {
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

} // namespace

Result<Par_Gen_Values> Read_Template_Values(const QString& folder, const QString& name,
                                            const Language_Table& lang) {
    const QString par_gen = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    Par_Gen_Values values = Par_Gen_Defaults();
    if (const Par_Gen_Read read = Load_Par_Gen_File(par_gen, values); read.unusable)
        return Make_Error(Fleet_Entry::Template_Unusable, name,
                          Par_Gen_Unusable_Message(lang, par_gen, *read.unusable));
    return values;
}

Result<Template_Files> Read_Template_Files(const QString& folder) {
    Template_Files files;
    for (const QString& name : Copied_Configuration_Files()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path)) continue;
        Result<QByteArray> read = Read_File_Bounded(path, Max_Document_Bytes);
        if (!read) return read.Failure();
        if (name == QLatin1String("ParGen.xml"))
            files.par_gen = read.Value();
        else
            files.others.emplace_back(name, read.Value());
    }
    return files;
}

std::vector<int> Refused_Lines(const std::vector<Row_Problem>& problems, bool strict) {
    std::vector<int> lines;
    for (const Row_Problem& p : problems)
        if ((!p.warning || strict) && std::find(lines.begin(), lines.end(), p.line) == lines.end())
            lines.push_back(p.line);
    return lines;
}

QString Build_Result_Text(Build_Result result, const Language_Table& lang) {
    return lang.Text(result == Build_Result::Built     ? Fleet_Entry::Built
                     : result == Build_Result::Refused ? Fleet_Entry::Refused
                                                       : Fleet_Entry::Not_Built);
}

Result<std::vector<Fleet_Build>> Provision(const App_State& workspace, const Template_Files& files,
                                           const Device_List& list, const Provision_Options& options) {
    const Result<QString> staging = Make_Staging(workspace.Projects_Dir);
    if (!staging) return staging.Failure();
    const QString& staging_dir = staging.Value();
    const std::vector<Device_Row>& rows = list.rows;
    std::vector<Fleet_Build> builds(options.build ? rows.size() : 0);
    std::vector<std::optional<Error>> failures(rows.size());
    Run_Jobs(static_cast<qsizetype>(rows.size()), options.jobs, [&](qsizetype i) {
        const auto at = static_cast<size_t>(i);
        if (options.cancel && options.cancel->load()) {
            failures[at] = Make_Error(Fleet_Entry::Cancelled);
            return;
        }
        const QString& name = rows[at].Cell(Device_Column::Name);
        const QString folder = QDir(staging_dir).filePath(name);
        if (const Status made = Make_Configuration(folder, files, rows[at]); !made)
            failures[at] = made.Failure();
        else if (options.build)
            builds[at] = Build_Staged(workspace, folder, name, options.strict, failures[at]);
        if (failures[at]) failures[at] = Wrap_Error(Fleet_Entry::Not_Made, *failures[at], name);
        if (options.done) ++*options.done;
    });
    // A cancelled run names the cancel, not the first row it left out.
    std::optional<Error> failure;
    for (const std::optional<Error>& f : failures)
        if (f && (!failure || f->entry == Fleet_Entry::Cancelled)) failure = f;
    const Status placed =
        failure ? Status(*failure) : Put_In_Place(staging_dir, workspace.Projects_Dir, rows);
    QDir(staging_dir).removeRecursively();
    if (!placed) return placed.Failure();
    // Messages name the configurations where they now are.
    for (Fleet_Build& b : builds)
        for (QString& m : b.messages)
            m.replace(QDir::toNativeSeparators(staging_dir),
                      QDir::toNativeSeparators(workspace.Projects_Dir));
    return builds;
}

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

} // namespace sw
