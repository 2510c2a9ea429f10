// The replay of a recorded CAN log as `sw52l07-cli replay` runs it without
// --events: the log read from its file and parsed, every frame through the
// engine, the summary made; against reading and parsing the same log, the
// work any replay must do. The log is generated: 1,000,000 frames a
// millisecond apart of 64 identifiers (11- and 29-bit, 0 to 8 bytes, values
// that change every few frames, some remote frames), through 32 receive rules
// (timeouts among them), 16 uplink rules on change and 8 on timer, 16
// transmit frames on change and 4 on timer. Then the scaling lines: 10,000,
// 100,000 and 1,000,000 frames. And the data memory on both sides of an
// instant, which the Replay window shows for the event clicked on: for the
// log's last frame, the whole log goes through the engine once.
#include "bench_support.h"
#include "replay/can_log.h"
#include "replay/replay_engine.h"
#include "replay/replay_rules.h"
#include "replay/replay_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace sw;
using namespace sw::bench;

constexpr int Identifier_Count = 64;

std::uint32_t Identifier(int i) {
    return i % 2 == 0 ? 0x100u + static_cast<std::uint32_t>(i) : 0x18FF0000u + static_cast<std::uint32_t>(i);
}

Replay_Rules Rules() {
    Replay_Rules rules;
    for (int i = 0; i < 32; ++i) {
        Replay_Receive_Rule r{i + 1, Identifier(i), i % 2 == 1, 8, {}, i % 4 == 0 ? 50 : 0};
        for (std::size_t k = 0; k < 8; ++k)
            r.positions[k] = static_cast<std::uint16_t>(8 * i + static_cast<int>(k));
        rules.receive.push_back(r);
    }
    for (int i = 0; i < 24; ++i) {
        const bool timer = i >= 16;
        rules.uplink.push_back({i, 16 * i, 8, 2, !timer, false, timer, 60});
    }
    for (int i = 0; i < 20; ++i) {
        const bool timer = i >= 16;
        Replay_Transmit_Rule t{
            i + 1, 0x600u + static_cast<std::uint32_t>(i), false, 8, {}, !timer, false, timer, 100};
        for (std::size_t k = 0; k < 8; ++k)
            t.positions[k] = static_cast<std::uint16_t>(12 * i + static_cast<int>(k));
        rules.transmit.push_back(t);
    }
    return rules;
}

QByteArray Generate_Log(int frames) {
    QByteArray log;
    log.reserve(static_cast<qsizetype>(frames) * 44);
    Can_Frame f;
    f.interface = "can0";
    for (int n = 0; n < frames; ++n) {
        const int i = n % Identifier_Count;
        f.time_us = 1700000000000000 + static_cast<std::int64_t>(n) * 1000;
        f.id = Identifier(i);
        f.extended = i % 2 == 1;
        f.remote = n % 97 == 0;
        f.length = static_cast<std::uint8_t>(f.remote ? 0 : (i % 9));
        for (std::size_t k = 0; k < f.length; ++k)
            f.data[k] = static_cast<std::uint8_t>((n / (Identifier_Count * 4)) + k);
        Append_Can_Log_Line(f, log);
    }
    return log;
}

struct Log_File {
    explicit Log_File(int frames) {
        path = QDir(dir.path()).filePath(QStringLiteral("bench.log"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Generate_Log(frames)) < 0) std::abort();
    }
    QTemporaryDir dir;
    QString path;
};

// The floor: the log read from its file and parsed, frame by frame.
void Read_And_Parse(const QString& path) {
    const Result<QByteArray> bytes = Read_Can_Log_File(path);
    std::int64_t frames = 0;
    const Status read = Read_Can_Log(bytes.Value(), path, [&frames](const Can_Frame& f) {
        frames += f.length;
        return Status();
    });
    if (!read) std::abort();
    benchmark::DoNotOptimize(frames);
}

void Replay(const QString& path, const Replay_Rules& rules) {
    const Result<QByteArray> bytes = Read_Can_Log_File(path);
    Replay_Engine engine(rules, {});
    const Status read = Read_Can_Log(bytes.Value(), path, [&engine](const Can_Frame& f) {
        engine.Feed(f);
        return Status();
    });
    if (!read) std::abort();
    engine.Finish();
    benchmark::DoNotOptimize(engine.Summary().frames);
}

void Memory_At_Last_Frame(const QString& path, const Replay_Rules& rules, std::int64_t last_us) {
    const Result<QByteArray> bytes = Read_Can_Log_File(path);
    const Result<Replay_Moment> moment = Replay_Memory_At(bytes.Value(), path, rules, {}, last_us);
    if (!moment) std::abort();
    benchmark::DoNotOptimize(moment.Value().after.data());
}

void BM_Replay_Can_Log(benchmark::State& st) {
    const Replay_Rules rules = Rules();
    for (auto _ : st) {
        for (int frames : {10000, 100000, 1000000}) {
            const Log_File log(frames);
            const int rounds = frames < 1000000 ? 5 : 3;
            const Paired_Times t = Measure_Pair([&log] { Read_And_Parse(log.path); },
                                                [&log, &rules] { Replay(log.path, rules); }, rounds, 1);
            Record_Scaling("replay of a CAN log", frames, t.subject, t.floor, "frame");
            if (frames != 1000000) continue;
            st.counters["ratio"] = t.Ratio();
            Record_Figure("replay of a 1,000,000-frame CAN log", "read and parse the same log", t.floor * 1e3,
                          t.subject * 1e3, "ms", 2.0);
            const std::int64_t last_us = 1700000000000000 + static_cast<std::int64_t>(frames - 1) * 1000;
            const Paired_Times at = Measure_Pair(
                [&log] { Read_And_Parse(log.path); },
                [&log, &rules, last_us] { Memory_At_Last_Frame(log.path, rules, last_us); }, rounds, 1);
            Record_Figure("memory around the last frame of a 1,000,000-frame CAN log",
                          "read and parse the same log", at.floor * 1e3, at.subject * 1e3, "ms", 2.0);
        }
    }
}
BENCHMARK(BM_Replay_Can_Log)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
