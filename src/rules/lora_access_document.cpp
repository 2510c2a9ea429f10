/*
 * Reads and writes LoRaWAN_SetAccess.xml, the uplink and downlink rule lists, and holds the column
 * tables that both grids are built from. The reader resets both grids to the requested row count
 * and opens the document through the shared rule reader. It requires both sections before reading
 * either, then reports any rows in the file that the grids cannot hold. The writer builds the
 * document in memory, with each section holding the rows up to the end of its rule list, and hands
 * the bytes to the shared writer.
 */
#include "rules/lora_access_document.h"

#include "common/xml_io.h"
#include "rules/rule_csv.h"
#include "rules/rule_schemas.h"

#include <QDir>
#include <array>
#include <utility>

namespace sw {

int LoRa_Data_Rows(bool fport_fixed) {
    return fport_fixed ? LoRa_Access::Fixed_Port_Rows : LoRa_Access::Variable_Port_Rows;
}

// The FPort columns start hidden: the port is fixed until ParGen.xml says otherwise.
const Column_Table& LoRa_Uplink_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    // Built on the first call and shared by every later caller. The entries must follow the Up
    // enum in order, ten in all, since the checks and the window index cells by that enum.
    static const Column_Table columns{
        {K::Row_Number, 1216, 40, C::White, -1},
        {K::Check_Box, 1217, 50, C::Enable, 1225},
        {K::Text, 1218, 80, C::Identity, 1226},
        {K::Text, 1219, 80, C::Identity, 1227},
        {K::Check_Box, 1220, 70, C::When, 1228},
        {K::Check_Box, 1221, 55, C::When, 1229},
        {K::Check_Box, 1222, 65, C::When, 1230},
        {K::Text, 1223, 80, C::When, 1231, false, LoRa_Access_Schema::Time_When_Empty},
        {K::Text, 1250, 60, C::Where, 1251, true},
        {K::Text, 1224, 280, C::White, 1232},
    };
    return columns;
}

const Column_Table& LoRa_Downlink_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    // Six entries, one per Down column in enum order, which the checks and the window index by.
    static const Column_Table columns{
        {K::Row_Number, 1233, 40, C::White, -1},   {K::Check_Box, 1234, 50, C::Enable, 1238},
        {K::Text, 1235, 80, C::Identity, 1239},    {K::Text, 1236, 80, C::Identity, 1240},
        {K::Text, 1252, 60, C::Where, 1253, true}, {K::Text, 1237, 550, C::White, 1241},
    };
    return columns;
}

LoRa_Access_Rules New_LoRa_Access_Rules(int data_rows) {
    return {Rule_Rows(LoRa_Uplink_Columns(), data_rows), Rule_Rows(LoRa_Downlink_Columns(), data_rows)};
}

Rule_Document_Load Read_LoRaWAN_Set_Access(const QString& path, int data_rows, LoRa_Access_Rules& rules) {
    // The reset comes before opening, so every return below leaves both grids at data_rows reset
    // rows, however far the read got.
    rules = New_LoRa_Access_Rules(data_rows);
    pugi::xml_document doc;
    pugi::xml_node root;
    Rule_Document_Load load = Open_Rule_Document(path, doc, root);
    // With no root nothing is read: the grids stay reset, and load goes back as Open_Rule_Document
    // filled it.
    if (!root) return load;
    const pugi::xml_node uplink = root.child(LoRa_Access_Schema::Uplink);
    const pugi::xml_node downlink = root.child(LoRa_Access_Schema::Downlink);
    // Both sections are checked before either is read, so a missing downlink leaves the uplink
    // grid reset too. The failure names the first missing section, uplink before downlink.
    for (const auto& [section, name] :
         {std::pair{uplink, LoRa_Access_Schema::Uplink}, std::pair{downlink, LoRa_Access_Schema::Downlink}}) {
        if (!section) {
            load.failure = Make_Error(Document_Entry::No_Section, QDir::toNativeSeparators(path),
                                      QString::fromLatin1(name));
            return load;
        }
    }
    // Each count is the number of rows the section held, which is compared below with the rows its
    // grid has.
    const int uplink_rows = Read_Row_Nodes(uplink, LoRa_Access_Schema::Uplink_Attributes, rules.uplink);
    const int downlink_rows =
        Read_Row_Nodes(downlink, LoRa_Access_Schema::Downlink_Attributes, rules.downlink);
    for (const Dropped_Rows& d :
         {Find_Dropped_Rows(rules.uplink, uplink_rows, LoRa_Uplink_Columns(), LoRa_Access::Uplink_Tab_Entry,
                            Rule_Number_Base(Rule_Table::Uplink)),
          Find_Dropped_Rows(rules.downlink, downlink_rows, LoRa_Downlink_Columns(),
                            LoRa_Access::Downlink_Tab_Entry, Rule_Number_Base(Rule_Table::Downlink))}) {
        // Only sections with rows that saving would lose are listed, uplink before downlink.
        if (d.Count() > 0) load.dropped.push_back(d);
    }
    return load;
}

// Rows past the end of each rule list are not written, and both sections are appended even when a
// grid has no rules.
void Build_LoRaWAN_Set_Access(pugi::xml_document& doc, const LoRa_Access_Rules& rules) {
    pugi::xml_node root = Start_Rule_Document(doc, LoRa_Access_Schema::Root);
    Append_Row_Nodes(root.append_child(LoRa_Access_Schema::Uplink), LoRa_Access_Schema::Uplink_Attributes,
                     rules.uplink, Rule_List_End(rules.uplink));
    Append_Row_Nodes(root.append_child(LoRa_Access_Schema::Downlink), LoRa_Access_Schema::Downlink_Attributes,
                     rules.downlink, Rule_List_End(rules.downlink));
}

QByteArray LoRaWAN_Set_Access_Bytes(const LoRa_Access_Rules& rules) {
    pugi::xml_document doc;
    Build_LoRaWAN_Set_Access(doc, rules);
    return Xml_Raw_Bytes(doc);
}

// The whole document is built as bytes before Save_Document_Bytes is called with the path.
Status Write_LoRaWAN_Set_Access(const QString& path, const LoRa_Access_Rules& rules) {
    return Save_Document_Bytes(path, LoRaWAN_Set_Access_Bytes(rules));
}

} // namespace sw
