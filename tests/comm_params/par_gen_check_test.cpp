/*
 * Checks Check_Par_Gen, which tests the communication values in a fixed order and returns the
 * message of the first check that fails, or nothing when all pass. Each case edits a fresh copy of
 * Par_Gen_Defaults, so one change shows which check fires and which fields are not checked at all.
 * Messages come from a Language_Table that the fixture sets to its default language; the last test
 * gives it translated lines.
 */
#include "comm_params/par_gen_check.h"
#include "lang/language_table.h"

#include "support/qt_printers.h"
#include <functional>

#include <gtest/gtest.h>

namespace sw {
namespace {

// One row of the table: a label for the trace, an edit applied to the defaults, and the expected
// message.
struct Check_Case {
    const char* name;
    std::function<void(Par_Gen_Values&)> change;
    std::optional<QString> message; // nothing: every check passes
};

class Par_Gen_Check : public ::testing::Test {
  protected:
    // Loads the default texts so that the English messages expected below are the ones returned.
    void SetUp() override { lang.Set_Default_Lang(); }
    Language_Table lang;
};

TEST_F(Par_Gen_Check, FirstFailureGivesItsMessage) {
    // The cases follow the order of the checks: band, network type, data rate, transmission type,
    // payload size and activation method, then the IP, mask, gateway and DNS bytes, each group
    // from byte 1 to byte 4.
    const std::vector<Check_Case> cases = {
        {"defaults pass", [](Par_Gen_Values&) {}, std::nullopt},
        {"no band",
         [](Par_Gen_Values& v) {
             // Band, data rate and payload are all wrong here, yet only the band is reported, as
             // the first check to fail.
             v.RF_Band = -1;
             v.DataRate = -1;
             v.Payload_Size = "0";
         },
         "Error LoRa!! RF Band cannot be empty"},
        {"band checked before the bytes",
         [](Par_Gen_Values& v) {
             v.RF_Band = -1;
             // A bad IP byte does not hide the band failure, because the band is checked before
             // any byte.
             v.IP[0] = "x";
         },
         "Error LoRa!! RF Band cannot be empty"},
        {"no network type", [](Par_Gen_Values& v) { v.Network_Type = -1; },
         "Error LoRa!! Network Type cannot be empty"},
        {"no data rate", [](Par_Gen_Values& v) { v.DataRate = -1; }, "Error LoRa!! DataRate cannot be empty"},
        {"no transmission type", [](Par_Gen_Values& v) { v.Transmission_Type = -1; },
         "Error LoRa!! Transmission Type cannot be empty"},
        {"payload above the maximum", [](Par_Gen_Values& v) { v.Payload_Size = "231"; },
         "Error LoRa!! Payload Size must be between 1 and 230"},
        {"payload 0", [](Par_Gen_Values& v) { v.Payload_Size = "0"; },
         "Error LoRa!! Payload Size must be between 1 and 230"},
        {"payload with a trailing blank", [](Par_Gen_Values& v) { v.Payload_Size = "12 "; },
         "Error LoRa!! Payload Size must be between 1 and 230"},
        {"payload bounded by US915 data rate 0",
         [](Par_Gen_Values& v) {
             // The payload bound depends on band and data rate: band 5 with data rate 0 lowers it
             // from 230 to 11, so 12 fails here and 11 passes in the next case.
             v.RF_Band = 5;
             v.DataRate = 0;
             v.Payload_Size = "12";
         },
         "Error LoRa!! Payload Size must be between 1 and 11"},
        {"payload at the US915 maximum",
         [](Par_Gen_Values& v) {
             v.RF_Band = 5;
             v.DataRate = 0;
             v.Payload_Size = "11";
         },
         std::nullopt},
        {"no activation method", [](Par_Gen_Values& v) { v.Activation_Method = -1; },
         "Error LoRa!! Activation Method cannot be empty"},
        {"IP byte 1 not a number", [](Par_Gen_Values& v) { v.IP[0] = "1a"; },
         "Error Ethernet!! IP Address 1 must be between 0 and 255"},
        {"IP byte 4 blank", [](Par_Gen_Values& v) { v.IP[3] = " "; },
         "Error Ethernet!! IP Address 4 must be between 0 and 255"},
        {"IP bytes at the limits",
         [](Par_Gen_Values& v) {
             // Byte texts accept 0 and 255 at the ends, a leading blank and a $ prefix. The other
             // cases show "1a", " ", "-1", "256", "" and "1.5" failing.
             v.IP = {"0", "255", " 7", "$FF"};
         },
         std::nullopt},
        {"mask byte 1 negative", [](Par_Gen_Values& v) { v.SM[0] = "-1"; },
         "Error Ethernet!! SubNet Mask 1 must be between 0 and 255"},
        {"mask byte 3 too large", [](Par_Gen_Values& v) { v.SM[2] = "256"; },
         "Error Ethernet!! SubNet Mask 3 must be between 0 and 255"},
        {"gateway off: bytes not checked", [](Par_Gen_Values& v) { v.GAT[3] = "999"; }, std::nullopt},
        {"gateway on, byte 4",
         [](Par_Gen_Values& v) {
             v.EN_GAT = true;
             v.GAT[3] = "999";
         },
         "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"},
        {"gateway on, byte 1",
         [](Par_Gen_Values& v) {
             v.EN_GAT = true;
             // Bytes 1 and 4 are both wrong and byte 1 is reported, since the four bytes are
             // checked in order.
             v.GAT[0] = "";
             v.GAT[3] = "999";
         },
         "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"},
        {"DNS off: bytes not checked",
         [](Par_Gen_Values& v) {
             v.DNS = {"", "", "", ""};
         },
         std::nullopt},
        {"DNS on, byte 2",
         [](Par_Gen_Values& v) {
             v.EN_DNS = true;
             v.DNS[1] = "1.5";
         },
         "Error Ethernet!! DNS 2 must be between 0 and 255"},
        {"keys, FPort, sub-band and bit rate are not checked",
         [](Par_Gen_Values& v) {
             // Identity texts, FPort, sub-band and CAN bit rate lie outside this check: a non-hex
             // address and values of -1 pass.
             v.Device_Address = "XYZ";
             v.FPort = -1;
             v.Frequency_SubBand = -1;
             v.CAN_Baudrate = -1;
         },
         std::nullopt},
    };
    for (const Check_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's edits never reach the next.
        Par_Gen_Values v = Par_Gen_Defaults();
        c.change(v);
        EXPECT_EQ(Check_Par_Gen(v, lang), c.message);
    }
}

TEST_F(Par_Gen_Check, TranslatedTextsAreUsedAndAFailureIsNeverAnEmptyPass) {
    // The first line replaces the payload message with a text whose two %d both take the current
    // maximum, 230 under the defaults. The value of the second line is never compared; only the
    // presence of a message is checked below.
    lang.Apply_Lines(QStringLiteral("STR497=Carico da 1 a %d (max %d)\nSTR465=\xB6\xB6"));
    Par_Gen_Values v = Par_Gen_Defaults();
    // 500 is above 230, so the payload check fails and returns the translated text.
    v.Payload_Size = "500";
    EXPECT_EQ(Check_Par_Gen(v, lang), QStringLiteral("Carico da 1 a 230 (max 230)"));
    // Even a message translated to nothing reports the failure.
    v = Par_Gen_Defaults();
    v.IP[0] = "300";
    const std::optional<QString> m = Check_Par_Gen(v, lang);
    // A failure must come back as a value, never as std::nullopt, which would read as a pass.
    ASSERT_TRUE(m.has_value());
}

} // namespace
} // namespace sw
