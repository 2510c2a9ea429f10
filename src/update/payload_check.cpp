#include "update/payload_check.h"
#include "comm_params/par_gen_schema.h"
#include "common/int_text.h"
#include "common/xml_io.h"
#include "rules/rule_schemas.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <utility>

namespace sw {

namespace {

constexpr int Missing_Element_Entry = 10710; // "%1: the element "%2" is missing"

} // namespace

Status Check_Config_LoraWAN(const App_State& state) {
    // Payload size of the general parameters; 0 without the document or the value.
    std::int32_t payload = 0;
    if (QFileInfo::exists(state.ParGen_File)) {
        pugi::xml_document par_gen;
        QByteArray par_gen_bytes;
        if (Status loaded = Load_Xml_File(par_gen, state.ParGen_File, par_gen_bytes); !loaded) return loaded;
        const std::optional<QString> size = Child_Text(First_Node(par_gen), Par_Gen_Schema::Payload_Size);
        payload = size ? Str_To_Int_Def(*size, 0) : 0;
        // The image build that follows a passed check reads it again.
        Pass_On_Xml(state.ParGen_File, par_gen_bytes, std::move(par_gen));
    }

    if (!QFileInfo::exists(state.LoRaWAN_Access_File)) return {};

    // 64-bit so that a payload size near the lower limit cannot wrap.
    const std::int64_t limit = static_cast<std::int64_t>(payload) - 2;
    // Whether an enabled uplink rule's Num. Byte (nothing when absent or not
    // a number) fits the payload.
    auto fits = [limit](const std::optional<std::int32_t>& num_byte) {
        const std::int32_t n = num_byte.value_or(-1);
        return n >= 0 && n <= limit;
    };

    pugi::xml_document rules;
    QByteArray rules_bytes;
    if (Status loaded = Load_Xml_File(rules, state.LoRaWAN_Access_File, rules_bytes); !loaded) return loaded;
    const pugi::xml_node uplink = First_Node(rules).child(LoRa_Access_Schema::Uplink);
    if (!uplink) {
        return Make_Error(Missing_Element_Entry, QDir::toNativeSeparators(state.LoRaWAN_Access_File),
                          QLatin1String(LoRa_Access_Schema::Uplink));
    }

    for (const pugi::xml_node row : uplink.children()) {
        // Every element is a row, whatever its name, as for the image compiler;
        // only rows whose Enable is exactly "Y" are checked.
        if (row.type() != pugi::node_element) continue;
        static constexpr std::array<const char*, 2> Names{Rule_Attr::Enable, Rule_Attr::NumByte};
        std::array<const char*, 2> values{};
        Attribute_Values(row, Names, values);
        if (!values[0] || std::strcmp(values[0], "Y") != 0) continue;
        const std::optional<std::int32_t> n = values[1] ? Parse_Whole_Number_Utf8(values[1]) : std::nullopt;
        if (!fits(n)) return Make_Error(Payload_Not_Conforming_Entry);
    }
    Pass_On_Xml(state.LoRaWAN_Access_File, rules_bytes, std::move(rules));
    return {};
}

} // namespace sw
