#include "image/flat_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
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

// The name at `p`, which moves past it; empty when there is none.
std::string_view Name_At(const char*& p, const char* end) {
    const char* begin = p;
    if (p == end || !Is(*p, Name_Start)) return {};
    ++p;
    while (p != end && Is(*p, Name_Char))
        ++p;
    return {begin, static_cast<std::size_t>(p - begin)};
}

} // namespace

bool Scan_Flat_Rows(std::string_view text, std::span<const char* const> names,
                    const std::function<void(std::span<const std::string_view> values)>& row) {
    const std::size_t count = names.size();
    std::vector<std::string_view> wanted(names.begin(), names.end());
    std::vector<std::string_view> values(count);

    const char* p = text.data();
    const char* const end = p + text.size();
    // The root element comes first, without attributes; a byte order mark,
    // a declaration or blanks before it decline the document.
    if (p == end || *p != '<') return false;
    ++p;
    const std::string_view root = Name_At(p, end);
    if (root.empty() || p == end || *p != '>') return false;
    ++p;

    for (;;) {
        // Blanks between rows make no rows, as for the parser.
        while (p != end && Is(*p, Blank))
            ++p;
        if (p == end || *p != '<') return false;
        ++p;
        if (p != end && *p == '/') break; // the root's end tag
        if (Name_At(p, end).empty()) return false;

        std::fill(values.begin(), values.end(), std::string_view());
        std::size_t expected = 0;
        for (;;) {
            if (p == end) return false;
            if (*p == '/') {
                if (end - p < 2 || p[1] != '>') return false;
                p += 2;
                break;
            }
            // Each attribute follows a blank; a row with content (">")
            // declines the document.
            if (*p != ' ') return false;
            while (p != end && *p == ' ')
                ++p;
            if (p != end && *p == '/') continue;
            // A document lists the names in order, perhaps with some left out:
            // the name after the last one found is tried first, then all.
            std::size_t index = count;
            if (expected < count) {
                const std::string_view next = wanted[expected];
                if (static_cast<std::size_t>(end - p) > next.size() &&
                    std::memcmp(p, next.data(), next.size()) == 0 && p[next.size()] == '=') {
                    index = expected;
                    p += next.size();
                }
            }
            if (index == count) {
                const std::string_view name = Name_At(p, end);
                if (name.empty()) return false;
                index =
                    static_cast<std::size_t>(std::find(wanted.begin(), wanted.end(), name) - wanted.begin());
            }
            if (end - p < 2 || p[0] != '=' || p[1] != '"') return false;
            p += 2;
            const char* const value = p;
            while (p != end && !Is(*p, Value_Stop))
                ++p;
            if (p == end || *p != '"') return false;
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

    // "</root>" exactly, then only blanks and comments.
    ++p;
    if (Name_At(p, end) != root || p == end || *p != '>') return false;
    ++p;
    for (;;) {
        while (p != end && Is(*p, Blank))
            ++p;
        if (p == end) return true;
        if (end - p < 4 || std::memcmp(p, "<!--", 4) != 0) return false;
        p += 4;
        for (;;) {
            if (end - p < 3 || *p == '\0') return false;
            if (p[0] == '-' && p[1] == '-') {
                if (p[2] != '>') return false;
                p += 3;
                break;
            }
            ++p;
        }
    }
}

} // namespace sw
