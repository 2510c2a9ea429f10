/*
 * Implements the archive and unarchive commands. Each one parses its own arguments, sets up an
 * App_State, calls the archive routines and prints one localized message. Run_Archive opens the
 * folder only for the language and the project name used in the message, then hands the paths to
 * Archive_Configuration unchanged. Run_Unarchive fills an Unarchive_Request with the workspace's
 * projects folder and the lock wait from Io. Refusal then decides whether a failure exits with
 * Exit_Refused or Exit_Usage.
 */
#include "cli/archive_command.h"
#include "core/app_state.h"
#include "core/settings_file.h"
#include "core/workspace.h"
#include "projects/project_archive.h"

#include <QCoreApplication>
#include <QDir>

namespace sw::cli {

namespace {

// The failures that say the archive or the name is refused, rather than that
// something could not be read or written.
bool Refusal(const Error& e) {
    // Only the entries listed here count as refusals. Any other entry, such as a failure to read
    // or write, returns false, and the caller then exits with Exit_Usage.
    switch (e.entry) {
    case Archive_Entry::Absolute:
    case Archive_Entry::Leaves_Folder:
    case Archive_Entry::Symbolic_Link:
    case Archive_Entry::Hard_Link:
    case Archive_Entry::Not_Regular:
    case Archive_Entry::Too_Large:
    case Archive_Entry::Twice:
    case Archive_Entry::Unknown_Member:
    case Archive_Entry::Not_One_Folder:
    case Archive_Entry::No_Documents:
    case Archive_Entry::Unusable_Name:
    case Archive_Entry::Exists:
    case Archive_Entry::Bad_Name:
        return true;
    default:
        return false;
    }
}

} // namespace

int Run_Archive(const QStringList& args, Io& io) {
    QStringList rest = args;
    // removeAll drops every copy of the flag, so giving it twice is accepted. What remains must be
    // exactly FOLDER and FILE, neither empty nor starting with a dash.
    const bool with_images = rest.removeAll(QStringLiteral("--with-images")) > 0;
    if (rest.size() != 2 || rest.contains(QString()) || rest[0].startsWith(u'-') ||
        rest[1].startsWith(u'-')) {
        io.err << "sw52l07-cli: usage: sw52l07-cli archive FOLDER FILE [--with-images]\n";
        return Exit_Usage;
    }
    App_State state;
    // Open_Folder also sets state.Project_Name, which the success message names. A path that is
    // not a folder is a usage error.
    if (!Open_Folder(rest[0], state, io)) return Exit_Usage;
    if (const Status written = Archive_Configuration(rest[0], rest[1], with_images); !written) {
        io.err << "sw52l07-cli: " << state.Lang.Message(written.Failure()) << "\n";
        return Exit_Usage;
    }
    io.out << state.Lang.Message(
                  Make_Error(Archive_Entry::Written, state.Project_Name, QDir::toNativeSeparators(rest[1])))
           << "\n";
    return Exit_Ok;
}

int Run_Unarchive(const QStringList& args, Io& io) {
    Unarchive_Request request;
    bool named = false;
    bool usable = true;
    for (qsizetype i = 0; i < args.size() && usable; ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--replace")) {
            request.replace = true;
        } else if (a == QLatin1String("--as")) {
            // A second --as, or --as as the last argument, makes the arguments unusable and ends
            // the loop. For example, "unarchive a.tgz --as" fails because i + 1 equals
            // args.size().
            usable = !named && i + 1 < args.size();
            if (usable) request.as_name = args[++i];
            named = true;
        } else if (a.isEmpty() || a.startsWith(u'-') || !request.file.isEmpty()) {
            usable = false;
        } else {
            request.file = a;
        }
    }
    if (!usable || request.file.isEmpty()) {
        io.err << "sw52l07-cli: usage: sw52l07-cli unarchive FILE [--as NAME] [--replace]\n";
        return Exit_Usage;
    }
    // --as with an empty name is checked as the name it is, not dropped.
    if (named && request.as_name.isEmpty()) request.as_name = QStringLiteral(" ");
    App_State state;
    Open_Workspace(state, io);
    request.projects_dir = state.Projects_Dir;
    request.lock_wait_ms = io.configuration_wait_ms;
    const Result<QString> made = Unarchive_Configuration(request);
    if (!made) {
        io.err << "sw52l07-cli: " << state.Lang.Message(made.Failure()) << "\n";
        // The same failure message is printed either way. Only the exit code depends on whether
        // the entry is a refusal.
        return Refusal(made.Failure()) ? Exit_Refused : Exit_Usage;
    }
    io.out << state.Lang.Message(
                  Make_Error(Archive_Entry::Made, made.Value(), QDir::toNativeSeparators(request.file)))
           << "\n";
    return Exit_Ok;
}

} // namespace sw::cli
