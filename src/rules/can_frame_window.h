#pragma once
// The editor of a CAN frame document (TFReceiveCAN, TFTransmitCAN): one grid
// of frames, laid out, named, worded, loaded, checked and saved as the table's
// description (CAN_Frame_Format) says.
#include "rules/can_frame_document.h"
#include "rules/rule_grid.h"
#include "rules/rule_window.h"

namespace sw {

class CAN_Frame_Window : public Rule_Window {
    Q_OBJECT
  public:
    void Set_Lang() override;
    void FormShow() override;
    bool Controllo_dati() override;
    void Btn_OKClick() override;
    Rule_Grid* Active_Grid() override { return grid_; }
    QList<Rule_Grid*> Grids() override { return {grid_}; }

    // Reads the CAN database at `path` and lets the user choose its messages
    // (Dbc_Import_Dialog); OK adds them after the end of the rule list as one
    // step of the grid's undo history and keeps the database in the
    // configuration as CAN.dbc. False, with the reason shown when there is
    // one, when nothing was added.
    bool Import_Dbc(const QString& path);

  protected:
    CAN_Frame_Window(App_State& state, Platform& platform, const CAN_Frame_Format& table, QWidget* parent);

    void Build_Controls() override;

    const CAN_Frame_Format& table_;
    Rule_Grid* grid_ = nullptr; // built with the controls
    QPushButton* Btn_Import_Dbc = nullptr;
};

} // namespace sw
