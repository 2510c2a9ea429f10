#pragma once
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace sw {

// Open Configuration: lists the folders under PROJECTS and lets the user choose
// one. The launcher reads the choice through Name_Conf() after OK.
//
// It also acts on the configurations it lists: Compare with… and Provision
// from List… (the windows the launcher hands over with Set_Compare_Opener and
// Set_Provision_Opener), Export Configuration… (the
// selected one into one archive file) and Import Configuration… (a new entry
// of the list from such a file). They sit here, not in the launcher, because
// this is the window that shows every configuration and which one is chosen.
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

    // Opens the comparison of the named configuration with the others.
    void Set_Compare_Opener(std::function<void(const QString&)> opener) {
        compare_opener_ = std::move(opener);
    }
    // Opens Provision from List with the named configuration as the template.
    void Set_Provision_Opener(std::function<void(const QString&)> opener) {
        provision_opener_ = std::move(opener);
    }
    void Btn_CompareClick();
    void Btn_ProvisionClick();
    void Btn_ExportClick();
    void Btn_ImportClick();
    // The file dialogs; tests set them. Empty: Qt's dialogs.
    std::function<QString(const QString& suggested)> Choose_Export_File;
    std::function<QString()> Choose_Import_File;

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    void Select(const QString& name);

    App_State& state_;
    Platform& platform_;
    std::function<void(const QString&)> compare_opener_;
    std::function<void(const QString&)> provision_opener_;
    QStringList SL_;
    QString Name_Conf_;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Compare;
    QPushButton* Btn_Provision;
    QPushButton* Btn_Export;
    QPushButton* Btn_Import;
};

} // namespace sw
