/*
 * Builds the XML operations document for the external updater and writes it to the operations
 * file. Build_Operations_Document writes the device-wide settings first, then one Operation
 * element for each flash target that the request's option index selects. Values_Of supplies the
 * few values in which the targets differ, and Append_Operation writes the same fixed set of
 * elements for each target. Compile_XML_Parameter_New_Boot builds into a fresh document and saves
 * its raw bytes.
 */
#include "update/operations_file.h"
#include "common/ip_address.h"
#include "common/xml_io.h"
#include "core/platform.h"

#include <QDir>

namespace sw {

namespace {

enum class Operation_Kind { Firmware, Bank1, Bank2 };

// The values in which the three kinds of flash operation differ.
struct Operation_Values {
    QString file_name;
    const char* start_address;
    const char* bank_type;
    const char* write_css;
    const char* write_internal_data;
};

// Bank2 breaks out of the switch and takes the return after it, so that return also covers any
// value outside the three cases.
Operation_Values Values_Of(const App_State& state, Operation_Kind kind) {
    switch (kind) {
    case Operation_Kind::Firmware:
        return {QDir(state.Master_Dir).absoluteFilePath(QStringLiteral("Sim52L07.sim")), "0x8000", "1", "1",
                "0"};
    case Operation_Kind::Bank1:
        return {QDir(state.Project_Dir).absoluteFilePath(QStringLiteral("bin/bank1.bin")), "0x07000", "2",
                "0", "1"};
    case Operation_Kind::Bank2:
        break;
    }
    return {QDir(state.Project_Dir).absoluteFilePath(QStringLiteral("bin/bank2.bin")), "0x80000", "2", "0",
            "0"};
}

void Append(pugi::xml_node parent, const char* name, const char* text) {
    Append_Text_Element(parent, name, QString::fromLatin1(text));
}

void Append_Operation(pugi::xml_node operations, const App_State& state, Operation_Kind kind,
                      const Update_Request& request, bool go_to_app_after) {
    const Operation_Values v = Values_Of(state, kind);
    const bool read_back = request.read_back;
    pugi::xml_node op = operations.append_child("Operation");
    Append(op, "Ope_Protection_Enabled", "");
    Append(op, "Ope_GoToBoot_Before", "0");
    Append(op, "Ope_GoToApp_Before", "0");
    Append(op, "Ope_IP_Address", "");
    Append(op, "Ope_Port", "2008");
    Append(op, "Ope_Port_Sec", "2007");
    Append(op, "Ope_Erase_Memory", "0");
    // The path is looked up in the request's map and falls back to the native absolute path
    // itself; with an empty map every operation carries its native path.
    Append_Text_Element(op, "Ope_FileName", request.file_names.value(v.file_name, v.file_name));
    Append(op, "Ope_Start_Address", v.start_address);
    Append(op, "Ope_Memory_Type", "0");
    Append(op, "Ope_Bank_Type", v.bank_type);
    Append(op, "Ope_Read_Back", read_back ? "1" : "0");
    Append(op, "Ope_Write_CSS", v.write_css);
    Append(op, "Ope_Address_CSS", "0x07A00");
    Append(op, "Ope_Command_CSS", "0x02");
    Append(op, "Ope_Write_Internal_Data", v.write_internal_data);
    Append(op, "Ope_WID_Address", "0x07810");
    Append(op, "Ope_WID_Command", "0x02");
    Append(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    // Only the last operation written for a request gets "1" here; see the option handling in
    // Build_Operations_Document.
    Append(op, "Ope_GoToApp_After", go_to_app_after ? "1" : "0");
}

} // namespace

QString Update_Lock_Path(const App_State& state) {
    return QDir(state.Exe_Dir).absoluteFilePath(QStringLiteral("Ethernet_Update.lock"));
}

void Build_Operations_Document(const App_State& state, const Update_Request& request,
                               pugi::xml_document& doc) {
    // Without the reset a reused document would gain a second root element.
    doc.reset();
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    Append(root, "Version", "1000");
    Append_Text_Element(root, "Title",
                        QString::fromLatin1(Maker_Domain) + QStringLiteral(" - SW52L07 Ethernet Update"));
    Append_Text_Element(root, "IP_Address_Dev", Join_IP_Address(request.ip));
    Append(root, "Application_Port", "10000");
    Append(root, "Boot_Port", "2008");
    Append(root, "Boot_Port_Sec", "2007");
    Append(root, "Address_Protection", "0x07800");
    Append(root.append_child("Protections"), "Protection", "0x40C");

    pugi::xml_node operations = root.append_child("Operations");
    // Option 0 gives Firmware (go-to-app 0), Bank1 (0), Bank2 (1); option 1 gives Firmware alone
    // with 1; option 2 gives Bank1 (0), Bank2 (1). Any other index leaves the Operations element
    // empty.
    const int option = request.option_index;
    const bool firmware = option == 0 || option == 1;
    const bool configuration = option == 0 || option == 2;
    // The updater starts the gateway's application after the last operation only.
    if (firmware) Append_Operation(operations, state, Operation_Kind::Firmware, request, !configuration);
    if (configuration) {
        Append_Operation(operations, state, Operation_Kind::Bank1, request, false);
        Append_Operation(operations, state, Operation_Kind::Bank2, request, true);
    }
}

Status Compile_XML_Parameter_New_Boot(const App_State& state, const Update_Request& request) {
    pugi::xml_document doc;
    // The document is built whole in memory before anything is written, so a failing build step
    // cannot leave a partial file.
    Build_Operations_Document(state, request, doc);
    return Save_Document_Bytes(Operations_File_Path(state), Xml_Raw_Bytes(doc));
}

} // namespace sw
