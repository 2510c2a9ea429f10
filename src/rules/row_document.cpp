#include "rules/row_document.h"

#include "common/atomic_file.h"
#include "common/xml_io.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sw {

int Read_Row_Nodes(const pugi::xml_node& parent, std::span<const Row_Attribute> attributes, Rule_Rows& rows) {
    int row = 0;
    int dropped = 0;
    for (const pugi::xml_node node : parent.children()) {
        // Only elements are rules, as for the image compiler: a comment, a
        // processing instruction or text between rows of a hand-edited document
        // is no row, and so cannot end the rule list early.
        if (node.type() != pugi::node_element) continue;
        ++row;
        if (row > rows.Row_Count()) {
            ++dropped;
            continue;
        }
        int column = 1;
        for (const Row_Attribute& a : attributes) {
            if (const std::optional<QString> text = Attribute_Text(node, a.name)) {
                rows.Set_Cell(row, column, *text);
            } else if (a.missing_only_if_y == 0 ||
                       rows.Cell(row, a.missing_only_if_y) == QLatin1String("Y")) {
                rows.Set_Cell(row, column, QString::fromUtf8(a.missing));
            } else {
                rows.Set_Cell(row, column, QString());
            }
            ++column;
        }
    }
    return dropped;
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

Rule_Document_Load Open_Rule_Document(const QString& path, pugi::xml_document& doc, pugi::xml_node& root) {
    Rule_Document_Load load;
    root = pugi::xml_node();
    doc.reset();
    // Something that is not a file in the document's place (a folder) counts as
    // no document; writing over it fails later with its own message.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return load;
    load.exists = true;
    // The failure becomes text here, as every message of the document load
    // still is.
    if (const Status loaded = Load_Xml_File(doc, path); !loaded) {
        load.error = Default_Language_Table().Message(loaded.Failure());
        return load;
    }
    const pugi::xml_node first = First_Node(doc);
    if (first.type() != pugi::node_element) {
        load.error = QStringLiteral("%1: the document does not begin with its root element.")
                         .arg(QDir::toNativeSeparators(path));
        doc.reset();
        return load;
    }
    root = first;
    return load;
}

QString Keep_Unreadable_File(const QString& path, QString* kept_as) {
    if (!QFileInfo(path).isFile()) return {};
    QString target = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-%1").arg(n);
    QFile file(path);
    if (!file.rename(target)) {
        return QStringLiteral("Cannot keep \"%1\" as \"%2\": %3")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), file.errorString());
    }
    if (kept_as) *kept_as = target;
    return {};
}

QString Unreadable_Document_Message(const Rule_Document_Load& load) {
    return load.error +
           QStringLiteral("\n\nThe list opens empty. If you save it, the old file is kept beside the new one "
                          "under its name followed by \".unreadable\".");
}

QString Dropped_Rules_Warning(int dropped) {
    if (dropped == 1)
        return QStringLiteral("Warning!! 1 rule of the document could not be shown; it is lost if you save.");
    return QStringLiteral("Warning!! %1 rules of the document could not be shown; they are lost if you save.")
        .arg(dropped);
}

} // namespace sw

namespace sw {

Rule_Document_Load Read_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                           Rule_Rows& rows) {
    rows = Rule_Rows(format.columns(), format.data_rows);
    pugi::xml_document doc;
    pugi::xml_node root;
    Rule_Document_Load load = Open_Rule_Document(path, doc, root);
    if (root) load.dropped = Read_Row_Nodes(root, format.attributes, rows);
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
