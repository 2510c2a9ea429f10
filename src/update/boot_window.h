#pragma once
// TFBoot: the update window. The user enters the gateway's address and what to
// update; the window pings the address, writes the operations file and runs the
// external updater. The ping runs on the window's event loop (requests, replies
// and time-outs all come as events), so the window stays responsive.
#include "core/app_state.h"
#include "core/lock_file.h"
#include "core/platform.h"
#include "shell/tf_window.h"
#include "update/device_ping.h"
#include "update/operations_file.h"
#include "update/update_progress_window.h"
#include "update/updater.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace sw {

class TFBoot : public TF_Window {
    Q_OBJECT
  public:
    TFBoot(App_State& state, Platform& platform, QWidget* parent = nullptr);

    // The window's mode: 1 the Ethernet (UDP) layout, the only one this model
    // shows; 0 would be the serial-port layout of other models.
    int Form_Type = 1;
    // The latest echo reply of the running or last ping.
    enum class Ping_Reply {
        None,        // no reply reported yet
        With_Data,   // a reply carrying data
        Without_Data // a reply without data (a time-out)
    };
    Ping_Reply ping_res = Ping_Reply::None;

    // Pace of the ping before an update.
    struct Ping_Timing : Ping_Pace {
        // How long the updater is waited for; it goes on running afterwards.
        int updater_limit_ms = Updater_Limit_Ms;
    };
    Ping_Timing timing;

    void FormShow();
    void Set_Lang() override;
    // Starts the ping; when it ends, an answered ping checks the updater and the
    // files the update sends, writes the operations file and starts the updater
    // under the progress window; any other outcome shows its message.
    void Btn_UpdateClick();
    void PingReply(const Echo_Result& reply);

    bool Ping_Running() const;
    // The updater is being waited for.
    bool Update_Running() const { return update_running_; }
    // Another update from the workspace is running, and this one waits for it
    // under a window that tells so; closing that window gives the update up.
    bool Update_Waiting() const;
    // A ping, an update or a wait for one is under way: no other update starts.
    bool Busy() const { return Ping_Running() || update_running_ || Update_Waiting(); }
    QDialog* Wait_Window() const { return wait_; }
    Update_Progress_Window& Progress() const { return *progress_; }

  public slots:
    void reject() override;

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    // The address as typed, its parts trimmed when it has four.
    QString Address_Text() const;
    // Offers the configuration's own address and the last one used, and
    // shows the first of them that is a valid address.
    void Offer_Addresses();
    // Says beside the address which of the offered ones it is.
    void Show_Address_Source();
    // Without the firmware file the options that send it are unavailable,
    // with the reason, and the configuration alone is chosen.
    void Show_Firmware_State();
    void Place_Panels();
    void Send_Ping();
    void Ping_Finished(bool answered);
    Update_Request Request() const;
    void Run_Update();
    void Wait_For_Update(const Error& holder);
    void Look_At_Update_Lock();
    void Stop_Waiting();
    bool Start_Update();
    void Updater_Ended(const Program_End& end, const Updater_Launch& launch);

    App_State& state_;
    Platform& platform_;
    bool update_running_ = false;
    // The workspace's update lock, held from the operations file until the
    // updater ends or is no longer waited for.
    std::unique_ptr<Lock_File> update_lock_;
    QTimer* lock_look_ = nullptr;
    QDialog* wait_ = nullptr;
    QLabel* wait_text_ = nullptr;
    QPushButton* wait_cancel_ = nullptr;
    Update_Progress_Window* progress_ = nullptr;
    Device_Ping* ping_ = nullptr;

    QFrame* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QFrame* P_IP_Address = nullptr;
    QLabel* L_IP_Address = nullptr;
    // The device's address: typed, or chosen among the configuration's own
    // and the last one used, with L_IP_Source telling which it is.
    QComboBox* CB_IP_Address = nullptr;
    QLabel* L_IP_Source = nullptr;
    QFrame* P_Eth_Search = nullptr;
    QFrame* P_Options = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QLabel* L_Firmware_Missing = nullptr;
    QFrame* P_Button = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;
    QFrame* P_Serial = nullptr;
};

} // namespace sw
