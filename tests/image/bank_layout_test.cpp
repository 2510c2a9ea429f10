// The two images built from an empty configuration and from the smallest
// ParGen.xml: every field at its start value, the addresses, the checksum.
#include "image_fixture.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

struct Span_Expect {
    qsizetype offset;
    const char* hex;
};

void Expect_Spans(const QByteArray& image, const std::vector<Span_Expect>& spans) {
    for (const Span_Expect& s : spans) {
        const QByteArray want = Hex(s.hex);
        EXPECT_EQ(image.mid(s.offset, want.size()).toHex(' '), want.toHex(' ')) << "at offset " << s.offset;
    }
}

// Every byte outside the listed spans is zero.
void Expect_Zero_Elsewhere(const QByteArray& image, const std::vector<Span_Expect>& spans) {
    std::vector<bool> covered(static_cast<std::size_t>(image.size()), false);
    for (const Span_Expect& s : spans) {
        for (qsizetype i = 0; i < Hex(s.hex).size(); ++i)
            covered[static_cast<std::size_t>(s.offset + i)] = true;
    }
    for (qsizetype i = 0; i < image.size(); ++i) {
        if (!covered[static_cast<std::size_t>(i)]) {
            ASSERT_EQ(image[i], '\0') << "offset " << i;
        }
    }
}

TEST(Bank_Layout, WithoutDocumentsTheImagesHoldTheStartValues) {
    Image_Project p;
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    ASSERT_EQ(images.bank1.size(), 2048);
    ASSERT_EQ(images.bank2.size(), 40960);

    const std::vector<Span_Expect> bank1 = {
        {0, "90 D0 03 00"},        // 250000 bit/s
        {4, "90 D0 03 00"},        // 250000 bit/s
        {12, "80 25 00 00"},       // 9600
        {40, "C0 A8 02 CD"},       // 192.168.2.205
        {44, "FF FF FF 00"},       // 255.255.255.0
        {48, "FF FF FF FF"},       // no gateway
        {52, "10 27 11 27 11 27"}, // 10000, 10001, 10001
        {200, "00 00 08 00"},      // CAN table address
        {436, "08 08 08 08 08 08 08 08"},
        {1628, "00 80 08 00"}, // LoRaWAN block address
        {2044, "12 0E 00 00"}, // checksum 3602
    };
    Expect_Spans(images.bank1, bank1);
    Expect_Zero_Elsewhere(images.bank1, bank1); // also 112 (no frames), 420, 435 and the DNS octets

    std::vector<Span_Expect> bank2;
    for (int i = 0; i < 1024; ++i)
        bank2.push_back({Entry_At(i) + 16, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"});
    bank2.push_back({Header_At + 3, "06"});           // data rate
    bank2.push_back({Header_At + 66, "01"});          // payload size
    bank2.push_back({Header_At + 68, "01 00 00 00"}); // transmit interval
    bank2.push_back({32840, "00 84 08 00"});          // uplink table
    bank2.push_back({32844, "00 90 08 00"});          // downlink table
    Expect_Spans(images.bank2, bank2);
    Expect_Zero_Elsewhere(images.bank2, bank2); // counts 0, sub-band 0, every slot empty
}

TEST(Bank_Layout, SmallestParGenGivesChecksum4278) {
    Image_Project p;
    p.Par_Gen(Par_Gen_Xml({{"CAN_BAUDRATE", "9"},
                           {"Ethernet_IP1", "192"},
                           {"Ethernet_IP2", "168"},
                           {"Ethernet_IP3", "2"},
                           {"Ethernet_IP4", "205"},
                           {"Ethernet_SM1", "255"},
                           {"Ethernet_SM2", "255"},
                           {"Ethernet_SM3", "255"},
                           {"Ethernet_SM4", "0"},
                           {"Ethernet_EN_GAT", "0"},
                           {"Ethernet_EN_DNS", "0"}}));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    const std::vector<Span_Expect> bank1 = {
        {0, "40 42 0F 00"},
        {4, "40 42 0F 00"},
        {12, "80 25 00 00"},
        {40, "C0 A8 02 CD"},
        {44, "FF FF FF 00"},
        {48, "FF FF FF FF"},
        {52, "10 27 11 27 11 27"},
        {200, "00 00 08 00"},
        {420, "00 4B 00 00"},
        {435, "01"},
        {436, "08 08 08 08 08 08 08 08"},
        {1420, "FF FF FF FF"},
        {1628, "00 80 08 00"},
        {2044, "B6 10 00 00"}, // checksum 4278
    };
    Expect_Spans(images.bank1, bank1);
    Expect_Zero_Elsewhere(images.bank1, bank1);
    // The document exists, so the header takes the "when missing" values.
    Expect_Spans(images.bank2,
                 {{Header_At, "00 00 00 00"}, {Header_At + 66, "01 00 01 00 00 00"}, {Header_At + 84, "01"}});
}

} // namespace
} // namespace sw::test
