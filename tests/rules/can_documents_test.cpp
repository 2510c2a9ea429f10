// Reading and writing CAN_Rec_Frames.xml and CAN_Send_Frames.xml.
#include "qt_print.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sw {
namespace {

namespace R = CAN_Rec;
namespace S = CAN_Send;

class CAN_Documents : public ::testing::Test {
  protected:
    test::Temp_Workspace ws;
};

TEST_F(CAN_Documents, ReceiveRowsTakeTheEditorDefaultsForMissingAttributes) {
    const QString path =
        ws.Write("r.xml", R"x(<Anything><row COBID="5"/><row Enable="N" CAN_Type="2.0B (29 bits)" )x"
                     R"x(Dim="3" TimeOut="" Byte2="7" Mnemonic="m"/></Anything>)x");
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(path, rows);
    EXPECT_TRUE(load.exists);
    EXPECT_EQ(load.error, QString());
    EXPECT_EQ(load.dropped, 0);
    EXPECT_EQ(rows.Row_Texts(1), (QStringList{"Y", "5", "", "", "0", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.Row_Texts(2),
              (QStringList{"N", "", "2.0B (29 bits)", "3", "", "", "7", "", "", "", "", "", "", "m"}));
    EXPECT_EQ(rows.Row_Texts(3), (QStringList{"Y", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.Row_Count(), 512);
}

TEST_F(CAN_Documents, TransmitRowsTakeTheEditorDefaultsAndTimeFollowsOnTimer) {
    const QString path = ws.Write("s.xml", R"x(<Transmit_Frames><row COBID="1"/><row COBID="2" OnTimer="Y"/>)x"
                                      R"x(<row COBID="3" OnTimer="y"/><row COBID="4" OnTimer="Y" Time="7"/>)x"
                                      R"x(</Transmit_Frames><!--SW_VERSION = 1.000-->)x");
    Rule_Rows rows;
    ASSERT_EQ(Read_CAN_Send_Frames(path, rows).error, QString());
    const QStringList first{"Y", "1", "2.0A (11 bits)", "", "Y", "N", "N", "", "", "", "", "", "", "", "",
                            "",  ""};
    EXPECT_EQ(rows.Row_Texts(1), first);
    EXPECT_EQ(rows.Cell(2, S::OnTimer), "Y");
    EXPECT_EQ(rows.Cell(2, S::Time), "0");
    EXPECT_EQ(rows.Cell(3, S::Time), ""); // the default looks for "Y" exactly
    EXPECT_EQ(rows.Cell(4, S::Time), "7");
}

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

TEST_F(CAN_Documents, NoRulesGiveAnEmptyRootAndTheComment) {
    const QByteArray bytes = CAN_Rec_Frames_Bytes(New_CAN_Receive_Rows());
    EXPECT_EQ(bytes, QByteArray("<Receive_Frames/><!--SW_VERSION = 1.000-->"));
}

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
    ASSERT_EQ(Read_CAN_Rec_Frames(path, back).error, QString());
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(back.Row_Texts(r), rows.Row_Texts(r)) << "row " << r;
    // Row 4 has no CobID: it ends the list, so row 5 was not written.
    EXPECT_EQ(back.Row_Texts(5), New_CAN_Receive_Rows().Row_Texts(5));
}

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
        EXPECT_TRUE(load.error.contains(QString::fromUtf8(c.error_part))) << load.error.toStdString();
        EXPECT_EQ(rows, New_CAN_Transmit_Rows());
    }
}

TEST_F(CAN_Documents, MissingDocumentIsNoFailure) {
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.File("none.xml"), rows);
    EXPECT_FALSE(load.exists);
    EXPECT_EQ(load.error, QString());
    EXPECT_EQ(rows, New_CAN_Receive_Rows());
}

TEST_F(CAN_Documents, RulesBeyondTheGridAreCounted) {
    QByteArray doc = "<Receive_Frames>";
    for (int i = 1; i <= 515; ++i)
        doc += "<row COBID=\"" + QByteArray::number(i) + "\"/>";
    doc += "</Receive_Frames>";
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.Write("big.xml", doc), rows);
    EXPECT_EQ(load.error, QString());
    EXPECT_EQ(load.dropped, 3);
    EXPECT_EQ(rows.Cell(512, R::CobID), "512");
    EXPECT_EQ(Dropped_Rules_Warning(3),
              QString("Warning!! 3 rules of the document could not be shown; they are lost if you save."));
}

TEST_F(CAN_Documents, UnreadableFileIsKeptUnderAFreeName) {
    const QString path = ws.Write("CAN_Send_Frames.xml", "broken 1");
    QString kept;
    ASSERT_EQ(Keep_Unreadable_File(path, &kept), QString());
    EXPECT_EQ(kept, path + ".unreadable");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ws.Read("CAN_Send_Frames.xml.unreadable"), "broken 1");

    ws.Write("CAN_Send_Frames.xml", "broken 2");
    ASSERT_EQ(Keep_Unreadable_File(path, &kept), QString());
    EXPECT_EQ(kept, path + ".unreadable-2");
    EXPECT_EQ(ws.Read("CAN_Send_Frames.xml.unreadable"), "broken 1");
    EXPECT_EQ(ws.Read("CAN_Send_Frames.xml.unreadable-2"), "broken 2");

    // Nothing to keep once the file is gone.
    EXPECT_EQ(Keep_Unreadable_File(path), QString());
}

} // namespace
} // namespace sw
