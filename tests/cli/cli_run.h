#pragma once
// Runs the built sw52l07-cli as a process, as a script would.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sw::test {

struct Run_Result {
    int exit_code = -1; // -1: the process did not finish normally within the time
    QString out;
    QString err;
};

inline Run_Result Run_Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SW52L07_CLI), args);
    Run_Result r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exit_code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace sw::test
