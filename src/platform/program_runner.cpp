#include "platform/program_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace sw {

Process_Runner::~Process_Runner() {
    Reap_Abandoned();
}

void Process_Runner::Reap_Abandoned() {
    std::erase_if(abandoned_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Process_Runner::Start_Program(const QString& program, const QString& parameter, bool /*hidden*/) {
    Reap_Abandoned();
    last_ended_ = false;

    std::vector<QByteArray> args;
    args.push_back(QFile::encodeName(program));
    for (const QString& a : QProcess::splitCommand(parameter))
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r == pid || r < 0) {
            QThread::msleep(10);
            last_ended_ = true;
            return;
        }
        if (clock.elapsed() >= limit_ms_) {
            abandoned_.push_back(pid);
            return;
        }
        QThread::msleep(10);
    }
}

} // namespace sw
