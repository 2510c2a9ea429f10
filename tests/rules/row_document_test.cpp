// What the rule documents share: only element children are rows.
#include "rules/can_rec_document.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

namespace R = CAN_Rec;

// A hand-edited document with a comment, a processing instruction and text
// between its rows: none of them is a row, so none ends the rule list.
TEST(Row_Document, OnlyElementsAreRowsSoNothingElseEndsTheRuleList) {
    test::Temp_Workspace ws;
    ws.Write("r.xml", "<Receive_Frames>\n  <row COBID=\"1\" Dim=\"1\"/>\n  <!-- the pumps -->\n"
                      "  <?editor mark?>\n  <row COBID=\"2\" Dim=\"2\"/>text<row COBID=\"3\" Dim=\"3\"/>\n"
                      "</Receive_Frames>");
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.File("r.xml"), rows);
    ASSERT_EQ(load.failure, std::nullopt);
    EXPECT_TRUE(load.dropped.empty());
    EXPECT_EQ(rows.Cell(1, R::CobID), "1");
    EXPECT_EQ(rows.Cell(2, R::CobID), "2");
    EXPECT_EQ(rows.Cell(3, R::CobID), "3");
    EXPECT_EQ(Rule_List_End(rows), 3);

    // Saved again, every rule is still there.
    ASSERT_TRUE(Write_CAN_Rec_Frames(ws.File("r.xml"), rows).Ok());
    Rule_Rows back;
    ASSERT_EQ(Read_CAN_Rec_Frames(ws.File("r.xml"), back).failure, std::nullopt);
    EXPECT_EQ(back, rows);
}

// Each row's attributes are taken whatever their order, the first of two with
// one name counts, and a value missing from a row gives that row the default,
// not the value of the row before.
TEST(Row_Document, AttributesAreReadInAnyOrderAndPerRow) {
    test::Temp_Workspace ws;
    ws.Write("r.xml", "<Receive_Frames>"
                      "<row Dim=\"4\" Mnemonic=\"a\" COBID=\"7\" TimeOut=\"5\" Dim=\"6\"/>"
                      "<row COBID=\"7\" Dim=\"4\" Mnemonic=\"a\"/>"
                      "<row COBID=\"7\" Enable=\"N\" TimeOut=\"5\" Unknown=\"x\" Dim=\"4\"/>"
                      "</Receive_Frames>");
    Rule_Rows rows;
    ASSERT_EQ(Read_CAN_Rec_Frames(ws.File("r.xml"), rows).failure, std::nullopt);
    const QStringList first{"Y", "7", "", "4", "5", "", "", "", "", "", "", "", "", "a"};
    EXPECT_EQ(rows.Row_Texts(1), first);
    const QStringList second{"Y", "7", "", "4", "0", "", "", "", "", "", "", "", "", "a"};
    EXPECT_EQ(rows.Row_Texts(2), second);
    const QStringList third{"N", "7", "", "4", "5", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(rows.Row_Texts(3), third);
}

// Cells keep every value's text exactly, also where it looks like a byte
// position of the list but is not written as the list writes it.
TEST(Row_Document, NumberTextsAreKeptExactly) {
    const char* const texts[] = {"12",   "0",  "007", "1999", "2000", "99999999999",
                                 "None", "+3", " 4",  "x1F",  "Ã©"};
    QByteArray doc = "<Receive_Frames>";
    for (const char* t : texts)
        doc += QByteArray("<row COBID=\"1\" Byte1=\"") + t + "\" Byte2=\"" + t + "\"/>";
    doc += "</Receive_Frames>";
    test::Temp_Workspace ws;
    ws.Write("r.xml", doc);
    Rule_Rows rows;
    ASSERT_EQ(Read_CAN_Rec_Frames(ws.File("r.xml"), rows).failure, std::nullopt);
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(rows.Cell(i + 1, R::Byte1), QString::fromUtf8(texts[i]));
        EXPECT_EQ(rows.Cell(i + 1, R::Byte1 + 1), QString::fromUtf8(texts[i]));
    }
}

// Comments do not count against the grid's rows either.
TEST(Row_Document, CommentsAreNotCountedAsRulesThatDidNotFit) {
    QByteArray doc = "<Receive_Frames>";
    for (int i = 1; i <= R::Data_Rows; ++i)
        doc += "<!--c--><row COBID=\"" + QByteArray::number(i) + "\"/>";
    doc += "</Receive_Frames>";
    test::Temp_Workspace ws;
    ws.Write("full.xml", doc);
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(ws.File("full.xml"), rows);
    EXPECT_TRUE(load.dropped.empty());
    EXPECT_EQ(rows.Cell(R::Data_Rows, R::CobID), QString::number(R::Data_Rows));
}

} // namespace
} // namespace sw
