#pragma once
// The chart of the radio budget: one bar per timer rule and one for all of
// them, the airtime each sends a day, against a line per budget (the band's
// duty cycle, the network's fair use). The chart is a list of shapes that the
// window paints and the SVG text draws, so that screen and file show the same.
// An exported chart also carries a caption: a title above, and below it the
// lines of the report and its findings.
#include "airtime/airtime_budget.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

namespace sw {

// What a shape is coloured as; the window takes the first three from its
// palette, an exported chart takes them all from Chart_Colour_Hex.
enum class Chart_Colour { Background, Text, Axis, Bar, Bar_Over, Duty_Cycle, Fair_Use };
const char* Chart_Colour_Hex(Chart_Colour colour);

struct Chart_Shape {
    enum class Kind { Box, Line, Text };
    Kind kind = Kind::Box;
    // A box; a line from the top-left to the bottom-right corner; the box a
    // text is aligned in (one line, vertically centred).
    QRect rect;
    Chart_Colour colour = Chart_Colour::Text;
    QString text;
    Qt::AlignmentFlag align = Qt::AlignLeft; // left, right or centre
    int pixel_size = 11;
    bool bold = false;
    bool dashed = false; // a line
    QString tip;         // what pointing at a box tells
};

struct Airtime_Chart {
    int width = 0;
    int height = 0;
    std::vector<Chart_Shape> shapes;
};

struct Airtime_Chart_Caption {
    QString title;
    QStringList lines; // the report's lines and its findings
};

// The chart of `report`, with the caption when one is given.
Airtime_Chart Draw_Airtime_Chart(const Airtime_Report& report, const Language_Table& lang,
                                 const Airtime_Chart_Caption* caption = nullptr);

// The caption of an exported chart; `name` is the configuration's.
Airtime_Chart_Caption Airtime_Export_Caption(const Airtime_Report& report, const QString& name,
                                             const Language_Table& lang);

// The chart as a standalone SVG document.
QByteArray Airtime_Chart_Svg(const Airtime_Chart& chart);

// Paints the shapes, each colour as `colour` gives it (a window takes some
// from its palette).
void Paint_Airtime_Chart(QPainter& p, const Airtime_Chart& chart,
                         const std::function<QColor(Chart_Colour)>& colour);
// The chart as a picture in the colours of Chart_Colour_Hex, as the PNG
// export and the commissioning report show it.
QImage Airtime_Chart_Image(const Airtime_Chart& chart);

} // namespace sw
