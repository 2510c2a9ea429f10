#pragma once
// The picture of a data memory map: the used positions from left to right (a
// wider gap where positions are skipped), one lane per kind of row, and a strip
// above the lanes that marks the positions of findings. The window paints it,
// and the SVG text draws the same picture for files and scripts.
#include "image/data_memory_map.h"

#include <QByteArray>

#include <vector>

namespace sw {

enum class Position_Mark { None, Notice, Conflict };

struct Map_Picture_Layout {
    static constexpr int Label_Width = 140; // lane captions
    static constexpr int Cell = 14;         // one position
    static constexpr int Skip = 10;         // between positions that are not neighbours
    static constexpr int Ruler_Height = 18; // position numbers
    static constexpr int Mark_Height = 8;   // the findings strip
    static constexpr int Lane_Height = 22;
    static constexpr int Margin = 6;

    std::vector<int> column_x;        // left edge of each used position, in map order
    std::vector<Position_Mark> marks; // per used position
    int width = 0;
    int height = 0;

    int Lane_Top(Map_Lane lane) const {
        return Margin + Ruler_Height + Mark_Height + 2 + static_cast<int>(lane) * Lane_Height;
    }
    int Mark_Top() const { return Margin + Ruler_Height; }
    // The index into the map's positions under x, or -1.
    int Column_At(int x) const;
    // Whether a column starts a run of neighbouring positions or is every eighth
    // of one: the columns whose number the ruler shows.
    std::vector<bool> ruler;
};

Map_Picture_Layout Lay_Out_Map(const Data_Memory_Map& map);

// Colours shared by the window and the SVG, as "#rrggbb".
const char* Lane_Colour(Map_Lane lane);
const char* Mark_Colour(Position_Mark mark);

// The picture as a standalone SVG document, lane captions from `lang`.
QByteArray Map_Svg(const Data_Memory_Map& map, const Language_Table& lang);

} // namespace sw
