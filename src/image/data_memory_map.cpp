/*
 * Builds the data memory map from the receive and transmit frame documents and the LoRaWAN access
 * document, then derives its findings and renders them as text. Read_Data_Memory_Map feeds each
 * compiled row into a Map_Builder, which records every touch under its position and every position
 * under its row. Four passes then read those two indexes to produce findings: several writers
 * first, then unwritten reads, unread writes and overlapping ranges. The text helpers at the end
 * turn touches, positions and findings into lines through the language table, with row numbers as
 * the grids show them.
 */
#include "image/data_memory_map.h"
#include "common/int_text.h"
#include "image/image_documents.h"
#include "lang/language_table.h"
#include "rules/rule_csv.h"
#include "rules/rule_schemas.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>

namespace sw {

namespace {

using Row_Key = std::pair<Map_Lane, int>;

// Every touch of every position, and the positions of each row.
struct Map_Builder {
    // Keyed by position, so iteration yields positions in ascending order; each vector keeps its
    // touches in the order they were added.
    std::map<int, std::vector<Map_Touch>> touches;
    // The positions each row uses, with repeats when two of a frame's bytes map to one position.
    std::map<Row_Key, std::vector<int>> row_positions;
    struct Range {
        Map_Lane lane;
        int row;
        int first;
        int last;
    };
    std::vector<Range> ranges; // the LoRaWAN rules that cover at least one position
    // Filled only for compiled frame rows; LoRaWAN rules add nothing here.
    std::map<Row_Key, Map_Frame_Id> frames;

    // Both indexes are updated together, which lets Add_Unmatched look up any position from
    // row_positions in touches with at() without failing.
    void Add(const Map_Touch& t, int position) {
        touches[position].push_back(t);
        row_positions[{t.lane, t.row}].push_back(position);
    }
};

// The image compiler's refusal as the map's failure.
Status Unusable(const Status& refused) {
    // A passing status stays passing, so callers test the wrapped result the same way as the
    // compiler's own.
    if (refused) return {};
    return Wrap_Error(Map_Entry::Unusable, refused.Failure());
}

Status Add_Frames(const QString& path, Map_Lane lane, Map_Builder& b) {
    Configuration_Document document;
    Load_Configuration_Document(path, document);
    pugi::xml_node root;
    // A document without a root yields a passing status and no rows, which is how a missing
    // document adds nothing to the map.
    if (Status s = Unusable(Document_Root(document, root)); !s || !root) return s;
    int row = 0;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        // Rows are counted before the compiled test, so `row` matches the grid row even when
        // disabled rows come before it.
        ++row;
        if (!CAN_Frame_Compiled(node)) continue;
        // The identifier as the compiler takes it: the low 32 bits of the
        // number, 29 bits only with that Type.
        const std::optional<std::int64_t> cob_id =
            Parse_Whole_Number_64_Utf8(node.attribute(Rule_Attr::COBID).as_string());
        // A COBID that does not parse counts as 0, and only its low 32 bits are kept, matching
        // Low_32 in the frame reader.
        b.frames[{lane, row}] = {
            static_cast<quint32>(static_cast<std::uint64_t>(cob_id.value_or(0)) & 0xFFFFFFFFu),
            Trim_Ctl_Utf8(node.attribute(Rule_Attr::CAN_Type).as_string()) == CAN_Type_29_Bits};
        const std::array<std::uint16_t, 8> positions = CAN_Frame_Positions(node);
        for (int k = 0; k < 8; ++k) {
            // Bytes the compiler leaves unmapped, including every byte beyond the frame's Dim,
            // touch no position.
            if (positions[static_cast<std::size_t>(k)] != Not_Mapped)
                b.Add({lane, row, k + 1}, positions[static_cast<std::size_t>(k)]);
        }
    }
    return {};
}

void Add_Rules(const pugi::xml_node& section, Map_Lane lane, Map_Builder& b) {
    int row = 0;
    for (const pugi::xml_node& node : section.children()) {
        if (node.type() != pugi::node_element) continue;
        ++row;
        if (!LoRaWAN_Rule_Compiled(node)) continue;
        const Rule_Range range = LoRaWAN_Rule_Range(node);
        // A rule with an empty range covers no position and takes no part in the overlap check.
        if (range.count == 0) continue;
        const int first = range.start;
        // The range is inclusive: start 10 with count 4 covers positions 10 to 13.
        const int last = first + range.count - 1;
        for (int p = first; p <= last; ++p)
            b.Add({lane, row, 0}, p);
        b.ranges.push_back({lane, row, first, last});
    }
}

// True when any touch is on the writing side (writer true) or on the reading side (writer false).
bool Has_Lane_Kind(const std::vector<Map_Touch>& touches, bool writer) {
    return std::any_of(touches.begin(), touches.end(),
                       [writer](const Map_Touch& t) { return Is_Writer(t.lane) == writer; });
}

// A row of a finding: with its byte when the finding is about one position.
Map_Touch Row_Of(const Map_Touch& t, bool one_position) {
    return {t.lane, t.row, one_position ? t.byte : 0};
}

void Add_Several_Writers(const Map_Builder& b, std::vector<Map_Finding>& out) {
    // The rows and writing touches of the first position of the open run; later positions join the
    // run only when their rows compare equal to run_rows.
    std::vector<Row_Key> run_rows;
    std::vector<Map_Touch> run_touches;
    // Points at the last finding in `out` while it may still grow; it is reset whenever a position
    // breaks the run.
    Map_Finding* open = nullptr;
    int previous = -2;
    for (const auto& [position, touches] : b.touches) {
        std::vector<Map_Touch> writers;
        for (const Map_Touch& t : touches)
            if (Is_Writer(t.lane)) writers.push_back(t);
        // A position with fewer than two writing touches ends any open run.
        if (writers.size() < 2) {
            open = nullptr;
            continue;
        }
        std::vector<Row_Key> rows;
        // Collapses adjacent touches of one row, such as two bytes of one frame mapped here; each
        // row adds all its touches together, so a row's touches are adjacent.
        for (const Map_Touch& t : writers)
            if (rows.empty() || rows.back() != Row_Key{t.lane, t.row}) rows.emplace_back(t.lane, t.row);
        // Neighbouring positions written by the same rows make one finding.
        if (open && position == previous + 1 && rows == run_rows) {
            open->positions.push_back(position);
        } else {
            out.push_back({Finding_Kind::Several_Writers, {position}, {}});
            open = &out.back();
            run_rows = rows;
            run_touches = writers;
        }
        previous = position;
        // Once a run spans several positions, bytes are dropped. Example: receive row 3 Byte1 and
        // downlink row 2 both write 10, and receive row 3 Byte2 and downlink row 2 write 11. The
        // finding starts as position 10 naming Byte1, then becomes 10-11 with the receive row
        // shown without a byte.
        const bool one = open->positions.size() == 1;
        open->rows.clear();
        for (const Map_Touch& t : run_touches) {
            const Map_Touch r = Row_Of(t, one);
            // Dropping bytes can make two touches equal, so duplicates are skipped.
            if (std::find(open->rows.begin(), open->rows.end(), r) == open->rows.end())
                open->rows.push_back(r);
        }
    }
}

// For each row of the given side, the positions it uses that no row of the other side uses.
void Add_Unmatched(const Map_Builder& b, bool writers, Finding_Kind kind, std::vector<Map_Finding>& out) {
    for (const auto& [key, positions] : b.row_positions) {
        if (Is_Writer(key.first) != writers) continue;
        std::vector<int> alone;
        for (int p : positions) {
            // A position counts as unmatched when no touch on the other side uses it.
            if (!Has_Lane_Kind(b.touches.at(p), !writers)) alone.push_back(p);
        }
        // Sorted and deduplicated because a frame can list one position for several of its bytes.
        std::sort(alone.begin(), alone.end());
        alone.erase(std::unique(alone.begin(), alone.end()), alone.end());
        if (alone.empty()) continue;
        Map_Finding f{kind, alone, {}};
        // The row is named by its touch at the first unmatched position. For an uplink row reading
        // 20 to 23 where only 20 and 21 are written, the finding covers 22-23 and names that row
        // without a byte.
        for (const Map_Touch& t : b.touches.at(alone.front())) {
            if (t.lane == key.first && t.row == key.second) {
                f.rows.push_back(Row_Of(t, alone.size() == 1));
                break;
            }
        }
        out.push_back(std::move(f));
    }
}

void Add_Overlaps(const Map_Builder& b, std::vector<Map_Finding>& out) {
    // Compares each pair of ranges once, in the order the rules were added.
    for (std::size_t i = 0; i < b.ranges.size(); ++i) {
        for (std::size_t j = i + 1; j < b.ranges.size(); ++j) {
            const auto& x = b.ranges[i];
            const auto& y = b.ranges[j];
            // Two downlink ranges sharing positions are rows writing the same position.
            if (x.lane == Map_Lane::Downlink && y.lane == Map_Lane::Downlink) continue;
            // The shared interval: uplink 10-17 against downlink 15-20 gives 15-17; disjoint
            // ranges give first > last and are skipped.
            const int first = std::max(x.first, y.first);
            const int last = std::min(x.last, y.last);
            if (first > last) continue;
            Map_Finding f{Finding_Kind::Overlapping_Ranges, {}, {{x.lane, x.row, 0}, {y.lane, y.row, 0}}};
            for (int p = first; p <= last; ++p)
                f.positions.push_back(p);
            out.push_back(std::move(f));
        }
    }
}

// The table whose grid holds a lane's rows.
Rule_Table Lane_Table(Map_Lane lane) {
    switch (lane) {
    case Map_Lane::Receive:
        return Rule_Table::Receive;
    case Map_Lane::Downlink:
        return Rule_Table::Downlink;
    case Map_Lane::Uplink:
        return Rule_Table::Uplink;
    case Map_Lane::Transmit:
        return Rule_Table::Transmit;
    }
    // Reached only for a value outside the enumeration.
    return Rule_Table::Receive;
}

} // namespace

bool Data_Memory_Map::Has_Conflicts() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Map_Finding& f) { return Is_Conflict(f.kind); });
}

const Map_Position* Data_Memory_Map::Find(int position) const {
    // A binary search; positions are ascending because they are copied in order from
    // Map_Builder::touches, which is ordered by position.
    const auto it = std::lower_bound(positions.begin(), positions.end(), position,
                                     [](const Map_Position& p, int key) { return p.position < key; });
    return it != positions.end() && it->position == position ? &*it : nullptr;
}

Result<Data_Memory_Map> Read_Data_Memory_Map(const QString& rec_path, const QString& send_path,
                                             const QString& access_path) {
    Map_Builder b;
    // Writers first, so that each position lists its rows in lane order.
    if (Status s = Add_Frames(rec_path, Map_Lane::Receive, b); !s) return s.Failure();
    Configuration_Document access;
    Load_Configuration_Document(access_path, access);
    pugi::xml_node up, down;
    // A refused access document fails the whole map, like a refused frame document.
    if (Status s = Unusable(LoRaWAN_Sections(access, up, down)); !s) return s.Failure();
    // Added in the order Receive, Downlink, Uplink, Transmit, which is the order of Map_Lane.
    Add_Rules(down, Map_Lane::Downlink, b);
    Add_Rules(up, Map_Lane::Uplink, b);
    if (Status s = Add_Frames(send_path, Map_Lane::Transmit, b); !s) return s.Failure();

    Data_Memory_Map map;
    map.positions.reserve(b.touches.size());
    for (const auto& [position, touches] : b.touches)
        map.positions.push_back({position, touches});
    // Findings are grouped by kind in this order, each group in position order or row order.
    Add_Several_Writers(b, map.findings);
    Add_Unmatched(b, false, Finding_Kind::Unwritten_Read, map.findings);
    Add_Unmatched(b, true, Finding_Kind::Unread_Write, map.findings);
    Add_Overlaps(b, map.findings);
    // Moved only after every pass has finished reading the builder.
    map.frames = std::move(b.frames);
    return map;
}

QString Positions_Text(const std::vector<int>& positions) {
    QStringList parts;
    // j extends over consecutive values: {10, 11, 12, 20} yields "10-12, 20", and an empty list
    // yields an empty string.
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t j = i;
        while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1)
            ++j;
        parts << (j == i ? QString::number(positions[i])
                         : QStringLiteral("%1-%2").arg(positions[i]).arg(positions[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

int Shown_Row(const Map_Touch& t) {
    return Rule_Number(Lane_Table(t.lane), t.row);
}

QString Touch_Text(const Map_Touch& t, const Language_Table& lang) {
    // Frame touches with byte 0 come from findings spanning several positions and are shown as a
    // whole row; LoRaWAN touches never carry a byte.
    switch (t.lane) {
    case Map_Lane::Receive:
        return t.byte ? lang.Text(Map_Entry::Receive_Byte).arg(Shown_Row(t)).arg(t.byte)
                      : lang.Text(Map_Entry::Receive_Row).arg(Shown_Row(t));
    case Map_Lane::Transmit:
        return t.byte ? lang.Text(Map_Entry::Transmit_Byte).arg(Shown_Row(t)).arg(t.byte)
                      : lang.Text(Map_Entry::Transmit_Row).arg(Shown_Row(t));
    case Map_Lane::Uplink:
        return lang.Text(Map_Entry::Uplink_Row).arg(Shown_Row(t));
    case Map_Lane::Downlink:
        return lang.Text(Map_Entry::Downlink_Row).arg(Shown_Row(t));
    }
    return {};
}

QString Finding_Text(const Map_Finding& f, const Language_Table& lang) {
    // The initial value matters only for a kind outside the switch.
    int entry = Map_Entry::Several_Writers;
    switch (f.kind) {
    case Finding_Kind::Several_Writers:
        entry = Map_Entry::Several_Writers;
        break;
    case Finding_Kind::Unwritten_Read:
        entry = Map_Entry::Unwritten_Read;
        break;
    case Finding_Kind::Unread_Write:
        entry = Map_Entry::Unread_Write;
        break;
    case Finding_Kind::Overlapping_Ranges:
        entry = Map_Entry::Overlapping_Ranges;
        break;
    }
    QStringList rows;
    for (const Map_Touch& t : f.rows)
        rows << Touch_Text(t, lang);
    // %1 receives the joined positions and %2 the rows, separated by semicolons.
    return lang.Text(entry).arg(Positions_Text(f.positions), rows.join(QStringLiteral("; ")));
}

QString Lane_Text(Map_Lane lane, const Language_Table& lang) {
    switch (lane) {
    case Map_Lane::Receive:
        return lang.Text(Map_Entry::Lane_Receive);
    case Map_Lane::Downlink:
        return lang.Text(Map_Entry::Lane_Downlink);
    case Map_Lane::Uplink:
        return lang.Text(Map_Entry::Lane_Uplink);
    case Map_Lane::Transmit:
        return lang.Text(Map_Entry::Lane_Transmit);
    }
    return {};
}

const char* Finding_Kind_Name(Finding_Kind kind) {
    switch (kind) {
    case Finding_Kind::Several_Writers:
        return "several_writers";
    case Finding_Kind::Unwritten_Read:
        return "unwritten_read";
    case Finding_Kind::Unread_Write:
        return "unread_write";
    case Finding_Kind::Overlapping_Ranges:
        return "overlapping_ranges";
    }
    return "";
}

const char* Lane_Name(Map_Lane lane) {
    switch (lane) {
    case Map_Lane::Receive:
        return "receive";
    case Map_Lane::Downlink:
        return "downlink";
    case Map_Lane::Uplink:
        return "uplink";
    case Map_Lane::Transmit:
        return "transmit";
    }
    return "";
}

} // namespace sw
