// The Replay window over the sample line configuration and its log, and the
// receive rules it proposes from the frames no rule takes.
#include "launcher/log_rules_window.h"
#include "launcher/replay_window.h"
#include "rules/can_rec_document.h"
#include "rules/can_receive_window.h"
#include "rules/rule_grid.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sw::test {
namespace {

// Each test gets a fresh workspace with a project "Line" and a shown Replay window. The project
// holds the four configuration files copied from the test data, and the window is pointed at the
// sample log and its downlinks; nothing is replayed until a test calls Run.
class Replay_Window : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.Make_Project(QStringLiteral("Line"));
        // The project folder receives each file under the same name it has in the test data's
        // replay/line folder.
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ws.Write(QStringLiteral("PROJECTS/Line/") + n, Test_Data(QStringLiteral("replay/line/") + n));
        }
        // The window is created only after all four files are in the project.
        window = std::make_unique<TFReplay>(ws.state, tp.platform);
        window->show();
        // A fatal assertion here stops the test before any of its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Set_Log(Test_Data_Path(QStringLiteral("replay/line.log")));
        window->Set_Downlinks(Test_Data_Path(QStringLiteral("replay/line.downlinks")));
    }

    // Looks up a table by its object name and returns the display text of one cell. The name must
    // match a table of the window, since a missing one gives a null view that is dereferenced.
    QString Cell(const char* table, int row, int column) const {
        const auto* view = window->findChild<QTableView*>(QString::fromLatin1(table));
        return view->model()->index(row, column).data().toString();
    }

    // Members are destroyed in reverse order, so the window goes before the workspace state and
    // platform it was handed.
    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFReplay> window;
};

TEST_F(Replay_Window, RunsTheLogAndShowsWhatChangedAtAMoment) {
    ASSERT_TRUE(window->Run());
    const Replay_Run& run = window->Last_Run();
    // The sample log has ten frames, and each one yields one event.
    EXPECT_EQ(run.summary.frames, 10);
    ASSERT_EQ(run.events.size(), 10u); // as sw52l07-cli replay --events lists them
    const QString summary = window->findChild<QPlainTextEdit*>(QStringLiteral("M_Summary"))->toPlainText();
    EXPECT_TRUE(summary.contains(QStringLiteral("Receive rule 1 (CobID 0x181): frames taken 4")))
        << summary.toStdString();
    // Frame 0x123 is taken by no receive rule and is listed first among those not taken; its third
    // column reads 2.
    EXPECT_EQ(Cell("TV_Not_Taken", 0, 0), QStringLiteral("0x123"));
    EXPECT_EQ(Cell("TV_Not_Taken", 0, 2), QStringLiteral("2"));

    // At 1.25 s the downlink writes 12 34 into positions 100-101, and transmit
    // frame 1 goes out with them.
    const auto at = std::find_if(run.events.begin(), run.events.end(), [&](const Replay_Event& e) {
        // Times are relative to the first frame: 1250000 us is 1.25 s. The kind filter picks the
        // transmit event among others at the same instant.
        return e.time_us - run.summary.first_us == 1250000 && e.kind == Replay_Event_Kind::Transmit;
    });
    ASSERT_NE(at, run.events.end());
    // Choose_Event takes an index into run.events, so the iterator is turned into a distance from
    // the start.
    window->Choose_Event(static_cast<int>(at - run.events.begin()));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("L_Moment"))->text(),
              QStringLiteral("At 1.250000 s: CAN frame 0x201#123400 of transmit rule 1"));
    const auto* moment = window->findChild<QTableView*>(QStringLiteral("TV_Moment"))->model();
    // The downlink row is found by its first-column name rather than a fixed row number; -1 means
    // it is absent.
    int downlink = -1;
    for (int r = 0; r < moment->rowCount(); ++r)
        if (moment->index(r, 0).data().toString() == QStringLiteral("Downlink rule 0")) downlink = r;
    ASSERT_GE(downlink, 0);
    // Columns 1 to 3 give the positions written, their bytes before (00 00) and their bytes after
    // (12 34, bracketed).
    EXPECT_EQ(Cell("TV_Moment", downlink, 1), QStringLiteral("100 101"));
    EXPECT_EQ(Cell("TV_Moment", downlink, 2), QStringLiteral("00 00"));
    EXPECT_EQ(Cell("TV_Moment", downlink, 3), QStringLiteral("[12] [34]"));
}

TEST_F(Replay_Window, TheConfigurationsCanDatabaseNamesTheSignalsThatChanged) {
    // The CAN database is written after SetUp but before Run. Message 385 is 0x181; Speed is byte
    // 0 with factor 1, so the byte 05 reads as 5 km/h.
    ws.Write(QStringLiteral("PROJECTS/Line/CAN.dbc"),
             "BO_ 385 Line: 4 ECU\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"km/h\" Gateway\n"
             " SG_ Load : 8|8@1+ (0.5,0) [0|127] \"%\" Gateway\n");
    ASSERT_TRUE(window->Run());
    const Replay_Run& run = window->Last_Run();
    // At 0.75 s frame 0x181 turns its first byte from 01 to 05.
    const auto at = std::find_if(run.events.begin(), run.events.end(), [&](const Replay_Event& e) {
        // 750000 us is 0.75 s; with no kind filter, the first event at that instant is chosen.
        return e.time_us - run.summary.first_us == 750000;
    });
    ASSERT_NE(at, run.events.end());
    window->Choose_Event(static_cast<int>(at - run.events.begin()));
    EXPECT_EQ(Cell("TV_Moment", 0, 0), QStringLiteral("Receive rule 1"));
    EXPECT_EQ(Cell("TV_Moment", 0, 4), QStringLiteral("Speed = 5 km/h"));
    EXPECT_EQ(Cell("TV_Moment", 1, 4), QString()); // receive rule 2 is another frame
}

TEST_F(Replay_Window, ABadLogIsNamedAndNothingIsShown) {
    ws.Write(QStringLiteral("bad.log"), "(1700000000.000000) can0 181#01\n(1699999999.000000) can0 181#02\n");
    window->Set_Log(ws.File(QStringLiteral("bad.log")));
    EXPECT_FALSE(window->Run());
    EXPECT_TRUE(
        window->findChild<QLabel*>(QStringLiteral("L_Status"))->text().contains(QStringLiteral("line 2")));
    // After a failed run, Last_Run holds no events.
    EXPECT_TRUE(window->Last_Run().events.empty());
}

TEST_F(Replay_Window, ProposedReceiveRulesAreAddedAsOneUndoStep) {
    TFReceiveCAN receive(ws.state, tp.platform);
    receive.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&receive));
    Rule_Grid& grid = *receive.ACG_CAN_Receive;
    // A snapshot of the grid as opened, compared after the undo and after the empty add.
    const Rule_Rows opened = grid.Rows();

    TFLog_Rules dialog(ws.state, tp.platform, grid, &receive);
    ASSERT_TRUE(dialog.Load(Test_Data_Path(QStringLiteral("replay/line.log"))));
    // Only 0x123 is proposed, the same frame the Replay window lists as not taken.
    ASSERT_EQ(dialog.Proposals().size(), 1u);
    EXPECT_EQ(dialog.Proposals()[0].CobID_Text(), QStringLiteral("0x123"));
    // From a start of 500 the two bytes take 500 and 501.
    dialog.Set_Start(500);
    EXPECT_EQ(dialog.Proposals()[0].positions, (std::vector<int>{500, 501}));
    ASSERT_TRUE(dialog.Add_Chosen());
    // The added rule lands at row 4, with its CobID and 500 as the position of its first byte.
    EXPECT_EQ(grid.Rows().Cell(4, CAN_Rec::CobID), QStringLiteral("0x123"));
    EXPECT_EQ(grid.Rows().Cell(4, CAN_Rec::Byte1), QStringLiteral("500"));
    // A single Undo brings back the rows as opened, which shows the add was one step.
    grid.Undo();
    EXPECT_EQ(grid.Rows(), opened);

    // Unchecked, nothing is added.
    TFLog_Rules again(ws.state, tp.platform, grid, &receive);
    ASSERT_TRUE(again.Load(Test_Data_Path(QStringLiteral("replay/line.log"))));
    // Unchecking the only proposal still lets Add_Chosen succeed, with nothing added.
    again.Choose(0, false);
    ASSERT_TRUE(again.Add_Chosen());
    EXPECT_EQ(grid.Rows(), opened);
    receive.close();
}

} // namespace
} // namespace sw::test
