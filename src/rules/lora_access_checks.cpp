#include "rules/lora_access_checks.h"

#include "comm_params/par_gen_document.h"
#include "comm_params/par_gen_schema.h"
#include "comm_params/radio_tables.h"
#include "common/int_text.h"
#include "common/xml_io.h"
#include "lang/language_table.h"
#include "rules/row_operations.h"

namespace sw {

namespace {

namespace Up = LoRa_Access::Up;
namespace Down = LoRa_Access::Down;

// "The rules open with the port fixed and no payload size. Save ... in "Set Communication"."
constexpr int Limits_Fallback_Entry = 10013;

// Reasons of the checks.
constexpr int Up_Start_Entry = 1244;   // "!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"
constexpr int Up_Num_Entry = 1245;     // "!! [LoraWAN Uplink] Number Byte must be between 0 and "
constexpr int Up_Time_Entry = 1246;    // "!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"
constexpr int Up_FPort_Entry = 1254;   // "!! [LoraWAN Uplink] FPort must be between 1 and 223"
constexpr int Down_Start_Entry = 1247; // "!! [LoraWAN Downlink] Start Byte must be between 0 and 1536"
constexpr int Down_Num_Entry = 1248;   // "!! [LoraWAN Downlink] Number Byte must be between 0 and "
constexpr int Down_FPort_Entry = 1255; // "!! [LoraWAN Downlink] FPort must be between 1 and 223"
// "(the Max per rule: the Max Payload Size %1 less the 2 bytes the gateway adds)",
// after the Number Byte reasons and their limit.
constexpr int Rule_Limit_Entry = 10160;

constexpr qint64 Max_Start_Byte = 1536;
constexpr qint64 Min_Time = 30;
constexpr qint64 Max_Time = 86400;
constexpr qint64 Min_FPort = 1;
constexpr qint64 Max_FPort = 223;

// Upper case of the ASCII letters only, as the image compiler reads the port mode.
QString Ascii_Upper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

} // namespace

LoRa_Access_Limits Read_LoRa_Access_Limits(const QString& par_gen_path) {
    LoRa_Access_Limits limits;
    pugi::xml_document doc;
    pugi::xml_node root;
    const Par_Gen_Read read = Open_Par_Gen(par_gen_path, doc, root);
    limits.exists = read.exists;
    if (!read.applied) limits.error = read.unusable;
    if (!root) return limits;
    if (const std::optional<QString> size = Child_Text(root, Par_Gen_Schema::Payload_Size))
        limits.MaxPayloadSize = Str_To_Int_Def(*size, 0);
    if (const std::optional<QString> port = Child_Text(root, Par_Gen_Schema::FPort))
        limits.FPortFixed = Ascii_Upper(Trim_Ctl(*port)) != QLatin1String("VARIABLE");
    return limits;
}

QString LoRa_Limits_Error_Message(const LoRa_Access_Limits& limits, const QString& par_gen_path,
                                  const Language_Table& lang) {
    if (!limits.error) return {};
    return Par_Gen_Unusable_Message(lang, par_gen_path, *limits.error) + QStringLiteral("\n\n") +
           lang.Text(Limits_Fallback_Entry);
}

std::optional<Rule_Failure> Find_LoRa_Access_Failure(const LoRa_Access_Rules& rules, int max_payload_size,
                                                     bool fport_shown, const Language_Table& lang) {
    // 64-bit, so that no payload size can make the limit wrap.
    const qint64 num_limit = Max_Rule_Payload(max_payload_size);
    const auto limit_text = [&] {
        return QString::number(num_limit) + u' ' +
               lang.Message(Make_Error(Rule_Limit_Entry, QString::number(max_payload_size)));
    };
    const QString prefix = lang.Text(LoRa_Access::Prefix_Entry);
    using Failure = std::optional<Field_Failure>;

    if (std::optional<Rule_Failure> up = Check_Rule_List(
            rules.uplink, Rule_Table::Uplink, Enable_Case::Exact, prefix,
            [&](const Rule_Rows& rows, int r) -> Failure {
                if (!Cell_In_Range(rows.Cell(r, Up::StartByte), 0, Max_Start_Byte))
                    return Field_Failure{Up::StartByte, lang.Text(Up_Start_Entry)};
                if (!Cell_In_Range(rows.Cell(r, Up::NumByte), 0, num_limit))
                    return Field_Failure{Up::NumByte, lang.Text(Up_Num_Entry) + limit_text()};
                if (Trim_Ctl(rows.Cell(r, Up::OnTimer)) == QLatin1String("Y") &&
                    !Cell_In_Range(rows.Cell(r, Up::Time), Min_Time, Max_Time))
                    return Field_Failure{Up::Time, lang.Text(Up_Time_Entry)};
                if (fport_shown && !Cell_In_Range(rows.Cell(r, Up::FPort), Min_FPort, Max_FPort))
                    return Field_Failure{Up::FPort, lang.Text(Up_FPort_Entry)};
                return std::nullopt;
            }))
        return up;

    std::optional<Rule_Failure> down = Check_Rule_List(
        rules.downlink, Rule_Table::Downlink, Enable_Case::Exact, prefix,
        [&](const Rule_Rows& rows, int r) -> Failure {
            if (!Cell_In_Range(rows.Cell(r, Down::StartByte), 0, Max_Start_Byte))
                return Field_Failure{Down::StartByte, lang.Text(Down_Start_Entry)};
            if (!Cell_In_Range(rows.Cell(r, Down::NumByte), 0, num_limit))
                return Field_Failure{Down::NumByte, lang.Text(Down_Num_Entry) + limit_text()};
            if (fport_shown && !Cell_In_Range(rows.Cell(r, Down::FPort), Min_FPort, Max_FPort))
                return Field_Failure{Down::FPort, lang.Text(Down_FPort_Entry)};
            return std::nullopt;
        });
    if (down) down->grid = 1;
    return down;
}

std::optional<QString> Check_LoRa_Access(const LoRa_Access_Rules& rules, int max_payload_size,
                                         bool fport_shown, const Language_Table& lang) {
    return Failure_Message(Find_LoRa_Access_Failure(rules, max_payload_size, fport_shown, lang));
}

std::optional<QString> Check_LoRa_Access(const LoRa_Access_Rules& rules, const LoRa_Access_Limits& limits,
                                         const Language_Table& lang) {
    return Check_LoRa_Access(rules, limits.MaxPayloadSize, !limits.FPortFixed, lang);
}

} // namespace sw
