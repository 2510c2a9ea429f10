// The data memory map over small configurations: which findings each gives.
#include "image/data_memory_map.h"
#include "image_fixture.h"
#include "lang/language_table.h"
#include "support/status_text.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// One row of the parameter table below; its name becomes the test's name, so it must be unique and
// made only of letters, digits and underscores.
struct Map_Case {
    const char* name;
    // Each document is optional; the No_Documents case, with all three absent, must still give a
    // map with no findings.
    std::optional<QByteArray> can_rec;
    std::optional<QByteArray> can_send;
    std::optional<QByteArray> access;
    // The texts are compared as a whole vector, so both their wording and their order must match
    // what the map produces.
    std::vector<const char*> findings; // as the window lists them
    // Only conflict findings set this; cases whose findings are all read or write notices, such as
    // Disabled_Rows, keep it false.
    bool conflicts = false;
    std::optional<QByteArray> par_gen = std::nullopt;
};

// Wraps receive-frame rows under the root element name the receive document needs.
QByteArray Rec(const std::vector<const char*>& rows) {
    return Rows_Xml("Receive_Frames", rows);
}
// Wraps transmit-frame rows under the root element name the transmit document needs.
QByteArray Send(const std::vector<const char*>& rows) {
    return Rows_Xml("Transmit_Frames", rows);
}

class Map_Findings : public ::testing::TestWithParam<Map_Case> {};

// Writes the case's documents, reads the map from the three document paths, renders each finding
// in the default language and compares the texts and the conflict flag with the case.
TEST_P(Map_Findings, AreThoseOfTheCompiledRows) {
    const Map_Case& c = GetParam();
    Image_Project p;
    Put_Documents(p, c);
    // The paths go in the order receive frames, transmit frames, LoRaWAN rules.
    const auto map = Read_Data_Memory_Map(p.ws.state.CAN_Rec_File, p.ws.state.CAN_Send_File,
                                          p.ws.state.LoRaWAN_Access_File);
    // A failed read stops here, before Value() is taken from it.
    ASSERT_TRUE(map.Ok());
    Language_Table lang;
    // The expected finding texts are in the default language, so the table must be set to it
    // first.
    lang.Set_Default_Lang();
    std::vector<std::string> got, expected;
    for (const Map_Finding& f : map.Value().findings)
        got.push_back(Finding_Text(f, lang).toStdString());
    for (const char* f : c.findings)
        expected.emplace_back(f);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(map.Value().Has_Conflicts(), c.conflicts);
}

// Example, Receive_And_Downlink_Overlapping_An_Uplink: receive frame row 1 with Dim 2 writes 0 and
// 1, downlink rule row 0 writes 0-1 and uplink rule row 0 reads 0-1. That gives two writers at 0-1
// and an overlap of the two LoRaWAN rules, both of them conflicts. Frame rows are counted from 1,
// rule rows from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Map_Findings,
    ::testing::Values(
        Map_Case{"Clean",
                 Rec({R"(Dim="2" Byte1="0" Byte2="1" Byte3="9")"}),
                 Send({R"(Dim="1" Byte1="10" Byte2="None")"}),
                 Access_Xml({R"(Enable="Y" StartByte="0" NumByte="2")"},
                            {R"(Enable="Y" StartByte="10" NumByte="1")"}),
                 {}},
        Map_Case{"No_Documents", std::nullopt, std::nullopt, std::nullopt, {}},
        Map_Case{"Receive_And_Receive",
                 Rec({R"(Dim="1" Byte1="5")", R"(Dim="1" Byte1="5")"}),
                 std::nullopt,
                 Access_Xml({R"(StartByte="5" NumByte="1")"}, {}),
                 {"Written by more than one rule at 5: receive frame row 1, Byte1; receive frame "
                  "row 2, Byte1"},
                 true},
        Map_Case{"Receive_And_Downlink_Overlapping_An_Uplink",
                 Rec({R"(Dim="2" Byte1="0" Byte2="1")"}),
                 std::nullopt,
                 Access_Xml({R"(StartByte="0" NumByte="2")"}, {R"(StartByte="0" NumByte="2")"}),
                 {"Written by more than one rule at 0-1: receive frame row 1; downlink rule row 0",
                  "Overlapping LoRaWAN ranges at 0-1: downlink rule row 0; uplink rule row 0"},
                 true},
        Map_Case{"Downlink_And_Downlink",
                 std::nullopt,
                 Send({R"(Dim="6" Byte1="0" Byte2="1" Byte3="2" Byte4="3" Byte5="4" Byte6="5")"}),
                 Access_Xml({}, {R"(StartByte="0" NumByte="4")", R"(StartByte="2" NumByte="4")"}),
                 {"Written by more than one rule at 2-3: downlink rule row 0; downlink rule row 1"},
                 true},
        Map_Case{"Uplink_And_Uplink",
                 Rec({R"(Dim="6" Byte1="0" Byte2="1" Byte3="2" Byte4="3" Byte5="4" Byte6="5")"}),
                 std::nullopt,
                 Access_Xml({R"(StartByte="0" NumByte="4")", R"(StartByte="2" NumByte="4")"}, {}),
                 {"Overlapping LoRaWAN ranges at 2-3: uplink rule row 0; uplink rule row 1"},
                 true},
        // Enable: a frame needs exactly "Y" (or none), a LoRaWAN rule "Y" in any
        // case after trimming; rows keep their numbers past disabled rows.
        Map_Case{"Disabled_Rows",
                 Rec({R"(Enable="N" Dim="1" Byte1="0")", R"(Enable="y" Dim="1" Byte1="1")",
                      R"(Enable="Y" Dim="1" Byte1="3")"}),
                 Send({R"(Enable="N" Dim="1" Byte1="3")"}),
                 Access_Xml({R"(Enable="N" StartByte="1" NumByte="1")",
                             R"(Enable=" y " StartByte="0" NumByte="1")"},
                            {R"(Enable=" N" StartByte="3" NumByte="1")"}),
                 {"Read but never written at 0: uplink rule row 1",
                  "Written but never read at 3: receive frame row 3, Byte1"}},
        Map_Case{"Dimension_3_With_Byte4_Set",
                 Rec({R"(Dim="3" Byte1="0" Byte2="1" Byte3="2" Byte4="3")"}),
                 std::nullopt,
                 Access_Xml({R"(StartByte="0" NumByte="4")"}, {}),
                 {"Read but never written at 3: uplink rule row 0"}},
        Map_Case{"None_And_Missing_Bytes",
                 Rec({R"(Dim="3" Byte1="None" Byte2="7")"}),
                 Send({R"(Dim="2" Byte1="None" Byte2="20")"}),
                 std::nullopt,
                 {"Read but never written at 20: transmit frame row 1, Byte2",
                  "Written but never read at 7: receive frame row 1, Byte2"}},
        Map_Case{"Transmit_Reads_Unwritten_Run",
                 std::nullopt,
                 Send({R"(Dim="2" Byte1="20" Byte2="21")", R"(Dim="1" Byte1="30")"}),
                 Access_Xml({}, {R"(StartByte="30" NumByte="1")"}),
                 {"Read but never written at 20-21: transmit frame row 1"}},
        // The editors never save rows below a row without a key; in a document
        // edited by hand the compiler compiles them, so they count here too.
        Map_Case{"Rows_Below_A_Row_Without_Key",
                 Rec({R"(COBID="1" Dim="1" Byte1="0")", R"(COBID="" Dim="1" Byte1="1")",
                      R"(COBID="3" Dim="1" Byte1="2")"}),
                 std::nullopt,
                 Access_Xml({R"(StartByte="0" NumByte="1")", R"(StartByte="" NumByte="")",
                             R"(StartByte="2" NumByte="1")"},
                            {}),
                 {"Written but never read at 1: receive frame row 2, Byte1"}},
        Map_Case{"Empty_Range_Uses_Nothing",
                 std::nullopt,
                 std::nullopt,
                 Access_Xml({R"(StartByte="4" NumByte="0")"}, {R"(StartByte="4" NumByte="")"}),
                 {}}),
    [](const ::testing::TestParamInfo<Map_Case>& c) { return std::string(c.param.name); });

// Frame row 1 writes position 1 through both of its bytes, the downlink rule writes 1, the uplink
// rule reads 0-1 and the transmit frame reads 1. Only 0 and 1 are touched, so the map lists
// exactly those two positions.
TEST(Map_Positions, ListEachPositionItsRowsInLaneOrder) {
    Image_Project p;
    p.CAN_Rec(Rec({R"(Dim="2" Byte1="1" Byte2="1")"}));
    p.CAN_Send(Send({R"(Dim="1" Byte1="1")"}));
    p.Access(Access_Xml({R"(StartByte="0" NumByte="2")"}, {R"(StartByte="1" NumByte="1")"}));
    const auto map = Read_Data_Memory_Map(p.ws.state.CAN_Rec_File, p.ws.state.CAN_Send_File,
                                          p.ws.state.LoRaWAN_Access_File);
    ASSERT_TRUE(map.Ok());
    ASSERT_EQ(map.Value().positions.size(), 2u);
    EXPECT_EQ(map.Value().positions[0].position, 0);
    const Map_Position* one = map.Value().Find(1);
    ASSERT_NE(one, nullptr);
    // Each touch is lane, row, then byte number; rules carry 0 as the byte. The touches are
    // grouped by lane in the order Receive, Downlink, Uplink, Transmit, whatever order the
    // documents list them in.
    const std::vector<Map_Touch> expected{{Map_Lane::Receive, 1, 1},
                                          {Map_Lane::Receive, 1, 2},
                                          {Map_Lane::Downlink, 1, 0},
                                          {Map_Lane::Uplink, 1, 0},
                                          {Map_Lane::Transmit, 1, 1}};
    EXPECT_EQ(one->touches, expected);
    // Find gives null for a position that no rule touches.
    EXPECT_EQ(map.Value().Find(2), nullptr);
    // One frame writing a position with two bytes writes it twice.
    ASSERT_FALSE(map.Value().findings.empty());
    EXPECT_EQ(map.Value().findings[0].kind, Finding_Kind::Several_Writers);
}

// Three ways the read fails: a transmit document the compiler refuses, a rule document without its
// downlink section, and a folder standing where the receive document should be.
TEST(Map_Documents, ADocumentTheCompilerRefusesMakesNoMap) {
    Image_Project p;
    p.CAN_Send(QByteArray("<!-- hand edit --><Transmit_Frames/>"));
    auto map = Read_Data_Memory_Map(p.ws.state.CAN_Rec_File, p.ws.state.CAN_Send_File,
                                    p.ws.state.LoRaWAN_Access_File);
    ASSERT_FALSE(map.Ok());
    EXPECT_EQ(map.Failure().entry, Map_Entry::Unusable);
    // The transmit document is removed so that the next failure can come only from the rule
    // document.
    p.CAN_Send(std::nullopt);
    p.Access(QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>"));
    map = Read_Data_Memory_Map(p.ws.state.CAN_Rec_File, p.ws.state.CAN_Send_File,
                               p.ws.state.LoRaWAN_Access_File);
    ASSERT_FALSE(map.Ok());
    EXPECT_TRUE(test::Failure_Text(map).contains(QStringLiteral("LoRaWAN_Downlink")));
    // A folder in a document's place is refused, as the build refuses it,
    // rather than read as no document.
    p.Access(std::nullopt);
    // The receive document has not been written in this project, so the folder can take its path;
    // the assert makes sure the folder was really made.
    ASSERT_TRUE(QDir().mkdir(p.ws.state.CAN_Rec_File));
    map = Read_Data_Memory_Map(p.ws.state.CAN_Rec_File, p.ws.state.CAN_Send_File,
                               p.ws.state.LoRaWAN_Access_File);
    ASSERT_FALSE(map.Ok());
    EXPECT_TRUE(test::Failure_Text(map).contains(QStringLiteral("CAN_Rec_Frames.xml")))
        << test::Failure_Text(map).toStdString();
}

// Sorted positions are joined into runs: consecutive ones become "first-last" and runs are
// separated by ", ". An empty list gives an empty string, and a single position gives just its
// number.
TEST(Map_Text, PositionsJoinRuns) {
    EXPECT_EQ(Positions_Text({}), QString());
    EXPECT_EQ(Positions_Text({3}), QStringLiteral("3"));
    EXPECT_EQ(Positions_Text({1, 2, 3, 5, 7, 8}), QStringLiteral("1-3, 5, 7-8"));
}

} // namespace
} // namespace sw::test
