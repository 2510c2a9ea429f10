#include "platform/program_runner.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sw {

namespace {

QString Errno_Text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

int Open_Process_Descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// The most output passed on at once.
constexpr qsizetype Output_Slice = qsizetype{16} * 1024;

// One started program, from its start until it is reaped.
class Run : public QObject {
  public:
    Run(QObject* parent, pid_t pid, int output_fd, int limit_ms, Program_Runner::Watch watch)
        : QObject(parent), pid_(pid), output_fd_(output_fd), watch_(std::move(watch)) {
        ::fcntl(output_fd_, F_SETFL, ::fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
        output_ = new QSocketNotifier(output_fd_, QSocketNotifier::Read, this);
        connect(output_, &QSocketNotifier::activated, this, [this] { Read_Output(); });

        limit_ = new QTimer(this);
        limit_->setSingleShot(true);
        connect(limit_, &QTimer::timeout, this, [this] {
            Program_End end;
            end.kind = Program_End::Kind::Still_Running;
            Report(end);
        });
        limit_->start(std::max(limit_ms, 0));

        process_fd_ = Open_Process_Descriptor(pid_);
        if (process_fd_ >= 0) {
            auto* ended = new QSocketNotifier(process_fd_, QSocketNotifier::Read, this);
            connect(ended, &QSocketNotifier::activated, this, [this] { Try_Reap(); });
            ended_ = ended;
        } else {
            // Kernels before 5.3 have no process descriptors: look now and then.
            auto* look = new QTimer(this);
            connect(look, &QTimer::timeout, this, [this] { Try_Reap(); });
            look->start(100);
            look_ = look;
        }
    }

    ~Run() override {
        if (output_fd_ >= 0) ::close(output_fd_);
        if (process_fd_ >= 0) ::close(process_fd_);
        if (!reaped_) {
            // The runner goes first: a thread waits for the program, which goes on.
            std::thread([pid = pid_] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool Reaped() const { return reaped_; }

  private:
    // Reads at most `most` bytes, passing each read on (at most Output_Slice).
    // A program that writes without pause would otherwise keep the event loop
    // here: the notifier comes again for the rest, after timers and paints.
    void Read_Output(qsizetype most = Output_Slice) {
        QByteArray chunk;
        while (most > 0) {
            chunk.resize(std::min(most, Output_Slice));
            const ssize_t got = ::read(output_fd_, chunk.data(), static_cast<size_t>(chunk.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) { // nothing more for now, or (0) every writer closed the pipe
                if (got == 0) output_->setEnabled(false);
                return;
            }
            most -= got;
            chunk.truncate(got);
            if (!reported_ && watch_.output) watch_.output(chunk);
        }
    }

    void Try_Reap() {
        if (reaped_) return;
        int status = 0;
        pid_t r = 0;
        do
            r = ::waitpid(pid_, &status, WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == 0) return;
        reaped_ = true;
        // The descriptor of an ended program stays readable: its watch would
        // wake every event loop (a message box telling the end) until the
        // deferred deletion.
        if (ended_) ended_->setEnabled(false);
        if (look_) look_->stop();
        // What the program wrote before its end is passed on before the end:
        // no more than the pipe holds.
        if (output_->isEnabled()) Read_Output(Pipe_Capacity());
        Program_End end;
        if (r < 0) {
            end.kind = Program_End::Kind::Crashed; // someone else reaped it: the status is lost
            end.code = 0;
        } else if (WIFEXITED(status)) {
            end.kind = Program_End::Kind::Exited;
            end.code = WEXITSTATUS(status);
        } else {
            end.kind = Program_End::Kind::Crashed;
            end.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        Report(end);
        deleteLater();
    }

    void Report(const Program_End& end) {
        if (reported_) return;
        reported_ = true;
        limit_->stop();
        if (watch_.ended) watch_.ended(end);
    }

    qsizetype Pipe_Capacity() const {
        const int capacity = ::fcntl(output_fd_, F_GETPIPE_SZ);
        return capacity > 0 ? capacity : Output_Slice;
    }

    pid_t pid_;
    int output_fd_;
    int process_fd_ = -1;
    bool reaped_ = false;
    bool reported_ = false;
    Program_Runner::Watch watch_;
    QSocketNotifier* output_;
    QTimer* limit_;
    QSocketNotifier* ended_ = nullptr; // the process descriptor's watch, or
    QTimer* look_ = nullptr;           // the look now and then without one
};

} // namespace

Process_Runner::Process_Runner() {
    // Inherited by every program started: see the class comment.
    ::signal(SIGPIPE, SIG_IGN);
}

Process_Runner::~Process_Runner() = default;

int Process_Runner::Unreaped() const {
    int n = 0;
    for (const Run* run : findChildren<Run*>(QString(), Qt::FindDirectChildrenOnly))
        if (!run->Reaped()) ++n;
    return n;
}

void Process_Runner::Start(const QString& program, const QStringList& arguments, int limit_ms, Watch watch) {
    auto not_started = [this, &watch](const QString& reason) {
        Program_End end;
        end.kind = Program_End::Kind::Not_Started;
        end.reason = reason;
        QTimer::singleShot(0, this, [ended = std::move(watch.ended), end] {
            if (ended) ended(end);
        });
    };

    std::vector<QByteArray> args;
    args.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::array<int, 2> pipe_fds{};
    if (::pipe2(pipe_fds.data(), O_CLOEXEC) != 0) return not_started(Errno_Text(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    const QByteArray folder = QFile::encodeName(watch.folder);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe_fds[1]);
    if (failed != 0) {
        ::close(pipe_fds[0]);
        return not_started(Errno_Text(failed));
    }
    new Run(this, pid, pipe_fds[0], limit_ms, std::move(watch));
}

} // namespace sw
