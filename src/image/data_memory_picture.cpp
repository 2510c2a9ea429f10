/*
 * Turns a Data_Memory_Map into a picture: one band per lane, one column per used position, a mark
 * strip that flags findings, and an optional caption with title, legend and finding lines.
 * Lay_Out_Map computes the geometry once. Map_Svg then writes it as SVG text, and Paint_Map draws
 * it with a QPainter; both read the same Map_Picture_Layout, so they place everything alike.
 * Map_Export_Caption builds the caption texts, and Map_Image combines the layout and the painting
 * into an exported image. Column_At maps a horizontal coordinate back to a position's column.
 */
#include "image/data_memory_picture.h"

#include "lang/language_table.h"

#include <QPainter>
#include <QXmlStreamWriter>

#include <algorithm>

namespace sw {

namespace {

constexpr int Title_Entry = 10540;       // "Data Memory Map: %1"
constexpr int Lane_Writes_Entry = 10541; // "%1: positions its rules write"
constexpr int Lane_Reads_Entry = 10542;  // "%1: positions its rules read"
constexpr int Conflict_Entry = 10543; // "Clash: written by more than one rule, or overlapping LoRaWAN ranges"
constexpr int Notice_Entry = 10544;   // "Notice: read but never written, or written but never read"
constexpr int Findings_Entry = 10545; // "Findings:"
// The same entry as Map_Entry::No_Findings.
constexpr int No_Findings_Entry = 10509; // "No findings."

// True when any row of `lane` uses the position; Map_Svg draws a lane's cell only then.
bool Lane_Touches(const Map_Position& p, Map_Lane lane) {
    return std::any_of(p.touches.begin(), p.touches.end(),
                       [lane](const Map_Touch& t) { return t.lane == lane; });
}

} // namespace

int Map_Picture_Layout::Column_At(int x) const {
    // column_x rises with the index, so upper_bound finds the first column starting to the right
    // of x, and the column before it is the only candidate.
    const auto it = std::upper_bound(column_x.begin(), column_x.end(), x);
    if (it == column_x.begin()) return -1;
    const int i = static_cast<int>(it - column_x.begin()) - 1;
    // An x past that column's Cell width, such as one in the Skip gap after a run, hits no column.
    return x < column_x[static_cast<std::size_t>(i)] + Cell ? i : -1;
}

Map_Caption Map_Export_Caption(const Data_Memory_Map& map, const QString& name, const Language_Table& lang) {
    Map_Caption c;
    c.title = lang.Text(Title_Entry).arg(name);
    // One legend line per lane in enumeration order, worded as writes or reads by the lane's side,
    // then one line each for the conflict and notice marks.
    for (int k = 0; k < Map_Lane_Count; ++k) {
        const auto lane = static_cast<Map_Lane>(k);
        c.legend.push_back(
            {Lane_Colour(lane),
             lang.Text(Is_Writer(lane) ? Lane_Writes_Entry : Lane_Reads_Entry).arg(Lane_Text(lane, lang))});
    }
    c.legend.push_back({Mark_Colour(Position_Mark::Conflict), lang.Text(Conflict_Entry)});
    c.legend.push_back({Mark_Colour(Position_Mark::Notice), lang.Text(Notice_Entry)});
    c.findings_heading = lang.Text(Findings_Entry);
    for (const Map_Finding& f : map.findings)
        c.findings << Finding_Text(f, lang);
    // A map without findings still yields one finding line.
    if (c.findings.isEmpty()) c.findings << lang.Text(No_Findings_Entry);
    return c;
}

Map_Picture_Layout Lay_Out_Map(const Data_Memory_Map& map, const Map_Caption* caption) {
    Map_Picture_Layout l;
    // With a caption, the map moves down by one margin and the title's height.
    if (caption) {
        l.title_top = Map_Picture_Layout::Margin;
        l.map_top = l.title_top + Map_Picture_Layout::Title_Height;
    }
    const std::size_t n = map.positions.size();
    l.column_x.resize(n);
    l.marks.assign(n, Position_Mark::None);
    l.ruler.assign(n, false);
    // Columns start to the right of the lane labels.
    int x = Map_Picture_Layout::Margin + Map_Picture_Layout::Label_Width;
    int run_start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A position continues a run when it directly follows the previous used one; a gap in
        // positions becomes a Skip gap in pixels, and the run's first position is remembered for
        // the ruler.
        const bool neighbour = i > 0 && map.positions[i].position == map.positions[i - 1].position + 1;
        if (i > 0 && !neighbour) x += Map_Picture_Layout::Skip;
        if (!neighbour) run_start = map.positions[i].position;
        l.column_x[i] = x;
        // Labels the first column of each run and every eighth position after it: positions 10 to
        // 19 and 30 get labels at 10, 18 and 30.
        l.ruler[i] = !neighbour || (map.positions[i].position - run_start) % 8 == 0;
        x += Map_Picture_Layout::Cell;
    }
    for (const Map_Finding& f : map.findings) {
        const Position_Mark mark = Is_Conflict(f.kind) ? Position_Mark::Conflict : Position_Mark::Notice;
        for (int p : f.positions) {
            const Map_Position* used = map.Find(p);
            if (!used) continue;
            // Find points into map.positions, so the pointer difference is the column index.
            Position_Mark& m = l.marks[static_cast<std::size_t>(used - map.positions.data())];
            // A position in several findings keeps the greatest of its marks by Position_Mark's
            // order.
            m = std::max(m, mark);
        }
    }
    // x has passed the last column; an empty map still gets one Cell of width.
    l.width = x + Map_Picture_Layout::Margin + (n == 0 ? Map_Picture_Layout::Cell : 0);
    l.height = l.Map_Bottom() + Map_Picture_Layout::Margin;
    if (!caption) return l;

    // The legend starts one margin below the map and the findings one margin below the legend; the
    // height ends one margin after the last finding line.
    l.legend_top = l.Map_Bottom() + Map_Picture_Layout::Margin;
    l.findings_top = l.Legend_Line_Top(static_cast<int>(caption->legend.size())) + Map_Picture_Layout::Margin;
    l.height = l.Finding_Line_Top(static_cast<int>(caption->findings.size())) + Map_Picture_Layout::Margin;
    // Wide enough for the longest line of text.
    const auto text_right = [](int left, const QString& text) {
        return left + static_cast<int>(text.size()) * Map_Picture_Layout::Char_Width +
               Map_Picture_Layout::Margin;
    };
    l.width = std::max({l.width, text_right(Map_Picture_Layout::Text_X, caption->title),
                        text_right(Map_Picture_Layout::Text_X, caption->findings_heading)});
    for (const Map_Legend_Entry& e : caption->legend)
        l.width = std::max(l.width, text_right(Map_Picture_Layout::Legend_Text_X, e.text));
    for (const QString& f : caption->findings)
        l.width = std::max(l.width, text_right(Map_Picture_Layout::Text_X, f));
    return l;
}

const char* Lane_Colour(Map_Lane lane) {
    switch (lane) {
    case Map_Lane::Receive:
        return "#2e7d32";
    case Map_Lane::Downlink:
        return "#1565c0";
    case Map_Lane::Uplink:
        return "#6a1b9a";
    case Map_Lane::Transmit:
        return "#ef6c00";
    }
    return "#000000";
}

const char* Mark_Colour(Position_Mark mark) {
    switch (mark) {
    case Position_Mark::Conflict:
        return "#d32f2f";
    case Position_Mark::Notice:
        return "#fbc02d";
    case Position_Mark::None:
        break;
    }
    return "#ffffff";
}

QByteArray Map_Svg(const Data_Memory_Map& map, const Language_Table& lang, const Map_Caption* caption) {
    const Map_Picture_Layout l = Lay_Out_Map(map, caption);
    QByteArray out;
    // The stream writer appends to `out`, which holds the finished document on return.
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("width"), QString::number(l.width));
    w.writeAttribute(QStringLiteral("height"), QString::number(l.height));
    w.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(l.width).arg(l.height));
    w.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
    w.writeAttribute(QStringLiteral("font-size"), QStringLiteral("11"));

    // A non-empty title becomes a child title element, which SVG viewers show as a tooltip.
    const auto rect = [&w](int x, int y, int width, int height, const QString& fill, const QString& title) {
        w.writeStartElement(QStringLiteral("rect"));
        w.writeAttribute(QStringLiteral("x"), QString::number(x));
        w.writeAttribute(QStringLiteral("y"), QString::number(y));
        w.writeAttribute(QStringLiteral("width"), QString::number(width));
        w.writeAttribute(QStringLiteral("height"), QString::number(height));
        w.writeAttribute(QStringLiteral("fill"), fill);
        if (!title.isEmpty()) w.writeTextElement(QStringLiteral("title"), title);
        w.writeEndElement();
    };
    // SVG places text by its baseline, hence the fixed offsets added to each line's top below.
    const auto text = [&w](int x, int y, const QString& s, const char* anchor) {
        w.writeStartElement(QStringLiteral("text"));
        w.writeAttribute(QStringLiteral("x"), QString::number(x));
        w.writeAttribute(QStringLiteral("y"), QString::number(y));
        w.writeAttribute(QStringLiteral("text-anchor"), QLatin1String(anchor));
        w.writeCharacters(s);
        w.writeEndElement();
    };

    rect(0, 0, l.width, l.height, QStringLiteral("#ffffff"), {});
    for (int k = 0; k < Map_Lane_Count; ++k) {
        const auto lane = static_cast<Map_Lane>(k);
        const int top = l.Lane_Top(lane);
        // Each band is two pixels shorter than Lane_Height, leaving a gap between neighbouring
        // bands.
        rect(Map_Picture_Layout::Margin, top, l.width - 2 * Map_Picture_Layout::Margin,
             Map_Picture_Layout::Lane_Height - 2, QStringLiteral("#f2f2f2"), {});
        text(Map_Picture_Layout::Margin + 4, top + 15, Lane_Text(lane, lang), "start");
    }
    for (std::size_t i = 0; i < map.positions.size(); ++i) {
        const Map_Position& p = map.positions[i];
        const int x = l.column_x[i];
        if (l.ruler[i])
            text(x + Map_Picture_Layout::Cell / 2, l.Ruler_Top() + 12, QString::number(p.position), "middle");
        if (l.marks[i] != Position_Mark::None)
            rect(x, l.Mark_Top(), Map_Picture_Layout::Cell - 1, Map_Picture_Layout::Mark_Height,
                 QLatin1String(Mark_Colour(l.marks[i])), {});
        for (int k = 0; k < Map_Lane_Count; ++k) {
            const auto lane = static_cast<Map_Lane>(k);
            // One rectangle per lane that uses the position, titled with the position and every
            // row of that lane touching it.
            if (!Lane_Touches(p, lane)) continue;
            QStringList rows;
            for (const Map_Touch& t : p.touches)
                if (t.lane == lane) rows << Touch_Text(t, lang);
            rect(x, l.Lane_Top(lane) + 2, Map_Picture_Layout::Cell - 1, Map_Picture_Layout::Lane_Height - 6,
                 QLatin1String(Lane_Colour(lane)),
                 QStringLiteral("%1: %2").arg(p.position).arg(rows.join(QStringLiteral("; "))));
        }
    }
    if (caption) {
        // Only the title goes into this group, so only it gets the larger bold font.
        w.writeStartElement(QStringLiteral("g"));
        w.writeAttribute(QStringLiteral("font-size"), QStringLiteral("14"));
        w.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
        text(Map_Picture_Layout::Text_X, l.title_top + 17, caption->title, "start");
        w.writeEndElement();
        for (std::size_t i = 0; i < caption->legend.size(); ++i) {
            const int top = l.Legend_Line_Top(static_cast<int>(i));
            rect(Map_Picture_Layout::Text_X, top + 3, Map_Picture_Layout::Swatch, Map_Picture_Layout::Swatch,
                 QLatin1String(caption->legend[i].colour), {});
            text(Map_Picture_Layout::Legend_Text_X, top + 12, caption->legend[i].text, "start");
        }
        text(Map_Picture_Layout::Text_X, l.findings_top + 12, caption->findings_heading, "start");
        for (qsizetype i = 0; i < caption->findings.size(); ++i)
            text(Map_Picture_Layout::Text_X, l.Finding_Line_Top(static_cast<int>(i)) + 12,
                 caption->findings[i], "start");
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The exported PNG's colours, those of the SVG picture: black on white.
QPalette Export_Palette() {
    // Paint_Map reads exactly these three roles: Base, AlternateBase and Text.
    QPalette colours;
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(0xf2, 0xf2, 0xf2));
    colours.setColor(QPalette::Text, Qt::black);
    return colours;
}

// Paints the picture `l` lays out for `map`, with `caption` when one is given:
// on screen in the widget's palette; an exported picture, a document of its
// own, in Export_Palette whatever the theme.
void Paint_Map(QPainter& p, const Data_Memory_Map* map, const Map_Picture_Layout& l,
               const Map_Caption* caption, const QPalette& colours, const Language_Table& lang) {
    using L = Map_Picture_Layout;
    p.fillRect(QRect(0, 0, l.width, l.height), colours.color(QPalette::Base));
    // Without a map, only the background is painted.
    if (!map) return;
    QFont small = p.font();
    small.setPixelSize(11);
    p.setFont(small);
    for (int k = 0; k < Map_Lane_Count; ++k) {
        const auto lane = static_cast<Map_Lane>(k);
        const int top = l.Lane_Top(lane);
        p.fillRect(QRect(L::Margin, top, l.width - 2 * L::Margin, L::Lane_Height - 2),
                   colours.color(QPalette::AlternateBase));
        p.setPen(colours.color(QPalette::Text));
        p.drawText(QRect(L::Margin + 4, top, L::Label_Width - 8, L::Lane_Height - 2),
                   Qt::AlignVCenter | Qt::AlignLeft, Lane_Text(lane, lang));
    }
    for (std::size_t i = 0; i < map->positions.size(); ++i) {
        const Map_Position& pos = map->positions[i];
        const int x = l.column_x[i];
        if (l.ruler[i]) {
            p.setPen(colours.color(QPalette::Text));
            // The label's rectangle reaches 20 pixels beyond each side of the column, so numbers
            // wider than a Cell still centre over it.
            p.drawText(QRect(x - 20, l.Ruler_Top(), L::Cell + 40, L::Ruler_Height), Qt::AlignCenter,
                       QString::number(pos.position));
        }
        if (l.marks[i] != Position_Mark::None)
            p.fillRect(QRect(x, l.Mark_Top(), L::Cell - 1, L::Mark_Height),
                       QColor(QLatin1String(Mark_Colour(l.marks[i]))));
        // Unlike the SVG, each touch fills its lane's cell, so several touches from one lane
        // repaint the same rectangle.
        for (const Map_Touch& t : pos.touches)
            p.fillRect(QRect(x, l.Lane_Top(t.lane) + 2, L::Cell - 1, L::Lane_Height - 6),
                       QColor(QLatin1String(Lane_Colour(t.lane))));
    }
    if (!caption) return;
    p.setPen(colours.color(QPalette::Text));
    // Each text line runs from x to the right margin and is centred vertically in its slot.
    const auto line = [&](int x, int top, int height, const QString& text) {
        p.drawText(QRect(x, top, l.width - x - L::Margin, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    };
    QFont title = small;
    title.setPixelSize(14);
    title.setBold(true);
    p.setFont(title);
    line(L::Text_X, l.title_top, L::Title_Height, caption->title);
    p.setFont(small);
    for (std::size_t i = 0; i < caption->legend.size(); ++i) {
        const int top = l.Legend_Line_Top(static_cast<int>(i));
        p.fillRect(QRect(L::Text_X, top + 3, L::Swatch, L::Swatch),
                   QColor(QLatin1String(caption->legend[i].colour)));
        line(L::Legend_Text_X, top, L::Text_Line, caption->legend[i].text);
    }
    line(L::Text_X, l.findings_top, L::Text_Line, caption->findings_heading);
    for (qsizetype i = 0; i < caption->findings.size(); ++i)
        line(L::Text_X, l.Finding_Line_Top(static_cast<int>(i)), L::Text_Line, caption->findings[i]);
}

QImage Map_Image(const Data_Memory_Map& map, const Map_Caption* caption, const Language_Table& lang) {
    const Map_Picture_Layout layout = Lay_Out_Map(map, caption);
    // At least one pixel each way, since a QImage with zero width or height is null.
    QImage image(std::max(layout.width, 1), std::max(layout.height, 1), QImage::Format_RGB32);
    QPainter p(&image);
    // Painted in Export_Palette, so the exported image does not follow the screen theme.
    Paint_Map(p, &map, layout, caption, Export_Palette(), lang);
    return image;
}

} // namespace sw
