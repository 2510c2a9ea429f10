// The rule grid widget: model roles, delegates, options read at the moment of
// use, and the row operations through the grid.
#include "rules/rule_grid.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace sw {
namespace {

using K = Column_Kind;

// N, Enable, Key, Type (list), Port (hidden text), Flag (check box), Note.
Rule_Grid_Setup Small_Setup(int number_base = 1) {
    Rule_Grid_Setup s;
    s.columns = {
        {K::Row_Number, 3408, 40, Column_Colour::White, -1},
        {K::Check_Box, 3409, 50, Column_Colour::Enable, 3431},
        {K::Text, 3410, 90, Column_Colour::Identity, 3432},
        {K::List, 3411, 90, Column_Colour::Identity, 3433},
        {K::Text, 3415, 60, Column_Colour::Where, 3437, true},
        {K::Check_Box, 3413, 65, Column_Colour::When, 3435},
        {K::Text, 3424, 110, Column_Colour::White, 3446},
    };
    s.data_rows = 4;
    s.number_base = number_base;
    s.delete_entry = 3461;
    return s;
}

// Processes events until `widget` has painted: the updates asked for before
// are on the screen then.
::testing::AssertionResult Painted(QWidget* widget) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    const bool painted = QTest::qWaitFor([&] { return watch.painted; }, 5000);
    widget->removeEventFilter(&watch);
    if (painted) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not painted";
}

class Rule_Grid_Widget : public ::testing::Test {
  protected:
    void SetUp() override {
        grid = std::make_unique<Rule_Grid>(ws.state, tp.messages, Small_Setup());
        model_tester = std::make_unique<QAbstractItemModelTester>(
            &grid->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->Set_List_Items({3}, {"A", "B"});
        grid->Apply_Texts();
        grid->resize(600, 200);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    QModelIndex Index(int row, int column) { return grid->Model().index(row - 1, column); }
    QString Cell(int row, int column) { return grid->Rows().Cell(row, column); }
    QPoint Center(int row, int column) { return grid->visualRect(Index(row, column)).center(); }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
    std::unique_ptr<Rule_Grid> grid;
    // Checks every change of the grid's model against Qt's item-model rules.
    std::unique_ptr<QAbstractItemModelTester> model_tester;
};

TEST_F(Rule_Grid_Widget, ShowsNumbersColoursHeadersAndHints) {
    Rule_Table_Model& m = grid->Model();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.data(Index(1, 0)).toString(), "1");
    EXPECT_EQ(m.data(Index(4, 0)).toString(), "4");
    EXPECT_EQ(m.flags(Index(1, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    EXPECT_EQ(m.data(Index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(m.data(Index(1, 4), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFC, 0xD6, 0xF4));

    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "N");
    EXPECT_EQ(m.headerData(6, Qt::Horizontal).toString(), "Mnemonic");
    // The hint of column c is entry c - 1 of the hint list, hidden columns counted.
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Enable or Disable the Rule for CAN Transmit");
    EXPECT_EQ(m.headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Insert a description of the CAN Frame");
    EXPECT_EQ(grid->Hint_List().size(), 6);
    EXPECT_FALSE(m.data(Index(1, 2), Qt::ToolTipRole).isValid());

    EXPECT_TRUE(grid->isColumnHidden(4));
    EXPECT_EQ(grid->columnWidth(2), 90);

    Rule_Grid zero_based(ws.state, tp.messages, Small_Setup(0));
    EXPECT_EQ(zero_based.Model().data(zero_based.Model().index(0, 0)).toString(), "0");
    zero_based.Set_Row_Count(6);
    EXPECT_EQ(zero_based.Model().data(zero_based.Model().index(5, 0)).toString(), "5");
    EXPECT_EQ(zero_based.Rows().Cell(6, 1), "Y");
}

TEST_F(Rule_Grid_Widget, CheckBoxesShowYAsCheckedAndStoreYOrN) {
    Rule_Table_Model& m = grid->Model();
    for (const char* text : {"Y", "y", "", "N", "yes"}) {
        m.setData(Index(2, 5), QString::fromLatin1(text));
        EXPECT_EQ(m.data(Index(2, 5), Qt::CheckStateRole).value<Qt::CheckState>(),
                  QByteArray(text) == "Y" ? Qt::Checked : Qt::Unchecked)
            << text;
    }
    // "yes" shows unchecked: a click checks it and stores "Y", the next click "N".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Center(2, 5));
    EXPECT_EQ(Cell(2, 5), "Y");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Center(2, 5));
    EXPECT_EQ(Cell(2, 5), "N");

    grid->Set_Current_Cell(3, 1);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(Cell(3, 1), "N");
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(Cell(3, 1), "Y");
    EXPECT_EQ(Cell(3, 5), ""); // other cells of the row untouched
}

TEST_F(Rule_Grid_Widget, ListEditorIsFilledOnlyWhenItOpens) {
    EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
    grid->Model().setData(Index(1, 3), "loaded, not an item");
    grid->Set_Current_Cell(1, 3);
    grid->edit(Index(1, 3));
    const QList<QComboBox*> combos = grid->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    EXPECT_EQ(combos[0]->count(), 2);
    EXPECT_EQ(combos[0]->currentIndex(), -1);
    // Closing without a pick keeps the loaded text.
    grid->Commit_Editing();
    EXPECT_EQ(Cell(1, 3), "loaded, not an item");

    // QComboBox reports arrow keys as "activated" too: that alone stores nothing
    // and keeps the editor open.
    grid->edit(Index(1, 3));
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(Index(1, 3)));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(Cell(1, 3), "loaded, not an item");
    EXPECT_EQ(grid->indexWidget(Index(1, 3)), combo);
}

TEST_F(Rule_Grid_Widget, EnterMovesOnlyWithTheOptionAndWraps) {
    ws.state.Jump_Field_Enabled = false;
    grid->Set_Current_Cell(1, 2);
    EXPECT_FALSE(grid->Jump_Next_Field(Qt::Key_Return));
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), Index(1, 2));

    ws.state.Jump_Field_Enabled = true; // read at the moment of the key
    struct Step {
        int row, column, key;
        int to_row, to_column;
    };
    const Step steps[] = {
        {1, 2, Qt::Key_Return, 1, 3}, {1, 3, Qt::Key_Enter, 1, 5},  // the hidden column 4 is skipped
        {1, 6, Qt::Key_Return, 2, 1}, {4, 6, Qt::Key_Return, 1, 1}, // from the last row to row 1
        {2, 0, Qt::Key_Return, 2, 0},                               // not a data cell: consumed, no move
    };
    for (const Step& s : steps) {
        grid->setCurrentIndex(Index(s.row, s.column));
        QTest::keyClick(grid.get(), static_cast<Qt::Key>(s.key));
        EXPECT_EQ(grid->currentIndex(), Index(s.to_row, s.to_column)) << s.row << "," << s.column;
    }
    EXPECT_FALSE(grid->Jump_Next_Field(Qt::Key_Tab));
}

TEST_F(Rule_Grid_Widget, EnterInAnOpenEditorCommitsAndMovesOn) {
    ws.state.Jump_Field_Enabled = true;
    grid->Set_Current_Cell(2, 2);
    grid->edit(Index(2, 2));
    auto* line = grid->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("0x10 ");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(Cell(2, 2), "0x10 ");
    EXPECT_EQ(grid->currentIndex(), Index(2, 3));
}

TEST_F(Rule_Grid_Widget, AutoSizeOnlyWithTheOptionAndOnlyOnTheHeader) {
    grid->Model().setData(Index(3, 6), "a rather long description of this rule");
    const int before = grid->columnWidth(6);

    ws.state.Auto_Size_Enabled = false;
    emit grid->horizontalHeader()->sectionDoubleClicked(6);
    emit grid->horizontalHeader()->sectionHandleDoubleClicked(6);
    EXPECT_EQ(grid->columnWidth(6), before);

    ws.state.Auto_Size_Enabled = true;
    grid->Auto_Size_Column(2, 6); // a data cell
    EXPECT_EQ(grid->columnWidth(6), before);
    emit grid->horizontalHeader()->sectionDoubleClicked(6);
    // Wide enough for the text within the margins the style keeps in a cell, as
    // the cell is drawn (without the grid line).
    const QString text = "a rather long description of this rule";
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid.get()) + 1);
    const int room = grid->visualRect(Index(3, 6)).width() - margins;
    EXPECT_EQ(grid->fontMetrics().elidedText(text, Qt::ElideRight, room), text);
    EXPECT_LE(room, grid->fontMetrics().horizontalAdvance(text) + margins);
}

TEST_F(Rule_Grid_Widget, RowOperationsActOnTheModelAndTheFlagIsPerGrid) {
    grid->Model().Edit_Rows([](Rule_Rows& rows) {
        rows.Set_Row_Texts(1, {"Y", "1", "A", "", "N", "one"});
        rows.Set_Row_Texts(2, {"N", "2", "B", "", "Y", "two"});
    });
    grid->Grid_Copy_Row(1);
    EXPECT_TRUE(grid->Do_Copy());
    EXPECT_EQ(ws.state.Row_Clipboard, (QStringList{"Y", "1", "A", "", "N", "one"}));

    // Another grid (another window) has no copy of its own.
    Rule_Grid other(ws.state, tp.messages, Small_Setup());
    other.Grid_Paste_Row(1);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error);
    EXPECT_EQ(tp.messages.log[0].text, "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(other.Rows().Cell(1, 2), "");

    grid->Grid_Paste_Row(3); // unused row: no question
    EXPECT_EQ(grid->Rows().Row_Texts(3), ws.state.Row_Clipboard);
    const int steps = grid->Undo_Stack().count();
    tp.messages.answers = {false};
    grid->Grid_Delete_Row(1);
    EXPECT_EQ(tp.messages.log.back().text, "Are you sure to delete the Row number 1");
    EXPECT_EQ(grid->Rows().Cell(1, 6), "one");
    EXPECT_EQ(grid->Undo_Stack().count(), steps);
    tp.messages.answers = {true};
    grid->Grid_Delete_Row(1);
    EXPECT_EQ(tp.messages.log.back().kind, test::Message::Kind::Confirm);
    EXPECT_EQ(tp.messages.log.back().text, "Are you sure to delete the Row number 1");
    EXPECT_EQ(grid->Rows().Cell(1, 6), "two");
    grid->Grid_Insert_Row(1);
    EXPECT_EQ(grid->Rows().Row_Texts(1), (QStringList{"Y", "", "", "", "", ""}));
    EXPECT_EQ(grid->Rows().Cell(2, 6), "two");

    grid->Reset();
    EXPECT_FALSE(grid->Do_Copy());
    EXPECT_EQ(grid->Rows().Cell(2, 6), "");
}

// Insert Row and Delete Row move rows under the focus cell and the selection;
// those stay where they were, so that the next Insert Row or Delete Row acts
// on the same grid row.
TEST_F(Rule_Grid_Widget, RowOperationsLeaveTheFocusCellAndSelectionInPlace) {
    grid->Model().Edit_Rows([](Rule_Rows& rows) {
        for (int r = 1; r <= 4; ++r)
            rows.Set_Row_Texts(r, {"Y", QString::number(r), "A", "", "N", "row"});
    });
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "Insert Row" : "Delete Row");
        grid->Set_Current_Cell(2, 2);
        grid->selectionModel()->select(QItemSelection(Index(2, 2), Index(3, 3)),
                                       QItemSelectionModel::ClearAndSelect);
        tp.messages.answers = {true};
        if (insert)
            grid->Grid_Insert_Row(2);
        else
            grid->Grid_Delete_Row(2);
        EXPECT_EQ(grid->currentIndex(), Index(2, 2));
        QModelIndexList selected = grid->selectionModel()->selectedIndexes();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (QModelIndexList{Index(2, 2), Index(2, 3), Index(3, 2), Index(3, 3)}));
    }
    EXPECT_EQ(Cell(2, 2), "2"); // inserted, then deleted again
}

// Insert Row and Delete Row tell the grid which rows changed, and the grid
// draws those again. What the grid shows must be what drawing it anew shows:
// the rows in their new places, the numbers that stay, and the focus cell and
// selection that stay on their grid rows, also when scrolled or with an editor
// open.
TEST_F(Rule_Grid_Widget, ShownRowsAfterRowOperationsLookAsIfDrawnAnew) {
    grid->Set_Row_Count(30);
    grid->Model().Edit_Rows([](Rule_Rows& rows) {
        for (int r = 1; r <= rows.Row_Count(); ++r)
            rows.Set_Row_Texts(r, {r % 3 ? "Y" : "N", QString("key %1").arg(r), r % 2 ? "A" : "B", "",
                                   r % 4 ? "N" : "Y", QString("rule %1").arg(r)});
    });
    grid->resize(600, 320);
    // The pixels on the screen once the updates asked for are drawn, and the
    // grid drawn anew.
    auto shown = [&] {
        EXPECT_TRUE(Painted(grid->viewport()));
        return grid->screen()->grabWindow(grid->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto drawn_anew = [&] { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(shown(), drawn_anew());
    ASSERT_GT(grid->rowAt(grid->viewport()->height() - 1), 6); // the rows moved are on the screen

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps{{"Insert Row", [&] { grid->Grid_Insert_Row(3); }},
                                  {"Delete Row", [&] { grid->Grid_Delete_Row(3); }},
                                  {"Insert Row + Delete Row",
                                   [&] {
                                       grid->Grid_Insert_Row(4);
                                       grid->Grid_Delete_Row(4);
                                   }},
                                  {"Undo", [&] { grid->Undo(); }},
                                  {"Redo", [&] { grid->Redo(); }},
                                  {"Delete Row above the shown rows",
                                   [&] {
                                       grid->scrollTo(Index(12, 1), QAbstractItemView::PositionAtTop);
                                       grid->Grid_Delete_Row(2);
                                   }},
                                  {"Insert Row with an editor open",
                                   [&] {
                                       grid->scrollTo(Index(1, 1), QAbstractItemView::PositionAtTop);
                                       grid->edit(Index(3, 2));
                                       QLineEdit* editor = grid->findChild<QLineEdit*>();
                                       ASSERT_TRUE(editor);
                                       ASSERT_TRUE(Painted(editor));
                                       editor->setText(QStringLiteral("typed"));
                                       grid->Grid_Insert_Row(3);
                                   }},
                                  {"Delete Row scrolled sideways", [&] {
                                       // Column N partly shown: its numbers still stay.
                                       grid->resize(250, 320);
                                       grid->horizontalScrollBar()->setValue(30);
                                       // Drawn whole again: the view's own sideways
                                       // scroll may differ from a fresh drawing by
                                       // a shade at a selection's corner.
                                       grid->viewport()->update();
                                       ASSERT_TRUE(Painted(grid->viewport()));
                                       grid->Grid_Delete_Row(3);
                                   }}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        grid->Set_Current_Cell(3, 2);
        grid->selectionModel()->select(QItemSelection(Index(2, 2), Index(4, 3)),
                                       QItemSelectionModel::ClearAndSelect);
        grid->viewport()->update(); // each step starts from a screen drawn whole
        shown();
        tp.messages.answers = {true};
        step.run();
        EXPECT_EQ(shown(), drawn_anew());
    }
}

TEST_F(Rule_Grid_Widget, ClickOnNumberSelectsTheRowWhereTheGridAsksForIt) {
    Rule_Grid_Setup setup = Small_Setup(0);
    setup.select_row_on_number_click = true;
    Rule_Grid lora(ws.state, tp.messages, setup);
    lora.resize(600, 200);
    lora.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lora));
    const QModelIndex n3 = lora.Model().index(2, 0);
    QTest::mouseClick(lora.viewport(), Qt::LeftButton, {}, lora.visualRect(n3).center());
    EXPECT_EQ(lora.Current_Row(), 3);
    // Every data cell of row 3, the hidden one included (column N is fixed).
    EXPECT_EQ(lora.selectionModel()->selectedIndexes().size(), 6);
    for (const QModelIndex& i : lora.selectionModel()->selectedIndexes())
        EXPECT_EQ(i.row(), 2);

    // Without the option a click on N selects no row.
    grid->Set_Current_Cell(1, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Center(3, 0));
    EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(Rule_Grid_Widget, ModelKeepsItsStructureThroughRowCountAndRowChanges) {
    // The fixture's model tester checks each signal; the counts follow.
    Rule_Table_Model& m = grid->Model();
    m.Set_Row_Count(7);
    EXPECT_EQ(m.rowCount(), 7);
    m.Set_Row_Count(2);
    EXPECT_EQ(m.rowCount(), 2);
    m.Set_Row_Count(0);
    EXPECT_EQ(m.rowCount(), 0);
    m.Reset_Rows();

    Rule_Rows narrower(Column_Table(3), 5);
    narrower.Set_Row_Texts(1, {"Y", "7"});
    m.Set_Rows(narrower);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.columnCount(), 7);
    EXPECT_EQ(grid->Rows().Cell(1, 2), "7");
    EXPECT_TRUE(m.setData(Index(5, 6), "last"));
    EXPECT_FALSE(m.setData(Index(5, 0), "9")); // the row number is not data
    m.Reset_Rows();
    EXPECT_EQ(grid->Rows().Cell(5, 6), "");
}

} // namespace
} // namespace sw
