#pragma once
// The image records of one compiler, and the fixed sequence that builds both
// images from them. Every build starts from the records' initial values, so
// nothing of an earlier build survives in a later one.
#include "image/build_banks.h"
#include "image/image_records.h"

namespace sw {

class Bank_Builder {
  public:
    // Builds both images. On failure `images` is left empty.
    Status Build(const Configuration_Documents& documents, Bank_Images& images);

  private:
    General_Bank general_;
    LoRaWAN_Block lorawan_;
    CAN_Frame_Table can_;
};

} // namespace sw
