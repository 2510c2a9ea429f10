#pragma once
// The schema of ParGen.xml: the root, the name of every element, and the
// values a new document starts with. The Set Communication reader and writer,
// the rule editors, the payload check and the image compiler read the document
// through these names only.
#include <array>

namespace sw::Par_Gen_Schema {

inline constexpr const char* Root = "Par_Gen";

inline constexpr const char* RF_Band = "LoRa_RF_Band";
inline constexpr const char* Network_Type = "LoRa_Network_Type";
inline constexpr const char* Adaptive_DataRate = "LoRa_Adaptive_DataRate";
inline constexpr const char* DataRate = "LoRa_DataRate";
inline constexpr const char* Transmission_Type = "LoRa_Transmission_Type";
inline constexpr const char* Payload_Size = "LoRa_Payload_Size";
inline constexpr const char* Activation_Method = "LoRa_Activation_Method";
inline constexpr const char* Device_Address = "LoRa_Device_Address";
inline constexpr const char* JoinEUI = "LoRa_JoinEUI";
inline constexpr const char* Network_Session_Key = "LoRa_Network_Session_Key";
inline constexpr const char* Application_Session_Key = "LoRa_Application_Session_Key";
inline constexpr const char* Application_Key = "LoRa_Application_Key";
inline constexpr const char* FPort = "LoRa_FPort";
inline constexpr const char* Frequency_SubBand = "LoRa_Frequency_SubBand";
// Read by the image compiler only; the editor never writes it.
inline constexpr const char* Transmit_Interval = "LoRa_Transmit_Interval";

// The four elements of each Ethernet address, first byte to fourth.
inline constexpr const char* IP[4] = {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"};
inline constexpr const char* SM[4] = {"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"};
inline constexpr const char* GAT[4] = {"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"};
inline constexpr const char* DNS[4] = {"Ethernet_DNS1", "Ethernet_DNS2", "Ethernet_DNS3", "Ethernet_DNS4"};
inline constexpr const char* EN_GAT = "Ethernet_EN_GAT";
inline constexpr const char* EN_DNS = "Ethernet_EN_DNS";

// The CAN bit rate, stored as its position in the bit-rate list.
inline constexpr const char* CAN_Baudrate = "CAN_BAUDRATE";

// Values of a new document (the image compiler has fallbacks of its own for a
// document that lacks an element; where they are the same, they come from here).
inline constexpr std::array<int, 4> Default_IP{192, 168, 0, 10};
inline constexpr std::array<int, 4> Default_SM{255, 255, 255, 0};
inline constexpr std::array<int, 4> Default_GAT{192, 168, 0, 1};
inline constexpr std::array<int, 4> Default_DNS{8, 8, 8, 8};
inline constexpr int Default_CAN_Baudrate = 9; // "1000K"

} // namespace sw::Par_Gen_Schema
