// The replay model: which rules take a frame, what changes trigger, timers,
// timeouts and downlinks; and the rules as the image compiler reads them.
#include "image/build_banks.h"
#include "replay/replay_engine.h"
#include "replay/replay_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw {
namespace {

constexpr std::uint16_t N = No_Position;

Replay_Receive_Rule Receive(int number, std::uint32_t id, bool extended, int dimension,
                            std::array<std::uint16_t, 8> positions, std::int64_t timeout_ms = 0) {
    return {number, id, extended, dimension, positions, timeout_ms};
}

Can_Frame Frame(std::int64_t time_ms, std::uint32_t id, std::vector<std::uint8_t> data,
                bool extended = false) {
    Can_Frame f;
    f.time_us = time_ms * 1000;
    f.interface = "can0";
    f.id = id;
    f.extended = extended;
    f.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

// "T uplink N BYTES" and the like, T in milliseconds from the first frame.
struct Replay_Run {
    std::vector<std::string> events;
    Replay_Summary summary;
};

Replay_Run Replay(const Replay_Rules& rules, const std::vector<Can_Frame>& frames,
                  std::vector<Replay_Downlink> downlinks = {},
                  std::optional<std::int64_t> end_ms = std::nullopt) {
    Replay_Run run;
    const std::int64_t first = frames.empty() ? 0 : frames.front().time_us;
    Replay_Engine engine(rules, std::move(downlinks), [&](const Replay_Event& e) {
        std::string line = std::to_string((e.time_us - first) / 1000);
        line += e.kind == Replay_Event_Kind::Uplink     ? " uplink "
                : e.kind == Replay_Event_Kind::Transmit ? " can "
                                                        : " timeout ";
        line += std::to_string(e.rule);
        for (const std::uint8_t b : e.bytes)
            line += " " + std::to_string(b);
        run.events.push_back(line);
    });
    for (const Can_Frame& f : frames)
        engine.Feed(f);
    engine.Finish(end_ms ? std::optional<std::int64_t>(first + *end_ms * 1000) : std::nullopt);
    run.summary = engine.Summary();
    return run;
}

using Events = std::vector<std::string>;

TEST(Replay_Model, FramesGoToEveryRuleOfTheirIdentifierAndLength) {
    Replay_Rules rules;
    rules.receive = {Receive(1, 0x181, false, 4, {0, 1, 2, 3, N, N, N, N}),
                     Receive(2, 0x181, false, 2, {2, 10, N, N, N, N, N, N}), // overlaps rule 1 at 2
                     Receive(3, 0x181, true, 1, {20, N, N, N, N, N, N, N})}; // 29-bit: another identifier
    rules.uplink = {{0, 0, 4, 10, true}, {1, 10, 1, 11, true}, {2, 20, 1, 12, true}};
    const Replay_Run run =
        Replay(rules, {Frame(0, 0x181, {1, 2, 3, 4}), Frame(10, 0x181, {1, 2}), Frame(20, 0x181, {9}, true),
                       Frame(30, 0x182, {1}), Frame(40, 0x182, {1})});
    // Rule 2's Byte1 is written after rule 1's Byte3: the later rule wins.
    EXPECT_EQ(run.events, (Events{"0 uplink 0 1 2 1 4", "0 uplink 1 2", "20 uplink 2 9"}));
    EXPECT_EQ(run.summary.receive[0].events, 2);
    EXPECT_EQ(run.summary.receive[0].short_frames, 1); // 2 bytes for a Dimension of 4
    EXPECT_EQ(run.summary.receive[1].short_frames, 0);
    EXPECT_EQ(run.summary.receive[2].events, 1);
    EXPECT_EQ(run.summary.short_frames, 1);
    EXPECT_EQ(run.summary.not_taken, (std::map<Can_Key, std::int64_t>{{Key_Of(0x182, false), 2}}));
}

TEST(Replay_Model, RemoteAndFdFramesAreNotTaken) {
    Replay_Rules rules;
    rules.receive = {Receive(1, 0x181, false, 1, {0, N, N, N, N, N, N, N})};
    rules.uplink = {{0, 0, 1, 2, true}};
    Can_Frame remote = Frame(0, 0x181, {});
    remote.remote = true;
    remote.length = 1;
    Can_Frame fd = Frame(1, 0x181, {7});
    fd.fd = true;
    const Replay_Run run = Replay(rules, {remote, fd});
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(run.summary.remote_frames, 1);
    EXPECT_EQ(run.summary.fd_frames, 1);
    EXPECT_EQ(run.summary.receive[0].events, 0);
}

// A log of more identifiers than are counted one by one: the first ones keep
// their own counts, frames of the others are counted together.
TEST(Replay_Model, IdentifiersPastTheCountedOnesAreCountedTogether) {
    std::vector<Can_Frame> frames;
    const auto counted = static_cast<std::uint32_t>(Max_Counted_Identifiers);
    for (std::uint32_t id = 0; id < counted + 3; ++id)
        frames.push_back(Frame(0, 0x10000 + id, {1}, true));
    frames.push_back(Frame(1, 0x10000, {2}, true));               // a counted one again
    frames.push_back(Frame(1, 0x10000 + counted + 1, {2}, true)); // one past them again
    const Replay_Run run = Replay({}, frames);
    EXPECT_EQ(run.summary.not_taken.size(), Max_Counted_Identifiers);
    EXPECT_EQ(run.summary.not_taken.at(Key_Of(0x10000, true)), 2);
    EXPECT_EQ(run.summary.not_taken_other, 4);
    EXPECT_EQ(run.summary.frames, static_cast<std::int64_t>(frames.size()));
}

TEST(Replay_Model, OnChangeSendsOnlyWhenAValueChanges) {
    Replay_Rules rules;
    rules.receive = {Receive(1, 0x100, false, 2, {0, 1, N, N, N, N, N, N})};
    rules.uplink = {{0, 0, 1, 2, true}, {1, 1, 1, 2, false, false, true, 3600}}; // rule 1 on timer only
    Replay_Transmit_Rule tx{1, 0x200, false, 3, {1, N, 0, N, N, N, N, N}, true};
    rules.transmit = {tx};
    const Replay_Run run = Replay(rules, {Frame(0, 0x100, {0, 0}), Frame(1, 0x100, {5, 0}),
                                          Frame(2, 0x100, {5, 0}), Frame(3, 0x100, {5, 6})});
    // The first frame writes the zeros the memory starts with: no change. A
    // byte set to None goes as 0.
    EXPECT_EQ(run.events, (Events{"1 uplink 0 5", "1 can 1 0 0 5", "3 can 1 6 0 5"}));
}

TEST(Replay_Model, TimersRunFromTheFirstFrameUntilTheEnd) {
    Replay_Rules rules;
    rules.receive = {Receive(1, 0x100, false, 1, {0, N, N, N, N, N, N, N})};
    rules.uplink = {{0, 0, 1, 2, false, false, true, 2}, {1, 0, 1, 2, false, false, true, 0}}; // 0: never
    Replay_Transmit_Rule tx{1, 0x200, false, 1, {0, N, N, N, N, N, N, N}, false, false, true, 1500};
    rules.transmit = {tx};
    const Replay_Run run =
        Replay(rules, {Frame(1000, 0x100, {1}), Frame(4000, 0x100, {2}), Frame(5000, 0x100, {3})});
    // At 3000 and 4000 ms the frame comes before the timer due then.
    EXPECT_EQ(run.events, (Events{"1500 can 1 1", "2000 uplink 0 1", "3000 can 1 2", "4000 uplink 0 3"}));
    EXPECT_EQ(run.summary.uplink[0].on_timer, 2);
    EXPECT_EQ(run.summary.end_us, 5000000);

    // Finished later than the last frame, the timers go on to the end.
    EXPECT_EQ(Replay(rules, {Frame(0, 0x100, {1})}, {}, 6000).summary.uplink[0].events, 3);
}

TEST(Replay_Model, TimeoutsAreToldOncePerOutage) {
    Replay_Rules rules;
    rules.receive = {Receive(1, 0x100, false, 1, {0, N, N, N, N, N, N, N}, 100),
                     Receive(2, 0x101, false, 1, {1, N, N, N, N, N, N, N}, 250)};
    const Replay_Run run =
        Replay(rules, {Frame(0, 0x100, {1}), Frame(100, 0x100, {1}), Frame(150, 0x100, {1}),
                       Frame(500, 0x100, {1}), Frame(900, 0x101, {1})});
    // 0x100 at 100 ms is exactly in time; from 150 ms on it is missing until
    // 500 ms (one timeout), then again from 500 ms. 0x101 never came before 900 ms.
    EXPECT_EQ(run.events, (Events{"250 timeout 1", "250 timeout 2", "600 timeout 1"}));
    EXPECT_EQ(run.summary.receive[0].timeouts, 2);
    EXPECT_EQ(run.summary.receive[1].timeouts, 1);
    EXPECT_EQ(run.summary.timeouts, 3);
}

TEST(Replay_Model, DownlinksWriteTheirRangeAndTriggerTransmitFrames) {
    Replay_Rules rules;
    rules.downlink = {{0, 100, 2, 20}, {1, 3399, 1, 21}};
    Replay_Transmit_Rule tx{1, 0x1ABCDEF0, true, 2, {100, 101, N, N, N, N, N, N}, true};
    rules.transmit = {tx};
    rules.uplink = {{0, 101, 1, 2, true}};
    const Replay_Run run = Replay(rules, {Frame(0, 0x7FF, {}), Frame(3000, 0x7FF, {})},
                                  {{1000000, 0, {0x12, 0x34, 0x56}}, // a byte more than Num. Byte: left out
                                   {1500000, 0, {0x12, 0x34}},       // the same values: nothing changes
                                   {2000000, 1, {0xFF}},
                                   {9000000, 0, {0}}}); // after the end
    EXPECT_EQ(run.events, (Events{"1000 uplink 0 52", "1000 can 1 18 52"}));
    EXPECT_EQ(run.summary.downlink[0].events, 2);
    EXPECT_EQ(run.summary.downlink[1].events, 1);
    EXPECT_EQ(run.summary.downlinks_after_end, 1);
}

TEST(Replay_Downlinks, ReadsTimesRulesAndBytesAndRefusesBadLines) {
    Replay_Rules rules;
    rules.downlink = {{0, 100, 2, 20}, {3, 200, 1, 21}};
    const auto read =
        Read_Downlinks("# a comment\n\n2.5 3 ff\n0.000250 0 1234\r\n", QStringLiteral("d.txt"), rules);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), (std::vector<Replay_Downlink>{{250, 0, {0x12, 0x34}}, {2500000, 3, {0xFF}}}));

    struct Case {
        const char* text;
        int entry;
        const char* line;
    };
    const Case cases[] = {
        {"1 0 12\n1 0\n", Downlink_Entry::Bad_Line, "2"},  // no bytes
        {"1 0 123", Downlink_Entry::Bad_Line, "1"},        // half a byte
        {"-1 0 12", Downlink_Entry::Bad_Line, "1"},        // before the first frame
        {"1.2345678 0 12", Downlink_Entry::Bad_Line, "1"}, // finer than a microsecond
        {"1 0 12 34", Downlink_Entry::Bad_Line, "1"},      // a fourth field
        {"\n1 1 12", Downlink_Entry::Unknown_Rule, "2"},   // no downlink rule 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bad = Read_Downlinks(QByteArray(c.text), QStringLiteral("d.txt"), rules);
        ASSERT_FALSE(bad.Ok());
        EXPECT_EQ(bad.Failure().entry, c.entry);
        EXPECT_EQ(bad.Failure().args.value(1), QString::fromLatin1(c.line));
    }
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The rules are those the image compiler compiles: disabled rows are left out
// but counted in the numbers, Type "2.0B (29 bits)" alone makes a 29-bit
// identifier, empty times take the compiler's defaults, and the FPort counts
// only in variable port mode.
TEST(Replay_Rules_Reading, ReadsTheRulesAsTheImageCompilerDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    Configuration_Documents documents;
    Write(
        d.filePath(QStringLiteral("rec.xml")),
        R"x(<Receive_Frames><row Enable="N" COBID="1"/>)x"
        R"x(<row Enable="Y" COBID="0x18FF0001" CAN_Type="2.0B (29 bits)" Dim="3" TimeOut="250" Byte1="5" Byte2="None" Byte3="6" Byte4="7"/>)x"
        R"x(<row COBID="0x181" CAN_Type="2.0B(29 bits)" Dim="1" Byte1="3500"/></Receive_Frames>)x");
    Write(
        d.filePath(QStringLiteral("send.xml")),
        R"x(<Transmit_Frames><row Enable="Y" COBID="513" Dim="1" OnChange="Y" OnCMD="N" OnTimer="Y" Time="" Byte1="9"/></Transmit_Frames>)x");
    Write(
        d.filePath(QStringLiteral("access.xml")),
        R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable="N"/><row Enable=" y " StartByte="4" NumByte="2" OnTimer="Y" Time="" FPort="9"/>)x"
        R"x(</LoRaWAN_Uplink><LoRaWAN_Downlink><row StartByte="10" NumByte="1" FPort="7"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>)x");
    Load_Configuration_Document(d.filePath(QStringLiteral("rec.xml")), documents.can_rec);
    Load_Configuration_Document(d.filePath(QStringLiteral("send.xml")), documents.can_send);
    Load_Configuration_Document(d.filePath(QStringLiteral("access.xml")), documents.lorawan_access);
    for (const char* port_mode : {"Fixed", "Variable"}) {
        SCOPED_TRACE(port_mode);
        Write(d.filePath(QStringLiteral("ParGen.xml")),
              QByteArray("<Par_Gen><LoRa_FPort>") + port_mode + "</LoRa_FPort></Par_Gen>");
        Load_Configuration_Document(d.filePath(QStringLiteral("ParGen.xml")), documents.par_gen);
        const Result<Replay_Rules> read = Read_Replay_Rules(documents);
        ASSERT_TRUE(read.Ok());
        const Replay_Rules& r = read.Value();
        ASSERT_EQ(r.receive.size(), 2u);
        EXPECT_EQ(r.receive[0].number, 2);
        EXPECT_EQ(r.receive[0].id, 0x18FF0001u);
        EXPECT_TRUE(r.receive[0].extended);
        EXPECT_EQ(r.receive[0].timeout_ms, 250);
        EXPECT_EQ(r.receive[0].positions, (std::array<std::uint16_t, 8>{5, N, 6, N, N, N, N, N})); // Dim 3
        EXPECT_FALSE(r.receive[1].extended);
        EXPECT_EQ(r.receive[1].positions[0], N); // outside the data memory
        ASSERT_EQ(r.transmit.size(), 1u);
        EXPECT_TRUE(r.transmit[0].on_change && r.transmit[0].on_timer);
        EXPECT_EQ(r.transmit[0].period_ms, 0);
        ASSERT_EQ(r.uplink.size(), 1u);
        EXPECT_EQ(r.uplink[0].number, 1);
        EXPECT_EQ(r.uplink[0].period_s, 30);
        const bool variable = std::string_view(port_mode) == "Variable";
        EXPECT_EQ(r.uplink[0].fport, variable ? 9 : 2);
        ASSERT_EQ(r.downlink.size(), 1u);
        EXPECT_EQ(r.downlink[0].fport, variable ? 7 : 2);
    }

    Write(d.filePath(QStringLiteral("rec.xml")), "<!-- by hand --><Receive_Frames/>");
    Load_Configuration_Document(d.filePath(QStringLiteral("rec.xml")), documents.can_rec);
    EXPECT_FALSE(Read_Replay_Rules(documents).Ok());
}

} // namespace
} // namespace sw
