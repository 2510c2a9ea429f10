#pragma once
// Loading the configuration documents for the image compiler, and the readers
// that fill the image records from them. Every reader fails with the reason
// the build must stop.
#include "common/error.h"
#include "image/build_banks.h"
#include "image/image_records.h"

#include <QString>
#include <pugixml.hpp>

#include <array>
#include <cstdint>

namespace sw {

// The root of a document: its first top-level node, which must be an
// element. `root` stays null when the document is missing; one that could not
// be read or parsed fails with that reason, and one that begins with anything
// else (an XML declaration or a comment added by hand) is refused rather than
// compiled from fallbacks.
Status Document_Root(const Configuration_Document& document, pugi::xml_node& root);

// The uplink and downlink sections of LoRaWAN_SetAccess.xml; a document
// without either section is refused. Both stay null when it is missing.
Status LoRaWAN_Sections(const Configuration_Document& document, pugi::xml_node& uplink,
                        pugi::xml_node& downlink);

// ParGen.xml into both records. A missing file leaves them as they are.
Status Read_Par_Gen(const Configuration_Document& par_gen, General_Bank& bank, LoRaWAN_Header& header);

// The enabled rows of the receive document, then of the transmit document, into
// the table from entry 0 upward; `count` receives the number of entries filled.
// A missing document adds nothing. More enabled rows than the table holds
// refuse the build.
Status Read_CAN_Frames(const Configuration_Document& rec, const Configuration_Document& send,
                       CAN_Frame_Table& table, int& count);

// Stores the table addresses (`address` + 1024 and + 4096) and the rule counts in
// the header and fills both rule tables from LoRaWAN_SetAccess.xml. The port
// mode must already be in the header.
Status Read_LoRaWAN_Rules(const Configuration_Document& access, std::uint32_t address, LoRaWAN_Block& block);

// The readers' decisions on one row element, for views of what an image holds.
// Whether a row of a CAN frame document is compiled (Enable exactly "Y" or absent).
bool CAN_Frame_Compiled(const pugi::xml_node& row);
// The data-memory positions of Byte1 to Byte8 as compiled: Not_Mapped for a byte
// that is "None", unreadable or beyond the frame's Dimension.
inline constexpr std::uint16_t Not_Mapped = 0xFFFF;
std::array<std::uint16_t, 8> CAN_Frame_Positions(const pugi::xml_node& row);
// Whether a row of the LoRaWAN rule document is compiled (Enable "Y" after
// trimming, any case, or absent).
bool LoRaWAN_Rule_Compiled(const pugi::xml_node& row);
// Start Byte and Num. Byte of a LoRaWAN rule row as compiled.
struct Rule_Range {
    std::uint16_t start = 0;
    std::uint16_t count = 0;
};
Rule_Range LoRaWAN_Rule_Range(const pugi::xml_node& row);

} // namespace sw
