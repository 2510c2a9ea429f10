/*
 * Turns the report command's arguments into one configuration folder, one output file with its
 * format, and the page and key options. It then opens the folder, checks that its documents can be
 * read and writes the commissioning report. A rejected command line prints the usage line. A
 * folder that cannot be opened or read, or a report that cannot be written, also ends in
 * Exit_Usage, with the writer's failure told through the folder's language table.
 */
#include "cli/report_command.h"
#include "core/app_state.h"
#include "report/commissioning_report.h"

namespace sw::cli {

namespace {

struct Report_Args {
    QString folder;
    QString file;
    Report_Format format = Report_Format::Pdf;
    Report_Options options;
};

// Options may come in any order around the folder, and each --pdf or --html counts towards
// `outputs`. So "cfg --pdf a.pdf --html b.html" ends with outputs 2 and is refused, although the
// later option has already set the file and format.
bool Parse(const QStringList& args, Report_Args& out) {
    int outputs = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A following argument that is empty counts as no value, so "--pdf" followed by an empty
        // argument is a usage error.
        const bool has_value = i + 1 < args.size() && !args[i + 1].isEmpty();
        if (a == QLatin1String("--pdf") || a == QLatin1String("--html")) {
            if (!has_value) return false;
            out.format = a == QLatin1String("--pdf") ? Report_Format::Pdf : Report_Format::Html;
            out.file = args[++i];
            ++outputs;
        } else if (a == QLatin1String("--page")) {
            if (!has_value) return false;
            // The page name is lower-cased first, so "A4" and "Letter" are taken as well.
            const QString page = args[++i].toLower();
            if (page == QLatin1String("a4"))
                out.options.page = Report_Page::A4;
            else if (page == QLatin1String("letter"))
                out.options.page = Report_Page::Letter;
            else
                return false;
        } else if (a == QLatin1String("--show-keys")) {
            out.options.show_keys = true;
        } else if (a.isEmpty() || a.startsWith(u'-') || !out.folder.isEmpty()) {
            return false;
        } else {
            out.folder = a;
        }
    }
    return !out.folder.isEmpty() && outputs == 1;
}

} // namespace

int Run_Report(const QStringList& args, Io& io) {
    Report_Args a;
    if (!Parse(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli report FOLDER (--pdf FILE | --html FILE) [--show-keys] "
                  "[--page a4|letter]\n";
        return Exit_Usage;
    }
    App_State state;
    if (!Open_Folder(a.folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    if (const Status s = Write_Commissioning_Report(state, a.file, a.format, a.options); !s) {
        io.err << "sw52l07-cli: " << state.Lang.Message(s.Failure()) << "\n";
        return Exit_Usage;
    }
    return Exit_Ok;
}

} // namespace sw::cli
