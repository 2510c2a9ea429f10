#pragma once
// Compiling a configuration's documents into the two device images.
#include "common/error.h"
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
// Fails with the reason (a document that cannot be parsed, more rows or rules
// than the image holds, a key longer than its field); then `images` must not be
// used.
Status Build_Banks(const App_State& state, Bank_Images& images);

// Writes bank1.bin and bank2.bin into the "bin" folder of the active
// configuration, each through the atomic writer; a missing "bin" folder is
// made first. When bank2.bin cannot be written, the previous bank1.bin is put
// back so that the two stay a pair.
Status Save_Banks(const App_State& state, const Bank_Images& images);

} // namespace sw
