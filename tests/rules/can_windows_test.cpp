// The CAN receive and transmit windows, opened on real documents in a
// temporary configuration.
#include "button_row_check.h"
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"
#include "rules/rule_grid.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace sw {
namespace {

namespace S = CAN_Send;

// Test_Platform records every message the windows show, in tp.messages.log, and answers Choose
// messages from tp.messages.choices.
class CAN_Windows : public ::testing::Test {
  protected:
    // The relative paths below lie in the folder of this project.
    void SetUp() override { ws.Make_Project("Plant1"); }
    QString Send_Relative() const { return "PROJECTS/Plant1/CAN_Send_Frames.xml"; }
    QString Rec_Relative() const { return "PROJECTS/Plant1/CAN_Rec_Frames.xml"; }
    // An ASSERT in this helper ends only Click, so the test goes on after a missing button and its
    // later checks fail.
    void Click(QWidget& window, const char* button) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
};

TEST_F(CAN_Windows, TransmitWindowHasItsNamesSizesAndTexts) {
    TFTransmitCAN w(ws.state, tp.platform);
    w.Ensure_Built();
    EXPECT_EQ(w.size(), QSize(1100, 337));
    EXPECT_EQ(w.windowTitle(), "Transmit CAN Frames Set Access");
    EXPECT_EQ(w.findChild<QLabel*>("L_SW_Code")->text(), "SW52L07");
    EXPECT_EQ(w.findChild<QLabel*>("L_SW_Desc")->text(), "Transmit CAN Frames Set Access");
    test::Expect_Button_Row(
        w, {"Confirm and save the Transmit CAN Frames List", "Exit without save the Transmit CAN Frames List",
            "Delete the selected Row in the table", "Insert a Row in the Table",
            "Copy all Fields of the Selected Row", "Paste the Copied Fields in the Selected Row"});
    auto* grid = w.findChild<Rule_Grid*>("ACG_CAN_Transmit");
    ASSERT_NE(grid, nullptr);
    // The model has one more column than the hint list: OnCMD's header is column 6 while its hint
    // is entry 5.
    EXPECT_EQ(grid->Model().columnCount(), 18);
    EXPECT_EQ(grid->Model().rowCount(), 512);
    EXPECT_EQ(grid->Model().headerData(6, Qt::Horizontal).toString(), "OnCMD");
    // The hint list keeps column order although the OnCMD entries come last.
    ASSERT_EQ(grid->Hint_List().size(), 17);
    EXPECT_EQ(grid->Hint_List()[5], "Enable or Disable the possibility to send the CAN Frame by Command");
    EXPECT_EQ(grid->Hint_List()[6], "Enable or Disable the possibility to send the CAN Frame on Timer");

    TFReceiveCAN r(ws.state, tp.platform);
    r.Ensure_Built();
    EXPECT_EQ(r.size(), QSize(1010, 337));
    EXPECT_EQ(r.windowTitle(), "Receive CAN Frames Set Access");
    EXPECT_EQ(r.ACG_CAN_Receive->objectName(), "ACG_CAN_Receive");
    EXPECT_EQ(r.ACG_CAN_Receive->Model().columnCount(), 15);
    EXPECT_EQ(r.ACG_CAN_Receive->Hint_List().size(), 14);
    test::Expect_Button_Row(
        r, {"Confirm and save the Receive CAN Frames List", "Exit without save the Receive CAN Frames List",
            "Delete the selected Row in the table", "Insert a Row in the Table",
            "Copy all Fields of the Selected Row", "Paste the Copied Fields in the Selected Row"});
}

// All eight byte columns share one item list: "None" and then 0..3399, which makes 3401 entries.
// The grid paints the lists itself, so no combo box or index widget exists.
TEST_F(CAN_Windows, OpeningBuildsOneSharedListAndNoWidgetPerCell) {
    TFTransmitCAN w(ws.state, tp.platform);
    w.show();
    const Rule_Grid& g = *w.ACG_CAN_Transmit;
    const QStringList& byte1 = g.List_Items(S::Byte1);
    ASSERT_EQ(byte1.size(), 3401);
    EXPECT_EQ(byte1.first(), "None");
    EXPECT_EQ(byte1[1], "0");
    EXPECT_EQ(byte1.last(), "3399");
    for (int c = S::Byte1; c <= S::Byte8; ++c)
        EXPECT_EQ(&g.List_Items(c), &byte1) << c;
    EXPECT_EQ(g.List_Items(S::Type), (QStringList{"2.0A (11 bits)", "2.0B (29 bits)"}));
    // No combo box exists anywhere in the window.
    EXPECT_TRUE(w.findChildren<QComboBox*>().isEmpty());
    for (int c = 0; c < g.Model().columnCount(); ++c)
        EXPECT_EQ(g.indexWidget(g.Model().index(0, c)), nullptr);

    TFReceiveCAN r(ws.state, tp.platform);
    r.show();
    // The receive bytes run from 0 to 1999, so with "None" the list has 2001 entries.
    EXPECT_EQ(r.ACG_CAN_Receive->List_Items(CAN_Rec::Byte8).size(), 2001);
    EXPECT_EQ(r.ACG_CAN_Receive->List_Items(CAN_Rec::Byte8).last(), "1999");
    // Opening with no documents shows no message.
    EXPECT_TRUE(tp.messages.log.empty());
}

TEST_F(CAN_Windows, TransmitOpensEditsAndSavesOnOK) {
    ws.Write(Send_Relative(),
             R"x(<Transmit_Frames><row Enable="Y" COBID="0x100" CAN_Type="2.0A (11 bits)" Dim="2" )x"
             R"x(OnChange="N" OnCMD="N" OnTimer="N" Time="" Byte1="5" Byte2="None" Byte3="" )x"
             R"x(Byte4="" Byte5="" Byte6="" Byte7="" Byte8="" Mnemonic=" first "/>)x"
             R"x(<row COBID="7"/></Transmit_Frames><!--SW_VERSION = 1.000-->)x");
    TFTransmitCAN w(ws.state, tp.platform);
    w.show();
    Rule_Grid& g = *w.ACG_CAN_Transmit;
    EXPECT_EQ(g.Rows().Cell(1, S::CobID), "0x100");
    // Row 2 of the document had only a COBID, so its Type came from the default.
    EXPECT_EQ(g.Rows().Cell(2, S::Type), "2.0A (11 bits)"); // defaults of a missing attribute
    // The empty Time shows the period the compiler gives it; the cell stays empty.
    EXPECT_EQ(g.Model().index(0, S::Time).data().toString(), "0");
    EXPECT_EQ(g.Rows().Cell(1, S::Time), "");
    // The focus is on row 1's first cell that takes typing.
    EXPECT_EQ(g.currentIndex(), g.Model().index(0, S::CobID));

    // Row 2 has no Dimension yet: OK refuses and writes nothing.
    const QByteArray before = ws.Read(Send_Relative());
    // OK runs the checks before it writes, so an invalid row 2 leaves the file's bytes untouched.
    Click(w, "Btn_OK");
    EXPECT_EQ(tp.messages.Last(), "Error row 2!! Dimension must be between 1 and 8");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ws.Read(Send_Relative()), before);

    // Model rows are 0-based: index row 1 is grid row 2 of Rows().
    g.Model().setData(g.Model().index(1, S::Dimension), "1");
    g.Model().setData(g.Model().index(1, S::Mnemonic), "second ");
    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // Row 2's defaults are written out as explicit attributes, and the blanks in both Mnemonics
    // are kept.
    EXPECT_EQ(
        ws.Read(Send_Relative()),
        QByteArray(
            R"x(<Transmit_Frames><row Enable="Y" COBID="0x100" CAN_Type="2.0A (11 bits)" Dim="2" OnChange="N" )x"
            R"x(OnCMD="N" OnTimer="N" Time="" Byte1="5" Byte2="None" Byte3="" Byte4="" Byte5="" Byte6="" )x"
            R"x(Byte7="" Byte8="" Mnemonic=" first "/><row Enable="Y" COBID="7" CAN_Type="2.0A (11 bits)" )x"
            R"x(Dim="1" OnChange="Y" OnCMD="N" OnTimer="N" Time="" Byte1="" Byte2="" Byte3="" Byte4="" )x"
            R"x(Byte5="" Byte6="" Byte7="" Byte8="" Mnemonic="second "/></Transmit_Frames>)x"
            R"x(<!--SW_VERSION = 1.000-->)x"));
    // Saving added no message, so the only entry is the earlier error.
    EXPECT_EQ(tp.messages.log.size(), 1u);

    // Read back, the document gives the window's cells.
    Rule_Rows back;
    ASSERT_EQ(Read_CAN_Send_Frames(ws.File(Send_Relative()), back).failure, std::nullopt);
    EXPECT_EQ(back, g.Rows());
}

// Cancel writes nothing, and show() reloads the document, discarding the edit "2".
TEST_F(CAN_Windows, CancelWritesNothingAndTheNextOpeningReloads) {
    ws.Write(Rec_Relative(), R"x(<Receive_Frames><row COBID="1" Dim="1"/></Receive_Frames>)x");
    TFReceiveCAN w(ws.state, tp.platform);
    w.show();
    Rule_Grid& g = *w.ACG_CAN_Receive;
    g.Model().setData(g.Model().index(0, CAN_Rec::CobID), "2");
    // The copy fills the shared clipboard before Cancel.
    g.Grid_Copy_Row(1);
    Click(w, "Btn_Cancel");
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(ws.Read(Rec_Relative()), R"x(<Receive_Frames><row COBID="1" Dim="1"/></Receive_Frames>)x");

    w.show();
    EXPECT_EQ(g.Rows().Cell(1, CAN_Rec::CobID), "1");
    // Reopening cleared the row-copied flag, although the clipboard still holds the row.
    EXPECT_FALSE(ws.state.Row_Clipboard.isEmpty());
    // Paste is refused because reopening cleared the window's copied flag, whatever the clipboard
    // holds.
    Click(w, "Btn_PasteRow");
    EXPECT_EQ(tp.messages.Last(), "Error!!! Copy a valid row before Paste it");
}

// Another program wrote the frames while the window was open: OK asks before
// the window's frames replace them.
TEST_F(CAN_Windows, DocumentChangedSinceOpeningAsksBeforeOK) {
    const QByteArray opened = R"x(<Receive_Frames><row Enable="N" COBID="1" Dim="1"/></Receive_Frames>)x";
    const QByteArray theirs = R"x(<Receive_Frames><row Enable="N" COBID="5" Dim="2"/></Receive_Frames>)x";
    // The Choose answer is the step's value minus one: Overwrite 0, Reload 1, Cancel 2.
    enum class Step { Untouched, Overwrite, Reload, Cancel };
    for (const Step step : {Step::Untouched, Step::Overwrite, Step::Reload, Step::Cancel}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each round writes the opened document again and clears the log, so every window starts
        // alike.
        ws.Write(Rec_Relative(), opened);
        tp.messages.Clear();
        TFReceiveCAN w(ws.state, tp.platform);
        w.show();
        Rule_Grid& g = *w.ACG_CAN_Receive;
        g.Model().setData(g.Model().index(0, CAN_Rec::Mnemonic), "ours");
        // Only the rounds that replace the file after opening should bring a question on OK.
        if (step != Step::Untouched) {
            ws.Write(Rec_Relative(), theirs);
            tp.messages.choices = {static_cast<int>(step) - 1};
        }
        Click(w, "Btn_OK");

        EXPECT_EQ(tp.messages.log.size(), step == Step::Untouched ? 0u : 1u)
            << tp.messages.Last().toStdString();
        if (!tp.messages.log.empty()) {
            EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Choose);
        }
        Rule_Rows on_disk;
        // The file is read after the click to see what OK left on disk.
        ASSERT_EQ(Read_CAN_Rec_Frames(ws.File(Rec_Relative()), on_disk).failure, std::nullopt);
        switch (step) {
        case Step::Untouched:
        case Step::Overwrite:
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_EQ(on_disk, g.Rows());
            EXPECT_EQ(on_disk.Cell(1, CAN_Rec::Mnemonic), "ours");
            break;
        // Reload keeps the window open with the other program's rows and clears the edit flag.
        case Step::Reload:
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(ws.Read(Rec_Relative()), theirs);
            EXPECT_EQ(g.Rows(), on_disk);
            EXPECT_FALSE(w.Changed());
            break;
        // Cancel keeps both the other program's file and the window's unsaved edit.
        case Step::Cancel:
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(ws.Read(Rec_Relative()), theirs);
            EXPECT_EQ(g.Rows().Cell(1, CAN_Rec::CobID), "1");
            EXPECT_EQ(g.Rows().Cell(1, CAN_Rec::Mnemonic), "ours");
            break;
        }
    }
}

// A folder in the document's place opens an empty list and is still there on
// OK: OK says why it cannot write, and asks nothing about a change.
TEST_F(CAN_Windows, FolderInTheDocumentsPlaceIsNoChangeOnOK) {
    // A folder with a child now sits at the document's path. Opening treats it as no document, and
    // OK's write fails with a single Error message and no Choose.
    ASSERT_TRUE(QDir().mkpath(ws.File(Rec_Relative()) + "/blocked"));
    TFReceiveCAN w(ws.state, tp.platform);
    w.show();
    EXPECT_TRUE(tp.messages.log.empty());
    Click(w, "Btn_OK");
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CAN_Windows, CopyInOneWindowCannotBePastedInTheOther) {
    TFReceiveCAN r(ws.state, tp.platform);
    TFTransmitCAN t(ws.state, tp.platform);
    r.show();
    t.show();
    r.ACG_CAN_Receive->Model().setData(r.ACG_CAN_Receive->Model().index(0, CAN_Rec::CobID), "9");
    Click(r, "Btn_CopyRow");
    // The clipboard is shared through ws.state and holds the 14 cells of a receive row.
    EXPECT_EQ(ws.state.Row_Clipboard.size(), 14);
    // The transmit window did not copy the row, so it refuses to paste, and its row 1 stays empty.
    Click(t, "Btn_PasteRow");
    EXPECT_EQ(tp.messages.Last(), "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(t.ACG_CAN_Transmit->Rows().Cell(1, S::CobID), "");

    // Within the window the row goes where the focus cell is.
    r.ACG_CAN_Receive->Set_Current_Cell(4, 2);
    Click(r, "Btn_PasteRow");
    EXPECT_EQ(r.ACG_CAN_Receive->Rows().Cell(4, CAN_Rec::CobID), "9");
}

// The row element is not closed, so opening shows the parser's error with its line and leaves a
// new, empty list.
TEST_F(CAN_Windows, UnreadableDocumentOpensEmptyAndIsKeptOnSave) {
    const QByteArray broken = R"x(<Transmit_Frames><row COBID="1" Dim="1"></Transmit_Frames>)x";
    ws.Write(Send_Relative(), broken);
    TFTransmitCAN w(ws.state, tp.platform);
    w.show();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.log[0].text.contains("line 1")) << tp.messages.log[0].text.toStdString();
    EXPECT_EQ(w.ACG_CAN_Transmit->Rows(), New_CAN_Transmit_Rows());

    // Cancel leaves the file alone.
    Click(w, "Btn_Cancel");
    EXPECT_EQ(ws.Read(Send_Relative()), broken);

    w.show();
    Rule_Grid& g = *w.ACG_CAN_Transmit;
    g.Model().setData(g.Model().index(0, S::CobID), "3");
    g.Model().setData(g.Model().index(0, S::Dimension), "1");
    // Saving over the broken file first keeps its bytes beside it under the ".unreadable" suffix,
    // and then writes the new document.
    Click(w, "Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ws.Read(Send_Relative() + ".unreadable"), broken);
    Rule_Rows saved;
    ASSERT_EQ(Read_CAN_Send_Frames(ws.File(Send_Relative()), saved).failure, std::nullopt);
    EXPECT_EQ(saved.Cell(1, S::CobID), "3");
}

// With 513 rules the window opens showing one Warning. Rows 1..512 are loaded and rule 513 would
// be lost on saving.
TEST_F(CAN_Windows, TooManyRulesAreReportedWhenTheWindowOpens) {
    QByteArray doc = "<Receive_Frames>";
    for (int i = 0; i < 513; ++i)
        doc += "<row COBID=\"1\" Dim=\"1\"/>";
    doc += "</Receive_Frames>";
    ws.Write(Rec_Relative(), doc);
    TFReceiveCAN w(ws.state, tp.platform);
    w.show();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Warning);
    EXPECT_EQ(
        tp.messages.log[0].text,
        "Warning!! The document holds more rules than the list has rows. If you save, these rows of the "
        "document are lost:\nrow 513: the list has 512 rows");
    EXPECT_EQ(w.ACG_CAN_Receive->Rows().Cell(512, CAN_Rec::CobID), "1");
}

// Set_Lang applies the table's texts again: the window title, the column header and the header's
// tooltip.
TEST_F(CAN_Windows, LanguageSwitchReappliesTexts) {
    TFReceiveCAN w(ws.state, tp.platform);
    ws.state.Lang.Apply_Lines(
        QStringLiteral("STR3300 = Fotogrammi\nSTR3310 = Identificatore\nSTR3330 = Suggerimento"));
    w.Set_Lang();
    EXPECT_EQ(w.windowTitle(), "Fotogrammi");
    EXPECT_EQ(w.ACG_CAN_Receive->Model().headerData(2, Qt::Horizontal).toString(), "Identificatore");
    EXPECT_EQ(w.ACG_CAN_Receive->Model().headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Suggerimento");
}

} // namespace
} // namespace sw
