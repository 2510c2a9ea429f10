#pragma once
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace sw {

// Open Configuration: lists the folders under PROJECTS and lets the user choose
// one. The launcher reads the choice through Name_Conf() after OK.
class TFOpenConf : public TF_Window {
    Q_OBJECT
  public:
    TFOpenConf(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow();
    void Load_Existing_Configuration();

    // The configuration chosen in the list; empty when nothing is chosen.
    const QString& Name_Conf() const { return Name_Conf_; }
    const QStringList& SL() const { return SL_; }

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    App_State& state_;
    QStringList SL_;
    QString Name_Conf_;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace sw
