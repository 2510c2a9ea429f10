/*
 * Turns an airtime report into a flat list of boxes, lines and texts, then renders that one list
 * as SVG or through a QPainter. Draw_Airtime_Chart lays out the whole chart: a bar per timer
 * rule's airtime a day, dashed lines for the duty-cycle and fair-use budgets, a legend, notes and
 * an optional caption. Airtime_Chart_Svg, Paint_Airtime_Chart and Airtime_Chart_Image only walk
 * the shapes in order, so the layout is decided in one place and the two outputs match.
 * Airtime_Export_Caption supplies the title and text lines that an export puts below the chart.
 */
#include "airtime/airtime_chart.h"
#include "airtime/airtime_texts.h"
#include "lang/language_table.h"

#include <QPainter>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace sw {

namespace {

namespace Entry {
// Numbers of the messages the chart takes from the language table; each goes through Make_Error
// together with the values for its placeholders.
constexpr int Heading = 10973;     // "Airtime a day of the timer rules"
constexpr int All_Rules = 10974;   // "All timer rules"
constexpr int Rule = 10975;        // "Rule %1"
constexpr int No_Timers = 10976;   // "No timer rules: nothing is sent on a schedule."
constexpr int Seconds = 10977;     // "%1 s"
constexpr int Budget = 10978;      // "%1 s a day: %2"
constexpr int Per_Event = 10979;   // "Change and command rules send per event and are not drawn; ..."
constexpr int Title = 10980;       // "%1: airtime"
constexpr int Findings = 10981;    // "Findings:"
constexpr int No_Findings = 10948; // "No findings."
constexpr int Not_Known = 10982;   // "The time on air is not known: nothing is drawn."
} // namespace Entry

// Sizes in pixels; a character of the 11-pixel text is given Char_Width when
// the chart is made wide enough for its texts.
constexpr int Margin = 8;
constexpr int Text_Line = 16;
constexpr int Title_Height = 24;
constexpr int Char_Width = 7;
constexpr int Plot_Width = 440;
constexpr int Value_Room = 80; // right of the plot: the value of the longest bar
constexpr int Bar_Height = 18;
constexpr int Bar_Gap = 6;
constexpr int Tick = 4;
constexpr int Swatch = 10;

// An estimate, not a measured width: "Rule 12" has 7 characters and counts as 49 pixels in any
// font.
int Text_Width(const QString& text) {
    return static_cast<int>(text.size()) * Char_Width;
}

// `text` in lines of at most `chars` characters, broken between words; a
// word longer than a line stays whole.
QStringList Wrapped(const QString& text, int chars) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word joins the line only if the line, a space and the word fit. With chars 10, "Rule 3
        // is" (9) plus " late" would make 14, so "late" starts a new line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > chars) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Keeps the last line. An empty or all-space text still gives one empty line, so the caller
    // moves down one line.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

// One decimal for bar values and budgets ("3.5 s"). Tick_Text uses 'g' so round ticks lose
// trailing zeros ("0.2 s", "10 s").
QString Seconds_Text(double s, const Language_Table& lang) {
    return lang.Message(Make_Error(Entry::Seconds, QString::number(s, 'f', 1)));
}

QString Tick_Text(double s, const Language_Table& lang) {
    return lang.Message(Make_Error(Entry::Seconds, QString::number(s, 'g', 6)));
}

// The axis runs to a round number of seconds with at most six steps of 1, 2
// or 5 times a power of ten.
double Axis_Step(double largest) {
    // For example, largest 7.2 gives raw 1.44 and power 1. The first multiple at least 1.44 is 2,
    // so the step is 2. Because the step is never below largest / 5, the axis needs at most five
    // steps.
    const double raw = largest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

struct Bar {
    QString label;
    double seconds = 0;
};

// Appends shapes in call order. That is also the order they are painted and written, so later
// shapes lie over earlier ones.
class Chart_Builder {
  public:
    explicit Chart_Builder(Airtime_Chart& chart) : chart_(chart) {}

    void Box(const QRect& r, Chart_Colour c, const QString& tip = {}) {
        Chart_Shape s;
        s.rect = r;
        s.colour = c;
        s.tip = tip;
        chart_.shapes.push_back(s);
    }
    void Line(QPoint from, QPoint to, Chart_Colour c, bool dashed = false) {
        Chart_Shape s;
        s.kind = Chart_Shape::Kind::Line;
        // QRect(from, to) keeps `from` as the top-left and `to` as the bottom-right corner. Every
        // line drawn here runs rightwards or downwards, so those corners are its two ends.
        s.rect = QRect(from, to);
        s.colour = c;
        s.dashed = dashed;
        chart_.shapes.push_back(s);
    }
    void Text(const QRect& r, const QString& text, Qt::AlignmentFlag align = Qt::AlignLeft, int size = 11,
              bool bold = false) {
        Chart_Shape s;
        s.kind = Chart_Shape::Kind::Text;
        s.rect = r;
        s.text = text;
        s.align = align;
        s.pixel_size = size;
        s.bold = bold;
        chart_.shapes.push_back(s);
    }

  private:
    Airtime_Chart& chart_;
};

} // namespace

// Fixed colours for the SVG and the stand-alone image; Paint_Airtime_Chart can map colours
// differently.
const char* Chart_Colour_Hex(Chart_Colour colour) {
    switch (colour) {
    case Chart_Colour::Background:
        return "#ffffff";
    case Chart_Colour::Text:
        return "#000000";
    case Chart_Colour::Axis:
        return "#808080";
    case Chart_Colour::Bar:
        return "#1565c0";
    case Chart_Colour::Bar_Over:
        return "#c62828";
    case Chart_Colour::Duty_Cycle:
        return "#ef6c00";
    case Chart_Colour::Fair_Use:
        return "#6a1b9a";
    }
    // Reached only for a value outside the listed colours.
    return "#000000";
}

// Works top to bottom with a running y: optional title, heading, then the plot or a note saying
// why there is none. After that come the budget legend, the per-event note and the caption lines.
// Width and height follow from the laid-out content.
Airtime_Chart Draw_Airtime_Chart(const Airtime_Report& report, const Language_Table& lang,
                                 const Airtime_Chart_Caption* caption) {
    Airtime_Chart chart;
    Chart_Builder draw(chart);

    std::vector<Bar> bars;
    bool per_event = false;
    for (const Rule_Airtime& c : report.rules) {
        // Only timer rules with a positive period get a bar. Change and command rules only set the
        // flag for the note below the plot.
        if (c.rule.on_timer && c.rule.period_s > 0)
            bars.push_back(
                {lang.Message(Make_Error(Entry::Rule, QString::number(c.rule.row))), c.airtime_per_day_s});
        per_event = per_event || c.rule.on_change || c.rule.on_cmd;
    }
    // A total bar is added only when there is more than one rule bar.
    if (bars.size() > 1)
        bars.push_back({lang.Message(Make_Error(Entry::All_Rules)), report.timer_airtime_per_day_s});
    struct Budget_Line {
        double seconds;
        Chart_Colour colour;
        QString text;
    };
    std::vector<Budget_Line> budgets;
    if (report.duty_cycle_budget_s)
        budgets.push_back(
            {*report.duty_cycle_budget_s, Chart_Colour::Duty_Cycle,
             lang.Message(Make_Error(Entry::Budget, QString::number(*report.duty_cycle_budget_s, 'f', 1),
                                     Duty_Cycle_Name(report, lang)))});
    if (report.fair_use_budget_s)
        budgets.push_back(
            {*report.fair_use_budget_s, Chart_Colour::Fair_Use,
             lang.Message(Make_Error(Entry::Budget, QString::number(*report.fair_use_budget_s, 'f', 1),
                                     Fair_Use_Name(lang)))});
    // With no budget this stays infinite, so no bar is coloured as over.
    double smallest_budget = HUGE_VAL;
    for (const Budget_Line& b : budgets)
        smallest_budget = std::min(smallest_budget, b.seconds);

    // The chart is as wide as its bars; longer texts are broken into lines.
    int label_width = 0;
    for (const Bar& b : bars)
        label_width = std::max(label_width, Text_Width(b.label));
    // The label column is the longest label plus a margin on each side. "Rule 12" gives 49 + 16 =
    // 65, so the width is 65 + 440 + 80 = 585.
    label_width += 2 * Margin;
    const int width = label_width + Plot_Width + Value_Room;
    const int text_width = width - 2 * Margin;
    // Leaves room for a legend swatch and its gap, so an indented legend text of line_chars
    // characters still fits in text_width.
    const int line_chars = (text_width - Swatch - 6) / Char_Width;

    int y = Margin;
    // Every wrapped line takes one Text_Line and moves y down, so later shapes start below it.
    const auto lines = [&](const QString& text, int indent) {
        for (const QString& line : Wrapped(text, line_chars)) {
            draw.Text(QRect(Margin + indent, y, text_width - indent, Text_Line), line);
            y += Text_Line;
        }
    };
    if (caption) {
        draw.Text(QRect(Margin, y, text_width, Title_Height), caption->title, Qt::AlignLeft, 14, true);
        y += Title_Height;
    }
    draw.Text(QRect(Margin, y, text_width, Text_Line), lang.Message(Make_Error(Entry::Heading)),
              Qt::AlignLeft, 12, true);
    y += Text_Line + Bar_Gap;

    // When the time on air is unknown, that note wins over the one about missing timer rules. The
    // budget legend below is still drawn.
    if (!report.modulation || bars.empty()) {
        lines(lang.Message(Make_Error(!report.modulation ? Entry::Not_Known : Entry::No_Timers)), 0);
    } else {
        double largest = 0;
        for (const Bar& b : bars)
            largest = std::max(largest, b.seconds);
        for (const Budget_Line& b : budgets)
            largest = std::max(largest, b.seconds);
        // Keeps log10 in Axis_Step away from zero when every bar and budget is 0.
        if (largest <= 0) largest = 1;
        const double step = Axis_Step(largest);
        // The small subtraction stops a rounding error from adding a step when largest is an exact
        // multiple. For example, 8 with step 2 ends the axis at 8, not 10.
        const double axis_end = std::ceil(largest / step - 1e-9) * step;
        const int left = label_width;
        // Maps seconds linearly onto the plot: on an axis ending at 8 s, 4 s lands at left + 220.
        const auto x_of = [&](double s) {
            return left + static_cast<int>(std::lround(s / axis_end * Plot_Width));
        };

        const int plot_top = y;
        for (const Bar& b : bars) {
            draw.Text(QRect(Margin, y, label_width - 2 * Margin, Bar_Height), b.label);
            const QString value = Seconds_Text(b.seconds, lang);
            const int end = x_of(b.seconds);
            // A zero-second bar gets no box, but its value is still written just right of the
            // axis.
            if (end > left)
                draw.Box(QRect(left, y, end - left, Bar_Height),
                         b.seconds > smallest_budget ? Chart_Colour::Bar_Over : Chart_Colour::Bar,
                         b.label + QStringLiteral(": ") + value);
            draw.Text(QRect(end + 4, y, Value_Room - 4, Bar_Height), value);
            y += Bar_Height + Bar_Gap;
        }
        // The axis sits half a gap below the last bar.
        const int plot_bottom = y - Bar_Gap / 2;
        draw.Line(QPoint(left, plot_top - Bar_Gap / 2), QPoint(left, plot_bottom), Chart_Colour::Axis);
        draw.Line(QPoint(left, plot_bottom), QPoint(left + Plot_Width, plot_bottom), Chart_Colour::Axis);
        // The half step absorbs rounding in the repeated additions, so the tick at axis_end is
        // still drawn.
        for (double s = 0; s <= axis_end + step / 2; s += step) {
            const int x = x_of(s);
            draw.Line(QPoint(x, plot_bottom), QPoint(x, plot_bottom + Tick), Chart_Colour::Axis);
            draw.Text(QRect(x - 40, plot_bottom + Tick, 80, Text_Line), Tick_Text(s, lang), Qt::AlignHCenter);
        }
        // Budget lines are added after the bars, so they lie dashed over them across the full plot
        // height.
        for (const Budget_Line& b : budgets)
            draw.Line(QPoint(x_of(b.seconds), plot_top - Bar_Gap / 2), QPoint(x_of(b.seconds), plot_bottom),
                      b.colour, true);
        y = plot_bottom + Tick + Text_Line + Bar_Gap;
    }
    for (const Budget_Line& b : budgets) {
        // The swatch is centred on the first line of its text: (16 - 10) / 2 = 3 pixels down.
        draw.Box(QRect(Margin, y + (Text_Line - Swatch) / 2, Swatch, Swatch), b.colour);
        lines(b.text, Swatch + 6);
    }
    if (per_event) lines(lang.Message(Make_Error(Entry::Per_Event)), 0);
    if (caption) {
        y += Bar_Gap;
        for (const QString& line : caption->lines)
            lines(line, 0);
    }
    chart.width = width;
    chart.height = y + Margin;
    // The background goes first, under everything.
    chart.shapes.insert(chart.shapes.begin(), Chart_Shape{Chart_Shape::Kind::Box,
                                                          QRect(0, 0, chart.width, chart.height),
                                                          Chart_Colour::Background,
                                                          {},
                                                          Qt::AlignLeft,
                                                          11,
                                                          false,
                                                          false,
                                                          {}});
    return chart;
}

// The title names the chart, then the report's header and budget lines follow. Below them comes
// either every finding's line or the single no-findings line.
Airtime_Chart_Caption Airtime_Export_Caption(const Airtime_Report& report, const QString& name,
                                             const Language_Table& lang) {
    Airtime_Chart_Caption caption;
    caption.title = lang.Message(Make_Error(Entry::Title, name));
    caption.lines << Airtime_Header_Lines(report, lang) << Airtime_Budget_Lines(report, lang)
                  << lang.Message(Make_Error(Entry::Findings));
    if (report.findings.empty()) caption.lines << lang.Message(Make_Error(Entry::No_Findings));
    for (const Airtime_Finding& f : report.findings)
        caption.lines << Airtime_Finding_Line(f, report, lang);
    return caption;
}

// Writes each shape in list order, so the SVG stacks shapes the same way as the painter.
QByteArray Airtime_Chart_Svg(const Airtime_Chart& chart) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("width"), QString::number(chart.width));
    w.writeAttribute(QStringLiteral("height"), QString::number(chart.height));
    w.writeAttribute(QStringLiteral("viewBox"),
                     QStringLiteral("0 0 %1 %2").arg(chart.width).arg(chart.height));
    w.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
    const auto number = [&w](const char* name, int value) {
        w.writeAttribute(QLatin1String(name), QString::number(value));
    };
    for (const Chart_Shape& s : chart.shapes) {
        const QString colour = QLatin1String(Chart_Colour_Hex(s.colour));
        switch (s.kind) {
        case Chart_Shape::Kind::Box:
            w.writeStartElement(QStringLiteral("rect"));
            number("x", s.rect.x());
            number("y", s.rect.y());
            number("width", s.rect.width());
            number("height", s.rect.height());
            w.writeAttribute(QStringLiteral("fill"), colour);
            if (!s.tip.isEmpty()) w.writeTextElement(QStringLiteral("title"), s.tip);
            w.writeEndElement();
            break;
        case Chart_Shape::Kind::Line:
            w.writeStartElement(QStringLiteral("line"));
            number("x1", s.rect.left());
            number("y1", s.rect.top());
            // The line's ends are the rect's left-top and right-bottom corners, as set by
            // Chart_Builder::Line.
            number("x2", s.rect.right());
            number("y2", s.rect.bottom());
            w.writeAttribute(QStringLiteral("stroke"), colour);
            if (s.dashed) w.writeAttribute(QStringLiteral("stroke-dasharray"), QStringLiteral("4 3"));
            w.writeEndElement();
            break;
        case Chart_Shape::Kind::Text: {
            w.writeStartElement(QStringLiteral("text"));
            const bool centre = s.align == Qt::AlignHCenter;
            const bool right = s.align == Qt::AlignRight;
            // The anchor point follows the alignment: the box centre for centred text, the right
            // edge for right-aligned text, otherwise the left edge.
            number("x", centre ? s.rect.center().x() : right ? s.rect.right() : s.rect.left());
            // The baseline of a line centred in its box.
            number("y", s.rect.top() + (s.rect.height() + s.pixel_size * 7 / 10) / 2);
            number("font-size", s.pixel_size);
            if (s.bold) w.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
            if (centre || right)
                w.writeAttribute(QStringLiteral("text-anchor"),
                                 centre ? QStringLiteral("middle") : QStringLiteral("end"));
            w.writeAttribute(QStringLiteral("fill"), colour);
            w.writeCharacters(s.text);
            w.writeEndElement();
            break;
        }
        }
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// `colour` decides the actual colours, so a caller can map the chart's colour roles to its own
// palette.
void Paint_Airtime_Chart(QPainter& p, const Airtime_Chart& chart,
                         const std::function<QColor(Chart_Colour)>& colour) {
    // Without antialiasing, boxes and one-pixel lines fall on whole pixels without blurred edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Chart_Shape& s : chart.shapes) {
        switch (s.kind) {
        case Chart_Shape::Kind::Box:
            p.fillRect(s.rect, colour(s.colour));
            break;
        case Chart_Shape::Kind::Line: {
            QPen pen(colour(s.colour));
            // Budget lines are drawn dashed and two pixels wide so they stand out from the
            // one-pixel axis.
            if (s.dashed) {
                pen.setStyle(Qt::DashLine);
                pen.setWidth(2);
            }
            p.setPen(pen);
            p.drawLine(s.rect.topLeft(), s.rect.bottomRight());
            break;
        }
        case Chart_Shape::Kind::Text: {
            QFont font = p.font();
            font.setPixelSize(s.pixel_size);
            font.setBold(s.bold);
            p.setFont(font);
            p.setPen(colour(s.colour));
            // Texts are centred vertically in their box, matching the baseline the SVG computes.
            p.drawText(s.rect, static_cast<int>(s.align) | Qt::AlignVCenter, s.text);
            break;
        }
        }
    }
}

QImage Airtime_Chart_Image(const Airtime_Chart& chart) {
    // At least one pixel each way, even for an empty chart. The image is not cleared first; the
    // background box that Draw_Airtime_Chart puts first covers it.
    QImage image(std::max(chart.width, 1), std::max(chart.height, 1), QImage::Format_RGB32);
    QPainter p(&image);
    Paint_Airtime_Chart(p, chart, [](Chart_Colour c) { return QColor(QLatin1String(Chart_Colour_Hex(c))); });
    return image;
}

} // namespace sw
