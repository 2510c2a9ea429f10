#pragma once
// The replay of a recorded CAN log through a configuration's rules: what the
// gateway would do with the frames, in one pass over the log.
//
// The model: the data memory starts all 0. A data frame is taken by every
// receive rule with its identifier and identifier length; bytes 1 to the
// smaller of Dimension and the frame's length are written at their positions.
// After each frame or downlink, an uplink rule with On Change sends when a
// byte of its range changed value, and a transmit frame with OnChange is sent
// when one of its source positions did. On Timer uplinks send every Time s and
// On Timer transmit frames every Time ms from the first frame's time. A
// receive rule with a TimeOut reports once per outage when its frame has not
// come for TimeOut ms since its last arrival (or the first frame). On CMD is
// not modelled: a log holds no commands. At one instant, a frame comes first,
// then the downlinks, timeouts and timers due then, in that order.
#include "common/error.h"
#include "replay/can_log.h"
#include "replay/replay_rules.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sw {

// Entries of the messages about downlink files.
namespace Downlink_Entry {
inline constexpr int Bad_Line = 11010;     // "%1, line %2: not a downlink line (TIME RULE HEX): \"%3\""
inline constexpr int Unknown_Rule = 11011; // "%1, line %2: %3 is not the number of an enabled ..."
} // namespace Downlink_Entry

// A downlink the replay applies: at `offset_us` from the log's first frame,
// `bytes` into the range of downlink rule number `rule` (column N).
struct Replay_Downlink {
    std::int64_t offset_us = 0;
    int rule = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Replay_Downlink&) const = default;
};

// Reads a downlink file: one downlink a line, "TIME RULE HEX" (TIME in seconds
// from the log's first frame, with up to 6 decimals; RULE the number of an
// enabled downlink rule; HEX the bytes as hexadecimal pairs); blank lines and
// '#' comments are skipped. The downlinks come back in time order.
Result<std::vector<Replay_Downlink>> Read_Downlinks(const QByteArray& bytes, const QString& name,
                                                    const Replay_Rules& rules);

enum class Replay_Event_Kind { Uplink, Transmit, Timeout };
enum class Replay_Trigger { Timer, Change, None };

// One thing the gateway does.
struct Replay_Event {
    Replay_Event_Kind kind = Replay_Event_Kind::Uplink;
    Replay_Trigger trigger = Replay_Trigger::None;
    std::int64_t time_us = 0; // on the log's clock
    int rule = 0;             // column N of its rule
    int port = 0;             // uplinks: FPort
    std::uint32_t id = 0;     // transmit frames
    bool extended = false;
    std::vector<std::uint8_t> bytes; // an uplink's range, a transmit frame's data
};

struct Replay_Rule_Count {
    int number = 0;
    std::int64_t events = 0; // frames taken, uplinks or frames sent, downlinks applied
    std::int64_t on_timer = 0;
    std::int64_t on_change = 0;
    std::int64_t short_frames = 0; // receive rules: frames shorter than Dimension
    std::int64_t timeouts = 0;     // receive rules
};

// An identifier: bit 32 set for a 29-bit one.
using Can_Key = std::uint64_t;
inline Can_Key Key_Of(std::uint32_t id, bool extended) {
    return (extended ? (std::uint64_t{1} << 32) : 0) | id;
}

// The most identifiers the table of frames no rule takes counts one by one;
// frames of further identifiers are counted together.
inline constexpr std::size_t Max_Counted_Identifiers = 65536;

struct Replay_Summary {
    bool any_frame = false;
    std::int64_t first_us = 0; // the first frame's time
    std::int64_t end_us = 0;   // the end of the replay
    std::int64_t frames = 0;
    std::vector<Replay_Rule_Count> receive, transmit, uplink, downlink;
    std::map<Can_Key, std::int64_t> not_taken; // data frames no receive rule takes
    std::int64_t not_taken_other = 0;          // of identifiers past Max_Counted_Identifiers
    std::int64_t remote_frames = 0;
    std::int64_t fd_frames = 0;
    std::int64_t error_frames = 0;
    std::int64_t short_frames = 0;
    std::int64_t timeouts = 0;
    std::int64_t downlinks_after_end = 0;
    // When the timers stopped because the replay reached its most timer
    // events (a log that spans days with a timer of a few milliseconds).
    std::optional<std::int64_t> timers_stopped_us;
};

// The most timer events one replay makes: past them the timers stop, so that a
// log spanning weeks (or a time typed wrong) cannot keep the replay going for
// hours.
inline constexpr std::int64_t Max_Timer_Events = 10000000;

using Replay_Event_Sink = std::function<void(const Replay_Event&)>;

class Replay_Engine {
  public:
    // `on_event` (when given) receives every event in time order.
    Replay_Engine(const Replay_Rules& rules, std::vector<Replay_Downlink> downlinks,
                  Replay_Event_Sink on_event = {}, std::int64_t max_timer_events = Max_Timer_Events);
    ~Replay_Engine();
    Replay_Engine(const Replay_Engine&) = delete;
    Replay_Engine& operator=(const Replay_Engine&) = delete;

    // The next frame of the log (times never go back).
    void Feed(const Can_Frame& frame);
    // The timers, timeouts and downlinks due by `time_us` happen, as if the
    // next frame came just after it; the replay goes on. Nothing before the
    // first frame.
    void Run_Until(std::int64_t time_us);
    // Ends the replay at `end_us` (the last frame's time when not given): the
    // timers, timeouts and downlinks due by then happen.
    void Finish(std::optional<std::int64_t> end_us = std::nullopt);

    const Replay_Summary& Summary() const;
    // The data memory as it stands.
    const std::vector<std::uint8_t>& Memory() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace sw
