// Opening the CAN frame windows on full 512-row documents, next to only parsing
// the same documents: opening must cost about what parsing costs.
#include "bench_platform.h"
#include "core/app_state.h"
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace sw;

// Full documents: 512 enabled rules, every byte taken from the data memory.
struct Bench_Setup {
    // Writes both documents once into a temporary folder; a failed write aborts the run rather
    // than timing an empty file.
    Bench_Setup() {
        state.Lang.Set_Default_Lang();
        state.CAN_Rec_File = QDir(dir.path()).filePath(QStringLiteral("CAN_Rec_Frames.xml"));
        state.CAN_Send_File = QDir(dir.path()).filePath(QStringLiteral("CAN_Send_Frames.xml"));
        Rule_Rows rec = New_CAN_Receive_Rows();
        Rule_Rows send = New_CAN_Transmit_Rows();
        // Both documents are filled for every row up to CAN_Rec::Data_Rows, so the transmit
        // document takes the receive row count too.
        for (int r = 1; r <= CAN_Rec::Data_Rows; ++r) {
            rec.Set_Row_Texts(r, {"Y", QString::number(r), "2.0A (11 bits)", "8", "1000"});
            send.Set_Row_Texts(r, {"Y", QString::number(r), "2.0B (29 bits)", "8", "Y", "N", "Y", "500"});
            for (int k = 0; k < 8; ++k) {
                rec.Set_Cell(r, CAN_Rec::Byte1 + k, QString::number((r * 8 + k) % CAN_Rec::MAX_Byte));
                send.Set_Cell(r, CAN_Send::Byte1 + k, QString::number((r * 8 + k) % CAN_Send::MAX_Byte));
            }
            rec.Set_Cell(r, CAN_Rec::Mnemonic, QStringLiteral("receive rule %1").arg(r));
            send.Set_Cell(r, CAN_Send::Mnemonic, QStringLiteral("transmit rule %1").arg(r));
        }
        if (!Write_CAN_Rec_Frames(state.CAN_Rec_File, rec) ||
            !Write_CAN_Send_Frames(state.CAN_Send_File, send))
            std::abort();
    }
    QTemporaryDir dir;
    App_State state;
    bench::Quiet_Platform quiet;
    // Binds to the platform inside quiet, which must be declared first so that it is constructed
    // before this reference is taken.
    Platform& platform = quiet.platform;
};

// Built on first call and shared by all four benchmarks, so the documents are written only once;
// the folder lives until the program ends.
Bench_Setup& Setup() {
    static Bench_Setup setup;
    return setup;
}

void BM_Parse_CAN_Send_Frames_512(benchmark::State& st) {
    Rule_Rows rows;
    for (auto _ : st) {
        Read_CAN_Send_Frames(Setup().state.CAN_Send_File, rows);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Open_TFTransmitCAN_512(benchmark::State& st) {
    // The window is built once, before the loop; each iteration times show, one pass of events,
    // then hide.
    TFTransmitCAN window(Setup().state, Setup().platform);
    for (auto _ : st) {
        window.show(); // FormShow: reset, lists, document
        // A single pass of pending events, without waiting for the grid to paint.
        QCoreApplication::processEvents();
        window.hide();
    }
    // After the loop, an empty byte 8 in row 512 means the document never reached the grid, and
    // the benchmark reports an error instead of a meaningless time.
    if (window.ACG_CAN_Transmit->Rows().Cell(512, CAN_Send::Byte8).isEmpty())
        st.SkipWithError("document not loaded");
}

void BM_Parse_CAN_Rec_Frames_512(benchmark::State& st) {
    Rule_Rows rows;
    for (auto _ : st) {
        Read_CAN_Rec_Frames(Setup().state.CAN_Rec_File, rows);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Open_TFReceiveCAN_512(benchmark::State& st) {
    TFReceiveCAN window(Setup().state, Setup().platform);
    for (auto _ : st) {
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    }
    if (window.ACG_CAN_Receive->Rows().Cell(512, CAN_Rec::Byte8).isEmpty())
        st.SkipWithError("document not loaded");
}

} // namespace

// Each parse benchmark is registered just before the matching window benchmark, so the two figures
// print next to each other.
BENCHMARK(BM_Parse_CAN_Send_Frames_512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_TFTransmitCAN_512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_CAN_Rec_Frames_512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_TFReceiveCAN_512)->Unit(benchmark::kMillisecond);
