// sw52l07-cli update, run in the test process so that the echo client can be
// a fake where the system refuses ICMP sockets; echo requests go only to
// 127.0.0.1. A small script stands in for the updater.
#include "cli/cli_run.h"
#include "cli/update_command.h"
#include "core/lock_file.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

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

// How another process appears in the lock messages: this test program holds
// the lock in the tests below.
QString Held_By_This_Process() {
    return QStringLiteral("(%1, process %2 on ")
        .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
        .arg(QCoreApplication::applicationPid());
}

// One update on a thread of its own, as another sw52l07-cli would run it: its
// own runner and echo, its messages into a file flushed as they are written.
class Update_Thread {
  public:
    Update_Thread(const QStringList& args, const QString& workspace, const QString& err_path) {
        thread_.reset(QThread::create([this, args, workspace, err_path] {
            QFile err_file(err_path);
            if (!err_file.open(QIODevice::WriteOnly)) return;
            QTextStream o(&out_);
            QTextStream e(&err_file);
            Io io{o, e, {}};
            Fake_Echo_Client echo;
            echo.result.kind = Echo_Result::Kind::Reply;
            echo.result.bytes_received = 1024;
            Process_Runner runner;
            Ping_Pace pace;
            pace.attempt_ms = 20;
            pace.total_ms = 100;
            code_ = Run_Update(args, io, Update_Services{echo, runner, workspace, pace});
        }));
        thread_->start();
    }
    ~Update_Thread() { thread_->wait(); }
    Update_Thread(const Update_Thread&) = delete;
    Update_Thread& operator=(const Update_Thread&) = delete;

    bool Wait() { return thread_->wait(QDeadlineTimer(20000)); }
    int Code() const { return code_; }
    const QString& Out() const { return out_; }

  private:
    std::unique_ptr<QThread> thread_;
    QString out_;
    int code_ = -1;
};

// Two devices updated from one workspace at once: the second waits, naming the
// first, and starts only when the first has ended, so that each updater reads
// the operations file written for its own device.
TEST_F(Cli_Update, UpdatesFromOneWorkspaceTakeTurns) {
    // The updater notes its start and end, stays until the test lets it go,
    // then prints the device address of the operations file it reads.
    Write(QStringLiteral("Ethernet_Update.exe"),
          "#!/bin/sh\ndir=$(dirname \"$0\")\necho start >> \"$dir/turns\"\ni=0\n"
          "while [ ! -e \"$dir/go\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
          "grep -o 'IP_Address_Dev>[0-9.]*' \"$dir/Ethernet_Update.xml\"\necho end >> \"$dir/turns\"\n");
    const QString turns = ws.filePath(QStringLiteral("turns"));
    const QString second_err = ws.filePath(QStringLiteral("second.err"));

    Update_Thread first(Args(), ws.path(), ws.filePath(QStringLiteral("first.err")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(turns); }, 10000));
    Update_Thread second({folder, QStringLiteral("--ip"), QStringLiteral("127.0.0.2")}, ws.path(),
                         second_err);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(second_err).size() > 0; }, 10000));
    Write(QStringLiteral("go"), "");
    ASSERT_TRUE(first.Wait());
    ASSERT_TRUE(second.Wait());

    EXPECT_EQ(first.Code(), 0);
    EXPECT_EQ(second.Code(), 0);
    EXPECT_TRUE(first.Out().contains(QStringLiteral("IP_Address_Dev>127.0.0.1\n")))
        << first.Out().toStdString();
    EXPECT_FALSE(first.Out().contains(QStringLiteral("127.0.0.2"))) << first.Out().toStdString();
    EXPECT_TRUE(second.Out().contains(QStringLiteral("IP_Address_Dev>127.0.0.2\n")))
        << second.Out().toStdString();
    const QString waited = QString::fromUtf8(Read(QStringLiteral("second.err")));
    EXPECT_TRUE(
        waited.startsWith(QStringLiteral("sw52l07-cli: Another update from this workspace is running ") +
                          Held_By_This_Process()))
        << waited.toStdString();
    EXPECT_TRUE(waited.contains(QStringLiteral("waiting for it to end."))) << waited.toStdString();
    EXPECT_EQ(Read(QStringLiteral("turns")), QByteArray("start\nend\nstart\nend\n"));
    EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("Ethernet_Update.lock"))));
}

// With --no-wait an update refuses at once while another holds the workspace;
// a lock left by a process that is gone is taken over.
TEST_F(Cli_Update, NoWaitRefusesWhileAnotherRunsAndAStaleLockIsTakenOver) {
    const QString lock_path = ws.filePath(QStringLiteral("Ethernet_Update.lock"));
    {
        Lock_File running(lock_path);
        ASSERT_TRUE(running.Take());
        // However long ago it was taken: an update may run for minutes.
        QFile held(lock_path);
        ASSERT_TRUE(held.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            held.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        held.close();
        EXPECT_EQ(Run(Args({QStringLiteral("--no-wait")})), 2);
        EXPECT_TRUE(err.contains(Held_By_This_Process())) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("this update is not started"))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("Ethernet_Update.xml"))));
        EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("seen.xml"))));
    }

    // The lock of a process that has ended: as this process writes it, with the
    // number of a finished child in place of its own.
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(child.waitForStarted(10000));
    const qint64 gone = child.processId();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_GT(gone, 0);
    QByteArray left;
    {
        Lock_File taken(lock_path);
        ASSERT_TRUE(taken.Take());
        QFile f(lock_path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        left = f.readAll();
    }
    const QByteArray own = QByteArray::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(left.startsWith(own + '\n'));
    // And one that names nobody: its maker was killed before writing its name.
    for (const QByteArray& stale : {left.replace(0, own.size(), QByteArray::number(gone)), QByteArray()}) {
        SCOPED_TRACE(stale.isEmpty() ? "empty" : "ended process");
        QFile::remove(ws.filePath(QStringLiteral("seen.xml")));
        Write(QStringLiteral("Ethernet_Update.lock"), stale);
        QFile made(lock_path);
        ASSERT_TRUE(made.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            made.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        made.close();
        EXPECT_EQ(Run(Args({QStringLiteral("--no-wait")})), 0) << err.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_TRUE(Read(QStringLiteral("seen.xml")).contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
        EXPECT_FALSE(QFileInfo::exists(lock_path));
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
