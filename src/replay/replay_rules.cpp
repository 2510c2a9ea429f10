/*
 * Builds the replay's rules from the configuration documents by running the image compiler's
 * readers into the binary records, then decoding the fields back out of those records. The
 * compiled CAN frame entries are read in order, first for the compiled receive rows and then for
 * the compiled transmit rows, and each rule gets its number from the grid row it came from. Uplink
 * and downlink rules are paired with their compiled rows by index in the LoRaWAN block. Multi-byte
 * fields are read little-endian.
 */
#include "replay/replay_rules.h"
#include "image/build_banks.h"
#include "image/image_documents.h"
#include "image/image_records.h"
#include "rules/rule_csv.h"

#include <memory>

namespace sw {

namespace {

// Little-endian: the bytes 01 02 03 04 at `offset` give 0x04030201.
template <std::size_t N> std::uint32_t U32(const Byte_Record<N>& r, std::size_t offset) {
    const auto& b = r.All();
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(b[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}
// The same little-endian reading over two bytes: 34 12 gives 0x1234.
template <std::size_t N> std::uint16_t U16(const Byte_Record<N>& r, std::size_t offset) {
    const auto& b = r.All();
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

// The grid rows of the compiled rows under `parent`, in document order.
std::vector<int> Compiled_Rows(const pugi::xml_node& parent, bool (*compiled)(const pugi::xml_node&)) {
    // Every element child counts as a grid row, numbered from 1, whether compiled or not, so the
    // returned numbers match the grid even when rows are skipped; comments and text nodes are not
    // rows.
    std::vector<int> rows;
    int row = 0;
    for (const pugi::xml_node& node : parent.children()) {
        if (node.type() != pugi::node_element) continue;
        ++row;
        if (compiled(node)) rows.push_back(row);
    }
    return rows;
}

Result<std::vector<int>> Frame_Rows(const Configuration_Document& document) {
    pugi::xml_node root;
    if (Status s = Document_Root(document, root); !s) return s.Failure();
    // A document with no root has no rows, and so gives no rules.
    if (!root) return std::vector<int>{};
    return Compiled_Rows(root, CAN_Frame_Compiled);
}

// Positions of the entry's bytes; one outside the data memory is no position.
std::array<std::uint16_t, 8> Entry_Positions(const CAN_Frame_Entry& e) {
    std::array<std::uint16_t, 8> positions{};
    for (std::size_t k = 0; k < 8; ++k) {
        const std::uint16_t p = U16(e, CAN_Frame_Layout::Byte_Words + 2 * k);
        // A position at or past Data_Memory_Size becomes No_Position, which the replay neither
        // writes nor reads.
        positions[k] = p < Data_Memory_Size ? p : No_Position;
    }
    return positions;
}

void Fill_Frame(const CAN_Frame_Entry& e, std::uint32_t& id, bool& extended, int& dimension,
                std::array<std::uint16_t, 8>& positions) {
    const std::uint32_t cob_id = U32(e, CAN_Frame_Layout::Cob_Id);
    // The extended-identifier flag is carried in the CobID field itself; masking it out leaves the
    // bare identifier.
    extended = (cob_id & CAN_Frame_Layout::Ext_Id_Bit) != 0;
    id = cob_id & ~CAN_Frame_Layout::Ext_Id_Bit;
    dimension = e.U8(CAN_Frame_Layout::Dim);
    positions = Entry_Positions(e);
}

Replay_Lora_Rule Lora_Rule(const Rule_Slot& slot, Rule_Table table, int row) {
    Replay_Lora_Rule r;
    r.number = Rule_Number(table, row);
    r.start = U16(slot, Rule_Slot_Layout::Start_Byte);
    r.count = U16(slot, Rule_Slot_Layout::Num_Byte);
    r.fport = slot.U8(Rule_Slot_Layout::FPort);
    // Only uplink rules read the flags and the period; downlink rules keep the defaults of
    // Replay_Lora_Rule.
    if (table == Rule_Table::Uplink) {
        const std::uint8_t flags = slot.U8(Rule_Slot_Layout::Flags);
        r.on_change = (flags & Rule_Slot_Layout::On_Change) != 0;
        r.on_cmd = (flags & Rule_Slot_Layout::On_Cmd) != 0;
        r.on_timer = (flags & Rule_Slot_Layout::On_Timer) != 0;
        // The device reads the period as an unsigned 32-bit number.
        r.period_s = U32(slot, Rule_Slot_Layout::Time);
    }
    return r;
}

// The records the image compiler fills, kept off the stack (about 43 kB).
struct Compiled_Records {
    General_Bank general;
    LoRaWAN_Block lorawan;
    CAN_Frame_Table can;
};

} // namespace

Result<Replay_Rules> Read_Replay_Rules(const Configuration_Documents& documents) {
    // The records are on the heap because of their size; each is reset before the readers fill it.
    auto records = std::make_unique<Compiled_Records>();
    Reset_General_Bank(records->general);
    Reset_LoRaWAN_Block(records->lorawan);
    Reset_CAN_Frame_Table(records->can);
    if (Status s = Read_Par_Gen(documents.par_gen, records->general, records->lorawan.header); !s)
        return s.Failure();
    int count = 0;
    if (Status s = Read_CAN_Frames(documents.can_rec, documents.can_send, records->can, count); !s)
        return s.Failure();
    if (Status s = Read_LoRaWAN_Rules(documents.lorawan_access, LoRaWAN_Block_Address, records->lorawan); !s)
        return s.Failure();

    const Result<std::vector<int>> rec_rows = Frame_Rows(documents.can_rec);
    if (!rec_rows) return rec_rows.Failure();
    const Result<std::vector<int>> send_rows = Frame_Rows(documents.can_send);
    if (!send_rows) return send_rows.Failure();

    Replay_Rules rules;
    // `entry` runs across both loops, so the transmit rules take the entries that follow those of
    // the receive rules.
    std::size_t entry = 0;
    for (const int row : rec_rows.Value()) {
        const CAN_Frame_Entry& e = records->can.entries[entry++];
        Replay_Receive_Rule r;
        r.number = Rule_Number(Rule_Table::Receive, row);
        Fill_Frame(e, r.id, r.extended, r.dimension, r.positions);
        r.timeout_ms = U32(e, CAN_Frame_Layout::Timeout);
        rules.receive.push_back(r);
    }
    for (const int row : send_rows.Value()) {
        const CAN_Frame_Entry& e = records->can.entries[entry++];
        Replay_Transmit_Rule r;
        r.number = Rule_Number(Rule_Table::Transmit, row);
        Fill_Frame(e, r.id, r.extended, r.dimension, r.positions);
        const std::uint8_t flags = e.U8(CAN_Frame_Layout::Flags);
        r.on_change = (flags & CAN_Frame_Layout::Tx_On_Change) != 0;
        r.on_cmd = (flags & CAN_Frame_Layout::Tx_On_Cmd) != 0;
        r.on_timer = (flags & CAN_Frame_Layout::Tx_On_Timer) != 0;
        r.period_ms = U32(e, CAN_Frame_Layout::Time);
        rules.transmit.push_back(r);
    }

    pugi::xml_node up, down;
    if (Status s = LoRaWAN_Sections(documents.lorawan_access, up, down); !s) return s.Failure();
    // Without an uplink section, neither uplink nor downlink rules are read.
    if (up) {
        const std::vector<int> up_rows = Compiled_Rows(up, LoRaWAN_Rule_Compiled);
        for (std::size_t i = 0; i < up_rows.size(); ++i)
            rules.uplink.push_back(Lora_Rule(records->lorawan.uplink[i], Rule_Table::Uplink, up_rows[i]));
        const std::vector<int> down_rows = Compiled_Rows(down, LoRaWAN_Rule_Compiled);
        for (std::size_t i = 0; i < down_rows.size(); ++i)
            rules.downlink.push_back(
                Lora_Rule(records->lorawan.downlink[i], Rule_Table::Downlink, down_rows[i]));
    }
    return rules;
}

} // namespace sw
