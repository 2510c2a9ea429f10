#pragma once
#include "core/app_state.h"
#include "core/lock_file.h"
#include "core/platform.h"
#include "launcher/window_set.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace sw {

// The launcher: the program's main window, with the model, the active
// configuration and the six numbered steps. Its creation performs the
// start-up: workspace, settings, language, last configuration, texts and
// document paths. Closing it writes the settings file.
class TFTesseraFirmWare : public QWidget {
    Q_OBJECT
  public:
    TFTesseraFirmWare(App_State& state, Platform& platform, const QString& exe_dir,
                      QWidget* parent = nullptr);

    // The other windows, created after the launcher.
    void Set_Windows(const Window_Set& windows);
    const Window_Set& Windows() const { return windows_; }

    void Btn_Click(QObject* Sender);
    void Set_Lang();
    void Set_Files();
    void Change_Language();
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    // Report...: the commissioning report of the open configuration, saved as
    // PDF or HTML where the user chooses.
    void Save_Report();
    // Runs `program` with the command line `parameter` and waits, the windows
    // painting meanwhile, until it ends or 150 s have passed; says how it ended.
    Program_End Start_Program(const QString& program, const QString& parameter, bool hidden);
    void Timer_UpdateTimer();
    void LL_UpdateLinkClick(const QString& Link);
    void L_TavrelClick();

    // Writes the settings file; a failure is shown and otherwise ignored.
    void Save_Setting();

    // Enables the update-check timer when internet use and the check are both
    // allowed, else disables it; the interval is kept.
    void Apply_Timer_Rule();

    QTimer& Timer_Update() { return *Timer_Update_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Opens inside the available area of its screen, as every window does.
    void showEvent(QShowEvent* event) override;

  private:
    void Lay_Out();
    QPushButton* Make_Button(const char* name, int x, int y, int w, int h);
    void Show_Update_Notice();

    App_State& state_;
    Platform& platform_;
    Window_Set windows_;
    bool newer_version_ = false;
    // Held for as long as this configurator uses the workspace, so that a
    // second one started on it can say so.
    std::unique_ptr<Lock_File> workspace_lock_;

    QTimer* Timer_Update_;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* LL_Update;
    QPushButton* Btn_Info;
    QPushButton* Btn_Opz;
    QPushButton* Btn_Close;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_Begin;
    QLabel* L_Step[9]{}; // L_Step_1 .. L_Step_8 at 1 .. 8
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_LoRaWAN_Access;
    QPushButton* Btn_CAN_Rec_Frame;
    QPushButton* Btn_CAN_Send_Frame;
    QPushButton* Btn_CreateBin;
    QPushButton* Btn_Memory_Map; // beside the rule steps; needs an active configuration
    QPushButton* Btn_Airtime;    // beside the LoRaWAN rules step; likewise
    QPushButton* Btn_Replay;     // beside the CAN transmit step; likewise
    QPushButton* Btn_Report;     // beside the update step; likewise
    QLabel* L_Tavrel;
    QFrame* Shape1;
};

} // namespace sw
