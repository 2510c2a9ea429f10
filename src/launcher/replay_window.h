#pragma once
// The Replay window: a recorded CAN log (and, if wanted, a file of downlinks)
// run through the saved rules of the active configuration. A timeline with a
// lane per rule and a mark per event, the summary, the frames no receive rule
// takes (with receive rules proposed from them), and the bytes of the ranges
// in use just before and after a moment chosen on the timeline, with the
// signals of the configuration's CAN database that changed.
#include "core/app_state.h"
#include "core/platform.h"
#include "image/map_signals.h"
#include "replay/replay_engine.h"
#include "replay/replay_run.h"
#include "replay/replay_texts.h"
#include "shell/tf_window.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace sw {

class Timeline_View;

namespace Replay_Window_Entry {
inline constexpr int Title = 11060;          // "Replay"
inline constexpr int Hint = 11061;           // "Run a recorded CAN log through the rules ..."
inline constexpr int Rules_From_Log = 11072; // "Rules from CAN Log..."
inline constexpr int Rules_From_Log_Hint = 11073;
} // namespace Replay_Window_Entry

class TFReplay : public TF_Window {
    Q_OBJECT
  public:
    TFReplay(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    // Proposes receive rules from the log at the path given.
    void Set_Log_Rules_Opener(std::function<void(const QString& log)> open) {
        open_log_rules_ = std::move(open);
    }

    // The files the next run reads.
    void Set_Log(const QString& path);
    void Set_Downlinks(const QString& path);
    // Reads the saved rules and the files and replays; false, with the reason
    // shown in the window, when something cannot be read or the user stopped it.
    bool Run();
    const Replay_Run& Last_Run() const { return run_; }
    // The moment of event `index` of the timeline: the bytes of the ranges in
    // use before and after it.
    void Choose_Event(int index);

    // Events the timeline keeps; a longer replay is counted, not drawn.
    static constexpr std::size_t Max_Events = 200000;

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    void Clear();
    void Show_Run();
    QString Event_Text(const Replay_Event& e) const;

    App_State& state_;
    Platform& platform_;
    std::function<void(const QString&)> open_log_rules_;

    // What the last run read.
    QString log_path_;
    QByteArray log_;
    Replay_Rules rules_;
    Replay_Airtime air_; // what the uplinks' airtime is costed at
    std::vector<Replay_Downlink> downlinks_;
    Replay_Run run_;
    Map_Can_Database can_; // the configuration's CAN.dbc, read at each run

    QLabel* L_Log;
    QLineEdit* E_Log;
    QPushButton* Btn_Log;
    QLabel* L_Downlinks;
    QLineEdit* E_Downlinks;
    QPushButton* Btn_Downlinks;
    QPushButton* Btn_Run;
    QPushButton* Btn_Close;
    QLabel* L_Status;
    Timeline_View* timeline_;
    QTabWidget* tabs_;
    QPlainTextEdit* M_Summary;
    QTableView* TV_Not_Taken;
    QStandardItemModel* not_taken_;
    QPushButton* Btn_Rules_From_Log;
    QLabel* L_Moment;
    QTableView* TV_Moment;
    QStandardItemModel* moment_;
};

} // namespace sw
