#pragma once
// Compiling a configuration's documents into the two device images.
#include "core/app_state.h"

#include <QByteArray>
#include <QString>

namespace sw {

struct Bank_Images {
    QByteArray bank1; // 2048 bytes: general-parameters bank
    QByteArray bank2; // 40960 bytes: rule-table bank
};

// Builds both images from the four documents named by the shared state's
// document paths (ParGen_File, LoRaWAN_Access_File, CAN_Rec_File, CAN_Send_File).
// Returns an empty text on success; otherwise the reason (a document that cannot
// be parsed, more rows or rules than the image holds, a key longer than its
// field) and `images` must not be used.
QString Build_Banks(const App_State& state, Bank_Images& images);

// Writes bank1.bin and bank2.bin into the "bin" folder of the active
// configuration, each through the atomic writer; a missing "bin" folder is
// made first. Empty text on success, else the reason in the language of
// `state`.
QString Save_Banks(const App_State& state, const Bank_Images& images);

} // namespace sw
