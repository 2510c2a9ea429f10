#include "airtime/time_on_air.h"
#include "comm_params/radio_tables.h"
#include "comm_params/regional_payload.h"

#include <QRegularExpression>
#include <algorithm>

namespace sw {

namespace {

// LoRaWAN uplinks as the LoRaWAN Regional Parameters (v1.0.3rA, "Data Rate
// and End-Device Output Power Encoding" of each band) send them: an 8-symbol
// preamble, explicit header, payload CRC on, coding rate 4/5.
constexpr std::int64_t Preamble_Symbols = 8;
constexpr std::int64_t Coding_Rate = 1; // 4/(4 + CR)
constexpr std::int64_t Crc_On = 1;
constexpr std::int64_t Implicit_Header = 0;

// The FSK data rate of every band: 50 kbit/s, 5 preamble bytes, 3 sync-word
// bytes, 1 length byte, the payload and a 2-byte CRC (Regional Parameters v1.0.3rA, the FSK
// data rates; The Things Stack pkg/band, "toa" for FSK).
constexpr std::int64_t FSK_Bit_Rate = 50000;
constexpr std::int64_t FSK_Frame_Bytes = 5 + 3 + 1 + 2;

} // namespace

std::optional<Modulation> Data_Rate_Modulation(const QString& band, int data_rate) {
    static const QRegularExpression LoRa_Text(QStringLiteral("LoRa:\\s*SF(\\d+)/(\\d+)kHz"));
    static const QRegularExpression FSK_Text(QStringLiteral("FSK:\\s*50kbps"));
    for (const QString& entry : Data_Rate_List(band)) {
        if (Data_Rate_Number_Of(entry) != data_rate) continue;
        if (const QRegularExpressionMatch m = LoRa_Text.match(entry); m.hasMatch())
            return Modulation{Modulation::Kind::LoRa, m.captured(1).toInt(), m.captured(2).toInt()};
        if (FSK_Text.match(entry).hasMatch()) return Modulation{Modulation::Kind::FSK, 0, 0};
        return std::nullopt;
    }
    return std::nullopt;
}

bool Uplink_Data_Rate(const QString& band, int data_rate) {
    // LoRaWAN Regional Parameters v1.0.3rA, §2.3.3 (US902-928) and §2.6.3
    // (AU915-928), the data-rate tables: data rates 8 to
    // 13 are defined for downlinks only.
    const bool downlink_rates = band == QLatin1String("US915") || band == QLatin1String("US915-Hybrid") ||
                                band == QLatin1String("AU915");
    return !(downlink_rates && data_rate >= 8 && data_rate <= 13);
}

int Rule_Frame_Payload(int num_byte) {
    return num_byte + Gateway_Added_Bytes;
}

int Rule_Phy_Payload(int num_byte) {
    return Rule_Frame_Payload(num_byte) + Frame_Overhead_Bytes;
}

// Semtech SX1276/77/78/79 datasheet rev. 7, §4.1.1.7 "Time on air", and
// AN1200.13 "LoRa Modem Designer's Guide":
//   Tsym = 2^SF / BW
//   payload symbols = 8 + max(ceil((8 PL - 4 SF + 28 + 16 CRC - 20 IH) / (4 (SF - 2 DE))) (CR + 4), 0)
//   ToA = (Npreamble + 4.25 + payload symbols) Tsym
// with low-data-rate optimisation DE on for SF11 and SF12 at 125 kHz, as
// LoRaWAN uses it (LoRaMac-node RegionCommon, The Things Stack pkg/band).
// Counted in quarter symbols, the time is a whole number of microseconds for
// every LoRaWAN data rate: Tsym / 4 = 2^SF * 250 / BW[kHz] us.
std::int64_t LoRa_Time_On_Air_Us(int phy_payload, int spreading_factor, int bandwidth_khz) {
    const std::int64_t sf = spreading_factor;
    const std::int64_t de = (sf >= 11 && bandwidth_khz == 125) ? 1 : 0;
    const std::int64_t numerator =
        8 * std::int64_t{phy_payload} - 4 * sf + 28 + 16 * Crc_On - 20 * Implicit_Header;
    const std::int64_t denominator = 4 * (sf - 2 * de);
    const std::int64_t blocks = numerator > 0 ? (numerator + denominator - 1) / denominator : 0;
    const std::int64_t payload_symbols = 8 + std::max<std::int64_t>(blocks * (Coding_Rate + 4), 0);
    const std::int64_t quarter_symbols = 4 * Preamble_Symbols + 17 + 4 * payload_symbols;
    return quarter_symbols * (std::int64_t{1} << sf) * 250 / bandwidth_khz;
}

std::int64_t FSK_Time_On_Air_Us(int phy_payload) {
    return (FSK_Frame_Bytes + phy_payload) * 8 * 1000000 / FSK_Bit_Rate;
}

std::int64_t Time_On_Air_Us(const Modulation& modulation, int phy_payload) {
    return modulation.kind == Modulation::Kind::FSK
               ? FSK_Time_On_Air_Us(phy_payload)
               : LoRa_Time_On_Air_Us(phy_payload, modulation.spreading_factor, modulation.bandwidth_khz);
}

} // namespace sw
