// The reader of can-utils logs and of downlink files: any input gives frames
// or one refusal; the frames it takes keep their times in order, write back
// in the log form and read back to the same frames; and the replay of the
// frames and downlinks through a few rules ends with a memory of its size.
// The first byte picks the log or the downlink file.
#include "replay/can_log.h"
#include "fuzz_support.h"
#include "replay/replay_engine.h"

using namespace sw;

namespace {

// Timer events a run may make: enough for the timers to run, few enough that a
// log spanning years stays quick.
constexpr std::int64_t Timer_Events = 10000;

Replay_Rules Rules() {
    Replay_Rules rules;
    rules.receive.push_back({1, 0x181, false, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 100});
    rules.receive.push_back(
        {2,
         0x18FF0001,
         true,
         2,
         {8, 9, No_Position, No_Position, No_Position, No_Position, No_Position, No_Position},
         0});
    rules.transmit.push_back({1, 0x201, false, 2, {0, 8, 0, 0, 0, 0, 0, 0}, true, false, true, 50});
    rules.uplink.push_back({0, 0, 10, 10, true, false, true, 1});
    rules.downlink.push_back({0, 20, 4, 20, false, false, false, 0});
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray text = fuzz::Bytes(data + 1, size - 1);
    const Replay_Rules rules = Rules();
    if (data[0] % 2 == 1) {
        const Result<std::vector<Replay_Downlink>> read = Read_Downlinks(text, QStringLiteral("in"), rules);
        if (!read) return 0;
        for (std::size_t i = 1; i < read.Value().size(); ++i)
            FUZZ_CHECK(read.Value()[i - 1].offset_us <= read.Value()[i].offset_us, QString::fromUtf8(text));
        Replay_Engine engine(rules, read.Value(), {}, Timer_Events);
        Can_Frame f;
        f.id = 0x181;
        f.length = 1;
        engine.Feed(f);
        engine.Finish(f.time_us + 10000000);
        // Each downlink is applied or counted as after the end.
        std::int64_t applied = 0;
        for (const Replay_Rule_Count& c : engine.Summary().downlink)
            applied += c.events;
        FUZZ_CHECK(applied + engine.Summary().downlinks_after_end ==
                       static_cast<std::int64_t>(read.Value().size()),
                   QString::fromUtf8(text));
        return 0;
    }
    const Result<std::vector<Can_Frame>> read = Read_Can_Log(text, QStringLiteral("in"));
    if (!read) return 0;
    const std::vector<Can_Frame>& frames = read.Value();
    QByteArray written;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) FUZZ_CHECK(frames[i - 1].time_us <= frames[i].time_us, QString::fromUtf8(text));
        Append_Can_Log_Line(frames[i], written);
    }
    const Result<std::vector<Can_Frame>> again = Read_Can_Log(written, QStringLiteral("out"));
    FUZZ_CHECK(again.Ok(), QString::fromUtf8(written));
    FUZZ_CHECK(again.Value() == frames, QString::fromUtf8(written));
    Replay_Engine engine(rules, {}, {}, Timer_Events);
    for (const Can_Frame& f : frames)
        engine.Feed(f);
    engine.Finish();
    // Every frame is counted, and a rule's events are its timer and change events.
    FUZZ_CHECK(engine.Summary().frames == static_cast<std::int64_t>(frames.size()), QString::fromUtf8(text));
    for (const auto* list : {&engine.Summary().uplink, &engine.Summary().transmit})
        for (const Replay_Rule_Count& c : *list)
            FUZZ_CHECK(c.events == c.on_timer + c.on_change, QString::fromUtf8(text));
    return 0;
}
