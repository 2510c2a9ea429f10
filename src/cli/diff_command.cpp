/*
 * Runs the diff command. The two folder names and the flags are parsed first, and the first folder
 * is opened only to get its language table for messages and captions. Both folders are then
 * compared by path. The result is printed in one of three ways: as indented JSON, as a single
 * "same" message, or as one line per difference. The exit code depends only on whether the two
 * configurations are the same, whatever form the output takes.
 */
#include "cli/diff_command.h"
#include "compare/config_diff.h"
#include "core/app_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sw::cli {

namespace {

// Filled by Parse. The folders are kept in the order they were given, A then B.
struct Diff_Args {
    QStringList folders;
    bool show_keys = false;
    bool json = false;
};

// Flags and folders may come in any order. Any empty argument, or one starting with '-' that is
// not one of the two flags, is a usage error. The result is true only with exactly two folders: "A
// --json B" gives {A, B} with json set, while "A B C" or "A" gives false.
bool Parse(const QStringList& args, Diff_Args& out) {
    for (const QString& a : args) {
        if (a == QLatin1String("--show-keys"))
            out.show_keys = true;
        else if (a == QLatin1String("--json"))
            out.json = true;
        else if (a.isEmpty() || a.startsWith(u'-'))
            return false;
        else
            out.folders << a;
    }
    return out.folders.size() == 2;
}

// Changed breaks out of the switch, so it and any value outside the three cases return "changed".
const char* Change_Name(Rule_Change c) {
    switch (c) {
    case Rule_Change::Added:
        return "added";
    case Rule_Change::Removed:
        return "removed";
    case Rule_Change::Changed:
        break;
    }
    return "changed";
}

// The JSON for scripts: element and attribute names of the documents beside
// the captions of the windows; a key's values only with --show-keys.
QByteArray Diff_Json(const Configuration_Difference& diff, const Language_Table& lang, bool show_keys) {
    QJsonArray parameters;
    for (const Parameter_Difference& p : diff.parameters) {
        QJsonObject o{{QStringLiteral("element"), p.name},
                      {QStringLiteral("label"), lang.Text(p.label_entry).simplified()},
                      {QStringLiteral("key"), p.is_key}};
        // A parameter that is not a key always shows both values. A key shows them only with
        // --show-keys, but its entry, label and "key" flag are still written.
        if (!p.is_key || show_keys) {
            o.insert(QStringLiteral("old"), p.old_value);
            o.insert(QStringLiteral("new"), p.new_value);
        }
        parameters.append(o);
    }
    QJsonArray rules;
    for (const Rule_Difference& r : diff.rules) {
        QJsonArray columns;
        for (const Column_Difference& c : r.columns) {
            QJsonObject o{{QStringLiteral("attribute"), c.attribute},
                          {QStringLiteral("caption"),
                           c.header_entry >= 0 ? lang.Text(c.header_entry).simplified() : c.attribute}};
            // An added rule has no old values and a removed one no new values. A changed rule gets
            // both.
            if (r.change != Rule_Change::Added) o.insert(QStringLiteral("old"), c.old_value);
            if (r.change != Rule_Change::Removed) o.insert(QStringLiteral("new"), c.new_value);
            columns.append(o);
        }
        rules.append(QJsonObject{{QStringLiteral("table"), Rule_Table_Name(r.table)},
                                 {QStringLiteral("rule"), r.number},
                                 {QStringLiteral("change"), QLatin1String(Change_Name(r.change))},
                                 {QStringLiteral("columns"), columns}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("same"), diff.Same()},
                                     {QStringLiteral("parameters"), parameters},
                                     {QStringLiteral("rules"), rules}})
        .toJson(QJsonDocument::Indented);
}

} // namespace

int Run_Diff(const QStringList& args, Io& io) {
    Diff_Args a;
    if (!Parse(args, a)) {
        io.err << "sw52l07-cli: usage: sw52l07-cli diff A B [--show-keys] [--json]\n";
        return Exit_Usage;
    }
    App_State state;
    // Only folder A is opened, for its language table; B is read only by the comparison.
    if (!Open_Folder(a.folders[0], state, io)) return Exit_Usage;
    const Result<Configuration_Difference> diff = Compare_Configurations(a.folders[0], a.folders[1]);
    if (!diff) {
        io.err << "sw52l07-cli: " << state.Lang.Message(diff.Failure()) << "\n";
        return Exit_Usage;
    }
    if (a.json) {
        io.out << QString::fromUtf8(Diff_Json(diff.Value(), state.Lang, a.show_keys));
    } else if (diff.Value().Same()) {
        io.out << state.Lang.Message(Make_Error(Diff_Entry::Same)) << "\n";
    } else {
        for (const QString& line : Difference_Lines(diff.Value(), state.Lang, a.show_keys))
            io.out << line << "\n";
    }
    // JSON output also ends with 1 when the configurations differ.
    return diff.Value().Same() ? Exit_Ok : Exit_Refused;
}

} // namespace sw::cli
