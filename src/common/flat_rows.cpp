#include "common/flat_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace sw {

namespace {

// Names are read as letters, digits and "_" (the first not a digit): every
// name the documents use. A name with any other character declines the
// document rather than being read here.
enum Char_Class : unsigned char { Name_Start = 1, Name_Char = 2, Blank = 4, Value_Stop = 8 };

constexpr std::array<unsigned char, 256> Char_Classes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (letter) t[c] |= Name_Start | Name_Char;
        if (c >= '0' && c <= '9') t[c] |= Name_Char;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') t[c] |= Blank;
        // The end of a value, a reference, a control character (which the
        // parser would turn into a blank) and "<", which a well-formed value
        // never holds: all but the first decline the document.
        if (c < 0x20 || c == '"' || c == '&' || c == '<') t[c] |= Value_Stop;
    }
    return t;
}();

bool Is(char c, Char_Class k) {
    return (Char_Classes[static_cast<unsigned char>(c)] & k) != 0;
}

// The scan relies on the NUL that ends every QByteArray's bytes: it belongs
// to no class but Value_Stop and matches no expected character, so no loop
// runs past it and no test reads beyond it.

// Moves `p` past the name there; false when there is none.
bool Skip_Name(const char*& p) {
    if (!Is(*p, Name_Start)) return false;
    ++p;
    while (Is(*p, Name_Char))
        ++p;
    return true;
}

// Whether the attribute at `p` is called `name` (followed by "="); if so `p`
// moves past the name.
bool Attribute_Called(const char*& p, std::string_view name) {
    std::size_t k = 0;
    while (k < name.size() && p[k] == name[k])
        ++k;
    if (k < name.size() || p[k] != '=') return false;
    p += k;
    return true;
}

// The rows of one element, from after its start tag to after the "</" of
// its end tag.
bool Scan_Rows(const char*& p, std::span<const std::string_view> wanted, std::span<std::string_view> values,
               const std::function<void(std::span<const std::string_view> values)>& row) {
    const std::size_t count = wanted.size();
    std::string_view other; // the last attribute name that is none of `wanted`
    for (;;) {
        // Blanks between rows make no rows, as for the parser.
        while (Is(*p, Blank))
            ++p;
        if (*p != '<') return false;
        ++p;
        if (*p == '/') {
            ++p;
            return true;
        }
        if (!Skip_Name(p)) return false;

        std::fill(values.begin(), values.end(), std::string_view());
        std::size_t expected = 0;
        for (;;) {
            if (p[0] == '/') {
                if (p[1] != '>') return false;
                p += 2;
                break;
            }
            // Each attribute follows a blank; a row with content (">")
            // declines the document.
            if (*p != ' ') return false;
            while (*p == ' ')
                ++p;
            if (*p == '/') continue;
            // A document lists the names in order, perhaps with some left out,
            // and the same other names in every row: the name after the last
            // one found is tried first, then the last name found to be none
            // of them, then all from there round.
            std::size_t index = expected;
            if (index == count || !Attribute_Called(p, wanted[index])) {
                if (!other.empty() && Attribute_Called(p, other)) {
                    index = count;
                } else {
                    std::size_t tried = 0;
                    for (index = expected; tried < count; ++tried, ++index) {
                        if (index == count) index = 0;
                        if (Attribute_Called(p, wanted[index])) break;
                    }
                    if (tried == count) {
                        index = count;
                        const char* const name = p;
                        if (!Skip_Name(p)) return false;
                        other = std::string_view(name, static_cast<std::size_t>(p - name));
                    }
                }
            }
            if (p[0] != '=' || p[1] != '"') return false;
            p += 2;
            const char* const value = p;
            while (!Is(*p, Value_Stop))
                ++p;
            if (*p != '"') return false;
            // Only the first attribute of a name counts.
            if (index < count) {
                if (!values[index].data())
                    values[index] = std::string_view(value, static_cast<std::size_t>(p - value));
                expected = index + 1;
            }
            ++p;
        }
        row(values);
    }
}

// A start tag without attributes, "<name>" or "<name/>", at `p`; `empty`
// tells which.
bool Start_Tag(const char*& p, std::string_view& name, bool& empty) {
    if (*p != '<') return false;
    ++p;
    const char* const begin = p;
    if (!Skip_Name(p)) return false;
    name = std::string_view(begin, static_cast<std::size_t>(p - begin));
    empty = p[0] == '/' && p[1] == '>';
    if (empty) {
        p += 2;
        return true;
    }
    if (*p != '>') return false;
    ++p;
    return true;
}

// "name>" exactly at `p`, after the "</" of an end tag.
bool End_Tag(const char*& p, std::string_view name) {
    for (const char c : name) {
        if (*p++ != c) return false;
    }
    if (*p != '>') return false;
    ++p;
    return true;
}

// Only blanks and comments from `p` to `end`.
bool Tail(const char* p, const char* end) {
    for (;;) {
        while (Is(*p, Blank))
            ++p;
        if (p == end) return true;
        if (p[0] != '<' || p[1] != '!' || p[2] != '-' || p[3] != '-') return false;
        p += 4;
        for (;;) {
            if (*p == '\0') return false;
            if (p[0] == '-' && p[1] == '-') {
                if (p[2] != '>') return false;
                p += 3;
                break;
            }
            ++p;
        }
    }
}

} // namespace

namespace {

// What a scan of `text` for `names` works with: the names, one row's values,
// the root's name and where the scan stands.
struct Row_Scan {
    Row_Scan(const QByteArray& text, std::span<const char* const> names)
        : wanted(names.begin(), names.end()), values(names.size()), p(text.constData()),
          end(text.constData() + text.size()) {}
    // The root's start tag, which must have content.
    bool Open_Root() {
        bool empty = false;
        return Start_Tag(p, root, empty) && !empty;
    }
    // After the "</" of the root's end tag: that tag, then blanks and comments
    // to the end.
    bool Close_Root() { return End_Tag(p, root) && Tail(p, end); }

    const std::vector<std::string_view> wanted;
    std::vector<std::string_view> values;
    const char* p;
    const char* const end;
    std::string_view root;
};

} // namespace

bool Scan_Flat_Rows(const QByteArray& text, std::span<const char* const> names,
                    const std::function<void(std::span<const std::string_view> values)>& row) {
    Row_Scan scan(text, names);
    return scan.Open_Root() && Scan_Rows(scan.p, scan.wanted, scan.values, row) && scan.Close_Root();
}

bool Scan_Sectioned_Rows(const QByteArray& text, std::span<const char* const> names,
                         std::vector<std::string_view>& sections,
                         const std::function<void(std::span<const std::string_view> values)>& row) {
    sections.clear();
    Row_Scan scan(text, names);
    if (!scan.Open_Root()) return false;
    const char*& p = scan.p;
    for (;;) {
        while (Is(*p, Blank))
            ++p;
        if (p[0] == '<' && p[1] == '/') {
            p += 2;
            break;
        }
        std::string_view section;
        bool empty = false;
        if (!Start_Tag(p, section, empty)) return false;
        sections.push_back(section);
        if (!empty && !(Scan_Rows(p, scan.wanted, scan.values, row) && End_Tag(p, section))) return false;
    }
    return scan.Close_Root();
}

const Scanned_Sections::Section* Scanned_Sections::Find(std::string_view name) const {
    const auto it =
        std::find_if(sections.begin(), sections.end(), [name](const Section& s) { return s.name == name; });
    return it == sections.end() ? nullptr : &*it;
}

namespace {

struct Kept_Scan {
    std::vector<const char*> names;
    std::shared_ptr<const Scanned_Sections> sections;
};

std::mutex Kept_Scan_Lock;
Kept_Scan Last_Scan;

bool Same_Names(const std::vector<const char*>& kept, std::span<const char* const> names) {
    return std::equal(kept.begin(), kept.end(), names.begin(), names.end(),
                      [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}

} // namespace

std::shared_ptr<const Scanned_Sections> Scan_Sections(const QByteArray& text,
                                                      std::span<const char* const> names) {
    {
        const std::lock_guard<std::mutex> guard(Kept_Scan_Lock);
        if (Last_Scan.sections && Last_Scan.sections->text == text && Same_Names(Last_Scan.names, names))
            return Last_Scan.sections;
    }
    auto scanned = std::make_shared<Scanned_Sections>();
    scanned->text = text; // shares the bytes, so the views point into both
    scanned->columns = names.size();
    std::vector<std::string_view> sections;
    // The rows of each section as it comes, first of its name or not.
    std::vector<std::vector<std::string_view>> rows;
    const bool read =
        Scan_Sectioned_Rows(scanned->text, names, sections, [&](std::span<const std::string_view> values) {
            rows.resize(sections.size());
            rows.back().insert(rows.back().end(), values.begin(), values.end());
        });
    if (!read) return nullptr;
    rows.resize(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto before = sections.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(sections.begin(), before, sections[i]) == before)
            scanned->sections.push_back({sections[i], std::move(rows[i])});
    }
    const std::lock_guard<std::mutex> guard(Kept_Scan_Lock);
    Last_Scan = {std::vector<const char*>(names.begin(), names.end()), scanned};
    return scanned;
}

} // namespace sw
