#include "cli/cli_commands.h"
#include "cli/cli_warnings.h"
#include "cli/fleet_command.h"
#include "comm_params/par_gen_check.h"
#include "comm_params/par_gen_document.h"
#include "core/app_state.h"
#include "core/lock_file.h"
#include "core/settings_file.h"
#include "core/workspace.h"
#include "fleet/configuration_build.h"
#include "image/bank_listing.h"
#include "image/build_banks.h"
#include "report/configuration_check.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_checks.h"
#include "rules/row_document.h"
#include "rules/row_operations.h"
#include "rules/rule_csv.h"
#include "update/payload_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sw::cli {

namespace {

// "Rows %1–%2 follow an empty row and would not be saved; nothing was written.",
// the same for one row, and for rows that begin at a row without its key.
constexpr Gap_Texts Import_Gap_Texts{10220, 10221, 10226, 10227};

// True when there are from `least` to `most` arguments, none of them empty;
// otherwise the usage line is written.
bool Arguments(const QStringList& args, qsizetype least, qsizetype most, const char* usage, Io& io) {
    if (args.size() >= least && args.size() <= most && !args.contains(QString())) return true;
    io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
    return false;
}

} // namespace

// The four documents, each either absent (the editors then start from their
// defaults) or a file that can be read. Anything else in a document's place
// (a file without read permission, a folder, a link that leads nowhere, a
// device) is an input error, reported here before any document is read.
bool Documents_Readable(const App_State& state, Io& io) {
    for (const QString& path :
         {state.ParGen_File, state.LoRaWAN_Access_File, state.CAN_Rec_File, state.CAN_Send_File}) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) continue;
        QString reason;
        if (info.isDir()) {
            reason = QStringLiteral("a folder stands in its place");
        } else if (!info.exists()) {
            reason = QStringLiteral("it is a link that leads to no file");
        } else if (!info.isFile()) {
            reason = QStringLiteral("it is not a regular file");
        } else if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
        }
        if (!reason.isEmpty()) {
            io.err << "sw52l07-cli: cannot read \"" << QDir::toNativeSeparators(path) << "\": " << reason
                   << "\n";
            return false;
        }
    }
    return true;
}

namespace {

// The workspace --workspace names, with its settings and language. As in the
// configurator, settings or a language file that cannot be used leave English;
// here that is a warning.
void Load_Named_Workspace(App_State& state, Io& io) {
    Set_Workspace(state, QDir(io.workspace).absolutePath());
    const Status settings = Read_Settings(state);
    const Status language = Load_Language(state.Lang, state.Language_Dir, state.Language_Name);
    for (const Status* s : {&settings, &language})
        if (!*s) io.err << "sw52l07-cli: warning: " << state.Lang.Message(s->Failure()) << "\n";
}

} // namespace

void Open_Workspace(App_State& state, Io& io) {
    state.Lang.Set_Default_Lang();
    if (io.workspace.isEmpty())
        Set_Workspace(state, QDir(Choose_Workspace(QCoreApplication::applicationDirPath())).absolutePath());
    else
        Load_Named_Workspace(state, io);
}

bool Open_Folder(const QString& path, App_State& state, Io& io) {
    const QFileInfo folder(path);
    if (!folder.isDir()) {
        io.err << "sw52l07-cli: \"" << path << "\" is not a configuration folder\n";
        return false;
    }
    state.Lang.Set_Default_Lang();
    if (!io.workspace.isEmpty()) Load_Named_Workspace(state, io);
    state.Project_Dir = folder.absoluteFilePath();
    state.Project_Name = folder.fileName();
    Set_Files(state);
    return true;
}

int Run_Check(const QStringList& arguments, Io& io) {
    QStringList args = arguments;
    const bool strict = Take_Strict(args);
    if (!Arguments(args, 1, 1, "check [--strict] FOLDER", io)) return Exit_Usage;
    App_State state;
    if (!Open_Folder(args[0], state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Configuration_Check check = Check_Configuration(state);
    for (const Check_Line& line : check.lines) {
        switch (line.kind) {
        case Check_Kind::Passed:
            io.out << line.document << ": ok\n";
            break;
        case Check_Kind::Absent:
            io.out << line.document << ": not present\n";
            break;
        case Check_Kind::Failed:
            io.err << line.document << ": " << line.text << "\n";
            break;
        case Check_Kind::Warning:
            Print_Warning(line.document, line.text, state.Lang, io);
            break;
        }
    }
    return check.Failed() || (strict && check.Warnings() > 0) ? Exit_Refused : Exit_Ok;
}

std::unique_ptr<Lock_File> Lock_Configuration(const App_State& state, Io& io) {
    auto lock = std::make_unique<Lock_File>(Configuration_Lock_Path(state.Project_Dir));
    const Status taken = lock->Take(io.configuration_wait_ms);
    if (taken) return lock;
    const Error told = Lock_File::Is_Held_Elsewhere(taken.Failure())
                           ? Wrap_Error(Lock_Entry::Configuration_Busy, taken.Failure(),
                                        QDir::toNativeSeparators(state.Project_Dir))
                           : taken.Failure();
    io.err << "sw52l07-cli: " << state.Lang.Message(told) << "\n";
    return nullptr;
}

int Run_Build(const QStringList& arguments, Io& io) {
    if (arguments.contains(QStringLiteral("--all"))) return Run_Build_All(arguments, io);
    QStringList args = arguments;
    const bool strict = Take_Strict(args);
    if (!Arguments(args, 1, 1, "build [--strict] FOLDER", io)) return Exit_Usage;
    App_State state;
    if (!Open_Folder(args[0], state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const std::unique_ptr<Lock_File> lock = Lock_Configuration(state, io);
    if (!lock) return Exit_Usage;
    return Build_Images(state, strict, io);
}

int Build_Images(const App_State& state, bool strict, Io& io, int* warning_count) {
    const Checked_Build checked = Build_Configuration(state, strict);
    for (const QString& line : checked.messages)
        io.err << line << "\n";
    if (warning_count) *warning_count = checked.warnings;
    if (!checked.built) return Exit_Refused;
    const Bank_Images& images = checked.images;
    const QDir bin(QDir(state.Project_Dir).filePath(QStringLiteral("bin")));
    if (const Status saved = Save_Banks(state, images); !saved) {
        io.err << state.Lang.Message(saved.Failure()) << "\n";
        return Exit_Usage;
    }
    io.out << "wrote " << QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank1.bin"))) << " ("
           << images.bank1.size() << " bytes)\n";
    io.out << "wrote " << QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank2.bin"))) << " ("
           << images.bank2.size() << " bytes)\n";
    return Exit_Ok;
}

int Run_Dump(const QStringList& args, Io& io) {
    if (!Arguments(args, 1, 1, "dump FILE", io)) return Exit_Usage;
    Language_Table lang;
    lang.Set_Default_Lang();
    // Only an ordinary file of an image's size is read: a device or a pipe
    // given by mistake neither fills the memory nor blocks.
    const Result<QByteArray> image = Read_Bank_File(args[0]);
    if (!image) {
        io.err << "sw52l07-cli: " << lang.Message(image.Failure()) << "\n";
        return Exit_Usage;
    }
    const Result<QString> listing = List_Bank(image.Value());
    if (!listing) {
        io.err << "sw52l07-cli: \"" << args[0] << "\": " << lang.Message(listing.Failure()) << "\n";
        return Exit_Usage;
    }
    io.out << listing.Value();
    return Exit_Ok;
}

namespace {

// One rule table of a configuration folder as the CSV commands see it: the
// grid's rows as the editor opens them, and the document they are saved to.
struct Csv_Target {
    Rule_Table table = Rule_Table::Receive;
    QString path;              // the table's document
    LoRa_Access_Limits limits; // the LoRaWAN tables: what ParGen.xml says
    LoRa_Access_Rules lora;    // the LoRaWAN tables: both grids
    Rule_Rows rows;            // the CAN tables
    // The configuration lock, held by a command that writes the document.
    std::unique_ptr<Lock_File> lock;
    Rule_Rows& Grid() {
        return table == Rule_Table::Uplink     ? lora.uplink
               : table == Rule_Table::Downlink ? lora.downlink
                                               : rows;
    }
};

std::optional<Rule_Table> Table_Named(const QString& name) {
    for (const Rule_Table table :
         {Rule_Table::Uplink, Rule_Table::Downlink, Rule_Table::Receive, Rule_Table::Transmit}) {
        if (name == Rule_Table_Name(table)) return table;
    }
    return std::nullopt;
}

// Opens the folder and loads the table's document as its editor does; for a
// command that writes the document, the configuration lock is taken first.
// False (with the message written) when it cannot be used.
bool Load_Csv_Target(const QStringList& args, App_State& state, Csv_Target& target, Io& io,
                     bool for_writing) {
    const std::optional<Rule_Table> table = Table_Named(args[1]);
    if (!table) {
        io.err << "sw52l07-cli: unknown table \"" << args[1]
               << "\" (uplink, downlink, receive or transmit)\n";
        return false;
    }
    if (!Open_Folder(args[0], state, io) || !Documents_Readable(state, io)) return false;
    // A writer holds the configuration from reading the document until it is
    // written again, so that another writer's change is not lost in between.
    if (for_writing && !(target.lock = Lock_Configuration(state, io))) return false;
    target.table = *table;
    Rule_Document_Load load;
    switch (target.table) {
    case Rule_Table::Uplink:
    case Rule_Table::Downlink:
        target.path = state.LoRaWAN_Access_File;
        target.limits = Read_LoRa_Access_Limits(state.ParGen_File);
        load = Read_LoRaWAN_Set_Access(target.path, LoRa_Data_Rows(target.limits.FPortFixed), target.lora);
        break;
    case Rule_Table::Receive:
        target.path = state.CAN_Rec_File;
        load = Read_CAN_Rec_Frames(target.path, target.rows);
        break;
    case Rule_Table::Transmit:
        target.path = state.CAN_Send_File;
        load = Read_CAN_Send_Frames(target.path, target.rows);
        break;
    }
    if (load.failure) {
        io.err << "sw52l07-cli: " << state.Lang.Message(*load.failure) << "\n";
        return false;
    }
    if (load.Dropped_Count() > 0) io.err << Dropped_Rules_Warning(load, state.Lang) << "\n";
    return true;
}

} // namespace

int Run_Export(const QStringList& args, Io& io) {
    if (!Arguments(args, 2, 3, "export FOLDER TABLE [FILE]", io)) return Exit_Usage;
    App_State state;
    Csv_Target target;
    if (!Load_Csv_Target(args, state, target, io, false)) return Exit_Usage;
    const QByteArray csv = Export_Rule_Csv(Rule_Csv_Table(target.table), target.Grid());
    if (args.size() == 2 || args[2] == QLatin1String("-")) {
        io.out << QString::fromUtf8(csv);
        return Exit_Ok;
    }
    if (const Status written = Write_Export_File(state, args[2], csv); !written) {
        io.err << "sw52l07-cli: " << state.Lang.Message(written.Failure()) << "\n";
        return Exit_Usage;
    }
    return Exit_Ok;
}

int Run_Import(const QStringList& args, Io& io) {
    if (!Arguments(args, 3, 3, "import FOLDER TABLE FILE", io)) return Exit_Usage;
    App_State state;
    Csv_Target target;
    if (!Load_Csv_Target(args, state, target, io, true)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    const Result<QByteArray> bytes = Read_Csv_File(args[2]);
    if (!bytes) {
        io.err << "sw52l07-cli: \"" << args[2] << "\": " << lang.Message(bytes.Failure()) << "\n";
        return Exit_Usage;
    }
    Result<Rule_Rows> imported =
        Import_Rule_Csv(Rule_Csv_Table(target.table), bytes.Value(), target.Grid().Row_Count());
    if (!imported) {
        io.err << "sw52l07-cli: \"" << args[2] << "\": "
               << lang.Message(Make_Error(Csv_Entry::Not_Imported, lang.Message(imported.Failure()))) << "\n";
        return Exit_Usage;
    }
    target.Grid() = std::move(imported).Value();
    // Saving ends the list at its first empty key: rows after it would be lost.
    if (const Rows_After_Gap gap = Find_Rows_After_Gap(target.Grid()); gap.first > 0) {
        io.err << "sw52l07-cli: \"" << args[2]
               << "\": " << Rows_After_Gap_Message(gap, target.table, Import_Gap_Texts, lang) << "\n";
        return Exit_Refused;
    }

    std::optional<QString> failure;
    Status written;
    switch (target.table) {
    case Rule_Table::Uplink:
    case Rule_Table::Downlink:
        failure = Check_LoRa_Access(target.lora, target.limits, lang);
        if (!failure) written = Write_LoRaWAN_Set_Access(target.path, target.lora);
        break;
    case Rule_Table::Receive:
        failure = Check_CAN_Receive(target.rows, lang);
        if (!failure) written = Write_CAN_Rec_Frames(target.path, target.rows);
        break;
    case Rule_Table::Transmit:
        failure = Check_CAN_Transmit(target.rows, lang);
        if (!failure) written = Write_CAN_Send_Frames(target.path, target.rows);
        break;
    }
    if (failure) {
        io.err << *failure << "\n";
        return Exit_Refused;
    }
    if (!written) {
        io.err << "sw52l07-cli: " << lang.Message(written.Failure()) << "\n";
        return Exit_Usage;
    }
    io.out << "wrote " << QDir::toNativeSeparators(target.path) << " (" << Rule_List_End(target.Grid())
           << " rules)\n";
    return Exit_Ok;
}

} // namespace sw::cli
