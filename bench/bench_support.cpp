/*
 * Measures work by process CPU time rather than wall time, pairs a floor with a subject, waits for
 * a widget's first paint, and spawns a child program to read back its CPU time and self-reported
 * peak memory. Figures and scaling lines go into two process-wide lists that Print_Summary prints
 * at the end. Record_Figure and Record_Scaling only append and nothing clears the lists, so each
 * call gives exactly one printed line.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn is given this environment, so the child sees the variable Run_Child sets just before
// spawning.
extern char** environ;

namespace sw::bench {

// CLOCK_PROCESS_CPUTIME_ID counts the CPU time of every thread of this process, so waiting and
// other processes' load are not counted.
double Cpu_Seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Paired_Times Measure_Pair(const std::function<void()>& floor, const std::function<void()>& subject,
                          int rounds, int batch) {
    // Both start at the largest double so the first round always replaces them.
    Paired_Times best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    auto time = [batch](const std::function<void()>& work) {
        const double start = Cpu_Seconds();
        for (int i = 0; i < batch; ++i)
            work();
        // The batch's time divided by its size: 5 runs taking 10 ms give 2 ms per run.
        return (Cpu_Seconds() - start) / batch;
    };
    // Floor and subject alternate within each round, and each keeps its own minimum, so the two
    // minima may come from different rounds.
    for (int r = 0; r < rounds; ++r) {
        best.floor = std::min(best.floor, time(floor));
        best.subject = std::min(best.subject, time(subject));
    }
    return best;
}

namespace {

class Paint_Watch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        // Returning false lets the paint event go on to the widget, which still draws.
        return false;
    }
};

} // namespace

void Wait_Painted(QWidget* widget) {
    Paint_Watch watch;
    widget->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    // Stops at the first paint or after 1000 ms; on timeout it returns without telling the caller.
    while (!watch.painted && timer.elapsed() < 1000)
        QCoreApplication::processEvents();
    widget->removeEventFilter(&watch);
}

Child_Run Run_Child(const QString& program, const QString& folder) {
    Child_Run run;
    // The child writes its own peak memory here (quit_after_paint.cpp).
    const QString peak_file = folder + QStringLiteral("/peak_rss_kb");
    // Removing the old report keeps a value from an earlier run from counting as this run's; a
    // missing report later makes ok false.
    QFile::remove(peak_file);
    qputenv("SW52L07_BENCH_PEAK_RSS_FILE", QFile::encodeName(peak_file));
    const QByteArray path = QFile::encodeName(program);
    const QByteArray dir = QFile::encodeName(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    std::vector<char*> argv{const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // When spawning fails the result keeps its zero times and ok stays false.
    if (started != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 blocks until the child ends and fills usage with the child's own user and system time.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    QFile peak(peak_file);
    // The file holds kilobytes as text: "20480" gives 20 MB below; a missing or unreadable file
    // gives 0.
    const double peak_kb = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toDouble() : 0;
    run.peak_rss_mb = peak_kb / 1024.0;
    // A run counts only after a normal exit with code 0 and a positive memory report.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && peak_kb > 0;
    return run;
}

namespace {

struct Figure {
    std::string name;
    std::string floor_name;
    double floor;
    double subject;
    std::string unit;
    double goal;
};
struct Scaling {
    std::string name;
    int rows;
    double seconds;
    double floor_seconds;
    std::string unit;
};

// Constructed on first call, so benchmarks can record figures without depending on static
// initialization order.
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}
std::vector<Scaling>& Scalings() {
    static std::vector<Scaling> scalings;
    return scalings;
}

} // namespace

void Record_Figure(const std::string& name, const std::string& floor_name, double floor, double subject,
                   const std::string& unit, double goal) {
    Figures().push_back({name, floor_name, floor, subject, unit, goal});
}

void Record_Scaling(const std::string& name, int rows, double seconds, double floor_seconds,
                    const std::string& unit) {
    Scalings().push_back({name, rows, seconds, floor_seconds, unit});
}

void Print_Summary() {
    if (!Figures().empty()) {
        std::printf("\nFigures against their floors (same build flags, same run; least of the rounds)\n");
        int met = 0;
        for (const Figure& f : Figures()) {
            // A floor of 0 gives ratio 0, which never meets a goal; floor 2 ms and subject 2.6 ms
            // give 1.30x, which meets a goal of 1.5.
            const double ratio = f.floor > 0 ? f.subject / f.floor : 0;
            const bool ok = ratio > 0 && ratio <= f.goal;
            met += ok ? 1 : 0;
            std::printf("  %-58s %7.3f vs %7.3f %-3s = %5.2fx  goal <= %.2gx  %s\n", f.name.c_str(),
                        f.subject, f.floor, f.unit.c_str(), ratio, f.goal, ok ? "MET" : "MISSED");
            std::printf("      floor: %s\n", f.floor_name.c_str());
        }
        std::printf("  Verdict: %d of %zu figures within their goals.\n", met, Figures().size());
    }
    if (!Scalings().empty()) {
        std::printf("\nScaling (CPU time per run and per row or frame; linear when that cost stays flat)\n");
        for (const Scaling& s : Scalings()) {
            // Per-unit cost is the run time over the count: 1500 us at 512 rows prints 2.93
            // us/row.
            std::printf("  %-44s %4d %ss  %9.1f us  %6.2f us/%s", s.name.c_str(), s.rows, s.unit.c_str(),
                        s.seconds * 1e6, s.seconds * 1e6 / s.rows, s.unit.c_str());
            // The floor part is printed only when the line was recorded with a positive floor.
            if (s.floor_seconds > 0)
                std::printf("  floor %9.1f us  = %5.2fx", s.floor_seconds * 1e6, s.seconds / s.floor_seconds);
            std::printf("\n");
        }
    }
}

} // namespace sw::bench
