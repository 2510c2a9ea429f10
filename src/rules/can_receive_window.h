#pragma once
// TFReceiveCAN, "Receive CAN Frames Set Access": the editor of
// CAN_Rec_Frames.xml, the CAN frames that the gateway receives.
#include "rules/can_frame_window.h"
#include "rules/rule_grid.h"

namespace sw {

class TFReceiveCAN : public CAN_Frame_Window {
    Q_OBJECT
  public:
    TFReceiveCAN(App_State& state, Platform& platform, QWidget* parent = nullptr);

    Rule_Grid*& ACG_CAN_Receive = grid_;
};

} // namespace sw
