#pragma once
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace sw {

// Software Options: the interface language (six languages per page), internet
// use with the periodic version check, a check at once, and the two rule-grid
// behaviours. The choices reach the shared state only through OK; the launcher
// then writes the settings file.
class TFSoftOptions : public TF_Window {
    Q_OBJECT
  public:
    TFSoftOptions(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Start of every showing: language list, enabling rule, check boxes.
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(QObject* Sender);
    // A click on the picture or the name of place `place` (1 to 6).
    void LangClick(int place);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& Link);
    void Btn_OKClick();

    // The launcher's Change_Language: every window applies its texts again.
    // Without it only this dialog does.
    std::function<void()> Change_Language;

    // The maker's site asked by the version check; tests point it elsewhere.
    QString Maker_Base;

    // Asks for the updater program, starting from `current`; empty when the
    // user cancels. Without it a file dialog asks.
    std::function<QString(const QString& current)> Choose_Updater;
    void Btn_Updater_BrowseClick();

    const QStringList& SL_Languages() const { return SL_Languages_; }
    int Show_Page() const { return Show_Page_; }
    const QString& Language_In_Use() const { return Language_In_Use_; }

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class Check_Outcome { None, Newer, Not_Newer };

    // Sizes the labels and check boxes whose texts Set_Lang sets.
    void Fit_Texts();

    void Build_Language_Page(QWidget* page);
    void Build_Connection_Page(QWidget* page);
    void Build_Settings_Page(QWidget* page);
    void Compose_Page_Texts(int page);
    void Show_Check_Outcome();

    App_State& state_;
    Platform& platform_;

    QStringList SL_Languages_;
    int Show_Page_ = 1;
    QString Language_In_Use_;
    Check_Outcome check_outcome_ = Check_Outcome::None;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    std::array<QLabel*, 6> I_L{};
    std::array<QLabel*, 6> L_L{};
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QLabel* L_Updater;
    QLineEdit* E_Updater;
    QPushButton* Btn_Updater_Browse;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace sw
