// The program runner with real programs: output and exit status, a program
// that cannot start, the limit, and reaping in every case.
#include "platform/program_runner.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>

namespace sw {
namespace {

QString Write_Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

pid_t Pid_Of(const QTemporaryDir& dir) {
    QFile f(dir.filePath(QStringLiteral("pid")));
    return f.open(QIODevice::ReadOnly) ? static_cast<pid_t>(f.readAll().trimmed().toInt()) : 0;
}

// Gone from the process table: ended and reaped (a zombie still takes signal 0).
bool Reaped(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(Process_Runner, PassesOutputOnAndReportsHowTheProgramEnded) {
    const struct {
        const char* name;
        QByteArray body;
        Program_End::Kind kind;
        int code;
        QByteArray output; // what the program wrote, standard output and error together
    } cases[] = {
        {"exit 0", "echo one\nsleep 0.1\necho two >&2\nprintf '%s|' \"$@\"\n", Program_End::Kind::Exited, 0,
         "one\ntwo\na|b c|"},
        {"exit 3", "echo failing\nexit 3\n", Program_End::Kind::Exited, 3, "failing\n"},
        {"signal", "echo bye\nkill -9 $$\n", Program_End::Kind::Crashed, SIGKILL, "bye\n"},
        {"much output", "head -c 300000 /dev/zero | tr '\\0' x\n", Program_End::Kind::Exited, 0,
         QByteArray(300000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString script = Write_Script(dir, QStringLiteral("updater.sh"), c.body);
        Process_Runner runner;
        QByteArray output;
        const Program_End end = Run_Program(runner, script, {QStringLiteral("a"), QStringLiteral("b c")},
                                            10000, [&](const QByteArray& bytes) { output += bytes; });
        EXPECT_EQ(end.kind, c.kind);
        EXPECT_EQ(end.code, c.code);
        EXPECT_EQ(output.size(), c.output.size());
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(runner.Unreaped(), 0);
        EXPECT_TRUE(Reaped(Pid_Of(dir)));
    }
}

// Output is passed on in bounded pieces, so a program that writes without pause
// cannot hold the event loop; what is still in the pipe when the program has
// ended is all passed on before its end, however many pieces it takes.
TEST(Process_Runner, OutputLeftInThePipeAtTheEndIsPassedOnInBoundedPieces) {
    QTemporaryDir dir;
    const QString script =
        Write_Script(dir, QStringLiteral("burst.sh"), "head -c 60000 /dev/zero | tr '\\0' x\n");
    Process_Runner runner;
    QByteArray output;
    qsizetype largest = 0;
    const Program_End end = Run_Program(runner, script, {}, 10000, [&](const QByteArray& bytes) {
        if (output.isEmpty()) {
            // The rest is written while the first piece is taken: the program
            // has ended (not yet reaped) before the runner reads on.
            siginfo_t info{};
            while (::waitid(P_PID, static_cast<id_t>(Pid_Of(dir)), &info, WEXITED | WNOWAIT) < 0 &&
                   errno == EINTR) {
            }
        }
        output += bytes;
        largest = std::max(largest, bytes.size());
    });
    EXPECT_EQ(end.kind, Program_End::Kind::Exited);
    EXPECT_EQ(output.size(), 60000);
    EXPECT_TRUE(output == QByteArray(60000, 'x'));
    EXPECT_LE(largest, 16 * 1024);
}

// The updater starts in the folder it is given (the workspace, which holds the
// operations file), not in the configurator's own.
TEST(Process_Runner, ProgramStartsInTheFolderItIsGiven) {
    QTemporaryDir dir;
    QTemporaryDir folder;
    const QString script = Write_Script(dir, QStringLiteral("where.sh"), "pwd -P\n");
    Process_Runner runner;
    QByteArray output;
    const Program_End end = Run_Program(
        runner, script, {}, 10000, [&](const QByteArray& bytes) { output += bytes; }, folder.path());
    EXPECT_EQ(end.kind, Program_End::Kind::Exited);
    EXPECT_EQ(QString::fromLocal8Bit(output.trimmed()), QFileInfo(folder.path()).canonicalFilePath());
}

TEST(Process_Runner, ProgramThatCannotStartIsReportedFromTheEventLoop) {
    QTemporaryDir dir;
    const QString not_executable = dir.filePath(QStringLiteral("plain.txt"));
    QFile f(not_executable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 5\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    for (const QString& program :
         {dir.filePath(QStringLiteral("Ethernet_Update.exe")), not_executable, dir.path()}) {
        SCOPED_TRACE(program.toStdString());
        Process_Runner runner;
        std::optional<Program_End> end;
        Program_Runner::Watch watch;
        watch.ended = [&](const Program_End& e) { end = e; };
        runner.Start(program, {}, 5000, std::move(watch));
        EXPECT_FALSE(end.has_value()); // never from within Start
        ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, 5000));
        EXPECT_EQ(end->kind, Program_End::Kind::Not_Started);
        EXPECT_FALSE(end->reason.isEmpty());
    }
}

TEST(Process_Runner, LimitLeavesTheProgramRunningAndItIsReapedWhenItEnds) {
    QTemporaryDir dir;
    const QString script =
        Write_Script(dir, QStringLiteral("slow.sh"), "echo early\nsleep 0.5\necho late\nexit 4\n");
    Process_Runner runner;
    QByteArray output;
    int ends = 0;
    Program_Runner::Watch watch;
    watch.output = [&](const QByteArray& bytes) { output += bytes; };
    watch.ended = [&](const Program_End& e) {
        ++ends;
        EXPECT_EQ(e.kind, Program_End::Kind::Still_Running);
    };
    runner.Start(script, {}, 50, std::move(watch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 5000));
    const pid_t pid = Pid_Of(dir);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the program goes on running after the limit";
    EXPECT_EQ(runner.Unreaped(), 1);

    // Its end is not reported, what it writes later is dropped, and it leaves no zombie.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.Unreaped() == 0; }, 5000));
    EXPECT_TRUE(Reaped(pid));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(output, QByteArray("early\n"));
}

// The end of a program may be told in a message box, whose own event loop runs
// while the ended program's watch is still there: it must not keep waking it.
TEST(Process_Runner, EndedProgramLeavesTheEventLoopIdleWhileItsEndIsShown) {
    QTemporaryDir dir;
    const QString script = Write_Script(dir, QStringLiteral("quick.sh"), "echo done\n");
    Process_Runner runner;
    std::optional<double> busy; // processor time used while the end is shown, as a share
    Program_Runner::Watch watch;
    watch.ended = [&](const Program_End&) {
        const auto cpu = [] {
            timespec t{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        };
        const double start = cpu();
        QEventLoop shown;
        QTimer::singleShot(400, &shown, &QEventLoop::quit);
        shown.exec();
        busy = (cpu() - start) / 0.4;
    };
    runner.Start(script, {}, 10000, std::move(watch));
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.has_value(); }, 5000));
    EXPECT_LT(*busy, 0.25);
}

TEST(Process_Runner, ProgramOutlivingTheRunnerIsStillReaped) {
    QTemporaryDir dir;
    const QString script = Write_Script(dir, QStringLiteral("slow.sh"), "sleep 0.3\n");
    auto runner = std::make_unique<Process_Runner>();
    runner->Start(script, {}, 10000, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pid_Of(dir) > 0; }, 5000));
    const pid_t pid = Pid_Of(dir);
    runner.reset(); // the configurator closes first
    EXPECT_EQ(::kill(pid, 0), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Reaped(pid); }, 5000));
}

} // namespace
} // namespace sw
