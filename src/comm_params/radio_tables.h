#pragma once
// LoRaWAN radio settings: the fixed item lists of the Set Communication window,
// the data-rate entries of every regional band and their maximum payloads.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace sw {

// Bands in list order: "AS923", "AU915", "EU868", "KR920", "IN865", "US915",
// "US915-Hybrid". Positions 5 and 6 offer the frequency sub-band.
const QStringList& Band_Names();

const QStringList& Network_Types();      // "Private", "Public"
const QStringList& Transmission_Types(); // "Unconfirmed", "Confirmed"
const QStringList& Activation_Methods(); // ABP at position 0, OTAA at 1
const QStringList& FPort_Modes();        // "Fixed", "Variable"
const QStringList& Frequency_SubBands(); // "1" to "8"
const QStringList& CAN_Baudrates();      // "10K" to "1000K", positions 0 to 9

inline constexpr int Band_US915 = 5;
inline constexpr int Band_US915_Hybrid = 6;
inline constexpr int Activation_ABP = 0;
inline constexpr int Activation_OTAA = 1;

// True for the bands that offer a frequency sub-band (US915, US915-Hybrid).
bool Band_Has_SubBand(int band_index);

// The data-rate entries of the band named exactly `band` (letter case counts),
// in list order; empty when the text names no band. Each entry is the data-rate
// number, its separator and the description, character for character as stored
// in ParGen.xml.
QStringList Data_Rate_List(const QString& band);

// Maximum application payload in bytes for the band text and the full data-rate
// entry text, both compared exactly; 0 when either has no entry in the tables.
std::uint8_t Find_Max_PayLoad(const QString& band, const QString& data_rate);

// The gateway adds 2 bytes of its own to the data of every rule it sends, so
// one rule (its Number Byte) may carry at most the maximum payload less 2:
// the "Max per rule" that Set Communication, the rule checks and the payload
// check before an update all name.
inline constexpr int Gateway_Added_Bytes = 2;
constexpr std::int64_t Max_Rule_Payload(std::int64_t max_payload) {
    return max_payload - Gateway_Added_Bytes;
}

} // namespace sw
