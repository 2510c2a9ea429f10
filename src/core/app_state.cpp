#include "core/app_state.h"
#include "common/file_name.h"
#include "core/platform.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

void Set_Files(App_State& state) {
    auto in_project = [&](const char* name) {
        return state.Project_Dir.isEmpty() ? QString()
                                           : QDir(state.Project_Dir).filePath(QString::fromLatin1(name));
    };
    state.ParGen_File = in_project("ParGen.xml");
    state.LoRaWAN_Access_File = in_project("LoRaWAN_SetAccess.xml");
    state.CAN_Rec_File = in_project("CAN_Rec_Frames.xml");
    state.CAN_Send_File = in_project("CAN_Send_Frames.xml");
}

QString Settings_Path(const App_State& state) {
    return QDir(state.Exe_Dir).filePath(QStringLiteral("Tessera.xml"));
}

QString Maker_Url(const QString& path_and_query) {
    return QStringLiteral("http://") + QString::fromLatin1(Maker_Domain) + path_and_query;
}

void Activate_Project(App_State& state, const QString& name) {
    state.Project_Name = name;
    // A hand-edited settings file must not point outside PROJECTS.
    const QString dir = QDir(state.Projects_Dir).filePath(name);
    state.Project_Dir = Is_Plain_File_Name(name) && QFileInfo(dir).isDir() ? dir : QString();
    Set_Files(state);
}

} // namespace sw
