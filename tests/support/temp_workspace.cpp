/*
 * Gives each test a fresh temporary workspace. The constructor initialises the shared state over
 * the folder, Make_Project adds a configuration under the state's projects folder, and Write and
 * Read reach files by paths relative to the workspace.
 */
#include "support/temp_workspace.h"
#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace sw::test {

Temp_Workspace::Temp_Workspace() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    // This must run before Make_Project, which takes Projects_Dir from the state it fills.
    static_cast<void>(Init_Workspace(state, dir_.path())); // a fresh folder: no settings file
}

QString Temp_Workspace::File(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

QString Temp_Workspace::Make_Project(const QString& name) {
    const QString dir = QDir(state.Projects_Dir).filePath(name);
    QDir().mkpath(QDir(dir).filePath(QStringLiteral("bin")));
    Activate_Project(state, name);
    return dir;
}

QString Temp_Workspace::Write(const QString& relative, const QByteArray& bytes) const {
    const QString path = File(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

QByteArray Temp_Workspace::Read(const QString& relative) const {
    QFile f(File(relative));
    // A missing or unreadable file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString Test_Data_Path(const QString& relative) {
    // The base folder comes from SW52L07_TEST_DATA, fixed when the tests are built.
    return QDir(QStringLiteral(SW52L07_TEST_DATA)).filePath(relative);
}

QByteArray Test_Data(const QString& relative) {
    QFile f(Test_Data_Path(relative));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing test data");
    return f.readAll();
}

} // namespace sw::test
