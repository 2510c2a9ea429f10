#pragma once
// The Airtime window: what the enabled uplink rules of the active
// configuration cost on the radio. The band and data rate, the per-rule table,
// a chart of the airtime a day of the timer rules against the budgets, and the
// findings; a double-click on a finding opens the LoRaWAN rules window at its
// rule. It reads the saved documents each time it opens and on Refresh.
#include "airtime/airtime_budget.h"
#include "airtime/airtime_chart.h"
#include "core/app_state.h"
#include "core/platform.h"
#include "launcher/picture_export.h"
#include "shell/tf_window.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QStandardItemModel;
class QTableView;

namespace sw {

class Chart_View;
class Rule_Window;

namespace Airtime_Window_Entry {
inline constexpr int Title = 10970;    // "Airtime"
inline constexpr int Hint = 10971;     // launcher button hint
inline constexpr int Fair_Use = 10972; // "Count The Things Network's fair use (30 s of uplink airtime a day)"
} // namespace Airtime_Window_Entry

class TFAirtime : public TF_Window {
    Q_OBJECT
  public:
    TFAirtime(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    // The rules window a finding opens; may be null.
    void Set_Rule_Window(Rule_Window* lora_access) { lora_access_ = lora_access; }

    // The network policy counted with the band's limits; the rules window's
    // line for the edited row counts the same.
    Airtime_Policy Policy() const { return policy_; }
    void Set_Policy(Airtime_Policy policy);

    // Reads the saved documents again and shows the budget.
    void Refresh();
    const Airtime_Report& Report() const { return report_; }
    // Opens the LoRaWAN rules window at the first rule finding `index` names,
    // then refreshes; when the window was opened from the rules window, closes
    // and returns to it.
    void Open_Finding(int index);
    // The chart with its caption as a PNG or SVG file, through the atomic writer.
    Status Export_Png(const QString& path) const;
    Status Export_Svg(const QString& path) const;
    // What Export PNG and Export SVG propose: `<configuration>-airtime.<extension>`
    // in the configuration's folder.
    QString Suggested_Picture_Path(const QString& extension) const;

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    void Export(bool svg);
    Airtime_Chart Export_Chart() const;

    App_State& state_;
    Platform& platform_;
    Rule_Window* lora_access_ = nullptr;
    Airtime_Policy policy_ = Airtime_Policy::None;
    Airtime_Report report_;
    Airtime_Chart chart_;

    QLabel* L_Summary;
    QCheckBox* CB_Fair_Use;
    QTableView* TV_Rules;
    QStandardItemModel* rules_model_;
    QLabel* L_Budget;
    Chart_View* chart_view_;
    QScrollArea* scroll_;
    QLabel* L_Findings;
    QListWidget* LB_Findings;
    Picture_Buttons buttons_;
};

} // namespace sw
