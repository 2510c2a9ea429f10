#pragma once
// TFLoRa_Set_Access, "Set LoRaWAN Access": the editor of LoRaWAN_SetAccess.xml,
// the LoRaWAN uplink and downlink rules, one grid per tab.
#include "rules/rule_grid.h"
#include "rules/rule_window.h"

#include <QStringList>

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

    // Built with the controls.
    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    Rule_Grid* ACG_LoRa_Uplink = nullptr;
    Rule_Grid* ACG_LoRa_Downlink = nullptr;

    // Read from ParGen.xml on every opening.
    int MaxPayloadSize = 0;
    bool FPortFixed = true;

  protected:
    void Build_Controls() override;
    // A copy in one grid clears the other grid's flag.
    void Row_Copied(Rule_Grid* grid) override;
    // Turns to the grid's tab.
    void Show_Grid(Rule_Grid* grid) override;
};

} // namespace sw
