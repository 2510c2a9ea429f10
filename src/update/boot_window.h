#pragma once
// TFBoot: the update window. The user enters the gateway's address and what to
// update; the window pings the address, writes the operations file and runs the
// external updater.
#include "core/app_state.h"
#include "core/platform.h"
#include "shell/tf_window.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sw {

class TFBoot : public TF_Window {
    Q_OBJECT
  public:
    TFBoot(App_State& state, Platform& platform, QWidget* parent = nullptr);

    // The window's mode: 1 the Ethernet (UDP) layout, the only one this model
    // shows; 0 would be the serial-port layout of other models.
    int Form_Type = 1;
    // The latest echo reply: 0 none yet, 1 a reply carrying data, 2 a reply
    // without data (a time-out).
    int ping_res = 0;

    // Pace of the ping before an update.
    struct Ping_Timing {
        int attempt_ms = 400; // time-out of one echo request, and least time between requests
        int total_ms = 5000;  // no new request once this much time has passed
        int good_replies = 2; // enough replies carrying data to stop early
    };
    Ping_Timing timing;

    void FormShow();
    void Set_Lang() override;
    void Btn_UpdateClick();
    bool Send_Ping();
    void PingReply(const Echo_Result& reply);
    // Writes the operations file from the window's fields; empty text on success.
    QString Compile_XML_Parameter_New_Boot();

    bool Ping_Running() const { return ping_running_; }

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool KeyPress(QLineEdit* edit, QKeyEvent* key);
    QString Address_Text() const;
    void Place_Panels();

    App_State& state_;
    Platform& platform_;
    bool ping_running_ = false;
    bool ping_abandoned_ = false;

    QFrame* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QFrame* P_IP_Address;
    QLabel* L_IP_Address;
    std::array<QLineEdit*, 4> E_IP;
    QFrame* P_Eth_Search;
    QFrame* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QFrame* P_Button;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Update;
    QFrame* P_Serial;
};

} // namespace sw
