#include "rules/can_rec_document.h"

#include "common/xml_io.h"
#include "lang/language_table.h"
#include "rules/can_checks.h"
#include "rules/row_operations.h"
#include "rules/rule_schemas.h"

#include <array>

namespace sw {

namespace {

const CAN_Check_Layout Layout{
    CAN_Rec::Type,
    CAN_Rec::Dimension,
    CAN_Rec::Byte1,
    3345, // "!! CobID must be between 0 and 2047"
    3346, // "!! CobID must be between 0x00000000 and 0x1FFFFFFF"
    3347, // "!! Dimension must be between 1 and 8"
    {3349, 3351, 3352, 3353, 3354, 3355, 3356, 3357},
    3350, // " or None"
};

constexpr int TimeOut_Entry = 3348; // "!! TimeOut must be between 0 and 100000000 milliseconds"

} // namespace

const Column_Table& CAN_Receive_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    static const Column_Table columns = [] {
        Column_Table t{
            {K::Row_Number, 3308, 40, C::White, -1}, {K::Check_Box, 3309, 50, C::Enable, 3329},
            {K::Text, 3310, 90, C::Identity, 3330},  {K::List, 3311, 90, C::Identity, 3331},
            {K::Text, 3312, 70, C::Identity, 3332},  {K::Text, 3313, 75, C::When, 3334},
        };
        for (int k = 0; k < 8; ++k)
            t.push_back({K::List, 3314 + k, 48, C::Where, 3335 + k});
        t.push_back({K::Text, 3322, 185, C::White, 3343});
        return t;
    }();
    return columns;
}

Rule_Rows New_CAN_Receive_Rows() {
    return Rule_Rows(CAN_Receive_Columns(), CAN_Rec::Data_Rows);
}

namespace {
const Flat_Rule_Document Format{CAN_Rec_Schema::Root, CAN_Rec_Schema::Attributes, CAN_Receive_Columns,
                                CAN_Rec::Data_Rows};
} // namespace

Rule_Document_Load Read_CAN_Rec_Frames(const QString& path, Rule_Rows& rows) {
    return Read_Flat_Rule_Document(Format, path, rows);
}

QByteArray CAN_Rec_Frames_Bytes(const Rule_Rows& rows) {
    return Flat_Rule_Document_Bytes(Format, rows);
}

Status Write_CAN_Rec_Frames(const QString& path, const Rule_Rows& rows) {
    return Write_Flat_Rule_Document(Format, path, rows);
}

std::optional<Rule_Failure> Find_CAN_Receive_Failure(const Rule_Rows& rows, const Language_Table& lang,
                                                     int max_byte) {
    return Check_Rule_List(rows, Enable_Case::Any, lang.Text(CAN_Rec::Prefix_Entry),
                           [&](const Rule_Rows& r_rows, int r) -> std::optional<Field_Failure> {
                               if (auto reason = Check_CobID(r_rows, r, Layout, lang)) return reason;
                               if (auto reason = Check_Dimension(r_rows, r, Layout, lang)) return reason;
                               if (!Cell_In_Range(r_rows.Cell(r, CAN_Rec::TimeOut), 0, 100000000))
                                   return Field_Failure{CAN_Rec::TimeOut, lang.Text(TimeOut_Entry)};
                               return Check_Byte_Positions(r_rows, r, Layout, lang, max_byte);
                           });
}

std::optional<QString> Check_CAN_Receive(const Rule_Rows& rows, const Language_Table& lang, int max_byte) {
    return Failure_Message(Find_CAN_Receive_Failure(rows, lang, max_byte));
}

} // namespace sw
