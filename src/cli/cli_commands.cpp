#include "cli/cli_commands.h"
#include "image/bank_listing.h"
#include "image/build_banks.h"
#include "shell/app_state.h"
#include "update/payload_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sw::cli {

namespace {

bool One_Argument(const QStringList& args, const char* usage, Io& io) {
    if (args.size() == 1 && !args[0].isEmpty()) return true;
    io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
    return false;
}

} // namespace

int Run_Build(const QStringList& args, Io& io) {
    if (!One_Argument(args, "build FOLDER", io)) return Exit_Usage;
    const QFileInfo folder(args[0]);
    if (!folder.isDir()) {
        io.err << "sw52l07-cli: \"" << args[0] << "\" is not a configuration folder\n";
        return Exit_Usage;
    }

    App_State state;
    state.Lang.Set_Default_Lang();
    state.Project_Dir = folder.absoluteFilePath();
    state.Project_Name = folder.fileName();
    Set_Files(state);

    QString reason;
    if (!Check_Config_LoraWAN(state, &reason)) {
        io.err << (reason.isEmpty() ? state.Txt(30) : reason) << "\n";
        return Exit_Refused;
    }
    Bank_Images images;
    reason = Build_Banks(state, images);
    if (!reason.isEmpty()) {
        io.err << reason << "\n";
        return Exit_Refused;
    }
    const QDir bin(QDir(state.Project_Dir).filePath(QStringLiteral("bin")));
    if (!bin.exists()) {
        io.err << "sw52l07-cli: the folder \"" << QDir::toNativeSeparators(bin.path())
               << "\" does not exist; nothing was written\n";
        return Exit_Usage;
    }
    reason = Save_Banks(state, images);
    if (!reason.isEmpty()) {
        io.err << reason << "\n";
        return Exit_Usage;
    }
    io.out << "wrote " << QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank1.bin"))) << " ("
           << images.bank1.size() << " bytes)\n";
    io.out << "wrote " << QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank2.bin"))) << " ("
           << images.bank2.size() << " bytes)\n";
    return Exit_Ok;
}

int Run_Dump(const QStringList& args, Io& io) {
    if (!One_Argument(args, "dump FILE", io)) return Exit_Usage;
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "sw52l07-cli: cannot read \"" << args[0] << "\": " << file.errorString() << "\n";
        return Exit_Usage;
    }
    QString error;
    const QString listing = List_Bank(file.readAll(), error);
    if (!error.isEmpty()) {
        io.err << "sw52l07-cli: \"" << args[0] << "\": " << error << "\n";
        return Exit_Usage;
    }
    io.out << listing;
    return Exit_Ok;
}

} // namespace sw::cli
