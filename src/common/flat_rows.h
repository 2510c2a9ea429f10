#pragma once
// A quick reader for the frame documents in the form the editors write them:
// a root element holding nothing but empty row elements, whose attribute
// values are in double quotes and hold no references and no control
// characters, then blanks and comments. For such a document it gives exactly
// the attribute values the XML parser would give; any other document is
// declined, and the caller reads it with the XML parser.
#include <QByteArray>

#include <functional>
#include <span>
#include <string_view>

namespace sw {

// Calls `row` for each row element of `text`, in document order, with
// `values[i]` the value of the first attribute called `names[i]` (a view into
// `text`), or a view with a null data() when the row has none. Returns false,
// perhaps after some calls, when `text` is not in that form.
bool Scan_Flat_Rows(const QByteArray& text, std::span<const char* const> names,
                    const std::function<void(std::span<const std::string_view> values)>& row);

} // namespace sw
