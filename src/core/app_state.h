#pragma once
// The program-wide shared state: one instance for the whole run, created at
// start-up and handed by reference to every window.
#include "common/atomic_file.h"
#include "common/error.h"
#include "lang/language_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sw {

struct App_State {
    // The workspace folder, no trailing separator: the executable's folder
    // when it can be written, else the per-user one (core/workspace.h).
    QString Exe_Dir;
    QString Master_Dir;   // Exe_Dir/MASTER
    QString Projects_Dir; // Exe_Dir/PROJECTS
    QString Language_Dir; // Exe_Dir/LANGUAGE

    QString Project_Name; // remembered name of the active configuration
    QString Project_Dir;  // empty while no configuration is active

    QString ParGen_File;
    QString LoRaWAN_Access_File;
    QString CAN_Rec_File;
    QString CAN_Send_File;

    QString Last_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Internet_Enabled = false;
    bool Update_Check_Enabled = false;
    bool Jump_Field_Enabled = false;
    bool Auto_Size_Enabled = false;
    // The updater program an update runs; empty: Exe_Dir/Ethernet_Update.exe.
    QString Updater_Program;
    int Update_Option_Index = 0;  // kept for the run only
    bool Update_Read_Back = true; // kept for the run only

    const QString SW_Code = QStringLiteral("SW52L07");
    const QString SW_Desc = QStringLiteral("CAN / LoRaWAN - Converter");
    const QString Version_Query_Code = QStringLiteral("SW52L07");
    const QString Local_Version = QStringLiteral("1.000");

    Language_Table Lang;
    QStringList Row_Clipboard; // shared by every rule grid

    QString Txt(int n) const { return Lang.Text(n); }
    bool Project_Active() const { return !Project_Dir.isEmpty(); }
};

// Points the four document paths into the active configuration's folder.
void Set_Files(App_State& state);

// Makes `name` the active configuration when its folder exists under PROJECTS,
// else leaves none active (Project_Name keeps the name). Sets the document
// paths. Every activation goes through here: start-up, New and Open.
void Activate_Project(App_State& state, const QString& name);

// The settings file in the workspace.
QString Settings_Path(const App_State& state);
// The operations file an update writes for the external updater, in the
// workspace: Exe_Dir/Ethernet_Update.xml.
QString Operations_File_Path(const App_State& state);

// "\"%1\" is one of the configuration's own files; export to another file."
inline constexpr int Own_File_Entry = 10058;

// Writes what the user exports (a table as CSV, a picture) to the file named,
// as Write_Output_File writes it. A file the program keeps is refused under
// any name that leads to it (a relative path, a link, a hard link): a
// document or an image of the active configuration, the settings file, the
// operations file. An export that holds the LoRaWAN keys is written with
// File_Access::Owner_Only.
Status Write_Export_File(const App_State& state, const QString& path, const QByteArray& data,
                         Pipe_Wait wait = Pipe_Wait::Wait, File_Access access = File_Access::Usual);

} // namespace sw
