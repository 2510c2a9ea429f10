// Provisioning a fleet: `sw52l07-cli provision TEMPLATE DEVICES.csv --build
// --jobs 2` over 1,000 rows, run as a script runs it (a child process: its
// wall time, and its peak resident memory read from /proc while it runs),
// against the floor of 1,000 builds of the template one after another in one
// process (the check, Build_Banks and the save, as `build` runs them, into the
// template's own bin folder). Wall time, not CPU time: the goal is what the
// parallel builds save on two cores, where copying the template, checking
// the list and writing ParGen.xml for each row are added work. Part of the
// gain is not the parallelism: provisioning writes its new configurations
// into a staging folder and syncs the file system once, where each build of
// the floor syncs its image pair as `build` does. Then the scaling lines:
// 100, 1,000 and 10,000 rows.
#include "bench_documents.h"
#include "bench_support.h"
#include "cli/cli_commands.h"
#include "comm_params/par_gen_document.h"
#include "core/app_state.h"
#include "rules/lora_access_document.h"
#include "rules/rule_schemas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace sw;
using namespace sw::bench;

// A workspace with the template "tpl": 128 receive and 128 transmit frames,
// 64 rules of each direction, an ABP identity.
struct Fleet_Workspace {
    Fleet_Workspace() {
        const QDir projects(dir.filePath(QStringLiteral("PROJECTS")));
        if (!projects.mkpath(QStringLiteral("tpl/bin"))) std::abort();
        state.Lang.Set_Default_Lang();
        state.Projects_Dir = projects.path();
        state.Project_Name = QStringLiteral("tpl");
        state.Project_Dir = projects.filePath(QStringLiteral("tpl"));
        Set_Files(state);
        Write_CAN_Documents(state.CAN_Rec_File, state.CAN_Send_File, 128);
        LoRa_Access_Rules rules = New_LoRa_Access_Rules(LoRa_Access::Fixed_Port_Rows);
        for (int r = 1; r <= 64; ++r) {
            const QString start = QString::number(r * 4);
            rules.uplink.Set_Row_Texts(
                r, {"Y", start, "4", "Y", "N", "Y", "60", "2", QStringLiteral("uplink rule %1").arg(r)});
            rules.downlink.Set_Row_Texts(r,
                                         {"Y", start, "4", "2", QStringLiteral("downlink rule %1").arg(r)});
        }
        Par_Gen_Values values = Par_Gen_Defaults();
        values.Device_Address = QStringLiteral("26011BDA");
        values.Network_Session_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
        values.Application_Session_Key = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");
        if (!Save_Par_Gen_File(state.ParGen_File, values) ||
            !Write_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, rules))
            std::abort();
    }

    // A device list of `rows` gateways, each with its own address and keys.
    QString Device_List(int rows) const {
        QByteArray text = "name;dev_eui;dev_addr;nwk_s_key;app_s_key;ip\n";
        for (int i = 0; i < rows; ++i) {
            const QByteArray n = QByteArray::number(i, 16).rightJustified(8, '0').toUpper();
            text += "gw" + QByteArray::number(i) + ";70B3D57E" + n + ";" + n + ";" + n.repeated(4) + ";" +
                    n.repeated(4) + ";10." + QByteArray::number(i / 65536) + "." +
                    QByteArray::number(i / 256 % 256) + "." + QByteArray::number(i % 256) + "\n";
        }
        const QString path = dir.filePath(QStringLiteral("devices_%1.csv").arg(rows));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
        return path;
    }

    // Removes every configuration but the template.
    void Clear() const {
        const QDir projects(state.Projects_Dir);
        for (const QString& name : projects.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name != QLatin1String("tpl") && !QDir(projects.filePath(name)).removeRecursively())
                std::abort();
    }

    QTemporaryDir dir;
    App_State state;
};

struct Wall_Run {
    double seconds = 0;
    double peak_rss_mb = 0;
    bool ok = false;
};

// The child's high-water mark of resident memory, in kB; 0 when unknown.
double Peak_Kb(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Runs sw52l07-cli with `args` to its end: wall time and peak memory (the
// last sample of its high-water mark, every few milliseconds while it runs).
Wall_Run Run_Cli(const QStringList& args) {
    std::vector<QByteArray> bytes{QByteArrayLiteral(SW52L07_CLI)};
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Wall_Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return run;
    double peak_kb = 0;
    int status = 0;
    for (;;) {
        peak_kb = std::max(peak_kb, Peak_Kb(pid));
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0) return run;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    run.peak_rss_mb = peak_kb / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The floor: `count` builds of the template one after another, in this process.
double Sequential_Builds(const App_State& state, int count) {
    QString sink;
    QTextStream out(&sink);
    QTextStream err(&sink);
    cli::Io io{out, err, {}};
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        if (cli::Build_Images(state, false, io) != cli::Exit_Ok) std::abort();
        sink.clear();
    }
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void BM_Provision_Fleet(benchmark::State& st) {
    for (auto _ : st) {
        const Fleet_Workspace ws;
        for (int rows : {100, 1000, 10000}) {
            const QString list = ws.Device_List(rows);
            const QStringList args{QStringLiteral("--workspace"),
                                   ws.dir.path(),
                                   QStringLiteral("provision"),
                                   QStringLiteral("tpl"),
                                   list,
                                   QStringLiteral("--build"),
                                   QStringLiteral("--jobs"),
                                   QStringLiteral("2")};
            // Alternating rounds, the least of each side; one round at 10,000.
            const int rounds = rows == 10000 ? 1 : 3;
            double floor = 1e9;
            Wall_Run best{1e9, 0, true};
            for (int round = 0; round < rounds; ++round) {
                floor = std::min(floor, Sequential_Builds(ws.state, rows));
                ws.Clear();
                const Wall_Run run = Run_Cli(args);
                if (!run.ok) {
                    st.SkipWithError("provisioning was refused");
                    return;
                }
                if (run.seconds < best.seconds) best = run;
            }
            ws.Clear();
            Record_Scaling("provision --build --jobs 2 (wall), peak RSS " +
                               std::to_string(static_cast<int>(best.peak_rss_mb + 0.5)) + " MB",
                           rows, best.seconds, floor);
            st.counters["peak_rss_MB_" + std::to_string(rows)] = best.peak_rss_mb;
            if (rows != 1000) continue;
            st.counters["ratio"] = best.seconds / floor;
            Record_Figure("provision 1,000 devices --build --jobs 2 (wall time)",
                          "1,000 builds of the template one after another in one process (wall time)", floor,
                          best.seconds, "s", 0.65);
        }
    }
}
BENCHMARK(BM_Provision_Fleet)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
