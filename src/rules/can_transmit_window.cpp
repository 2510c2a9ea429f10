/*
 * Builds the transmit-frames editor by handing the transmit table's description to
 * CAN_Frame_Window.
 */
#include "rules/can_transmit_window.h"

#include "rules/can_send_document.h"

namespace sw {

TFTransmitCAN::TFTransmitCAN(App_State& state, Platform& platform, QWidget* parent)
    : CAN_Frame_Window(state, platform, CAN_Transmit_Table(), parent) {}

} // namespace sw
