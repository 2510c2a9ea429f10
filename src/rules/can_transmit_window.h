#pragma once
// TFTransmitCAN, "Transmit CAN Frames Set Access": the editor of
// CAN_Send_Frames.xml, the CAN frames that the gateway sends.
#include "rules/rule_grid.h"
#include "rules/rule_window.h"

#include <QStringList>

namespace sw {

class TFTransmitCAN : public Rule_Window {
    Q_OBJECT
  public:
    TFTransmitCAN(App_State& state, Platform& platform, QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;
    bool Controllo_dati() override;
    void Btn_OKClick() override;
    Rule_Grid* Active_Grid() override { return ACG_CAN_Transmit; }
    QList<Rule_Grid*> Grids() override { return {ACG_CAN_Transmit}; }

    Rule_Grid* ACG_CAN_Transmit;
    int MAX_Byte = 0; // memory positions offered in the byte lists, set on opening
};

} // namespace sw
