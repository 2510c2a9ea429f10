#pragma once
// The check the Set Communication window makes before it writes ParGen.xml.
#include "comm_params/par_gen_document.h"

#include <QString>
#include <optional>

namespace sw {

class Language_Table;

// The field a failed check is about.
enum class Par_Gen_Field {
    RF_Band,
    Network_Type,
    DataRate,
    Transmission_Type,
    Payload_Size,
    Activation_Method,
    IP,
    SM,
    GAT,
    DNS
};

struct Par_Gen_Failure {
    QString message;
    Par_Gen_Field field = Par_Gen_Field::RF_Band;
    int byte = 0; // with IP, SM, GAT and DNS: which of the four bytes, from 0
    bool operator==(const Par_Gen_Failure&) const = default;
};

// Runs the checks in order and stops at the first failure: band, network type,
// data rate, transmission type and activation method not empty; payload size
// from 1 to the band's maximum; IP address and subnet mask bytes from 0 to 255;
// gateway and DNS bytes likewise, each group only while its check box is on.
// Returns the failing check's message from `lang` and its field, or nothing
// when all pass.
std::optional<Par_Gen_Failure> Find_Par_Gen_Failure(const Par_Gen_Values& values, const Language_Table& lang);

// The failing check's message, or nothing.
std::optional<QString> Check_Par_Gen(const Par_Gen_Values& values, const Language_Table& lang);

} // namespace sw
