#include "update/payload_check.h"
#include "comm_params/par_gen_schema.h"
#include "comm_params/radio_tables.h"
#include "common/int_text.h"
#include "common/shown_value.h"
#include "common/xml_io.h"
#include "image/image_documents.h"
#include "rules/rule_csv.h"
#include "rules/rule_schemas.h"

#include <QDir>
#include <array>
#include <cstring>

namespace sw {

namespace {

constexpr int Missing_Element_Entry = 10710; // "%1: the element "%2" is missing"
constexpr int Not_Conforming_Entry = 30;     // "Error in configuration, Num. Byte not conformed with ..."

} // namespace

Status Check_Config_LoraWAN(const Configuration_Documents& documents) {
    // Payload size of the general parameters; 0 without the document or the
    // value. A document the build would refuse is named as the build names
    // it, rather than read as having no payload size.
    std::int32_t payload = 0;
    pugi::xml_node par_gen;
    if (Status s = Document_Root(documents.par_gen, par_gen); !s) return s;
    if (par_gen) {
        const std::optional<QString> size = Child_Text(par_gen, Par_Gen_Schema::Payload_Size);
        payload = size ? Str_To_Int_Def(*size, 0) : 0;
    }

    pugi::xml_node rules;
    if (Status s = Document_Root(documents.lorawan_access, rules); !s || !rules) return s;
    const pugi::xml_node uplink = rules.child(LoRa_Access_Schema::Uplink);
    if (!uplink) {
        return Make_Error(Missing_Element_Entry, QDir::toNativeSeparators(documents.lorawan_access.path),
                          QLatin1String(LoRa_Access_Schema::Uplink));
    }

    // 64-bit so that a payload size near the lower limit cannot wrap.
    const std::int64_t limit = Max_Rule_Payload(payload);
    int grid_row = 0;
    for (const pugi::xml_node row : uplink.children()) {
        // Every element is a row, whatever its name, as for the image compiler
        // and the editor, which shows the document's rows from grid row 1 on;
        // only rows whose Enable is exactly "Y" are checked, and their Num. Byte
        // (nothing when absent or not a number) must fit the payload.
        if (row.type() != pugi::node_element) continue;
        ++grid_row;
        static constexpr std::array<const char*, 2> Names{Rule_Attr::Enable, Rule_Attr::NumByte};
        std::array<const char*, 2> values{};
        Attribute_Values(row, Names, values);
        if (!values[0] || std::strcmp(values[0], "Y") != 0) continue;
        const std::int32_t n = (values[1] ? Parse_Whole_Number_Utf8(values[1]) : std::nullopt).value_or(-1);
        if (n < 0 || n > limit) {
            Error e = Make_Error(Payload_Not_Conforming_Entry,
                                 QString::number(Rule_Number(Rule_Table::Uplink, grid_row)),
                                 values[1] ? Shown_Value(QString::fromUtf8(values[1])) : QString(),
                                 QString::number(limit), QString::number(payload));
            e.causes.push_back(Make_Error(Not_Conforming_Entry));
            return e;
        }
    }
    return {};
}

} // namespace sw
