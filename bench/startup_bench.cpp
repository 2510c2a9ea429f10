// Start-up as a user meets it: a new process from exec to a painted launcher
// and an idle event loop, then quit. The subject is the configurator's own
// main (src/app/main.cpp: the launcher's start-up work and every other window
// created, hidden and not yet built) linked with the same libraries as the
// program; the floor is a bare Qt Widgets application showing one dialog with
// the launcher's labels, buttons, fonts and icons (bare_app.cpp).
// Both are built with the same flags and end through quit_after_paint.cpp.
// The memory figure runs the configurator once more with every window built
// before it ends (SW52L07_BENCH_BUILD_ALL), the peak of a session that opened
// them all, against the same floor.
// Each runs in a copy beside which it keeps its workspace, as the program
// does; a first run of each (not counted) creates it, so the figures are of an
// ordinary start.
#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

namespace {

using namespace sw::bench;

constexpr int Rounds = 7;

// The program copied into its own folder, which becomes its home.
QString Copy_To(const QTemporaryDir& dir, const char* program) {
    const QString source = QString::fromLocal8Bit(program);
    const QString target = QDir(dir.path()).filePath(QFileInfo(source).fileName());
    if (!QFile::copy(source, target)) return {};
    return target;
}

// One run of the configurator with every window built before it ends.
Child_Run Run_Built(const QString& program, const QString& folder) {
    qputenv("SW52L07_BENCH_BUILD_ALL", "1");
    const Child_Run run = Run_Child(program, folder);
    qunsetenv("SW52L07_BENCH_BUILD_ALL");
    return run;
}

void BM_Start_Up_To_Idle_Launcher(benchmark::State& st) {
    QTemporaryDir bare_dir;
    QTemporaryDir probe_dir;
    const QString bare = Copy_To(bare_dir, SW52L07_BARE_APP);
    const QString probe = Copy_To(probe_dir, SW52L07_START_PROBE);
    if (bare.isEmpty() || probe.isEmpty() || !Run_Child(bare, bare_dir.path()).ok ||
        !Run_Child(probe, probe_dir.path()).ok) {
        st.SkipWithError("the start-up probes could not be run");
        return;
    }
    constexpr double Max = std::numeric_limits<double>::max();
    double floor_cpu = Max, cpu = Max, floor_rss = Max, rss = Max, built_rss = Max, built_cpu = Max;
    for (auto _ : st) {
        const Child_Run f = Run_Child(bare, bare_dir.path());
        const Child_Run s = Run_Child(probe, probe_dir.path());
        const Child_Run b = Run_Built(probe, probe_dir.path());
        if (!f.ok || !s.ok || !b.ok) {
            st.SkipWithError("a start-up probe failed");
            return;
        }
        floor_cpu = std::min(floor_cpu, f.cpu_seconds);
        cpu = std::min(cpu, s.cpu_seconds);
        floor_rss = std::min(floor_rss, f.peak_rss_mb);
        rss = std::min(rss, s.peak_rss_mb);
        built_rss = std::min(built_rss, b.peak_rss_mb);
        built_cpu = std::min(built_cpu, b.cpu_seconds);
    }
    st.counters["floor_cpu_ms"] = floor_cpu * 1e3;
    st.counters["cpu_ms"] = cpu * 1e3;
    st.counters["floor_rss_MB"] = floor_rss;
    st.counters["rss_MB"] = rss;
    st.counters["built_rss_MB"] = built_rss;
    // What building every window adds to a run, for comparison only.
    st.counters["built_cpu_ms"] = built_cpu * 1e3;
    Record_Figure("start -> launcher painted -> event loop idle -> quit (CPU)",
                  "bare Qt Widgets app showing the launcher's labels, fonts and icons", floor_cpu * 1e3,
                  cpu * 1e3, "ms", 1.2);
    Record_Figure("peak RSS with every window built", "the same bare app", floor_rss, built_rss, "MB", 1.3);
}
BENCHMARK(BM_Start_Up_To_Idle_Launcher)->Iterations(Rounds)->Unit(benchmark::kMillisecond);

} // namespace
