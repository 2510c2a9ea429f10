#pragma once
#include "core/platform.h"

#include <sys/types.h>
#include <vector>

namespace sw {

// Starts a program directly (no shell), in the current folder, and polls every
// 10 ms until it ends or `limit_ms` has passed; after the limit the program goes
// on running on its own. Nothing is reported: not a failed start, not the exit
// code, not the time-out. `parameter` is split into arguments like a command
// line; `hidden` (run without a window) has no meaning for programs on this system.
class Process_Runner : public Program_Runner {
  public:
    explicit Process_Runner(int limit_ms = 150000) : limit_ms_(limit_ms) {}
    ~Process_Runner() override;
    void Start_Program(const QString& program, const QString& parameter, bool hidden) override;

    // For tests: whether the last started program was seen to end.
    bool Last_Ended() const { return last_ended_; }

  private:
    void Reap_Abandoned();

    int limit_ms_;
    bool last_ended_ = false;
    std::vector<pid_t> abandoned_; // programs that outlived the limit
};

} // namespace sw
