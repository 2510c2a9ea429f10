/*
 * Turns a CAN log into proposed receive rules. Log_Identifiers::Add is fed every frame and keeps,
 * per identifier, the frame count, the longest length and up to Max_Periods gaps between frames.
 * Propose_Receive_Rules then skips identifiers that a receive rule already has. It gives each
 * remaining identifier consecutive free data-memory positions, moving forward from a cursor, and a
 * mnemonic naming its count and median period. Append_Proposals writes the result below the
 * existing rule list, either all of it or none.
 */
#include "replay/propose_rules.h"
#include "airtime/airtime_budget.h"
#include "dbc/dbc_database.h"
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/rule_schemas.h"

#include <algorithm>

namespace sw {

// Only classic data frames are counted. A new identifier past Max_Counted_Identifiers is dropped,
// while known ones keep counting. The first sighting records no period because there is no earlier
// time. Frames at 0, 100000 and 200000 us store the periods 100000 and 100000.
void Log_Identifiers::Add(const Can_Frame& f) {
    if (f.remote || f.fd || f.error) return;
    const Can_Key key = Key_Of(f.id, f.extended);
    auto it = seen_.find(key);
    if (it == seen_.end()) {
        if (seen_.size() >= Max_Counted_Identifiers) return;
        it = seen_.emplace(key, Seen{}).first;
    } else if (it->second.periods_us.size() < Max_Periods) {
        it->second.periods_us.push_back(f.time_us - it->second.last_us);
    }
    Seen& s = it->second;
    ++s.count;
    s.longest = std::max(s.longest, static_cast<int>(f.length));
    s.last_us = f.time_us;
}

QString Proposed_Receive_Rule::CobID_Text() const {
    return Dbc_Id_Text(id, extended);
}

// One grid row: "Y", the COB-ID, the bit type, the dimension, "0", eight byte columns and the
// mnemonic. With positions 10, 11 and 12, the remaining five byte columns get Byte_None.
QStringList Proposed_Receive_Rule::Row_Texts() const {
    QStringList texts{QStringLiteral("Y"), CobID_Text(),
                      QString::fromLatin1(extended ? CAN_Type_29_Bits : CAN_Type_11_Bits),
                      QString::number(dimension), QStringLiteral("0")};
    for (std::size_t k = 0; k < 8; ++k)
        texts << (k < positions.size() ? QString::number(positions[k]) : Byte_None);
    texts << mnemonic;
    return texts;
}

namespace {

// The positions the rules use.
std::vector<bool> Used_Positions(const Replay_Rules& rules) {
    // Frame rules mark each position other than No_Position. LoRaWAN ranges are clipped at
    // Data_Memory_Size.
    std::vector<bool> used(Data_Memory_Size, false);
    const auto frame = [&used](const std::array<std::uint16_t, 8>& positions) {
        for (const std::uint16_t p : positions)
            if (p != No_Position) used[p] = true;
    };
    const auto range = [&used](const Replay_Lora_Rule& r) {
        for (int p = r.start; p < r.start + r.count && p < Data_Memory_Size; ++p)
            used[static_cast<std::size_t>(p)] = true;
    };
    for (const Replay_Receive_Rule& r : rules.receive)
        frame(r.positions);
    for (const Replay_Transmit_Rule& r : rules.transmit)
        frame(r.positions);
    std::for_each(rules.uplink.begin(), rules.uplink.end(), range);
    std::for_each(rules.downlink.begin(), rules.downlink.end(), range);
    return used;
}

// The key carries the identifier kind, so an 11-bit and a 29-bit identifier with the same number
// are different keys.
bool Taken(const Replay_Rules& rules, Can_Key key) {
    return std::any_of(rules.receive.begin(), rules.receive.end(),
                       [key](const Replay_Receive_Rule& r) { return Key_Of(r.id, r.extended) == key; });
}

} // namespace

Result<std::vector<Proposed_Receive_Rule>> Propose_Receive_Rules(const Log_Identifiers& log,
                                                                 const Replay_Rules& rules,
                                                                 std::optional<int> start,
                                                                 const Language_Table& lang) {
    std::vector<bool> used = Used_Positions(rules);
    // The positions a receive rule's bytes may take: those its grid offers.
    const int end = CAN_Rec::MAX_Byte;
    int cursor = 0;
    if (start) {
        cursor = *start;
    } else {
        // After the highest position in use that a receive rule could take: a
        // LoRaWAN rule's range beyond them leaves them all free.
        for (int p = end - 1; p >= 0; --p) {
            if (used[static_cast<std::size_t>(p)]) {
                cursor = p + 1;
                break;
            }
        }
    }
    std::vector<Proposed_Receive_Rule> proposals;
    // The keys sort 11-bit identifiers first, each kind by identifier.
    for (const auto& [key, seen] : log.Identifiers()) {
        if (Taken(rules, key)) continue;
        Proposed_Receive_Rule r;
        r.id = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        r.extended = (key >> 32) != 0;
        // Capped at the eight byte columns a row offers.
        r.dimension = std::min(seen.longest, 8);
        r.count = seen.count;
        // Consecutive free positions: the first run from the cursor on that
        // is long enough.
        int first = cursor;
        // The bound is recomputed each time first moves. Cursor 10, dimension 3 and position 11
        // used: first becomes 12, and the run 12 to 14 is checked. A dimension of 0 takes no
        // positions.
        for (int p = first; p < first + r.dimension; ++p) {
            if (p >= end) break;
            if (used[static_cast<std::size_t>(p)]) first = p + 1;
        }
        // One identifier that finds no room fails the whole proposal.
        if (first + r.dimension > end)
            return Make_Error(Propose_Entry::No_Room, QString::number(r.dimension), r.CobID_Text(),
                              QString::number(cursor));
        for (int p = first; p < first + r.dimension; ++p) {
            r.positions.push_back(p);
            // Marking the positions and moving the cursor past them keeps later identifiers, in
            // key order, on higher positions that do not overlap.
            used[static_cast<std::size_t>(p)] = true;
        }
        cursor = first + r.dimension;
        if (!seen.periods_us.empty()) {
            std::vector<std::int64_t> periods = seen.periods_us;
            // With an even number of periods this takes the upper middle: for 100, 200, 300 and
            // 400 it is 300.
            const auto middle = periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2);
            std::nth_element(periods.begin(), middle, periods.end());
            r.median_period_us = *middle;
        }
        r.mnemonic = r.median_period_us
                         ? lang.Message(Make_Error(Propose_Entry::Seen_Times, QString::number(r.count),
                                                   Milliseconds_Text(*r.median_period_us)))
                         : lang.Message(Make_Error(Propose_Entry::Seen_Once));
        proposals.push_back(std::move(r));
    }
    return proposals;
}

// The proposals go to the rows after end, the first at end + 1. If they do not all fit, none are
// written.
Status Append_Proposals(const std::vector<Proposed_Receive_Rule>& proposals, Rule_Rows& rows) {
    const int end = Rule_List_End(rows);
    const int room = rows.Row_Count() - end;
    if (static_cast<qsizetype>(proposals.size()) > room)
        return Make_Error(Propose_Entry::Grid_Full, QString::number(room), QString::number(proposals.size()));
    int row = end;
    for (const Proposed_Receive_Rule& r : proposals)
        rows.Set_Row_Texts(++row, r.Row_Texts());
    return {};
}

} // namespace sw
