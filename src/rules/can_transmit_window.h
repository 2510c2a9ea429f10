#pragma once
// TFTransmitCAN, "Transmit CAN Frames Set Access": the editor of
// CAN_Send_Frames.xml, the CAN frames that the gateway sends.
#include "rules/can_frame_window.h"
#include "rules/rule_grid.h"

namespace sw {

class TFTransmitCAN : public CAN_Frame_Window {
    Q_OBJECT
  public:
    TFTransmitCAN(App_State& state, Platform& platform, QWidget* parent = nullptr);

    Rule_Grid*& ACG_CAN_Transmit = grid_;
};

} // namespace sw
