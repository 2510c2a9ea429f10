/*
 * Reads two configuration folders as the editors read them and works out what differs, then
 * renders the result for a table model and as text lines. Open_Configuration fills an
 * Opened_Configuration from the parameter document and the three rule documents.
 * Compare_Configurations opens both sides, compares the parameters by their shown text and the
 * rules table by table. Difference_Rows and Difference_Lines turn the Configuration_Difference
 * into language-table texts, hide key values unless asked, and depend on each added or removed
 * rule holding its key column first.
 */
#include "compare/config_diff.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/par_gen_schema.h"
#include "common/ip_address.h"
#include "common/shown_value.h"
#include "core/app_state.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sw {

namespace {

// The labels of Set Communication (par_gen_window.cpp): the language entries
// the window shows beside each value.
constexpr int RF_Band_Label = 407;                 // "RF Band"
constexpr int Network_Type_Label = 409;            // "Network Type"
constexpr int Activation_Method_Label = 411;       // "Activation Method"
constexpr int Device_Address_Label = 413;          // "Device Address"
constexpr int JoinEUI_Label = 415;                 // "JoinEUI"
constexpr int Network_Session_Key_Label = 417;     // "Network Session Key"
constexpr int Application_Session_Key_Label = 419; // "Application Session Key"
constexpr int Application_Key_Label = 421;         // "Application Key"
constexpr int IP_Label = 437;                      // "IP Address"
constexpr int Mask_Label = 442;                    // "SubNet Mask"
constexpr int Gateway_Label = 447;                 // "Gateway"
constexpr int DNS_Label = 453;                     // "DNS"
constexpr int Adaptive_DataRate_Label = 483;       // "Adaptive DataRate"
constexpr int DataRate_Label = 485;                // "DataRate"
constexpr int Transmission_Type_Label = 487;       // "Transmission Type"
constexpr int Payload_Size_Label = 489;            // "Max Payload Size"
constexpr int FPort_Label = 491;                   // "Port Field"
constexpr int CAN_Baudrate_Label = 752;            // "Baudrate"
constexpr int Frequency_Sub_Band_Label = 2904;     // "Frequency Sub-Band"

} // namespace

// Transmit, and any value the switch does not list, falls through to the transmit rows; the two
// LoRaWAN tables come from the access document.
const Rule_Rows& Opened_Configuration::Rows(Rule_Table table) const {
    switch (table) {
    case Rule_Table::Uplink:
        return lora.uplink;
    case Rule_Table::Downlink:
        return lora.downlink;
    case Rule_Table::Receive:
        return receive;
    case Rule_Table::Transmit:
        break;
    }
    return transmit;
}

// A temporary App_State is pointed at the folder only to borrow Set_Files' document paths.
// ParGen.xml is read first: if it fails, the function returns before any rule document is read.
// Its FPortFixed limit chooses the data rows the access document is read with.
Result<Opened_Configuration> Open_Configuration(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return Make_Error(Diff_Entry::Not_Folder, QDir::toNativeSeparators(folder));
    App_State state;
    state.Project_Dir = info.absoluteFilePath();
    Set_Files(state);
    Opened_Configuration c;
    const Par_Gen_Read par = Load_Par_Gen_File(state.ParGen_File, c.par);
    if (par.unusable)
        return Wrap_Error(Diff_Entry::Unreadable, *par.unusable, QDir::toNativeSeparators(state.ParGen_File));
    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(state.ParGen_File);
    // The initializer runs all three readers in the listed order before any result is checked; the
    // loop below then reports only the first failure, naming that file. The path references point
    // into state, which lives until the function returns.
    const struct {
        const QString& path;
        Rule_Document_Load load;
    } loads[] = {
        {state.LoRaWAN_Access_File,
         Read_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, LoRa_Data_Rows(limits.FPortFixed), c.lora)},
        {state.CAN_Rec_File, Read_CAN_Rec_Frames(state.CAN_Rec_File, c.receive)},
        {state.CAN_Send_File, Read_CAN_Send_Frames(state.CAN_Send_File, c.transmit)},
    };
    for (const auto& l : loads) {
        if (l.load.failure)
            return Wrap_Error(Diff_Entry::Unreadable, *l.load.failure, QDir::toNativeSeparators(l.path));
    }
    return c;
}

namespace {

// Check boxes are compared as "Y" or "N"; Parameter_Text turns them into the on/off words.
QString Check(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// An index outside CAN_Baudrates gives an empty string, so two such indices compare equal and are
// shown with the empty-value word.
QString Baudrate_Text(int index) {
    const QStringList& list = CAN_Baudrates();
    return index >= 0 && index < list.size() ? list[index] : QString();
}

// Every parameter, in the order the window shows them.
std::vector<Parameter_Difference> All_Parameters(const Par_Gen_Values& a, const Par_Gen_Values& b) {
    namespace S = Par_Gen_Schema;
    // Fields after new_value default to false: keys pass true as the fifth value, and check boxes
    // pass false then true.
    struct Item {
        int label;
        const char* name;
        QString old_value;
        QString new_value;
        bool is_key = false;
        bool is_check = false;
    };
    // In the order the window shows them.
    const Item items[] = {
        {RF_Band_Label, S::RF_Band, a.RF_Band_Text(), b.RF_Band_Text()},
        {Frequency_Sub_Band_Label, S::Frequency_SubBand, a.Frequency_SubBand_Text(),
         b.Frequency_SubBand_Text()},
        {Network_Type_Label, S::Network_Type, a.Network_Type_Text(), b.Network_Type_Text()},
        {Adaptive_DataRate_Label, S::Adaptive_DataRate, Check(a.Adaptive_DataRate),
         Check(b.Adaptive_DataRate), false, true},
        {DataRate_Label, S::DataRate, a.DataRate_Text(), b.DataRate_Text()},
        {Transmission_Type_Label, S::Transmission_Type, a.Transmission_Type_Text(),
         b.Transmission_Type_Text()},
        {Payload_Size_Label, S::Payload_Size, a.Payload_Size, b.Payload_Size},
        {JoinEUI_Label, S::JoinEUI, a.JoinEUI, b.JoinEUI},
        {Activation_Method_Label, S::Activation_Method, a.Activation_Method_Text(),
         b.Activation_Method_Text()},
        {Device_Address_Label, S::Device_Address, a.Device_Address, b.Device_Address},
        {Network_Session_Key_Label, S::Network_Session_Key, a.Network_Session_Key, b.Network_Session_Key,
         true},
        {Application_Session_Key_Label, S::Application_Session_Key, a.Application_Session_Key,
         b.Application_Session_Key, true},
        {Application_Key_Label, S::Application_Key, a.Application_Key, b.Application_Key, true},
        {FPort_Label, S::FPort, a.FPort_Text(), b.FPort_Text()},
        {CAN_Baudrate_Label, S::CAN_Baudrate, Baudrate_Text(a.CAN_Baudrate), Baudrate_Text(b.CAN_Baudrate)},
        {IP_Label, "Ethernet_IP", Join_IP_Address(a.IP), Join_IP_Address(b.IP)},
        {Mask_Label, "Ethernet_SM", Join_IP_Address(a.SM), Join_IP_Address(b.SM)},
        {Gateway_Label, S::EN_GAT, Check(a.EN_GAT), Check(b.EN_GAT), false, true},
        {Gateway_Label, "Ethernet_GAT", Join_IP_Address(a.GAT), Join_IP_Address(b.GAT)},
        {DNS_Label, S::EN_DNS, Check(a.EN_DNS), Check(b.EN_DNS), false, true},
        {DNS_Label, "Ethernet_DNS", Join_IP_Address(a.DNS), Join_IP_Address(b.DNS)},
    };
    std::vector<Parameter_Difference> out;
    // Every item becomes an entry even when both sides are equal. The Gateway and DNS labels each
    // appear twice, once for the enable check box and once for the address, told apart by name.
    for (const Item& i : items)
        out.push_back({i.label, QString::fromLatin1(i.name), i.old_value, i.new_value, i.is_key, i.is_check});
    return out;
}

// Equality is judged on the shown texts, so raw values that render alike count as unchanged. The
// order of All_Parameters is kept.
std::vector<Parameter_Difference> Compare_Parameters(const Par_Gen_Values& a, const Par_Gen_Values& b) {
    std::vector<Parameter_Difference> out = All_Parameters(a, b);
    std::erase_if(out, [](const Parameter_Difference& p) { return p.old_value == p.new_value; });
    return out;
}

// Attributes are indexed one below grid columns, so column must be at least 1; the two values are
// moved in.
Column_Difference Column_Of(const Csv_Table& t, int column, QString old_value, QString new_value) {
    const Rule_Column& c = (*t.columns)[static_cast<size_t>(column)];
    return {column, c.header_entry, QString::fromLatin1(t.attributes[static_cast<size_t>(column) - 1].name),
            std::move(old_value), std::move(new_value)};
}

// Walks positions 1 up to the larger list end. Example: if a ends at 3 and b at 5, rows 1 to 3 are
// compared cell by cell, and rows 4 and 5 become Added with b's key cell. The mirror case gives
// Removed with a's key cell. Entries are appended in row order.
void Compare_Rules(Rule_Table table, const Rule_Rows& a, const Rule_Rows& b,
                   std::vector<Rule_Difference>& out) {
    const Csv_Table t = Rule_Csv_Table(table);
    const int end_a = Rule_List_End(a);
    const int end_b = Rule_List_End(b);
    const int columns = std::min(a.Column_Count(), b.Column_Count());
    for (int row = 1; row <= std::max(end_a, end_b); ++row) {
        Rule_Difference d{table, Rule_Number(table, row), Rule_Change::Changed, {}};
        if (row > end_a) {
            d.change = Rule_Change::Added;
            d.columns.push_back(Column_Of(t, Key_Column, {}, b.Cell(row, Key_Column)));
        } else if (row > end_b) {
            d.change = Rule_Change::Removed;
            d.columns.push_back(Column_Of(t, Key_Column, a.Cell(row, Key_Column), {}));
        } else {
            // Columns from 1 up to one below the smaller column count are compared; a column that
            // only one side has is not reported.
            for (int column = 1; column < columns; ++column) {
                if (a.Cell(row, column) != b.Cell(row, column))
                    d.columns.push_back(Column_Of(t, column, a.Cell(row, column), b.Cell(row, column)));
            }
            // A row whose compared cells all match adds nothing.
            if (d.columns.empty()) continue;
        }
        out.push_back(std::move(d));
    }
}

// An empty value reads as the empty-value word, so a cleared cell stays visible; anything else
// goes through Shown_Value.
QString Shown(const QString& value, const Language_Table& lang) {
    return value.isEmpty() ? lang.Text(Diff_Entry::Empty_Value) : Shown_Value(value);
}

// A negative entry, or a header that is blank in the loaded language, falls back to the document's
// attribute name; whitespace in the header text is collapsed.
QString Caption(const Column_Difference& c, const Language_Table& lang) {
    const QString text = c.header_entry >= 0 ? lang.Text(c.header_entry).simplified() : QString();
    return text.isEmpty() ? c.attribute : text;
}

QString Rule_Item(const Rule_Difference& r, const Language_Table& lang) {
    return lang.Message(
        Make_Error(Diff_Entry::Rule_Item, Rule_Table_Name(r.table), QString::number(r.number)));
}

} // namespace

// One set of values on both sides gives every parameter with equal old and new values, for callers
// that list a whole configuration.
std::vector<Parameter_Difference> Configuration_Parameters(const Par_Gen_Values& values) {
    return All_Parameters(values, values);
}

// Only the exact text "Y" reads as checked; any other check box value, empty included, reads as
// unchecked. Other values are copied before the tab replacement.
QString Parameter_Text(const Parameter_Difference& p, const QString& value, const Language_Table& lang) {
    if (p.is_check)
        return lang.Text(value == QLatin1String("Y") ? Diff_Entry::Checked : Diff_Entry::Unchecked);
    // The data-rate list puts a tab between the rate's name and its speed.
    return Shown(QString(value).replace(u'\t', u' '), lang);
}

// If the old folder fails, that failure is returned without opening the new one. Rules are
// appended in the fixed table order Uplink, Downlink, Receive, Transmit, then by number.
Result<Configuration_Difference> Compare_Configurations(const QString& old_folder,
                                                        const QString& new_folder) {
    const Result<Opened_Configuration> a = Open_Configuration(old_folder);
    if (!a) return a.Failure();
    const Result<Opened_Configuration> b = Open_Configuration(new_folder);
    if (!b) return b.Failure();
    Configuration_Difference diff;
    diff.parameters = Compare_Parameters(a.Value().par, b.Value().par);
    for (const Rule_Table table :
         {Rule_Table::Uplink, Rule_Table::Downlink, Rule_Table::Receive, Rule_Table::Transmit})
        Compare_Rules(table, a.Value().Rows(table), b.Value().Rows(table), diff.rules);
    return diff;
}

// Gives one row per parameter, one per added or removed rule, and one per changed column of a
// changed rule: three changed columns give three rows.
std::vector<Difference_Row> Difference_Rows(const Configuration_Difference& diff, const Language_Table& lang,
                                            bool show_keys) {
    std::vector<Difference_Row> rows;
    for (const Parameter_Difference& p : diff.parameters) {
        Difference_Row r{lang.Text(p.label_entry).simplified(), lang.Text(Diff_Entry::Changed_Word), {}, {}};
        // A hidden key leaves both value cells empty and swaps the change word for the differs
        // word.
        if (p.is_key && !show_keys) {
            r.change = lang.Text(Diff_Entry::Differs_Word);
        } else {
            r.old_value = Parameter_Text(p, p.old_value, lang);
            r.new_value = Parameter_Text(p, p.new_value, lang);
        }
        rows.push_back(std::move(r));
    }
    for (const Rule_Difference& d : diff.rules) {
        if (d.change != Rule_Change::Changed) {
            // Compare_Rules gives each added or removed rule its key column as the only entry, so
            // front() is that column.
            const Column_Difference& key = d.columns.front();
            const bool added = d.change == Rule_Change::Added;
            // The text goes in the new cell for an added rule and in the old cell for a removed
            // one.
            const QString value =
                Caption(key, lang) + u' ' + Shown(added ? key.new_value : key.old_value, lang);
            rows.push_back({Rule_Item(d, lang),
                            lang.Text(added ? Diff_Entry::Added_Word : Diff_Entry::Removed_Word),
                            added ? QString() : value, added ? value : QString()});
            continue;
        }
        for (const Column_Difference& c : d.columns) {
            rows.push_back({lang.Message(Make_Error(Diff_Entry::Rule_Column, Rule_Table_Name(d.table),
                                                    QString::number(d.number), Caption(c, lang))),
                            lang.Text(Diff_Entry::Changed_Word), Shown(c.old_value, lang),
                            Shown(c.new_value, lang)});
        }
    }
    return rows;
}

// Holds the same content as Difference_Rows, but each changed rule folds into one line.
QStringList Difference_Lines(const Configuration_Difference& diff, const Language_Table& lang,
                             bool show_keys) {
    QStringList lines;
    for (const Parameter_Difference& p : diff.parameters) {
        const QString label = lang.Text(p.label_entry).simplified();
        // A hidden key is named by its label alone, never by its values.
        if (p.is_key && !show_keys)
            lines << lang.Message(Make_Error(Diff_Entry::Key_Differs, label));
        else
            lines << lang.Message(Make_Error(Diff_Entry::Parameter, label,
                                             Parameter_Text(p, p.old_value, lang),
                                             Parameter_Text(p, p.new_value, lang)));
    }
    for (const Rule_Difference& d : diff.rules) {
        const QString table = Rule_Table_Name(d.table);
        const QString number = QString::number(d.number);
        if (d.change != Rule_Change::Changed) {
            const Column_Difference& key = d.columns.front();
            const bool added = d.change == Rule_Change::Added;
            const QString value =
                Caption(key, lang) + u' ' + Shown(added ? key.new_value : key.old_value, lang);
            lines << lang.Message(
                Make_Error(added ? Diff_Entry::Rule_Added : Diff_Entry::Rule_Removed, table, number, value));
            continue;
        }
        // Column texts fold left through Join: three columns give Join(Join(first, second),
        // third).
        QString changes;
        for (const Column_Difference& c : d.columns) {
            const QString one = lang.Message(Make_Error(Diff_Entry::Column, Caption(c, lang),
                                                        Shown(c.old_value, lang), Shown(c.new_value, lang)));
            changes = changes.isEmpty() ? one : lang.Message(Make_Error(Diff_Entry::Join, changes, one));
        }
        lines << lang.Message(Make_Error(Diff_Entry::Rule_Changed, table, number, changes));
    }
    return lines;
}

} // namespace sw
