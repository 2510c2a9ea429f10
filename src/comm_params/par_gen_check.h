#pragma once
// The check the Set Communication window makes before it writes ParGen.xml.
#include "comm_params/par_gen_document.h"

#include <QString>
#include <optional>

namespace sw {

class Language_Table;

// Runs the checks in order and stops at the first failure: band, network type,
// data rate, transmission type and activation method not empty; payload size
// from 1 to the band's maximum; IP address and subnet mask bytes from 0 to 255;
// gateway and DNS bytes likewise, each group only while its check box is on.
// Returns the failing check's message from `lang`, or nothing when all pass.
std::optional<QString> Check_Par_Gen(const Par_Gen_Values& values, const Language_Table& lang);

} // namespace sw
