#pragma once
// What the rule documents share: rows stored as `row` elements with one
// attribute per grid column, read with per-attribute defaults and written
// exactly as the cells hold them; opening a document with its failures; and
// keeping a document that could not be used before it is replaced.
#include "common/error.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QString>
#include <pugixml.hpp>
#include <span>

namespace sw {

// One attribute of a `row` element. The attributes of a row are listed in
// column order: the i-th attribute (from 0) fills grid column i + 1.
struct Row_Attribute {
    const char* name;
    // The editor's value when the attribute is missing.
    const char* missing = "";
    // When not 0: `missing` applies only when the row's cell of this column, as
    // loaded, is "Y"; otherwise a missing attribute gives an empty cell.
    int missing_only_if_y = 0;
};

// Fills rows 1, 2, ... from the child elements of `parent` in document order,
// each element one row, attribute by attribute; comments, processing
// instructions and text are skipped. Returns the number of child elements that
// found no row because the grid is full.
int Read_Row_Nodes(const pugi::xml_node& parent, std::span<const Row_Attribute> attributes, Rule_Rows& rows);

// Appends one `row` element per rule (rows 1 to `rule_count`) to `parent`, every
// attribute written with its cell's text exactly.
void Append_Row_Nodes(pugi::xml_node parent, std::span<const Row_Attribute> attributes, const Rule_Rows& rows,
                      int rule_count);

// A new document: the root element `root_name`, then the version comment.
pugi::xml_node Start_Rule_Document(pugi::xml_document& doc, const char* root_name);

// The outcome of opening a rule document.
struct Rule_Document_Load {
    bool exists = false; // the file was there
    // Not empty: the document could not be used (unreadable, not well-formed, or
    // not starting with its root element). The grids stay empty, and the file
    // must be kept before it is replaced (Keep_Unreadable_File).
    QString error;
    int dropped = 0; // rules of the document that the grid cannot hold
};

// Loads `path` into `doc` and gives its root, the first top-level node. A file
// that does not exist is no failure (`exists` false, `root` null).
Rule_Document_Load Open_Rule_Document(const QString& path, pugi::xml_document& doc, pugi::xml_node& root);

// A document whose root holds the rows directly (the CAN frame documents).
struct Flat_Rule_Document {
    const char* root_name;
    std::span<const Row_Attribute> attributes;
    const Column_Table& (*columns)();
    int data_rows;
};

// Resets `rows` to the format's reset rows and fills them from the document at
// `path`. On a failure (`error` set) the rows stay reset.
Rule_Document_Load Read_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                           Rule_Rows& rows);
// The document for the rules of `rows` (rows 1 to the end of the rule list).
QByteArray Flat_Rule_Document_Bytes(const Flat_Rule_Document& format, const Rule_Rows& rows);
// Writes it through the atomic writer.
Status Write_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path, const Rule_Rows& rows);

// Moves a document that could not be used out of the way before a new one is
// written over its name: it gets the name `path` + ".unreadable" (or, when
// that is taken, ".unreadable-2", "-3", ...). Gives the new name in `kept_as`.
// Empty text on success or when there is no file any more; else the reason, and
// the caller must not write.
QString Keep_Unreadable_File(const QString& path, QString* kept_as = nullptr);

// What the window shows when its document could not be used: the reason, and
// what becomes of the file.
QString Unreadable_Document_Message(const Rule_Document_Load& load);

// The warning shown when a document holds more rules than the grid has rows.
QString Dropped_Rules_Warning(int dropped);

} // namespace sw
