#pragma once
// A quick reader for the row documents in the form the editors write them:
// first a root element without attributes, holding nothing but empty row
// elements (or sections without attributes that hold them), whose attribute
// values are in double quotes and hold no references and no control
// characters; then blanks and comments. For such a document it gives exactly
// the attribute values the XML parser would give; any other document (a byte
// order mark, a declaration or a blank first, a comment between rows, ...)
// is declined, and the caller reads it with the XML parser.
#include <QByteArray>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace sw {

// Calls `row` for each row element of `text`, in document order, with
// `values[i]` the value of the first attribute called `names[i]` (a view into
// `text`), or a view with a null data() when the row has none. Returns false,
// perhaps after some calls, when `text` is not in that form.
bool Scan_Flat_Rows(const QByteArray& text, std::span<const char* const> names,
                    const std::function<void(std::span<const std::string_view> values)>& row);

// The same for a root holding section elements without attributes, each
// holding rows: `sections` receives each section's name as it begins, so that
// during a call of `row` its last name is the one of the row's section.
bool Scan_Sectioned_Rows(const QByteArray& text, std::span<const char* const> names,
                         std::vector<std::string_view>& sections,
                         const std::function<void(std::span<const std::string_view> values)>& row);

// The rows of a sectioned document as Scan_Sectioned_Rows reads them, kept:
// the first section of each name (the one a look-up by name finds) with its
// rows' values.
struct Scanned_Sections {
    struct Section {
        std::string_view name;
        std::vector<std::string_view> values; // row after row, one value per name
    };
    QByteArray text; // the document the views point into
    std::size_t columns = 0;
    std::vector<Section> sections; // in document order

    // The section called `name`, or null when the document has none.
    const Section* Find(std::string_view name) const;
};

// The sections of `text` read for `names`, or null when `text` is not in the
// written form. The last document read is kept: the same bytes read again for
// the same names give the same sections without a second scan (the image
// build reads the rule document right after the payload check has read it).
std::shared_ptr<const Scanned_Sections> Scan_Sections(const QByteArray& text,
                                                      std::span<const char* const> names);

} // namespace sw
