// Start_Program with real programs: a short script, a missing program, and one
// that outlives the runner's limit.
#include "platform/program_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace sw {
namespace {

QString Write_Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Start_Program, RunsAShortProgramWithItsParametersAndWaitsForIt) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("seen.txt"));
    const QString script = Write_Script(dir, QStringLiteral("updater.sh"),
                                        "sleep 0.2\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/seen.txt\"\n");
    Process_Runner runner(5000);
    QElapsedTimer clock;
    clock.start();
    runner.Start_Program(script, QStringLiteral("one \"two words\""), false);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_TRUE(runner.Last_Ended());
    EXPECT_EQ(Read(out), QByteArray("one|two words|"));
}

TEST(Start_Program, ProgramThatCannotStartReturnsAtOnce) {
    QTemporaryDir dir;
    const QString not_executable = dir.filePath(QStringLiteral("plain.txt"));
    QFile f(not_executable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 5\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    for (const QString& program :
         {dir.filePath(QStringLiteral("Ethernet_Update.exe")), not_executable, dir.path()}) {
        Process_Runner runner(5000);
        QElapsedTimer clock;
        clock.start();
        runner.Start_Program(program, QString(), false);
        EXPECT_LT(clock.elapsed(), 1000) << program.toStdString();
        EXPECT_FALSE(runner.Last_Ended()) << program.toStdString();
    }
}

TEST(Start_Program, StopsWaitingAtTheLimitAndLeavesTheProgramRunning) {
    QTemporaryDir dir;
    const QString pid_file = dir.filePath(QStringLiteral("pid"));
    const QString script =
        Write_Script(dir, QStringLiteral("slow.sh"), "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n");
    Process_Runner runner(400);
    QElapsedTimer clock;
    clock.start();
    runner.Start_Program(script, QString(), true);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 400);
    EXPECT_LT(waited, 3000);
    EXPECT_FALSE(runner.Last_Ended());

    const pid_t pid = Read(pid_file).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the program goes on running after the limit";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace
} // namespace sw
