#include "rules/can_send_document.h"

#include "common/int_text.h"
#include "common/xml_io.h"
#include "lang/language_table.h"
#include "rules/can_checks.h"
#include "rules/row_operations.h"
#include "rules/rule_schemas.h"

#include <array>

namespace sw {

namespace {

static_assert(CAN_Send_Schema::OnTimer_Column == CAN_Send::OnTimer);

const CAN_Check_Layout Layout{
    CAN_Send::Type,
    CAN_Send::Dimension,
    CAN_Send::Byte1,
    3448, // "!! CobID must be between 0 and 2047"
    3449, // "!! CobID must be between 0x00000000 and 0x1FFFFFFF"
    3450, // "!! Dimension must be between 1 and 8"
    {3452, 3454, 3455, 3456, 3457, 3458, 3459, 3460},
    3453, // " or None"
};

constexpr int Time_Entry = 3451; // "!! Time must be between 0 and 100000000 milliseconds"

} // namespace

const Column_Table& CAN_Transmit_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    static const Column_Table columns = [] {
        Column_Table t{
            {K::Row_Number, 3408, 40, C::White, -1}, {K::Check_Box, 3409, 50, C::Enable, 3431},
            {K::Text, 3410, 90, C::Identity, 3432},  {K::List, 3411, 90, C::Identity, 3433},
            {K::Text, 3412, 70, C::Identity, 3434},  {K::Check_Box, 3413, 65, C::When, 3435},
            {K::Check_Box, 3462, 50, C::When, 3463}, {K::Check_Box, 3414, 55, C::When, 3436},
            {K::Text, 3415, 70, C::When, 3437},
        };
        for (int k = 0; k < 8; ++k)
            t.push_back({K::List, 3416 + k, 48, C::Where, 3438 + k});
        t.push_back({K::Text, 3424, 110, C::White, 3446});
        return t;
    }();
    return columns;
}

Rule_Rows New_CAN_Transmit_Rows() {
    return Rule_Rows(CAN_Transmit_Columns(), CAN_Send::Data_Rows);
}

namespace {
const Flat_Rule_Document Format{CAN_Send_Schema::Root, CAN_Send_Schema::Attributes, CAN_Transmit_Columns,
                                CAN_Send::Data_Rows};
} // namespace

Rule_Document_Load Read_CAN_Send_Frames(const QString& path, Rule_Rows& rows) {
    return Read_Flat_Rule_Document(Format, path, rows);
}

QByteArray CAN_Send_Frames_Bytes(const Rule_Rows& rows) {
    return Flat_Rule_Document_Bytes(Format, rows);
}

Status Write_CAN_Send_Frames(const QString& path, const Rule_Rows& rows) {
    return Write_Flat_Rule_Document(Format, path, rows);
}

std::optional<Rule_Failure> Find_CAN_Transmit_Failure(const Rule_Rows& rows, const Language_Table& lang,
                                                      int max_byte) {
    return Check_Rule_List(rows, Enable_Case::Any, lang.Text(CAN_Send::Prefix_Entry),
                           [&](const Rule_Rows& r_rows, int r) -> std::optional<Field_Failure> {
                               if (auto reason = Check_CobID(r_rows, r, Layout, lang)) return reason;
                               if (auto reason = Check_Dimension(r_rows, r, Layout, lang)) return reason;
                               const bool on_timer = Trim_Ctl(r_rows.Cell(r, CAN_Send::OnTimer)).toUpper() ==
                                                     QLatin1String("Y");
                               if (on_timer && !Cell_In_Range(r_rows.Cell(r, CAN_Send::Time), 0, 100000000))
                                   return Field_Failure{CAN_Send::Time, lang.Text(Time_Entry)};
                               return Check_Byte_Positions(r_rows, r, Layout, lang, max_byte);
                           });
}

std::optional<QString> Check_CAN_Transmit(const Rule_Rows& rows, const Language_Table& lang, int max_byte) {
    return Failure_Message(Find_CAN_Transmit_Failure(rows, lang, max_byte));
}

} // namespace sw
