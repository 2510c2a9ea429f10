/*
 * Turns rule documents into grid rows and back, and reports what opening them found.
 * Open_Rule_Document loads a file and checks that it begins with an element. Read_Row_Nodes then
 * fills the grid from that element's children, and Find_Dropped_Rows compares the document's row
 * count with the grid's so that Dropped_Rules_Warning can name the rows saving would lose. Writing
 * goes the other way: Start_Rule_Document makes the root, and Append_Row_Nodes adds rows up to the
 * end of the rule list. The flat-document functions chain these steps for documents whose root
 * holds the rows directly.
 */
#include "rules/row_document.h"

#include "common/read_file.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace sw {

int Read_Row_Nodes(const pugi::xml_node& parent, std::span<const Row_Attribute> attributes, Rule_Rows& rows) {
    // Names and default texts are gathered once, and values is reused for every element.
    std::vector<const char*> names;
    QStringList missing;
    for (const Row_Attribute& a : attributes) {
        names.push_back(a.name);
        missing.append(QString::fromUtf8(a.missing));
    }
    std::vector<const char*> values(names.size());
    int row = 0;
    for (const pugi::xml_node node : parent.children()) {
        // Only elements are rules, as for the image compiler: a comment, a
        // processing instruction or text between rows of a hand-edited document
        // is no row, and so cannot end the rule list early.
        if (node.type() != pugi::node_element) continue;
        // Every element counts, even past the grid's last row, so the return tells how many rows
        // the document holds; rows past the grid are counted but not read.
        ++row;
        if (row > rows.Row_Count()) continue;
        Attribute_Values(node, names, values);
        for (size_t i = 0; i < values.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            // Columns fill in attribute order, so the missing_only_if_y column already holds this
            // row's loaded text. Example: with if_y 1, a missing attribute gives its default when
            // column 1 was loaded as "Y", and an empty cell otherwise.
            const int if_y = attributes[i].missing_only_if_y;
            // A null value marks a missing attribute; an attribute that is present but empty gives
            // an empty cell.
            if (values[i])
                rows.Set_Cell(row, column, To_QString(values[i]));
            else if (if_y == 0 || rows.Cell(row, if_y) == QLatin1String("Y"))
                rows.Set_Cell(row, column, missing[static_cast<qsizetype>(i)]);
            else
                rows.Set_Cell(row, column, QString());
        }
    }
    return row;
}

void Append_Row_Nodes(pugi::xml_node parent, std::span<const Row_Attribute> attributes, const Rule_Rows& rows,
                      int rule_count) {
    // Stops at the grid's last row even when rule_count is larger.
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
    // The comment is appended after the root, so the root stays the first node, which
    // Open_Rule_Document requires when the document is read back.
    doc.reset();
    pugi::xml_node root = doc.append_child(root_name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    return root;
}

Dropped_Rows Find_Dropped_Rows(const Rule_Rows& rows, int document_rows, const Column_Table& columns,
                               int section_entry, int number_base) {
    Dropped_Rows dropped;
    // Nothing is lost when the grid holds every document row; the default has first 0 and so Count
    // 0.
    if (document_rows <= rows.Row_Count()) return dropped;
    // Saving stops at the end of the rule list, so loss begins just after it. Example: grid of 16
    // rows, document of 20, list ending at row 10: rows 11 to 20, 10 in all. With a full list the
    // loss is rows 17 to 20.
    dropped.first = Rule_List_End(rows) + 1;
    dropped.last = document_rows;
    dropped.grid_rows = rows.Row_Count();
    // key_entry stays -1 when the table has no key column.
    if (Key_Column < static_cast<int>(columns.size()))
        dropped.key_entry = columns[static_cast<size_t>(Key_Column)].header_entry;
    dropped.section_entry = section_entry;
    dropped.number_base = number_base;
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
    // Root and document are cleared first, so every early return leaves a null root and an empty
    // document.
    root = pugi::xml_node();
    doc.reset();
    // A missing file or an empty path is no failure: exists stays false and failure stays unset.
    if (path.isEmpty() || !QFileInfo::exists(path)) return load;
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Document_Bytes);
    // The snapshot comes from the read result whether or not the read succeeded.
    load.snapshot = Snapshot_Of_Read(bytes);
    // Something that is not a file in the document's place (a folder) counts as
    // no document; writing over it fails later with its own message.
    if (!QFileInfo(path).isFile()) return load;
    load.exists = true;
    // Read failures and parse failures both end up in failure, with exists already true.
    const Status loaded = bytes ? Load_Xml_Text(doc, bytes.Value(), path) : bytes.To_Status();
    if (!loaded) {
        load.failure = loaded.Failure();
        return load;
    }
    const pugi::xml_node first = First_Node(doc);
    // A document whose first node is not an element is refused, and the loaded content is dropped
    // so no caller sees it.
    if (first.type() != pugi::node_element) {
        load.failure = Make_Error(Document_Entry::Not_Root, QDir::toNativeSeparators(path));
        doc.reset();
        return load;
    }
    root = first;
    return load;
}

QString Unreadable_Document_Message(const Rule_Document_Load& load, const Language_Table& lang) {
    // Empty when the document was usable.
    if (!load.failure) return {};
    return lang.Message(*load.failure) + QStringLiteral("\n\n") + lang.Text(Document_Entry::Opens_Empty);
}

QString Dropped_Rules_Warning(const Rule_Document_Load& load, const Language_Table& lang) {
    QString text = lang.Text(Document_Entry::Dropped_Header);
    for (const Dropped_Rows& d : load.dropped) {
        if (d.Count() == 0) continue;
        // Grid rows become the numbers column N shows. Example: with number_base 0, grid rows 11
        // to 20 are named 10 to 19.
        const QString first = QString::number(d.first - 1 + d.number_base);
        const QString last = QString::number(d.last - 1 + d.number_base);
        const QString count = QString::number(d.Count());
        const QString grid_rows = QString::number(d.grid_rows);
        Error line;
        // A first lost row inside the grid means the list ended early at a row without a key, so
        // the key caption explains the loss. Otherwise the loss lies past the grid's end, with a
        // one-row wording for a single row.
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
    // Rows are reset before opening, so a missing or unusable document leaves the reset rows.
    rows = Rule_Rows(format.columns(), format.data_rows);
    pugi::xml_document doc;
    pugi::xml_node root;
    Rule_Document_Load load = Open_Rule_Document(path, doc, root);
    // A null root covers both a missing file and a failure.
    if (!root) return load;
    const int document_rows = Read_Row_Nodes(root, format.attributes, rows);
    if (const Dropped_Rows d = Find_Dropped_Rows(rows, document_rows, format.columns()); d.Count() > 0)
        load.dropped.push_back(d);
    return load;
}

QByteArray Flat_Rule_Document_Bytes(const Flat_Rule_Document& format, const Rule_Rows& rows) {
    pugi::xml_document doc;
    const pugi::xml_node root = Start_Rule_Document(doc, format.root_name);
    // Rows after the end of the rule list are never written.
    Append_Row_Nodes(root, format.attributes, rows, Rule_List_End(rows));
    return Xml_Raw_Bytes(doc);
}

Status Write_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                const Rule_Rows& rows) {
    return Save_Document_Bytes(path, Flat_Rule_Document_Bytes(format, rows));
}

} // namespace sw
