/*
 * Implements the dbc-list and dbc-import commands. dbc-list reads a DBC database and prints each
 * message with its signals, either as localized text or as indented JSON. dbc-import works in a
 * fixed order: it parses the options, opens and checks the configuration folder, and takes the
 * configuration lock unless it is a dry run. It then parses the database, picks the messages,
 * reads the current CAN table and plans the import from a start position. The planned rows are
 * checked as the editor checks them. Finally it either prints the planned rows or stores a copy of
 * the database and rewrites the table.
 */
#include "cli/dbc_command.h"
#include "common/int_text.h"
#include "common/read_file.h"
#include "core/app_state.h"
#include "core/lock_file.h"
#include "dbc/dbc_database.h"
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/dbc_import.h"
#include "rules/rule_csv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sw::cli {

namespace {

namespace Entry {
// Language table entries. Their %n placeholders are filled in order by the Make_Error arguments or
// by arg calls.
constexpr int Message_Line = 11130;   // "%1 %2-bit %3: %4 bytes, sender %5"
constexpr int Cycle = 11131;          // ", every %1 ms"
constexpr int Not_Importable = 11132; // " (not importable: a frame row holds 1 to 8 bytes)"
constexpr int Signal_Line = 11133;    // "  %1: %2; %3, %4, factor %5, offset %6, unit \"%7\""
constexpr int Intel = 11134;          // "Intel"
constexpr int Motorola = 11135;       // "Motorola"
constexpr int Signed = 11136;         // "signed"
constexpr int Unsigned = 11137;       // "unsigned"
constexpr int Byte_Bits = 11138;      // "Byte%1 bits %2–%3 (signal bits %4–%5)"
constexpr int Switch = 11139;         // ", multiplexer"
constexpr int Mux_Value = 11140;      // ", when the multiplexer is %1"
constexpr int Added = 11141;      // "Added %1 frames to \"%2\" from row %3; the database is kept as \"%4\"."
constexpr int Unknown_Id = 11142; // "No message of the database has the identifier %1."
constexpr int Would_Add = 11143;  // "Would add %1 frames from row %2, positions from %3:"
} // namespace Entry

// Up to 15 significant digits in 'g' form, so a factor of 0.1 prints as "0.1" rather than a long
// binary expansion, and very small or large values switch to exponent form.
QString Number_Text(double v) {
    return QString::number(v, 'g', 15);
}

// One Byte_Bits text for each byte the signal occupies, joined with ", ". Bytes are numbered from
// 1, so byte index 0 prints as "Byte1".
QString Bytes_Text(const Dbc_Signal& s, const Language_Table& lang) {
    QStringList parts;
    for (const Dbc_Byte_Bits& b : Signal_Bytes(s)) {
        parts << lang.Text(Entry::Byte_Bits)
                     .arg(b.byte + 1)
                     .arg(b.first_bit)
                     .arg(b.last_bit)
                     .arg(b.signal_low)
                     .arg(b.signal_high);
    }
    return parts.join(QStringLiteral(", "));
}

QString Message_Text(const Dbc_Message& m, const Language_Table& lang) {
    // The identifier width is derived from the extended flag: 29 bits for an extended identifier,
    // else 11.
    QString line = lang.Message(Make_Error(Entry::Message_Line, Dbc_Id_Text(m.id, m.extended),
                                           QString::number(m.extended ? 29 : 11), m.name,
                                           QString::number(m.length), m.sender));
    // The cycle suffix appears only when the database gives a cycle time. The not-importable
    // suffix appears whenever Dbc_Importable rejects the message, for example because of its
    // length.
    if (m.cycle_time_ms) line += lang.Text(Entry::Cycle).arg(*m.cycle_time_ms);
    if (!Dbc_Importable(m)) line += lang.Text(Entry::Not_Importable);
    return line;
}

QString Signal_Text(const Dbc_Signal& s, const Language_Table& lang) {
    QString line =
        lang.Message(Make_Error(Entry::Signal_Line, s.name, Bytes_Text(s, lang),
                                lang.Text(s.order == Dbc_Byte_Order::Intel ? Entry::Intel : Entry::Motorola),
                                lang.Text(s.is_signed ? Entry::Signed : Entry::Unsigned),
                                Number_Text(s.factor), Number_Text(s.offset), s.unit));
    // A signal is either the multiplexer switch, a multiplexed value or neither. Plain signals get
    // no suffix.
    if (s.mux == Dbc_Mux::Switch) line += lang.Text(Entry::Switch);
    if (s.mux == Dbc_Mux::Value) line += lang.Text(Entry::Mux_Value).arg(s.mux_value);
    return line;
}

// The JSON counterpart of Signal_Text. Bytes are numbered from 1 as in the text listing, and the
// multiplexer and comment keys appear only when they apply.
QJsonObject Signal_Json(const Dbc_Signal& s) {
    QJsonArray bytes;
    for (const Dbc_Byte_Bits& b : Signal_Bytes(s)) {
        bytes.append(QJsonObject{{QStringLiteral("byte"), b.byte + 1},
                                 {QStringLiteral("first_bit"), b.first_bit},
                                 {QStringLiteral("last_bit"), b.last_bit},
                                 {QStringLiteral("signal_low"), b.signal_low},
                                 {QStringLiteral("signal_high"), b.signal_high}});
    }
    QJsonObject o{{QStringLiteral("name"), s.name},
                  {QStringLiteral("start_bit"), s.start_bit},
                  {QStringLiteral("length"), s.length},
                  {QStringLiteral("byte_order"),
                   s.order == Dbc_Byte_Order::Intel ? QStringLiteral("intel") : QStringLiteral("motorola")},
                  {QStringLiteral("signed"), s.is_signed},
                  {QStringLiteral("factor"), s.factor},
                  {QStringLiteral("offset"), s.offset},
                  {QStringLiteral("minimum"), s.minimum},
                  {QStringLiteral("maximum"), s.maximum},
                  {QStringLiteral("unit"), s.unit},
                  {QStringLiteral("bytes"), bytes}};
    if (s.mux == Dbc_Mux::Switch) o.insert(QStringLiteral("multiplexer"), true);
    if (s.mux == Dbc_Mux::Value) o.insert(QStringLiteral("multiplexer_value"), s.mux_value);
    if (!s.comment.isEmpty()) o.insert(QStringLiteral("comment"), s.comment);
    return o;
}

QByteArray Database_Json(const Dbc_Database& db) {
    QJsonArray messages;
    for (const Dbc_Message& m : db.messages) {
        QJsonArray list;
        for (const Dbc_Signal& s : m.signal_list)
            list.append(Signal_Json(s));
        QJsonObject o{{QStringLiteral("id"), Dbc_Id_Text(m.id, m.extended)},
                      {QStringLiteral("id_bits"), m.extended ? 29 : 11},
                      {QStringLiteral("name"), m.name},
                      {QStringLiteral("length"), m.length},
                      {QStringLiteral("sender"), m.sender},
                      {QStringLiteral("importable"), Dbc_Importable(m)},
                      {QStringLiteral("signals"), list}};
        // The cycle time is written only when present, converted to double, the one number type
        // JSON values hold.
        if (m.cycle_time_ms) o.insert(QStringLiteral("cycle_time_ms"), static_cast<double>(*m.cycle_time_ms));
        if (!m.comment.isEmpty()) o.insert(QStringLiteral("comment"), m.comment);
        messages.append(o);
    }
    // The top-level object holds the database version and the message array, and is written in
    // indented form.
    return QJsonDocument(
               QJsonObject{{QStringLiteral("version"), db.version}, {QStringLiteral("messages"), messages}})
        .toJson(QJsonDocument::Indented);
}

// The English language table, or the workspace's language.
void Set_Language(App_State& state, Io& io) {
    state.Lang.Set_Default_Lang();
    if (io.workspace.isEmpty()) return;
    // Open_Folder applies the workspace's language for configuration commands;
    // a database alone needs only the table.
    App_State probe;
    // Open_Folder is pointed at the workspace only to load its settings and language. If the
    // workspace is not a folder, its message is written and the English table set above stays in
    // place.
    if (Open_Folder(io.workspace, probe, io)) state.Lang = probe.Lang;
}

constexpr const char* Import_Usage =
    "dbc-import FOLDER receive|transmit FILE [--messages ID,...] [--start POS] "
    "[--signal-bytes-only] [--dry-run]";

struct Import_Args {
    QString folder;
    QString table;
    QString file;
    QStringList ids;
    std::optional<int> start;
    bool signal_bytes_only = false;
    bool dry_run = false;
};

// Options may appear anywhere among the positional arguments. --messages and --start each take the
// next argument and may be given only once. Any other dash argument, or an empty one, fails.
// Exactly three positional arguments are required, and the table must be receive or transmit.
bool Parse_Import(const QStringList& args, Import_Args& a) {
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--signal-bytes-only")) {
            a.signal_bytes_only = true;
        } else if (arg == QLatin1String("--dry-run")) {
            a.dry_run = true;
        } else if (arg == QLatin1String("--messages")) {
            if (i + 1 >= args.size() || !a.ids.isEmpty()) return false;
            // Empty parts are skipped, so "--messages ," leaves an empty list and the arguments
            // are rejected.
            a.ids = args[++i].split(u',', Qt::SkipEmptyParts);
            if (a.ids.isEmpty()) return false;
        } else if (arg == QLatin1String("--start")) {
            if (i + 1 >= args.size() || a.start) return false;
            // A --start value that is not a whole number rejects the arguments. Its range is
            // checked later against the table.
            const std::optional<std::int32_t> start = Parse_Whole_Number(args[++i]);
            if (!start) return false;
            a.start = *start;
        } else if (arg.startsWith(u'-') || arg.isEmpty()) {
            return false;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 3) return false;
    a.folder = positional[0];
    a.table = positional[1];
    a.file = positional[2];
    return a.table == QLatin1String("receive") || a.table == QLatin1String("transmit");
}

} // namespace

int Run_Dbc_List(const QStringList& args, Io& io) {
    QString file;
    bool json = false;
    for (const QString& a : args) {
        // A second --json is not taken by this branch. It falls into the next one because it
        // starts with a dash, which makes the command a usage error. A second FILE does the same.
        if (a == QLatin1String("--json") && !json) {
            json = true;
        } else if (a.isEmpty() || a.startsWith(u'-') || !file.isEmpty()) {
            // Clearing the file name is what turns any bad argument into the usage message below.
            file.clear();
            break;
        } else {
            file = a;
        }
    }
    if (file.isEmpty()) {
        io.err << "sw52l07-cli: usage: sw52l07-cli dbc-list FILE [--json]\n";
        return Exit_Usage;
    }
    App_State state;
    Set_Language(state, io);
    const Result<Dbc_Database> db = Read_Dbc_File(file);
    if (!db) {
        io.err << "sw52l07-cli: " << state.Lang.Message(db.Failure()) << "\n";
        return Exit_Usage;
    }
    if (json) {
        io.out << QString::fromUtf8(Database_Json(db.Value()));
        return Exit_Ok;
    }
    for (const Dbc_Message& m : db.Value().messages) {
        io.out << Message_Text(m, state.Lang) << "\n";
        for (const Dbc_Signal& s : m.signal_list)
            io.out << Signal_Text(s, state.Lang) << "\n";
    }
    return Exit_Ok;
}

int Run_Dbc_Import(const QStringList& args, Io& io) {
    Import_Args a;
    if (!Parse_Import(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli " << Import_Usage << "\n";
        return Exit_Usage;
    }
    App_State state;
    // The folder's documents are checked for readability even though only one CAN table is read.
    if (!Open_Folder(a.folder, state, io) || !Documents_Readable(state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    const CAN_Frame_Format& table =
        a.table == QLatin1String("receive") ? CAN_Receive_Table() : CAN_Transmit_Table();

    std::unique_ptr<Lock_File> lock;
    // A dry run writes nothing, so it takes no lock. Otherwise the lock is taken before the
    // database and the table are read, and it is held until the function returns, so no other
    // writer can change the table in between.
    if (!a.dry_run && !(lock = Lock_Configuration(state, io))) return Exit_Usage;

    const Result<QByteArray> bytes = Read_File_Bounded(a.file, Max_Dbc_Bytes);
    const Result<Dbc_Database> db =
        bytes ? Parse_Dbc(bytes.Value(), a.file) : Result<Dbc_Database>(bytes.Failure());
    if (!db) {
        io.err << "sw52l07-cli: " << lang.Message(db.Failure()) << "\n";
        return Exit_Usage;
    }
    const std::vector<Dbc_Message>& messages = db.Value().messages;

    // The chosen messages in the order given, or all of them in file order.
    std::vector<int> wanted;
    if (a.ids.isEmpty()) {
        for (int i = 0; i < static_cast<int>(messages.size()); ++i)
            wanted.push_back(i);
    } else {
        for (const QString& id_text : a.ids) {
            // Each identifier is matched against every message, and the last match wins. An
            // identifier text that does not parse leaves `id` empty, the loop does not run, and it
            // is reported as unknown.
            const std::optional<std::int64_t> id = Parse_Whole_Number_64(id_text);
            int found = -1;
            for (int i = 0; id && i < static_cast<int>(messages.size()); ++i)
                if (messages[static_cast<std::size_t>(i)].id == *id) found = i;
            if (found < 0) {
                io.err << "sw52l07-cli: " << lang.Message(Make_Error(Entry::Unknown_Id, id_text)) << "\n";
                return Exit_Usage;
            }
            wanted.push_back(found);
        }
    }
    Dbc_Import_Choice choice;
    choice.signal_bytes_only = a.signal_bytes_only;
    for (int i : wanted) {
        const Dbc_Message& m = messages[static_cast<std::size_t>(i)];
        // A message that cannot be imported is reported and skipped, but the import goes on with
        // the others.
        if (Dbc_Importable(m)) {
            choice.messages.push_back(i);
        } else {
            io.err << "sw52l07-cli: "
                   << lang.Message(Make_Error(Dbc_Import_Entry::Not_Importable, Dbc_Id_Text(m.id, m.extended),
                                              m.name, QString::number(m.length)))
                   << "\n";
        }
    }

    Rule_Rows rows;
    // table.file selects the App_State member holding the document path, so the same code reads
    // either the receive or the transmit frames.
    const Rule_Document_Load load = Read_CAN_Frames(table, state.*table.file, rows);
    if (load.failure) {
        io.err << "sw52l07-cli: " << lang.Message(*load.failure) << "\n";
        return Exit_Usage;
    }
    // Without --start, the import begins at the first free position that First_Free_Position finds
    // in the existing rows.
    choice.start = a.start ? *a.start : First_Free_Position(state, table, rows);
    const Result<Dbc_Import_Plan> plan = Plan_Dbc_Import(table, rows, db.Value(), choice);
    if (!plan) {
        io.err << "sw52l07-cli: " << lang.Message(plan.Failure()) << "\n";
        // A failed plan is a usage error only when the explicit --start lies outside 0 to max_byte
        // minus 1. For example, --start -1 gives Exit_Usage. Any other planning failure refuses
        // the configuration.
        return a.start && (*a.start < 0 || *a.start >= table.max_byte) ? Exit_Usage : Exit_Refused;
    }
    // The whole planned table, old rows and added ones, goes through the same frame check the
    // editor applies.
    if (const std::optional<QString> failure =
            Failure_Message(Find_CAN_Frame_Failure(table, plan.Value().rows, lang))) {
        io.err << *failure << "\n";
        return Exit_Refused;
    }
    // The row number reported in both outputs is that of the first added row.
    const int first_row = plan.Value().added.front().row;
    if (a.dry_run) {
        // The rows as `export` writes them: the key line, then the added rows.
        const QStringList lines =
            QString::fromUtf8(Export_Rule_Csv(Rule_Csv_Table(table.csv_table), plan.Value().rows))
                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        io.out << lang.Text(Entry::Would_Add).arg(plan.Value().added.size()).arg(first_row).arg(choice.start)
               << "\n"
               << lines.value(0) << "\n";
        for (const Dbc_Import_Row& added : plan.Value().added)
            io.out << lines.value(added.row) << "\n";
        return Exit_Ok;
    }
    // The database copy is stored before the table is written. If storing fails, the table
    // document is left untouched.
    if (const Status kept = Store_Configuration_Dbc(state.Project_Dir, bytes.Value()); !kept) {
        io.err << "sw52l07-cli: " << lang.Message(kept.Failure()) << "\n";
        return Exit_Usage;
    }
    if (const Status written = Write_CAN_Frames(table, state.*table.file, plan.Value().rows); !written) {
        io.err << "sw52l07-cli: " << lang.Message(written.Failure()) << "\n";
        return Exit_Usage;
    }
    // The message names how many frames were added, the table document, the first row and where
    // the database copy now lives.
    io.out << lang.Message(Make_Error(Entry::Added, QString::number(plan.Value().added.size()),
                                      QDir::toNativeSeparators(state.*table.file), QString::number(first_row),
                                      QDir::toNativeSeparators(Configuration_Dbc_Path(state.Project_Dir))))
           << "\n";
    return Exit_Ok;
}

} // namespace sw::cli
