#include "rules/rule_csv.h"

#include "common/int_text.h"
#include "common/read_file.h"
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

const QString Number_Key = QStringLiteral("N");

bool Blank_Record(const QStringList& record) {
    return record.size() == 1 && record.front().isEmpty();
}

// The separator: a semicolon when the first line holds one before any comma,
// quoted text not counted; else a comma.
QChar Find_Separator(const QString& text) {
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == QLatin1Char(',')) return c;
            if (c == QLatin1Char(';')) return c;
            if (c == QLatin1Char('\n')) break;
        }
    }
    return QLatin1Char(',');
}

bool Needs_Quotes(const QString& field) {
    if (field.isEmpty()) return false;
    if (field.front().isSpace() || field.back().isSpace()) return true;
    for (const QChar c : field) {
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

Result<std::vector<QStringList>> Parse_Csv(const QByteArray& bytes, std::vector<int>* first_lines,
                                           QChar separator) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return Make_Error(Csv_Entry::Not_Utf8);
    qsizetype i = 0;
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) i = 1;
    if (separator.isNull()) separator = Find_Separator(text.mid(i));

    std::vector<QStringList> records;
    std::vector<int> lines;
    int line = 1;
    const qsizetype n = text.size();
    while (i < n) {
        lines.push_back(line);
        QStringList record;
        QString field;
        bool end_of_record = false;
        while (!end_of_record) {
            if (i < n && text[i] == QLatin1Char('"')) {
                const int quote_line = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text[i++];
                    if (c == QLatin1Char('"')) {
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
                if (!closed) return Make_Error(Csv_Entry::Open_Quote, QString::number(quote_line));
                // After the closing quote: the separator or the end of the line.
                if (i < n && text[i] != separator && text[i] != QLatin1Char('\n') &&
                    !(text[i] == QLatin1Char('\r') && (i + 1 == n || text[i + 1] == QLatin1Char('\n'))))
                    return Make_Error(Csv_Entry::After_Quote, QString::number(line));
            } else {
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\n')) {
                    if (text[i] == QLatin1Char('\r') && (i + 1 == n || text[i + 1] == QLatin1Char('\n')))
                        break;
                    field += text[i++];
                }
            }
            record.append(field);
            field.clear();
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
            end_of_record = true;
        }
        records.push_back(std::move(record));
    }
    if (first_lines) *first_lines = std::move(lines);
    return records;
}

QByteArray Write_Csv(const std::vector<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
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
        return text;
    case Column_Kind::List:
        if (Trim_Ctl(text).isEmpty()) return QString();
        if (const std::optional<qsizetype> at = Typed_List_Item(items, text)) return items[*at];
        return std::nullopt;
    case Column_Kind::Check_Box: {
        const QString t = Trim_Ctl(text).toUpper();
        if (t.isEmpty()) return QString();
        if (t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("X"))
            return QStringLiteral("Y");
        if (t == QLatin1String("N") || t == QLatin1String("0")) return QStringLiteral("N");
        return std::nullopt;
    }
    case Column_Kind::Row_Number:
        break;
    }
    return std::nullopt;
}

Csv_Table Rule_Csv_Table(Rule_Table table) {
    Csv_Table t;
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
        t.number_base = 0;
        break;
    case Rule_Table::Downlink:
        t.columns = &LoRa_Downlink_Columns();
        t.attributes = LoRa_Access_Schema::Downlink_Attributes;
        t.number_base = 0;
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
    t.items.resize(t.columns->size());
    return t;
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

QByteArray Export_Rule_Csv(const Csv_Table& table, const Rule_Rows& rows) {
    std::vector<QStringList> records;
    QStringList keys{Number_Key};
    for (const Row_Attribute& a : table.attributes)
        keys.append(QString::fromUtf8(a.name));
    records.push_back(keys);
    int last = Rule_List_End(rows);
    for (int r = rows.Row_Count(); r > last; --r) {
        if (rows.Row_Used(r)) {
            last = r;
            break;
        }
    }
    const int columns = static_cast<int>(table.attributes.size());
    for (int r = 1; r <= last; ++r) {
        QStringList record{QString::number(r - 1 + table.number_base)};
        for (int c = 1; c <= columns; ++c)
            record.append(rows.Cell(r, c));
        records.push_back(record);
    }
    return Write_Csv(records);
}

Result<Rule_Rows> Import_Rule_Csv(const Csv_Table& table, const QByteArray& bytes, int data_rows) {
    std::vector<int> lines;
    Result<std::vector<QStringList>> parsed = Parse_Csv(bytes, &lines);
    if (!parsed) return parsed.Failure();
    const std::vector<QStringList>& records = parsed.Value();
    if (records.empty() || Blank_Record(records.front())) return Make_Error(Csv_Entry::Empty_File);

    // Which grid column each field of a record fills; 0 for N.
    const QStringList& header = records.front();
    std::vector<int> field_column(static_cast<size_t>(header.size()), -1);
    for (qsizetype f = 0; f < header.size(); ++f) {
        const QString key = Trim_Ctl(header[f]);
        int column = -1;
        if (key.compare(Number_Key, Qt::CaseInsensitive) == 0) column = 0;
        for (size_t a = 0; a < table.attributes.size() && column < 0; ++a) {
            if (key.compare(QString::fromUtf8(table.attributes[a].name), Qt::CaseInsensitive) == 0)
                column = static_cast<int>(a) + 1;
        }
        if (column < 0) return Make_Error(Csv_Entry::Unknown_Key, key);
        if (std::find(field_column.begin(), field_column.end(), column) != field_column.end())
            return Make_Error(Csv_Entry::Twice_Key, key);
        field_column[static_cast<size_t>(f)] = column;
    }
    for (size_t a = 0; a < table.attributes.size(); ++a) {
        if (std::find(field_column.begin(), field_column.end(), static_cast<int>(a) + 1) ==
            field_column.end())
            return Make_Error(Csv_Entry::Missing_Key, QString::fromUtf8(table.attributes[a].name));
    }

    Rule_Rows rows(*table.columns, data_rows);
    int row = 0;
    for (size_t k = 1; k < records.size(); ++k) {
        const QStringList& record = records[k];
        const QString line = QString::number(lines[k]);
        if (Blank_Record(record)) continue;
        if (record.size() != header.size())
            return Make_Error(Csv_Entry::Field_Count, line, QString::number(record.size()),
                              QString::number(header.size()));
        if (++row > data_rows) return Make_Error(Csv_Entry::Too_Many_Rows, line, QString::number(data_rows));
        for (qsizetype f = 0; f < record.size(); ++f) {
            const int column = field_column[static_cast<size_t>(f)];
            if (column == 0) continue;
            const std::optional<QString> text =
                Accepted_Cell_Text(rows.Kind(column), table.items[static_cast<size_t>(column)], record[f]);
            if (!text)
                return Make_Error(Csv_Entry::Bad_Value, line, QString::number(f + 1), Trim_Ctl(header[f]),
                                  record[f]);
            rows.Set_Cell(row, column, *text);
        }
    }
    return rows;
}

Result<QByteArray> Read_Csv_File(const QString& path) {
    return Read_File_Bounded(path, Max_Csv_Bytes);
}

std::vector<QStringList> Split_Tab_Text(const QString& text) {
    QString body = text;
    if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
    if (body.endsWith(QLatin1Char('\r'))) body.chop(1);
    if (body.isEmpty()) return {};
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
            const bool quote = cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
                               cell.contains(QLatin1Char('\r')) || cell.startsWith(QLatin1Char('"'));
            text += quote ? Quoted(cell) : cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace sw
