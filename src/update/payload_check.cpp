#include "update/payload_check.h"
#include "comm_params/par_gen_schema.h"
#include "common/int_text.h"
#include "common/xml_io.h"
#include "image/image_texts.h"
#include "rules/rule_schemas.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstring>

namespace sw {

namespace {

constexpr int Missing_Element_Entry = 10710; // "%1: the element "%2" is missing"

Error Not_Root_First(const Configuration_Document& document) {
    return Make_Error(Image_Entry::No_Root_First, QFileInfo(document.path).fileName());
}

} // namespace

Status Check_Config_LoraWAN(const Configuration_Documents& documents) {
    // Payload size of the general parameters; 0 without the document or the value.
    std::int32_t payload = 0;
    if (const Configuration_Document& par_gen = documents.par_gen; par_gen.present) {
        if (!par_gen.loaded) return par_gen.loaded;
        // A document the build would refuse is named as the build names it,
        // rather than read as having no payload size.
        if (First_Node(par_gen.doc).type() != pugi::node_element) return Not_Root_First(par_gen);
        const std::optional<QString> size = Child_Text(First_Node(par_gen.doc), Par_Gen_Schema::Payload_Size);
        payload = size ? Str_To_Int_Def(*size, 0) : 0;
    }

    const Configuration_Document& rules = documents.lorawan_access;
    if (!rules.present) return {};
    if (!rules.loaded) return rules.loaded;
    if (First_Node(rules.doc).type() != pugi::node_element) return Not_Root_First(rules);
    const pugi::xml_node uplink = First_Node(rules.doc).child(LoRa_Access_Schema::Uplink);
    if (!uplink) {
        return Make_Error(Missing_Element_Entry, QDir::toNativeSeparators(rules.path),
                          QLatin1String(LoRa_Access_Schema::Uplink));
    }

    // 64-bit so that a payload size near the lower limit cannot wrap.
    const std::int64_t limit = static_cast<std::int64_t>(payload) - 2;
    for (const pugi::xml_node row : uplink.children()) {
        // Every element is a row, whatever its name, as for the image compiler;
        // only rows whose Enable is exactly "Y" are checked, and their Num. Byte
        // (nothing when absent or not a number) must fit the payload.
        if (row.type() != pugi::node_element) continue;
        static constexpr std::array<const char*, 2> Names{Rule_Attr::Enable, Rule_Attr::NumByte};
        std::array<const char*, 2> values{};
        Attribute_Values(row, Names, values);
        if (!values[0] || std::strcmp(values[0], "Y") != 0) continue;
        const std::int32_t n = (values[1] ? Parse_Whole_Number_Utf8(values[1]) : std::nullopt).value_or(-1);
        if (n < 0 || n > limit) return Make_Error(Payload_Not_Conforming_Entry);
    }
    return {};
}

} // namespace sw
