// Reading LoRaWAN_SetAccess.xml into the uplink and downlink rule tables.
#include "common/int_text.h"
#include "image/image_documents.h"
#include "image/image_texts.h"
#include "image/row_values.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>
#include <array>
#include <string_view>

namespace sw {

namespace {

// The attributes a rule is compiled from, read in one pass over the row.
enum Rule_Attribute { Enable, StartByte, NumByte, FPort, OnChange, OnCMD, OnTimer, Time, Attribute_Count };

using Rule_Row = Row_Values<Rule_Attribute, Attribute_Count, LoRa_Access_Schema::Compiled_Attributes>;

// An attribute that is absent, or whose text Parse_Whole_Number_Utf8 does not accept, gives
// `fallback`. A present but unparsable StartByte therefore reads as 0, the same as a missing one.
std::int32_t Attr_Number(const Rule_Row& row, Rule_Attribute a, std::int32_t fallback) {
    return Present(row[a]) ? Parse_Whole_Number_Utf8(row[a]).value_or(fallback) : fallback;
}

// "Y" in either case, nothing else (no blanks trimmed).
bool Flag_Set(const Rule_Row& row, Rule_Attribute a) {
    // An absent attribute is a view with null data and size zero, which equals neither literal, so
    // a missing flag counts as off.
    const std::string_view t = row[a];
    return t == "Y" || t == "y";
}

// Enable, trimmed (codes 0 to 32) and upper-cased, is "Y"; an absent Enable
// counts as enabled.
bool Compiled(const Rule_Row& row) {
    // A comment or text node between rows is not an element, so it neither takes a slot nor counts
    // toward the limit.
    if (!row.element) return false;
    // Only an absent Enable counts as enabled. An Enable that is present but empty or all blanks
    // trims to an empty text, so the row is skipped.
    if (!Present(row[Enable])) return true;
    const std::string_view t = Trim_Ctl_Utf8(row[Enable]);
    return t == "Y" || t == "y";
}

// Both values keep only their low 16 bits: StartByte 70000 is stored as 4464, -1 as 65535, and a
// missing or unparsable value as 0.
Rule_Range Range(const Rule_Row& row) {
    return {static_cast<std::uint16_t>(Attr_Number(row, StartByte, 0) & 0xFFFF),
            static_cast<std::uint16_t>(Attr_Number(row, NumByte, 0) & 0xFFFF)};
}

// Writes the fields that uplink and downlink slots share. Flags and Time are left as the slot
// already held them.
void Fill_Common(const Rule_Row& row, bool variable_port, Rule_Slot& slot) {
    const Rule_Range range = Range(row);
    slot.Put_U16(Rule_Slot_Layout::Start_Byte, range.start);
    slot.Put_U16(Rule_Slot_Layout::Num_Byte, range.count);
    // With a fixed port every rule gets port 2, whatever its FPort says. With a variable port, a
    // missing or unparsable FPort also gives 2, and 300 becomes 300 & 0xFF = 44.
    slot.Put_U8(Rule_Slot_Layout::FPort,
                variable_port ? static_cast<std::uint8_t>(Attr_Number(row, FPort, 2) & 0xFF) : 2);
}

// Uplink slots add the trigger flags and the timer period to the common fields.
void Fill_Uplink(const Rule_Row& row, bool variable_port, Rule_Slot& slot) {
    Fill_Common(row, variable_port, slot);
    // The flags are distinct bits that add up: OnChange with OnTimer gives 1 + 4 = 5, and all
    // three give 7.
    std::uint8_t flags = 0;
    if (Flag_Set(row, OnChange)) flags += Rule_Slot_Layout::On_Change;
    if (Flag_Set(row, OnCMD)) flags += Rule_Slot_Layout::On_Cmd;
    if (Flag_Set(row, OnTimer)) flags += Rule_Slot_Layout::On_Timer;
    slot.Put_U8(Rule_Slot_Layout::Flags, flags);
    // A missing or unparsable Time takes the schema's Time_When_Empty.
    slot.Put_U32(Rule_Slot_Layout::Time,
                 static_cast<std::uint32_t>(Attr_Number(row, Time, LoRa_Access_Schema::Time_When_Empty)));
}

// Names the document's file without its folder, the full count of enabled rows (not only the 256
// that were written) and the capacity.
Error Too_Many(int entry, const QString& path, std::size_t count) {
    return Make_Error(entry, QFileInfo(path).fileName(), QString::number(count),
                      QString::number(Rule_Slot_Capacity));
}

} // namespace

// Applies the compiler's own enable rule to a raw row, so a caller judges the row exactly as the
// image build does.
bool LoRaWAN_Rule_Compiled(const pugi::xml_node& row) {
    return Compiled(Rule_Row(row));
}

// Gives a raw row's StartByte and NumByte with the same fallbacks and 16-bit truncation the image
// uses.
Rule_Range LoRaWAN_Rule_Range(const pugi::xml_node& row) {
    return Range(Rule_Row(row));
}

// With the block at 0x88000, the uplink table address is 0x88400 and the downlink one 0x89000.
// Port_Mode is read from the header, so Read_Par_Gen has to fill the header before this runs;
// otherwise whatever value the header held decides each rule's FPort.
Status Read_LoRaWAN_Rules(const Configuration_Document& access, std::uint32_t address, LoRaWAN_Block& block) {
    LoRaWAN_Header& header = block.header;
    header.Put_U32(LoRaWAN_Header_Layout::Uplink_Table_Addr, address + Uplink_Table_Offset);
    header.Put_U32(LoRaWAN_Header_Layout::Downlink_Table_Addr, address + Downlink_Table_Offset);
    // The counts are zeroed first, so every early return below leaves a header that claims no
    // rules.
    header.Put_U16(LoRaWAN_Header_Layout::Uplink_Count, 0);
    header.Put_U16(LoRaWAN_Header_Layout::Downlink_Count, 0);
    pugi::xml_node up_rows, down_rows;
    // A failing status is passed on. A success without an uplink section returns with both tables
    // empty.
    if (Status s = LoRaWAN_Sections(access, up_rows, down_rows); !s || !up_rows) return s;

    // The enabled rows of each section fill its table while it has room, and
    // are all counted, for the refusal of a section that holds too many.
    const bool variable_port = header.U8(LoRaWAN_Header_Layout::Port_Mode) == 1;
    std::size_t up = 0;
    for (const pugi::xml_node& node : up_rows.children()) {
        const Rule_Row row(node);
        if (!Compiled(row)) continue;
        // Rows beyond the 256th are only counted, so the refusal below can name their true number.
        if (up < Rule_Slot_Capacity) Fill_Uplink(row, variable_port, block.uplink[up]);
        ++up;
    }
    std::size_t down = 0;
    for (const pugi::xml_node& node : down_rows.children()) {
        const Rule_Row row(node);
        if (!Compiled(row)) continue;
        if (down < Rule_Slot_Capacity) Fill_Common(row, variable_port, block.downlink[down]);
        ++down;
    }
    // The check comes after both loops, so the first 256 slots of a refused section are already
    // written while the counts stay zero. An uplink excess is reported even when the downlinks
    // also overflow.
    if (up > Rule_Slot_Capacity) return Too_Many(Image_Entry::Too_Many_Uplinks, access.path, up);
    if (down > Rule_Slot_Capacity) return Too_Many(Image_Entry::Too_Many_Downlinks, access.path, down);
    // Both counts are at most 256 here, so the 16-bit casts keep them exact.
    header.Put_U16(LoRaWAN_Header_Layout::Uplink_Count, static_cast<std::uint16_t>(up));
    header.Put_U16(LoRaWAN_Header_Layout::Downlink_Count, static_cast<std::uint16_t>(down));
    return {};
}

} // namespace sw
