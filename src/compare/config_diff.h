#pragma once
// What differs between two configurations, in the words of the windows: each
// parameter of ParGen.xml by the label Set Communication shows for it, and the
// rules added, removed and changed per table by the number their N column
// shows, with the changed columns named by their captions. The command-line
// tool's `diff` and the Compare window share it; no widgets.
#include "comm_params/par_gen_document.h"
#include "common/error.h"
#include "rules/lora_access_document.h"
#include "rules/rule_csv.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sw {

class Language_Table;

// Entries of the texts of a comparison.
namespace Diff_Entry {
inline constexpr int Parameter = 11400;    // "%1: %2 → %3"
inline constexpr int Key_Differs = 11401;  // "%1: differs"
inline constexpr int Rule_Added = 11402;   // "%1 rule %2: added (%3)"
inline constexpr int Rule_Removed = 11403; // "%1 rule %2: removed (%3)"
inline constexpr int Rule_Changed = 11404; // "%1 rule %2: %3"
inline constexpr int Column = 11405;       // "%1 %2 → %3"
inline constexpr int Join = 11406;         // "%1; %2"
inline constexpr int Same = 11407;         // "The configurations are the same."
inline constexpr int Checked = 11408;      // "on"
inline constexpr int Unchecked = 11409;    // "off"
inline constexpr int Empty_Value = 11410;  // "(empty)"
inline constexpr int Not_Folder = 11411;   // "\"%1\" is not a configuration folder."
inline constexpr int Unreadable = 11412;   // "\"%1\" cannot be read: %2"
inline constexpr int Added_Word = 11413;   // "added"
inline constexpr int Removed_Word = 11414; // "removed"
inline constexpr int Changed_Word = 11415; // "changed"
inline constexpr int Differs_Word = 11416; // "differs"
inline constexpr int Rule_Item = 11417;    // "%1 rule %2"
inline constexpr int Rule_Column = 11418;  // "%1 rule %2, %3"
} // namespace Diff_Entry

// One parameter of ParGen.xml whose value differs.
struct Parameter_Difference {
    int label_entry = 0; // the label Set Communication shows for it
    QString name;        // the document's element, for scripts
    QString old_value;   // as the window shows it; a check box as "Y" or "N"
    QString new_value;
    bool is_key = false; // a LoRaWAN key: shown only when asked for
    bool is_check = false;
    bool operator==(const Parameter_Difference&) const = default;
};

// One column of a rule that differs.
struct Column_Difference {
    int column = 0;       // grid column
    int header_entry = 0; // its caption
    QString attribute;    // the document's attribute, for scripts
    QString old_value;
    QString new_value;
    bool operator==(const Column_Difference&) const = default;
};

enum class Rule_Change { Added, Removed, Changed };

struct Rule_Difference {
    Rule_Table table = Rule_Table::Uplink;
    int number = 0; // as column N shows it (Rule_Number)
    Rule_Change change = Rule_Change::Changed;
    // Added or removed: the rule's key column with its value; changed: each
    // column that differs.
    std::vector<Column_Difference> columns;
    bool operator==(const Rule_Difference&) const = default;
};

struct Configuration_Difference {
    std::vector<Parameter_Difference> parameters;
    std::vector<Rule_Difference> rules; // by table, then by number
    bool Same() const { return parameters.empty() && rules.empty(); }
};

// One configuration as its editors open it.
struct Opened_Configuration {
    Par_Gen_Values par;
    LoRa_Access_Rules lora;
    Rule_Rows receive;
    Rule_Rows transmit;
    const Rule_Rows& Rows(Rule_Table table) const;
};

// The configuration folder `folder` as the editors read it: a missing document
// counts as the editor's new document. A folder that is not one, or a document
// that cannot be read or used, is the failure (naming the file).
Result<Opened_Configuration> Open_Configuration(const QString& folder);

// Every parameter of ParGen.xml in the order Set Communication shows them,
// each with its value in `old_value` and `new_value` alike.
std::vector<Parameter_Difference> Configuration_Parameters(const Par_Gen_Values& values);

// A parameter's value as the window shows it: a check box as "on" or "off",
// an empty value as "(empty)".
QString Parameter_Text(const Parameter_Difference& parameter, const QString& value,
                       const Language_Table& lang);

// Compares the configuration folders `old_folder` and `new_folder` as the
// editors read them: a missing document counts as the editor's new document.
// A folder that is not one, or a document that cannot be read or used, is the
// failure (naming the file).
Result<Configuration_Difference> Compare_Configurations(const QString& old_folder, const QString& new_folder);

// One difference as a line of a table: what it is about, the kind of change,
// the value before and after. Keys read "differs" unless `show_keys`.
struct Difference_Row {
    QString item;
    QString change;
    QString old_value;
    QString new_value;
};
std::vector<Difference_Row> Difference_Rows(const Configuration_Difference& diff, const Language_Table& lang,
                                            bool show_keys);

// The same as lines of text, one per parameter and one per rule.
QStringList Difference_Lines(const Configuration_Difference& diff, const Language_Table& lang,
                             bool show_keys);

} // namespace sw
