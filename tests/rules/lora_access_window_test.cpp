// TFLoRa_Set_Access, opened on real documents in a temporary configuration.
#include "button_row_check.h"
#include "rules/lora_access_document.h"
#include "rules/lora_access_window.h"
#include "rules/rule_grid.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sw {
namespace {

namespace Up = LoRa_Access::Up;
namespace Down = LoRa_Access::Down;
using Kind = test::Message::Kind;

// The warning both ParGen tests expect when no payload size could be read: once when ParGen.xml is
// absent, and once as the second message after an unreadable ParGen.xml.
const QString Payload_Warning =
    "Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section";

// Each test gets a fresh temporary workspace holding project Plant1 and a test platform that
// records every message and plays back the prepared answers and choices.
class LoRa_Window : public ::testing::Test {
  protected:
    // The project must exist before any window opens, because both documents the window reads lie
    // under PROJECTS/Plant1.
    void SetUp() override { ws.Make_Project("Plant1"); }
    static QString Access_Relative() { return "PROJECTS/Plant1/LoRaWAN_SetAccess.xml"; }
    static QString Par_Gen_Relative() { return "PROJECTS/Plant1/ParGen.xml"; }
    // Writes ParGen.xml with the two values the window reads: the maximum payload size and the
    // port mode, such as "Fixed", "FIXED" or "Variable". The texts go in unescaped, so they must
    // not hold XML markup.
    void Write_Par_Gen(const char* payload, const char* port) {
        ws.Write(Par_Gen_Relative(), QByteArray("<Par_Gen><LoRa_Payload_Size>") + payload +
                                         "</LoRa_Payload_Size><LoRa_FPort>" + port +
                                         "</LoRa_FPort></Par_Gen><!--SW_VERSION = 1.000-->");
    }
    // Clicks a button found by object name. When the name is missing, the ASSERT returns from this
    // helper only, and the test goes on with the failure recorded.
    void Click(QWidget& window, const char* button) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Rows are counted from 1, as in Rows().Cell, and turned into 0-based model rows. For example,
    // Set(up, 1, …) writes model row 0, whose N column shows "0".
    static void Set(Rule_Grid& grid, int row, int column, const QString& text) {
        grid.Model().setData(grid.Model().index(row - 1, column), text);
    }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
};

TEST_F(LoRa_Window, HasItsNamesTextsColumnsAndHints) {
    // Ensure_Built builds the widgets without show, so nothing here reads ParGen.xml or the access
    // document.
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.Ensure_Built();
    EXPECT_EQ(w.width(), 900);
    EXPECT_EQ(w.windowTitle(), "Set LoRaWAN Access");
    EXPECT_EQ(w.findChild<QLabel*>("L_SW_Code")->text(), "SW52L07");
    EXPECT_EQ(w.findChild<QLabel*>("L_SW_Desc")->text(), "Set LoRaWAN Access");
    // The hints are listed in the row's button order, from OK to Paste.
    test::Expect_Button_Row(
        w, {"Confirm and save the LoRaWAN Access List", "Exit without save the LoRaWAN Access List",
            "Delete the Selected Row in the table", "Insert a Row in the Table",
            "Copy all Fields of the Selected Row", "Paste the Copied Fields in the Selected Row"});
    auto* pages = w.findChild<QTabWidget*>("PC_LoRa");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->widget(0)->objectName(), "TS_LoRa_Uplink");
    EXPECT_EQ(pages->widget(1)->objectName(), "TS_LoRa_Downlink");
    EXPECT_EQ(pages->tabText(0), "LoRaWAN Uplink");
    EXPECT_EQ(pages->tabText(1), "LoRaWAN Downlink");

    auto* up = w.findChild<Rule_Grid*>("ACG_LoRa_Uplink");
    auto* down = w.findChild<Rule_Grid*>("ACG_LoRa_Downlink");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Each grid must sit on its own tab page, so switching pages changes which grid is active.
    EXPECT_EQ(up->parentWidget(), w.TS_LoRa_Uplink);
    EXPECT_EQ(down->parentWidget(), w.TS_LoRa_Downlink);

    const QStringList up_headers{"N",      "Enable",   "Start Byte", "Num. Byte", "On Change",
                                 "On CMD", "On Timer", "Time (s)",   "FPort",     "Mnemonic"};
    // The design's widths, or the caption's where the font makes it wider.
    const int up_widths[] = {40, 50, 80, 80, 70, 55, 65, 80, 60, 280};
    // Each header caption is checked, and so is each width that is not hidden. Column 0 expects
    // max(40, its caption's size hint).
    ASSERT_EQ(up->Model().columnCount(), 10);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(up->Model().headerData(c, Qt::Horizontal).toString(), up_headers[c]) << c;
        if (c != Up::FPort) { // a hidden column has no width
            EXPECT_EQ(up->columnWidth(c), std::max(up_widths[c], up->horizontalHeader()->sectionSizeHint(c)))
                << c;
        }
    }
    const QStringList down_headers{"N", "Enable", "Start Byte", "Num. Byte", "FPort", "Mnemonic"};
    const int down_widths[] = {40, 50, 80, 80, 60, 550};
    ASSERT_EQ(down->Model().columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(down->Model().headerData(c, Qt::Horizontal).toString(), down_headers[c]) << c;
        if (c != Down::FPort) {
            EXPECT_EQ(down->columnWidth(c),
                      std::max(down_widths[c], down->horizontalHeader()->sectionSizeHint(c)))
                << c;
        }
    }
    // The hidden FPort column and the Time column each carry their own fixed background colour,
    // already on row 0.
    EXPECT_EQ(up->Model().data(up->Model().index(0, Up::FPort), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0xFC, 0xD6, 0xF4));
    EXPECT_EQ(up->Model().data(up->Model().index(0, Up::Time), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0xA8, 0xFF, 0xA8));

    // The header hints follow the column numbers with hidden columns counted.
    ASSERT_EQ(w.Hint_UpLink().size(), 9);
    // Column N has no hint, so there are 9 hints for 10 uplink columns and 5 for 6 downlink
    // columns. The last entry of each is the Mnemonic hint.
    ASSERT_EQ(w.Hint_DownLink().size(), 5);
    EXPECT_TRUE(up->isColumnHidden(Up::FPort));
    EXPECT_EQ(up->Model().headerData(Up::Mnemonic, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Insert a description of the LoRaWAN Uplink Rule");
    EXPECT_EQ(down->Model().headerData(Down::Mnemonic, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Insert a description of the LoRaWAN Downlink Rule");
    EXPECT_EQ(down->Model().headerData(Down::FPort, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Port Field (1-223)");
    // Column 0, which is N, has no tooltip at all, not even an empty one.
    EXPECT_FALSE(up->Model().headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // Apply_Lines overrides two language strings. Set_Lang then has to reapply them to the tab
    // caption and to the hint list, where index 4 is the downlink Mnemonic column.
    ws.state.Lang.Apply_Lines(QStringLiteral("STR1215 = Discesa\nSTR1241 = Descrizione"));
    w.Set_Lang();
    EXPECT_EQ(pages->tabText(1), "Discesa");
    EXPECT_EQ(w.Hint_DownLink()[4], "Descrizione");
}

// The button row wraps in a window narrower than its buttons, so that the
// window fits a small screen with every button in reach; in a wide window it is
// one line, the file buttons at its right end.
TEST_F(LoRa_Window, TheButtonRowWrapsInANarrowWindow) {
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.Set_Memory_Map_Opener([] {});
    w.show();
    // Button geometry is only real once the window is exposed and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const char* names[] = {"Btn_OK",       "Btn_Cancel",    "Btn_DelRow",    "Btn_InsRow",    "Btn_CopyRow",
                           "Btn_PasteRow", "Btn_ExportCsv", "Btn_ImportCsv", "Btn_Memory_Map"};
    // The width to resize to, and whether all nine buttons should then share one top edge.
    struct Case {
        int width;
        bool one_line;
    };
    // At 1300 pixels the row fits on one line. At 560 and 300 pixels it must wrap.
    for (const Case c : {Case{1300, true}, Case{560, false}, Case{300, false}}) {
        SCOPED_TRACE(c.width);
        // If the minimum width were larger than the case width, resize would be clamped and the
        // case would test nothing.
        ASSERT_LE(w.minimumSize().width(), c.width);
        w.resize(c.width, 420);
        // Lets the layout apply the resize before the geometry is read.
        QApplication::processEvents();
        std::vector<QRect> placed;
        for (const char* name : names) {
            auto* b = w.findChild<QPushButton*>(name);
            ASSERT_NE(b, nullptr) << name;
            // The button's rectangle in window coordinates, so it can be compared with w.rect()
            // and with the other buttons.
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            // Every button must lie wholly inside the window, keep at least its size hint, and
            // overlap none of the buttons placed before it.
            EXPECT_TRUE(w.rect().contains(r)) << name;
            EXPECT_GE(r.width(), b->sizeHint().width()) << name;
            for (const QRect& other : placed)
                EXPECT_FALSE(other.intersects(r)) << name;
            placed.push_back(r);
        }
        // The buttons count as one line only if each top edge equals the first button's top edge.
        const bool one_line = std::all_of(placed.cbegin(), placed.cend(),
                                          [&](const QRect& r) { return r.top() == placed.front().top(); });
        EXPECT_EQ(one_line, c.one_line);
        if (c.one_line) {
            // Indexes 5 and 6 are Btn_PasteRow and Btn_ExportCsv. A gap of over 100 pixels between
            // them shows that the file buttons are pushed to the right.
            EXPECT_GT(placed[6].left() - placed[5].right(), 100); // the file buttons apart
            // The last button, Btn_Memory_Map, ends exactly at the layout's right margin.
            EXPECT_EQ(placed.back().right(), w.rect().right() - w.layout()->contentsMargins().right());
        }
        // The grid keeps room below the title and above the buttons.
        EXPECT_GT(w.ACG_LoRa_Uplink->height(), 100);
    }
}

TEST_F(LoRa_Window, WithoutParGenWarnsAndNoEnabledRuleCanBeSaved) {
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.Ensure_Built();
    // The downlink tab is chosen before show, and opening is expected to return to the uplink tab.
    w.PC_LoRa->setCurrentIndex(1);
    w.show();
    // With no ParGen.xml, opening gives exactly one message, the payload warning, and falls back
    // to a payload size of 0 and a fixed port.
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, Payload_Warning);
    EXPECT_EQ(w.MaxPayloadSize, 0);
    EXPECT_TRUE(w.FPortFixed);
    EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Uplink);
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    Rule_Grid& down = *w.ACG_LoRa_Downlink;
    // In fixed port mode each grid holds 256 rows, with FPort hidden.
    EXPECT_EQ(up.Model().rowCount(), 256);
    EXPECT_EQ(down.Model().rowCount(), 256);
    EXPECT_TRUE(up.isColumnHidden(Up::FPort));
    EXPECT_TRUE(down.isColumnHidden(Down::FPort));
    // N counts from 0.
    EXPECT_EQ(up.Model().data(up.Model().index(0, 0)).toString(), "0");
    EXPECT_EQ(down.Model().data(down.Model().index(255, 0)).toString(), "255");
    // Row_Texts leaves out N, so 9 texts stand for the 10 uplink columns. An untouched row is
    // enabled ("Y") with every other cell empty.
    EXPECT_EQ(up.Rows().Row_Texts(1), (QStringList{"Y", "", "", "", "", "", "", "", ""}));

    Set(up, 1, Up::StartByte, "0");
    Set(up, 1, Up::NumByte, "4");
    // The Number Byte range is 0 to payload size minus 2. With a payload of 0 that gives 0 to -2,
    // so the 4 fails and the error names the row by its N, which is 0.
    Click(w, "Btn_OK");
    EXPECT_EQ(tp.messages.Last(),
              "Error row 0!! [LoraWAN Uplink] Number Byte must be between 0 and -2 (the Max "
              "per rule: the Max Payload Size 0 less the 2 bytes the gateway adds)");
    // A failed check keeps the window open and writes no document.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ws.Read(Access_Relative()).isNull());

    // A disabled rule is saved.
    Set(up, 1, Up::Enable, "N");
    // The same row, now disabled, passes the checks and is written as it stands, empty attributes
    // included, after an empty downlink element.
    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(
        ws.Read(Access_Relative()),
        QByteArray(R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable="N" StartByte="0" NumByte="4" )x"
                   R"x(OnChange="" OnCMD="" OnTimer="" Time="" FPort="" Mnemonic=""/></LoRaWAN_Uplink>)x"
                   R"x(<LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->)x"));
}

TEST_F(LoRa_Window, ThePortModeDecidesRowsAndFPortOnEveryOpening) {
    // Variable port mode, with 225 uplink rules whose FPort runs 1..223 and then 1, 2 (i % 223 +
    // 1).
    Write_Par_Gen("51", "Variable");
    QByteArray doc = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    for (int i = 0; i < 225; ++i)
        doc += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i) + "\" NumByte=\"49\" FPort=\"" +
               QByteArray::number(i % 223 + 1) + "\"/>";
    doc += "</LoRaWAN_Uplink><LoRaWAN_Downlink><row StartByte=\"1\" NumByte=\"2\"/></LoRaWAN_Downlink>"
           "</LoRaWAN_Set_Access>";
    ws.Write(Access_Relative(), doc);

    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    // In variable mode each list has 223 rows, so rules with N 223 and 224 do not fit. The warning
    // names them before anything can be saved.
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Kind::Warning);
    EXPECT_EQ(
        tp.messages.log[0].text,
        "Warning!! The document holds more rules than the list has rows. If you save, these rows of the "
        "document are lost:\nLoRaWAN Uplink: rows 223 to 224 (2 in all): the list has 223 rows");
    EXPECT_EQ(w.MaxPayloadSize, 51);
    EXPECT_FALSE(w.FPortFixed);
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    Rule_Grid& down = *w.ACG_LoRa_Downlink;
    // Both grids shrink to 223 rows and show their FPort column at width 60.
    EXPECT_EQ(up.Model().rowCount(), 223);
    EXPECT_EQ(down.Model().rowCount(), 223);
    EXPECT_FALSE(up.isColumnHidden(Up::FPort));
    EXPECT_FALSE(down.isColumnHidden(Down::FPort));
    EXPECT_EQ(up.columnWidth(Up::FPort), 60);
    EXPECT_EQ(down.columnWidth(Down::FPort), 60);
    // The last grid row, Cell(223), holds the rule with StartByte 222.
    EXPECT_EQ(up.Rows().Cell(223, Up::StartByte), "222");

    // The downlink rule has no FPort, which is checked while the column is shown.
    Click(w, "Btn_OK");
    // The downlink rule has no FPort, so it fails the 1–223 range. The error names N 0.
    EXPECT_EQ(tp.messages.Last(), "Error row 0!! [LoraWAN Downlink] FPort must be between 1 and 223");
    // Cancel closes the window without writing, so the document still holds all 225 rules.
    Click(w, "Btn_Cancel");

    // Back to a fixed port: 256 rows, FPort hidden but kept, every rule shown.
    Write_Par_Gen("51", "Fixed");
    tp.messages.Clear();
    // Opening the same window again rereads both ParGen.xml and the access document.
    w.show();
    // No message this time: all 225 rules fit in 256 rows.
    EXPECT_TRUE(tp.messages.log.empty());
    EXPECT_TRUE(w.FPortFixed);
    EXPECT_EQ(up.Model().rowCount(), 256);
    EXPECT_TRUE(up.isColumnHidden(Up::FPort));
    EXPECT_TRUE(down.isColumnHidden(Down::FPort));
    // Cell(225) holds the rule with StartByte 224, which the 223-row list could not show.
    // Cell(226) is a fresh default row.
    EXPECT_EQ(up.Rows().Cell(225, Up::StartByte), "224");
    EXPECT_EQ(up.Rows().Cell(226, Up::StartByte), "");
    EXPECT_EQ(up.Rows().Row_Texts(226), (QStringList{"Y", "", "", "", "", "", "", "", ""}));
    // Row 3 is i = 2, whose FPort is 2 % 223 + 1 = 3. It is kept even though the column is hidden.
    EXPECT_EQ(up.Rows().Cell(3, Up::FPort), "3");
}

// Opened on a document and confirmed, the window writes exactly what the writer
// makes of the same rows: cells untrimmed, hidden FPort values kept, rules the
// checks skip kept as they are.
TEST_F(LoRa_Window, DocumentRoundTripsThroughTheWindowUnchanged) {
    // "FIXED" in capitals still selects fixed mode. The grid holds 256 rows, as the comparison of
    // Rows() with 256-row rules needs.
    Write_Par_Gen("51", "FIXED");
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(256);
    // The row texts mix leading and trailing spaces, a lowercase "y", values out of range, text
    // where numbers go, a hex-looking value, and characters that XML must escape. Each must come
    // back byte for byte.
    rules.uplink.Set_Row_Texts(1, {"Y", " 12", "49", "Y", "N", "N", "29", "77", " first "});
    rules.uplink.Set_Row_Texts(2, {"y", "9999", "12 ", "", "", "Y", "1", "", "hand-edited"});
    rules.uplink.Set_Row_Texts(3, {"N", "x", "", "N", "N", "N", "", "0", "é ü ¶ 漢 & <>"});
    rules.uplink.Set_Row_Texts(4, {"Y", "1536", "0x10", "N", "Y", "Y", "86400", "", ""});
    rules.downlink.Set_Row_Texts(1, {"Y", "0", "0", "300", "d"});
    rules.downlink.Set_Row_Texts(2, {"", " 5 ", "", "", ""});
    // The expected bytes are what the writer itself makes of these rules, so the window is
    // measured against the writer.
    const QByteArray original = LoRaWAN_Set_Access_Bytes(rules);
    ws.Write(Access_Relative(), original);

    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    // Opening must raise no message. If one appears, the last one is printed.
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(w.ACG_LoRa_Uplink->Rows(), rules.uplink);
    EXPECT_EQ(w.ACG_LoRa_Downlink->Rows(), rules.downlink);
    Click(w, "Btn_OK");
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ws.Read(Access_Relative()), original);

    // A hand-edited document gets the editor's defaults and loses nothing else.
    ws.Write(Access_Relative(),
             "<LoRaWAN_Set_Access><LoRaWAN_Uplink><!-- note --><row StartByte=\"1\" "
             "NumByte=\"2\"/>\n<row StartByte=\"3\" NumByte=\"4\" Extra=\"z\"/></LoRaWAN_Uplink>"
             "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    w.show();
    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Missing Enable becomes "Y" and missing On flags become "N". The comment, the newline and
    // Extra are not in what is written back.
    LoRa_Access_Rules expected = New_LoRa_Access_Rules(256);
    expected.uplink.Set_Row_Texts(1, {"Y", "1", "2", "N", "N", "N", "", "", ""});
    expected.uplink.Set_Row_Texts(2, {"Y", "3", "4", "N", "N", "N", "", "", ""});
    EXPECT_EQ(ws.Read(Access_Relative()), LoRaWAN_Set_Access_Bytes(expected));
}

// An empty Time shows, greyed, the period the image compiler gives it; the cell
// stays empty for everything else: saving, export, copy and the change check.
TEST_F(LoRa_Window, EmptyTimeShowsTheCompiledPeriodGreyedButStaysEmpty) {
    Write_Par_Gen("51", "FIXED");
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(256);
    // Row 1 is an enabled rule with an empty Time. Row 2 has Time 45.
    rules.uplink.Set_Row_Texts(1, {"Y", "0", "4", "Y", "N", "N", "", "", "empty"});
    rules.uplink.Set_Row_Texts(2, {"Y", "4", "4", "N", "N", "Y", "45", "", "typed"});
    const QByteArray original = LoRaWAN_Set_Access_Bytes(rules);
    ws.Write(Access_Relative(), original);

    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    const Rule_Table_Model& model = w.ACG_LoRa_Uplink->Model();
    const QModelIndex empty = model.index(0, Up::Time);
    const QModelIndex typed = model.index(1, Up::Time);
    // The empty Time displays the compiled period "30" in the placeholder colour, while its edit
    // text stays empty.
    EXPECT_EQ(empty.data(Qt::DisplayRole).toString(), "30");
    EXPECT_EQ(empty.data(Qt::EditRole).toString(), "");
    EXPECT_EQ(empty.data(Qt::ForegroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::PlaceholderText));
    EXPECT_EQ(typed.data(Qt::DisplayRole).toString(), "45");
    // A row that holds no rule is not compiled: nothing to show.
    EXPECT_EQ(model.index(2, Up::Time).data(Qt::DisplayRole).toString(), "");
    // A typed Time uses the normal text colour.
    EXPECT_EQ(typed.data(Qt::ForegroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(w.ACG_LoRa_Uplink->Rows().Cell(1, Up::Time), "");
    // The displayed period is not a change, so Changed stays false right after opening.
    EXPECT_FALSE(w.Changed());

    w.ACG_LoRa_Uplink->setCurrentIndex(empty);
    w.ACG_LoRa_Uplink->selectionModel()->select(empty, QItemSelectionModel::ClearAndSelect);
    // Copying the selected empty Time cell yields an empty text followed by a newline, not "30".
    EXPECT_EQ(w.ACG_LoRa_Uplink->Selected_Text(), "\n");

    ASSERT_TRUE(w.Export_Csv(ws.File("up.csv")));
    // The CSV row keeps Time empty between OnTimer and FPort.
    EXPECT_TRUE(ws.Read("up.csv").contains("0,Y,0,4,Y,N,N,,,empty\r\n")) << ws.Read("up.csv").toStdString();

    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Saving writes the original bytes again, with Time still empty.
    EXPECT_EQ(ws.Read(Access_Relative()), original);
}

// Another program wrote LoRaWAN_SetAccess.xml while the window was open. The
// document holds both lists: a change to the downlink alone makes OK ask
// before the window's lists replace it, and Reload shows both as the file has them.
TEST_F(LoRa_Window, DocumentChangedSinceOpeningAsksBeforeOK) {
    Write_Par_Gen("51", "Fixed");
    LoRa_Access_Rules opened = New_LoRa_Access_Rules(256);
    opened.uplink.Set_Row_Texts(1, {"N", "1", "2", "N", "N", "N", "", "", "opened"});
    // Theirs differs from the opened rules in the downlink only. Ours differs in the uplink
    // Mnemonic only.
    LoRa_Access_Rules theirs = opened;
    theirs.downlink.Set_Row_Texts(1, {"N", "7", "3", "", "theirs"});
    LoRa_Access_Rules ours = opened;
    ours.uplink.Set_Row_Texts(1, {"N", "1", "2", "N", "N", "N", "", "", "ours"});

    enum class Step { Untouched, Overwrite, Reload, Cancel };
    // Untouched saves with no question. The other three steps change the file on disk and then
    // answer the question with the choice at index step − 1: 0 is Overwrite, 1 is Reload, 2 is
    // Cancel.
    for (const Step step : {Step::Untouched, Step::Overwrite, Step::Reload, Step::Cancel}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each pass starts from the same file and a fresh window, so the steps do not affect each
        // other.
        ws.Write(Access_Relative(), LoRaWAN_Set_Access_Bytes(opened));
        tp.messages.Clear();
        TFLoRa_Set_Access w(ws.state, tp.platform);
        w.show();
        Set(*w.ACG_LoRa_Uplink, 1, Up::Mnemonic, "ours");
        if (step != Step::Untouched) {
            ws.Write(Access_Relative(), LoRaWAN_Set_Access_Bytes(theirs));
            tp.messages.choices = {static_cast<int>(step) - 1};
        }
        Click(w, "Btn_OK");

        if (step == Step::Untouched) {
            EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
        } else {
            ASSERT_EQ(tp.messages.log.size(), 1u);
            // The question is a choice message that names LoRaWAN_SetAccess.xml.
            EXPECT_EQ(tp.messages.log[0].kind, Kind::Choose);
            EXPECT_TRUE(tp.messages.log[0].text.contains("LoRaWAN_SetAccess.xml"));
        }
        switch (step) {
        case Step::Untouched:
        case Step::Overwrite:
            EXPECT_EQ(w.result(), QDialog::Accepted);
            // Overwrite writes the window's lists. This drops their downlink change, because the
            // window never loaded it.
            EXPECT_EQ(ws.Read(Access_Relative()), LoRaWAN_Set_Access_Bytes(ours));
            break;
        case Step::Reload:
            EXPECT_TRUE(w.isVisible());
            // Reload replaces both grids with the file's lists, clears the change state, and
            // leaves the file as they wrote it.
            EXPECT_EQ(w.ACG_LoRa_Uplink->Rows(), theirs.uplink);
            EXPECT_EQ(w.ACG_LoRa_Downlink->Rows(), theirs.downlink);
            EXPECT_FALSE(w.Changed());
            EXPECT_EQ(ws.Read(Access_Relative()), LoRaWAN_Set_Access_Bytes(theirs));
            break;
        case Step::Cancel:
            EXPECT_TRUE(w.isVisible());
            // Cancel keeps the window open with our edit and leaves their file untouched.
            EXPECT_EQ(w.ACG_LoRa_Uplink->Rows(), ours.uplink);
            EXPECT_EQ(w.ACG_LoRa_Downlink->Rows(), ours.downlink);
            EXPECT_EQ(ws.Read(Access_Relative()), LoRaWAN_Set_Access_Bytes(theirs));
            break;
        }
    }
}

TEST_F(LoRa_Window, CopyRowClearsTheOtherGridsFlag) {
    Write_Par_Gen("51", "Fixed");
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    Rule_Grid& down = *w.ACG_LoRa_Downlink;
    // Distinct StartByte values show which row a later paste copied from.
    Set(up, 1, Up::StartByte, "5");
    Set(down, 1, Down::StartByte, "6");

    // The uplink tab is current after opening, so the copy takes the uplink row. Its 9 texts leave
    // out N.
    Click(w, "Btn_CopyRow");
    EXPECT_TRUE(w.Do_Copy_Uplink());
    EXPECT_EQ(ws.state.Row_Clipboard.size(), 9);
    w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
    EXPECT_EQ(w.Active_Grid(), &down);
    // Each grid has its own copy flag, so the downlink grid refuses to paste a row copied from the
    // uplink.
    Click(w, "Btn_PasteRow");
    EXPECT_EQ(tp.messages.Last(), "Error!!! Copy a valid row before Paste it");

    // Copying on the downlink sets its flag and clears the uplink flag, even though the clipboard
    // now holds a row of another length.
    Click(w, "Btn_CopyRow");
    EXPECT_TRUE(w.Do_Copy_Downlink());
    EXPECT_FALSE(w.Do_Copy_Uplink());
    w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Uplink);
    tp.messages.Clear();
    Click(w, "Btn_PasteRow");
    // Refused for the cleared flag, before the clipboard's length is looked at.
    EXPECT_EQ(tp.messages.Last(), "Error!!! Copy a valid row before Paste it");
    // The refused paste leaves uplink row 1 unchanged.
    EXPECT_EQ(up.Rows().Cell(1, Up::StartByte), "5");

    w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
    // Grid row 3, which is model row 2, is made current, so the paste goes there.
    down.Set_Current_Cell(3, 2);
    Click(w, "Btn_PasteRow");
    EXPECT_EQ(down.Rows().Cell(3, Down::StartByte), "6");

    // The next opening clears both flags.
    Click(w, "Btn_Cancel");
    // Reopening after Cancel resets both copy flags, so nothing copied before can be pasted.
    w.show();
    EXPECT_FALSE(w.Do_Copy_Uplink());
    EXPECT_FALSE(w.Do_Copy_Downlink());
}

TEST_F(LoRa_Window, DeleteAsksWithTheRowsNAndClickOnNSelectsTheRow) {
    Write_Par_Gen("51", "Fixed");
    // An empty uplink list and four downlink rules with StartByte 1 to 4.
    ws.Write(Access_Relative(), "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink>"
                                "<row StartByte=\"1\"/><row StartByte=\"2\"/><row StartByte=\"3\"/>"
                                "<row StartByte=\"4\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Downlink);
    Rule_Grid& down = *w.ACG_LoRa_Downlink;

    // A click on N (showing 2) makes grid row 3 the current row, the whole row selected.
    const QModelIndex n3 = down.Model().index(2, 0);
    EXPECT_EQ(down.Model().data(n3).toString(), "2");
    // The click lands on the centre of the N cell of model row 2.
    QTest::mouseClick(down.viewport(), Qt::LeftButton, {}, down.visualRect(n3).center());
    // Current_Row counts from 1, so model row 2 is row 3, and the whole row is selected.
    EXPECT_EQ(down.Current_Row(), 3);
    EXPECT_TRUE(down.selectionModel()->isRowSelected(2, {}));

    // The first answer is no. The question names N 2, not grid row 3, and the row stays.
    tp.messages.answers = {false};
    Click(w, "Btn_DelRow");
    EXPECT_EQ(tp.messages.Last(), "Are you sure to delete the Row number 2");
    EXPECT_EQ(down.Rows().Cell(3, Down::StartByte), "3");
    // This time the row is deleted: rule 4 moves up into row 3 and row 4 becomes empty, while the
    // uplink grid is not touched.
    Click(w, "Btn_DelRow");
    EXPECT_EQ(down.Rows().Cell(3, Down::StartByte), "4");
    EXPECT_EQ(down.Rows().Cell(4, Down::StartByte), "");
    EXPECT_EQ(w.ACG_LoRa_Uplink->Rows().Cell(3, Up::StartByte), "");

    // The same on the uplink grid; a click elsewhere selects one cell only.
    w.PC_LoRa->setCurrentWidget(w.TS_LoRa_Uplink);
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    // On the uplink grid, a click on N in model row 4 selects the whole row, and Current_Row
    // reports 5.
    QTest::mouseClick(up.viewport(), Qt::LeftButton, {}, up.visualRect(up.Model().index(4, 0)).center());
    EXPECT_EQ(up.Current_Row(), 5);
    EXPECT_TRUE(up.selectionModel()->isRowSelected(4, {}));
    // A click in column 2 makes row 7 current, but the row is not selected as a whole.
    QTest::mouseClick(up.viewport(), Qt::LeftButton, {}, up.visualRect(up.Model().index(6, 2)).center());
    EXPECT_EQ(up.Current_Row(), 7);
    EXPECT_FALSE(up.selectionModel()->isRowSelected(6, {}));
}

TEST_F(LoRa_Window, UnusableDocumentOpensEmptyAndIsKeptOnSave) {
    Write_Par_Gen("51", "Fixed");
    // The first document is not well-formed XML. The second has no LoRaWAN_Downlink element.
    const QByteArray cases[] = {
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\"></LoRaWAN_Set_Access>",
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>",
    };
    for (const QByteArray& bad : cases) {
        SCOPED_TRACE(bad.toStdString());
        // Removes the copy left by the previous case, so the later read sees only this case's
        // copy.
        QFile::remove(ws.File(Access_Relative() + ".unreadable"));
        ws.Write(Access_Relative(), bad);
        tp.messages.Clear();
        TFLoRa_Set_Access w(ws.state, tp.platform);
        w.show();
        // One error message, which names the .unreadable copy, and empty default rules in the
        // grid.
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, Kind::Error_Text);
        EXPECT_TRUE(tp.messages.log[0].text.contains(".unreadable"));
        EXPECT_EQ(w.ACG_LoRa_Uplink->Rows(), New_LoRa_Access_Rules(256).uplink);

        // Cancel leaves the document as it was.
        Click(w, "Btn_Cancel");
        EXPECT_EQ(ws.Read(Access_Relative()), bad);

        w.show();
        Set(*w.ACG_LoRa_Downlink, 1, Down::StartByte, "8");
        Set(*w.ACG_LoRa_Downlink, 1, Down::NumByte, "1");
        // OK moves the old bytes to the .unreadable file and writes a new document that reads back
        // without failure and holds the downlink edit.
        Click(w, "Btn_OK");
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(ws.Read(Access_Relative() + ".unreadable"), bad);
        LoRa_Access_Rules saved;
        ASSERT_EQ(Read_LoRaWAN_Set_Access(ws.File(Access_Relative()), 256, saved).failure, std::nullopt);
        EXPECT_EQ(saved.downlink.Cell(1, Down::StartByte), "8");
    }
}

// ParGen.xml read as Set Communication reads it: one that begins with a
// declaration gives the fallbacks (no payload size, port fixed), so the payload
// warning alone appears.
TEST_F(LoRa_Window, ParGenNotBeginningWithItsRootGivesTheFallbacksAndThePayloadWarning) {
    // The payload size and port mode are valid, but a declaration comes before the root, so the
    // fallbacks apply.
    ws.Write(Par_Gen_Relative(), "<?xml version=\"1.0\"?>\n<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                 "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, Payload_Warning);
    EXPECT_EQ(w.MaxPayloadSize, 0);
    EXPECT_TRUE(w.FPortFixed);
}

// ParGen.xml that cannot be read: its reason, then the payload warning; the rules
// still open, so nothing of them can be lost by the next OK.
TEST_F(LoRa_Window, UnreadableParGenIsReportedAndTheRulesStillOpen) {
    // ParGen.xml lacks its closing tag and cannot be read.
    ws.Write(Par_Gen_Relative(), "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>");
    // The message is the language's, like every other.
    ws.state.Lang.Apply_Lines("STR10010=Datei %1 unbrauchbar. %2");
    const QByteArray doc =
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"N\" StartByte=\"1\" FPort=\"9\"/>"
        "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    ws.Write(Access_Relative(), doc);
    TFLoRa_Set_Access w(ws.state, tp.platform);
    w.show();
    // Two messages in order: the unreadable-file error and then the payload warning.
    ASSERT_EQ(tp.messages.log.size(), 2u);
    EXPECT_EQ(tp.messages.log[0].kind, Kind::Error_Text);
    // The language's STR10010 fills %1 with the native path of ParGen.xml and %2 with the reason.
    // The reason points to Set Communication.
    EXPECT_TRUE(tp.messages.log[0].text.startsWith("Datei " + QDir::toNativeSeparators(ws.state.ParGen_File) +
                                                   " unbrauchbar. "))
        << tp.messages.log[0].text.toStdString();
    EXPECT_TRUE(tp.messages.log[0].text.contains("Set Communication"));
    EXPECT_EQ(tp.messages.log[1].kind, Kind::Warning);
    EXPECT_EQ(tp.messages.log[1].text, Payload_Warning);
    // The fallback is fixed mode, so there are 256 rows with FPort hidden, yet the document's
    // FPort 9 is kept.
    EXPECT_EQ(w.ACG_LoRa_Uplink->Model().rowCount(), 256);
    EXPECT_TRUE(w.ACG_LoRa_Uplink->isColumnHidden(Up::FPort));
    EXPECT_EQ(w.ACG_LoRa_Uplink->Rows().Cell(1, Up::FPort), "9");

    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The access document was readable, so OK makes no .unreadable copy.
    EXPECT_FALSE(QFile::exists(ws.File(Access_Relative() + ".unreadable")));
    LoRa_Access_Rules saved;
    ASSERT_EQ(Read_LoRaWAN_Set_Access(ws.File(Access_Relative()), 256, saved).failure, std::nullopt);
    // The saved row gets the defaults for its missing On flags and keeps its FPort 9.
    EXPECT_EQ(saved.uplink.Row_Texts(1), (QStringList{"N", "1", "", "N", "N", "N", "", "9", ""}));
}

} // namespace
} // namespace sw
