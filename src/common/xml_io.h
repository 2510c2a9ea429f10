#pragma once
// Small helpers over pugixml shared by every document reader and writer.
#include "common/atomic_file.h"
#include "common/error.h"
#include "common/input_limits.h"

#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <span>

namespace sw {

QString To_QString(const pugi::char_t* text);
std::string To_Utf8(const QString& text);

// "\"%1\" is not well-formed XML: %2 (line %3, column %4)."
inline constexpr int Not_Well_Formed_Entry = 10054;

// Loads a file keeping declarations and comments as nodes, so that the first
// top-level node is what the file starts with. On a failure the document is
// empty and the error gives the parser's text and position, or the reason the
// file could not be read; a file larger than `limit` is refused unread.
Status Load_Xml_File(pugi::xml_document& doc, const QString& path, qint64 limit = Max_Document_Bytes);
// The same for `text`, whose failure names `name`.
Status Load_Xml_Text(pugi::xml_document& doc, const QByteArray& text, const QString& name);

// Loads `path` as a document that must begin with its root element. Its
// failure says why in one sentence: the file cannot be read or is larger than
// `limit` (the reader's message), or is not well-formed (`doc` is then empty),
// or something else such as an XML declaration or a comment comes first (`doc`
// then holds the document all the same, for a reader that takes its fallbacks
// from it).
Status Load_Xml_Document(pugi::xml_document& doc, const QString& path, qint64 limit = Max_Document_Bytes);
// The same for the bytes of a document.
Status Parse_Xml_Document(pugi::xml_document& doc, const QByteArray& text);

// The first top-level node of the document, whatever its kind or name.
pugi::xml_node First_Node(const pugi::xml_document& doc);

// Text of the first child element called `name` of `parent`: all of its text,
// its text pieces and CDATA sections joined in document order, so a comment
// between two pieces does not cut the value. Empty optional when there is no
// such element; an element without text gives an empty text.
std::optional<QString> Child_Text(const pugi::xml_node& parent, const char* name);

// Value of an attribute; empty optional when the attribute is missing.
std::optional<QString> Attribute_Text(const pugi::xml_node& node, const char* name);

// The values of the attributes `names` of `node`, read in one pass over the
// element's attributes: `values[i]` is the value of the first attribute called
// `names[i]`, as the parser holds it (UTF-8), or null when there is none. The
// names are tried in order first, as a document lists them in that order.
void Attribute_Values(const pugi::xml_node& node, std::span<const char* const> names,
                      std::span<const char*> values);

// Appends `<name>text</name>` to `parent`.
pugi::xml_node Append_Text_Element(pugi::xml_node parent, const char* name, const QString& text);

// Serialises without declaration and without indentation, in UTF-8. A carriage
// return is written as "&#13;", so that every text reads back as it was.
QByteArray Xml_Raw_Bytes(const pugi::xml_document& doc);

// "\"%1\" is not written: it would hold %2 bytes, more than the %3 bytes a document may hold."
inline constexpr int Document_Too_Large_Entry = 10059;

// Writes the bytes of a configuration document through the atomic writer,
// unless they are more than a document may hold (Max_Document_Bytes): a
// document every reader would refuse is never written; the old one stays.
Status Save_Document_Bytes(const QString& path, const QByteArray& bytes,
                           File_Access access = File_Access::Usual);

// The comment every configuration document carries after its root element.
inline constexpr const char* Version_Comment = "SW_VERSION = 1.000";

} // namespace sw
