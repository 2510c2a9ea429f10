#pragma once
// Time on air of one LoRaWAN uplink frame: the modulation of a band's data
// rate, the PHY payload of a rule's frame and the time the radio sends it.
// No widgets: the command-line tool, the checks and the windows share it.
#include <QString>
#include <cstdint>
#include <optional>

namespace sw {

// The modulation a data rate names in its entry text: LoRa with its spreading
// factor and bandwidth ("LoRa: SF9/125kHz ..."), or FSK at 50 kbit/s.
struct Modulation {
    enum class Kind { LoRa, FSK };
    Kind kind = Kind::LoRa;
    int spreading_factor = 0; // 7 to 12; 0 for FSK
    int bandwidth_khz = 0;    // 125, 250 or 500; 0 for FSK
    bool operator==(const Modulation&) const = default;
};

// The modulation of data rate `data_rate` (its number) of the band named
// exactly `band`, read from the band's data-rate entries (Data_Rate_List);
// nothing when the band has no such data rate.
std::optional<Modulation> Data_Rate_Modulation(const QString& band, int data_rate);

// Whether an end device may send an uplink at the data rate: US915,
// US915-Hybrid and AU915 data rates 8 to 13 are for downlinks only.
bool Uplink_Data_Rate(const QString& band, int data_rate);

// The bytes a LoRaWAN data frame adds to its FRMPayload when it carries no
// FOpts: MHDR 1, FHDR 7 (DevAddr 4, FCtrl 1, FCnt 2), FPort 1, MIC 4.
inline constexpr int Frame_Overhead_Bytes = 13;

// The FRMPayload of an uplink rule: its Number Byte and the bytes the gateway
// adds to it (the same that the payload check reserves, Max_Rule_Payload).
int Rule_Frame_Payload(int num_byte);
// The PHY payload of that frame: FRMPayload and the frame overhead.
int Rule_Phy_Payload(int num_byte);

// Time on air in microseconds of a LoRaWAN uplink with a PHY payload of
// `phy_payload` bytes. Every result is a whole number of microseconds.
std::int64_t LoRa_Time_On_Air_Us(int phy_payload, int spreading_factor, int bandwidth_khz);
std::int64_t FSK_Time_On_Air_Us(int phy_payload);
std::int64_t Time_On_Air_Us(const Modulation& modulation, int phy_payload);

} // namespace sw
