#pragma once
// The real program runner: posix_spawn, a pipe for the program's output and a
// process descriptor for its end, both watched by the event loop.
#include "core/platform.h"

#include <QObject>

namespace sw {

// Starts a program directly (no shell) with its standard input on /dev/null and
// its standard output and error on one pipe. The end of the program is seen
// through a process descriptor (pidfd), so nothing polls. Every program is
// reaped when it ends: after the limit as well (its output is then read and
// dropped, so that it never blocks on a full pipe), and after the runner is
// gone, by a thread of its own. Programs inherit SIGPIPE ignored, so one that
// writes after the configurator ended gets an error instead of being killed.
class Process_Runner : public QObject, public Program_Runner {
    Q_OBJECT
  public:
    Process_Runner();
    ~Process_Runner() override;
    void Start(const QString& program, const QStringList& arguments, int limit_ms, Watch watch) override;

    // Started programs not reaped yet.
    int Unreaped() const;
};

} // namespace sw
