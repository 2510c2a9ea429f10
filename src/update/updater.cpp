/*
 * Prepares and interprets runs of the external updater. It decides which program to start: the
 * updater itself, or wine with the updater as its first argument when the file looks like a
 * Windows program. It lists the files an update option needs and checks that they exist, with the
 * expected sizes for the banks. Prepare_Update comes first. The Updater_Launch it returns then
 * feeds Updater_File_Names, which turns native paths into Windows paths through winepath, and
 * Updater_End_Message, which words how the run ended.
 */
#include "update/updater.h"
#include "comm_params/par_gen_document.h"
#include "common/ip_address.h"
#include "image/image_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sw {

QString Updater_Program(const App_State& state) {
    // A program set in the state takes precedence over the default next to the executable.
    if (!state.Updater_Program.isEmpty()) return state.Updater_Program;
    return QDir(state.Exe_Dir).absoluteFilePath(QStringLiteral("Ethernet_Update.exe"));
}

// A file that cannot be opened counts as not Windows. An "MZ" header decides for Windows, and an
// ELF or "#!" header decides against. Otherwise the ".exe" suffix decides, so a script named
// run.exe that starts with "#!" is run natively.
bool Is_Windows_Program(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(4);
    if (head.startsWith("MZ")) return true;
    const bool native = head.startsWith("\x7f"
                                        "ELF") ||
                        head.startsWith("#!");
    return path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && !native;
}

QString Firmware_File(const App_State& state) {
    return QDir(state.Master_Dir).absoluteFilePath(QStringLiteral("Sim52L07.sim"));
}

// Yields nothing without an active project, or when ParGen.xml is absent or its values were not
// applied.
std::optional<QString> Configuration_IP_Address(const App_State& state) {
    if (!state.Project_Active()) return std::nullopt;
    Par_Gen_Values values;
    const Par_Gen_Read read = Load_Par_Gen_File(state.ParGen_File, values);
    if (!read.exists || !read.applied) return std::nullopt;
    return Normal_IP_Address(Join_IP_Address(values.IP));
}

// Uses the same option mapping as the operations document; an index other than 0, 1 or 2 gives an
// empty list.
QStringList Update_Files(const App_State& state, int option_index) {
    QStringList files;
    if (option_index == 0 || option_index == 1) files << Firmware_File(state);
    if (option_index == 0 || option_index == 2) {
        files << QDir(state.Project_Dir).absoluteFilePath(QStringLiteral("bin/bank1.bin"));
        files << QDir(state.Project_Dir).absoluteFilePath(QStringLiteral("bin/bank2.bin"));
    }
    return files;
}

Result<Updater_Launch> Prepare_Update(const App_State& state, int option_index) {
    const QString updater = Updater_Program(state);
    const QString shown = QDir::toNativeSeparators(updater);
    const QFileInfo info(updater);
    if (!info.exists()) return Make_Error(Update_Entry::Updater_Missing, shown);
    if (!info.isFile()) return Make_Error(Update_Entry::Updater_Not_Executable, shown);

    Updater_Launch launch;
    launch.folder = state.Exe_Dir;
    // Both wine and winepath must be found, since the file names are later converted with
    // winepath.
    if (Is_Windows_Program(updater)) {
        launch.program = QStandardPaths::findExecutable(QStringLiteral("wine"));
        launch.winepath = QStandardPaths::findExecutable(QStringLiteral("winepath"));
        if (launch.program.isEmpty() || launch.winepath.isEmpty())
            return Make_Error(Update_Entry::Needs_Wine, shown);
        launch.arguments << info.absoluteFilePath();
    } else if (!info.isExecutable()) {
        return Make_Error(Update_Entry::Updater_Not_Executable, shown);
    } else {
        launch.program = info.absoluteFilePath();
    }

    // Files are checked in list order and the first failure is returned; with option 1 only the
    // firmware file is checked.
    for (const QString& file : Update_Files(state, option_index)) {
        const QFileInfo f(file);
        const QString path = QDir::toNativeSeparators(file);
        // The firmware file is recognised by its name, and only its presence matters; the bank
        // images must also have their exact sizes.
        if (file.endsWith(QLatin1String("Sim52L07.sim"))) {
            if (!f.isFile()) return Make_Error(Update_Entry::Firmware_Missing, path);
            continue;
        }
        if (!f.isFile()) return Make_Error(Update_Entry::Image_Missing, path);
        const qint64 size = file.endsWith(QLatin1String("bank1.bin")) ? Bank1_Size : Bank2_Size;
        if (f.size() != size)
            return Make_Error(Update_Entry::Image_Size, path, QString::number(f.size()),
                              QString::number(size));
    }
    return launch;
}

Result<QMap<QString, QString>> Updater_File_Names(Program_Runner& runner, const Updater_Launch& launch,
                                                  const QStringList& files, int limit_ms) {
    QMap<QString, QString> names;
    // With a native updater, or nothing to convert, each path maps to itself and winepath is not
    // run.
    if (launch.winepath.isEmpty() || files.isEmpty()) {
        for (const QString& f : files)
            names.insert(f, f);
        return names;
    }
    QByteArray output;
    // All the files go to a single winepath call, and its output is collected as it comes.
    const Program_End end = Run_Program(runner, launch.winepath, QStringList{QStringLiteral("-w")} + files,
                                        limit_ms, [&](const QByteArray& bytes) { output += bytes; });
    switch (end.kind) {
    case Program_End::Kind::Not_Started:
        return Make_Error(Update_Entry::No_Windows_Paths, end.reason);
    case Program_End::Kind::Still_Running:
        return Make_Error(Update_Entry::Winepath_Silent, QString::number(limit_ms / 1000));
    case Program_End::Kind::Crashed:
        return Make_Error(Update_Entry::Winepath_Signal, QString::number(end.code));
    case Program_End::Kind::Exited:
        break;
    }
    if (end.code != 0) return Make_Error(Update_Entry::Winepath_Status, QString::number(end.code));
    // Wine may add notices of its own; the paths are the lines that look like one.
    QStringList converted;
    for (const QString& line : QString::fromLocal8Bit(output).split(u'\n')) {
        const QString path = line.trimmed();
        // Only lines of the form "X:\..." count. The i-th such line is paired with the i-th file,
        // so any difference in count is refused rather than guessed at.
        if (path.size() > 2 && path[1] == u':' && path[2] == u'\\') converted << path;
    }
    if (converted.size() != files.size())
        return Make_Error(Update_Entry::Winepath_Count, QString::number(converted.size()),
                          QString::number(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        names.insert(files[i], converted[i]);
    return names;
}

// Turns how the updater's run ended into the message shown for it; an exit code of 0 is the only
// plain success.
Error Updater_End_Message(const Program_End& end, const Updater_Launch& launch, int limit_ms) {
    switch (end.kind) {
    case Program_End::Kind::Not_Started:
        // Under wine the first argument is the updater itself, so that path is the one named, not
        // wine's.
        return Make_Error(
            Update_Entry::Not_Started,
            QDir::toNativeSeparators(launch.arguments.isEmpty() ? launch.program : launch.arguments.first()),
            end.reason);
    case Program_End::Kind::Exited:
        return end.code == 0 ? Make_Error(Update_Entry::Finished)
                             : Make_Error(Update_Entry::Exit_Status, QString::number(end.code));
    case Program_End::Kind::Crashed:
        return Make_Error(Update_Entry::Signal, QString::number(end.code));
    case Program_End::Kind::Still_Running:
        break;
    }
    // The limit is rounded up to whole seconds, so 1500 ms reads as 2 s, whereas the winepath
    // time-out above rounds down.
    return Make_Error(Update_Entry::Still_Running, QString::number((limit_ms + 999) / 1000));
}

} // namespace sw
