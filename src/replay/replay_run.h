#pragma once
// A replay as a window runs it: the whole log at once, with progress and a way
// to stop, the events kept for a timeline; and the data memory just before and
// just after a chosen instant.
#include "replay/replay_engine.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace sw {

namespace Replay_Run_Entry {
inline constexpr int Cancelled = 11068; // "The replay was cancelled."
} // namespace Replay_Run_Entry

struct Replay_Run {
    Replay_Summary summary;
    std::vector<Replay_Event> events; // in time order, at most the number asked for
    std::int64_t events_not_kept = 0;
};

// Called every few thousand frames with the frames read so far; false stops
// the replay.
using Replay_Progress = std::function<bool(std::int64_t frames)>;

// Replays the log `log` (named `name` in messages) through `rules` with the
// downlinks, keeping at most `max_events` events. A bad line of the log is the
// failure; so is a stop asked by `progress` (Replay_Run_Entry::Cancelled).
Result<Replay_Run> Run_Replay_Log(const QByteArray& log, const QString& name, const Replay_Rules& rules,
                                  const std::vector<Replay_Downlink>& downlinks, std::size_t max_events,
                                  const Replay_Progress& progress = {});

// The data memory just before anything happens at `at_us` (on the log's
// clock) and just after everything that happens then: a frame's bytes, a
// downlink's.
struct Replay_Moment {
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};
Result<Replay_Moment> Replay_Memory_At(const QByteArray& log, const QString& name, const Replay_Rules& rules,
                                       const std::vector<Replay_Downlink>& downlinks, std::int64_t at_us);

} // namespace sw
