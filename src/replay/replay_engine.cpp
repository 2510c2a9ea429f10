/*
 * Reads downlink files into downlinks sorted by time, then replays a CAN log through the rules,
 * one frame at a time, keeping the whole replay in one State. The first frame fixes the replay's
 * start: it queues the timers, the receive timeouts and the first downlink in a min-heap ordered
 * by time, kind and index. Each frame or downlink is a step: Begin_Step gives it a fresh number,
 * Write records each position's value from before the step, and End_Step fires the On Change rules
 * whose positions end the step with a different value. Feed, Run_Until and Finish drain the heap
 * up to a time, and every event is counted in the summary whether or not a sink is given.
 */
#include "replay/replay_engine.h"
#include "common/shown_value.h"
#include "replay/log_text.h"

#include <algorithm>
#include <queue>
#include <string_view>
#include <unordered_map>

namespace sw {

namespace {

// Accepts 1 to 6 decimal digits and nothing else (no sign, no blanks), so the result is at most
// 999999 and fits an int; "042" gives 42.
bool Parse_Rule_Number(std::string_view t, int& n) {
    if (t.empty() || t.size() > 6) return false;
    n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// Runs of blanks, as Blank decides, separate tokens and never make empty ones: "  2.5   3 0A"
// gives three tokens, and an all-blank line gives none.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i]))
            ++i;
        const std::size_t from = i;
        while (i < line.size() && !Blank(line[i]))
            ++i;
        if (i > from) tokens.push_back(line.substr(from, i - from));
    }
    return tokens;
}

// A downlink holds at most the 65535 bytes a Num. Byte can count.
constexpr std::size_t Max_Downlink_Hex = std::size_t{2} * 65535;

} // namespace

Result<std::vector<Replay_Downlink>> Read_Downlinks(const QByteArray& bytes, const QString& name,
                                                    const Replay_Rules& rules) {
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::vector<Replay_Downlink> downlinks;
    std::size_t from = 0;
    // Lines are numbered from 1 for the messages; a last line without a newline is still read, and
    // a file ending in a newline gives no extra empty line, because `from` then equals the size.
    for (qint64 number = 1; from < all.size(); ++number) {
        std::size_t end = all.find('\n', from);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(from, end - from);
        from = end + 1;
        // Dropping a trailing CR lets files with CRLF line ends parse like LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> t = Tokens(line);
        // A token is never empty, so front() is valid; only a first token that starts with '#'
        // marks a comment line.
        if (t.empty() || t[0].front() == '#') continue;
        const QString at = QString::number(number);
        Replay_Downlink d;
        // A good line has exactly three tokens and an even number of hex digits, at most two per
        // byte of the 65535 allowed; since the third token is not empty, a downlink holds at least
        // one byte.
        bool ok = t.size() == 3 && Parse_Seconds(t[0], d.offset_us) && Parse_Rule_Number(t[1], d.rule) &&
                  t[2].size() % 2 == 0 && t[2].size() <= Max_Downlink_Hex;
        // The loop stops at the first pair that is not hex, because `ok` turns false; the whole
        // line then fails.
        for (std::size_t i = 0; ok && i < t[2].size(); i += 2) {
            const int high = Hex_Digit(t[2][i]);
            const int low = Hex_Digit(t[2][i + 1]);
            ok = high >= 0 && low >= 0;
            // The pair "1B" gives 1 * 16 + 11 = 27.
            d.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        if (!ok)
            return Make_Error(
                Downlink_Entry::Bad_Line, name, at,
                Shown_Value(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))));
        // The rule number must match the number of one of the downlink rules given.
        if (std::none_of(rules.downlink.begin(), rules.downlink.end(),
                         [&d](const Replay_Lora_Rule& r) { return r.number == d.rule; }))
            return Make_Error(Downlink_Entry::Unknown_Rule, name, at, QString::number(d.rule));
        downlinks.push_back(std::move(d));
    }
    // Sorting is stable, so downlinks at the same offset keep their file order; since only the
    // next one is ever queued, they are also applied in that order.
    std::stable_sort(
        downlinks.begin(), downlinks.end(),
        [](const Replay_Downlink& a, const Replay_Downlink& b) { return a.offset_us < b.offset_us; });
    return downlinks;
}

namespace {

// What is due at a time; at one time, in this order.
enum class Due_Kind { Downlink, Timeout, Uplink_Timer, Transmit_Timer };

// operator> makes the priority queue with std::greater a min-heap: the earliest time first, then
// the kind in Due_Kind's order, then the lower index. A downlink and a timeout both at 1000 µs
// thus run downlink first.
struct Due {
    std::int64_t time_us;
    Due_Kind kind;
    std::size_t index;
    bool operator>(const Due& o) const {
        if (time_us != o.time_us) return time_us > o.time_us;
        if (kind != o.kind) return kind > o.kind;
        return index > o.index;
    }
};

} // namespace

struct Replay_Engine::State {
    Replay_Rules rules;
    std::vector<Replay_Downlink> downlinks;
    Replay_Event_Sink on_event;
    Replay_Summary summary;
    // timer_events counts the firings of every uplink and transmit timer together against one
    // limit.
    std::int64_t max_timer_events = Max_Timer_Events;
    std::int64_t timer_events = 0;

    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(Data_Memory_Size, 0);
    // Change detection within one step (a frame or a downlink): the value a
    // position held before the step, and the positions the step wrote.
    std::vector<std::uint8_t> before = std::vector<std::uint8_t>(Data_Memory_Size, 0);
    // written_in holds, for each position, the step that last wrote it; because step never
    // repeats, a match means the position is already listed in `written` and `before` already
    // holds its value from before the step.
    std::vector<std::uint32_t> written_in = std::vector<std::uint32_t>(Data_Memory_Size, 0);
    std::vector<std::uint16_t> written;
    std::uint32_t step = 0;
    // Readers of each position: uplink and transmit rules with On Change.
    std::vector<std::vector<std::uint32_t>> uplink_readers, transmit_readers;
    // A mark equal to the current step means the rule is already listed to fire in this step; like
    // written_in, it dedupes without clearing between steps.
    std::vector<std::uint32_t> uplink_marked, transmit_marked; // the step that last triggered each rule
    std::vector<std::uint32_t> fired_uplinks, fired_transmits;

    // Receive rules by identifier: 11-bit identifiers in a direct table,
    // 29-bit ones in a hash table.
    std::vector<std::vector<std::uint32_t>> standard_rules = std::vector<std::vector<std::uint32_t>>(0x800);
    // The direct table has 0x800 = 2048 slots, one for each 11-bit identifier.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> extended_rules;
    // Timeouts: the current deadline of each receive rule, whether its outage
    // was told, whether the queue holds an entry for it.
    std::vector<std::int64_t> deadline_us;
    std::vector<bool> outage_told;
    // `queued` keeps at most one heap entry per receive rule; its deadline may move later while
    // that entry waits.
    std::vector<bool> queued;

    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    std::size_t next_downlink = 0;

    // Called once, on the first frame. Each timer first fires one period after t0: with t0 =
    // 1000000 µs and Time = 5 s, at 6000000 µs. Timers with a period of 0 or less are never
    // queued, and receive rules with no positive TimeOut never get a deadline.
    void Start(std::int64_t t0) {
        summary.any_frame = true;
        summary.first_us = t0;
        for (std::size_t i = 0; i < rules.uplink.size(); ++i) {
            const Replay_Lora_Rule& r = rules.uplink[i];
            if (r.on_timer && r.period_s > 0)
                due.push({t0 + r.period_s * 1000000, Due_Kind::Uplink_Timer, i});
        }
        for (std::size_t i = 0; i < rules.transmit.size(); ++i) {
            const Replay_Transmit_Rule& r = rules.transmit[i];
            if (r.on_timer && r.period_ms > 0)
                due.push({t0 + r.period_ms * 1000, Due_Kind::Transmit_Timer, i});
        }
        for (std::size_t i = 0; i < rules.receive.size(); ++i) {
            if (rules.receive[i].timeout_ms <= 0) continue;
            deadline_us[i] = t0 + rules.receive[i].timeout_ms * 1000;
            due.push({deadline_us[i], Due_Kind::Timeout, i});
            queued[i] = true;
        }
    }

    // The next downlink goes into the queue when the one before it is applied,
    // so that the queue holds one at a time.
    void Queue_Next_Downlink() {
        // A downlink's offset counts from the first frame's time, which Start has stored in
        // first_us.
        if (next_downlink < downlinks.size())
            due.push(
                {summary.first_us + downlinks[next_downlink].offset_us, Due_Kind::Downlink, next_downlink});
    }

    void Write(std::uint16_t position, std::uint8_t value) {
        if (written_in[position] != step) {
            written_in[position] = step;
            before[position] = memory[position];
            written.push_back(position);
        }
        memory[position] = value;
    }

    // The rule is counted even without a sink. Bytes run from Start over Num. Byte positions, and
    // positions at or past the end of the data memory are sent as 0.
    void Emit_Uplink(std::size_t i, std::int64_t time_us, Replay_Trigger trigger) {
        Replay_Rule_Count& c = summary.uplink[i];
        ++c.events;
        ++(trigger == Replay_Trigger::Timer ? c.on_timer : c.on_change);
        if (!on_event) return;
        const Replay_Lora_Rule& r = rules.uplink[i];
        Replay_Event e{Replay_Event_Kind::Uplink, trigger, time_us, r.number, r.fport, 0, false, {}};
        e.bytes.reserve(static_cast<std::size_t>(r.count));
        for (int p = r.start; p < r.start + r.count; ++p)
            e.bytes.push_back(p < Data_Memory_Size ? memory[static_cast<std::size_t>(p)] : 0);
        on_event(e);
    }

    void Emit_Transmit(std::size_t i, std::int64_t time_us, Replay_Trigger trigger) {
        Replay_Rule_Count& c = summary.transmit[i];
        ++c.events;
        ++(trigger == Replay_Trigger::Timer ? c.on_timer : c.on_change);
        if (!on_event) return;
        const Replay_Transmit_Rule& r = rules.transmit[i];
        Replay_Event e{Replay_Event_Kind::Transmit, trigger, time_us, r.number, 0, r.id, r.extended, {}};
        // A classic frame holds at most 8 bytes; a byte that is None goes as 00.
        const int length = std::min(r.dimension, 8);
        for (int k = 0; k < length; ++k) {
            const std::uint16_t p = r.positions[static_cast<std::size_t>(k)];
            e.bytes.push_back(p == No_Position ? 0 : memory[p]);
        }
        on_event(e);
    }

    // After a step: the rules whose positions changed value send, uplinks
    // first, each in rule order.
    void End_Step(std::int64_t time_us) {
        // A position written with the value it already held, or changed and then changed back
        // within the step, compares equal with `before` and fires nothing.
        fired_uplinks.clear();
        fired_transmits.clear();
        for (const std::uint16_t p : written) {
            if (memory[p] == before[p]) continue;
            for (const std::uint32_t u : uplink_readers[p]) {
                if (uplink_marked[u] == step) continue;
                uplink_marked[u] = step;
                fired_uplinks.push_back(u);
            }
            for (const std::uint32_t t : transmit_readers[p]) {
                if (transmit_marked[t] == step) continue;
                transmit_marked[t] = step;
                fired_transmits.push_back(t);
            }
        }
        // Clearing `written` lets the next step start with no listed positions.
        written.clear();
        // Sorting puts the fired rules in rule order, whatever the order in which their positions
        // were written.
        std::sort(fired_uplinks.begin(), fired_uplinks.end());
        std::sort(fired_transmits.begin(), fired_transmits.end());
        for (const std::uint32_t u : fired_uplinks)
            Emit_Uplink(u, time_us, Replay_Trigger::Change);
        for (const std::uint32_t t : fired_transmits)
            Emit_Transmit(t, time_us, Replay_Trigger::Change);
    }

    void Begin_Step() {
        // Step 0 never marks: written_in and the marks start at 0.
        ++step;
    }

    // Every downlink rule with the downlink's number takes it, each as its own step with its own
    // End_Step. At most Num. Byte bytes are written: 6 bytes into a rule of count 4 write 4, and 2
    // bytes write only 2. Positions past the memory are skipped.
    void Apply_Downlink(std::size_t index, std::int64_t time_us) {
        const Replay_Downlink& d = downlinks[index];
        for (std::size_t i = 0; i < rules.downlink.size(); ++i) {
            const Replay_Lora_Rule& r = rules.downlink[i];
            if (r.number != d.rule) continue;
            ++summary.downlink[i].events;
            Begin_Step();
            const std::size_t n = std::min(d.bytes.size(), static_cast<std::size_t>(r.count));
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t p = static_cast<std::size_t>(r.start) + k;
                if (p < static_cast<std::size_t>(Data_Memory_Size))
                    Write(static_cast<std::uint16_t>(p), d.bytes[k]);
            }
            End_Step(time_us);
        }
    }

    // Whether a timer may fire once more; a timer that may not is not queued
    // again.
    bool Timer_Allowed(std::int64_t time_us) {
        // The limit is shared by all timers; once it is reached, each timer is dropped at its next
        // due time and never queued again, and the time of the first refusal is recorded.
        if (timer_events < max_timer_events) {
            ++timer_events;
            return true;
        }
        if (!summary.timers_stopped_us) summary.timers_stopped_us = time_us;
        return false;
    }

    // Everything due up to `limit_us`, in time order.
    void Run_Due(std::int64_t limit_us) {
        // Entries pushed while the loop runs (timer repeats, moved timeouts, the next downlink)
        // are handled in the same call when they fall due by `limit_us`.
        while (!due.empty() && due.top().time_us <= limit_us) {
            const Due d = due.top();
            due.pop();
            switch (d.kind) {
            case Due_Kind::Downlink:
                Apply_Downlink(d.index, d.time_us);
                ++next_downlink;
                Queue_Next_Downlink();
                break;
            case Due_Kind::Timeout:
                // Take moves the deadline without touching the heap, so a stale entry is pushed
                // again at the new deadline instead of being removed.
                if (deadline_us[d.index] > d.time_us) {
                    // The frame came meanwhile: wait for the new deadline.
                    due.push({deadline_us[d.index], Due_Kind::Timeout, d.index});
                    break;
                }
                // With `queued` false, the next frame for this rule queues a fresh entry.
                queued[d.index] = false;
                // outage_told keeps it to one report per outage; Take clears it when the frame
                // comes again.
                if (!outage_told[d.index]) {
                    outage_told[d.index] = true;
                    ++summary.receive[d.index].timeouts;
                    ++summary.timeouts;
                    if (on_event)
                        on_event({Replay_Event_Kind::Timeout,
                                  Replay_Trigger::None,
                                  d.time_us,
                                  rules.receive[d.index].number,
                                  0,
                                  rules.receive[d.index].id,
                                  rules.receive[d.index].extended,
                                  {}});
                }
                break;
            case Due_Kind::Uplink_Timer:
                if (!Timer_Allowed(d.time_us)) break;
                Emit_Uplink(d.index, d.time_us, Replay_Trigger::Timer);
                // The next time is the previous due time plus the period, not the time it was
                // handled, so the timer keeps its schedule.
                due.push({d.time_us + rules.uplink[d.index].period_s * 1000000, d.kind, d.index});
                break;
            case Due_Kind::Transmit_Timer:
                if (!Timer_Allowed(d.time_us)) break;
                Emit_Transmit(d.index, d.time_us, Replay_Trigger::Timer);
                due.push({d.time_us + rules.transmit[d.index].period_ms * 1000, d.kind, d.index});
                break;
            }
        }
    }

    // A standard frame whose identifier is past 0x7FF finds no slot, so no rule takes it.
    const std::vector<std::uint32_t>* Takers(const Can_Frame& f) const {
        if (!f.extended) return f.id < standard_rules.size() ? &standard_rules[f.id] : nullptr;
        const auto it = extended_rules.find(f.id);
        return it == extended_rules.end() ? nullptr : &it->second;
    }

    // Up to Max_Counted_Identifiers distinct identifiers are counted one by one; once the table is
    // full, identifiers already in it keep counting, and frames of new ones go to not_taken_other.
    void Not_Taken(const Can_Frame& f) {
        const Can_Key key = Key_Of(f.id, f.extended);
        const auto it = summary.not_taken.find(key);
        if (it != summary.not_taken.end())
            ++it->second;
        else if (summary.not_taken.size() < Max_Counted_Identifiers)
            summary.not_taken.emplace(key, 1);
        else
            ++summary.not_taken_other;
    }

    // Every frame is counted. A frame with the error flag is counted only as an error frame, one
    // with the remote flag only as remote, and so on, checked in that order, and none of these
    // writes the memory.
    void Take(const Can_Frame& f) {
        ++summary.frames;
        if (f.error) {
            ++summary.error_frames;
            return;
        }
        if (f.remote) {
            ++summary.remote_frames;
            return;
        }
        if (f.fd) {
            ++summary.fd_frames;
            return;
        }
        const std::vector<std::uint32_t>* takers = Takers(f);
        if (!takers || takers->empty()) {
            Not_Taken(f);
            return;
        }
        // All the rules taking the frame share one step, so a position written by two of them is
        // compared with its value from before the frame.
        Begin_Step();
        for (const std::uint32_t i : *takers) {
            const Replay_Receive_Rule& r = rules.receive[i];
            Replay_Rule_Count& c = summary.receive[i];
            ++c.events;
            // A frame shorter than Dimension is counted as short, but the bytes it has are still
            // written.
            if (f.length < r.dimension) {
                ++c.short_frames;
                ++summary.short_frames;
            }
            const int n = std::min({r.dimension, static_cast<int>(f.length), 8});
            for (int k = 0; k < n; ++k) {
                const std::uint16_t p = r.positions[static_cast<std::size_t>(k)];
                if (p != No_Position) Write(p, f.data[static_cast<std::size_t>(k)]);
            }
            // The deadline restarts from this frame's time, e.g. a frame at 2000000 µs with
            // TimeOut 500 ms gives 2500000 µs.
            if (r.timeout_ms > 0) {
                deadline_us[i] = f.time_us + r.timeout_ms * 1000;
                outage_told[i] = false;
                // When an entry is already queued, Run_Due pushes it again at this new deadline
                // once its old time comes.
                if (!queued[i]) {
                    due.push({deadline_us[i], Due_Kind::Timeout, i});
                    queued[i] = true;
                }
            }
        }
        End_Step(f.time_us);
    }
};

// Copies the rules and builds the lookup tables once, so that taking a frame and ending a step
// need no search over the rules.
Replay_Engine::Replay_Engine(const Replay_Rules& rules, std::vector<Replay_Downlink> downlinks,
                             Replay_Event_Sink on_event, std::int64_t max_timer_events)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.max_timer_events = max_timer_events;
    s.rules = rules;
    s.downlinks = std::move(downlinks);
    s.on_event = std::move(on_event);
    // Each summary count starts with its rule's number (column N) and zero counts.
    const auto counts = [](const auto& list) {
        std::vector<Replay_Rule_Count> c(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            c[i].number = list[i].number;
        return c;
    };
    s.summary.receive = counts(rules.receive);
    s.summary.transmit = counts(rules.transmit);
    s.summary.uplink = counts(rules.uplink);
    s.summary.downlink = counts(rules.downlink);

    for (std::size_t i = 0; i < rules.receive.size(); ++i) {
        const Replay_Receive_Rule& r = rules.receive[i];
        const auto index = static_cast<std::uint32_t>(i);
        // A standard receive rule with an identifier past 0x7FF is not indexed, so it never takes
        // a frame.
        if (!r.extended && r.id < s.standard_rules.size())
            s.standard_rules[r.id].push_back(index);
        else if (r.extended)
            s.extended_rules[r.id].push_back(index);
    }
    s.deadline_us.assign(rules.receive.size(), 0);
    s.outage_told.assign(rules.receive.size(), false);
    s.queued.assign(rules.receive.size(), false);

    s.uplink_readers.resize(Data_Memory_Size);
    s.transmit_readers.resize(Data_Memory_Size);
    for (std::size_t i = 0; i < rules.uplink.size(); ++i) {
        const Replay_Lora_Rule& r = rules.uplink[i];
        if (!r.on_change) continue;
        // An uplink's range is clipped at the end of the data memory.
        for (int p = r.start; p < r.start + r.count && p < Data_Memory_Size; ++p)
            s.uplink_readers[static_cast<std::size_t>(p)].push_back(static_cast<std::uint32_t>(i));
    }
    for (std::size_t i = 0; i < rules.transmit.size(); ++i) {
        const Replay_Transmit_Rule& r = rules.transmit[i];
        if (!r.on_change) continue;
        const auto index = static_cast<std::uint32_t>(i);
        for (int k = 0; k < std::min(r.dimension, 8); ++k) {
            const std::uint16_t p = r.positions[static_cast<std::size_t>(k)];
            if (p == No_Position) continue;
            std::vector<std::uint32_t>& readers = s.transmit_readers[p];
            // Positions of one rule are handled one after another, so checking only the last
            // reader keeps a rule from being listed twice at a position it names more than once.
            if (readers.empty() || readers.back() != index) readers.push_back(index);
        }
    }
    // Marks start at 0, which matches no step after Begin_Step.
    s.uplink_marked.assign(rules.uplink.size(), 0);
    s.transmit_marked.assign(rules.transmit.size(), 0);
}

Replay_Engine::~Replay_Engine() = default;

void Replay_Engine::Feed(const Can_Frame& frame) {
    State& s = *s_;
    if (!s.summary.any_frame) {
        s.Start(frame.time_us);
        s.Queue_Next_Downlink();
    }
    // What falls due at the frame's own time comes after it: a frame that
    // arrives exactly at its deadline is in time, and a timer then sends the
    // frame's value.
    s.Run_Due(frame.time_us - 1);
    s.Take(frame);
    // end_us follows the latest frame, so Finish without a time ends the replay at the last frame.
    s.summary.end_us = frame.time_us;
}

void Replay_Engine::Run_Until(std::int64_t time_us) {
    // Before the first frame, nothing is queued and first_us is not set, so nothing runs.
    if (s_->summary.any_frame) s_->Run_Due(time_us);
}

void Replay_Engine::Finish(std::optional<std::int64_t> end_us) {
    State& s = *s_;
    if (s.summary.any_frame) {
        if (end_us) s.summary.end_us = *end_us;
        s.Run_Due(s.summary.end_us);
    }
    // These are the downlinks never applied: with 5 read and 3 applied, 2. With no frame at all,
    // every downlink counts.
    s.summary.downlinks_after_end = static_cast<std::int64_t>(s.downlinks.size() - s.next_downlink);
}

const Replay_Summary& Replay_Engine::Summary() const {
    return s_->summary;
}

const std::vector<std::uint8_t>& Replay_Engine::Memory() const {
    return s_->memory;
}

} // namespace sw
