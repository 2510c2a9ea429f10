// A replay as the Replay window runs it: the events kept for the timeline, a
// stop asked half way, and the data memory on both sides of an instant.
#include "replay/replay_run.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

// Receive rule 1 takes 0x181's four bytes into positions 0-3; uplink rule 0
// sends position 0 on a change; downlink rule 0 writes positions 100-101.
Replay_Rules Rules() {
    Replay_Rules rules;
    rules.receive.push_back(
        {1, 0x181, false, 4, {0, 1, 2, 3, No_Position, No_Position, No_Position, No_Position}, 0});
    rules.uplink.push_back({0, 0, 1, 10, true, false, false, 0});
    rules.downlink.push_back({0, 100, 2, 20, false, false, false, 0});
    return rules;
}

// `count` frames of 0x181, 100 us apart, whose first byte counts up.
QByteArray Counting_Log(int count) {
    QByteArray log;
    for (int i = 0; i < count; ++i)
        log += QStringLiteral("(1700000000.%1) can0 181#%2")
                   .arg(i * 100, 6, 10, QLatin1Char('0'))
                   .arg(i % 256, 2, 16, QLatin1Char('0'))
                   .toLatin1() +
               "000000\n";
    return log;
}

TEST(Replay_Run, KeepsTheFirstEventsAndStopsWhenAsked) {
    const QByteArray log = Counting_Log(10000);
    Result<sw::Replay_Run> run = Run_Replay_Log(log, QStringLiteral("count.log"), Rules(), {}, 100);
    ASSERT_TRUE(run) << run.Failure().entry;
    EXPECT_EQ(run.Value().summary.frames, 10000);
    ASSERT_EQ(run.Value().events.size(), 100u);
    // The first frame brings 00 where the memory already holds 0: no uplink.
    EXPECT_EQ(run.Value().events_not_kept, 9999 - 100);
    EXPECT_EQ(run.Value().events[99].time_us - run.Value().events[0].time_us, 99 * 100);

    std::int64_t seen = 0;
    const Result<sw::Replay_Run> stopped =
        Run_Replay_Log(log, QStringLiteral("count.log"), Rules(), {}, 100, [&seen](std::int64_t frames) {
            seen = frames;
            return frames < 8000;
        });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.Failure().entry, Replay_Run_Entry::Cancelled);
    EXPECT_EQ(seen, 8192); // asked every 4096 frames

    // A bad line is named, not taken for a stop.
    const Result<sw::Replay_Run> bad =
        Run_Replay_Log(log + "garbage\n", QStringLiteral("count.log"), Rules(), {}, 100);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Failure().entry, Can_Log_Entry::Not_A_Frame);
}

// A log whose second frame comes a year after the first, with a 1 ms timer:
// the timers stop at the most timer events instead of running for hours.
TEST(Replay_Run, TimersStopAtTheMostTimerEvents) {
    Replay_Rules rules = Rules();
    rules.transmit.push_back(
        {1,
         0x201,
         false,
         1,
         {0, No_Position, No_Position, No_Position, No_Position, No_Position, No_Position, No_Position},
         false,
         false,
         true,
         1});
    Can_Frame first;
    first.id = 0x181;
    first.length = 1;
    Can_Frame later = first;
    later.time_us = std::int64_t{365} * 86400 * 1000000;
    std::int64_t sent = 0;
    Replay_Engine engine(
        rules, {}, [&sent](const Replay_Event& e) { sent += e.kind == Replay_Event_Kind::Transmit; }, 1000);
    engine.Feed(first);
    engine.Feed(later);
    engine.Finish();
    EXPECT_EQ(sent, 1000);
    ASSERT_TRUE(engine.Summary().timers_stopped_us);
    EXPECT_EQ(*engine.Summary().timers_stopped_us,
              1000 * 1000 + 1000); // the 1001st tick, 1 ms apart from 1 ms
}

TEST(Replay_Memory_At, HoldsTheBytesJustBeforeAndJustAfterTheInstant) {
    const QByteArray log = "(1700000000.000000) can0 181#01020304\n"
                           "(1700000000.750000) can0 181#05020304\n"
                           "(1700000003.000000) can0 181#06020304\n";
    const std::int64_t first = 1700000000LL * 1000000;
    // One downlink comes with a frame, one between frames.
    const std::vector<Replay_Downlink> downlinks{{750000, 0, {0x56, 0x78}}, {1250000, 0, {0x12, 0x34}}};
    struct Case {
        std::int64_t at_us;
        int position;
        int before;
        int after;
    };
    const Case cases[] = {
        {first, 0, 0x00, 0x01},             // the first frame
        {first + 750000, 0, 0x01, 0x05},    // a frame that changes a byte
        {first + 750000, 1, 0x02, 0x02},    // and one it leaves
        {first + 750000, 100, 0x00, 0x56},  // a downlink at a frame's instant
        {first + 1250000, 100, 0x56, 0x12}, // a downlink between frames
        {first + 1250000, 0, 0x05, 0x05},
        {first - 1, 0, 0x00, 0x00},       // before the log
        {first + 9000000, 0, 0x06, 0x06}, // after it
        {first + 9000000, 100, 0x12, 0x12},
    };
    for (const Case& c : cases) {
        const Result<Replay_Moment> m =
            Replay_Memory_At(log, QStringLiteral("line.log"), Rules(), downlinks, c.at_us);
        ASSERT_TRUE(m);
        EXPECT_EQ(m.Value().before[static_cast<std::size_t>(c.position)], c.before)
            << c.at_us << " " << c.position;
        EXPECT_EQ(m.Value().after[static_cast<std::size_t>(c.position)], c.after)
            << c.at_us << " " << c.position;
    }
}

} // namespace
} // namespace sw
