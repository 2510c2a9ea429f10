#pragma once
// The Data Memory Map window: the picture of which rules write and read each
// data-memory position, and the list of findings. It reads the saved documents
// of the active configuration each time it opens and on Refresh; a
// double-click on a finding opens the rule window at the finding's row.
#include "core/app_state.h"
#include "core/platform.h"
#include "image/data_memory_map.h"
#include "image/map_signals.h"
#include "launcher/picture_export.h"
#include "shell/tf_window.h"

class QLabel;
class QListWidget;
class QScrollArea;

namespace sw {

class Rule_Window;
class Map_Picture;

namespace Map_Window_Entry {
inline constexpr int Title = 10516;      // "Data Memory Map"
inline constexpr int Refresh = 10517;    // "Refresh"
inline constexpr int Export_Png = 10518; // "Export PNG..."
inline constexpr int Export_Svg = 10519; // "Export SVG..."
inline constexpr int Position = 10520;   // "Position %1: %2"
inline constexpr int Unused = 10521;     // "Position %1: no rule uses it."
inline constexpr int Findings = 10522;   // "Findings (double-click one to open its rule):"
inline constexpr int Not_Saved = 10523;  // "The picture could not be saved: %1"
inline constexpr int Hint = 10524;       // launcher button hint
inline constexpr int Close = 10525;      // "Close"
inline constexpr int Point_Hint = 10526; // "Point at a position to see which rules use it."
} // namespace Map_Window_Entry

class TFData_Memory_Map : public TF_Window {
    Q_OBJECT
  public:
    TFData_Memory_Map(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    // The windows a finding opens; any may be null.
    void Set_Rule_Windows(Rule_Window* lora_access, Rule_Window* receive, Rule_Window* transmit);

    // Reads the saved documents again and redraws.
    void Refresh();
    const Data_Memory_Map& Map() const { return map_; }
    // Opens the rule window of finding `index` at its first row, then refreshes;
    // when the map was opened from that rule window, closes and returns to it.
    void Open_Finding(int index);
    // Which rows use a position, as the window shows it on hover.
    QString Position_Info(int position) const;
    // The picture as a PNG or SVG file, through the atomic writer.
    Status Export_Png(const QString& path) const;
    Status Export_Svg(const QString& path) const;
    // What Export PNG and Export SVG propose: `<configuration>-map.<extension>`
    // in the configuration's folder.
    QString Suggested_Picture_Path(const QString& extension) const;

  protected:
    void Build_Controls() override;
    void showEvent(QShowEvent* event) override;

  private:
    void Export(bool svg);

    App_State& state_;
    Platform& platform_;
    Data_Memory_Map map_;
    Map_Can_Database can_; // the configuration's CAN.dbc, naming the signals at a position
    Rule_Window* lora_access_ = nullptr;
    Rule_Window* receive_ = nullptr;
    Rule_Window* transmit_ = nullptr;

    Map_Picture* picture_;
    QScrollArea* scroll_;
    QLabel* L_Info;
    QLabel* L_Findings;
    QListWidget* LB_Findings;
    Picture_Buttons buttons_;
};

} // namespace sw
