#pragma once
// What the rule documents share: rows stored as `row` elements with one
// attribute per grid column, read with per-attribute defaults and written
// exactly as the cells hold them; opening a document with its failures; and
// keeping a document that could not be used before it is replaced.
#include "common/error.h"
#include "common/file_snapshot.h"
#include "common/unreadable_file.h"
#include "rules/rule_columns.h"
#include "rules/rule_rows.h"

#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <vector>

namespace sw {

class Language_Table;

// Entries of the messages about rule documents.
namespace Document_Entry {
inline constexpr int Not_Root = 10101;         // "%1: the document does not begin with its root element."
inline constexpr int No_Section = 10102;       // "%1: the document has no "%2" section."
inline constexpr int Unusable = 10103;         // "The document cannot be used: %1"
inline constexpr int Opens_Empty = 10104;      // "The list opens empty. If you save it, ..."
inline constexpr int Dropped_Header = 10106;   // "Warning!! The document holds more rules than ..."
inline constexpr int Dropped_At_Gap = 10107;   // "rows %1 to %2 (%3 in all): the list ends at row %1, ..."
inline constexpr int Dropped_Past_End = 10108; // "rows %1 to %2 (%3 in all): the list has %4 rows"
inline constexpr int Dropped_One_Past_End = 10109; // "row %1: the list has %2 rows"
} // namespace Document_Entry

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
// instructions and text are skipped. Returns the number of rows the document
// holds (its child elements), those that found no row in the grid included. Of
// two attributes with one name the first counts. A `missing_only_if_y` column
// must come before the attribute's own.
int Read_Row_Nodes(const pugi::xml_node& parent, std::span<const Row_Attribute> attributes, Rule_Rows& rows);

// Appends one `row` element per rule (rows 1 to `rule_count`) to `parent`, every
// attribute written with its cell's text exactly.
void Append_Row_Nodes(pugi::xml_node parent, std::span<const Row_Attribute> attributes, const Rule_Rows& rows,
                      int rule_count);

// A new document: the root element `root_name`, then the version comment.
pugi::xml_node Start_Rule_Document(pugi::xml_document& doc, const char* root_name);

// Rows of a document that saving would not write back, when the document holds
// more rows than the grid. Saving writes rows 1 to the end of the rule list, so
// every row from the first row without a key on is lost, or, when the grid has
// no such row, every row past the grid's end. Rows count from 1 in document
// order, as grid rows do; the warning names them by the number column N shows.
struct Dropped_Rows {
    int first = 0;          // the first row lost; 0 when none is
    int last = 0;           // the document's last row
    int grid_rows = 0;      // data rows of the grid
    int key_entry = -1;     // header entry of the key column
    int section_entry = -1; // caption of the grid's part of the window, or -1 for none
    int number_base = 1;    // the N of grid row 1 (Rule_Number_Base of the grid's table)
    int Count() const { return first > 0 ? last - first + 1 : 0; }
    bool operator==(const Dropped_Rows&) const = default;
};

// The rows lost from a document of `document_rows` rows loaded into `rows`
// (none when the grid holds them all). `columns` names the key column.
Dropped_Rows Find_Dropped_Rows(const Rule_Rows& rows, int document_rows, const Column_Table& columns,
                               int section_entry = -1, int number_base = 1);

// The outcome of opening a rule document.
struct Rule_Document_Load {
    bool exists = false; // the file was there
    // The document could not be used (unreadable, not well-formed, or not
    // starting with its root element). The grids stay empty, and the file must
    // be kept before it is replaced (Keep_Unreadable_File).
    std::optional<Error> failure;
    // One entry per grid that loses rows.
    std::vector<Dropped_Rows> dropped;
    // The file as it was read, for the question before OK overwrites it.
    File_Snapshot snapshot;
    int Dropped_Count() const;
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
// `path`. On a failure (`failure` set) the rows stay reset.
Rule_Document_Load Read_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path,
                                           Rule_Rows& rows);
// The document for the rules of `rows` (rows 1 to the end of the rule list).
QByteArray Flat_Rule_Document_Bytes(const Flat_Rule_Document& format, const Rule_Rows& rows);
// Writes it through the atomic writer.
Status Write_Flat_Rule_Document(const Flat_Rule_Document& format, const QString& path, const Rule_Rows& rows);

// What the window shows when its document could not be used: the reason, and
// what becomes of the file.
QString Unreadable_Document_Message(const Rule_Document_Load& load, const Language_Table& lang);

// The warning shown when a document holds more rules than the grid has rows:
// which rows of the document saving loses (by the numbers column N shows for
// them), and why.
QString Dropped_Rules_Warning(const Rule_Document_Load& load, const Language_Table& lang);

} // namespace sw
