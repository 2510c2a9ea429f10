#include "replay/replay_run.h"

namespace sw {

namespace {

// Frames between two calls of the progress function.
constexpr std::int64_t Progress_Every = 4096;

// The memory after every frame before `end_us` (or up to it, `inclusive`)
// and everything else due by then.
Result<std::vector<std::uint8_t>> Memory_Until(const QByteArray& log, const QString& name,
                                               const Replay_Rules& rules,
                                               const std::vector<Replay_Downlink>& downlinks,
                                               std::int64_t end_us, bool inclusive) {
    Replay_Engine engine(rules, downlinks);
    bool any = false;
    // The reading stops at the first frame past the instant: a failure of its
    // own that is not passed on.
    bool past = false;
    const Status read = Read_Can_Log(log, name, [&](const Can_Frame& f) {
        if (inclusive ? f.time_us > end_us : f.time_us >= end_us) {
            past = true;
            return Status(Make_Error(Replay_Run_Entry::Cancelled));
        }
        any = true;
        engine.Feed(f);
        return Status();
    });
    if (!read && !past) return read.Failure();
    if (any) engine.Finish(inclusive ? end_us : end_us - 1);
    return engine.Memory();
}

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
    Result<std::vector<std::uint8_t>> before = Memory_Until(log, name, rules, downlinks, at_us, false);
    if (!before) return before.Failure();
    Result<std::vector<std::uint8_t>> after = Memory_Until(log, name, rules, downlinks, at_us, true);
    if (!after) return after.Failure();
    return Replay_Moment{std::move(before).Value(), std::move(after).Value()};
}

} // namespace sw
