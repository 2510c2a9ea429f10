#include "core/app_state.h"
#include "core/platform.h"

#include <QDir>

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

QString Settings_Path(const App_State& state) { return QDir(state.Exe_Dir).filePath(QStringLiteral("Tessera.xml")); }

QString Maker_Url(const QString& path_and_query) {
    return QStringLiteral("http://") + QString::fromLatin1(Maker_Domain) + path_and_query;
}

} // namespace sw
