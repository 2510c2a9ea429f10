/*
 * Binds the generic flat rule document reader, writer and rule-list check to one CAN frame table's
 * description, so both CAN frame documents share one code path. The failure search runs the shared
 * CAN field checks, then an optional time check, then the byte positions.
 */
#include "rules/can_frame_document.h"

#include "common/int_text.h"
#include "lang/language_table.h"

namespace sw {

namespace {

// The upper bound of the time column's check, in milliseconds.
constexpr qint64 Max_Time_Ms = 100000000;

} // namespace

Rule_Rows New_CAN_Frame_Rows(const CAN_Frame_Format& table) {
    return Rule_Rows(table.document.columns(), table.document.data_rows);
}

Rule_Document_Load Read_CAN_Frames(const CAN_Frame_Format& table, const QString& path, Rule_Rows& rows) {
    return Read_Flat_Rule_Document(table.document, path, rows);
}

QByteArray CAN_Frames_Bytes(const CAN_Frame_Format& table, const Rule_Rows& rows) {
    return Flat_Rule_Document_Bytes(table.document, rows);
}

Status Write_CAN_Frames(const CAN_Frame_Format& table, const QString& path, const Rule_Rows& rows) {
    return Write_Flat_Rule_Document(table.document, path, rows);
}

std::optional<Rule_Failure> Find_CAN_Frame_Failure(const CAN_Frame_Format& table, const Rule_Rows& rows,
                                                   const Language_Table& lang) {
    const CAN_Check_Layout& layout = table.layout;
    // Each rule's checks run in order and the first failure is returned, so a bad CobID hides a
    // bad Dimension on the same row.
    return Check_Rule_List(rows, table.csv_table, Enable_Case::Any, lang.Text(table.prefix_entry),
                           [&](const Rule_Rows& r_rows, int r) -> std::optional<Field_Failure> {
                               if (auto reason = Check_CobID(r_rows, r, layout, lang)) return reason;
                               if (auto reason = Check_Dimension(r_rows, r, layout, lang)) return reason;
                               // With time_only_if_y at 0 every rule is timed; otherwise only rows
                               // whose flag cell reads Y after trimming are timed, e.g. " y " is
                               // checked and "N" is not.
                               const bool timed = table.time_only_if_y == 0 ||
                                                  Trim_Ctl(r_rows.Cell(r, table.time_only_if_y)).toUpper() ==
                                                      QLatin1String("Y");
                               if (timed && !Cell_In_Range(r_rows.Cell(r, table.time_column), 0, Max_Time_Ms))
                                   return Field_Failure{table.time_column, lang.Text(table.time_entry)};
                               // The Dimension has passed by this point, and Check_Byte_Positions
                               // relies on that to bound the bytes it reads.
                               return Check_Byte_Positions(r_rows, r, layout, lang, table.max_byte);
                           });
}

} // namespace sw
