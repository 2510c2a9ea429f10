// The chart of the radio budget and the line the LoRaWAN rules window shows
// for the uplink rule being edited.
#include "airtime/airtime_chart.h"
#include "airtime/airtime_texts.h"
#include "comm_params/radio_tables.h"
#include "rules/lora_access_document.h"

#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sw {
namespace {

// Same helper as in the budget test: a timer rule with the third flag set and the given period.
Uplink_Rule Timer(int row, int num_byte, std::int64_t period_s) {
    return {row, num_byte, false, false, true, period_s};
}

// Only boxes with a tooltip count as bars, so other boxes in the chart are skipped. The pointers
// point into chart.shapes and must not outlive the chart.
std::vector<const Chart_Shape*> Bars(const Airtime_Chart& chart) {
    std::vector<const Chart_Shape*> bars;
    for (const Chart_Shape& s : chart.shapes)
        if (s.kind == Chart_Shape::Kind::Box && !s.tip.isEmpty()) bars.push_back(&s);
    return bars;
}

// First dashed line of that colour. Nullptr when there is none, which lets a test check that a
// budget line is absent.
const Chart_Shape* Dashed(const Airtime_Chart& chart, Chart_Colour colour) {
    for (const Chart_Shape& s : chart.shapes)
        if (s.kind == Chart_Shape::Kind::Line && s.dashed && s.colour == colour) return &s;
    return nullptr;
}

// The texts in drawing order, used to look for messages and labels.
QStringList Texts(const Airtime_Chart& chart) {
    QStringList texts;
    for (const Chart_Shape& s : chart.shapes)
        if (s.kind == Chart_Shape::Kind::Text) texts << s.text;
    return texts;
}

// At DR5, 10 bytes every 10 s is 8640 frames of 61.696 ms, or 533.1 s. Together with 148.2 s that
// makes 681.2 s. That is over 30 s but under 864 s.
TEST(Airtime_Chart, BarsAndBudgetLinesShareOneScale) {
    // EU868 DR5: 1 byte every 30 s is 148.2 s a day, 10 bytes every 10 s 533.1 s;
    // under The Things Network's 30 s both are over budget, under the 864 s duty cycle neither.
    const Airtime_Report report = Compute_Airtime(QStringLiteral("EU868"), 5, false,
                                                  {Timer(0, 1, 30), Timer(1, 10, 10)}, Airtime_Policy::TTN);
    const Airtime_Chart chart = Draw_Airtime_Chart(report, test::English());
    const std::vector<const Chart_Shape*> bars = Bars(chart);
    // One bar per rule in report order, then the total bar last.
    ASSERT_EQ(bars.size(), 3u); // each rule, then both
    EXPECT_EQ(bars[0]->tip, QStringLiteral("Rule 0: 148.2 s"));
    EXPECT_EQ(bars[2]->tip, QStringLiteral("All timer rules: 681.2 s"));
    const int left = bars[0]->rect.left();
    // Maps seconds to an x position using bar 0's width per its airtime, so every bar and line
    // must share one linear scale starting at bar 0's left edge.
    const auto x_of = [&](double seconds) {
        return left + bars[0]->rect.width() * seconds / report.rules[0].airtime_per_day_s;
    };
    // QRect::right() is left + width − 1, so the + 1 gives the bar's end. The 1.5 px allowance
    // covers rounding to whole pixels.
    EXPECT_NEAR(bars[1]->rect.right() + 1, x_of(report.rules[1].airtime_per_day_s), 1.5);
    EXPECT_NEAR(bars[2]->rect.right() + 1, x_of(report.timer_airtime_per_day_s), 1.5);
    const Chart_Shape* duty = Dashed(chart, Chart_Colour::Duty_Cycle);
    const Chart_Shape* fair = Dashed(chart, Chart_Colour::Fair_Use);
    ASSERT_TRUE(duty && fair);
    EXPECT_NEAR(duty->rect.left(), x_of(864), 1.5);
    // The fair-use line sits at 30 s, and its x position is found the same way as the bars'.
    EXPECT_NEAR(fair->rect.left(), x_of(30), 1.5);
    // Over the smaller budget, a bar is drawn as over budget.
    for (const Chart_Shape* bar : bars)
        EXPECT_EQ(bar->colour, Chart_Colour::Bar_Over);
    // 864.0 = 1 % of 86400 s; the label names the band.
    EXPECT_TRUE(Texts(chart).contains(QStringLiteral("864.0 s a day: the 1 % duty cycle of band EU868")));

    // Without the policy the duty cycle alone: no bar is over it.
    const Airtime_Report band_only = Compute_Airtime(
        QStringLiteral("EU868"), 5, false, {Timer(0, 1, 30), Timer(1, 10, 10)}, Airtime_Policy::None);
    const Airtime_Chart band_chart = Draw_Airtime_Chart(band_only, test::English());
    // 681.2 s is under 864 s, so with only the duty cycle no bar takes the over-budget colour.
    for (const Chart_Shape* bar : Bars(band_chart))
        EXPECT_EQ(bar->colour, Chart_Colour::Bar);
}

TEST(Airtime_Chart, SaysWhyNothingIsDrawn) {
    struct Case {
        const char* band;
        int data_rate;
        std::vector<Uplink_Rule> rules;
        const char* text;
    };
    // A rule whose only flag is the change flag still leaves no timer rules. EU868 has no data
    // rate 15, so its time on air is unknown.
    const Case cases[] = {
        {"EU868", 5, {}, "No timer rules: nothing is sent on a schedule."},
        {"EU868", 5, {{0, 4, true, false, false, 30}}, "No timer rules: nothing is sent on a schedule."},
        {"EU868", 15, {Timer(0, 1, 30)}, "The time on air is not known: nothing is drawn."},
    };
    for (const Case& c : cases) {
        const Airtime_Report report =
            Compute_Airtime(QString::fromLatin1(c.band), c.data_rate, false, c.rules, Airtime_Policy::None);
        const Airtime_Chart chart = Draw_Airtime_Chart(report, test::English());
        EXPECT_TRUE(Bars(chart).empty());
        EXPECT_TRUE(Texts(chart).contains(QString::fromLatin1(c.text))) << c.text;
    }
    // A band without a duty cycle has no budget line.
    const Airtime_Report us =
        Compute_Airtime(QStringLiteral("US915"), 3, false, {Timer(0, 1, 30)}, Airtime_Policy::None);
    // US915 has no duty cycle, so no duty-cycle line is drawn, even though the rule itself is
    // costed.
    EXPECT_EQ(Dashed(Draw_Airtime_Chart(us, test::English()), Chart_Colour::Duty_Cycle), nullptr);
}

TEST(Airtime_Chart, ExportedSvgIsWellFormedAndCarriesItsCaption) {
    const Airtime_Report report =
        Compute_Airtime(QStringLiteral("EU868"), 0, false, {Timer(0, 1, 30)}, Airtime_Policy::None);
    // The name contains <, & and quotes, so the exported SVG must escape them. The reader must
    // parse the file and give the text back exactly.
    const Airtime_Chart_Caption caption =
        Airtime_Export_Caption(report, QStringLiteral("Plant <1> & \"2\""), test::English());
    const Airtime_Chart chart = Draw_Airtime_Chart(report, test::English(), &caption);
    const QByteArray svg = Airtime_Chart_Svg(chart);
    QXmlStreamReader reader(svg);
    QStringList texts;
    int rects = 0;
    // Counts every rect element and collects every text element in document order. The first text
    // collected is the caption title.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            texts << reader.readElementText();
        if (reader.isStartElement() && reader.name() == QLatin1String("rect")) ++rects;
    }
    // An escaping error or other bad XML stops the test here before any count is compared.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Every Box shape, with or without a tooltip, must become exactly one rect.
    EXPECT_EQ(rects, static_cast<int>(
                         std::count_if(chart.shapes.begin(), chart.shapes.end(), [](const Chart_Shape& s) {
                             return s.kind == Chart_Shape::Kind::Box;
                         })));
    EXPECT_EQ(texts.front(), QStringLiteral("Plant <1> & \"2\": airtime"));
    // The finding (SF12: 1318.912 ms, a wait of 130.6 s after each frame of a
    // 30 s timer) is in the caption, broken into lines within the chart's width.
    const QString joined = texts.join(u' ');
    EXPECT_TRUE(
        joined.contains(QStringLiteral("warning: Uplink rule 0: its timer period of 30.0 s is shorter "
                                       "than the 130.6 s")))
        << joined.toStdString();
    // Wrapping must keep every text inside the chart's width.
    for (const Chart_Shape& s : chart.shapes) {
        if (s.kind == Chart_Shape::Kind::Text) {
            EXPECT_LE(s.rect.right(), chart.width) << s.text.toStdString();
        }
    }
}

// The line for a row of an EU868 DR5 configuration whose rule 0 sends 1 byte
// every 30 s and rule 1 10 bytes on a change.
TEST(Uplink_Row_Airtime, TellsTheRowsFrameTimeAndShareOfTheBudget) {
    Airtime_Inputs in;
    // The band is set by its index in Band_Names, and the data rate is given as the stored list
    // text, so Uplink_Row_Airtime must parse both the way the windows store them.
    in.values = Par_Gen_Defaults();
    in.values.RF_Band = static_cast<int>(Band_Names().indexOf(QStringLiteral("EU868")));
    in.stored_data_rate = QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]");
    in.values.Adaptive_DataRate = false;
    in.rules = New_LoRa_Access_Rules(LoRa_Data_Rows(false));
    const auto set = [&](int row, const QStringList& cells) {
        // Cells are filled in the listed column order. A shorter list, such as the one for row 4,
        // leaves the rest of that row unset.
        in.rules.uplink.Set_Row_Texts(row, cells); // Enable, Start, Num, Change, CMD, Timer, Time
    };
    set(1, {"Y", "0", "1", "N", "N", "Y", "30"});
    set(2, {"Y", "1", "10", "Y", "N", "N", ""});
    set(3, {"N", "20", "4", "N", "N", "Y", "60"});
    set(4, {"Y", "30", "x"});
    set(6, {"Y", "40", "2", "N", "N", "Y", "600"}); // after the empty row 5
    // Checks that the band index maps back to the EU868 name before any line is compared.
    ASSERT_EQ(in.values.RF_Band_Text(), QStringLiteral("EU868"));

    struct Case {
        int row;
        Airtime_Policy policy;
        QString line;
    };
    // Each case gives a table row; the text calls it rule row − 1. The PHY size is the data bytes
    // plus 15, for example 10 bytes giving 25. 148.2 / 864 = 17.2 % and 148.2 / 30 = 494 %. Row 2
    // gets 29.825 / 0.061696 = 483 frames an hour and 715.807 / 0.061696 = 11602 a day. Row 3 is
    // disabled but costed anyway. Row 6 comes after the empty row 5, so it is past the end of the
    // list.
    const Case cases[] = {
        {1, Airtime_Policy::None,
         "Uplink rule 0: 1 bytes of data in a frame of 16 bytes. 51.456 ms on air at data rate 5.\n"
         "Every 30 s: 2880.0 uplinks and 148.2 s of airtime a day; 17.2 % of the 864.0 s a day that the 1 % "
         "duty "
         "cycle of band EU868 allows."},
        {1, Airtime_Policy::TTN,
         "Uplink rule 0: 1 bytes of data in a frame of 16 bytes. 51.456 ms on air at data rate 5.\n"
         "Every 30 s: 2880.0 uplinks and 148.2 s of airtime a day; 17.2 % of the 864.0 s a day that the 1 % "
         "duty "
         "cycle of band EU868 allows; 494.0 % of the 30.0 s a day that the fair-use policy of The Things "
         "Network "
         "allows.\n"
         "over budget: The timer uplinks take 148.2 s of airtime a day (rule 0), more than the 30.0 s a day "
         "that "
         "the fair-use policy of The Things Network allows."},
        // 25-byte frames of 61.696 ms in the 36 s an hour that the duty cycle
        // leaves after the timer's 6.2 s.
        {2, Airtime_Policy::None,
         "Uplink rule 1: 10 bytes of data in a frame of 25 bytes. 61.696 ms on air at data rate 5.\n"
         "On a change or a command it may send at most 483 frames an hour and 11602 a day within the "
         "budget."},
        {3, Airtime_Policy::None,
         "Uplink rule 2: 4 bytes of data in a frame of 19 bytes. 51.456 ms on air at data rate 5.\n"
         "Every 60 s: 1440.0 uplinks and 74.1 s of airtime a day; 8.6 % of the 864.0 s a day that the 1 % "
         "duty "
         "cycle of band EU868 allows.\n"
         "Not enabled: costed as if it were."},
        {4, Airtime_Policy::None,
         "Uplink rule 3: its Number Byte is not a whole number, so its time on air is not known."},
        {5, Airtime_Policy::None, "Uplink rule 4: type its Number Byte to see its time on air."},
        {6, Airtime_Policy::None,
         "Uplink rule 5: 2 bytes of data in a frame of 17 bytes. 51.456 ms on air at data rate 5.\n"
         "Every 600 s: 144.0 uplinks and 7.4 s of airtime a day; 0.9 % of the 864.0 s a day that the 1 % "
         "duty "
         "cycle of band EU868 allows.\n"
         "Past the end of the rule list (this row or one above it has no Start Byte): not saved; costed as "
         "if it "
         "were."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Uplink_Row_Airtime(in, c.row, c.policy, test::English()), c.line) << "row " << c.row;
}

} // namespace
} // namespace sw
