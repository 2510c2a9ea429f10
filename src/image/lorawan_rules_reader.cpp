// Reading LoRaWAN_SetAccess.xml into the uplink and downlink rule tables.
#include "common/int_text.h"
#include "common/xml_io.h"
#include "image/image_conversions.h"
#include "image/image_documents.h"
#include "image/image_texts.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>
#include <vector>

namespace sw {

namespace {

std::vector<pugi::xml_node> Enabled_Rows(const pugi::xml_node& section) {
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node& row : section.children()) {
        if (LoRaWAN_Rule_Compiled(row)) rows.push_back(row);
    }
    return rows;
}

std::int32_t Attr_Number(const pugi::xml_node& row, const char* name, std::int32_t fallback) {
    const std::optional<QString> t = Attribute_Text(row, name);
    return t ? Str_To_Int_Def(*t, fallback) : fallback;
}

// Upper-cased without trimming.
bool Flag_Set(const pugi::xml_node& row, const char* name) {
    const std::optional<QString> t = Attribute_Text(row, name);
    return t && Ascii_Upper(*t) == QLatin1String("Y");
}

void Fill_Common(const pugi::xml_node& row, bool variable_port, Rule_Slot& slot) {
    const Rule_Range range = LoRaWAN_Rule_Range(row);
    slot.Put_U16(Rule_Slot_Layout::Start_Byte, range.start);
    slot.Put_U16(Rule_Slot_Layout::Num_Byte, range.count);
    slot.Put_U8(Rule_Slot_Layout::FPort,
                variable_port ? static_cast<std::uint8_t>(Attr_Number(row, Rule_Attr::FPort, 2) & 0xFF) : 2);
}

void Fill_Uplink(const pugi::xml_node& row, bool variable_port, Rule_Slot& slot) {
    Fill_Common(row, variable_port, slot);
    std::uint8_t flags = 0;
    if (Flag_Set(row, Rule_Attr::OnChange)) flags += Rule_Slot_Layout::On_Change;
    if (Flag_Set(row, Rule_Attr::OnCMD)) flags += Rule_Slot_Layout::On_Cmd;
    if (Flag_Set(row, Rule_Attr::OnTimer)) flags += Rule_Slot_Layout::On_Timer;
    slot.Put_U8(Rule_Slot_Layout::Flags, flags);
    slot.Put_U32(Rule_Slot_Layout::Time, static_cast<std::uint32_t>(Attr_Number(row, Rule_Attr::Time, 30)));
}

Error Too_Many(int entry, const QString& path, std::size_t count) {
    return Make_Error(entry, QFileInfo(path).fileName(), QString::number(count),
                      QString::number(Rule_Slot_Capacity));
}

} // namespace

// Enable, trimmed and upper-cased, is "Y"; an absent Enable counts as enabled.
bool LoRaWAN_Rule_Compiled(const pugi::xml_node& row) {
    if (row.type() != pugi::node_element) return false;
    const std::optional<QString> enable = Attribute_Text(row, Rule_Attr::Enable);
    return !enable || Trim_Upper(*enable) == QLatin1String("Y");
}

Rule_Range LoRaWAN_Rule_Range(const pugi::xml_node& row) {
    return {static_cast<std::uint16_t>(Attr_Number(row, Rule_Attr::StartByte, 0) & 0xFFFF),
            static_cast<std::uint16_t>(Attr_Number(row, Rule_Attr::NumByte, 0) & 0xFFFF)};
}

Status Read_LoRaWAN_Rules(const QString& path, std::uint32_t address, LoRaWAN_Block& block) {
    LoRaWAN_Header& header = block.header;
    header.Put_U32(LoRaWAN_Header_Layout::Uplink_Table_Addr, address + Uplink_Table_Offset);
    header.Put_U32(LoRaWAN_Header_Layout::Downlink_Table_Addr, address + Downlink_Table_Offset);
    header.Put_U16(LoRaWAN_Header_Layout::Uplink_Count, 0);
    header.Put_U16(LoRaWAN_Header_Layout::Downlink_Count, 0);
    if (!Image_Document_Present(path)) return {};

    pugi::xml_document doc;
    pugi::xml_node up_section, down_section;
    if (Status loaded = Load_LoRaWAN_Sections(doc, path, up_section, down_section); !loaded) return loaded;

    const std::vector<pugi::xml_node> up = Enabled_Rows(up_section);
    const std::vector<pugi::xml_node> down = Enabled_Rows(down_section);
    if (up.size() > Rule_Slot_Capacity) return Too_Many(Image_Entry::Too_Many_Uplinks, path, up.size());
    if (down.size() > Rule_Slot_Capacity) return Too_Many(Image_Entry::Too_Many_Downlinks, path, down.size());

    const bool variable_port = header.U8(LoRaWAN_Header_Layout::Port_Mode) == 1;
    for (std::size_t i = 0; i < up.size(); ++i)
        Fill_Uplink(up[i], variable_port, block.uplink[i]);
    for (std::size_t i = 0; i < down.size(); ++i)
        Fill_Common(down[i], variable_port, block.downlink[i]);
    header.Put_U16(LoRaWAN_Header_Layout::Uplink_Count, static_cast<std::uint16_t>(up.size()));
    header.Put_U16(LoRaWAN_Header_Layout::Downlink_Count, static_cast<std::uint16_t>(down.size()));
    return {};
}

} // namespace sw
