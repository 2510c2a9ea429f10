#include "core/settings_file.h"
#include "common/atomic_file.h"
#include "common/unreadable_file.h"
#include "common/xml_io.h"

#include <QFileInfo>

namespace sw {

namespace {

std::optional<QString> Value(const pugi::xml_node& root, const char* group, const char* name) {
    const pugi::xml_node g = root.child(group);
    if (!g) return std::nullopt;
    return Child_Text(g, name);
}

bool Flag(const pugi::xml_node& root, const char* name) {
    return Value(root, "lastinternet", name).value_or(QString()) == QStringLiteral("1");
}

} // namespace

Status Read_Settings(App_State& state) {
    const App_State defaults; // the start values of every setting
    state.Project_Name = defaults.Project_Name;
    state.Last_IP_Address = defaults.Last_IP_Address;
    state.Language_Name = defaults.Language_Name;
    state.Internet_Enabled = defaults.Internet_Enabled;
    state.Update_Check_Enabled = defaults.Update_Check_Enabled;
    state.Jump_Field_Enabled = defaults.Jump_Field_Enabled;
    state.Auto_Size_Enabled = defaults.Auto_Size_Enabled;
    state.Updater_Program = defaults.Updater_Program;

    const QString path = Settings_Path(state);
    if (!QFileInfo::exists(path)) return {};
    pugi::xml_document doc;
    // A file that does not begin with its root element is read all the same:
    // nothing is found under its first node, so every value takes its default.
    const Status loaded = Load_Xml_Document(doc, path, Max_Settings_File_Bytes);
    const pugi::xml_node root = First_Node(doc);
    state.Project_Name = Value(root, "lastproj", "projectname").value_or(defaults.Project_Name);
    state.Last_IP_Address = Value(root, "lastipadd", "ipaddress").value_or(defaults.Last_IP_Address);
    state.Language_Name = Value(root, "lastlang", "language").value_or(defaults.Language_Name);
    state.Internet_Enabled = Flag(root, "enable_internet");
    state.Update_Check_Enabled = Flag(root, "enable_update");
    state.Jump_Field_Enabled = Flag(root, "enable_jump_field_tables");
    state.Auto_Size_Enabled = Flag(root, "Double_Click_Auto_Size");
    // Files written before the updater could be chosen lack the element.
    state.Updater_Program = Value(root, "lastupdater", "program").value_or(defaults.Updater_Program);
    return loaded;
}

QByteArray Settings_Bytes(const App_State& state) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Append_Text_Element(root.append_child("lastproj"), "projectname", state.Project_Name);
    Append_Text_Element(root.append_child("lastipadd"), "ipaddress", state.Last_IP_Address);
    Append_Text_Element(root.append_child("lastlang"), "language", state.Language_Name);
    pugi::xml_node flags = root.append_child("lastinternet");
    auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    Append_Text_Element(flags, "enable_internet", bit(state.Internet_Enabled));
    Append_Text_Element(flags, "enable_update", bit(state.Update_Check_Enabled));
    Append_Text_Element(flags, "enable_jump_field_tables", bit(state.Jump_Field_Enabled));
    Append_Text_Element(flags, "Double_Click_Auto_Size", bit(state.Auto_Size_Enabled));
    // Only a chosen updater is written: with the default, the file stays as it always was.
    if (!state.Updater_Program.isEmpty())
        Append_Text_Element(root.append_child("lastupdater"), "program", state.Updater_Program);
    return Xml_Raw_Bytes(doc);
}

Status Save_Setting(const App_State& state) {
    const QString path = Settings_Path(state);
    // A file that could not be used is not lost to the new one, also when it
    // came into place after start-up or could not be kept then.
    pugi::xml_document doc;
    if (QFileInfo(path).isFile() && !Load_Xml_Document(doc, path, Max_Settings_File_Bytes).Ok()) {
        if (const Result<QString> kept = Keep_Unreadable_File(path); !kept) return kept.To_Status();
    }
    return Write_File_Atomic(path, Settings_Bytes(state));
}

} // namespace sw
