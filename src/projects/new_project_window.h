#pragma once
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sw {

// New Configuration: creates PROJECTS/<name> with its "bin" folder and makes it
// the active configuration. The name is taken exactly as typed; empty, unsafe
// and existing names are refused and the dialog stays open. "Copy from" starts
// it as a copy of another configuration's documents and CAN database (not its
// images); left empty, the configuration starts without documents.
class TFNew_Project : public TF_Window {
    Q_OBJECT
  public:
    TFNew_Project(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow();
    void Btn_OKClick();

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    App_State& state_;
    Platform& platform_;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QLabel* L_Copy_From;
    QComboBox* CB_Copy_From;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace sw
