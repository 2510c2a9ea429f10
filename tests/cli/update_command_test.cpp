// sw52l07-cli update, run in the test process so that the echo client can be
// a fake where the system refuses ICMP sockets; echo requests go only to
// 127.0.0.1. A small script stands in for the updater.
#include "cli/cli_run.h"
#include "cli/update_command.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

using cli::Io;
using cli::Run_Update;
using cli::Update_Services;

class Cli_Update : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ws.isValid());
        folder = ws.filePath(QStringLiteral("PROJECTS/Plant1"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + n), folder + u'/' + n));
        }
        Write(QStringLiteral("MASTER/Sim52L07.sim"), "firmware");
        Updater("exit 0");
        // The real echo where the system allows it, else a fake that answers.
        const Echo_Result probe = Echo_Once(icmp, QStringLiteral("127.0.0.1"), "probe", 1000);
        use_icmp = probe.kind == Echo_Result::Kind::Reply;
        fake.result.kind = Echo_Result::Kind::Reply;
        fake.result.bytes_received = 1024;
    }

    void Write(const QString& relative, const QByteArray& bytes) {
        const QString path = ws.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray Read(const QString& relative) const {
        QFile f(ws.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The stand-in updater beside the "executable": it writes to both streams,
    // keeps the operations file it was given, then ends with `last_line`.
    void Updater(const char* last_line) {
        Write(
            QStringLiteral("Ethernet_Update.exe"),
            QByteArray("#!/bin/sh\ndir=$(dirname \"$0\")\ncp \"$dir/Ethernet_Update.xml\" \"$dir/seen.xml\"\n"
                       "echo 'updater: connecting'\nsleep 0.1\necho 'updater: writing' >&2\n") +
                last_line + "\n");
    }

    int Run(const QStringList& args, Echo_Client* echo = nullptr, const QString& workspace = {}) {
        out.clear();
        err.clear();
        QTextStream o(&out);
        QTextStream e(&err);
        Io io{o, e, workspace};
        Echo_Client& client = echo ? *echo : use_icmp ? static_cast<Echo_Client&>(icmp) : fake;
        Ping_Pace pace;
        pace.attempt_ms = 20;
        pace.total_ms = 100;
        const int code = Run_Update(args, io, Update_Services{client, runner, ws.path(), pace});
        o.flush();
        e.flush();
        return code;
    }
    QStringList Args(const QStringList& more = {}) const {
        return QStringList{folder, QStringLiteral("--ip"), QStringLiteral("127.0.0.1")} + more;
    }

    QTemporaryDir ws;
    QString folder;
    Icmp_Echo_Client icmp;
    Fake_Echo_Client fake;
    bool use_icmp = false;
    Process_Runner runner;
    QString out, err;
};

TEST_F(Cli_Update, RunsTheWholeUpdateAndPassesTheUpdatersExitStatusOn) {
    const struct {
        const char* last_line;
        int exit_code;
        const char* told; // on standard error
    } cases[] = {
        {"exit 0", 0, nullptr},
        {"exit 3", 3, "exit status 3"},
        {"kill -KILL $$", 128 + 9, "signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last_line);
        QFile::remove(ws.filePath(QStringLiteral("seen.xml")));
        Updater(c.last_line);
        EXPECT_EQ(Run(Args({QStringLiteral("--option"), QStringLiteral("config"),
                            QStringLiteral("--no-read-back")})),
                  c.exit_code)
            << err.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("bank2.bin (40960 bytes)"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("updater: connecting\nupdater: writing\n")))
            << out.toStdString();
        if (c.told) {
            EXPECT_TRUE(err.contains(QLatin1String(c.told))) << err.toStdString();
        } else {
            EXPECT_TRUE(out.contains(QStringLiteral("The updater finished (exit status 0).")))
                << out.toStdString();
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
        const QByteArray seen = Read(QStringLiteral("seen.xml"));
        EXPECT_EQ(seen, Read(QStringLiteral("Ethernet_Update.xml")));
        EXPECT_TRUE(seen.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
        EXPECT_EQ(seen.count("<Operation>"), 2);
        EXPECT_TRUE(seen.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
        EXPECT_FALSE(seen.contains("Sim52L07.sim"));
    }
    EXPECT_EQ(runner.Unreaped(), 0);
}

TEST_F(Cli_Update, DeviceNotFoundIsRefusedBeforeAnythingIsSent) {
    Fake_Echo_Client silent;
    silent.result.kind = Echo_Result::Kind::Timeout;
    EXPECT_EQ(Run(Args(), &silent), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Device Not Found!"))) << err.toStdString();
    EXPECT_FALSE(silent.hosts.isEmpty());
    EXPECT_EQ(silent.hosts.first(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(silent.data.front().size(), 1024);
    EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("Ethernet_Update.xml"))));
    EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("seen.xml"))));
}

// An echo that cannot be sent, or whose reply cannot be received, is an error
// of this machine, not a refusal: exit 2 with the client's reason, and nothing
// written.
TEST_F(Cli_Update, PingThatCannotBeSentGivesTheReason) {
    for (const bool when_receiving : {false, true}) {
        SCOPED_TRACE(when_receiving ? "receiving" : "sending");
        Fake_Echo_Client broken;
        broken.result.kind = Echo_Result::Kind::Error;
        broken.result.error =
            Make_Error(10720, QStringLiteral("127.0.0.1"), QStringLiteral("no route")); // "Cannot send ..."
        broken.error_received = when_receiving;
        EXPECT_EQ(Run(Args(), &broken), 2);
        EXPECT_TRUE(err.contains(QStringLiteral("(Cannot send an echo request to 127.0.0.1: no route)")))
            << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("Ethernet_Update.xml"))));
    }
}

TEST_F(Cli_Update, UsageAndMissingPiecesAreErrorsWithNothingStarted) {
    const struct {
        const char* name;
        QStringList args;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"no address", {folder}, {}, "--ip"},
        {"address of three parts", {folder, "--ip", "127.0.1"}, {}, "not an IPv4 address"},
        {"unknown option", Args({"--option", "everything"}), {}, "unknown update option"},
        {"two folders", Args({folder}), {}, "unexpected argument"},
        {"firmware missing", Args({"--option", "firmware"}),
         [&] { QFile::remove(ws.filePath(QStringLiteral("MASTER/Sim52L07.sim"))); }, "Sim52L07.sim"},
        {"updater given that does not exist",
         Args({"--updater", ws.filePath(QStringLiteral("none.exe"))}),
         {},
         "none.exe"},
        {"default updater missing", Args(),
         [&] { QFile::remove(ws.filePath(QStringLiteral("Ethernet_Update.exe"))); }, "Ethernet_Update.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spoil) c.spoil();
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("Ethernet_Update.xml"))));
        EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("seen.xml"))));
    }
}

// The updater chosen in the configurator's options is the one run.
TEST_F(Cli_Update, UpdaterChosenInTheSettingsIsUsed) {
    Write(QStringLiteral("vendor/updater.sh"), "#!/bin/sh\necho vendor updater\n");
    Write(QStringLiteral("Tessera.xml"), "<Conf_Settings><lastupdater><program>" +
                                             ws.filePath(QStringLiteral("vendor/updater.sh")).toUtf8() +
                                             "</program></lastupdater></Conf_Settings>");
    EXPECT_EQ(Run(Args()), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("vendor updater\n"))) << out.toStdString();
}

// --updater wins over the settings, also when --workspace has them read for
// the messages' language.
TEST_F(Cli_Update, UpdaterGivenWinsOverTheWorkspaceSettings) {
    Write(QStringLiteral("vendor/updater.sh"), "#!/bin/sh\necho vendor updater\n");
    Write(QStringLiteral("given.sh"), "#!/bin/sh\necho given updater\n");
    Write(QStringLiteral("Tessera.xml"), "<Conf_Settings><lastupdater><program>" +
                                             ws.filePath(QStringLiteral("vendor/updater.sh")).toUtf8() +
                                             "</program></lastupdater></Conf_Settings>");
    for (const QString& workspace : {QString(), ws.path()}) {
        SCOPED_TRACE(workspace.toStdString());
        EXPECT_EQ(Run(Args({QStringLiteral("--updater"), ws.filePath(QStringLiteral("given.sh"))}), nullptr,
                      workspace),
                  0)
            << err.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("given updater\n"))) << out.toStdString();
    }
}

TEST(Cli_Update_Binary, IsListedAndRefusesAMissingAddress) {
    const Run_Result help = Run_Cli({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("update FOLDER --ip A.B.C.D"))) << help.out.toStdString();
    const Run_Result r = Run_Cli({QStringLiteral("update"), QDir::tempPath()});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--ip"))) << r.err.toStdString();
}

} // namespace
} // namespace sw::test
