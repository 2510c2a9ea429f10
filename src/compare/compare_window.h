#pragma once
// Compare Configurations: what differs between the configuration chosen in
// Open Configuration and another one, as a table (the comparison of
// config_diff.h, which the command-line tool's diff prints).
#include "compare/diff_table_model.h"
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace sw {

namespace Compare_Window_Entry {
inline constexpr int Compare_With = 11420;  // "Compare with…"
inline constexpr int Compare_Hint = 11421;  // "Compare the selected configuration with another one"
inline constexpr int Title = 11422;         // "Compare Configurations"
inline constexpr int Other_Label = 11423;   // "Compare %1 with:"
inline constexpr int Item_Header = 11424;   // "Item"
inline constexpr int Change_Header = 11425; // "Change"
inline constexpr int Show_Keys = 11426;     // "Show keys"
inline constexpr int Close = 11427;         // "Close"
inline constexpr int No_Other = 11428;      // "There is no other configuration to compare with."
} // namespace Compare_Window_Entry

class TFCompare_Conf : public TF_Window {
    Q_OBJECT
  public:
    TFCompare_Conf(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    // The configuration (a folder name under PROJECTS) the others are compared
    // with; fills the list of the others and compares with the first.
    void Set_Configuration(const QString& name);
    // Compares again with the configuration chosen in the list.
    void Refresh();

    const Diff_Table_Model& Model() const { return model_; }

  protected:
    void Build_Controls() override;

  private:
    App_State& state_;
    QString name_;
    Diff_Table_Model model_;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_Other = nullptr;
    QComboBox* CB_Other = nullptr;
    QCheckBox* CB_Show_Keys = nullptr;
    QLabel* L_Result = nullptr;
    QTableView* TV_Differences = nullptr;
    QPushButton* Btn_Close = nullptr;
};

} // namespace sw
