#pragma once
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

class QLabel;
class QPushButton;

namespace sw {

// The About dialog: model, program version and document code, in fixed English
// texts, the workspace in use, and the maker's web address, which opens the
// home page when clicked.
class TFAbout : public TF_Window {
    Q_OBJECT
  public:
    TFAbout(App_State& state, Platform& platform, QWidget* parent = nullptr);

    // The texts are fixed; this only puts them in place again.
    void Set_Lang() override;

    // Opens the maker's home page (the address label and the logo).
    void Label4Click();

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    App_State& state_;
    Platform& platform_;
    QLabel* I_Logo;
    QLabel* L_Tessera;
    QLabel* L_SW_Desc;
    QLabel* L_Code_Caption;
    QLabel* L_Code;
    QLabel* L_Version_Caption;
    QLabel* L_Version;
    QLabel* L_Doc_Caption;
    QLabel* L_Doc;
    QLabel* L_Workspace_Caption;
    QLabel* L_Workspace;
    QLabel* Label4;
    QPushButton* Btn_OK;
};

} // namespace sw
