#pragma once
// The picture of a data memory map: the used positions from left to right (a
// wider gap where positions are skipped), one lane per kind of row, and a strip
// above the lanes that marks the positions of findings. The window paints it,
// and the SVG text draws the same picture for files and scripts. An exported
// picture also carries a caption: a title above the map, and below it a legend
// and the findings.
#include "image/data_memory_map.h"

#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace sw {

enum class Position_Mark { None, Notice, Conflict };

// What each colour of the picture means.
struct Map_Legend_Entry {
    const char* colour; // "#rrggbb"
    QString text;
};

// The caption of an exported picture: a title, the legend, and the findings as
// the window lists them (a line saying there are none when there are none).
struct Map_Caption {
    QString title;
    std::vector<Map_Legend_Entry> legend;
    QString findings_heading;
    QStringList findings;
};

// The caption of an exported picture of `map`; `name` is the configuration's.
Map_Caption Map_Export_Caption(const Data_Memory_Map& map, const QString& name, const Language_Table& lang);

struct Map_Picture_Layout {
    static constexpr int Label_Width = 140; // lane captions
    static constexpr int Cell = 14;         // one position
    static constexpr int Skip = 10;         // between positions that are not neighbours
    static constexpr int Ruler_Height = 18; // position numbers
    static constexpr int Mark_Height = 8;   // the findings strip
    static constexpr int Lane_Height = 22;
    static constexpr int Margin = 6;
    // The caption: a line of text, the title's band, a legend's colour square,
    // and the room given to one character of the 11-pixel text when the
    // picture is made wide enough for its longest line.
    static constexpr int Text_Line = 16;
    static constexpr int Title_Height = 24;
    static constexpr int Swatch = 10;
    static constexpr int Char_Width = 7;
    static constexpr int Text_X = Margin + 4;                 // where caption text starts
    static constexpr int Legend_Text_X = Text_X + Swatch + 6; // a legend line's text

    std::vector<int> column_x;        // left edge of each used position, in map order
    std::vector<Position_Mark> marks; // per used position
    int width = 0;
    int height = 0;
    // Without a caption the map starts at the top and the caption's parts are -1.
    int map_top = 0;       // top of the map: the ruler, the marks, the lanes
    int title_top = -1;    // the title's band
    int legend_top = -1;   // the first legend line; one line per entry
    int findings_top = -1; // the findings' heading, then one line per finding

    int Ruler_Top() const { return map_top + Margin; }
    int Lane_Top(Map_Lane lane) const {
        return map_top + Margin + Ruler_Height + Mark_Height + 2 + static_cast<int>(lane) * Lane_Height;
    }
    int Mark_Top() const { return map_top + Margin + Ruler_Height; }
    int Map_Bottom() const { return Lane_Top(Map_Lane::Transmit) + Lane_Height; }
    int Legend_Line_Top(int i) const { return legend_top + i * Text_Line; }
    int Finding_Line_Top(int i) const { return findings_top + (i + 1) * Text_Line; }
    // The index into the map's positions under x, or -1.
    int Column_At(int x) const;
    // Whether a column starts a run of neighbouring positions or is every eighth
    // of one: the columns whose number the ruler shows.
    std::vector<bool> ruler;
};

// The picture's layout; with a caption, the title above the map and the legend
// and the findings below it, the picture wide enough for the longest line.
Map_Picture_Layout Lay_Out_Map(const Data_Memory_Map& map, const Map_Caption* caption = nullptr);

// Colours shared by the window and the SVG, as "#rrggbb".
const char* Lane_Colour(Map_Lane lane);
const char* Mark_Colour(Position_Mark mark);

// Paints the picture `layout` lays out for `map`, with `caption` when one is
// given: on screen in the widget's palette; an exported picture, a document of
// its own, in Export_Palette whatever the theme.
void Paint_Map(QPainter& p, const Data_Memory_Map* map, const Map_Picture_Layout& layout,
               const Map_Caption* caption, const QPalette& colours, const Language_Table& lang);
// The colours of an exported picture, those of the SVG: black on white.
QPalette Export_Palette();
// The picture in those colours, with the caption when one is given: the PNG
// export and the commissioning report.
QImage Map_Image(const Data_Memory_Map& map, const Map_Caption* caption, const Language_Table& lang);

// The picture as a standalone SVG document, lane captions from `lang`, with
// the caption when one is given.
QByteArray Map_Svg(const Data_Memory_Map& map, const Language_Table& lang,
                   const Map_Caption* caption = nullptr);

} // namespace sw
