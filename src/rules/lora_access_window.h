#pragma once
// TFLoRa_Set_Access, "Set LoRaWAN Access": the editor of LoRaWAN_SetAccess.xml,
// the LoRaWAN uplink and downlink rules, one grid per tab.
#include "rules/rule_grid.h"
#include "rules/rule_window.h"

#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QTabWidget;

namespace sw {

class TFLoRa_Set_Access : public Rule_Window {
    Q_OBJECT
  public:
    TFLoRa_Set_Access(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    bool Controllo_dati() override;
    void Btn_OKClick() override;
    // The grid of the active tab.
    Rule_Grid* Active_Grid() override;
    QList<Rule_Grid*> Grids() override;

    // The row-copied flags and the header hints of the two grids.
    bool Do_Copy_Uplink() const { return ACG_LoRa_Uplink->Do_Copy(); }
    bool Do_Copy_Downlink() const { return ACG_LoRa_Downlink->Do_Copy(); }
    const QStringList& Hint_UpLink() const { return ACG_LoRa_Uplink->Hint_List(); }
    const QStringList& Hint_DownLink() const { return ACG_LoRa_Downlink->Hint_List(); }

    // What the uplink rule in grid row `row` of `uplink` costs on the radio,
    // as the line under the uplink grid tells it for the row being edited,
    // while the user types. The launcher gives what makes it (the radio
    // budget is computed outside the rule editors): `make` runs at each
    // showing, reading the saved radio settings once for the keys typed then.
    // Without it the line is not shown.
    using Uplink_Status = std::function<QString(const Rule_Rows& uplink, int row)>;
    void Set_Uplink_Status(std::function<Uplink_Status()> make);

    // Built with the controls.
    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    Rule_Grid* ACG_LoRa_Uplink = nullptr;
    Rule_Grid* ACG_LoRa_Downlink = nullptr;
    QLabel* L_Airtime = nullptr; // the line for the uplink row being edited

    // Read from ParGen.xml on every opening.
    int MaxPayloadSize = 0;
    bool FPortFixed = true;

  protected:
    void Build_Controls() override;
    // A copy in one grid clears the other grid's flag.
    void Row_Copied(Rule_Grid* grid) override;
    // Turns to the grid's tab.
    void Show_Grid(Rule_Grid* grid) override;

  private:
    // The line under the uplink grid for its focus row, with `typed` in the
    // cell being edited when given.
    struct Typed_Cell {
        int row;
        int column;
        QString text;
    };
    void Update_Airtime(const std::optional<Typed_Cell>& typed = std::nullopt);

    std::function<Uplink_Status()> make_uplink_status_;
    Uplink_Status uplink_status_; // made at the showing
};

} // namespace sw
