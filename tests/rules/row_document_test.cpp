// What the rule documents share: how a document's elements become rows.
#include "rules/can_rec_document.h"
#include "rules/rule_schemas.h"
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

// Cells take the texts of the document's values, UTF-8 and references
// decoded; reading a document into rows that hold texts replaces every column
// of the rows it reaches and leaves the rows it does not reach as they were.
TEST(Row_Document, CellsTakeTheDocumentsTextsRowByRow) {
    const auto read = [](const char* text, Rule_Rows& rows) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text));
        return Read_Row_Nodes(doc.first_child(), CAN_Rec_Schema::Attributes, rows);
    };
    const QString euro = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    const QString references = QStringLiteral("a&b\r") + QChar(0x20AC);
    const QStringList third{"Y", "3", "", "", "0", "7", "", "", "", "", "", "", "", ""};

    Rule_Rows rows = New_CAN_Receive_Rows();
    ASSERT_EQ(read("<R><row COBID=\"1\" Mnemonic=\"caf\xC3\xA9 \xE2\x82\xAC\"/>"
                   "<row COBID=\"2\" Mnemonic=\"a&amp;b&#13;&#x20AC;\" Enable=\"N\"/>"
                   "<row COBID=\"3\" Byte1=\"7\"/></R>",
                   rows),
              3);
    EXPECT_EQ(rows.Cell(1, R::Mnemonic), euro);
    EXPECT_EQ(rows.Cell(2, R::Mnemonic), references);
    EXPECT_EQ(rows.Cell(2, R::Enable), "N");
    EXPECT_EQ(rows.Row_Texts(3), third);
    EXPECT_EQ(rows.Row_Texts(4), New_CAN_Receive_Rows().Row_Texts(4));

    ASSERT_EQ(read("<R><row COBID=\"9\"/></R>", rows), 1);
    EXPECT_EQ(rows.Cell(1, R::CobID), "9");
    EXPECT_EQ(rows.Cell(1, R::Mnemonic), "");
    EXPECT_EQ(rows.Cell(2, R::Mnemonic), references);
    EXPECT_EQ(rows.Row_Texts(3), third);
}

} // namespace
} // namespace sw
