// The exported picture of the data memory map: its caption (title, legend,
// findings) and where the layout puts it.
#include "image/data_memory_picture.h"
#include "lang/language_table.h"
#include "support/qt_printers.h"
#include "support/test_texts.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

using test::English;

// Position 4 written by two receive frames and read by nothing.
Data_Memory_Map Clashing_Map() {
    // Each position entry pairs a position with its touches; each finding holds a kind, its
    // positions and the touches behind them.
    Data_Memory_Map map;
    map.positions = {{4, {{Map_Lane::Receive, 1, 1}, {Map_Lane::Receive, 2, 1}}}};
    map.findings = {
        {Finding_Kind::Several_Writers, {4}, {{Map_Lane::Receive, 1, 1}, {Map_Lane::Receive, 2, 1}}},
        {Finding_Kind::Unread_Write, {4}, {{Map_Lane::Receive, 1, 1}, {Map_Lane::Receive, 2, 1}}}};
    return map;
}

// The title is "Data Memory Map: " followed by the configuration name. The legend has six colours
// in a fixed order, the four lanes and then the conflict and notice marks, and there is one
// finding line per finding.
TEST(Map_Caption, NamesTheConfigurationEveryColourAndEveryFinding) {
    const Data_Memory_Map map = Clashing_Map();
    const Map_Caption c = Map_Export_Caption(map, QStringLiteral("Plant1"), English());
    EXPECT_EQ(c.title, QStringLiteral("Data Memory Map: Plant1"));
    std::vector<std::string> colours;
    for (const Map_Legend_Entry& e : c.legend)
        colours.emplace_back(e.colour);
    const std::vector<std::string> expected{
        Lane_Colour(Map_Lane::Receive),       Lane_Colour(Map_Lane::Downlink),
        Lane_Colour(Map_Lane::Uplink),        Lane_Colour(Map_Lane::Transmit),
        Mark_Colour(Position_Mark::Conflict), Mark_Colour(Position_Mark::Notice)};
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(c.legend[0].text, QStringLiteral("CAN Receive: positions its rules write"));
    EXPECT_EQ(c.legend[3].text, QStringLiteral("CAN Transmit: positions its rules read"));
    EXPECT_EQ(c.findings, (QStringList{Finding_Text(map.findings[0], English()),
                                       Finding_Text(map.findings[1], English())}));
    // An empty map has no findings, so its caption shows a single "No findings." line in their
    // place.
    EXPECT_EQ(Map_Export_Caption({}, QStringLiteral("Plant1"), English()).findings,
              QStringList{QStringLiteral("No findings.")});
}

TEST(Map_Caption, LanesAreSpelledAsTheLoRaWANWindowSpellsItsTabs) {
    // The LoRaWAN lanes take their names from the same language-table entries as the LoRaWAN
    // window's tabs, so the two spellings cannot drift apart.
    EXPECT_EQ(Lane_Text(Map_Lane::Uplink, English()), English().Text(1214));   // "LoRaWAN Uplink"
    EXPECT_EQ(Lane_Text(Map_Lane::Downlink, English()), English().Text(1215)); // "LoRaWAN Downlink"
}

// Lays out the map with and without a caption and checks that the captioned parts stack as title,
// map, legend, findings, and that the picture grows to hold the longest line.
TEST(Map_Caption, SitsAroundTheMapWithoutOverlapping) {
    const Data_Memory_Map map = Clashing_Map();
    Map_Caption c = Map_Export_Caption(map, QStringLiteral("Plant1"), English());
    c.findings << QString(300, u'x'); // a finding longer than the map is wide
    const Map_Picture_Layout plain = Lay_Out_Map(map);
    const Map_Picture_Layout l = Lay_Out_Map(map, &c);
    using L = Map_Picture_Layout;

    EXPECT_EQ(plain.map_top, 0);
    // A top of -1 marks a caption part that is not drawn.
    EXPECT_EQ(plain.title_top, -1);
    EXPECT_EQ(plain.findings_top, -1);

    // Title, then the map (ruler, marks, lanes) as it is without a caption, then
    // the legend and the findings, one line each.
    EXPECT_GE(l.title_top, 0);
    EXPECT_GE(l.map_top, l.title_top + L::Title_Height);
    // Lane offsets measured from map_top equal those of the plain layout, so adding a caption only
    // moves the map down and leaves its inside unchanged.
    EXPECT_EQ(l.Lane_Top(Map_Lane::Receive) - l.map_top, plain.Lane_Top(Map_Lane::Receive));
    EXPECT_EQ(l.column_x, plain.column_x);
    EXPECT_GE(l.legend_top, l.Map_Bottom());
    // Legend_Line_Top at the legend's size is the top of the line just past the last legend line.
    EXPECT_GE(l.findings_top, l.Legend_Line_Top(static_cast<int>(c.legend.size())));
    EXPECT_EQ(l.Finding_Line_Top(0), l.findings_top + L::Text_Line); // below the heading
    EXPECT_GE(l.height, l.Finding_Line_Top(static_cast<int>(c.findings.size())));
    // A 300-character line starting at Text_X needs at least 300 character widths after it.
    EXPECT_GE(l.width, L::Text_X + 300 * L::Char_Width);
    EXPECT_GE(l.width, plain.width);
}

// The title, every legend text, the "Findings:" heading and every finding must appear in the SVG;
// the "&" in the name must appear escaped as "&amp;".
TEST(Map_Caption, IsInTheSvgPicture) {
    const Data_Memory_Map map = Clashing_Map();
    const Map_Caption c = Map_Export_Caption(map, QStringLiteral("Plant & Co"), English());
    const QString svg = QString::fromUtf8(Map_Svg(map, English(), &c));
    EXPECT_TRUE(svg.contains(QStringLiteral("Data Memory Map: Plant &amp; Co")));
    for (const Map_Legend_Entry& e : c.legend)
        EXPECT_TRUE(svg.contains(e.text)) << e.text.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("Findings:")));
    for (const QString& f : c.findings)
        EXPECT_TRUE(svg.contains(f)) << f.toStdString();
    // Without a caption, the SVG has no findings heading.
    EXPECT_FALSE(QString::fromUtf8(Map_Svg(map, English())).contains(QStringLiteral("Findings:")));
}

} // namespace
} // namespace sw
