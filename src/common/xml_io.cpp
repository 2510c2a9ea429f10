#include "common/xml_io.h"
#include "common/atomic_file.h"
#include "common/read_file.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace sw {

QString To_QString(const pugi::char_t* text) {
    return QString::fromUtf8(text);
}

std::string To_Utf8(const QString& text) {
    return text.toStdString();
}

namespace {

constexpr int Parse_Failure_Entry = 10002;  // "It is not well-formed XML: %1 at line %2, column %3."
constexpr int Root_Not_First_Entry = 10003; // "It does not begin with its root element: ..."

struct Parse_Failure {
    QString description; // the parser's text
    qsizetype line = 1;
    qsizetype column = 1;
};

// Parses `text` into `doc`; on a failure `doc` is left empty.
std::optional<Parse_Failure> Parse(pugi::xml_document& doc, const QByteArray& text) {
    doc.reset();
    // Every kind of node a file may start with is kept, so that the first
    // top-level node is really what the file starts with. An element whose
    // whole text is blanks keeps that text; blanks between elements (the
    // indentation of a hand-edited file) make no nodes.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                             pugi::parse_pi | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result r =
        doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), options, pugi::encoding_auto);
    if (r) return std::nullopt;
    // Line and column of the failure, for a message the user can act on.
    Parse_Failure failure{QString::fromUtf8(r.description())};
    for (qsizetype i = 0; i < r.offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++failure.line;
            failure.column = 1;
        } else {
            ++failure.column;
        }
    }
    doc.reset();
    return failure;
}

} // namespace

Status Load_Xml_Text(pugi::xml_document& doc, const QByteArray& text, const QString& name) {
    const std::optional<Parse_Failure> failure = Parse(doc, text);
    if (!failure) return {};
    return Make_Error(Not_Well_Formed_Entry, QDir::toNativeSeparators(name), failure->description,
                      QString::number(failure->line), QString::number(failure->column));
}

Status Load_Xml_File(pugi::xml_document& doc, const QString& path, qint64 limit) {
    doc.reset();
    const Result<QByteArray> bytes = Read_File_Bounded(path, limit);
    if (!bytes) return bytes.To_Status();
    return Load_Xml_Text(doc, bytes.Value(), path);
}

Status Load_Xml_Document(pugi::xml_document& doc, const QString& path, qint64 limit) {
    doc.reset();
    const Result<QByteArray> bytes = Read_File_Bounded(path, limit);
    if (!bytes) return bytes.To_Status();
    return Parse_Xml_Document(doc, bytes.Value());
}

Status Parse_Xml_Document(pugi::xml_document& doc, const QByteArray& text) {
    if (const std::optional<Parse_Failure> failure = Parse(doc, text)) {
        return Make_Error(Parse_Failure_Entry, failure->description, QString::number(failure->line),
                          QString::number(failure->column));
    }
    if (First_Node(doc).type() != pugi::node_element) return Make_Error(Root_Not_First_Entry);
    return {};
}

pugi::xml_node First_Node(const pugi::xml_document& doc) {
    return doc.first_child();
}

namespace {

// Appends the text and CDATA sections of `element` and of its descendants, in
// document order; comments and processing instructions add nothing. A walk
// without recursion, so that no depth of nesting can exhaust the stack.
void Append_Text(const pugi::xml_node& element, std::string& out) {
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (!node.next_sibling() && node.parent() != element)
            node = node.parent();
        node = node.next_sibling();
    }
}

} // namespace

std::optional<QString> Child_Text(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node e = parent.child(name);
    if (!e) return std::nullopt;
    std::string text;
    Append_Text(e, text);
    return QString::fromStdString(text);
}

std::optional<QString> Attribute_Text(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    return To_QString(a.value());
}

void Attribute_Values(const pugi::xml_node& node, std::span<const char* const> names,
                      std::span<const char*> values) {
    std::fill(values.begin(), values.end(), nullptr);
    const size_t count = names.size();
    size_t expected = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // From the name after the last one found on, round to it again: a
        // document lists its attributes in order, perhaps with some left out.
        // Most names differ in their first character, which is compared here
        // before the call.
        size_t i = expected;
        size_t tried = 0;
        for (; tried < count; ++tried, ++i) {
            if (i == count) i = 0;
            if (names[i][0] == name[0] && std::strcmp(names[i], name) == 0) break;
        }
        if (tried == count) continue; // not one of the names
        if (!values[i]) values[i] = a.value();
        expected = i + 1;
    }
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

Status Save_Document_Bytes(const QString& path, const QByteArray& bytes, File_Access access) {
    if (bytes.size() > Max_Document_Bytes)
        return Make_Error(Document_Too_Large_Entry, QDir::toNativeSeparators(path),
                          QString::number(bytes.size()), QString::number(Max_Document_Bytes));
    return Write_File_Atomic(path, bytes, access);
}

} // namespace sw
