#include "common/xml_io.h"
#include "common/atomic_file.h"
#include "common/read_file.h"

#include <QDir>
#include <sstream>

namespace sw {

QString To_QString(const pugi::char_t* text) { return QString::fromUtf8(text); }

std::string To_Utf8(const QString& text) { return text.toStdString(); }

Status Load_Xml_Text(pugi::xml_document& doc, const QByteArray& text, const QString& name) {
    doc.reset();
    // Every kind of node a file may start with is kept, so that the first
    // top-level node is really what the file starts with. An element whose
    // whole text is blanks keeps that text; blanks between elements (the
    // indentation of a hand-edited file) make no nodes.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                             pugi::parse_pi | pugi::parse_doctype |
                             pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r = doc.load_buffer(text.constData(), static_cast<size_t>(text.size()),
                                                     options, pugi::encoding_auto);
    if (r) return {};
    // Line and column of the failure, for a message the user can act on.
    qsizetype line = 1;
    qsizetype column = 1;
    for (qsizetype i = 0; i < r.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    doc.reset();
    return Make_Error(Not_Well_Formed_Entry, QDir::toNativeSeparators(name),
                      QString::fromUtf8(r.description()), QString::number(line), QString::number(column));
}

Status Load_Xml_File(pugi::xml_document& doc, const QString& path, qint64 limit) {
    doc.reset();
    const Result<QByteArray> bytes = Read_File_Bounded(path, limit);
    if (!bytes) return bytes.To_Status();
    return Load_Xml_Text(doc, bytes.Value(), path);
}

pugi::xml_node First_Node(const pugi::xml_document& doc) { return doc.first_child(); }

std::optional<QString> Child_Text(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node e = parent.child(name);
    if (!e) return std::nullopt;
    return To_QString(e.child_value());
}

std::optional<QString> Attribute_Text(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    return To_QString(a.value());
}

pugi::xml_node Append_Text_Element(pugi::xml_node parent, const char* name, const QString& text) {
    pugi::xml_node e = parent.append_child(name);
    if (!text.isEmpty()) e.append_child(pugi::node_pcdata).set_value(To_Utf8(text).c_str());
    return e;
}

QByteArray Xml_Raw_Bytes(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    // pugixml writes a carriage return in element text as it is, and reading
    // turns a raw one into a line feed; as a character reference it reads back
    // unchanged. (Attribute values already get one; nothing else the writers
    // make can hold a carriage return.)
    bytes.replace('\r', "&#13;");
    return bytes;
}

Status Save_Xml_File(const pugi::xml_document& doc, const QString& path) {
    return Write_File_Atomic(path, Xml_Raw_Bytes(doc));
}

} // namespace sw
