#pragma once
// "Rules from CAN Log": receive rules proposed for the identifiers of a CAN
// log that no rule takes, each with a check box; the chosen ones go after the
// end of the receive list as one step of its undo history. Opened from the
// receive window and from the Replay window's frames that no rule takes.
#include "core/app_state.h"
#include "core/platform.h"
#include "replay/propose_rules.h"
#include "shell/tf_window.h"

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace sw {

class Rule_Grid;

class TFLog_Rules : public TF_Window {
    Q_OBJECT
  public:
    TFLog_Rules(App_State& state, Platform& platform, Rule_Grid& receive, QWidget* parent = nullptr);

    void Set_Lang() override;
    // Reads the log and the saved rules and proposes; false, with the message
    // shown, when either cannot be read or there is nothing to propose.
    bool Load(const QString& log_path);
    // The first position the proposals' bytes may take; nothing: after the
    // highest position in use.
    void Set_Start(std::optional<int> start);
    const std::vector<Proposed_Receive_Rule>& Proposals() const { return proposals_; }
    // Whether proposal `index` is checked, and checks it.
    bool Chosen(int index) const;
    void Choose(int index, bool chosen);
    // Adds the checked proposals to the grid and closes; false, with the
    // message shown, when they do not fit.
    bool Add_Chosen();

  protected:
    void Build_Controls() override;

  private:
    void Propose();

    App_State& state_;
    Platform& platform_;
    Rule_Grid& receive_;
    QString log_name_;
    Log_Identifiers identifiers_;
    Replay_Rules rules_;
    std::vector<Proposed_Receive_Rule> proposals_;

    QLabel* L_Intro;
    QLabel* L_Start;
    QSpinBox* SE_Start;
    QTableView* TV_Proposals;
    QStandardItemModel* model_;
    QLabel* L_Note;
    QPushButton* Btn_Add;
    QPushButton* Btn_Cancel;
};

// Asks for a CAN log (unless `log_path` names one), then proposes receive
// rules for the grid; nothing happens when the dialog is cancelled.
void Open_Log_Rules(App_State& state, Platform& platform, Rule_Grid& receive, QWidget* parent,
                    const QString& log_path);

} // namespace sw
