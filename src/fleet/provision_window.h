#pragma once
// Provision from List: the configurations of a device list made from the
// configuration chosen in Open Configuration, as `sw52l07-cli provision`
// makes them. The list is read and every row checked when it is chosen; the
// preview shows each row with what its check found, and nothing is made
// while a row is refused. The run (and the builds) go on another thread
// under a progress bar that can cancel it; a cancelled or failed run leaves
// nothing behind.
#include "core/app_state.h"
#include "core/platform.h"
#include "fleet/provisioning.h"
#include "shell/tf_window.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace sw {

namespace Provision_Window_Entry {
inline constexpr int Open = 11340;         // "Provision from List…"
inline constexpr int Open_Hint = 11341;    // "Make a configuration for each gateway of a device list ..."
inline constexpr int Title = 11342;        // "Provision from List"
inline constexpr int Template = 11343;     // "Template: %1"
inline constexpr int List_Label = 11344;   // "Device list:"
inline constexpr int Choose = 11345;       // "Choose…"
inline constexpr int Build = 11346;        // "Build the images of each configuration"
inline constexpr int Strict = 11347;       // "Refuse rows with warnings"
inline constexpr int Make = 11348;         // "Make Configurations"
inline constexpr int Close = 11349;        // "Close"
inline constexpr int Line_Header = 11350;  // "Line"
inline constexpr int Check_Header = 11351; // "Check"
inline constexpr int Row_Ok = 11352;       // "ok"
inline constexpr int No_List = 11353;      // "Choose a device list: ..."
inline constexpr int Ready = 11354;        // "%1 configurations will be made from "%2"."
inline constexpr int Making = 11355;       // "Making %1 configurations…"
inline constexpr int Cancel = 11356;       // "Cancel"
inline constexpr int Filter = 11357;       // "Device lists (*.csv *.txt);;All files (*)"
} // namespace Provision_Window_Entry

class TFProvision : public TF_Window {
    Q_OBJECT
  public:
    TFProvision(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    // The configuration (a folder name under PROJECTS) the new ones copy;
    // forgets the list of an earlier showing.
    void Set_Template(const QString& name);
    // Reads the device list at `path` and checks every row against the
    // template and the configurations there are now.
    void Load_List(const QString& path);
    void Btn_ChooseClick();
    void Btn_MakeClick();
    // The file dialog; tests set it. Empty: Qt's dialog.
    std::function<QString()> Choose_List_File;

    const QStandardItemModel& Model() const { return *model_; }

  public slots:
    // Not while a run goes on: it ends first (its progress bar can cancel it).
    void reject() override;

  protected:
    void Build_Controls() override;

  private:
    // The preview of the list with the checks' findings, or, after a run,
    // with its builds; the summary line; Make only for a list it can make.
    void Show_Rows();
    void Show_Summary();

    App_State& state_;
    Platform& platform_;
    QString template_name_;
    std::optional<Par_Gen_Values> template_values_;
    QString template_failure_;
    QString list_path_;
    std::optional<Device_List> list_;
    QString list_failure_;
    std::vector<Row_Problem> problems_;
    // After a run: its builds (empty without Build) and its summary.
    std::optional<std::vector<Fleet_Build>> builds_;
    bool running_ = false;
    QStandardItemModel* model_;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_Template = nullptr;
    QLabel* L_List = nullptr;
    QLineEdit* E_List = nullptr;
    QPushButton* Btn_Choose = nullptr;
    QCheckBox* CB_Build = nullptr;
    QCheckBox* CB_Strict = nullptr;
    QLabel* L_Summary = nullptr;
    QTableView* TV_Rows = nullptr;
    QLabel* L_Detail = nullptr; // every finding of the current row, one a line
    QPushButton* Btn_Make = nullptr;
    QPushButton* Btn_Close = nullptr;
};

} // namespace sw
