// The Airtime window and the line of the LoRaWAN rules window for the edited
// uplink row, wired as the window factory wires them.
#include "airtime/airtime_chart.h"
#include "launcher/airtime_window.h"
#include "launcher/window_factory.h"
#include "rules/lora_access_document.h"
#include "rules/lora_access_window.h"
#include "rules/rule_grid.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sw::test {
namespace {

// EU868 at DR5 (SF7/125 kHz): a 1-byte rule is a 16-byte frame of 51.456 ms.
constexpr const char* Eu868_Dr5 = "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>"
                                  "<LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>"
                                  "<LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"
                                  "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>";
// Rule 0 every 30 s, rule 1 every 10 s at SF7; rule 2 on change; rule 3 off.
constexpr const char* Rules =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
    R"(<row Enable="Y" StartByte="0" NumByte="1" OnChange="N" OnCMD="N" OnTimer="Y" Time="30" FPort="1"/>)"
    R"(<row Enable="Y" StartByte="1" NumByte="10" OnChange="N" OnCMD="N" OnTimer="Y" Time="10" FPort="2"/>)"
    R"(<row Enable="Y" StartByte="50" NumByte="4" OnChange="Y" OnCMD="N" OnTimer="N" Time="" FPort="3"/>)"
    R"(<row Enable="N" StartByte="60" NumByte="4" OnChange="N" OnCMD="N" OnTimer="Y" Time="60" FPort="4"/>)"
    "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

class Airtime_Window : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.Make_Project(QStringLiteral("Plant"));
        ws.Write(QStringLiteral("PROJECTS/Plant/ParGen.xml"), Eu868_Dr5);
        ws.Write(QStringLiteral("PROJECTS/Plant/LoRaWAN_SetAccess.xml"), Rules);
        window = std::make_unique<TFAirtime>(ws.state, tp.platform);
        lora = new TFLoRa_Set_Access(ws.state, tp.platform, window.get());
        Connect_Airtime(*window, *lora, ws.state);
    }

    QString Line() const { return lora->findChild<QLabel*>(QStringLiteral("L_Airtime"))->text(); }

    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFAirtime> window;
    TFLoRa_Set_Access* lora = nullptr;
};

TEST_F(Airtime_Window, ShowsTableChartAndFindingsOfTheSavedRules) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto* table = window->findChild<QTableView*>(QStringLiteral("TV_Rules"));
    const auto* model = qobject_cast<const QStandardItemModel*>(table->model());
    ASSERT_EQ(model->rowCount(), 3); // the rule that is not enabled sends nothing
    EXPECT_EQ(model->item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(model->item(0, 4)->text(), QStringLiteral("51.456"));
    EXPECT_EQ(model->item(0, 6)->text(), QStringLiteral("2880.0")); // uplinks a day
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("L_Summary"))
                    ->text()
                    .startsWith(QStringLiteral("Band EU868, data rate 5 (LoRa SF7/125 kHz)")));

    // One bar per timer rule and one for both, against the 864 s duty-cycle line.
    int bars = 0;
    for (const Chart_Shape& s : Draw_Airtime_Chart(window->Report(), ws.state.Lang).shapes)
        if (!s.tip.isEmpty()) ++bars;
    EXPECT_EQ(bars, 3);
    const auto* findings = window->findChild<QListWidget*>(QStringLiteral("LB_Findings"));
    EXPECT_EQ(findings->item(0)->text(), QStringLiteral("No findings."));

    // Counting the fair use: rule 1 alone sends 8640 frames of 61.696 ms, far
    // over 30 s a day.
    window->findChild<QCheckBox*>(QStringLiteral("CB_Fair_Use"))->click();
    EXPECT_EQ(window->Policy(), Airtime_Policy::TTN);
    ASSERT_GE(findings->count(), 1);
    EXPECT_TRUE(findings->item(0)->text().startsWith(QStringLiteral("over budget: The timer uplinks take")))
        << findings->item(0)->text().toStdString();
    EXPECT_EQ(window->Report().fair_use_budget_s, 30.0);
}

TEST_F(Airtime_Window, ExportsTheChartWithItsCaption) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->Suggested_Picture_Path(QStringLiteral("png")),
              ws.File(QStringLiteral("PROJECTS/Plant/Plant-airtime.png")));
    const QString png = ws.File(QStringLiteral("chart.png"));
    const QString svg = ws.File(QStringLiteral("chart.svg"));
    ASSERT_TRUE(window->Export_Png(png).Ok());
    ASSERT_TRUE(window->Export_Svg(svg).Ok());
    const QImage image(png);
    const Airtime_Chart_Caption caption =
        Airtime_Export_Caption(window->Report(), ws.state.Project_Name, ws.state.Lang);
    const Airtime_Chart chart = Draw_Airtime_Chart(window->Report(), ws.state.Lang, &caption);
    EXPECT_EQ(image.size(), QSize(chart.width, chart.height));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("Plant: airtime"));
    EXPECT_TRUE(text.contains("864.0 s a day: the 1 % duty cycle of band EU868"));
    EXPECT_TRUE(text.contains("No findings."));
}

TEST_F(Airtime_Window, RulesWindowLineFollowsNumberByteAsItIsTyped) {
    lora->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lora));
    Rule_Grid* grid = lora->ACG_LoRa_Uplink;
    // Row 1 (rule 0): a timer of 30 s with 1 byte.
    grid->Set_Current_Cell(1, LoRa_Access::Up::NumByte);
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Uplink rule 0: 1 bytes of data in a frame of 16 bytes. "
                                                 "51.456 ms on air at data rate 5.\n"
                                                 "Every 30 s: 2880.0 uplinks and 148.2 s of airtime a day; "
                                                 "17.2 % of the 864.0 s a day")))
        << Line().toStdString();

    // Typing a new Number Byte: the line follows each key, before the cell
    // takes the text.
    grid->edit(grid->currentIndex());
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Uplink rule 0: 2 bytes of data in a frame of 17 bytes.")))
        << Line().toStdString();
    QTest::keyClicks(editor, QStringLiteral("0"));
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Uplink rule 0: 20 bytes of data in a frame of 35 bytes. "
                                                 "77.056 ms on air")))
        << Line().toStdString();
    EXPECT_EQ(grid->Rows().Cell(1, LoRa_Access::Up::NumByte), QStringLiteral("1"));
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_EQ(Line(),
              QStringLiteral("Uplink rule 0: its Number Byte is not a whole number, so its time on air "
                             "is not known."));
    grid->Discard_Editing();

    // A rule that is not enabled is costed as if it were; the downlink tab has no line.
    grid->Set_Current_Cell(4, LoRa_Access::Up::NumByte);
    EXPECT_TRUE(Line().endsWith(QStringLiteral("Not enabled: costed as if it were.")))
        << Line().toStdString();
    lora->PC_LoRa->setCurrentIndex(1);
    EXPECT_FALSE(lora->findChild<QLabel*>(QStringLiteral("L_Airtime"))->isVisible());
}

TEST_F(Airtime_Window, AFindingOpensItsRuleInTheRulesWindow) {
    ws.Write(QStringLiteral("PROJECTS/Plant/ParGen.xml"),
             QByteArray(Eu868_Dr5).replace("5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
                                           "0 -\tLoRa: SF12/125kHz 250 [bit/s]"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // At SF12 both timer rules send more often than the duty cycle allows;
    // the finding about rule 1 opens grid row 2.
    const std::vector<Airtime_Finding>& found = window->Report().findings;
    const auto rule_1 = std::find_if(found.begin(), found.end(),
                                     [](const Airtime_Finding& f) { return f.rows == std::vector<int>{1}; });
    ASSERT_NE(rule_1, found.end());
    int row = 0;
    QTimer::singleShot(0, window.get(), [&] {
        if (QApplication::activeModalWidget() == lora) row = lora->ACG_LoRa_Uplink->Current_Row();
        lora->close();
    });
    window->Open_Finding(static_cast<int>(rule_1 - found.begin()));
    EXPECT_EQ(row, 2);
}

} // namespace
} // namespace sw::test
