// Field by field: what each document text becomes in the images. Every case
// builds both images from its documents and checks the bytes it names.
#include "image/bank_builder.h"
#include "image_fixture.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Selects which built image an Expect reads: B1 is bank1 and B2 is bank2, as the test body maps
// them.
enum Bank { B1, B2 };

// One check of a case: the bytes written in hex must appear in the chosen bank from offset on.
// They are compared only over their own length, so bytes outside that window may hold anything.
struct Expect {
    Bank bank;
    // Byte offset in the bank. Bank2 positions are built from Header_At, Uplink_At, Downlink_At
    // and Entry_At(i), which is 32 bytes per CAN entry, so Entry_At(3) is byte 96.
    qsizetype offset;
    // Spaced hex such as "01 00 FF 98". Numbers appear little-endian, so TimeOut 1000 = 0x3E8
    // reads E8 03 00 00. Hex texts from the documents, such as device address 26011BDA, keep their
    // text order.
    const char* hex;
};

// A table row: each optional document is written as given, or its file is removed when it is
// empty, and then both banks are built. The name becomes the gtest case name, so it must stay
// distinct once its non-alphanumeric characters turn into underscores.
struct Field_Case {
    const char* name;
    // General and LoRaWAN settings. When this is absent the header falls back to start values,
    // such as data rate 6 and sub-band 0.
    std::optional<QByteArray> par_gen;
    // Receive frames take the first CAN entries and transmit frames follow them. A row whose
    // Enable is present but not exactly "Y" takes no entry, even "y " or an empty value, while a
    // row without Enable counts as enabled. The count at bank1 offset 112 covers only the rows
    // that take an entry.
    std::optional<QByteArray> can_rec;
    // Transmit frames. The flag byte at entry offset 13 is 1, plus 2 for OnChange, 4 for OnTimer
    // and 8 for OnCMD, each counted only for exactly "Y". So OnChange "Y" with OnTimer "Y" gives
    // 07, and "y" or "Y " adds nothing.
    std::optional<QByteArray> can_send;
    // Uplink and downlink rules as 12-byte slots. An uplink Time that is missing or not a number
    // becomes 30 (1E), and downlink slots keep Time and flags at 0. FPort is 2 unless the port
    // mode is Variable; then only its low byte is kept, so 266 gives 0A, and an empty FPort still
    // gives 2.
    std::optional<QByteArray> access;
    std::vector<Expect> expect;
};

// Activation text for ABP. Under ABP the header carries the device address and both session keys
// in text order and the application key stays zero; under OTAA the address and session keys are
// zero and the application key is written.
const char* const Abp = "Activation by Personalization [ABP]";
const char* const Variable = "Variable";

// Frames and rules: one row each unless the case says otherwise.
QByteArray Rec(std::vector<const char*> rows) {
    // Receive and transmit documents share the row form; only their root element differs.
    return Rows_Xml("Receive_Frames", rows);
}
QByteArray Send(std::vector<const char*> rows) {
    return Rows_Xml("Transmit_Frames", rows);
}

// Text rules the rows fix: band, activation method and port mode are trimmed and case-folded. The
// gateway and DNS enables must be exactly 1, and the transmission type exactly Confirmed. A bit
// rate code out of range or not a number gives the bytes of code 12. The data rate is the number
// before a hyphen, else 0. Hex texts are padded on the left to fit their field, and a pair that
// does not parse, such as G4 or " 5", gives 00.
const std::vector<Field_Case>& Cases() {
    // Worked numbers behind several rows: Ethernet_IP1 300 and payload size 300 keep 300 mod 256 =
    // 44 = 2C. NumByte 70000 = 0x11170 keeps its low 16 bits, 70 11. COBID 4294967297 = 2^32 + 1
    // keeps 01 00 00 00, and -1 gives FF FF FF FF. COBID 419364865 = 0x18FF0001 gives 01 00 FF 98:
    // its top byte 18 is raised by the 80 that the 29-bit type sets, and that 80 is all that
    // remains when COBID "12 " does not convert.
    static const std::vector<Field_Case> cases = {
        // General bank.
        {"bit rate code 3",
         Par_Gen_Xml({{"CAN_BAUDRATE", "3"}}),
         {},
         {},
         {},
         {{B1, 0, "24 F4 00 00 24 F4 00 00"}}},
        {"bit rate code 12",
         Par_Gen_Xml({{"CAN_BAUDRATE", "12"}}),
         {},
         {},
         {},
         {{B1, 0, "40 42 0F 00 40 42 0F 00"}}},
        {"bit rate code -1", Par_Gen_Xml({{"CAN_BAUDRATE", "-1"}}), {}, {}, {}, {{B1, 0, "40 42 0F 00"}}},
        {"bit rate letters", Par_Gen_Xml({{"CAN_BAUDRATE", "abc"}}), {}, {}, {}, {{B1, 4, "40 42 0F 00"}}},
        {"octet 300 keeps its low byte",
         Par_Gen_Xml({{"Ethernet_IP1", "300"}}),
         {},
         {},
         {},
         {{B1, 40, "2C A8 00 0A"}}},
        {"gateway enabled by exactly 1",
         Par_Gen_Xml({{"Ethernet_GAT1", "10"},
                      {"Ethernet_GAT2", "0"},
                      {"Ethernet_GAT3", "0"},
                      {"Ethernet_GAT4", "1"},
                      {"Ethernet_EN_GAT", "1"}}),
         {},
         {},
         {},
         {{B1, 48, "0A 00 00 01"}}},
        {"gateway enable with a blank",
         Par_Gen_Xml({{"Ethernet_GAT1", "10"}, {"Ethernet_EN_GAT", " 1"}}),
         {},
         {},
         {},
         {{B1, 48, "FF FF FF FF"}}},
        {"gateway enable other text",
         Par_Gen_Xml({{"Ethernet_EN_GAT", "Y"}}),
         {},
         {},
         {},
         {{B1, 48, "FF FF FF FF"}}},
        {"gateway enabled, octets missing",
         Par_Gen_Xml({{"Ethernet_EN_GAT", "1"}}),
         {},
         {},
         {},
         {{B1, 48, "C0 A8 00 01"}}},
        {"DNS enabled",
         Par_Gen_Xml({{"Ethernet_DNS1", "8"},
                      {"Ethernet_DNS2", "8"},
                      {"Ethernet_DNS3", "4"},
                      {"Ethernet_DNS4", "4"},
                      {"Ethernet_EN_DNS", "1"}}),
         {},
         {},
         {},
         {{B1, 1420, "08 08 04 04"}}},
        {"DNS enable absent", Par_Gen_Xml({{"Ethernet_DNS1", "8"}}), {}, {}, {}, {{B1, 1420, "FF FF FF FF"}}},

        // LoRaWAN header.
        {"band in lower case with a blank",
         Par_Gen_Xml({{"LoRa_RF_Band", "us915-hybrid "}}),
         {},
         {},
         {},
         {{B2, Header_At, "09"}}},
        {"band EU868, public network",
         Par_Gen_Xml({{"LoRa_RF_Band", "EU868"}, {"LoRa_Network_Type", "Public"}}),
         {},
         {},
         {},
         {{B2, Header_At, "05 01"}}},
        {"confirmation compared as stored",
         Par_Gen_Xml({{"LoRa_Transmission_Type", "confirmed"}}),
         {},
         {},
         {},
         {{B2, Header_At + 65, "00"}}},
        {"confirmed",
         Par_Gen_Xml({{"LoRa_Transmission_Type", "Confirmed"}}),
         {},
         {},
         {},
         {{B2, Header_At + 65, "01"}}},
        {"data rate before the hyphen",
         Par_Gen_Xml({{"LoRa_DataRate", "10 - LoRa: SF10/125kHz"}}),
         {},
         {},
         {},
         {{B2, Header_At + 3, "0A"}}},
        {"data rate with a tab",
         Par_Gen_Xml({{"LoRa_DataRate", "3\t- LoRa: SF9/125kHz 1760 [bit/s]"}}),
         {},
         {},
         {},
         {{B2, Header_At + 3, "03"}}},
        {"data rate without hyphen",
         Par_Gen_Xml({{"LoRa_DataRate", "5"}}),
         {},
         {},
         {},
         {{B2, Header_At + 3, "00"}}},
        {"ABP address and keys in text order",
         Par_Gen_Xml({{"LoRa_Activation_Method", Abp},
                      {"LoRa_Device_Address", "26011BDA"},
                      {"LoRa_Network_Session_Key", "000102030405060708090A0B0C0D0E0F"},
                      {"LoRa_Application_Session_Key", "F0E0D0C0B0A090807060504030201000"},
                      {"LoRa_Application_Key", "11111111111111111111111111111111"}}),
         {},
         {},
         {},
         {{B2, Header_At + 2, "00 00 26 01 1B DA"},
          {B2, Header_At + 16, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
          {B2, Header_At + 32, "F0 E0 D0 C0 B0 A0 90 80 70 60 50 40 30 20 10 00"},
          {B2, Header_At + 48, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}}},
        {"OTAA ignores the ABP fields",
         Par_Gen_Xml({{"LoRa_Activation_Method", "  over-the-air activation [otaa]"},
                      {"LoRa_Device_Address", "26011BDA"},
                      {"LoRa_Network_Session_Key", "FFFF"},
                      {"LoRa_Application_Key", "ABCD"}}),
         {},
         {},
         {},
         {{B2, Header_At + 2, "01"},
          {B2, Header_At + 4, "00 00 00 00"},
          {B2, Header_At + 16, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
          {B2, Header_At + 48, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 AB CD"}}},
        {"hex padded on the left",
         Par_Gen_Xml({{"LoRa_JoinEUI", "1"}, {"LoRa_Device_Address", "ABC"}}),
         {},
         {},
         {},
         {{B2, Header_At + 4, "00 00 0A BC 00 00 00 00 00 00 00 01"}}},
        {"a pair that does not read gives 0",
         Par_Gen_Xml({{"LoRa_JoinEUI", "12G4 5ab"}}),
         {},
         {},
         {},
         {{B2, Header_At + 8, "00 00 00 00 12 00 00 AB"}}},
        {"payload size keeps its low byte, ADR as written",
         Par_Gen_Xml({{"LoRa_Payload_Size", "300"}, {"LoRa_Adaptive_DataRate", "1"}}),
         {},
         {},
         {},
         {{B2, Header_At + 64, "01 00 2C"}}},
        {"transmit interval absent",
         Par_Gen_Xml({{"LoRa_Payload_Size", "51"}}),
         {},
         {},
         {},
         {{B2, Header_At + 66, "33 00 01 00 00 00"}}},
        {"sub-band read, port mode variable",
         Par_Gen_Xml({{"LoRa_Frequency_SubBand", "2"}, {"LoRa_FPort", " variable"}}),
         {},
         {},
         {},
         {{B2, Header_At + 67, "01"}, {B2, Header_At + 84, "02"}}},
        {"no ParGen: sub-band 0, data rate 6",
         {},
         {},
         {},
         {},
         {{B2, Header_At + 3, "06"}, {B2, Header_At + 84, "00"}, {B1, 420, "00 00 00 00"}}},

        // CAN frames.
        {"Dim drops mapped bytes",
         {},
         Rec({R"~(Enable="Y" COBID="256" CAN_Type="2.0A (11 bits)" Dim="3" TimeOut="1000" Byte1="0" Byte2="1" )~"
              R"~(Byte3="2" Byte4="3" Byte5="None" Byte6="None" Byte7="None" Byte8="None" Mnemonic="m")~"}),
         {},
         {},
         {{B2, Entry_At(0), "00 01 00 00 00 00 00 00 E8 03 00 00 00 00 03 00"},
          {B2, Entry_At(0) + 16, "00 00 01 00 02 00 FF FF FF FF FF FF FF FF FF FF"},
          {B1, 112, "01 00 00 00"}}},
        {"Dim missing gives 8, bytes kept, missing bytes unmapped",
         {},
         Rec({R"~(COBID="1" Byte1="7" Byte8="1999" Byte2="x10" Byte3="abc")~"}),
         {},
         {},
         {{B2, Entry_At(0) + 14, "08"},
          {B2, Entry_At(0) + 16, "07 00 10 00 FF FF FF FF FF FF FF FF FF FF CF 07"}}},
        {"29-bit identifier",
         {},
         Rec({R"~(COBID="419364865" CAN_Type="2.0B (29 bits)" Dim="8")~"}),
         {},
         {},
         {{B2, Entry_At(0), "01 00 FF 98"}}},
        {"29-bit type trimmed, COBID that does not convert",
         {},
         Rec({R"~(COBID="12 " CAN_Type=" 2.0B (29 bits)&#9;")~"}),
         {},
         {},
         {{B2, Entry_At(0), "00 00 00 80"}}},
        {"COBID and TimeOut keep the low 32 bits of 64",
         {},
         Rec({R"~(COBID="4294967297" TimeOut="0x1FFFFFFFF")~", R"~(COBID="-1")~"}),
         {},
         {},
         {{B2, Entry_At(0), "01 00 00 00 00 00 00 00 FF FF FF FF"}, {B2, Entry_At(1), "FF FF FF FF"}}},
        {"transmit flags 2, 8, 4 above 1",
         {},
         {},
         Send({R"~(COBID="1" OnChange="Y" OnCMD="N" OnTimer="Y" Time="500")~",
               R"~(COBID="2" OnChange="N" OnCMD="N" OnTimer="N")~", R"~(COBID="3" OnCMD="Y")~",
               R"~(COBID="4" OnChange="y" OnTimer="Y " Time="100")~"}),
         {},
         {{B2, Entry_At(0), "01 00 00 00 F4 01 00 00 00 00 00 00 00 07"},
          {B2, Entry_At(1) + 13, "01"},
          {B2, Entry_At(2) + 13, "09"},
          {B2, Entry_At(3), "04 00 00 00 64 00 00 00 00 00 00 00 00 01"}}},
        {"receive frames first, disabled rows use no entry",
         {},
         Rec({R"~(Enable="Y" COBID="1" TimeOut="5")~", R"~(Enable="N" COBID="2")~",
              R"~(Enable="Y" COBID="3")~", R"~(COBID="4")~", R"~(Enable="Y" COBID="5")~"}),
         Send({R"~(Enable="Y" COBID="6" Time="7")~", R"~(Enable="Y" COBID="7")~",
               R"~(Enable="Y" COBID="8")~"}),
         {},
         {{B1, 112, "07 00 00 00"},
          {B2, Entry_At(0), "01 00 00 00 00 00 00 00 05 00 00 00 00 00"},
          {B2, Entry_At(1), "03"},
          {B2, Entry_At(3), "05"},
          {B2, Entry_At(4), "06 00 00 00 07 00 00 00 00 00 00 00 00 01"},
          {B2, Entry_At(6), "08 00 00 00 00 00 00 00 00 00 00 00 00 01 08"},
          {B2, Entry_At(7), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF"}}},
        {"CAN Enable compared exactly",
         {},
         Rec({R"~(Enable="y " COBID="9")~", R"~(Enable="" COBID="10")~"}),
         {},
         {},
         {{B1, 112, "00 00 00 00"}, {B2, Entry_At(0), "00 00 00 00"}}},

        // Rule slots.
        {"uplink Enable trimmed and case-folded, flags 1/2/4",
         {},
         {},
         {},
         Access_Xml(
             {R"~(Enable="y " StartByte="10" NumByte="4" OnChange="y" OnCMD="N" OnTimer="Y" Time="60" FPort="9")~",
              R"~(Enable="Y" StartByte="20" NumByte="2" OnChange="N" OnCMD="Y" OnTimer=" Y")~"},
             {}),
         {{B2, Header_At + 80, "02 00 00 00"},
          {B2, Uplink_At, "0A 00 04 00 05 02 00 00 3C 00 00 00"},
          {B2, Uplink_At + 12, "14 00 02 00 02 02 00 00 1E 00 00 00"}}},
        {"fixed port: every FPort is 2",
         Par_Gen_Xml({{"LoRa_FPort", "Fixed"}}),
         {},
         {},
         Access_Xml({R"~(StartByte="0" NumByte="1" FPort="9")~"},
                    {R"~(StartByte="5" NumByte="6" FPort="10")~"}),
         {{B2, Uplink_At + 5, "02"}, {B2, Downlink_At, "05 00 06 00 00 02 00 00 00 00 00 00"}}},
        {"variable port: FPort read, 2 when empty",
         Par_Gen_Xml({{"LoRa_FPort", "Variable"}}),
         {},
         {},
         Access_Xml({R"~(StartByte="0" NumByte="1" FPort="9")~", R"~(StartByte="1" NumByte="1" FPort="")~"},
                    {R"~(StartByte="5" NumByte="6" FPort="266")~"}),
         {{B2, Uplink_At + 5, "09"}, {B2, Uplink_At + 12 + 5, "02"}, {B2, Downlink_At + 5, "0A"}}},
        {"disabled rules use no slot",
         Par_Gen_Xml({{"LoRa_FPort", Variable}}),
         {},
         {},
         Access_Xml(
             {R"~(Enable="Y" StartByte="1" NumByte="1")~", R"~(Enable="N" StartByte="2" NumByte="2")~",
              R"~(Enable="Y" StartByte="3" NumByte="3")~"},
             {R"~(Enable="N" StartByte="4")~", R"~(Enable="Y" StartByte="5" Time="99" OnChange="Y")~"}),
         {{B2, Header_At + 80, "02 00 01 00"},
          {B2, Uplink_At, "01 00 01 00 00 02 00 00 1E 00 00 00 03 00 03 00 00 02 00 00 1E 00 00 00"},
          {B2, Uplink_At + 24, "00 00 00 00 00 00 00 00 00 00 00 00"},
          {B2, Downlink_At, "05 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00"}}},
        {"unconvertible rule numbers",
         {},
         {},
         {},
         Access_Xml({R"~(StartByte="a" NumByte="70000" Time="x")~"}, {}),
         {{B2, Uplink_At, "00 00 70 11 00 02 00 00 1E 00 00 00"}}},
    };
    // The function-local static is built on the first call and then reused, so ValuesIn copies
    // from a single table.
    return cases;
}

// gtest calls this to show a case in failure output, so the case name is printed instead of the
// raw bytes of the struct.
void PrintTo(const Field_Case& c, std::ostream* os) {
    *os << c.name;
}

// Fixture with no members; each parameter is one Field_Case row.
class Image_Fields : public ::testing::TestWithParam<Field_Case> {};

TEST_P(Image_Fields, BuildGivesTheListedBytes) {
    const Field_Case& c = GetParam();
    // A fresh temporary project for each case, so no document from another row is present.
    Image_Project p;
    // Writes or removes all four documents, so an absent document really has no file.
    Put_Documents(p, c);
    Bank_Images images;
    // ASSERT ends the case here, because reading offsets of a failed build would only add noise.
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    for (const Expect& e : c.expect) {
        const QByteArray& image = e.bank == B1 ? images.bank1 : images.bank2;
        const QByteArray want = Hex(e.hex);
        // Comparing the spaced hex texts makes a failure print readable bytes. mid returns fewer
        // bytes when the image ends early, so a short image fails too.
        EXPECT_EQ(image.mid(e.offset, want.size()).toHex(' '), want.toHex(' '))
            << (e.bank == B1 ? "bank1" : "bank2") << " offset " << e.offset;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Image_Fields, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Field_Case>& param_info) {
                             QString name = QString::fromLatin1(param_info.param.name);
                             for (QChar& ch : name) {
                                 // gtest accepts only letters, digits and underscores in parameter
                                 // names, so any other character becomes '_'. For example, "bit
                                 // rate code -1" becomes bit_rate_code__1.
                                 if (!ch.isLetterOrNumber()) ch = u'_';
                             }
                             return name.toStdString();
                         });

// A later, smaller build leaves nothing of an earlier one: slots and entries
// beyond the new counts are empty again, and the fields the new documents no
// longer supply are back at their start values.
TEST(Image_Rebuild, NothingSurvivesFromAnEarlierLargerBuild) {
    Image_Project p;
    // A variable port mode and a device address, both of which must be gone once Par_Gen is
    // removed.
    p.Par_Gen(Par_Gen_Xml({{"LoRa_FPort", "Variable"}, {"LoRa_Device_Address", "26011BDA"}}));
    p.CAN_Rec(Rec({R"~(COBID="1")~", R"~(COBID="2")~", R"~(COBID="3")~"}));
    // Three uplink rules and two downlink rules, more than the second build will have.
    p.Access(Access_Xml({R"~(StartByte="1" NumByte="1" FPort="5")~", R"~(StartByte="2" NumByte="2")~",
                         R"~(StartByte="3" NumByte="3")~"},
                        {R"~(StartByte="4" NumByte="4")~", R"~(StartByte="5" NumByte="5")~"}));
    // One builder serves both builds, so any state it kept between Build calls would show in the
    // second image.
    Bank_Builder builder;
    Bank_Images first;
    ASSERT_TRUE(builder.Build(Load_Configuration_Documents(p.ws.state), first).Ok());
    // Precondition: the third uplink slot, StartByte 3, was really written, so finding it empty
    // later shows it was cleared.
    ASSERT_EQ(first.bank2.mid(Uplink_At + 24, 2), Hex("03 00"));

    // nullopt deletes the file, so the second build sees no Par_Gen at all.
    p.Par_Gen(std::nullopt);
    p.CAN_Rec(Rec({R"~(COBID="9")~"}));
    p.Access(Access_Xml({R"~(StartByte="7" NumByte="1")~"}, {}));
    Bank_Images second;
    ASSERT_TRUE(builder.Build(Load_Configuration_Documents(p.ws.state), second).Ok());

    // A reference built from scratch on the same smaller documents; the reused builder must match
    // it byte for byte.
    Image_Project empty;
    empty.CAN_Rec(Rec({R"~(COBID="9")~"}));
    empty.Access(Access_Xml({R"~(StartByte="7" NumByte="1")~"}, {}));
    Bank_Images fresh;
    ASSERT_TRUE(Build_Banks(empty.ws.state, fresh).Ok());
    EXPECT_EQ(second.bank1, fresh.bank1);
    EXPECT_EQ(second.bank2, fresh.bank2);
    // One uplink slot: start 7, NumByte 1, Time defaulted to 30 (1E) and FPort 2, since the port
    // mode is no longer Variable. Two empty slots follow.
    EXPECT_EQ(second.bank2.mid(Uplink_At, 36),
              Hex("07 00 01 00 00 02 00 00 1E 00 00 00") + QByteArray(24, '\0'));
    EXPECT_EQ(second.bank2.mid(Downlink_At, 24), QByteArray(24, '\0'));
    // Entry 1 held COBID 2 in the first build and must now be empty.
    EXPECT_EQ(second.bank2.mid(Entry_At(1), 16), QByteArray(16, '\0'));
    // The device address bytes return to zero once Par_Gen is gone.
    EXPECT_EQ(second.bank2.mid(Header_At + 4, 4), QByteArray(4, '\0'));
}

} // namespace
} // namespace sw::test
