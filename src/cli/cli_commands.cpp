#include "cli/cli_commands.h"
#include "comm_params/par_gen_check.h"
#include "comm_params/par_gen_document.h"
#include "image/bank_listing.h"
#include "image/build_banks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_checks.h"
#include "rules/row_document.h"
#include "shell/app_state.h"
#include "update/payload_check.h"

#include <QDir>
#include <QFileInfo>

namespace sw::cli {

namespace {

bool One_Argument(const QStringList& args, const char* usage, Io& io) {
    if (args.size() == 1 && !args[0].isEmpty()) return true;
    io.err << "sw52l07-cli: usage: sw52l07-cli " << usage << "\n";
    return false;
}

// The shared state of a configuration folder given on the command line.
bool Open_Folder(const QString& path, App_State& state, Io& io) {
    const QFileInfo folder(path);
    if (!folder.isDir()) {
        io.err << "sw52l07-cli: \"" << path << "\" is not a configuration folder\n";
        return false;
    }
    state.Lang.Set_Default_Lang();
    state.Project_Dir = folder.absoluteFilePath();
    state.Project_Name = folder.fileName();
    Set_Files(state);
    return true;
}

// Collects the verdict of each document: its first message, or "ok".
class Check_Report {
public:
    explicit Check_Report(Io& io) : io_(io) {}

    void Fail(const QString& document, const QString& message) {
        io_.err << document << ": " << message << "\n";
        failed_ = true;
    }
    void Pass(const QString& document, const char* note = "ok") { io_.out << document << ": " << note << "\n"; }

    // A rule document as the editor opens it: unusable, or holding more rules
    // than the editor's grid keeps, is a failure before any rule is checked.
    bool Usable(const QString& document, const Rule_Document_Load& load) {
        if (!load.error.isEmpty()) {
            Fail(document, load.error);
            return false;
        }
        if (load.dropped > 0) {
            Fail(document, Dropped_Rules_Warning(load.dropped));
            return false;
        }
        return true;
    }
    void Verdict(const QString& document, const std::optional<QString>& message, bool exists) {
        if (message)
            Fail(document, *message);
        else
            Pass(document, exists ? "ok" : "not present");
    }
    bool Failed() const { return failed_; }

private:
    Io& io_;
    bool failed_ = false;
};

} // namespace

int Run_Check(const QStringList& args, Io& io) {
    if (!One_Argument(args, "check FOLDER", io)) return Exit_Usage;
    App_State state;
    if (!Open_Folder(args[0], state, io)) return Exit_Usage;
    const Language_Table& lang = state.Lang;
    Check_Report report(io);

    const QString par_gen = QStringLiteral("ParGen.xml");
    Par_Gen_Values values = Par_Gen_Defaults();
    if (const Status loaded = Load_Par_Gen_File(state.ParGen_File, values); !loaded)
        report.Fail(par_gen, lang.Message(loaded.Failure()));
    else
        report.Verdict(par_gen, Check_Par_Gen(values, lang), QFileInfo::exists(state.ParGen_File));

    const QString lora = QStringLiteral("LoRaWAN_SetAccess.xml");
    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(state.ParGen_File);
    LoRa_Access_Rules rules;
    const Rule_Document_Load lora_load =
        Read_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, LoRa_Data_Rows(limits.FPortFixed), rules);
    if (report.Usable(lora, lora_load)) report.Verdict(lora, Check_LoRa_Access(rules, limits, lang), lora_load.exists);

    const QString receive = QStringLiteral("CAN_Rec_Frames.xml");
    Rule_Rows rows;
    const Rule_Document_Load rec_load = Read_CAN_Rec_Frames(state.CAN_Rec_File, rows);
    if (report.Usable(receive, rec_load)) report.Verdict(receive, Check_CAN_Receive(rows, lang), rec_load.exists);

    const QString transmit = QStringLiteral("CAN_Send_Frames.xml");
    const Rule_Document_Load send_load = Read_CAN_Send_Frames(state.CAN_Send_File, rows);
    if (report.Usable(transmit, send_load))
        report.Verdict(transmit, Check_CAN_Transmit(rows, lang), send_load.exists);

    QString reason;
    if (Check_Config_LoraWAN(state, &reason))
        report.Pass(QStringLiteral("payload check"));
    else
        report.Fail(QStringLiteral("payload check"), reason.isEmpty() ? state.Txt(30) : reason);
    return report.Failed() ? Exit_Refused : Exit_Ok;
}

int Run_Build(const QStringList& args, Io& io) {
    if (!One_Argument(args, "build FOLDER", io)) return Exit_Usage;
    App_State state;
    if (!Open_Folder(args[0], state, io)) return Exit_Usage;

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
    Language_Table lang;
    lang.Set_Default_Lang();
    // Only an ordinary file of an image's size is read: a device or a pipe
    // given by mistake neither fills the memory nor blocks.
    const Result<QByteArray> image = Read_Bank_File(args[0]);
    if (!image) {
        io.err << "sw52l07-cli: " << lang.Message(image.Failure()) << "\n";
        return Exit_Usage;
    }
    QString error;
    const QString listing = List_Bank(image.Value(), error);
    if (!error.isEmpty()) {
        io.err << "sw52l07-cli: \"" << args[0] << "\": " << error << "\n";
        return Exit_Usage;
    }
    io.out << listing;
    return Exit_Ok;
}

} // namespace sw::cli
