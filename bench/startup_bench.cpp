// Start-up: the launcher with its whole start-up work and every other window
// created once, hidden, next to a bare Qt window of the same size. The
// configurator should stay near the bare window's cost.
#include "bench_platform.h"
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"

#include <QDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Bare_Qt_Window(benchmark::State& s) {
    for (auto _ : s) {
        QDialog w;
        w.setFixedSize(694, 484);
        w.show();
        benchmark::DoNotOptimize(w.winId());
    }
}
BENCHMARK(BM_Bare_Qt_Window)->Unit(benchmark::kMillisecond);

// A fresh workspace each time, so the folders and the settings are really read
// and created as at a first start.
void BM_Configurator_Start_Up(benchmark::State& s) {
    sw::bench::Quiet_Platform quiet;
    for (auto _ : s) {
        s.PauseTiming();
        QTemporaryDir dir;
        s.ResumeTiming();
        sw::App_State state;
        sw::TFTesseraFirmWare launcher(state, quiet.platform, dir.path());
        sw::Create_Windows(launcher, state, quiet.platform);
        launcher.show();
        benchmark::DoNotOptimize(launcher.winId());
    }
}
BENCHMARK(BM_Configurator_Start_Up)->Unit(benchmark::kMillisecond);

} // namespace
