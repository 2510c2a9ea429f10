#include "airtime/time_on_air.h"
#include "comm_params/radio_tables.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

// Published times on air of LoRaWAN uplinks (preamble 8, explicit header, CRC
// on, coding rate 4/5), in microseconds, by PHY payload:
// - The Things Stack, pkg/band tests (toa of a 10-byte frame per data rate,
//   and the FSK frame);
// - the tests of the lorawan_toa calculator (get_toa): 64 bytes at SF12/125 kHz
//   with low-data-rate optimisation, 255 bytes at SF7/500 kHz;
// - the SX1276 datasheet formula (rev. 7, §4.1.1.7) worked by hand for a
//   10-byte frame at 500 kHz: SF7, 8 + ceil(96 / 28) * 5 = 28
//   payload symbols, (12.25 + 28) * 256 us; SF12, 8 + ceil(76 / 48) * 5 = 18,
//   (12.25 + 18) * 8192 us.
TEST(Time_On_Air, MatchesPublishedValuesToTheMicrosecond) {
    struct Case {
        int phy_payload;
        Modulation modulation;
        std::int64_t us;
    };
    using K = Modulation::Kind;
    const Case cases[] = {
        {10, {K::LoRa, 7, 125}, 41216},
        {10, {K::LoRa, 8, 125}, 72192},
        {10, {K::LoRa, 9, 125}, 144384},
        {10, {K::LoRa, 10, 125}, 288768},
        {10, {K::LoRa, 11, 125}, 577536},
        {10, {K::LoRa, 12, 125}, 991232},
        {10, {K::LoRa, 7, 250}, 20608},
        {200, {K::FSK, 0, 0}, 33760},
        {64, {K::LoRa, 12, 125}, 2793472},
        {255, {K::LoRa, 7, 500}, 99904},
        // No low-data-rate optimisation at 500 kHz, even at SF12.
        {10, {K::LoRa, 7, 500}, 10304},
        {10, {K::LoRa, 12, 500}, 247808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PL " << c.phy_payload << " SF" << c.modulation.spreading_factor
                                        << "/" << c.modulation.bandwidth_khz);
        EXPECT_EQ(Time_On_Air_Us(c.modulation, c.phy_payload), c.us);
    }
}

TEST(Time_On_Air, RuleFramesCountTheGatewayBytesAndTheFrameHeader) {
    // The FRMPayload of a rule carries the same 2 bytes the payload check
    // reserves: a rule at "Max per rule" fills the band's maximum exactly.
    EXPECT_EQ(Rule_Frame_Payload(static_cast<int>(Max_Rule_Payload(51))), 51);
    EXPECT_EQ(Rule_Phy_Payload(1), 16);
    // A 1-byte rule at SF7/125 kHz: 16 bytes PHY, 8 + ceil(144 / 28) * 5 = 38
    // payload symbols, (12.25 + 38) * 1024 us.
    EXPECT_EQ(LoRa_Time_On_Air_Us(Rule_Phy_Payload(1), 7, 125), 51456);
}

TEST(Time_On_Air, DataRatesTakeTheirModulationFromTheBandTables) {
    struct Case {
        const char* band;
        int data_rate;
        std::optional<Modulation> modulation;
        bool uplink;
    };
    using K = Modulation::Kind;
    const Case cases[] = {
        {"EU868", 0, Modulation{K::LoRa, 12, 125}, true},
        {"EU868", 5, Modulation{K::LoRa, 7, 125}, true},
        {"EU868", 6, Modulation{K::LoRa, 7, 250}, true},
        {"EU868", 7, Modulation{K::FSK, 0, 0}, true},
        {"EU868", 8, std::nullopt, true},
        {"IN865", 6, std::nullopt, true},
        {"IN865", 7, Modulation{K::FSK, 0, 0}, true},
        {"US915", 0, Modulation{K::LoRa, 10, 125}, true},
        {"US915", 4, Modulation{K::LoRa, 8, 500}, true},
        {"US915", 8, Modulation{K::LoRa, 12, 500}, false},
        {"US915", 13, Modulation{K::LoRa, 7, 500}, false},
        {"US915-Hybrid", 10, Modulation{K::LoRa, 10, 500}, false},
        {"AU915", 6, Modulation{K::LoRa, 8, 500}, true},
        {"AU915", 12, Modulation{K::LoRa, 8, 500}, false},
        {"AS923", 7, Modulation{K::FSK, 0, 0}, true},
        {"KR920", 0, Modulation{K::LoRa, 12, 125}, true},
        {"eu868", 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " DR" << c.data_rate);
        EXPECT_EQ(Data_Rate_Modulation(QString::fromLatin1(c.band), c.data_rate), c.modulation);
        EXPECT_EQ(Uplink_Data_Rate(QString::fromLatin1(c.band), c.data_rate), c.uplink);
    }
}

} // namespace
} // namespace sw
