// The image build as an update or the command-line tool runs it: the four
// documents read once, the payload check, then Build_Banks, on the maximal
// configuration (512 receive and 512 transmit frames, 256 uplink and 256
// downlink rules, every one enabled), against the work any build must do:
// reading the four files, parsing their bytes with pugixml (default options)
// and reading as text every attribute and element the compiler reads. Then the
// scaling lines: 16, 128 and 512 frames of each kind (with half as many rules
// of each direction).
#include "bench_documents.h"
#include "bench_platform.h"
#include "bench_support.h"
#include "comm_params/par_gen_document.h"
#include "common/xml_io.h"
#include "core/app_state.h"
#include "image/build_banks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"
#include "rules/rule_schemas.h"
#include "update/payload_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>

namespace {

using namespace sw;
using namespace sw::bench;

// A configuration of `frames` frames of each kind and `frames / 2` rules of
// each direction (at most 256) in its own folder.
struct Configuration {
    explicit Configuration(int frames) {
        const QDir d(dir.path());
        state.Lang.Set_Default_Lang();
        state.ParGen_File = d.filePath(QStringLiteral("ParGen.xml"));
        state.LoRaWAN_Access_File = d.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        state.CAN_Rec_File = d.filePath(QStringLiteral("CAN_Rec_Frames.xml"));
        state.CAN_Send_File = d.filePath(QStringLiteral("CAN_Send_Frames.xml"));
        Write_CAN_Documents(state.CAN_Rec_File, state.CAN_Send_File, frames);
        const int rule_count = std::min(frames / 2, LoRa_Access::Fixed_Port_Rows);
        LoRa_Access_Rules rules = New_LoRa_Access_Rules(LoRa_Access::Fixed_Port_Rows);
        for (int r = 1; r <= rule_count; ++r) {
            const QString start = QString::number((r * 4) % 3000);
            rules.uplink.Set_Row_Texts(
                r, {"Y", start, "4", "Y", "N", "Y", "60", "2", QStringLiteral("uplink rule %1").arg(r)});
            rules.downlink.Set_Row_Texts(r,
                                         {"Y", start, "4", "2", QStringLiteral("downlink rule %1").arg(r)});
        }
        if (!Save_Par_Gen_File(state.ParGen_File, Par_Gen_Defaults()) ||
            !Write_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, rules))
            std::abort();
    }
    QTemporaryDir dir;
    App_State state;
};

// Parses the file with pugixml (default options).
void Parse(const QString& path, pugi::xml_document& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = file.readAll();
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) std::abort();
}

// Takes as text the value of every attribute of the rows under `parent`: the
// values the compiler reads among them, without even looking for them by name.
std::size_t Read_Rows(const pugi::xml_node& parent) {
    std::size_t chars = 0;
    for (const pugi::xml_node row : parent.children()) {
        for (const pugi::xml_attribute a : row.attributes())
            chars += std::string_view(a.value()).size();
    }
    return chars;
}

// The floor of the build: the four documents parsed, and read as the compiler
// reads them (ParGen.xml's elements' texts, each frame's and rule's attributes).
void Parse_And_Read(const App_State& state) {
    pugi::xml_document doc;
    Parse(state.ParGen_File, doc);
    std::size_t chars = 0;
    for (const pugi::xml_node element : doc.first_child().children())
        chars += static_cast<std::size_t>(
            Child_Text(doc.first_child(), element.name()).value_or(QString()).size());
    for (const QString* path : {&state.CAN_Rec_File, &state.CAN_Send_File}) {
        Parse(*path, doc);
        chars += Read_Rows(doc.first_child());
    }
    Parse(state.LoRaWAN_Access_File, doc);
    for (const char* section : {LoRa_Access_Schema::Uplink, LoRa_Access_Schema::Downlink})
        chars += Read_Rows(doc.first_child().child(section));
    benchmark::DoNotOptimize(chars);
}

void BM_Check_And_Build_Banks(benchmark::State& st) {
    for (auto _ : st) {
        for (int frames : {16, 128, 512}) {
            const Configuration c(frames);
            auto floor = [&c] { Parse_And_Read(c.state); };
            bool built = true;
            auto build = [&c, &built] {
                const Configuration_Documents documents = Load_Configuration_Documents(c.state);
                Bank_Images images;
                built = Check_Config_LoraWAN(documents).Ok() && Build_Banks(documents, images).Ok() && built;
                benchmark::DoNotOptimize(images);
            };
            const Paired_Times t = Measure_Pair(floor, build, 7, 5);
            if (!built) {
                st.SkipWithError("the configuration was refused");
                return;
            }
            Record_Scaling("payload check + Build_Banks", frames, t.subject, t.floor);
            if (frames != 512) continue;
            st.counters["ratio"] = t.Ratio();
            Record_Figure("payload check + Build_Banks, maximal configuration",
                          "parse the four files with pugixml, read every value the build reads",
                          t.floor * 1e3, t.subject * 1e3, "ms", 1.5);
        }
    }
}
BENCHMARK(BM_Check_And_Build_Banks)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
