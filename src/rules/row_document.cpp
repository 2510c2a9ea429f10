#include "rules/row_document.h"

#include "common/atomic_file.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <utility>
#include <vector>

namespace sw {

namespace {

// The text of `numbers` (item n + 1 the decimal text of n) that `value` is,
// or null.
const QString* Shared_Number(const QStringList* numbers, const char* value) {
    if (!numbers || value[0] < '0' || value[0] > '9' || (value[0] == '0' && value[1] != '\0')) return nullptr;
    qsizetype n = 0;
    qsizetype digits = 0;
    for (const char* c = value; *c != '\0'; ++c, ++digits) {
        if (*c < '0' || *c > '9' || n >= numbers->size()) return nullptr;
        n = n * 10 + (*c - '0');
    }
    if (n + 1 >= numbers->size()) return nullptr;
    // The item is checked against the value, digit by digit (a call to the
    // general comparison costs more than reading the row).
    const QString& text = (*numbers)[n + 1];
    if (text.size() != digits) return nullptr;
    for (qsizetype k = 0; k < digits; ++k) {
        if (text[k].unicode() != static_cast<char16_t>(value[k])) return nullptr;
    }
    return &text;
}

} // namespace

int Read_Row_Nodes(const pugi::xml_node& parent, std::span<const Row_Attribute> attributes, Rule_Rows& rows,
                   const QStringList* numbers) {
    // Each row's attributes are read in one pass into the values of their
    // columns; of two attributes with one name the first counts.
    std::vector<const char*> names;
    names.reserve(attributes.size());
    for (const Row_Attribute& a : attributes)
        names.push_back(a.name);
    std::vector<const char*> values(attributes.size());
    // A column's value is often that of the row before (Enable, type, length,
    // flags): that row's text is then shared rather than decoded again.
    std::vector<const char*> previous(attributes.size());
    int row = 0;
    for (const pugi::xml_node node : parent.children()) {
        // Only elements are rules, as for the image compiler: a comment, a
        // processing instruction or text between rows of a hand-edited document
        // is no row, and so cannot end the rule list early.
        if (node.type() != pugi::node_element) continue;
        ++row;
        if (row > rows.Row_Count()) continue;
        Attribute_Values(node, names, values);
        int column = 1;
        for (size_t i = 0; i < attributes.size(); ++i, ++column) {
            const Row_Attribute& a = attributes[i];
            const char* before = std::exchange(previous[i], values[i]);
            if (values[i]) {
                if (before && std::strcmp(before, values[i]) == 0)
                    rows.Set_Cell(row, column, QString(rows.Cell(row - 1, column)));
                else if (const QString* shared = Shared_Number(numbers, values[i]))
                    rows.Set_Cell(row, column, *shared);
                else
                    rows.Set_Cell(row, column, To_QString(values[i]));
            } else if (a.missing_only_if_y == 0 ||
                       rows.Cell(row, a.missing_only_if_y) == QLatin1String("Y")) {
                rows.Set_Cell(row, column, QString::fromUtf8(a.missing));
            } else {
                rows.Set_Cell(row, column, QString());
            }
        }
    }
    return row;
}

void Append_Row_Nodes(pugi::xml_node parent, std::span<const Row_Attribute> attributes, const Rule_Rows& rows,
                      int rule_count) {
    for (int r = 1; r <= rule_count && r <= rows.Row_Count(); ++r) {
        pugi::xml_node node = parent.append_child("row");
        int column = 1;
        for (const Row_Attribute& a : attributes) {
            node.append_attribute(a.name).set_value(To_Utf8(rows.Cell(r, column)).c_str());
            ++column;
        }
    }
}

pugi::xml_node Start_Rule_Document(pugi::xml_document& doc, const char* root_name) {
    doc.reset();
    pugi::xml_node root = doc.append_child(root_name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    return root;
}

Dropped_Rows Find_Dropped_Rows(const Rule_Rows& rows, int document_rows, const Column_Table& columns,
                               int section_entry) {
    Dropped_Rows dropped;
    if (document_rows <= rows.Row_Count()) return dropped;
    dropped.first = Rule_List_End(rows) + 1;
    dropped.last = document_rows;
    dropped.grid_rows = rows.Row_Count();
    if (Key_Column < static_cast<int>(columns.size()))
        dropped.key_entry = columns[static_cast<size_t>(Key_Column)].header_entry;
    dropped.section_entry = section_entry;
    return dropped;
}

int Rule_Document_Load::Dropped_Count() const {
    int count = 0;
    for (const Dropped_Rows& d : dropped)
        count += d.Count();
    return count;
}

Rule_Document_Load Open_Rule_Document(const QString& path, pugi::xml_document& doc, pugi::xml_node& root) {
    Rule_Document_Load load;
    root = pugi::xml_node();
    doc.reset();
    // Something that is not a file in the document's place (a folder) counts as
    // no document; writing over it fails later with its own message.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return load;
    load.exists = true;
    if (const Status loaded = Load_Xml_File(doc, path); !loaded) {
        load.failure = loaded.Failure();
        return load;
    }
    const pugi::xml_node first = First_Node(doc);
    if (first.type() != pugi::node_element) {
        load.failure = Make_Error(Document_Entry::Not_Root, QDir::toNativeSeparators(path));
        doc.reset();
        return load;
    }
    root = first;
    return load;
}

QString Unreadable_Document_Message(const Rule_Document_Load& load, const Language_Table& lang) {
    if (!load.failure) return {};
    return lang.Message(*load.failure) + QStringLiteral("\n\n") + lang.Text(Document_Entry::Opens_Empty);
}

QString Dropped_Rules_Warning(const Rule_Document_Load& load, const Language_Table& lang) {
    QString text = lang.Text(Document_Entry::Dropped_Header);
    for (const Dropped_Rows& d : load.dropped) {
        if (d.Count() == 0) continue;
        const QString first = QString::number(d.first);
        const QString last = QString::number(d.last);
        const QString count = QString::number(d.Count());
        const QString grid_rows = QString::number(d.grid_rows);
        Error line;
        if (d.first <= d.grid_rows)
            line = Make_Error(Document_Entry::Dropped_At_Gap, first, last, count, lang.Text(d.key_entry));
        else if (d.Count() == 1)
            line = Make_Error(Document_Entry::Dropped_One_Past_End, first, grid_rows);
        else
            line = Make_Error(Document_Entry::Dropped_Past_End, first, last, count, grid_rows);
        text += QLatin1Char('\n');
        if (d.section_entry >= 0) text += lang.Text(d.section_entry) + QStringLiteral(": ");
        text += lang.Message(line);
    }
    return text;
}

Rule_Document_Load Read_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                           Rule_Rows& rows) {
    rows = Rule_Rows(format.columns(), format.data_rows);
    pugi::xml_document doc;
    pugi::xml_node root;
    Rule_Document_Load load = Open_Rule_Document(path, doc, root);
    if (!root) return load;
    const QStringList numbers = format.numbers ? format.numbers() : QStringList();
    const int document_rows =
        Read_Row_Nodes(root, format.attributes, rows, format.numbers ? &numbers : nullptr);
    if (const Dropped_Rows d = Find_Dropped_Rows(rows, document_rows, format.columns()); d.Count() > 0)
        load.dropped.push_back(d);
    return load;
}

QByteArray Flat_Rule_Document_Bytes(const Flat_Rule_Document& format, const Rule_Rows& rows) {
    pugi::xml_document doc;
    const pugi::xml_node root = Start_Rule_Document(doc, format.root_name);
    Append_Row_Nodes(root, format.attributes, rows, Rule_List_End(rows));
    return Xml_Raw_Bytes(doc);
}

Status Write_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                const Rule_Rows& rows) {
    return Write_File_Atomic(path, Flat_Rule_Document_Bytes(format, rows));
}

} // namespace sw
