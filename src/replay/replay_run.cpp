#include "replay/replay_run.h"

namespace sw {

namespace {

// Frames between two calls of the progress function.
constexpr std::int64_t Progress_Every = 4096;

} // namespace

Result<Replay_Run> Run_Replay_Log(const QByteArray& log, const QString& name, const Replay_Rules& rules,
                                  const std::vector<Replay_Downlink>& downlinks, std::size_t max_events,
                                  const Replay_Progress& progress) {
    Replay_Run run;
    Replay_Engine engine(rules, downlinks, [&run, max_events](const Replay_Event& e) {
        if (run.events.size() < max_events)
            run.events.push_back(e);
        else
            ++run.events_not_kept;
    });
    std::int64_t frames = 0;
    const Status read = Read_Can_Log(log, name, [&](const Can_Frame& f) {
        engine.Feed(f);
        if (++frames % Progress_Every == 0 && progress && !progress(frames))
            return Status(Make_Error(Replay_Run_Entry::Cancelled));
        return Status();
    });
    if (!read) return read.Failure();
    engine.Finish();
    run.summary = engine.Summary();
    return run;
}

Result<Replay_Moment> Replay_Memory_At(const QByteArray& log, const QString& name, const Replay_Rules& rules,
                                       const std::vector<Replay_Downlink>& downlinks, std::int64_t at_us) {
    // One pass: the memory just before the instant is taken at its first
    // frame (or at the end of the log), the one just after once every frame
    // of the instant is in and what falls due then has happened.
    Replay_Engine engine(rules, downlinks);
    Replay_Moment moment;
    bool before_taken = false;
    const auto take_before = [&] {
        engine.Run_Until(at_us - 1);
        moment.before = engine.Memory();
        before_taken = true;
    };
    bool any = false;
    // The reading stops at the first frame past the instant: a failure of its
    // own that is not passed on.
    bool past = false;
    const Status read = Read_Can_Log(log, name, [&](const Can_Frame& f) {
        if (f.time_us > at_us) {
            past = true;
            return Status(Make_Error(Replay_Run_Entry::Cancelled));
        }
        if (f.time_us == at_us && !before_taken) take_before();
        any = true;
        engine.Feed(f);
        return Status();
    });
    if (!read && !past) return read.Failure();
    if (!before_taken) take_before();
    if (any) engine.Finish(at_us);
    moment.after = engine.Memory();
    return moment;
}

} // namespace sw
