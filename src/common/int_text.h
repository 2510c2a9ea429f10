#pragma once
// The one rule by which every typed or stored whole number is read.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sw {

// Value of a whole-number text: optional blanks (U+0020 only), at most one sign,
// then decimal digits or a hexadecimal number with one of the prefixes "$", "x",
// "X", "0x", "0X", and nothing after the last digit. Decimal must fit a signed
// 32-bit value; hexadecimal may have up to 32 significant bits and is taken as a
// signed 32-bit value ($FFFFFFFF is -1). Empty when the text is not valid.
std::optional<std::int32_t> Parse_Whole_Number(const QString& text);

// The same rule with a 64-bit range: hexadecimal up to 64 significant bits.
std::optional<std::int64_t> Parse_Whole_Number_64(const QString& text);

// The whole-number conversion with fallback: the value, or `fallback` when the
// text is not a whole-number text.
std::int32_t Str_To_Int_Def(const QString& text, std::int32_t fallback);

namespace detail {
std::optional<std::int32_t> Parse_Whole_Utf8(std::string_view text);
std::optional<std::int64_t> Parse_Whole_64_Utf8(std::string_view text);

// Up to nine decimal digits and nothing else: nearly every number a document
// holds, read here without a call; -1 for any other text.
inline std::int32_t Plain_Decimal(std::string_view text) {
    if (text.empty() || text.size() > 9) return -1;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace detail

// The same rules over UTF-8 bytes (a document's attribute value as the parser
// gives it), with no conversion to QString first: every character the rules
// accept is ASCII, so the result is the one of the decoded text.
inline std::optional<std::int32_t> Parse_Whole_Number_Utf8(std::string_view text) {
    if (const std::int32_t plain = detail::Plain_Decimal(text); plain >= 0) return plain;
    return detail::Parse_Whole_Utf8(text);
}
inline std::optional<std::int64_t> Parse_Whole_Number_64_Utf8(std::string_view text) {
    if (const std::int32_t plain = detail::Plain_Decimal(text); plain >= 0) return plain;
    return detail::Parse_Whole_64_Utf8(text);
}

// Removes leading and trailing characters with codes 0 to 32.
QString Trim_Ctl(const QString& text);
// The same over UTF-8 bytes, as a view into `text`.
std::string_view Trim_Ctl_Utf8(std::string_view text);

} // namespace sw
