// Reading and writing CAN_Rec_Frames.xml and CAN_Send_Frames.xml.
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sw {
namespace {

namespace R = CAN_Rec;
namespace S = CAN_Send;

// Each test gets its own temporary workspace. Write returns the path of the file it wrote, and
// state.Lang turns failures into text.
class CAN_Documents : public ::testing::Test {
  protected:
    test::Temp_Workspace ws;
};

// The root's name is not checked, and the attributes COBID, CAN_Type and Dim fill the CobID, Type
// and Dimension columns. A missing Enable becomes "Y" and a missing TimeOut becomes "0". An
// attribute that is present keeps its text, even when it is empty (TimeOut="" in row 2). Row 3 is
// not in the document and keeps a new row's content, and the grid stays at 512 rows.
TEST_F(CAN_Documents, ReceiveRowsTakeTheEditorDefaultsForMissingAttributes) {
    const QString path =
        ws.Write("r.xml", R"x(<Anything><row COBID="5"/><row Enable="N" CAN_Type="2.0B (29 bits)" )x"
                          R"x(Dim="3" TimeOut="" Byte2="7" Mnemonic="m"/></Anything>)x");
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(path, rows);
    EXPECT_TRUE(load.exists);
    EXPECT_EQ(load.failure, std::nullopt);
    EXPECT_TRUE(load.dropped.empty());
    EXPECT_EQ(rows.Row_Texts(1), (QStringList{"Y", "5", "", "", "0", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.Row_Texts(2),
              (QStringList{"N", "", "2.0B (29 bits)", "3", "", "", "7", "", "", "", "", "", "", "m"}));
    EXPECT_EQ(rows.Row_Texts(3), (QStringList{"Y", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.Row_Count(), 512);
}

// For transmit, a missing Type becomes "2.0A (11 bits)", OnChange becomes "Y", and OnCMD and
// OnTimer become "N". A missing Time becomes "0" only when OnTimer is exactly "Y". The comment
// after the root element does not stop the read.
TEST_F(CAN_Documents, TransmitRowsTakeTheEditorDefaultsAndTimeFollowsOnTimer) {
    const QString path =
        ws.Write("s.xml", R"x(<Transmit_Frames><row COBID="1"/><row COBID="2" OnTimer="Y"/>)x"
                          R"x(<row COBID="3" OnTimer="y"/><row COBID="4" OnTimer="Y" Time="7"/>)x"
                          R"x(</Transmit_Frames><!--SW_VERSION = 1.000-->)x");
    Rule_Rows rows;
    ASSERT_EQ(Read_CAN_Send_Frames(path, rows).failure, std::nullopt);
    const QStringList first{"Y", "1", "2.0A (11 bits)", "", "Y", "N", "N", "", "", "", "", "", "", "", "",
                            "",  ""};
    EXPECT_EQ(rows.Row_Texts(1), first);
    EXPECT_EQ(rows.Cell(2, S::OnTimer), "Y");
    EXPECT_EQ(rows.Cell(2, S::Time), "0");
    EXPECT_EQ(rows.Cell(3, S::Time), ""); // the default looks for "Y" exactly
    EXPECT_EQ(rows.Cell(4, S::Time), "7");
}

// Cells are written exactly as they are, blanks included, and every attribute is written even when
// empty, in fixed column order. The writer escapes &, < and " but leaves > as it is. The output
// has no declaration and no line breaks, and the version comment follows the root.
TEST_F(CAN_Documents, WrittenBytesAreExact) {
    Rule_Rows rows = New_CAN_Transmit_Rows();
    rows.Set_Row_Texts(1, {"Y", " 0x10", "2.0B (29 bits)", "2 ", "N", "", "Y", "100", "None", "0", "", "", "",
                           "", "", "", "a & <b> \"q\""});
    const QByteArray expected =
        R"x(<Transmit_Frames><row Enable="Y" COBID=" 0x10" CAN_Type="2.0B (29 bits)" Dim="2 " OnChange="N" )x"
        R"x(OnCMD="" OnTimer="Y" Time="100" Byte1="None" Byte2="0" Byte3="" Byte4="" Byte5="" Byte6="" Byte7="" )x"
        R"x(Byte8="" Mnemonic="a &amp; &lt;b> &quot;q&quot;"/></Transmit_Frames><!--SW_VERSION = 1.000-->)x";
    EXPECT_EQ(CAN_Send_Frames_Bytes(rows), expected);

    const QString path = ws.File("out.xml");
    ASSERT_TRUE(Write_CAN_Send_Frames(path, rows).Ok());
    EXPECT_EQ(ws.Read("out.xml"), expected);
}

// Row 1 of a new list has no CobID, so the list is empty at once and the root closes itself.
TEST_F(CAN_Documents, NoRulesGiveAnEmptyRootAndTheComment) {
    const QByteArray bytes = CAN_Rec_Frames_Bytes(New_CAN_Receive_Rows());
    EXPECT_EQ(bytes, QByteArray("<Receive_Frames/><!--SW_VERSION = 1.000-->"));
}

// The round trip keeps the surrounding blanks, an empty Enable, markup characters, a Type that is
// no option, and non-ASCII text.
TEST_F(CAN_Documents, RoundTripKeepsCellsExactlyAndStopsAtTheGap) {
    Rule_Rows rows = New_CAN_Receive_Rows();
    rows.Set_Row_Texts(1,
                       {"Y", "  12 ", "", " 8", "0", "None", "1999", "x", " ", "", "", "", "", "  spaced  "});
    rows.Set_Row_Texts(2,
                       {"", "0x7FF", "2.0A (11 bits)", "8", "5", "", "", "", "", "", "", "", "", "é ü ¶ 漢"});
    rows.Set_Row_Texts(3, {"N", "a&b<c>\"d'e", "weird", "", "", "", "", "", "", "", "", "", "", ""});
    rows.Set_Row_Texts(5, {"Y", "500", "", "1", "0", "", "", "", "", "", "", "", "", "below the gap"});
    const QString path = ws.File("rt.xml");
    ASSERT_TRUE(Write_CAN_Rec_Frames(path, rows).Ok());

    Rule_Rows back;
    ASSERT_EQ(Read_CAN_Rec_Frames(path, back).failure, std::nullopt);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(back.Row_Texts(r), rows.Row_Texts(r)) << "row " << r;
    // Row 4 has no CobID: it ends the list, so row 5 was not written.
    EXPECT_EQ(back.Row_Texts(5), New_CAN_Receive_Rows().Row_Texts(5));
}

// Read_CAN_Send_Frames fills the rows with a new list even when it fails. Anything before the root
// element, even an XML declaration or a comment, makes the document unusable.
TEST_F(CAN_Documents, DocumentsThatCannotBeUsedLeaveTheRowsReset) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error_part;
    };
    const Case cases[] = {
        {"not well-formed", R"x(<Transmit_Frames><row COBID="1")x", "line 1"},
        {"empty file", "", "rt.xml"},
        {"declaration before the root",
         R"x(<?xml version="1.0"?><Transmit_Frames><row COBID="1"/></Transmit_Frames>)x",
         "does not begin with its root element"},
        {"comment before the root", R"x(<!--x--><Transmit_Frames><row COBID="1"/></Transmit_Frames>)x",
         "does not begin with its root element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = ws.Write("rt.xml", c.bytes);
        Rule_Rows rows;
        const Rule_Document_Load load = Read_CAN_Send_Frames(path, rows);
        EXPECT_TRUE(load.exists);
        ASSERT_TRUE(load.failure.has_value());
        // Only part of the message is checked: the parser's line for broken XML, the file name for
        // an empty file.
        const QString message = ws.state.Lang.Message(*load.failure);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.error_part))) << message.toStdString();
        EXPECT_EQ(rows, New_CAN_Transmit_Rows());
    }
}

// A missing file reports exists false and no failure, so opening a project without this document
// is no error.
TEST_F(CAN_Documents, MissingDocumentIsNoFailure) {
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.File("none.xml"), rows);
    EXPECT_FALSE(load.exists);
    EXPECT_EQ(load.failure, std::nullopt);
    EXPECT_EQ(rows, New_CAN_Receive_Rows());
}

// The grid has 512 rows, and a row without COBID ends the list. Lost rows start at the gap when it
// lies inside the grid, and otherwise at row 513. Examples: 600 rows with a gap at 3 lose rows
// 3..600, which is 598 rows, and a gap at 550 loses rows 513..600, which is 88 rows.
TEST_F(CAN_Documents, TheWarningNamesExactlyTheRowsThatSavingLoses) {
    struct Case {
        const char* name;
        int rows;
        int gap; // row without a CobID, 0 for none
        int first_lost, lost;
        const char* line;
    };
    const Case cases[] = {
        {"past the end", 515, 0, 513, 3, "rows 513 to 515 (3 in all): the list has 512 rows"},
        {"one past the end", 513, 0, 513, 1, "row 513: the list has 512 rows"},
        {"a gap inside the grid", 600, 3, 3, 598,
         "rows 3 to 600 (598 in all): the list ends at row 3, whose CobID is empty"},
        {"a gap past the end", 600, 550, 513, 88, "rows 513 to 600 (88 in all): the list has 512 rows"},
        {"a gap, all rows in the grid", 512, 3, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray doc = "<Receive_Frames>";
        for (int i = 1; i <= c.rows; ++i)
            doc += i == c.gap ? QByteArray("<row Mnemonic=\"spare\"/>")
                              : "<row COBID=\"" + QByteArray::number(i) + "\"/>";
        doc += "</Receive_Frames>";
        Rule_Rows rows;
        const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.Write("big.xml", doc), rows);
        EXPECT_EQ(load.failure, std::nullopt);
        EXPECT_EQ(load.Dropped_Count(), c.lost);
        if (c.lost == 0) continue; // a document the grid holds loses rows after a gap without a warning
        // Exactly the rows that the document saved from this grid no longer holds.
        EXPECT_EQ(CAN_Rec_Frames_Bytes(rows).count("<row "), c.rows - c.lost);
        // However many rows are lost, they form one range.
        ASSERT_EQ(load.dropped.size(), 1u);
        EXPECT_EQ(load.dropped[0].first, c.first_lost);
        // A single lost row reads "row N", and more than one read "rows A to B (n in all)". The
        // reason is either the grid's size or the empty CobID that ends the list.
        EXPECT_EQ(
            Dropped_Rules_Warning(load, ws.state.Lang),
            "Warning!! The document holds more rules than the list has rows. If you save, these rows of "
            "the document are lost:\n" +
                QString::fromUtf8(c.line));
    }
}

} // namespace
} // namespace sw
