#pragma once
// What the benchmarks share: CPU-time measurement of a figure next to its
// floor in alternating rounds, waiting until a widget has painted, running a
// program as a child for its CPU time and peak memory, and the table of
// figures printed after the benchmarks.
//
// The machine the benchmarks run on is shared and loaded: a figure is only
// ever compared with its floor measured in the same run, round by round
// (floor, then subject), and each side's figure is the least CPU time of its
// rounds, the one least disturbed by other work.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace sw::bench {

// CPU time of this process so far, in seconds.
double Cpu_Seconds();

// Least CPU time of one run of `floor` and of `subject` over `rounds`
// alternating rounds; each round times `batch` runs of each and divides.
struct Paired_Times {
    double floor = 0;   // seconds per run
    double subject = 0; // seconds per run
    double Ratio() const { return floor > 0 ? subject / floor : 0; }
};
Paired_Times Measure_Pair(const std::function<void()>& floor, const std::function<void()>& subject,
                          int rounds, int batch);

// Processes events until `widget` has received a paint event (at most a
// second of events), so that "shown" means "painted".
void Wait_Painted(QWidget* widget);

// One run of `program` in `folder`, to its end: its CPU time (user and
// system) and its peak resident memory as the program reported it.
struct Child_Run {
    double cpu_seconds = 0;
    double peak_rss_mb = 0;
    bool ok = false; // started and ended with exit code 0
};
Child_Run Run_Child(const QString& program, const QString& folder);

// A figure of the summary: the subject's value, its floor's, the goal for
// their ratio.
void Record_Figure(const std::string& name, const std::string& floor_name, double floor, double subject,
                   const std::string& unit, double goal);
// A line of a scaling table: `name` at `rows` rows (or other units: "frames")
// costs `seconds` (its floor `floor_seconds`, 0 when it has none).
void Record_Scaling(const std::string& name, int rows, double seconds, double floor_seconds,
                    const std::string& unit = "row");

// Prints the figures against their floors and goals, then the scaling lines.
void Print_Summary();

} // namespace sw::bench
