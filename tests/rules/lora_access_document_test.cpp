// LoRaWAN_SetAccess.xml: reader, writer, and the two values read from ParGen.xml.
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sw {
namespace {

namespace Up = LoRa_Access::Up;
namespace Down = LoRa_Access::Down;

// Each test gets a Temp_Workspace: Write puts bytes in a file and returns its path, File gives a
// path without writing, and Read returns a file's bytes.
class LoRa_Access_Document : public ::testing::Test {
  protected:
    test::Temp_Workspace ws;
};

TEST_F(LoRa_Access_Document, RowsTakeTheEditorDefaultsForMissingAttributes) {
    // The root is named Whatever and is still read, so only the two sections under it count;
    // uplink row 1 lacks most attributes while row 2 has them all.
    const QString path = ws.Write(
        "a.xml",
        R"x(<Whatever><LoRaWAN_Uplink><row StartByte="10" NumByte="4"/>)x"
        R"x(<row Enable="N" StartByte=" 7 " NumByte="" OnChange="Y" OnCMD="" OnTimer="Y" Time="60" )x"
        R"x(FPort="5" Mnemonic=" m "/></LoRaWAN_Uplink>)x"
        R"x(<LoRaWAN_Downlink><row StartByte="0" FPort="9"/></LoRaWAN_Downlink></Whatever>)x");
    // Left default: the reader itself gives both grids the row count passed to it, here 256.
    LoRa_Access_Rules rules;
    const Rule_Document_Load load = Read_LoRaWAN_Set_Access(path, 256, rules);
    EXPECT_TRUE(load.exists);
    EXPECT_EQ(load.failure, std::nullopt);
    // dropped stays empty because both sections fit in 256 rows.
    EXPECT_TRUE(load.dropped.empty());
    // Missing OnTimer gives "N", missing Mnemonic an empty description.
    EXPECT_EQ(rules.uplink.Row_Texts(1), (QStringList{"Y", "10", "4", "N", "N", "N", "", "", ""}));
    // Attribute texts are kept as written, blanks and empty values included; nothing is trimmed on
    // reading.
    EXPECT_EQ(rules.uplink.Row_Texts(2), (QStringList{"N", " 7 ", "", "Y", "", "Y", "60", "5", " m "}));
    // Row 3 is not in the document and keeps the fresh grid's texts, Enable "Y" and empty cells,
    // unlike row 1 whose missing check columns read "N".
    EXPECT_EQ(rules.uplink.Row_Texts(3), (QStringList{"Y", "", "", "", "", "", "", "", ""}));
    // A downlink row without Enable or NumByte reads as "Y" and an empty Number Byte.
    EXPECT_EQ(rules.downlink.Row_Texts(1), (QStringList{"Y", "0", "", "9", ""}));
    EXPECT_EQ(rules.uplink.Row_Count(), 256);
    EXPECT_EQ(rules.downlink.Row_Count(), 256);
}

// The writer emits cell texts unchanged, with no declaration, no line breaks and a version comment
// after the root.
TEST_F(LoRa_Access_Document, WrittenBytesAreExact) {
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(256);
    // The trailing blank in "12 " and the empty OnCMD are written as they are; the Mnemonic shows
    // which characters get escaped: &, < and ", but not >.
    rules.uplink.Set_Row_Texts(1, {"Y", "0", "12 ", "N", "", "Y", "30", "", "a & <b> \"q\""});
    // Enable is empty, but the Start Byte " 0x10" is not, so the row is still written.
    rules.uplink.Set_Row_Texts(2, {"", " 0x10", "4", "", "", "", "", "7", ""});
    // Each downlink row carries five attributes.
    rules.downlink.Set_Row_Texts(1, {"N", "1536", "0", "223", " d "});
    const QByteArray expected =
        R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink>)x"
        R"x(<row Enable="Y" StartByte="0" NumByte="12 " OnChange="N" OnCMD="" OnTimer="Y" Time="30" FPort="" )x"
        R"x(Mnemonic="a &amp; &lt;b> &quot;q&quot;"/>)x"
        R"x(<row Enable="" StartByte=" 0x10" NumByte="4" OnChange="" OnCMD="" OnTimer="" Time="" FPort="7" )x"
        R"x(Mnemonic=""/></LoRaWAN_Uplink><LoRaWAN_Downlink>)x"
        R"x(<row Enable="N" StartByte="1536" NumByte="0" FPort="223" Mnemonic=" d "/></LoRaWAN_Downlink>)x"
        R"x(</LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->)x";
    // LoRaWAN_Set_Access_Bytes gives the bytes in memory; the file written next must hold the
    // same.
    EXPECT_EQ(LoRaWAN_Set_Access_Bytes(rules), expected);

    ASSERT_TRUE(Write_LoRaWAN_Set_Access(ws.File("out.xml"), rules).Ok());
    EXPECT_EQ(ws.Read("out.xml"), expected);

    // Both sections are there also without any rule.
    EXPECT_EQ(LoRaWAN_Set_Access_Bytes(New_LoRa_Access_Rules(223)),
              QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
                         "<!--SW_VERSION = 1.000-->"));
}

// Whatever is written reads back the same, and a row with an empty Start Byte ends the list on
// writing.
TEST_F(LoRa_Access_Document, RoundTripKeepsCellsAndStopsAtTheGap) {
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(223);
    // Lower-case "y", blanks, an invalid Number Byte, FPort 0 and non-ASCII text are neither
    // checked nor changed by writing and reading.
    rules.uplink.Set_Row_Texts(1, {"y", "  12 ", "x", "Y", "N", " Y", "", "0", "é ü ¶ 漢"});
    // Row 2 is left empty, so this row lies below the gap.
    rules.uplink.Set_Row_Texts(3, {"Y", "5", "1", "", "", "", "", "", "below the gap"});
    rules.downlink.Set_Row_Texts(1, {"Y", "1", "2", "", ""});
    // A downlink row with an empty Enable still counts, and its Start Byte holds XML special
    // characters that must survive escaping.
    rules.downlink.Set_Row_Texts(2, {"", "a&b<c>\"d'e", "", "", ""});
    const QString path = ws.File("rt.xml");
    ASSERT_TRUE(Write_LoRaWAN_Set_Access(path, rules).Ok());

    LoRa_Access_Rules back;
    // The row count given on reading matches the written grids, so nothing is dropped.
    ASSERT_EQ(Read_LoRaWAN_Set_Access(path, 223, back).failure, std::nullopt);
    EXPECT_EQ(back.uplink.Row_Texts(1), rules.uplink.Row_Texts(1));
    EXPECT_EQ(back.downlink.Row_Texts(1), rules.downlink.Row_Texts(1));
    EXPECT_EQ(back.downlink.Row_Texts(2), rules.downlink.Row_Texts(2));
    // Uplink row 2 has no Start Byte: it ends the list, so row 3 was not written.
    EXPECT_EQ(back.uplink.Row_Texts(3), New_LoRa_Access_Rules(223).uplink.Row_Texts(3));
    // Writing what was read gives the file's bytes again.
    EXPECT_EQ(LoRaWAN_Set_Access_Bytes(back), ws.Read("rt.xml"));
}

// Any failure resets both grids to fresh ones of the requested size, so no part of a bad document
// reaches them.
TEST_F(LoRa_Access_Document, DocumentsThatCannotBeUsedLeaveBothGridsReset) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error_part;
    };
    // An XML declaration before the root is refused and each section must be present; every
    // failure message contains the text in the third column.
    const Case cases[] = {
        {"not well-formed", "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\">", "line 1"},
        {"declaration before the root",
         R"x(<?xml version="1.0"?><LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte="1"/></LoRaWAN_Uplink>)x"
         R"x(<LoRaWAN_Downlink/></LoRaWAN_Set_Access>)x",
         "does not begin with its root element"},
        {"no uplink section",
         R"x(<LoRaWAN_Set_Access><LoRaWAN_Downlink><row StartByte="1"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>)x",
         "no \"LoRaWAN_Uplink\" section"},
        {"no downlink section",
         R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte="1"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>)x",
         "no \"LoRaWAN_Downlink\" section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoRa_Access_Rules rules;
        const Rule_Document_Load load = Read_LoRaWAN_Set_Access(ws.Write("bad.xml", c.bytes), 256, rules);
        // exists is true even when the file cannot be used, which tells a bad file from a missing
        // one.
        EXPECT_TRUE(load.exists);
        ASSERT_TRUE(load.failure.has_value());
        // The failure is a value rendered in the workspace language, not a ready text.
        const QString message = ws.state.Lang.Message(*load.failure);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.error_part))) << message.toStdString();
        // The uplink row of the "no downlink section" case is not kept either: the grids equal
        // fresh ones.
        EXPECT_EQ(rules, New_LoRa_Access_Rules(256));
    }

    LoRa_Access_Rules rules;
    // A missing file is no failure: exists is false and the grids are reset to the requested 223
    // rows.
    const Rule_Document_Load none = Read_LoRaWAN_Set_Access(ws.File("none.xml"), 223, rules);
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(none.failure, std::nullopt);
    EXPECT_EQ(rules, New_LoRa_Access_Rules(223));
}

// Rows past the grid's size are dropped on reading and reported for each section, while the first
// rows are kept.
TEST_F(LoRa_Access_Document, RulesBeyondTheGridAreCountedInBothSections) {
    QByteArray doc = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    // 230 uplink rows, each Start Byte its own index from 0 to 229.
    for (int i = 0; i < 230; ++i)
        doc += "<row StartByte=\"" + QByteArray::number(i) + "\"/>";
    doc += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    // 224 downlink rows, one more than 223 rows can hold.
    for (int i = 0; i < 224; ++i)
        doc += "<row StartByte=\"" + QByteArray::number(i) + "\"/>";
    doc += "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
    const QString path = ws.Write("big.xml", doc);

    LoRa_Access_Rules rules;
    // At 256 rows both sections fit.
    EXPECT_EQ(Read_LoRaWAN_Set_Access(path, 256, rules).Dropped_Count(), 0);
    const Rule_Document_Load load = Read_LoRaWAN_Set_Access(path, 223, rules);
    EXPECT_EQ(load.failure, std::nullopt);
    // 230 - 223 = 7 uplink rows and 224 - 223 = 1 downlink row do not fit.
    EXPECT_EQ(load.Dropped_Count(), 7 + 1);
    EXPECT_EQ(load.dropped,
              (std::vector<Dropped_Rows>{{224, 230, 223, 1218, 1214, 0}, {224, 224, 223, 1235, 1215, 0}}));
    // The warning counts the document's rows from 0, so uplink rows 223 to 229 are the seven past
    // the grid, and a single dropped row is named alone.
    EXPECT_EQ(
        Dropped_Rules_Warning(load, ws.state.Lang),
        "Warning!! The document holds more rules than the list has rows. If you save, these rows of the "
        "document are lost:\n"
        "LoRaWAN Uplink: rows 223 to 229 (7 in all): the list has 223 rows\n"
        "LoRaWAN Downlink: row 223: the list has 223 rows");
    // The last grid row, 223, holds the document row whose Start Byte is 222: rows are kept in
    // order and only the excess is dropped.
    EXPECT_EQ(rules.uplink.Cell(223, Up::StartByte), "222");
    EXPECT_EQ(rules.downlink.Cell(223, Down::StartByte), "222");
}

// Read_LoRa_Access_Limits takes the first LoRa_Payload_Size and LoRa_FPort found, under any root
// name, and otherwise falls back to payload 0 and a fixed port.
TEST_F(LoRa_Access_Document, ParGenGivesThePayloadSizeAndThePortMode) {
    struct Case {
        const char* name;
        QByteArray bytes; // null: no file
        int payload;
        bool fixed;
        bool error;
    };
    // The FPort text is trimmed and compared without case to "Variable", and any other text leaves
    // the port fixed; the size accepts a leading blank and a 0x prefix but reads as 0 with a
    // trailing blank or no text.
    const Case cases[] = {
        {"no file", QByteArray(), 0, true, false},
        {"variable port",
         "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>"
         "</Par_Gen><!--SW_VERSION = 1.000-->",
         51, false, false},
        {"port trimmed and upper-cased",
         "<P><LoRa_FPort> vaRIAble\t</LoRa_FPort><LoRa_Payload_Size> 0x10"
         "</LoRa_Payload_Size></P>",
         16, false, false},
        {"fixed port", "<P><LoRa_Payload_Size>242</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></P>", 242,
         true, false},
        {"unknown port text", "<P><LoRa_FPort>VARIABLE2</LoRa_FPort></P>", 0, true, false},
        {"trailing blank in the size", "<P><LoRa_Payload_Size>51 </LoRa_Payload_Size></P>", 0, true, false},
        {"empty size", "<P><LoRa_Payload_Size/><LoRa_FPort>VARIABLE</LoRa_FPort></P>", 0, false, false},
        {"first occurrence counts",
         "<P><LoRa_Payload_Size>11</LoRa_Payload_Size><LoRa_Payload_Size>22</LoRa_Payload_Size></P>", 11,
         true, false},
        {"not well-formed", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>", 0, true, true},
        // Read as Set Communication reads it: the first node is the root, so
        // nothing is found under a comment, and that is no failure.
        {"comment before the root",
         "<!--x--><Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort></"
         "Par_Gen>",
         0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = ws.File("ParGen.xml");
        // Removed first so each case starts without the previous case's file; the no-file case
        // then reads a path that does not exist.
        QFile::remove(path);
        if (!c.bytes.isNull()) ws.Write("ParGen.xml", c.bytes);
        const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(path);
        // exists follows whether the file was written, also when its content fails or holds
        // nothing.
        EXPECT_EQ(limits.exists, !c.bytes.isNull());
        EXPECT_EQ(limits.MaxPayloadSize, c.payload);
        EXPECT_EQ(limits.FPortFixed, c.fixed);
        // Only text that is not well-formed sets error; missing or unknown values just keep the
        // defaults.
        EXPECT_EQ(limits.error.has_value(), c.error);
    }
}

} // namespace
} // namespace sw
