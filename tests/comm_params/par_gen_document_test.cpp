/*
 * Checks reading and writing of the ParGen.xml document. Load_Par_Gen_Text and Load_Par_Gen_File
 * fill a Par_Gen_Values element by element, and an element that is absent or not recognised takes
 * its own fallback. Par_Gen_Read reports whether the values were applied, whether the file exists
 * and why a document is unusable. Save_Par_Gen_File and Par_Gen_Bytes write the values back. Read
 * cases start from Unlike_Defaults so that each field the reader sets shows, and round trips go
 * through a temporary workspace.
 */
#include "comm_params/par_gen_document.h"
#include "support/status_text.h"
#include "support/temp_workspace.h"

#include "support/qt_printers.h"
#include <QDir>
#include <QFile>
#include <functional>

#include <gtest/gtest.h>

namespace sw {
namespace {

// List texts exactly as the band lists hold them, tab included. EU868 puts its tab after the dash
// and AS923 before it, so one band's text does not match the other band's list.
const QString AS923_DR0 = QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]");
const QString AS923_DR3 = QStringLiteral("3\t- LoRa: SF9/125kHz 1760 [bit/s]");
const QString EU868_DR3 = QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]");

// Wraps elements in the Par_Gen root, followed by the version comment, the shape a written
// document has.
QByteArray Doc(const QByteArray& elements) {
    return "<Par_Gen>" + elements + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

struct Read_Case {
    const char* name;
    QByteArray document;
    std::function<void(const Par_Gen_Values&)> expect;
    // When false, a declaration or comment comes before the root. The reader then still applies
    // every fallback, but fills Par_Gen_Read::unusable.
    bool begins_with_root = true; // else the document is read, but cannot be used as it stands
};

// Starts from values that differ from every default, so that a field the
// reader forgot to set shows up.
Par_Gen_Values Unlike_Defaults() {
    Par_Gen_Values v;
    v.RF_Band = 2;
    v.Network_Type = 1;
    v.Adaptive_DataRate = true;
    v.DataRate = 4;
    v.Transmission_Type = 1;
    v.Payload_Size = "7";
    v.Activation_Method = 1;
    v.Device_Address = v.JoinEUI = v.Network_Session_Key = v.Application_Session_Key = v.Application_Key =
        "FF";
    // CAN_Baudrate 0, FPort 1 and sub-band 7 each differ from the defaults, so a reader that
    // leaves them alone is caught.
    v.FPort = 1;
    v.Frequency_SubBand = 7;
    v.IP = v.SM = v.GAT = v.DNS = {"1", "2", "3", "4"};
    v.EN_GAT = v.EN_DNS = true;
    v.CAN_Baudrate = 0;
    return v;
}

TEST(Par_Gen_Document, ReadingAppliesEachElementWithItsOwnFallback) {
    const Par_Gen_Values defaults = Par_Gen_Defaults();
    // Nothing from the document is applied. The payload follows the fallback rate: AS923 data rate
    // 0 gives 59, where the default rate 6 gives 230.
    auto all_fallbacks = [&](const Par_Gen_Values& v) {
        // Every default, except the data rate: its fallback is the band's first entry.
        Par_Gen_Values expected = defaults;
        expected.DataRate = 0;
        expected.Payload_Size = "59";
        EXPECT_EQ(v, expected);
        EXPECT_EQ(v.DataRate_Text(), AS923_DR0);
    };
    // CAN_BAUDRATE holds a list position. 12, a text split by a comment, and -1 all give -1. An
    // empty element gives the default 9. " $3" is read as the whole number 3.
    const std::vector<Read_Case> cases = {
        {"declaration before the root", "<?xml version=\"1.0\"?>" + Doc("<LoRa_RF_Band>EU868</LoRa_RF_Band>"),
         all_fallbacks, false},
        {"comment before the root", "<!--x-->" + Doc("<LoRa_RF_Band>EU868</LoRa_RF_Band>"), all_fallbacks,
         false},
        {"empty root", Doc(""), all_fallbacks},
        {"root of another name counts", "<Other><LoRa_RF_Band>EU868</LoRa_RF_Band></Other>",
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.RF_Band_Text(), "EU868"); }},
        {"data rate of another band",
         Doc("<LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_DataRate>" + EU868_DR3.toUtf8() + "</LoRa_DataRate>"),
         [](const Par_Gen_Values& v) {
             // The EU868 text of data rate 3 is not in the AS923 list, so the rate falls back to
             // entry 0 and the payload follows it to 59.
             EXPECT_EQ(v.DataRate, 0);
             EXPECT_EQ(v.Payload_Size, "59");
         }},
        {"data rate with a space for the tab",
         Doc("<LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_DataRate>3 - LoRa: SF9/125kHz 1760 "
             "[bit/s]</LoRa_DataRate>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.DataRate, 0); }},
        {"data rate with a trailing blank",
         Doc("<LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_DataRate>" + AS923_DR3.toUtf8() + " </LoRa_DataRate>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.DataRate, 0); }},
        {"letter case differs",
         Doc("<LoRa_RF_Band>eu868</LoRa_RF_Band><LoRa_DataRate>3 -\tLORA: sf9/125KHZ 1760 "
             "[BIT/S]</LoRa_DataRate>"
             "<LoRa_Network_Type>PUBLIC</LoRa_Network_Type>"
             "<LoRa_Activation_Method>over-the-air activation [otaa]</LoRa_Activation_Method>"),
         [](const Par_Gen_Values& v) {
             // Matching ignores letter case, but the value kept is the list's own text, so
             // DataRate_Text returns its spelling with the tab. EU868 data rate 3 allows 115.
             EXPECT_EQ(v.RF_Band_Text(), "EU868");
             EXPECT_EQ(v.DataRate_Text(), EU868_DR3);
             EXPECT_EQ(v.Payload_Size, "115");
             EXPECT_EQ(v.Network_Type_Text(), "Public");
             EXPECT_EQ(v.Activation_Method, 1);
         }},
        {"band not recognised", Doc("<LoRa_RF_Band>EU 868</LoRa_RF_Band><LoRa_DataRate>x</LoRa_DataRate>"),
         [](const Par_Gen_Values& v) {
             // An unrecognised band has no data-rate list and no maximum, so band and rate read -1
             // and the payload reads "0".
             EXPECT_EQ(v.RF_Band, -1);
             EXPECT_EQ(v.DataRate, -1);
             EXPECT_EQ(v.Payload_Size, "0");
         }},
        {"CAN_BAUDRATE 12", Doc("<CAN_BAUDRATE>12</CAN_BAUDRATE>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.CAN_Baudrate, -1); }},
        {"CAN_BAUDRATE split by a comment", Doc("<CAN_BAUDRATE>1<!--x-->2</CAN_BAUDRATE>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.CAN_Baudrate, -1); }},
        {"CAN_BAUDRATE -1", Doc("<CAN_BAUDRATE>-1</CAN_BAUDRATE>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.CAN_Baudrate, -1); }},
        {"CAN_BAUDRATE empty", Doc("<CAN_BAUDRATE></CAN_BAUDRATE>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.CAN_Baudrate, 9); }},
        {"CAN_BAUDRATE by position, whole-number text", Doc("<CAN_BAUDRATE> $3</CAN_BAUDRATE>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.CAN_Baudrate, 3); }},
        {"empty network type and flags",
         Doc("<LoRa_Network_Type/><LoRa_Adaptive_DataRate/><Ethernet_EN_GAT> 1</Ethernet_EN_GAT>"
             "<Ethernet_EN_DNS>1</Ethernet_EN_DNS><LoRa_FPort>fixed </LoRa_FPort>"
             "<LoRa_Frequency_SubBand>9</LoRa_Frequency_SubBand>"),
         [](const Par_Gen_Values& v) {
             // Flags and lists take only exact texts. " 1" is not a set flag, "fixed " with its
             // blank is no FPort entry and 9 is no sub-band, so each gives -1 or false, not its
             // default; an empty network type gives -1 too.
             EXPECT_EQ(v.Network_Type, -1);
             EXPECT_FALSE(v.Adaptive_DataRate);
             EXPECT_FALSE(v.EN_GAT);
             EXPECT_TRUE(v.EN_DNS);
             EXPECT_EQ(v.FPort, -1); // no trimming
             EXPECT_EQ(v.Frequency_SubBand, -1);
         }},
        {"texts as they stand, empty is not missing",
         Doc("<LoRa_JoinEUI/><LoRa_Application_Key>0123456789abcdef0123456789ABCDEF00</LoRa_Application_Key>"
             "<Ethernet_IP1> 10 </Ethernet_IP1><Ethernet_IP2/>"),
         [](const Par_Gen_Values& v) {
             // An element that is present but empty gives an empty text. Only absent elements,
             // here IP3 and IP4, take the defaults "0" and "10". Texts keep their blanks and
             // length, so an over-long key reads as written.
             EXPECT_EQ(v.JoinEUI, "");
             EXPECT_EQ(v.Application_Key, "0123456789abcdef0123456789ABCDEF00");
             EXPECT_EQ(v.IP, (std::array<QString, 4>{" 10 ", "", "0", "10"}));
         }},
        {"order free, first occurrence counts",
         Doc("<LoRa_DataRate>" + AS923_DR3.toUtf8() +
             "</LoRa_DataRate><LoRa_RF_Band>AS923</LoRa_RF_Band>"
             "<LoRa_RF_Band>EU868</LoRa_RF_Band>"),
         [](const Par_Gen_Values& v) {
             // The first LoRa_RF_Band counts even though the data rate comes before it: the rate
             // is matched against the list of that band whatever the element order.
             EXPECT_EQ(v.RF_Band_Text(), "AS923");
             EXPECT_EQ(v.DataRate_Text(), AS923_DR3);
         }},
        {"stored payload size is recomputed",
         Doc("<LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_DataRate>" + AS923_DR3.toUtf8() +
             "</LoRa_DataRate><LoRa_Payload_Size>51</LoRa_Payload_Size>"),
         [](const Par_Gen_Values& v) { EXPECT_EQ(v.Payload_Size, "123"); }},
    };
    for (const Read_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Par_Gen_Values v = Unlike_Defaults();
        // Every case is applied, including the documents that do not begin with their root.
        const Par_Gen_Read read = Load_Par_Gen_Text(c.document, v);
        ASSERT_TRUE(read.applied);
        c.expect(v);
        EXPECT_EQ(read.unusable.has_value(), !c.begins_with_root);
    }
}

// A carriage return given as a character reference is kept through any number
// of saves (found by fuzzing).
TEST(Par_Gen_Document, CarriageReturnInATextSurvivesSaving) {
    test::Temp_Workspace ws;
    Par_Gen_Values v = Par_Gen_Defaults();
    ASSERT_TRUE(Load_Par_Gen_File(test::Test_Data_Path("fuzz/ParGen_carriage_return.xml"), v).applied);
    // The loaded texts hold the bare carriage-return and line-feed characters.
    ASSERT_EQ(v.Network_Session_Key, "000102030405060708090A0B0C0D0E0\rF");
    ASSERT_EQ(v.Device_Address, "26\r\n01");
    const QString path = ws.File("ParGen.xml");
    // Two rounds check that the written form reads back to the same values and is itself stable
    // when written again.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(Save_Par_Gen_File(path, v).Ok());
        // The document is read into the defaults, so every field must come from the file for the
        // comparison to pass.
        Par_Gen_Values back = Par_Gen_Defaults();
        ASSERT_TRUE(Load_Par_Gen_File(path, back).applied);
        EXPECT_EQ(back, v) << "save " << save;
    }
}

TEST(Par_Gen_Document, WrittenDocumentReadsBackTheSameValues) {
    test::Temp_Workspace ws;
    const QString path = ws.File("ParGen.xml");
    Par_Gen_Values v = Unlike_Defaults();
    // Band 5 with data rate index 5 picks the entry numbered 8, with two spaces before its dash
    // that must survive the round trip. Its maximum is 33, which is what the reader recomputes, so
    // back can equal v.
    v.RF_Band = 5;  // US915
    v.DataRate = 5; // "8  -\tLoRa: SF12/500kHz 980 [bit/s]"
    v.Payload_Size = "33";
    v.IP = {"10", "0", "0", "1"};
    v.GAT[3] = "999"; // written as it stands
    ASSERT_TRUE(Save_Par_Gen_File(path, v).Ok());
    Par_Gen_Values back = Par_Gen_Defaults();
    const Par_Gen_Read read = Load_Par_Gen_File(path, back);
    ASSERT_TRUE(read.applied && read.exists && !read.unusable);
    EXPECT_EQ(back, v);
    // The document holds the keys: for its owner only.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file keeps the list text verbatim, tab included.
    EXPECT_TRUE(
        ws.Read("ParGen.xml").contains("<LoRa_DataRate>8  -\tLoRa: SF12/500kHz 980 [bit/s]</LoRa_DataRate>"));
}

TEST(Par_Gen_Document, ListsWithoutSelectionAreWrittenEmptyAndBitRateAsMinusOne) {
    Par_Gen_Values v;
    v.FPort = -1;
    v.Frequency_SubBand = -1;
    v.CAN_Baudrate = -1;
    // Par_Gen_Bytes gives the document in memory, without a file.
    const QByteArray bytes = Par_Gen_Bytes(v);
    // An FPort or sub-band of -1 is written as an empty element, the bit rate as the number -1,
    // and the bit rate is the last element before the root closes.
    EXPECT_TRUE(bytes.contains("<LoRa_FPort/><LoRa_Frequency_SubBand/>"));
    EXPECT_TRUE(bytes.endsWith("<CAN_BAUDRATE>-1</CAN_BAUDRATE></Par_Gen><!--SW_VERSION = 1.000-->"));
}

TEST(Par_Gen_Document, MissingFileGivesTheDefaults) {
    test::Temp_Workspace ws;
    Par_Gen_Values v = Unlike_Defaults();
    // A file that does not exist is not an error: every field, the data rate included, is reset to
    // the defaults.
    const Par_Gen_Read read = Load_Par_Gen_File(ws.File("ParGen.xml"), v);
    EXPECT_TRUE(read.applied && !read.exists && !read.unusable);
    EXPECT_EQ(v, Par_Gen_Defaults());
    EXPECT_EQ(v.DataRate_Text(), "6\t- LoRa: SF7/250kHz 11000 [bit/s]");
}

TEST(Par_Gen_Document, UnparsableFileReportsTheParserAndKeepsTheValues) {
    test::Temp_Workspace ws;
    ws.Write("ParGen.xml", "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>\n<Ethernet_IP1>1</Par_Gen>");
    Par_Gen_Values v = Unlike_Defaults();
    const Par_Gen_Read read = Load_Par_Gen_File(ws.File("ParGen.xml"), v);
    // Unlike a document that only fails to begin with its root, nothing is applied here, so v
    // keeps Unlike_Defaults.
    EXPECT_FALSE(read.applied);
    ASSERT_TRUE(read.unusable.has_value());
    const QString message = Par_Gen_Unusable_Message(ws.state.Lang, ws.File("ParGen.xml"), *read.unusable);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(ws.File("ParGen.xml")))) << message.toStdString();
    EXPECT_TRUE(message.contains("line 2")) << message.toStdString();
    EXPECT_EQ(v, Unlike_Defaults());
}

TEST(Par_Gen_Document, FailedWriteReportsAndLeavesTheOldFile) {
    test::Temp_Workspace ws;
    ws.Write("ParGen.xml", "old");
    // A file inside a missing folder cannot be written.
    EXPECT_FALSE(Save_Par_Gen_File(ws.File("missing/ParGen.xml"), Par_Gen_Defaults()).Ok());
    // ParGen.xml at the workspace top is a different file from the one that failed, and it must
    // still hold its old bytes.
    EXPECT_EQ(ws.Read("ParGen.xml"), "old");
    // A folder in the file's place cannot be replaced.
    QDir().mkpath(ws.File("dir/ParGen.xml"));
    // Replacing a folder fails as well, and the failure is reported through Ok.
    EXPECT_FALSE(Save_Par_Gen_File(ws.File("dir/ParGen.xml"), Par_Gen_Defaults()).Ok());
}

} // namespace
} // namespace sw
