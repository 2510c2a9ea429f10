// Import from DBC in the CAN frame windows: the dialog's list and preview, and
// the rows it adds as one step of the grid's undo history.
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"
#include "rules/dbc_import.h"
#include "rules/dbc_import_dialog.h"
#include "rules/rule_grid.h"
#include "rules/rule_table_model.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>

namespace sw {
namespace {

// Fixture for the window tests: ws holds the Plant1 project and its files, and tp records every
// message the window shows in tp.messages.log, so a test can count and read them.
class Dbc_Import_Window : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.Make_Project("Plant1");
        // Row 1 uses positions 10 to 13: the dialog offers 14 first.
        ws.Write(
            "PROJECTS/Plant1/CAN_Send_Frames.xml",
            R"x(<Transmit_Frames><row Enable="Y" COBID="0x200" CAN_Type="2.0A (11 bits)" Dim="4" )x"
            R"x(OnChange="Y" Byte1="10" Byte2="11" Byte3="12" Byte4="13" Mnemonic="Own"/></Transmit_Frames>)x");
    }
    // Runs `drive` on the import dialog once it is open.
    void On_Dialog(std::function<void(QDialog&)> drive) {
        // singleShot(0) queues drive for the next pass of the event loop. Import_Dbc opens the
        // dialog modally, so the queued call runs inside the dialog's own loop and finds it as the
        // active modal widget. drive is captured by value because On_Dialog returns long before
        // the call runs.
        QTimer::singleShot(0, [drive] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // An ASSERT inside this void lambda only leaves the lambda, so drive is not called
            // when no dialog is up.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "FImport_Dbc");
            drive(*dialog);
        });
    }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
    const QString dbc = test::Test_Data_Path("dbc/engine.dbc");
};

// Trace: row 1 holds positions 10 to 13, so the dialog starts at 14. The filter leaves
// BatteryStatus, and signal bytes give the preview 14 15 16 None. OK then appends that message as
// row 2.
TEST_F(Dbc_Import_Window, OkAddsTheChosenMessagesAsOneUndoStep) {
    TFTransmitCAN w(ws.state, tp.platform);
    w.show();
    auto* grid = w.findChild<Rule_Grid*>("ACG_CAN_Transmit");
    ASSERT_NE(grid, nullptr);
    const Rule_Rows before = grid->Rows();
    // Counted before the import, so the test can show that the whole import adds exactly one
    // command.
    const int steps = grid->Undo_Stack().count();

    QString preview;
    On_Dialog([&](QDialog& d) {
        auto* view = d.findChild<QTableView*>("TV_Messages");
        QAbstractItemModel* model = view->model();
        // Row 2 is the 12-byte message, longer than a frame holds, so it gets no check box.
        ASSERT_EQ(model->rowCount(), 3);
        // The 12-byte message cannot be checked.
        EXPECT_FALSE(model->flags(model->index(2, Dbc_Message_Model::Id)) & Qt::ItemIsUserCheckable);
        EXPECT_EQ(d.findChild<QSpinBox*>("E_Start")->value(), 14);
        // The view shows the filtered model, so after typing, rowCount is 1 and index 0 is the
        // battery message.
        QTest::keyClicks(d.findChild<QLineEdit*>("E_Filter"), "battery");
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_TRUE(model->setData(model->index(0, Dbc_Message_Model::Id), Qt::Checked, Qt::CheckStateRole));
        QTest::mouseClick(d.findChild<QRadioButton*>("RB_Signal_Bytes"), Qt::LeftButton);
        // Read before OK, because the dialog and its model are gone once it closes.
        preview = model->index(0, Dbc_Message_Model::Positions).data().toString();
        QTest::mouseClick(d.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    });
    // Import_Dbc stays in the modal dialog until the queued driver presses OK. It returns true
    // when rows were added.
    ASSERT_TRUE(w.Import_Dbc(dbc));
    EXPECT_EQ(preview, "14 15 16 None");

    const Rule_Rows& rows = grid->Rows();
    // Rule_List_End gives the last filled row, so 2 means the message went in right after the
    // existing row 1.
    EXPECT_EQ(Rule_List_End(rows), 2);
    // Only the first 17 texts, Enable to Mnemonic, are compared. The byte positions are the
    // preview's 14 15 16 None.
    EXPECT_EQ(rows.Row_Texts(2).mid(0, 17),
              (QStringList{"Y", "0x18FF50E5", "2.0B (29 bits)", "4", "Y", "N", "N", "", "14", "15", "16",
                           "None", "None", "None", "None", "None", "BatteryStatus"}));
    EXPECT_EQ(grid->Undo_Stack().count(), steps + 1);
    // The database that was read is kept in the project as CAN.dbc.
    QFile kept(ws.File("PROJECTS/Plant1/CAN.dbc"));
    EXPECT_TRUE(kept.exists());
    // One Undo takes out every imported row because they were pushed as a single step.
    grid->Undo();
    EXPECT_EQ(grid->Rows(), before);
}

TEST_F(Dbc_Import_Window, CancelAndABadDatabaseChangeNothing) {
    TFReceiveCAN w(ws.state, tp.platform);
    w.show();
    auto* grid = w.findChild<Rule_Grid*>("ACG_CAN_Receive");
    const Rule_Rows before = grid->Rows();
    // Cancel shows no message, which is why the log below holds exactly one entry, from the bad
    // file.
    On_Dialog([](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton); });
    EXPECT_FALSE(w.Import_Dbc(dbc));

    const QString bad = ws.Write("bad.dbc", "BO_ 1 A: 8 X\n SG_ S : 0|8@1+ (1,0) [0|0] X\n");
    EXPECT_FALSE(w.Import_Dbc(bad));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_TRUE(tp.messages.log[0].text.contains("bad.dbc\", line 2: a signal reads"));
    EXPECT_EQ(grid->Rows(), before);
    // Neither path copies a database into the project.
    EXPECT_FALSE(QFile::exists(ws.File("PROJECTS/Plant1/CAN.dbc")));
}

// Tests the model on its own, with no window. In Fatal mode QAbstractItemModelTester aborts at the
// first inconsistency it sees while the check state and the preview change.
TEST(Dbc_Message_Model, IsAConsistentItemModel) {
    test::Temp_Workspace ws;
    const Result<Dbc_Database> db = Read_Dbc_File(test::Test_Data_Path("dbc/engine.dbc"));
    ASSERT_TRUE(db.Ok());
    Dbc_Message_Model model(ws.state, db.Value(), nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    // The preview for checked message 0, computed from start position 5, covers eight consecutive
    // positions, 5 to 12, as the next check expects.
    model.Set_Preview(Dbc_Import_Positions(db.Value(), {{0}, 5, false}, 1));
    EXPECT_EQ(model.index(0, Dbc_Message_Model::Positions).data().toString(), "5 6 7 8 9 10 11 12");
    EXPECT_EQ(model.Checked(), std::vector<int>{0});
}

} // namespace
} // namespace sw
