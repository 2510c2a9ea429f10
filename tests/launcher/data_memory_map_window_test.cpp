// The Data Memory Map window over the fixture configuration "plant", with the
// real rule windows behind its findings.
#include "image/data_memory_picture.h"
#include "launcher/data_memory_map_window.h"
#include "rules/can_receive_window.h"
#include "rules/can_send_document.h"
#include "rules/can_transmit_window.h"
#include "rules/lora_access_document.h"
#include "rules/lora_access_window.h"
#include "rules/rule_grid.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sw::test {
namespace {

// Fixture for the Data Memory Map window: builds project "Plant" from the fixture configuration,
// creates the map window with the three real rule windows as its Qt children, and keeps the
// findings list for the tests.
class Map_Window : public ::testing::Test {
  protected:
    // The rule windows are created with the map window as their parent, so deleting the map window
    // through the unique_ptr deletes them too; the raw pointers need no cleanup.
    void SetUp() override {
        ws.Make_Project(QStringLiteral("Plant"));
        // Each of the four documents is copied from test data under cli/plant/ into
        // PROJECTS/Plant/ under the same file name, before any window reads them.
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ws.Write(QStringLiteral("PROJECTS/Plant/") + n, Test_Data(QStringLiteral("cli/plant/") + n));
        }
        window = std::make_unique<TFData_Memory_Map>(ws.state, tp.platform);
        lora = new TFLoRa_Set_Access(ws.state, tp.platform, window.get());
        receive = new TFReceiveCAN(ws.state, tp.platform, window.get());
        transmit = new TFTransmitCAN(ws.state, tp.platform, window.get());
        // The tests below expect double-clicking a finding to open one of these three windows.
        window->Set_Rule_Windows(lora, receive, transmit);
        window->show();
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs
        // against an unexposed window or a null list.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list = window->findChild<QListWidget*>(QStringLiteral("LB_Findings"));
        ASSERT_NE(list, nullptr);
    }

    // Returns the finding texts in list order. An empty list gives an empty QStringList, so tests
    // can compare the whole list at once.
    QStringList Listed() const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Double-clicks finding `index` and runs `inside` in the rule window it opens.
    void Open_Finding(int index, std::function<void(QWidget* modal)> inside) {
        // Written by the zero-delay timer and read after the double-click. It stays false if no
        // event loop ran the timer during the call.
        bool ran = false;
        // A zero-delay timer fires only once an event loop runs. Here that is the modal loop
        // started by the double-click, so `inside` sees the opened rule window. Closing it then
        // ends that loop and lets the double-click return.
        QTimer::singleShot(0, window.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ran = true;
            inside(modal);
            if (modal) modal->close();
        });
        // Backstop: after 5 s, any modal widget still open is closed, so a rule window that never
        // closed cannot hang the test.
        QTimer::singleShot(5000, window.get(), [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        // The item is scrolled into view first, so its rectangle lies inside the viewport.
        // visualItemRect gives viewport coordinates, which is why the clicks go to viewport().
        list->scrollToItem(list->item(index));
        const QRect at = list->visualItemRect(list->item(index));
        // As a user double-clicks: press, release, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
        EXPECT_TRUE(ran);
    }

    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFData_Memory_Map> window;
    TFLoRa_Set_Access* lora = nullptr;
    TFReceiveCAN* receive = nullptr;
    TFTransmitCAN* transmit = nullptr;
    QListWidget* list = nullptr;
};

// With the fixture configuration, three positions are read but never written. Position info lists
// every user of a position, separated by "; ".
TEST_F(Map_Window, ListsTheFindingsAndTellsWhoUsesAPosition) {
    EXPECT_EQ(Listed(),
              QStringList({QStringLiteral("Read but never written at 3: uplink rule row 0"),
                           QStringLiteral("Read but never written at 18-58: uplink rule row 2"),
                           QStringLiteral("Read but never written at 200: transmit frame row 2, Byte1")}));
    EXPECT_EQ(window->Position_Info(100),
              QStringLiteral("Position 100: downlink rule row 0; transmit frame row 1, Byte1"));
    EXPECT_EQ(window->Position_Info(5), QStringLiteral("Position 5: no rule uses it."));

    // Refresh reads the saved documents again.
    ws.Write(QStringLiteral("PROJECTS/Plant/CAN_Send_Frames.xml"), QByteArray("<Transmit_Frames/>"));
    // Replacing the transmit frames and the LoRaWAN rules with empty documents removes every
    // reader. The receive frames' writes then become the only findings, now of the "written but
    // never read" kind.
    ws.Write(QStringLiteral("PROJECTS/Plant/LoRaWAN_SetAccess.xml"),
             QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"));
    // The findings change only after Refresh; the button reads the saved documents again.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Btn_Refresh")), Qt::LeftButton);
    EXPECT_EQ(Listed(),
              QStringList({QStringLiteral("Written but never read at 0-2: receive frame row 1"),
                           QStringLiteral("Written but never read at 10-17: receive frame row 3")}));
}

// With the configuration's CAN database, a frame byte names the signals it
// carries; a database that cannot be read is named once after the findings.
TEST_F(Map_Window, NamesTheSignalsOfTheConfigurationsCanDatabase) {
    // In the DBC text, Speed is big-endian (@0) from start bit 7, so Byte1 of the frame at
    // position 10 holds its bits 8–15. Flag at bit 16, little-endian, is bit 0 of Byte3 (position
    // 12). Byte4 at position 13 carries no signal. Target, little-endian from bit 0, puts bits 0–7
    // in Byte1 of the transmit frame at position 100.
    ws.Write(QStringLiteral("PROJECTS/Plant/CAN.dbc"),
             QByteArray("BO_ 385 PDO1: 8 Drive\n"
                        " SG_ Speed : 7|16@0+ (0.125,0) [0|0] \"rpm\" GW\n"
                        " SG_ Flag : 16|1@1+ (1,0) [0|1] \"\" GW\n"
                        "BO_ 513 Setpoint: 2 GW\n"
                        " SG_ Target : 0|16@1- (0.5,0) [0|0] \"bar\" Drive\n"
                        // Same number, other identifier length: not the receive frame 0x181.
                        "BO_ 2147484033 Other: 8 GW\n"
                        " SG_ Wrong : 0|8@1+ (1,0) [0|0] \"\" GW\n"));
    // Called directly rather than through Btn_Refresh; the database is read only when the map is
    // made again.
    window->Refresh();
    EXPECT_EQ(window->Position_Info(10), QStringLiteral("Position 10: receive frame row 3, Byte1 — Speed, "
                                                        "bits 8–15 of 16, 0.125 rpm/bit; uplink rule row 2"));
    EXPECT_EQ(window->Position_Info(12),
              QStringLiteral(
                  "Position 12: receive frame row 3, Byte3 — Flag, bit 0 of 1, 1/bit; uplink rule row 2"));
    EXPECT_EQ(window->Position_Info(13),
              QStringLiteral("Position 13: receive frame row 3, Byte4; uplink rule row 2"));
    EXPECT_EQ(window->Position_Info(100),
              QStringLiteral("Position 100: downlink rule row 0; transmit frame row 1, Byte1 — Target, bits "
                             "0–7 of 16, 0.5 bar/bit"));
    // Kept so the broken database can be checked to add exactly one line after these same
    // findings.
    const QStringList findings = Listed();

    // The message line lacks the colon after its name, so the file cannot be parsed. Signal names
    // vanish from Position_Info, while the byte and rule users remain.
    ws.Write(QStringLiteral("PROJECTS/Plant/CAN.dbc"), QByteArray("BO_ 385 PDO1 8 Drive\n"));
    window->Refresh();
    EXPECT_EQ(window->Position_Info(10),
              QStringLiteral("Position 10: receive frame row 3, Byte1; uplink rule row 2"));
    const QStringList listed = Listed();
    ASSERT_EQ(listed.size(), findings.size() + 1);
    EXPECT_TRUE(
        listed.back().startsWith(QStringLiteral("The CAN database of the configuration is not used: \"")));
    EXPECT_TRUE(listed.back().contains(QStringLiteral("CAN.dbc\", line 1: a message reads")));
}

// Clicking a column of the picture puts that position's Position_Info text in L_Info; the first
// and last columns are checked.
TEST_F(Map_Window, ClickingAColumnTellsWhoUsesItsPosition) {
    auto* picture = window->findChild<QWidget*>(QStringLiteral("Map_Picture"));
    auto* info = window->findChild<QLabel*>(QStringLiteral("L_Info"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(info, nullptr);
    const Data_Memory_Map& map = window->Map();
    const Map_Picture_Layout layout = Lay_Out_Map(map);
    ASSERT_GE(map.positions.size(), 2u);
    // Four pixels below the receive lane's top, so the click lands inside that lane, not on its
    // border.
    const int lane_y = layout.Lane_Top(Map_Lane::Receive) + 4;
    for (std::size_t i : {std::size_t{0}, map.positions.size() - 1}) {
        // Two pixels right of a column's left edge stays inside column i, whatever the column
        // width.
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(layout.column_x[i] + 2, lane_y));
        EXPECT_EQ(info->text(), window->Position_Info(map.positions[i].position)) << i;
    }
    // Over the lane captions no position is under the mouse.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(Map_Picture_Layout::Margin + 2, lane_y));
    EXPECT_EQ(info->text(), ws.state.Txt(Map_Window_Entry::Point_Hint));
}

// Finding 2 is the transmit-frame finding and finding 1 the uplink-rule finding from the first
// test. Each must open its own window with the cursor on the column that finding is about.
TEST_F(Map_Window, DoubleClickOpensTheRuleWindowAtTheRow) {
    Open_Finding(2, [this](QWidget* modal) {
        EXPECT_EQ(modal, transmit);
        const QModelIndex at = transmit->Grids().front()->currentIndex();
        EXPECT_EQ(at.row() + 1, 2);
        EXPECT_EQ(at.column(), CAN_Send::Byte1);
    });
    Open_Finding(1, [this](QWidget* modal) {
        EXPECT_EQ(modal, lora);
        const QModelIndex at = lora->Grids().front()->currentIndex();
        EXPECT_EQ(at.row() + 1, 3);
        EXPECT_EQ(at.column(), LoRa_Access::Up::StartByte);
    });
}

// With the transmit frames emptied, the downlink rule at position 100 is the last finding. Opening
// it must switch the LoRaWAN window to its second grid, which must be visible.
TEST_F(Map_Window, ADownlinkFindingTurnsToTheDownlinkGrid) {
    ws.Write(QStringLiteral("PROJECTS/Plant/CAN_Send_Frames.xml"), QByteArray("<Transmit_Frames/>"));
    window->Refresh();
    ASSERT_TRUE(Listed().last().contains(QStringLiteral("downlink rule row 0")));
    Open_Finding(list->count() - 1, [this](QWidget* modal) {
        EXPECT_EQ(modal, lora);
        Rule_Grid* downlink = lora->Grids().at(1);
        EXPECT_TRUE(downlink->isVisible());
        EXPECT_EQ(downlink->currentIndex().row() + 1, 1);
    });
}

// Opened from a rule window, the map returns to it at the finding's row.
TEST_F(Map_Window, FromARuleWindowReturnsToItAtTheRow) {
    // A counter stands in for the opener, so clicking the rules window's button can be counted
    // without opening another map.
    int opened = 0;
    lora->Set_Memory_Map_Opener([&opened] { ++opened; });
    lora->show();
    auto* button = lora->findChild<QPushButton*>(QStringLiteral("Btn_Memory_Map"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), ws.state.Txt(10516)); // "Data Memory Map"
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // Ensure_Built makes sure the receive window's widgets exist before findChild. With no opener
    // set, its button must stay hidden; isVisibleTo checks this without showing the window.
    receive->Ensure_Built();
    EXPECT_FALSE(receive->findChild<QPushButton*>(QStringLiteral("Btn_Memory_Map"))->isVisibleTo(receive));

    // Here the LoRaWAN window is already shown and not modal. Opening finding 1 hides the map and
    // moves that window's cursor, with no modal loop to wait for.
    window->Open_Finding(1);
    EXPECT_FALSE(window->isVisible());
    const QModelIndex at = lora->Grids().front()->currentIndex();
    EXPECT_EQ(at.row() + 1, 3);
    EXPECT_EQ(at.column(), LoRa_Access::Up::StartByte);
    lora->hide();
}

TEST_F(Map_Window, ExportsPngAndSvg) {
    EXPECT_EQ(window->Suggested_Picture_Path(QStringLiteral("png")),
              ws.File(QStringLiteral("PROJECTS/Plant/Plant-map.png")));
    const QString png = ws.File(QStringLiteral("map.png"));
    const QString svg = ws.File(QStringLiteral("map.svg"));
    // The PNG size must match the layout computed with the export caption, since the exported
    // picture includes title, legend and finding lines.
    ASSERT_TRUE(window->Export_Png(png).Ok());
    ASSERT_TRUE(window->Export_Svg(svg).Ok());
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 56 * 14);
    // The picture carries its caption: something is drawn in the title's band
    // and on the line of each finding.
    const Map_Caption caption = Map_Export_Caption(window->Map(), ws.state.Project_Name, ws.state.Lang);
    const Map_Picture_Layout layout = Lay_Out_Map(window->Map(), &caption);
    EXPECT_EQ(image.size(), QSize(layout.width, layout.height));
    // True if any pixel in rows top to top + height − 1, across the full width, is not pure white.
    const auto inked = [&image](int top, int height) {
        for (int y = top; y < top + height; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(layout.title_top, Map_Picture_Layout::Title_Height));
    EXPECT_TRUE(inked(layout.legend_top, Map_Picture_Layout::Text_Line));
    // Without findings the loop below would check nothing, so at least one caption finding is
    // required.
    ASSERT_FALSE(caption.findings.isEmpty());
    for (int i = 0; i < caption.findings.size(); ++i)
        EXPECT_TRUE(inked(layout.Finding_Line_Top(i), Map_Picture_Layout::Text_Line)) << i;
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<svg"));
    // A folder that does not exist makes the SVG write fail. The returned Status carries the
    // failure, and its message must name the file.
    const Status failed = window->Export_Svg(ws.File(QStringLiteral("no/such/folder/map.svg")));
    ASSERT_FALSE(failed.Ok());
    // The writer's own failure, naming the file and the cause.
    EXPECT_TRUE(ws.state.Lang.Message(failed.Failure()).contains(QStringLiteral("map.svg")));
}

TEST_F(Map_Window, AnUnusableDocumentIsNamedAndListsNothing) {
    // A truncated receive document makes the whole map fail. The list stays empty and L_Info
    // explains why instead of showing partial findings.
    ws.Write(QStringLiteral("PROJECTS/Plant/CAN_Rec_Frames.xml"), QByteArray("<Receive_Frames><row"));
    window->Refresh();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("L_Info"))
                    ->text()
                    .startsWith(QStringLiteral("The data memory map cannot be made")));
}

} // namespace
} // namespace sw::test
