#pragma once
// The device list of a provisioning run: one gateway a row (its configuration
// name, its LoRaWAN identity and its Ethernet addresses), read from a CSV file,
// checked as a whole, and applied to a copy of the template's parameters.
#include "comm_params/par_gen_document.h"
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace sw {

class Language_Table;

enum class Device_Column {
    Name,
    Dev_EUI,
    Join_EUI,
    App_Key,
    Dev_Addr,
    Nwk_S_Key,
    App_S_Key,
    IP,
    Mask,
    Gateway,
    DNS,
    Count
};
inline constexpr int Device_Column_Count = static_cast<int>(Device_Column::Count);

// The header name of a column ("dev_eui"); join_eui also takes "app_eui".
QString Device_Column_Name(Device_Column column);

struct Device_Row {
    int line = 0; // the file's line the row begins on, from 1
    std::array<QString, Device_Column_Count> cells;
    const QString& Cell(Device_Column column) const { return cells[static_cast<size_t>(column)]; }
};

struct Device_List {
    std::array<bool, Device_Column_Count> has_column{}; // the header names the column
    std::vector<Device_Row> rows;
    bool Has(Device_Column column) const { return has_column[static_cast<size_t>(column)]; }
};

// Reads a device list: UTF-8 with or without a byte-order mark, a header row,
// fields separated by commas or semicolons (whichever the header uses),
// quoted as spreadsheets quote them; blank lines are skipped and cells
// trimmed. Refused, naming `file` and the line: a column the list does not
// know or one given twice, no "name" column, a row with another number of
// fields than the header, an open quote, text that is not UTF-8.
Result<Device_List> Parse_Device_List(const QByteArray& bytes, const QString& file);

// The template's parameters with the row's values set: the identity fields
// given, and the addresses (a gateway or a DNS server given also switches its
// use on). Cells left empty keep the template's value.
Par_Gen_Values Row_Values(const Device_Row& row, const Par_Gen_Values& template_values);

// The template's ParGen.xml (its bytes; empty when it has none) with the row's values put in:
// the elements of the columns the row gives are set (made when missing; a
// gateway or DNS server given also sets its enable element), every other
// element stays as the template has it. A template without ParGen.xml gives
// the new-document defaults with the row's values.
QByteArray Row_Par_Gen_Bytes(const QByteArray& template_bytes, const Device_Row& row);

// One finding about a row of the list.
struct Row_Problem {
    int line = 0;
    QString name; // the row's configuration name
    QString message;
    bool warning = false; // an identity warning: refusing only with --strict
};

struct Device_Check_Options {
    QString projects_dir;      // where the configurations are made
    bool need_dev_eui = false; // network-server files are written: every row gives its DevEUI
};

// Every finding about every row, in the order of the rows: names (valid for a
// configuration as the New Configuration dialog checks them, unique in the
// list and among the configurations without regard to letter case),
// the DevEUI (16 hexadecimal digits, unique), the identity fields the row gives
// or the activation method uses (the identity checks of the build, as
// warnings) and the addresses.
std::vector<Row_Problem> Check_Device_Rows(const Device_List& list, const Par_Gen_Values& template_values,
                                           const Device_Check_Options& options, const Language_Table& lang);

} // namespace sw
