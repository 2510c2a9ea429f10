// The CAN frame editors, each next to its floor measured in the same rounds:
// - opening the editor on a document of 512 rules until its grid has painted,
//   against a bare QTableView on a QStandardItemModel filled with the same
//   texts (every column, the row numbers included) until it has painted;
// - reading the document into the grid's rows (no widgets), against reading
//   the same file, parsing its bytes with pugixml (default options) and
//   converting every attribute to a QString kept until all are made, which
//   any reader that gives cells must do;
// - Insert Row then Delete Row in the full grid of a shown editor until the
//   grid has repainted, against one repaint of the same grid.
// Then the scaling lines: opening and reading at 16, 128 and 512 rules.
#include "bench_documents.h"
#include "bench_platform.h"
#include "bench_support.h"
#include "core/app_state.h"
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"
#include "rules/rule_grid.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <pugixml.hpp>

namespace {

using namespace sw;
using namespace sw::bench;

constexpr std::array<int, 3> Sizes{16, 128, 512};

// Documents of 16, 128 and 512 enabled rules, every byte taken from the data
// memory, one folder per size.
struct Editor_Setup {
    Editor_Setup() {
        state.Lang.Set_Default_Lang();
        for (int n : Sizes)
            Write_CAN_Documents(Rec_File(n), Send_File(n), n);
    }
    QString Rec_File(int n) const { return QDir(dir.path()).filePath(QStringLiteral("rec%1.xml").arg(n)); }
    QString Send_File(int n) const { return QDir(dir.path()).filePath(QStringLiteral("send%1.xml").arg(n)); }

    QTemporaryDir dir;
    App_State state;
    Quiet_Platform quiet;
};

Editor_Setup& Setup() {
    static Editor_Setup setup;
    return setup;
}

// The floor of opening: a bare table of the same texts, shown until painted.
class Bare_Table {
  public:
    Bare_Table(const Rule_Rows& rows, int row_count, QSize size) {
        for (int r = 1; r <= row_count; ++r) {
            QStringList line{QString::number(r)};
            line.append(rows.Row_Texts(r));
            texts_.push_back(line);
        }
        view_.resize(size);
    }
    void Open() {
        auto model = std::make_unique<QStandardItemModel>(static_cast<int>(texts_.size()),
                                                          static_cast<int>(texts_.front().size()));
        for (int r = 0; r < static_cast<int>(texts_.size()); ++r) {
            const QStringList& line = texts_[static_cast<size_t>(r)];
            for (int c = 0; c < line.size(); ++c)
                model->setItem(r, c, new QStandardItem(line[c]));
        }
        view_.setModel(model.get());
        view_.show();
        Wait_Painted(view_.viewport());
        view_.hide();
        view_.setModel(nullptr);
        model_ = std::move(model);
    }

  private:
    std::vector<QStringList> texts_;
    QTableView view_;
    std::unique_ptr<QStandardItemModel> model_;
};

template <class Window> void Open_Window(Window& window, Rule_Grid* grid) {
    window.show(); // FormShow: the lists, the document
    Wait_Painted(grid->viewport());
    window.hide();
}

struct Editor_Kind {
    int filled_column; // a column that holds text in every rule
    QString (Editor_Setup::*file)(int) const;
    Rule_Document_Load (*read)(const QString&, Rule_Rows&);
};

template <class Window> void Editor_Figures(benchmark::State& st, const char* name, Editor_Kind kind) {
    Editor_Setup& s = Setup();
    QString& document = std::is_same_v<Window, TFTransmitCAN> ? s.state.CAN_Send_File : s.state.CAN_Rec_File;
    Window window(s.state, s.quiet.platform);
    window.Ensure_Built(); // the grid exists once the window is built
    Rule_Grid* grid = window.Grids().front();
    for (auto _ : st) {
        for (int n : Sizes) {
            document = (s.*kind.file)(n);
            Rule_Rows rows;
            (void)kind.read(document, rows);
            Bare_Table bare(rows, n, window.size());
            const Paired_Times open =
                Measure_Pair([&] { bare.Open(); }, [&] { Open_Window(window, grid); }, 5, 3);
            const Paired_Times read = Measure_Pair([&] { Parse_File_Texts(document); },
                                                   [&] {
                                                       Rule_Rows r;
                                                       benchmark::DoNotOptimize(kind.read(document, r));
                                                   },
                                                   7, 10);
            Record_Scaling(std::string("open ") + name + " editor", n, open.subject, open.floor);
            Record_Scaling(std::string("read ") + name + " document", n, read.subject, read.floor);
            if (n != 512) continue;
            st.counters["open_ratio"] = open.Ratio();
            st.counters["read_ratio"] = read.Ratio();
            Record_Figure(std::string("open the 512-row ") + name + " editor until painted",
                          "bare QTableView on a QStandardItemModel of the same 512 rows of texts",
                          open.floor * 1e3, open.subject * 1e3, "ms", 1.2);
            Record_Figure(std::string("read the 512-row ") + name + " document into the grid's rows",
                          "parse the same file with pugixml, every attribute converted to a kept QString",
                          read.floor * 1e3, read.subject * 1e3, "ms", 1.3);
        }
    }
    if (grid->Rows().Cell(512, kind.filled_column).isEmpty()) st.SkipWithError("document not loaded");
}

void BM_Transmit_Editor(benchmark::State& st) {
    Editor_Figures<TFTransmitCAN>(st, "transmit",
                                  {CAN_Send::Byte8, &Editor_Setup::Send_File, &Read_CAN_Send_Frames});
}
BENCHMARK(BM_Transmit_Editor)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Receive_Editor(benchmark::State& st) {
    Editor_Figures<TFReceiveCAN>(st, "receive",
                                 {CAN_Rec::Byte8, &Editor_Setup::Rec_File, &Read_CAN_Rec_Frames});
}
BENCHMARK(BM_Receive_Editor)->Iterations(1)->Unit(benchmark::kMillisecond);

// Insert Row and Delete Row at a visible row of the full, shown transmit grid,
// against one repaint of the same grid; each until the grid has repainted.
void BM_Insert_Delete_Row(benchmark::State& st) {
    Editor_Setup& s = Setup();
    s.state.CAN_Send_File = s.Send_File(512);
    TFTransmitCAN window(s.state, s.quiet.platform);
    window.show();
    Rule_Grid* grid = window.ACG_CAN_Transmit;
    Wait_Painted(grid->viewport());
    auto repaint = [&] {
        grid->viewport()->update();
        Wait_Painted(grid->viewport());
    };
    auto insert_delete = [&] {
        grid->Grid_Insert_Row(5);
        grid->Grid_Delete_Row(5);
        Wait_Painted(grid->viewport());
    };
    for (auto _ : st) {
        const Paired_Times t = Measure_Pair(repaint, insert_delete, 9, 5);
        grid->Undo_Stack().clear();
        st.counters["ratio"] = t.Ratio();
        Record_Figure("insert + delete one row in the full transmit grid, repainted",
                      "one repaint of the same grid", t.floor * 1e3, t.subject * 1e3, "ms", 1.5);
    }
    window.hide();
}
BENCHMARK(BM_Insert_Delete_Row)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
