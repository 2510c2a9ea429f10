#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace sw {

namespace {

constexpr int Workspace_Unusable_Entry = 10600; // "The workspace folder "%1" cannot be used: %2 ..."

constexpr auto Workspace_Name = "sw52l07";

Error Unusable(const QString& folder, const QString& reason) {
    return Make_Error(Workspace_Unusable_Entry, QDir::toNativeSeparators(folder), reason);
}

} // namespace

QString User_Workspace(const QString& xdg_data_home, const QString& home) {
    const QString name = QString::fromLatin1(Workspace_Name);
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory
    // rules require.
    if (!xdg_data_home.isEmpty() && QDir::isAbsolutePath(xdg_data_home))
        return QDir::cleanPath(QDir(xdg_data_home).filePath(name));
    return QDir::cleanPath(QDir(home).filePath(QStringLiteral(".local/share/") + name));
}

QString Default_Workspace(const QString& exe_dir, bool exe_dir_writable, const QString& xdg_data_home,
                          const QString& home) {
    if (exe_dir_writable) return QDir::cleanPath(exe_dir);
    return User_Workspace(xdg_data_home, home);
}

bool Is_Installed_Copy(const QString& exe_dir) {
    return QFileInfo(
               QDir(exe_dir).filePath(QStringLiteral("../share/") + QString::fromLatin1(Workspace_Name)))
        .isDir();
}

void Set_Workspace(App_State& state, const QString& folder) {
    const QDir workspace(folder);
    state.Exe_Dir = folder;
    state.Master_Dir = workspace.filePath(QStringLiteral("MASTER"));
    state.Projects_Dir = workspace.filePath(QStringLiteral("PROJECTS"));
    state.Language_Dir = workspace.filePath(QStringLiteral("LANGUAGE"));
}

QString Choose_Workspace(const QString& exe_dir) {
    const bool beside = !Is_Installed_Copy(exe_dir) && QFileInfo(exe_dir).isWritable();
    // QDir::homePath() is $HOME, or the root folder when that is not set.
    return Default_Workspace(exe_dir, beside, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

Status Prepare_Workspace(const QString& folder) {
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::filesystem::create_directories(path, error);
    if (error) return Unusable(folder, QString::fromLocal8Bit(error.message()));
    if (!std::filesystem::is_directory(path, error))
        return Unusable(folder,
                        QString::fromLocal8Bit(std::make_error_code(std::errc::not_a_directory).message()));
    // Permissions alone do not tell (a read-only file system, access lists):
    // a file is made and removed.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (!probe.open()) return Unusable(folder, probe.errorString());
    return {};
}

} // namespace sw
