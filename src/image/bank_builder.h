#pragma once
// The image records of one compiler, and the fixed sequence that builds both
// images from them. Every build starts from the records' initial values, so
// nothing of an earlier build survives in a later one.
#include "image/build_banks.h"
#include "image/image_records.h"

#include <QString>

namespace sw {

// Full paths of the four documents a build reads.
struct Bank_Sources {
    QString par_gen;
    QString can_rec;
    QString can_send;
    QString lorawan_access;
};

Bank_Sources Bank_Sources_Of(const App_State& state);

class Bank_Builder {
  public:
    // Builds both images. On failure `images` is left empty.
    Status Build(const Bank_Sources& sources, Bank_Images& images);

  private:
    General_Bank general_;
    LoRaWAN_Block lorawan_;
    CAN_Frame_Table can_;
};

} // namespace sw
