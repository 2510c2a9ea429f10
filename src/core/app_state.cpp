/*
 * Derives the document paths of the active configuration and keeps exports from overwriting files
 * the program keeps. Activate_Project sets Project_Dir and then calls Set_Files, and
 * Write_Export_File reads the paths those two leave in the state. Activation must therefore come
 * first for the configuration's own files to be guarded.
 */
#include "core/app_state.h"
#include "common/atomic_file.h"
#include "common/file_name.h"
#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace sw {

void Set_Files(App_State& state) {
    // With no active configuration, every path is empty rather than a name relative to the working
    // folder.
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

QString Operations_File_Path(const App_State& state) {
    return QDir(state.Exe_Dir).absoluteFilePath(QStringLiteral("Ethernet_Update.xml"));
}

QString Maker_Url(const QString& path_and_query) {
    return QStringLiteral("http://") + QString::fromLatin1(Maker_Domain) + path_and_query;
}

void Activate_Project(App_State& state, const QString& name) {
    state.Project_Name = name;
    // A hand-edited settings file must not point outside PROJECTS.
    const QString dir = QDir(state.Projects_Dir).filePath(name);
    // Project_Name is set even when the folder is rejected, so the name is remembered while no
    // configuration is active.
    state.Project_Dir = Is_Plain_File_Name(name) && QFileInfo(dir).isDir() ? dir : QString();
    Set_Files(state);
}

namespace {

// Whether `a` and `b` lead to one file: the same file where both exist, else
// the same name in the same folder once links and relative parts are resolved.
bool Same_File(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    // Where both paths exist, device and inode decide, which also catches hard links and symbolic
    // links.
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Otherwise only the parent folder is canonicalised, so a file that does not exist yet still
    // compares by folder and name; a folder that cannot be resolved never matches.
    const auto resolved = [](const QString& path) {
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
    };
    const QString ra = resolved(a);
    return !ra.isEmpty() && ra == resolved(b);
}

} // namespace

Status Write_Export_File(const App_State& state, const QString& path, const QByteArray& data, Pipe_Wait wait,
                         File_Access access) {
    QStringList own;
    // Without a workspace or an active configuration, those files are not added to the guarded
    // list.
    if (!state.Exe_Dir.isEmpty()) own << Settings_Path(state) << Operations_File_Path(state);
    if (state.Project_Active()) {
        const QDir bin(QDir(state.Project_Dir).filePath(QStringLiteral("bin")));
        own << state.ParGen_File << state.LoRaWAN_Access_File << state.CAN_Rec_File << state.CAN_Send_File
            << bin.filePath(QStringLiteral("bank1.bin")) << bin.filePath(QStringLiteral("bank2.bin"));
    }
    for (const QString& file : own) {
        if (Same_File(path, file)) return Make_Error(Own_File_Entry, QDir::toNativeSeparators(path));
    }
    return Write_Output_File(path, data, wait, access);
}

} // namespace sw
