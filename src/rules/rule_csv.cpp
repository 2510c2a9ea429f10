/*
 * Moves rule grids to and from CSV and tab-separated text, and describes each rule table for that
 * purpose. Read_Csv_Records is the single reader: it decodes UTF-8, finds the separator and hands
 * records one at a time to a callback. Parse_Csv collects those records, while Import_Rule_Csv
 * checks them as they arrive against the header keys, the table's attributes and
 * Accepted_Cell_Text. Export_Rule_Csv writes an N column and one field per attribute through
 * Write_Csv, guarding formula-like text with a quote that import removes. Rule_Csv_Table ties a
 * Rule_Table to its columns, attributes, list items and number base.
 */
#include "rules/rule_csv.h"

#include "common/int_text.h"
#include "common/read_file.h"
#include "common/shown_value.h"
#include "rules/can_checks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/list_items.h"
#include "rules/lora_access_document.h"
#include "rules/rule_schemas.h"

#include <QStringDecoder>
#include <algorithm>
#include <map>

namespace sw {

namespace {

// The header key of the rule number column. Export writes it, and import accepts it in any case
// but ignores its values.
const QString Number_Key = QStringLiteral("N");

bool Blank_Record(const QStringList& record) {
    // An empty line parses as one empty field, which is how empty lines are recognised.
    return record.size() == 1 && record.front().isEmpty();
}

// The separator: a semicolon when the first line holds one before any comma,
// quoted text not counted; else a comma.
QChar Find_Separator(const QString& text) {
    // Example: "\"a,b\";c" gives a semicolon because the comma lies inside quotes; a first line
    // with neither separator gives a comma.
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == QLatin1Char(',')) return c;
            if (c == QLatin1Char(';')) return c;
            // Only the first line is examined; a line feed inside quotes does not end it.
            if (c == QLatin1Char('\n')) break;
        }
    }
    return QLatin1Char(',');
}

bool Needs_Quotes(const QString& field) {
    if (field.isEmpty()) return false;
    if (field.front().isSpace() || field.back().isSpace()) return true;
    for (const QChar c : field) {
        // A semicolon is quoted even though Write_Csv separates with commas: left unquoted in the
        // first line, it could make Find_Separator take it for the separator on import.
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// `field` in double quotes, its quotes doubled.
QString Quoted(QString field) {
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

namespace {

// Reads the records of CSV text one after the other: `take(record, line)` gets
// each record with the line of the text on which it begins, and stops the
// reading by returning a failure. Only the record being read is held.
template <class Take> Status Read_Csv_Records(const QByteArray& bytes, QChar separator, Take&& take) {
    // The whole text is decoded at once, and any invalid UTF-8 refuses the file instead of being
    // replaced.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return Make_Error(Csv_Entry::Not_Utf8);
    qsizetype i = 0;
    // A leading byte order mark is skipped and never becomes part of the first field.
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) i = 1;
    // A null separator asks for detection; Split_Tab_Text passes a tab instead.
    if (separator.isNull()) separator = Find_Separator(text.mid(i));

    // line counts the line feeds read so far, including those inside quoted fields, so error
    // messages and first lines refer to lines of the text.
    int line = 1;
    const qsizetype n = text.size();
    while (i < n) {
        const int first_line = line;
        QStringList record;
        QString field;
        bool end_of_record = false;
        while (!end_of_record) {
            // Only a quote at the very start of a field opens quoting; a quote later in an
            // unquoted field is kept as text.
            if (i < n && text[i] == QLatin1Char('"')) {
                const int quote_line = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text[i++];
                    if (c == QLatin1Char('"')) {
                        // Inside quotes, a doubled quote stands for one. Example: "\"a\"\"b\",c"
                        // gives the fields a"b and c.
                        if (i < n && text[i] == QLatin1Char('"')) {
                            field += c;
                            ++i;
                        } else {
                            closed = true;
                            break;
                        }
                    } else {
                        if (c == QLatin1Char('\n')) ++line;
                        field += c;
                    }
                }
                // The error names the line where the open quote began, not the line where the text
                // ended.
                if (!closed) return Make_Error(Csv_Entry::Open_Quote, QString::number(quote_line));
                // After the closing quote: the separator or the end of the line.
                if (i < n && text[i] != separator && text[i] != QLatin1Char('\n') &&
                    !(text[i] == QLatin1Char('\r') && (i + 1 == n || text[i + 1] == QLatin1Char('\n'))))
                    return Make_Error(Csv_Entry::After_Quote, QString::number(line));
            } else {
                // An unquoted field runs to the separator or a line feed. A carriage return ends
                // it only before a line feed or at the end of the text; a lone one elsewhere stays
                // in the field.
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\n')) {
                    if (text[i] == QLatin1Char('\r') && (i + 1 == n || text[i + 1] == QLatin1Char('\n')))
                        break;
                    field += text[i++];
                }
            }
            record.append(field);
            field.clear();
            // After a separator another field is read, so a trailing separator gives a last empty
            // field: "a,b," has three fields.
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // The end of the line or of the text.
            if (i < n && text[i] == QLatin1Char('\r')) ++i;
            if (i < n && text[i] == QLatin1Char('\n')) {
                ++i;
                ++line;
            }
            // A text without a final line end still gives its last record; an empty text gives
            // none.
            end_of_record = true;
        }
        // The record is moved to take, so only the current record is held here.
        if (Status taken = take(std::move(record), first_line); !taken) return taken;
    }
    return {};
}

// The characters that may begin a spreadsheet formula, after any number of
// guarding quotes. A text cell that begins so is exported behind one quote,
// which spreadsheets show as text and import takes away again (OWASP, "CSV
// Injection").
bool Formula_Start(const QString& field) {
    // Leading quotes are skipped, so a text already quoted once still counts. Example: "'=1"
    // exports as "''=1", and import removes one quote to give "'=1" back.
    qsizetype i = 0;
    while (i < field.size() && field[i] == QLatin1Char('\''))
        ++i;
    // An empty text, or one made only of quotes, is not formula-like.
    if (i == field.size()) return false;
    const QChar c = field[i];
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Whether an XML 1.0 document can carry `c`: not the control characters other
// than tab, line feed and carriage return, nor U+FFFE and U+FFFF, nor half
// of a surrogate pair (XML 1.0, section 2.2, production [2] Char).
bool Xml_Char(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    if (c == 0xFFFE || c == 0xFFFF) return false;
    // Surrogates are accepted only as a whole pair; each half checks its neighbour.
    if (QChar::isHighSurrogate(c)) return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i > 0 && text[i - 1].isHighSurrogate();
    return true;
}

} // namespace

Result<std::vector<QStringList>> Parse_Csv(const QByteArray& bytes, std::vector<int>* first_lines,
                                           QChar separator) {
    std::vector<QStringList> records;
    std::vector<int> lines;
    const Status read = Read_Csv_Records(bytes, separator, [&](QStringList&& record, int line) -> Status {
        records.push_back(std::move(record));
        lines.push_back(line);
        return {};
    });
    if (!read) return read.Failure();
    // Line numbers are handed out only on success, and only when asked for.
    if (first_lines) *first_lines = std::move(lines);
    return records;
}

QByteArray Write_Csv(const std::vector<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            // Output always uses commas and CRLF line ends, whatever separator the file was read
            // with, and is encoded as UTF-8 without a byte order mark.
            if (f > 0) text += QLatin1Char(',');
            const QString& field = record[f];
            text += Needs_Quotes(field) ? Quoted(field) : field;
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

std::optional<QString> Accepted_Cell_Text(Column_Kind kind, const QStringList& items, const QString& text) {
    switch (kind) {
    case Column_Kind::Text:
        // What the document cannot hold is refused here, not cut or mangled
        // when it is written.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Text is kept exactly, untrimmed, unless some character could not be carried by the
            // XML document.
            if (!Xml_Char(text, i)) return std::nullopt;
        }
        return text;
    case Column_Kind::List:
        if (Trim_Ctl(text).isEmpty()) return QString();
        // A match gives the item as the list holds it, not as it was typed.
        if (const std::optional<qsizetype> at = Typed_List_Item(items, text)) return items[*at];
        return std::nullopt;
    case Column_Kind::Check_Box: {
        const QString t = Trim_Ctl(text).toUpper();
        if (t.isEmpty()) return QString();
        // Example: "x" becomes "Y", "0" becomes "N", and "yes" is refused.
        if (t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("X"))
            return QStringLiteral("Y");
        if (t == QLatin1String("N") || t == QLatin1String("0")) return QStringLiteral("N");
        return std::nullopt;
    }
    // The number column takes no text.
    case Column_Kind::Row_Number:
        break;
    }
    return std::nullopt;
}

Csv_Table Rule_Csv_Table(Rule_Table table) {
    Csv_Table t;
    // For the CAN tables, the type column gets the CAN type items, and the eight byte columns
    // starting at byte1_column share the byte position items up to max_byte.
    const auto byte_lists = [&t](int type_column, int byte1_column, int max_byte) {
        t.items.resize(t.columns->size());
        t.items[static_cast<size_t>(type_column)] = CAN_Type_Items();
        const QStringList bytes = Byte_Position_Items(max_byte);
        for (int k = 0; k < 8; ++k)
            t.items[static_cast<size_t>(byte1_column) + static_cast<size_t>(k)] = bytes;
    };
    switch (table) {
    case Rule_Table::Uplink:
        t.columns = &LoRa_Uplink_Columns();
        t.attributes = LoRa_Access_Schema::Uplink_Attributes;
        break;
    case Rule_Table::Downlink:
        t.columns = &LoRa_Downlink_Columns();
        t.attributes = LoRa_Access_Schema::Downlink_Attributes;
        break;
    case Rule_Table::Receive:
        t.columns = &CAN_Receive_Columns();
        t.attributes = CAN_Rec_Schema::Attributes;
        byte_lists(CAN_Rec::Type, CAN_Rec::Byte1, CAN_Rec::MAX_Byte);
        break;
    case Rule_Table::Transmit:
        t.columns = &CAN_Transmit_Columns();
        t.attributes = CAN_Send_Schema::Attributes;
        byte_lists(CAN_Send::Type, CAN_Send::Byte1, CAN_Send::MAX_Byte);
        break;
    }
    // Also sizes the item lists for the LoRa tables, which set none, so every column has an entry,
    // empty when the column has no list.
    t.items.resize(t.columns->size());
    t.number_base = Rule_Number_Base(table);
    return t;
}

QString Rule_Table_Name(Rule_Table table) {
    switch (table) {
    case Rule_Table::Uplink:
        return QStringLiteral("uplink");
    case Rule_Table::Downlink:
        return QStringLiteral("downlink");
    case Rule_Table::Receive:
        return QStringLiteral("receive");
    case Rule_Table::Transmit:
        return QStringLiteral("transmit");
    }
    // A value outside the enum gives an empty name.
    return {};
}

int Rule_Table_Rows(Rule_Table table, bool fport_fixed) {
    switch (table) {
    case Rule_Table::Uplink:
    case Rule_Table::Downlink:
        return LoRa_Data_Rows(fport_fixed);
    case Rule_Table::Receive:
        return CAN_Rec::Data_Rows;
    case Rule_Table::Transmit:
        return CAN_Send::Data_Rows;
    }
    return 0;
}

int Rule_Number_Base(Rule_Table table) {
    // LoRa rules are numbered from 0 and CAN rules from 1. Example: grid row 3 is rule 2 of the
    // uplink table and rule 3 of the receive table.
    return table == Rule_Table::Uplink || table == Rule_Table::Downlink ? 0 : 1;
}

int Rule_Number(Rule_Table table, int grid_row) {
    return grid_row - 1 + Rule_Number_Base(table);
}

QByteArray Export_Rule_Csv(const Csv_Table& table, const Rule_Rows& rows) {
    std::vector<QStringList> records;
    QStringList keys{Number_Key};
    for (const Row_Attribute& a : table.attributes)
        keys.append(QString::fromUtf8(a.name));
    records.push_back(keys);
    int last = Rule_List_End(rows);
    // Unlike saving, export continues past the end of the rule list to the last used row, so rows
    // after a gap are kept. Example: a list ending at row 5 with row 9 used exports rows 1 to 9,
    // empty rows included.
    for (int r = rows.Row_Count(); r > last; --r) {
        if (rows.Row_Used(r)) {
            last = r;
            break;
        }
    }
    const int columns = static_cast<int>(table.attributes.size());
    for (int r = 1; r <= last; ++r) {
        // The N field holds the shown number, not the grid row; import ignores it.
        QStringList record{QString::number(r - 1 + table.number_base)};
        for (int c = 1; c <= columns; ++c) {
            const QString& cell = rows.Cell(r, c);
            // Only data columns 1 to the attribute count are written, in attribute order.
            record.append(Formula_Start(cell) ? QLatin1Char('\'') + cell : cell);
        }
        records.push_back(record);
    }
    return Write_Csv(records);
}

Result<Rule_Rows> Import_Rule_Csv(const Csv_Table& table, const QByteArray& bytes, int data_rows) {
    // Which grid column each field of a record fills (0 for N), from the
    // first record; then the rows, one record at a time, so that memory
    // follows the rows kept and not the size of the file.
    QStringList header;
    std::vector<int> field_column;
    Rule_Rows rows(*table.columns, data_rows);
    int row = 0;
    const auto take_header = [&](QStringList&& record) -> Status {
        header = std::move(record);
        // An empty first line counts as an empty file.
        if (Blank_Record(header)) return Make_Error(Csv_Entry::Empty_File);
        field_column.assign(static_cast<size_t>(header.size()), -1);
        for (qsizetype f = 0; f < header.size(); ++f) {
            const QString key = Trim_Ctl(header[f]);
            int column = -1;
            // Keys are trimmed and compared without regard to case; N maps to column 0 and
            // attribute a to column a + 1.
            if (key.compare(Number_Key, Qt::CaseInsensitive) == 0) column = 0;
            for (size_t a = 0; a < table.attributes.size() && column < 0; ++a) {
                if (key.compare(QString::fromUtf8(table.attributes[a].name), Qt::CaseInsensitive) == 0)
                    column = static_cast<int>(a) + 1;
            }
            if (column < 0) return Make_Error(Csv_Entry::Unknown_Key, Shown_Value(key));
            // Columns already assigned are searched, so a key repeated in any mix of case is
            // refused, N included.
            if (std::find(field_column.begin(), field_column.end(), column) != field_column.end())
                return Make_Error(Csv_Entry::Twice_Key, Shown_Value(key));
            field_column[static_cast<size_t>(f)] = column;
        }
        // Every attribute must have a field; N may be left out.
        for (size_t a = 0; a < table.attributes.size(); ++a) {
            if (std::find(field_column.begin(), field_column.end(), static_cast<int>(a) + 1) ==
                field_column.end())
                return Make_Error(Csv_Entry::Missing_Key, QString::fromUtf8(table.attributes[a].name));
        }
        return {};
    };
    const auto take_row = [&](QStringList&& record, int first_line) -> Status {
        // Empty lines are skipped and take no row.
        if (Blank_Record(record)) return {};
        const QString line = QString::number(first_line);
        if (record.size() != header.size())
            return Make_Error(Csv_Entry::Field_Count, line, QString::number(record.size()),
                              QString::number(header.size()));
        // Rows fill 1, 2, ... in file order, and the N values do not place them. The first record
        // beyond data_rows is refused.
        if (++row > data_rows) return Make_Error(Csv_Entry::Too_Many_Rows, line, QString::number(data_rows));
        for (qsizetype f = 0; f < record.size(); ++f) {
            const int column = field_column[static_cast<size_t>(f)];
            if (column == 0) continue;
            QString& value = record[f];
            // The quote that export puts before a formula-like text.
            if (value.startsWith(QLatin1Char('\'')) && Formula_Start(value)) value.remove(0, 1);
            const std::optional<QString> text =
                Accepted_Cell_Text(rows.Kind(column), table.items[static_cast<size_t>(column)], value);
            // The error gives the field's number counted from 1, the header key and the value as
            // it stood.
            if (!text)
                return Make_Error(Csv_Entry::Bad_Value, line, QString::number(f + 1),
                                  Shown_Value(Trim_Ctl(header[f])), Shown_Value(value));
            rows.Set_Cell(row, column, *text);
        }
        return {};
    };
    bool first = true;
    const Status read = Read_Csv_Records(bytes, QChar(), [&](QStringList&& record, int line) -> Status {
        if (!first) return take_row(std::move(record), line);
        first = false;
        return take_header(std::move(record));
    });
    if (!read) return read.Failure();
    // A file with no record at all, not even a header, is also an empty file.
    if (first) return Make_Error(Csv_Entry::Empty_File);
    return rows;
}

Result<QByteArray> Read_Csv_File(const QString& path) {
    return Read_File_Bounded(path, Max_Csv_Bytes);
}

std::vector<QStringList> Split_Tab_Text(const QString& text) {
    QString body = text;
    // One final line end is dropped so that it does not make an extra empty row; Join_Tab_Text
    // ends every row with one.
    if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
    if (body.endsWith(QLatin1Char('\r'))) body.chop(1);
    if (body.isEmpty()) return {};
    // Tab-separated text with CSV quoting is tried first. If it does not parse, as with "\"a\"b",
    // the text is split plainly by lines and tabs with its quotes kept.
    if (Result<std::vector<QStringList>> quoted = Parse_Csv(body.toUtf8(), nullptr, QLatin1Char('\t')))
        return std::move(quoted).Value();
    std::vector<QStringList> rows;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : body.split(QLatin1Char('\n')))
        rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

QString Join_Tab_Text(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype f = 0; f < row.size(); ++f) {
            if (f > 0) text += QLatin1Char('\t');
            const QString& cell = row[f];
            // Cells are quoted exactly when a tab, a line end or a leading quote would change them
            // on the way back through Split_Tab_Text.
            const bool quote = cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
                               cell.contains(QLatin1Char('\r')) || cell.startsWith(QLatin1Char('"'));
            text += quote ? Quoted(cell) : cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace sw
