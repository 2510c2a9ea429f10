#pragma once
// Provisioning: one configuration a row of a device list, each a copy of a
// template with the row's identity and addresses, made (and built) together
// and put in place together. `sw52l07-cli provision` and the Provision window
// run it.
#include "comm_params/par_gen_document.h"
#include "common/error.h"
#include "fleet/device_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace sw {

struct App_State;
class Language_Table;

// Fleets: new from a copy, provisioning, network-server files (11300-11399)
namespace Fleet_Entry {
inline constexpr int Name_Column = 11316;       // "Name"
inline constexpr int Result_Column = 11317;     // "Result"
inline constexpr int Warnings_Column = 11318;   // "Warnings"
inline constexpr int Built = 11319;             // "built"
inline constexpr int Refused = 11320;           // "refused"
inline constexpr int Not_Built = 11321;         // "not built (input or output error)"
inline constexpr int Row_Problem = 11322;       // "%1, line %2 (%3): %4"
inline constexpr int Row_Warning = 11323;       // "%1, line %2 (%3): warning: %4"
inline constexpr int List_Refused = 11324;      // "The device list is refused: %1 of its %2 rows ..."
inline constexpr int No_Configuration = 11325;  // "There is no configuration "%1" in %2."
inline constexpr int Created = 11326;           // "Created the configuration "%1" in %2."
inline constexpr int Not_Made = 11327;          // "The configuration "%1" could not be made: %2"
inline constexpr int Removed_Again = 11328;     // "The configurations made so far were removed again."
inline constexpr int File_Written = 11329;      // "Wrote %1 (%2 devices)."
inline constexpr int Provisioned = 11330;       // "Made %1 configurations from "%2"."
inline constexpr int No_Configurations = 11331; // "The workspace %1 has no configurations."
inline constexpr int Some_Not_Built = 11332;    // "%1 of %2 configurations were not built."
inline constexpr int No_Plan =
    11333; // "The band %1 has no frequency plan ...: give one with --frequency-plan."
inline constexpr int Template_Unusable = 11334; // "The template "%1" cannot be used: %2"
inline constexpr int Cancelled = 11339;         // "Provisioning was cancelled."
} // namespace Fleet_Entry

// The parameters of the template in `folder` (named `name` in messages):
// refused, with Template_Unusable, when its ParGen.xml cannot be used; a
// template without one gives the new-document defaults.
Result<Par_Gen_Values> Read_Template_Values(const QString& folder, const QString& name,
                                            const Language_Table& lang);

// The files each configuration of a run copies from the template.
struct Template_Files {
    QByteArray par_gen; // its ParGen.xml; empty when it has none
    std::vector<std::pair<QString, QByteArray>> others;
};

Result<Template_Files> Read_Template_Files(const QString& folder);

// The lines of the rows that `problems` refuse, in order, each once; a
// warning refuses with `strict`.
std::vector<int> Refused_Lines(const std::vector<Row_Problem>& problems, bool strict);

// The result of a build, as the tables of the command and the window word it.
enum class Build_Result { Built, Refused, Not_Built };
QString Build_Result_Text(Build_Result result, const Language_Table& lang);

struct Fleet_Build {
    QString name;
    Build_Result result = Build_Result::Built;
    int warnings = 0;
    QStringList messages; // the build's warnings and refusal
};

struct Provision_Options {
    bool build = false;  // build each configuration's images
    bool strict = false; // a build warning refuses the configuration
    int jobs = 1;        // configurations made and built at a time
    // Counts the rows made (and built); another thread may read it.
    std::atomic<int>* done = nullptr;
    // Set by another thread: no further row is begun and the run is undone.
    const std::atomic<bool>* cancel = nullptr;
};

// Makes the configuration of each row of `list` (checked before: see
// Check_Device_Rows) from `files` in a hidden staging folder in
// `workspace.Projects_Dir`, with `options.build` builds it there, then puts
// them all in place together. When one cannot be made or put in place, or the
// run is cancelled, none is left behind: the failure names the configuration.
// The builds, in the order of the rows (none without `options.build`), whose
// messages name the configurations where they now are.
Result<std::vector<Fleet_Build>> Provision(const App_State& workspace, const Template_Files& files,
                                           const Device_List& list, const Provision_Options& options);

// Runs `work` for 0 to count - 1 on `jobs` threads (the calling one among them).
void Run_Jobs(qsizetype count, int jobs, const std::function<void(qsizetype)>& work);

} // namespace sw
