/*
 * Builds the receive-frames editor by handing the receive table's description to CAN_Frame_Window.
 */
#include "rules/can_receive_window.h"

#include "rules/can_rec_document.h"

namespace sw {

TFReceiveCAN::TFReceiveCAN(App_State& state, Platform& platform, QWidget* parent)
    : CAN_Frame_Window(state, platform, CAN_Receive_Table(), parent) {}

} // namespace sw
