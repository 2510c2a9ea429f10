#include "rules/can_checks.h"

#include "common/int_text.h"
#include "lang/language_table.h"
#include "rules/row_operations.h"

namespace sw {

QStringList CAN_Type_Items() {
    return {QString::fromLatin1(CAN_Type_11_Bits), QString::fromLatin1(CAN_Type_29_Bits)};
}

QStringList Byte_Position_Items(int max_byte) {
    QStringList items;
    items.reserve(max_byte + 1);
    items.append(Byte_None);
    for (int i = 0; i < max_byte; ++i)
        items.append(QString::number(i));
    return items;
}

namespace {

constexpr int CobID_Range_Entry = 10140; // "!! CobID must be between %1 and %2"

// Whether a whole-number text is written in hexadecimal: one of the prefixes
// the number rule takes ("$", "x", "0x", after blanks and a sign), followed by
// a hexadecimal digit.
bool Typed_In_Hexadecimal(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        i += 2;
    else if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X'))
        ++i;
    else
        return false;
    return i < text.size() && QStringLiteral("0123456789abcdefABCDEF").contains(text[i]);
}

// The reason for a CobID out of range, with the range in the base the user
// typed: the table's own entry when it is written in that base, else the same
// sentence with the limits in the typed base.
QString CobID_Reason(const QString& cobid, bool ext, int entry, const Language_Table& lang) {
    const bool hex = Typed_In_Hexadecimal(cobid);
    if (hex == ext) return lang.Text(entry); // 11 bits: decimal entry; 29 bits: hexadecimal entry
    const qint64 high = ext ? 0x1FFFFFFF : 2047;
    if (hex) {
        return lang.Text(CobID_Range_Entry)
            .arg(QStringLiteral("0x000"), QStringLiteral("0x") + QString::number(high, 16).toUpper());
    }
    return lang.Text(CobID_Range_Entry).arg(QStringLiteral("0"), QString::number(high));
}

} // namespace

bool CAN_Type_Is_29_Bit(const QString& type_cell) {
    return Trim_Ctl(type_cell) == QLatin1String(CAN_Type_29_Bits);
}

std::optional<Field_Failure> Check_CobID(const Rule_Rows& rows, int row, const CAN_Check_Layout& layout,
                                         const Language_Table& lang) {
    const QString& cobid = rows.Cell(row, Key_Column);
    if (CAN_Type_Is_29_Bit(rows.Cell(row, layout.type_column))) {
        if (!Cell_In_Range(cobid, 0, 0x1FFFFFFF))
            return Field_Failure{Key_Column, CobID_Reason(cobid, true, layout.cobid_29_entry, lang)};
    } else if (!Cell_In_Range(cobid, 0, 2047)) {
        return Field_Failure{Key_Column, CobID_Reason(cobid, false, layout.cobid_11_entry, lang)};
    }
    return std::nullopt;
}

std::optional<Field_Failure> Check_Dimension(const Rule_Rows& rows, int row, const CAN_Check_Layout& layout,
                                             const Language_Table& lang) {
    if (!Cell_In_Range(rows.Cell(row, layout.dimension_column), 1, 8))
        return Field_Failure{layout.dimension_column, lang.Text(layout.dimension_entry)};
    return std::nullopt;
}

std::optional<Field_Failure> Check_Byte_Positions(const Rule_Rows& rows, int row,
                                                  const CAN_Check_Layout& layout, const Language_Table& lang,
                                                  int max_byte) {
    // Only reached with a Dimension from 1 to 8.
    const int dimension = Str_To_Int_Def(rows.Cell(row, layout.dimension_column), -1);
    for (int k = 1; k <= dimension && k <= 8; ++k) {
        const QString& cell = rows.Cell(row, layout.byte1_column + k - 1);
        const QString trimmed = Trim_Ctl(cell);
        if (trimmed.isEmpty() || trimmed == Byte_None) continue;
        if (!Cell_In_Range(cell, 0, max_byte - 1)) {
            return Field_Failure{layout.byte1_column + k - 1,
                                 lang.Text(layout.byte_entries[static_cast<size_t>(k - 1)]) +
                                     QString::number(max_byte - 1) + lang.Text(layout.or_none_entry)};
        }
    }
    return std::nullopt;
}

} // namespace sw
