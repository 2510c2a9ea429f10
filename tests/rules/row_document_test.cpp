// What the rule documents share: only element children are rows.
#include "rules/can_rec_document.h"
#include "rules/rule_schemas.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

// Rows read from a document refer to its cells until they are read or set:
// copies, edits, moves and comparisons see the same texts as rows that hold
// their own, whether or not a cell has been read yet.
TEST(Row_Document, CellsReadFromADocumentActAsTexts) {
    const auto parsed = [](const char* text) {
        auto doc = std::make_shared<pugi::xml_document>();
        EXPECT_TRUE(doc->load_string(text));
        return doc;
    };
    const auto read = [](std::shared_ptr<pugi::xml_document> doc, Rule_Rows& rows) {
        return Read_Row_Nodes(doc, doc->first_child(), CAN_Rec_Schema::Attributes, rows);
    };
    const char* const text = "<R><row COBID=\"1\" Mnemonic=\"caf\xC3\xA9 \xE2\x82\xAC\"/>"
                             "<row COBID=\"2\" Mnemonic=\"a&amp;b&#13;&#x20AC;\" Enable=\"N\"/>"
                             "<row COBID=\"3\" Byte1=\"7\"/></R>";
    const QString euro = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    const QString references = QStringLiteral("a&b\r") + QChar(0x20AC);
    const QStringList third{"Y", "3", "", "", "0", "7", "", "", "", "", "", "", "", ""};

    Rule_Rows rows = New_CAN_Receive_Rows();
    ASSERT_EQ(read(parsed(text), rows), 3);
    // Copies made before any cell is read, then changed in turn.
    Rule_Rows edited = rows;
    Rule_Rows moved = rows;
    EXPECT_EQ(edited, rows);
    edited.Set_Cell(2, R::Mnemonic, QStringLiteral("x"));
    moved.Move_Row(1, 3);
    EXPECT_EQ(rows.Cell(1, R::Mnemonic), euro);
    EXPECT_EQ(rows.Cell(2, R::Mnemonic), references);
    EXPECT_EQ(rows.Cell(2, R::Enable), "N");
    EXPECT_EQ(rows.Row_Texts(3), third);
    EXPECT_EQ(edited.Cell(2, R::Mnemonic), "x");
    EXPECT_EQ(edited.Cell(1, R::Mnemonic), euro);
    EXPECT_NE(edited, rows);
    edited.Set_Cell(2, R::Mnemonic, references);
    EXPECT_EQ(edited, rows);
    EXPECT_EQ(moved.Cell(3, R::Mnemonic), euro);
    EXPECT_EQ(moved.Row_Texts(2), third);
    EXPECT_EQ(moved.Cell(4, R::Enable), "Y");
    EXPECT_NE(moved, rows);
    moved.Move_Row(3, 1);
    EXPECT_EQ(moved, rows);

    // The same texts from another parse of the document, or held by the cells
    // themselves, compare equal.
    Rule_Rows again = New_CAN_Receive_Rows();
    read(parsed(text), again);
    EXPECT_EQ(again, rows);
    Rule_Rows own = New_CAN_Receive_Rows();
    for (int r = 1; r <= 3; ++r)
        own.Set_Row_Texts(r, rows.Row_Texts(r));
    EXPECT_EQ(own, again);
    own.Move_Row(1, 3);
    EXPECT_EQ(own.Cell(3, R::Mnemonic), euro);
    EXPECT_EQ(own.Row_Texts(2), third);
    EXPECT_NE(own, again);

    // Read again from a shorter document, the rows it does not reach keep the
    // texts of the first.
    read(parsed("<R><row COBID=\"9\"/></R>"), again);
    EXPECT_EQ(again.Cell(1, R::CobID), "9");
    EXPECT_EQ(again.Cell(1, R::Mnemonic), "");
    EXPECT_EQ(again.Cell(2, R::Mnemonic), references);
    EXPECT_EQ(again.Row_Texts(3), third);
}

// A row decoded takes the text of the row before only when that row was the
// one decoded just before it: whatever order the rows are first read in, each
// gives its own texts.
TEST(Row_Document, RowsFirstReadInAnyOrderGiveTheirOwnTexts) {
    const char* const text = "<R><row COBID=\"1\" Mnemonic=\"a\"/><row COBID=\"2\" Mnemonic=\"b\"/>"
                             "<row COBID=\"1\" Mnemonic=\"a\"/><row COBID=\"1\" Mnemonic=\"b\"/></R>";
    const QStringList cob_ids{"1", "2", "1", "1"};
    const QStringList mnemonics{"a", "b", "a", "b"};
    for (const std::vector<int>& order : {std::vector<int>{1, 3, 2, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}}) {
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(text));
        Rule_Rows rows = New_CAN_Receive_Rows();
        ASSERT_EQ(Read_Row_Nodes(doc, doc->first_child(), CAN_Rec_Schema::Attributes, rows), 4);
        for (const int r : order) {
            SCOPED_TRACE(r);
            EXPECT_EQ(rows.Cell(r, R::CobID), cob_ids[r - 1]);
            EXPECT_EQ(rows.Cell(r, R::Mnemonic), mnemonics[r - 1]);
        }
    }
}

} // namespace
} // namespace sw
