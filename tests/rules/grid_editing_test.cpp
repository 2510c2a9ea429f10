// Editing the rule grids as a user does, with the keyboard and the mouse: list
// cells, Delete, undo and redo, the question before unsaved changes are dropped,
// and a failed check shown at its cell.
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"
#include "rules/lora_access_document.h"
#include "rules/lora_access_window.h"
#include "rules/rule_grid.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace sw {
namespace {

namespace R = CAN_Rec;
namespace S = CAN_Send;
using Kind = test::Message::Kind;

// The window the keys go to; a closed drop-down gives the keyboard back to it,
// as a window system does.
QWidget* Active_Window = nullptr;

// Sends keys to whatever has the keyboard focus, as typing does: plain
// characters, and key names in braces ("{Enter}", "{Ctrl+Z}").
void Type(const QString& keys) {
    // Maps a key name to a Qt key and its modifiers. named.at throws std::out_of_range on an
    // unknown name, so a misspelt name stops the test instead of sending nothing.
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"F2", {Qt::Key_F2, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier}},
        {"Ctrl+Y", {Qt::Key_Y, Qt::ControlModifier}},
        {"Ctrl+Shift+Z", {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
        {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}},
        {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Skipped while a popup is open so the popup keeps the keys. Otherwise the rule window is
        // made active again, since closing a drop-down can leave no window active.
        if (!QApplication::activePopupWidget() && Active_Window &&
            QApplication::activeWindow() != Active_Window)
            QApplication::setActiveWindow(Active_Window);
        // A null target lets QTest pick the receiver itself, which is the open popup's focus
        // widget when there is one.
        QWidget* target = QApplication::activePopupWidget() ? nullptr : QApplication::focusWidget();
        if (keys[i] == u'{') {
            const qsizetype end = keys.indexOf(u'}', i);
            // For "{Enter}" at i = 0, end is 6 and mid(1, 5) gives "Enter".
            const auto key = named.at(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(target, key.first, key.second);
            // Jumps to the closing brace; the loop's ++i then moves past it.
            i = end;
        } else {
            QTest::keyClick(target, keys[i].toLatin1());
        }
        // Enter commits through a queued call; let it run, as the event loop does.
        QCoreApplication::processEvents();
    }
}

// A CAN window opened on its document, active and with the grid focused.
struct CAN_Window {
    // Owns the window; grid points into it and is valid only while window lives.
    std::unique_ptr<Rule_Window> window;
    Rule_Grid* grid;
    // Model column of Byte1 in this window's layout. byte1 + 1 is Byte2.
    int byte1;
    int mnemonic;
    // Writes rows as the matching document writer does, transmit or receive.
    std::function<QByteArray(const Rule_Rows&)> bytes;
};

class Grid_Editing : public ::testing::Test {
  protected:
    void SetUp() override { ws.Make_Project("Plant1"); }

    // Builds a transmit or receive window and records its grid and column numbers, so one test
    // body can run on both. Ensure_Built runs before the grid member is read.
    CAN_Window Open(bool transmit) {
        CAN_Window c;
        if (transmit) {
            auto* w = new TFTransmitCAN(ws.state, tp.platform);
            w->Ensure_Built();
            c = {std::unique_ptr<Rule_Window>(w), w->ACG_CAN_Transmit, S::Byte1, S::Mnemonic,
                 [](const Rule_Rows& rows) { return CAN_Send_Frames_Bytes(rows); }};
        } else {
            auto* w = new TFReceiveCAN(ws.state, tp.platform);
            w->Ensure_Built();
            c = {std::unique_ptr<Rule_Window>(w), w->ACG_CAN_Receive, R::Byte1, R::Mnemonic,
                 [](const Rule_Rows& rows) { return CAN_Rec_Frames_Bytes(rows); }};
        }
        Show(*c.window);
        return c;
    }
    // Records the window in Active_Window so Type can hand the keyboard back to it after a
    // drop-down closes.
    void Show(QWidget& w) {
        w.show();
        Active_Window = &w;
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(QApplication::activeWindow(), &w);
    }
    // Clears the global so a later test's Type never activates a window this test destroyed.
    void TearDown() override { Active_Window = nullptr; }
    // Looks the button up by object name. The ASSERT leaves only this helper, and it streams the
    // name that was not found.
    static void Click(QWidget& window, const char* button) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Rows here are 1-based, as in the documents; the tests compare them with 0-based model
    // indexes, so row 1 is model row 0.
    static void Focus(Rule_Grid& g, int row, int column) {
        g.Set_Current_Cell(row, column);
        g.setFocus();
    }
    // Returns the stored text of a cell, not what the view paints.
    static QString Cell(const Rule_Grid& g, int row, int column) { return g.Rows().Cell(row, column); }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
};

// Each case sets row 1's byte cell to "5", focuses it and types. The stored text must be a list
// item or stay "5". For example, "1{Enter}" stores "1", since typing replaces the old text.
TEST_F(Grid_Editing, ByteCellsStoreOnlyAnItemOfTheList) {
    struct Case {
        const char* keys;
        const char* stored; // from a cell holding "5"
    };
    const Case cases[] = {
        {"25{Enter}", "25"},
        {"137{Enter}", "137"},
        {"1{Enter}", "1"}, // not "10": the cell's old text is replaced
        {"none{Enter}", "None"},
        {"n{Enter}", "None"}, // the first item that begins with "n"
        {"25{Backspace}{Enter}", "2"},
        {"{F2}{Down}{Down}{Escape}", "5"},
        {"{F2}{Down}{Enter}", "6"},
        {"{F2}{Up}{Enter}", "4"},
        {"{Space}{Down}{Down}{Enter}", "7"},
        {"{F2}{Home}{Enter}", "5"},
        {"abc{Enter}", "5"},  // matches no item: the cell keeps its text
        {"4000{Enter}", "5"}, // no such position in either list
        {"12{Escape}", "5"},
        {"12{Tab}", "12"},
    };
    // Both CAN windows share the byte list behaviour, so each case runs in each.
    for (const bool transmit : {false, true}) {
        CAN_Window c = Open(transmit);
        Rule_Grid& g = *c.grid;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(transmit ? "transmit " : "receive ") + k.keys);
            // Reset before every case so no case depends on the text an earlier case left.
            g.Model().setData(g.Model().index(0, c.byte1), "5");
            Focus(g, 1, c.byte1);
            Type(QString::fromLatin1(k.keys));
            // Closes any editor still open, so the stored text is what the keys alone produced.
            g.Commit_Editing();
            EXPECT_EQ(Cell(g, 1, c.byte1), k.stored);
            // Nothing reached another cell or row.
            EXPECT_EQ(Cell(g, 2, c.byte1), "");
            EXPECT_EQ(Cell(g, 1, c.byte1 + 1), "");
        }
        // Tab moved on to Byte2; the other keys left the focus cell where it was.
        EXPECT_EQ(g.currentIndex(), g.Model().index(0, c.byte1 + 1));
    }
}

// A position beyond the list keeps the cell's value and says, at the cell,
// which positions the list holds.
TEST_F(Grid_Editing, AByteOutsideTheListKeepsTheValueAndTellsTheRange) {
    // Trace: 99999 matches no item. The cell keeps 5, and a tooltip names the range from 0 to
    // MAX_Byte - 1, the highest position either list offers.
    for (const bool transmit : {false, true}) {
        SCOPED_TRACE(transmit ? "transmit" : "receive");
        CAN_Window c = Open(transmit);
        Rule_Grid& g = *c.grid;
        const int max_byte = transmit ? CAN_Send::MAX_Byte : CAN_Rec::MAX_Byte;
        g.Model().setData(g.Model().index(0, c.byte1), "5");
        Focus(g, 1, c.byte1);
        Type("99999{Enter}");
        EXPECT_EQ(Cell(g, 1, c.byte1), "5");
        // The tooltip is shown from the event loop, so the test waits up to 5 s for it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(QToolTip::text(),
                  QStringLiteral("\"99999\" is not in the list: a byte position is None or a "
                                 "number from 0 to %1. The cell keeps its value.")
                      .arg(max_byte - 1));
        // Hidden so the next pass waits for its own tooltip, not this one.
        QToolTip::hideText();
    }
}

// The type column opens its editor and list with a single click, and holds exactly the two CAN
// types.
TEST_F(Grid_Editing, TypeCellOpensWithOneClickAndShowsItsTwoItems) {
    for (const bool transmit : {false, true}) {
        SCOPED_TRACE(transmit ? "transmit" : "receive");
        CAN_Window c = Open(transmit);
        Rule_Grid& g = *c.grid;
        const int type = transmit ? int(S::Type) : int(R::Type);
        g.Model().setData(g.Model().index(0, type), "2.0A (11 bits)");
        // The focus starts on row 2, so the click lands on a cell that is not current.
        Focus(g, 2, 2);

        // Clicks the centre of row 1's type cell in viewport coordinates.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.Model().index(0, type)).center());
        auto* editor = qobject_cast<QComboBox*>(g.indexWidget(g.Model().index(0, type)));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->view()->isVisible());
        EXPECT_EQ(editor->count(), 2);
        // Down moves from 2.0A to 2.0B, and Enter stores it and removes the editor.
        Type("{Down}{Enter}");
        EXPECT_EQ(Cell(g, 1, type), "2.0B (29 bits)");
        EXPECT_EQ(g.indexWidget(g.Model().index(0, type)), nullptr);

        // Down, Down and Escape in the open list store nothing and stay on the row.
        Focus(g, 1, type);
        Type("{F2}{Down}{Down}{Escape}");
        EXPECT_EQ(Cell(g, 1, type), "2.0B (29 bits)");
        EXPECT_EQ(g.currentIndex(), g.Model().index(0, type));
        EXPECT_EQ(g.indexWidget(g.Model().index(0, type)), nullptr);

        // Typed text picks the item it begins, in any case, so "2.0a" selects "2.0A (11 bits)".
        Type("2.0a{Enter}");
        EXPECT_EQ(Cell(g, 1, type), "2.0A (11 bits)");
        Type("{Space}{Up}{Enter}"); // the first item stays the first
        EXPECT_EQ(Cell(g, 1, type), "2.0A (11 bits)");
        // Row 2 stays empty, so no key reached the next row.
        EXPECT_EQ(Cell(g, 2, type), "");
    }
}

// Jump_Field_Enabled makes Enter move to the next field. Byte8 is followed by Mnemonic, and Type
// by Dimension, whether the value was typed or picked from the list.
TEST_F(Grid_Editing, WithTheEnterOptionAListCellMovesOnAsTextCellsDo) {
    ws.state.Jump_Field_Enabled = true;
    CAN_Window c = Open(true);
    Rule_Grid& g = *c.grid;
    Focus(g, 1, S::Byte8);
    Type("25{Enter}");
    EXPECT_EQ(Cell(g, 1, S::Byte8), "25");
    EXPECT_EQ(g.currentIndex(), g.Model().index(0, S::Mnemonic));
    Focus(g, 1, S::Type);
    Type("{F2}{Down}{Enter}"); // picked in the drop-down
    EXPECT_EQ(Cell(g, 1, S::Type), "2.0B (29 bits)");
    EXPECT_EQ(g.currentIndex(), g.Model().index(0, S::Dimension));
    EXPECT_EQ(g.indexWidget(g.Model().index(0, S::Type)), nullptr);
}

// Checks the two list columns: the popup stays inside the available screen area and is wider than
// its widest item.
TEST_F(Grid_Editing, DropDownsFitTheScreenAndTheirLongestItem) {
    CAN_Window c = Open(true);
    Rule_Grid& g = *c.grid;
    const QRect screen = g.screen()->availableGeometry();
    for (const int column : {int(S::Byte1), int(S::Type)}) {
        SCOPED_TRACE(column);
        Focus(g, 1, column);
        Type("{F2}");
        auto* editor = qobject_cast<QComboBox*>(g.indexWidget(g.Model().index(0, column)));
        ASSERT_NE(editor, nullptr);
        // F2 only opens the editor; showPopup opens the list, whose view sits in its own top-level
        // window.
        editor->showPopup();
        QWidget* popup = editor->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_TRUE(screen.contains(popup->frameGeometry())) << popup->frameGeometry().height();
        int widest = 0;
        for (int i = 0; i < editor->count(); ++i)
            widest = std::max(widest, editor->view()->fontMetrics().horizontalAdvance(editor->itemText(i)));
        // Compares the viewport width with the widest item's text advance in the view's font, so
        // no item is cut off.
        EXPECT_GT(editor->view()->viewport()->width(), widest);
        Type("{Escape}");
        EXPECT_EQ(g.indexWidget(g.Model().index(0, column)), nullptr);
    }
}

TEST_F(Grid_Editing, DeleteClearsTheCellInOneUndoableStep) {
    CAN_Window c = Open(true);
    Rule_Grid& g = *c.grid;
    // Loads row 1 with known values: Enable N, OnChange Y, Byte1 7 and Byte2 8, so each key has
    // something to clear.
    g.Load([&] {
        Rule_Rows rows = g.Rows();
        rows.Set_Row_Texts(1, {"N", "0x100", "2.0A (11 bits)", "2", "Y", "N", "N", "", "7", "8", "", "", "",
                               "", "", "", "first"});
        return rows;
    }());
    const Rule_Rows before = g.Rows();
    struct Case {
        int column;
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {S::CobID, "{Delete}", ""},     {S::Mnemonic, "{Backspace}", ""},
        {S::Byte1, "{Delete}", "None"}, {S::Byte1 + 1, "{Backspace}", "None"},
        {S::Type, "{Delete}", ""}, // a list without "None" becomes empty
        {S::Enable, "{Delete}", "N"},   {S::OnChange, "{Backspace}", "Y"}, // check boxes keep their value
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        Focus(g, 1, k.column);
        const int steps = g.Undo_Stack().count();
        Type(QString::fromLatin1(k.key));
        EXPECT_EQ(Cell(g, 1, k.column), k.stored);
        EXPECT_EQ(g.indexWidget(g.currentIndex()), nullptr); // no editor opened
        // A step is pushed only when the text changes. Enable keeps "N" and OnChange keeps "Y", so
        // those add none. CobID, Mnemonic, Byte1, Byte2 and Type each add one, five in all.
        EXPECT_EQ(g.Undo_Stack().count(), steps + (before.Cell(1, k.column) == k.stored ? 0 : 1));
    }
    // Row 2 must be untouched by every key.
    EXPECT_EQ(g.Rows().Row_Texts(2), before.Row_Texts(2));
    // One Ctrl+Z for each of the five steps brings back the loaded rows.
    for (int i = 0; i < 5; ++i)
        Type("{Ctrl+Z}");
    EXPECT_EQ(g.Rows(), before);
}

// Each action changes the grid of a window opened on a document; after undo the
// document that OK saves is the one before the action, byte for byte, and
// redo brings the action back.
TEST_F(Grid_Editing, UndoAndRedoRestoreTheDocumentByteForByte) {
    // Four filled rows, written to the file as its original bytes before every case.
    Rule_Rows rules = New_CAN_Transmit_Rows();
    for (int r = 1; r <= 4; ++r)
        rules.Set_Row_Texts(r, {"Y", QString::number(r), "2.0A (11 bits)", "1", "N", "N", "N", "", "None", "",
                                "", "", "", "", "", "", QString("rule %1").arg(r)});
    const QByteArray original = CAN_Send_Frames_Bytes(rules);
    const QString file = "PROJECTS/Plant1/CAN_Send_Frames.xml";

    struct Case {
        const char* name;
        int first_row; // the first row the action changes
        std::function<void(TFTransmitCAN&, Rule_Grid&)> act;
    };
    const Case cases[] = {
        {"cell edit", 2,
         [](TFTransmitCAN&, Rule_Grid& g) {
             Focus(g, 2, S::CobID);
             Type("77{Enter}");
         }},
        {"list cell edit", 3,
         [](TFTransmitCAN&, Rule_Grid& g) {
             Focus(g, 3, S::Byte1);
             Type("12{Enter}");
         }},
        {"check box", 1,
         [](TFTransmitCAN&, Rule_Grid& g) {
             Focus(g, 1, S::OnCMD);
             Type("{Space}");
         }},
        {"Insert Row", 2,
         [](TFTransmitCAN& w, Rule_Grid& g) {
             Focus(g, 2, S::CobID);
             Click(w, "Btn_InsRow");
         }},
        {"Delete Row", 1,
         [this](TFTransmitCAN& w, Rule_Grid& g) {
             // Queues Yes for the question the button asks before deleting.
             tp.messages.answers = {true};
             Focus(g, 1, S::CobID);
             Click(w, "Btn_DelRow");
         }},
        {"Paste Row", 3,
         [this](TFTransmitCAN& w, Rule_Grid& g) {
             Focus(g, 1, S::CobID);
             Click(w, "Btn_CopyRow");
             tp.messages.answers = {true};
             Focus(g, 3, S::CobID);
             Click(w, "Btn_PasteRow");
         }},
    };
    // One window is reused: every case rewrites the file and shows it again, which must load the
    // file and clear the history.
    TFTransmitCAN w(ws.state, tp.platform);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.Write(file, original);
        Show(w);
        Rule_Grid& g = *w.ACG_CAN_Transmit;
        EXPECT_EQ(g.Undo_Stack().count(), 0); // every opening starts a fresh history
        const Rule_Rows opened = g.Rows();
        c.act(w, g);
        const Rule_Rows changed = g.Rows();
        ASSERT_NE(changed, opened);

        // Undo brings the changed row into view.
        g.Set_Current_Cell(300, S::Mnemonic);
        g.setFocus();
        Type("{Ctrl+Z}");
        EXPECT_EQ(g.Rows(), opened);
        // The changed row is first_row, which is model row first_row - 1.
        EXPECT_EQ(g.currentIndex(), g.Model().index(c.first_row - 1, S::Mnemonic));
        Type("{Ctrl+Y}");
        EXPECT_EQ(g.Rows(), changed);
        // Ctrl+Shift+Z redoes as Ctrl+Y does.
        Type("{Ctrl+Z}{Ctrl+Shift+Z}");
        EXPECT_EQ(g.Rows(), changed);
        Type("{Ctrl+Z}");
        // Undo reaches the buttons too: the focus may be anywhere in the window.
        w.findChild<QPushButton*>("Btn_CopyRow")->setFocus();
        Type("{Ctrl+Y}{Ctrl+Z}");
        EXPECT_EQ(g.Rows(), opened);

        // OK saves the rows. Only the byte comparison that follows can show that undo restored the
        // document exactly, not only rows that compare equal.
        Click(w, "Btn_OK");
        ASSERT_EQ(w.result(), QDialog::Accepted) << tp.messages.Last().toStdString();
        EXPECT_EQ(ws.Read(file), original);
    }
}

TEST_F(Grid_Editing, UnsavedChangesAreDroppedOnlyAfterYes) {
    const QString file = "PROJECTS/Plant1/CAN_Rec_Frames.xml";
    // One row with just a COBID and Dim, so opening it gives a known, unchanged list.
    const QByteArray doc = R"x(<Receive_Frames><row COBID="1" Dim="1"/></Receive_Frames>)x";
    ws.Write(file, doc);
    TFReceiveCAN w(ws.state, tp.platform);
    w.Ensure_Built();
    Rule_Grid& g = *w.ACG_CAN_Receive;
    const QString question = "The changes have not been saved. Discard them and close the window?";

    // Unchanged: Cancel, Escape and the close box close at once.
    for (const std::function<void()>& close : std::initializer_list<std::function<void()>>{
             [&] { Click(w, "Btn_Cancel"); }, [&] { QTest::keyClick(&w, Qt::Key_Escape); },
             [&] { w.close(); }}) {
        Show(w);
        close();
        EXPECT_FALSE(w.isVisible());
        // No question is asked when nothing changed.
        EXPECT_TRUE(tp.messages.log.empty());
    }

    // Changed: each asks; No (also the default of the real box) keeps the window
    // open with the edit.
    for (const std::function<void()>& close : std::initializer_list<std::function<void()>>{
             [&] { Click(w, "Btn_Cancel"); }, [&] { QTest::keyClick(&w, Qt::Key_Escape); },
             [&] { w.close(); }}) {
        Show(w);
        Focus(g, 1, R::Mnemonic);
        // Enter stores the edit, so the rows now differ from the document.
        Type("spare{Enter}");
        // No: the window stays open with "spare" in place.
        tp.messages.answers = {false};
        close();
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, Kind::Confirm);
        EXPECT_EQ(tp.messages.log[0].text, question);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Cell(g, 1, R::Mnemonic), "spare");
        tp.messages.Clear();
        // Yes: the window closes as rejected, and the document keeps its bytes.
        tp.messages.answers = {true};
        close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(ws.Read(file), doc);
        // Cleared so the next close route starts with an empty log.
        tp.messages.Clear();
    }

    // Text still in an open editor counts as a change.
    Show(w);
    Focus(g, 1, R::Mnemonic);
    // "x" without Enter leaves an editor open; Cancel must still treat it as a change.
    Type("x");
    tp.messages.answers = {false};
    Click(w, "Btn_Cancel");
    EXPECT_EQ(tp.messages.log.size(), 1u);
    EXPECT_TRUE(w.isVisible());
    // An edit undone again is no change.
    g.setFocus();
    Type("{Ctrl+Z}");
    tp.messages.Clear();
    Click(w, "Btn_Cancel");
    EXPECT_TRUE(tp.messages.log.empty());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Grid_Editing, TheDiscardQuestionIsTranslated) {
    // Loads a translation for the entry STR10100; the question shown must be that text.
    ws.state.Lang.Apply_Lines(QStringLiteral("STR10100=Modifiche non salvate: scartarle?\n"));
    TFTransmitCAN w(ws.state, tp.platform);
    Show(w);
    // A change made through the model counts as unsaved, as typing does.
    w.ACG_CAN_Transmit->Model().setData(w.ACG_CAN_Transmit->Model().index(0, S::CobID), "1");
    tp.messages.answers = {false};
    Click(w, "Btn_Cancel");
    EXPECT_EQ(tp.messages.Last(), "Modifiche non salvate: scartarle?");
}

// Every rule window opens with the keyboard in its grid, on row 1's first cell
// that takes typing: typing starts a rule there, and Enter ends the edit
// without pressing OK.
TEST_F(Grid_Editing, EachRuleWindowOpensWithTheFocusOnItsFirstDataCell) {
    // A ParGen.xml with a payload size lets the LoRa window open without the payload size warning,
    // so the log starts empty.
    ws.Write("PROJECTS/Plant1/ParGen.xml",
             "<ParGen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></ParGen>");
    struct Case {
        const char* name;
        std::function<Rule_Window*()> make;
        const char* document;
        int column;
    };
    const Case cases[] = {
        {"LoRaWAN uplink", [&] { return new TFLoRa_Set_Access(ws.state, tp.platform); },
         "LoRaWAN_SetAccess.xml", LoRa_Access::Up::StartByte},
        {"CAN receive", [&] { return new TFReceiveCAN(ws.state, tp.platform); }, "CAN_Rec_Frames.xml",
         R::CobID},
        {"CAN transmit", [&] { return new TFTransmitCAN(ws.state, tp.platform); }, "CAN_Send_Frames.xml",
         S::CobID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tp.messages.Clear();
        const std::unique_ptr<Rule_Window> w(c.make());
        Show(*w);
        // Active_Grid is the grid on the shown tab; the focus must be in it.
        Rule_Grid* g = w->Active_Grid();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), g);
        EXPECT_EQ(g->currentIndex(), g->Model().index(0, c.column));
        // The first Enter stores 12, and the second must not press OK, which the checks below
        // confirm.
        Type("12{Enter}{Enter}");
        EXPECT_EQ(Cell(*g, 1, c.column), "12");
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->result(), QDialog::Accepted);
        // Nothing is written while OK has not been pressed.
        EXPECT_FALSE(QFile::exists(ws.File(QStringLiteral("PROJECTS/Plant1/") + c.document)));
        EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
        // reject asks the discard question because row 1 changed, so Yes is queued for it.
        tp.messages.answers.push_back(true); // drop the change on closing
        w->reject();
    }
}

// OK checks the rows top down. The first failing cell must become current, selected, visible and
// focused, even 400 rows down, and the window stays open.
TEST_F(Grid_Editing, AFailedCheckSelectsTheFailingCell) {
    struct Case {
        const char* name;
        bool transmit;
        int row;
        QStringList texts; // columns 1 to last of `row`; the rows above it pass
        int column;
        const char* message;
    };
    const Case cases[] = {
        {"receive Dimension",
         false,
         2,
         {"Y", "1", "", "9", "0", "", "", "", "", "", "", "", "", ""},
         R::Dimension,
         "Error row 2!! Dimension must be between 1 and 8"},
        {"receive TimeOut far down",
         false,
         400,
         {"Y", "1", "", "1", "-1", "", "", "", "", "", "", "", "", ""},
         R::TimeOut,
         "Error row 400!! TimeOut must be between 0 and 100000000 milliseconds"},
        {"transmit Byte3",
         true,
         2,
         {"Y", "1", "", "3", "N", "N", "N", "", "1", "2", "3400", "", "", "", "", "", ""},
         S::Byte1 + 2,
         "Error row 2!! Byte3 must be between 0 and 3399 or None"},
        {"transmit CobID",
         true,
         3,
         {"Y", "2048", "2.0A (11 bits)", "1", "N", "N", "N", "", "", "", "", "", "", "", "", "", ""},
         S::CobID,
         "Error row 3!! CobID must be between 0 and 2047"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CAN_Window c = Open(k.transmit);
        Rule_Grid& g = *c.grid;
        Rule_Rows rows = g.Rows();
        // Each row above gets Enable N and a key r so that it passes, and the first failure is at
        // k.row.
        for (int r = 1; r < k.row; ++r)
            rows.Set_Row_Texts(r, {"N", QString::number(r)});
        rows.Set_Row_Texts(k.row, k.texts);
        g.Load(rows);
        // The cursor starts on row 1, so selecting the failing cell is a real move.
        Focus(g, 1, 1);
        tp.messages.Clear();
        Click(*c.window, "Btn_OK");
        EXPECT_EQ(tp.messages.Last(), k.message);
        EXPECT_TRUE(c.window->isVisible());
        // Row k.row is model row k.row - 1.
        EXPECT_EQ(g.currentIndex(), g.Model().index(k.row - 1, k.column));
        EXPECT_TRUE(g.selectionModel()->isSelected(g.currentIndex()));
        EXPECT_TRUE(g.viewport()->rect().intersects(g.visualRect(g.currentIndex())));
        EXPECT_TRUE(g.hasFocus());
    }
}

// The downlink rule with NumByte 50 fails, since the maximum is 51 - 2 = 49. The window must
// switch to the downlink tab and focus that rule's NumByte cell.
TEST_F(Grid_Editing, AFailedDownlinkRuleTurnsToItsTab) {
    ws.Write("PROJECTS/Plant1/ParGen.xml",
             "<ParGen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></ParGen>");
    ws.Write("PROJECTS/Plant1/LoRaWAN_SetAccess.xml",
             R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte="0" NumByte="4"/></LoRaWAN_Uplink>)x"
             R"x(<LoRaWAN_Downlink><row StartByte="0" NumByte="4"/><row StartByte="0" NumByte="50"/>)x"
             R"x(</LoRaWAN_Downlink></LoRaWAN_Set_Access>)x");
    TFLoRa_Set_Access w(ws.state, tp.platform);
    Show(w);
    Click(w, "Btn_OK");
    EXPECT_EQ(tp.messages.Last(),
              "Error row 1!! [LoraWAN Downlink] Number Byte must be between 0 and 49 (the Max "
              "per rule: the Max Payload Size 51 less the 2 bytes the gateway adds)");
    EXPECT_EQ(w.PC_LoRa->currentWidget(), w.TS_LoRa_Downlink);
    EXPECT_EQ(w.ACG_LoRa_Downlink->currentIndex(),
              w.ACG_LoRa_Downlink->Model().index(1, LoRa_Access::Down::NumByte));
    EXPECT_TRUE(w.ACG_LoRa_Downlink->hasFocus());
}

TEST_F(Grid_Editing, PastedTabTextFillsRowsFromTheFocusCellInOneStep) {
    CAN_Window c = Open(false);
    Rule_Grid& g = *c.grid;
    // Rows 2 and 6 get keys so the test can see that the paste leaves its neighbours alone.
    g.Model().setData(g.Model().index(1, R::CobID), "2");
    g.Model().setData(g.Model().index(5, R::CobID), "6");
    const Rule_Rows before = g.Rows();

    // From a spreadsheet: list items typed short, in any case.
    QGuiApplication::clipboard()->setText("0x10\t2.0a\t1\t0\t5\r\n"
                                          "0x11\t2.0B\t2\t\tnone\r\n"
                                          "0x12\t2.0A (11 bits)\t3\t7\t12\r\n");
    // Pasting starts at the focus cell, so the lines fill rows 3 to 5 from CobID on.
    Focus(g, 3, R::CobID);
    Type("{Ctrl+V}");
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(g.Rows().Row_Texts(3).mid(0, 7),
              (QStringList{"Y", "0x10", "2.0A (11 bits)", "1", "0", "5", ""}));
    EXPECT_EQ(g.Rows().Row_Texts(4).mid(0, 7),
              (QStringList{"Y", "0x11", "2.0B (29 bits)", "2", "", "None", ""}));
    EXPECT_EQ(g.Rows().Row_Texts(5).mid(0, 7),
              (QStringList{"Y", "0x12", "2.0A (11 bits)", "3", "7", "12", ""}));
    EXPECT_EQ(g.Rows().Row_Texts(2), before.Row_Texts(2));
    EXPECT_EQ(g.Rows().Row_Texts(6), before.Row_Texts(6));

    // Ctrl+C on the same cells gives the cells' own texts back.
    g.selectionModel()->select(QItemSelection(g.Model().index(2, R::CobID), g.Model().index(4, R::Byte1)),
                               QItemSelectionModel::ClearAndSelect);
    Type("{Ctrl+C}");
    // Copy gives the stored texts, with \n line ends instead of the pasted \r\n.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0x10\t2.0A (11 bits)\t1\t0\t5\n"
                                                    "0x11\t2.0B (29 bits)\t2\t\tNone\n"
                                                    "0x12\t2.0A (11 bits)\t3\t7\t12\n");

    // One step of the undo history.
    Type("{Ctrl+Z}");
    EXPECT_EQ(g.Rows(), before);

    // A refused value pastes nothing, and one message names it.
    const struct {
        const char* text;
        int row;
        const char* message;
    } refused[] = {
        {"1\t2.0A\n2\t2.0C\n", 3, "Nothing was pasted: line 2, column 2 (%1): \"2.0C\" is not accepted"},
        {"1\t2.0A\t1\t0\t2000\n", 3, "Nothing was pasted: line 1, column 5 (%2): \"2000\" is not accepted"},
        {"1\n2\n3\n", 511,
         "Nothing was pasted: line 3 of the text reaches past the last row or column of the list"},
        {"1\t\t\t\t\t\t\t\t\t\t\t\t\tm\textra\n", 3,
         "Nothing was pasted: line 1 of the text reaches past the last row or column of the list"},
        // A control character the document could not hold, shown escaped.
        {"a\x01"
         "b\t2.0A\n",
         3, "Nothing was pasted: line 1, column 1 (%3): \"a\\x01b\" is not accepted"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        tp.messages.Clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(r.text));
        Focus(g, r.row, R::CobID);
        Type("{Ctrl+V}");
        // All or nothing: an earlier, valid line is not pasted either.
        EXPECT_EQ(g.Rows(), before);
        ASSERT_EQ(tp.messages.log.size(), 1u);
        // Headers come from the state's texts, so the expected message follows the language in
        // use.
        const Column_Table& columns = CAN_Receive_Columns();
        EXPECT_EQ(tp.messages.Last(), QString::fromUtf8(r.message)
                                          .replace("%1", ws.state.Txt(columns[R::Type].header_entry))
                                          .replace("%2", ws.state.Txt(columns[R::Byte1].header_entry))
                                          .replace("%3", ws.state.Txt(columns[R::CobID].header_entry)));
    }
}

// Eight fields fill the nine uplink columns because hidden FPort is skipped. 1, x, X and Y store
// Y; 0 and n store N; empty stays empty; a quoted field keeps its tab.
TEST_F(Grid_Editing, CopyAndPasteSkipHiddenPortColumnsAndTakeCheckBoxSpellings) {
    TFLoRa_Set_Access w(ws.state, tp.platform);
    Show(w);
    tp.messages.Clear(); // the payload size warning of a folder without ParGen.xml
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    // FPort must be hidden for the skip to be tested at all.
    ASSERT_TRUE(up.isColumnHidden(LoRa_Access::Up::FPort));
    QGuiApplication::clipboard()->setText("1\t0\t4\tx\t0\t\t60\tEngine\nn\t4\t2\tY\tX\tn\t30\t\"a\tb\"\n");
    Focus(up, 1, LoRa_Access::Up::Enable);
    Type("{Ctrl+V}");
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(up.Rows().Row_Texts(1), (QStringList{"Y", "0", "4", "Y", "N", "", "60", "", "Engine"}));
    EXPECT_EQ(up.Rows().Row_Texts(2), (QStringList{"N", "4", "2", "Y", "Y", "N", "30", "", "a\tb"}));

    up.selectionModel()->select(
        QItemSelection(up.Model().index(0, 0), up.Model().index(1, LoRa_Access::Up::Mnemonic)),
        QItemSelectionModel::ClearAndSelect);
    Type("{Ctrl+C}");
    // Copy writes Y and N, skips FPort again, and quotes the field that holds a tab.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Y\t0\t4\tY\tN\t\t60\tEngine\nN\t4\t2\tY\tY\tN\t30\t\"a\tb\"\n");

    tp.messages.Clear();
    // "yes" is not one of the accepted check box spellings, so nothing is pasted and row 3 stays
    // empty.
    QGuiApplication::clipboard()->setText("yes\n");
    Focus(up, 3, LoRa_Access::Up::OnChange);
    Type("{Ctrl+V}");
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_TRUE(tp.messages.Last().endsWith("\"yes\" is not accepted")) << tp.messages.Last().toStdString();
    EXPECT_EQ(up.Rows().Cell(3, LoRa_Access::Up::OnChange), "");
}

TEST_F(Grid_Editing, CsvImportReplacesTheActiveGridInOneStepOrNotAtAll) {
    ws.Write("PROJECTS/Plant1/LoRaWAN_SetAccess.xml",
             R"x(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte="0" NumByte="4" Mnemonic="old"/>)x"
             R"x(</LoRaWAN_Uplink><LoRaWAN_Downlink><row StartByte="1" NumByte="2" Mnemonic="down"/>)x"
             R"x(</LoRaWAN_Downlink></LoRaWAN_Set_Access>)x");
    TFLoRa_Set_Access w(ws.state, tp.platform);
    Show(w);
    tp.messages.Clear(); // the payload size warning of a folder without ParGen.xml
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    const Rule_Rows opened = up.Rows();
    const Rule_Rows down = w.ACG_LoRa_Downlink->Rows();
    // The good file is ';'-separated and the bad one ','-separated, so both separators are read.
    // Each has a leading N column.
    const QString csv =
        ws.Write("in.csv", "N;Enable;StartByte;NumByte;OnChange;OnCMD;OnTimer;Time;FPort;Mnemonic\n"
                           "0;Y;2;3;N;N;Y;60;;a\n1;N;5;6;Y;N;N;;;b\n");
    const QString bad =
        ws.Write("bad.csv", "N,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\n"
                            "0,Y,2,3,N,N,Y,60,,a\n1,N,5,6,maybe,N,N,,,b\n");

    EXPECT_FALSE(w.Import_Csv(bad));
    EXPECT_EQ(tp.messages.Texts(),
              (QStringList{"The file was not imported, the list is unchanged: line 3, column 5 (OnChange): "
                           "\"maybe\" is not accepted"}));
    EXPECT_EQ(up.Rows(), opened);
    EXPECT_FALSE(w.Changed());

    ASSERT_TRUE(w.Import_Csv(csv));
    EXPECT_EQ(up.Rows().Row_Texts(1), (QStringList{"Y", "2", "3", "N", "N", "Y", "60", "", "a"}));
    EXPECT_EQ(up.Rows().Row_Texts(2), (QStringList{"N", "5", "6", "Y", "N", "N", "", "", "b"}));
    // Only the active grid is replaced; the downlink rows are untouched.
    EXPECT_EQ(w.ACG_LoRa_Downlink->Rows(), down);
    EXPECT_TRUE(w.Changed());
    up.Undo();
    EXPECT_EQ(up.Rows(), opened);
    // Redo puts the imported rows back, so the export below writes them.
    up.Redo();

    // Export proposes the configuration's name and the active grid's table.
    EXPECT_EQ(w.Suggested_Csv_Path(), ws.File("PROJECTS/Plant1/Plant1-uplink.csv"));
    w.PC_LoRa->setCurrentIndex(1);
    EXPECT_EQ(w.Suggested_Csv_Path(), ws.File("PROJECTS/Plant1/Plant1-downlink.csv"));
    w.PC_LoRa->setCurrentIndex(0);
    // A transmit window suggests its own suffix.
    EXPECT_EQ(Open(true).window->Suggested_Csv_Path(), ws.File("PROJECTS/Plant1/Plant1-transmit.csv"));

    // Export gives the file back in the key line's words, comma-separated.
    const QString out = ws.File("out.csv");
    ASSERT_TRUE(w.Export_Csv(out));
    // Export writes commas and CRLF, numbering N from 0 as the key line's first column.
    EXPECT_EQ(ws.Read("out.csv"), "N,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\r\n"
                                  "0,Y,2,3,N,N,Y,60,,a\r\n1,N,5,6,Y,N,N,,,b\r\n");
}

// Rows typed or pasted after an empty key row are not saved: OK says which, in
// every grid, by the numbers column N shows.
TEST_F(Grid_Editing, OkAsksBeforeLeavingOutRowsAfterAnEmptyRow) {
    ws.Write("PROJECTS/Plant1/ParGen.xml",
             "<ParGen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></ParGen>");
    // Three rows for each LoRa grid, and three for each CAN document below.
    const QByteArray lora_rows = QByteArray(R"(<row StartByte="0" NumByte="4"/>)").repeated(3);
    const QString lora =
        ws.Write("PROJECTS/Plant1/LoRaWAN_SetAccess.xml",
                 "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + lora_rows + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" +
                     lora_rows + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>");
    const QString receive = ws.Write(
        "PROJECTS/Plant1/CAN_Rec_Frames.xml",
        "<Receive_Frames>" +
            QByteArray(
                R"x(<row Enable="Y" COBID="1" CAN_Type="2.0A (11 bits)" Dim="1" TimeOut="0" Byte1="0"/>)x")
                .repeated(3) +
            "</Receive_Frames>");
    const QString transmit = ws.Write(
        "PROJECTS/Plant1/CAN_Send_Frames.xml",
        "<Transmit_Frames>" +
            QByteArray(R"x(<row Enable="Y" COBID="1" CAN_Type="2.0A (11 bits)" Dim="1" OnTimer="N"/>)x")
                .repeated(3) +
            "</Transmit_Frames>");
    enum class Window { LoRa, Receive, Transmit };
    const struct {
        const char* name;
        Window window;
        int grid; // as Grids() numbers them
        int pasted;
        const char* question;
        QString document;
        // LoRa saves 6 rows, three uplink plus three downlink; a CAN document saves its three.
        int saved_rows; // row elements in the document saved after Yes
    } cases[] = {
        {"uplink", Window::LoRa, 0, 3,
         "Rows 4–6 follow an empty row and will not be saved. Save the rows before it?", lora, 6},
        {"downlink", Window::LoRa, 1, 1,
         "Row 4 follows an empty row and will not be saved. Save the rows before it?", lora, 6},
        {"receive", Window::Receive, 0, 1,
         "Row 5 follows an empty row and will not be saved. Save the rows before it?", receive, 3},
        {"transmit", Window::Transmit, 0, 3,
         "Rows 5–7 follow an empty row and will not be saved. Save the rows before it?", transmit, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Rule_Window> w;
        if (c.window == Window::LoRa)
            w = std::make_unique<TFLoRa_Set_Access>(ws.state, tp.platform);
        else if (c.window == Window::Receive)
            w = std::make_unique<TFReceiveCAN>(ws.state, tp.platform);
        else
            w = std::make_unique<TFTransmitCAN>(ws.state, tp.platform);
        Show(*w);
        Rule_Grid& g = *w->Grids()[c.grid];
        const QByteArray stored = ws.Read(c.document);

        // Row 1 pasted into rows 5 on, after the empty row 4.
        g.selectionModel()->select(
            QItemSelection(g.Model().index(0, 1), g.Model().index(0, g.Model().columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        const QString row_1 = g.Selected_Text();
        g.Set_Current_Cell(5, Enable_Column);
        // Selected_Text ends each line with a newline, so repeating it gives c.pasted lines.
        ASSERT_TRUE(g.Paste_Text(row_1.repeated(c.pasted)));
        // The last pasted row, 4 + c.pasted, equals row 1.
        ASSERT_EQ(g.Rows().Row_Texts(4 + c.pasted), g.Rows().Row_Texts(1));

        // No: back to the grid, the first row left out selected, nothing written.
        tp.messages.Clear();
        tp.messages.answers = {false};
        Click(*w, "Btn_OK");
        ASSERT_EQ(tp.messages.log.size(), 1u) << tp.messages.Texts().join('\n').toStdString();
        EXPECT_EQ(tp.messages.log[0].kind, Kind::Confirm);
        EXPECT_EQ(tp.messages.Last(), QString::fromUtf8(c.question));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(ws.Read(c.document), stored);
        EXPECT_EQ(w->Active_Grid(), &g);
        // The first row left out, row 5, is current and selected as model row 4.
        EXPECT_EQ(g.Current_Row(), 5);
        EXPECT_TRUE(g.selectionModel()->isRowSelected(4, {}));
        EXPECT_TRUE(g.hasFocus());

        // Yes: the rows before the empty row are saved, as without the question.
        tp.messages.answers = {true};
        Click(*w, "Btn_OK");
        EXPECT_EQ(w->result(), QDialog::Accepted);
        // Counting "<row " elements shows the pasted rows were dropped.
        EXPECT_EQ(ws.Read(c.document).count("<row "), c.saved_rows);
    }

    // Only a check box changed after the list: nothing is left out, nothing asked.
    CAN_Window c = Open(false);
    tp.messages.Clear();
    // Only Enable changed on row 6, after the list's end; that is not a row left out, so OK saves
    // without asking.
    c.grid->Model().setData(c.grid->Model().index(5, Enable_Column), "N");
    Click(*c.window, "Btn_OK");
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(c.window->result(), QDialog::Accepted);

    // A mnemonic typed into the row that ends the list, whose CobID is empty,
    // would be lost with it: asked as well, naming the key.
    CAN_Window k = Open(false);
    tp.messages.Clear();
    tp.messages.answers = {false};
    // A mnemonic on row 4, whose key is empty, would be dropped, so the question names the key
    // column's header.
    k.grid->Model().setData(k.grid->Model().index(3, R::Mnemonic), "oven");
    Click(*k.window, "Btn_OK");
    EXPECT_EQ(tp.messages.Last(), "Row 4 will not be saved: its " +
                                      ws.state.Txt(CAN_Receive_Columns()[Key_Column].header_entry) +
                                      " is empty. Save the rows before it?");
    EXPECT_TRUE(k.window->isVisible());
    EXPECT_EQ(k.grid->Current_Row(), 4);
}

// An imported file whose rows follow an empty row is taken as it is, and the
// window says at once which rows saving would leave out.
TEST_F(Grid_Editing, CsvImportSaysWhichRowsFollowAnEmptyRow) {
    TFLoRa_Set_Access w(ws.state, tp.platform);
    Show(w);
    tp.messages.Clear(); // the payload size warning of a folder without ParGen.xml
    // File row 2 has no StartByte, so rows 3 and 4 follow an empty row; counting N from 0 they
    // show as 2–3. This file has no N column, unlike the earlier imports, and still loads.
    const QString csv =
        ws.Write("gap.csv", "Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,FPort,Mnemonic\n"
                            "Y,0,4,N,N,N,,,a\nY,,,N,N,N,,,\nY,5,4,N,N,N,,,b\nY,6,4,N,N,N,,,c\n");
    ASSERT_TRUE(w.Import_Csv(csv));
    Rule_Grid& up = *w.ACG_LoRa_Uplink;
    EXPECT_EQ(up.Rows().Cell(4, LoRa_Access::Up::Mnemonic), "c");
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Kind::Warning);
    EXPECT_EQ(tp.messages.Last(),
              QString::fromUtf8("The file was imported, but rows 2–3 follow an empty row: "
                                "saving keeps only the rows before it."));
    // The first row left out becomes current, row 3, selected as model row 2.
    EXPECT_EQ(up.Current_Row(), 3);
    EXPECT_TRUE(up.selectionModel()->isRowSelected(2, {}));
}

} // namespace
} // namespace sw
