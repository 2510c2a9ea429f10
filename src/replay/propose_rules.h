#pragma once
// Receive rules proposed from a recorded CAN log: one for each identifier of
// the log's data frames that no enabled receive rule takes, its bytes at free
// positions of the data memory.
#include "common/error.h"
#include "replay/can_log.h"
#include "replay/replay_engine.h"
#include "replay/replay_rules.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sw {

class Language_Table;
class Rule_Rows;

// Entries of the proposals.
namespace Propose_Entry {
inline constexpr int Seen_Times = 11050; // "seen %1 times, typical period %2 ms"
inline constexpr int Seen_Once = 11051;  // "seen once"
inline constexpr int No_Room = 11052;    // "No room in the data memory for the %1 bytes of CobID %2 ..."
inline constexpr int Grid_Full = 11053;  // "The receive list has room for %1 more rules, but %2 ..."
} // namespace Propose_Entry

// What the log shows of each identifier of its classic data frames.
class Log_Identifiers {
  public:
    // The most periods kept per identifier for its median.
    static constexpr std::size_t Max_Periods = 100000;

    struct Seen {
        std::int64_t count = 0;
        int longest = 0; // bytes
        std::int64_t last_us = 0;
        std::vector<std::int64_t> periods_us;
    };

    // Remote, CAN FD and error frames are not counted: no receive rule takes them.
    void Add(const Can_Frame& frame);
    const std::map<Can_Key, Seen>& Identifiers() const { return seen_; }

  private:
    std::map<Can_Key, Seen> seen_; // at most Max_Counted_Identifiers
};

struct Proposed_Receive_Rule {
    std::uint32_t id = 0;
    bool extended = false;
    int dimension = 0;
    std::vector<int> positions; // Byte1 to Byte<dimension>
    std::int64_t count = 0;
    std::optional<std::int64_t> median_period_us;
    QString mnemonic;

    // CobID as the receive grid shows it: "0x181", "0x18FF0001".
    QString CobID_Text() const;
    // The cells of a receive grid row, columns Enable to Mnemonic.
    QStringList Row_Texts() const;
};

// A proposal for each identifier the rules leave untaken, in order of
// identifier (11-bit ones first). Bytes go to consecutive free positions from
// `start` (by default the position after the highest one any rule uses): a
// position no rule uses and no earlier proposal took. No room for a rule's
// bytes below the end of the data memory is a failure.
Result<std::vector<Proposed_Receive_Rule>> Propose_Receive_Rules(const Log_Identifiers& log,
                                                                 const Replay_Rules& rules,
                                                                 std::optional<int> start,
                                                                 const Language_Table& lang);

// Appends the proposals after the end of the receive list of `rows`; fails,
// changing nothing, when the grid has too few rows left.
Status Append_Proposals(const std::vector<Proposed_Receive_Rule>& proposals, Rule_Rows& rows);

} // namespace sw
