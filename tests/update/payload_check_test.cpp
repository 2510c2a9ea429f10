// The check of the uplink rules against the payload size before an update.
#include "support/temp_workspace.h"
#include "update/payload_check.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string_view>

namespace {

using sw::test::Temp_Workspace;

QByteArray Par_Gen(const char* size) {
    return QByteArray("<Par_Gen><LoRa_Band>EU868</LoRa_Band><LoRa_Payload_Size>") + size +
           "</LoRa_Payload_Size></Par_Gen><!--SW_VERSION = 1.000-->";
}

QByteArray Rules(const QByteArray& uplink_rows, const QByteArray& downlink_rows = {}) {
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink_rows + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" +
           downlink_rows + "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
}

QByteArray Row(const char* enable, const char* num_byte) {
    QByteArray row = "<row";
    if (enable) row += QByteArray(" Enable=\"") + enable + "\"";
    row += " StartByte=\"0\"";
    if (num_byte) row += QByteArray(" NumByte=\"") + num_byte + "\"";
    return row + " OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"\"/>";
}

// The payload check of a configuration whose documents hold these bytes (an
// empty text: no such file).
sw::Status Check(const QByteArray& par_gen, const QByteArray& rules, Temp_Workspace& ws) {
    ws.Make_Project(QStringLiteral("P"));
    if (!par_gen.isEmpty()) ws.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), par_gen);
    if (!rules.isEmpty()) ws.Write(QStringLiteral("PROJECTS/P/LoRaWAN_SetAccess.xml"), rules);
    return sw::Check_Config_LoraWAN(sw::Load_Configuration_Documents(ws.state));
}

struct Case {
    const char* name;
    QByteArray par_gen; // empty: no ParGen.xml
    QByteArray rules;   // empty: no LoRaWAN_SetAccess.xml
    bool passes;
};

class Payload_Check : public ::testing::TestWithParam<Case> {};

TEST_P(Payload_Check, Decides) {
    const Case& c = GetParam();
    Temp_Workspace ws;
    const sw::Status checked = Check(c.par_gen, c.rules, ws);
    EXPECT_EQ(checked.Ok(), c.passes);
    // A refusal is the check's own verdict, not a document it could not read.
    if (!checked) {
        EXPECT_EQ(checked.Failure().entry, sw::Payload_Not_Conforming_Entry);
    }
}

const Case Cases[] = {
    {"Fits", Par_Gen("51"), Rules(Row("Y", "49")), true},
    {"OneTooLong", Par_Gen("51"), Rules(Row("Y", "49") + Row("Y", "50")), false},
    {"Zero", Par_Gen("51"), Rules(Row("Y", "0")), true},
    {"Negative", Par_Gen("51"), Rules(Row("Y", "-1")), false},
    {"HexNumByte", Par_Gen("51"), Rules(Row("Y", "0x31")), true},
    {"NoParGenFailsEvenZero", {}, Rules(Row("Y", "0")), false},
    {"NoParGenNothingEnabled", {}, Rules(Row("N", "0")), true},
    {"NoPayloadElement", "<Par_Gen><LoRa_Band>EU868</LoRa_Band></Par_Gen>", Rules(Row("Y", "0")), false},
    {"PayloadNotANumber", Par_Gen("51 bytes"), Rules(Row("Y", "0")), false},
    {"NoRulesFile", Par_Gen("51"), {}, true},
    {"NoFilesAtAll", {}, {}, true},
    {"DisabledIgnored", Par_Gen("51"), Rules(Row("N", "500")), true},
    {"LowerCaseYIgnored", Par_Gen("51"), Rules(Row("y", "500")), true},
    {"BlankAroundYIgnored", Par_Gen("51"), Rules(Row(" Y", "500")), true},
    {"MissingEnableIgnored", Par_Gen("51"), Rules(Row(nullptr, "500")), true},
    {"EmptyNumByte", Par_Gen("51"), Rules(Row("Y", "")), false},
    {"MissingNumByte", Par_Gen("51"), Rules(Row("Y", nullptr)), false},
    {"TrailingBlankNumByte", Par_Gen("51"), Rules(Row("Y", "10 ")), false},
    {"DownlinkNeverChecked", Par_Gen("51"), Rules(Row("Y", "49"), Row("Y", "500") + Row("Y", "")), true},
    {"EmptyUplink", Par_Gen("51"), Rules({}), true},
    // Every element under the section is a rule, as the image compiler takes it.
    {"RowOfAnotherNameIsChecked", Par_Gen("51"),
     Rules("<!--x-->" + Row("Y", "49") + "<Rule Enable=\"Y\" NumByte=\"50\"/>"), false},
    // Only the first uplink section is checked, however the document is written.
    {"SecondUplinkSectionIgnored", Par_Gen("51"),
     Rules(Row("Y", "49") + "</LoRaWAN_Uplink><LoRaWAN_Uplink>" + Row("Y", "50")), true},
    {"SecondUplinkSectionIgnoredByHand", Par_Gen("51"),
     Rules("<!--x-->" + Row("Y", "49") + "</LoRaWAN_Uplink><LoRaWAN_Uplink>" + Row("Y", "50")), true},
    {"EmptyFirstUplinkSection", Par_Gen("51"), Rules("</LoRaWAN_Uplink><LoRaWAN_Uplink>" + Row("Y", "50")),
     true},
    {"UplinkAfterAnotherSection", Par_Gen("51"),
     "<LoRaWAN_Set_Access><Other/><LoRaWAN_Uplink>" + Row("Y", "50") +
         "</LoRaWAN_Uplink></LoRaWAN_Set_Access>",
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Payload_Check, ::testing::ValuesIn(Cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The refusal names the first rule that does not fit by the number of its N
// column (the editor shows the document's first rule as N 0; only elements are
// rules), and its limit in the words of Set Communication.
TEST(Payload_Check_Errors, RefusalNamesTheRuleByItsNumberAndTheLimitPerRule) {
    const struct {
        QByteArray par_gen, rules;
        const char* message;
    } cases[] = {
        {Par_Gen("51"), Rules(Row("Y", "49") + "<!--x-->" + Row("N", "99") + Row("Y", "50") + Row("Y", "60")),
         "uplink rule N 2, Number Byte \"50\", is not between 0 and 49, the Max per rule (the Max Payload "
         "Size 51 less the 2 bytes the gateway adds)."},
        {Par_Gen("242"), Rules(Row("Y", "241")),
         "uplink rule N 0, Number Byte \"241\", is not between 0 and 240, the Max per rule (the Max Payload "
         "Size 242 less the 2 bytes the gateway adds)."},
        {Par_Gen("11"), Rules(Row("Y", "9") + Row("Y", nullptr)),
         "uplink rule N 1, Number Byte \"\", is not between 0 and 9, the Max per rule (the Max Payload Size "
         "11 less the 2 bytes the gateway adds)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Temp_Workspace ws;
        const sw::Status checked = Check(c.par_gen, c.rules, ws);
        ASSERT_FALSE(checked);
        EXPECT_EQ(ws.state.Lang.Message(checked.Failure()),
                  QStringLiteral("Error in configuration, Num. Byte not conformed with Max Payload Size: ") +
                      QString::fromLatin1(c.message));
    }
}

TEST(Payload_Check_Errors, UnreadableDocumentsGiveTheReason) {
    const struct {
        QByteArray par_gen, rules;
        const char* mentions;
    } cases[] = {
        {"<Par_Gen><LoRa_Payload_Size>51</Par_Gen>", Rules(Row("Y", "0")), "ParGen.xml"},
        {Par_Gen("51"), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>", "LoRaWAN_SetAccess.xml"},
        {Par_Gen("51"), "<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>", "LoRaWAN_Uplink"},
        // A document that does not begin with its root is named, as the build
        // names it, not read as one without a payload size or uplink rules.
        {"<?xml version=\"1.0\"?>" + Par_Gen("51"), Rules(Row("Y", "0")),
         "ParGen.xml: the document does not begin"},
        {Par_Gen("51"), "<!--SW_VERSION = 1.000--><LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>",
         "LoRaWAN_SetAccess.xml: the document does not begin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        Temp_Workspace ws;
        const sw::Status checked = Check(c.par_gen, c.rules, ws);
        ASSERT_FALSE(checked);
        EXPECT_NE(checked.Failure().entry, sw::Payload_Not_Conforming_Entry);
        const QString error = ws.state.Lang.Message(checked.Failure());
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentions))) << error.toStdString();
    }
}

// The check reads only its two documents: a frame document the build will
// refuse leaves its verdict as it is.
TEST(Payload_Check_Errors, FrameDocumentsDoNotCount) {
    Temp_Workspace ws;
    ws.Make_Project(QStringLiteral("P"));
    ws.Write(QStringLiteral("PROJECTS/P/CAN_Rec_Frames.xml"), "<Receive_Frames>");
    for (const char* num_byte : {"49", "50"}) {
        SCOPED_TRACE(num_byte);
        ws.Write(QStringLiteral("PROJECTS/P/ParGen.xml"), Par_Gen("51"));
        ws.Write(QStringLiteral("PROJECTS/P/LoRaWAN_SetAccess.xml"), Rules(Row("Y", num_byte)));
        const sw::Status checked = sw::Check_Config_LoraWAN(sw::Load_Configuration_Documents(ws.state));
        EXPECT_EQ(checked.Ok(), num_byte == std::string_view("49"));
        if (!checked) {
            EXPECT_EQ(checked.Failure().entry, sw::Payload_Not_Conforming_Entry);
        }
    }
}

} // namespace
