#include "common/int_text.h"

#include <type_traits>

namespace sw {

namespace {

int Hex_Digit(char16_t u) {
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The code of the character at `i`: a UTF-16 unit, or a UTF-8 byte (every
// byte of a character beyond ASCII is 128 or more, which no rule accepts).
char16_t Unit(const QString& text, qsizetype i) {
    return text[i].unicode();
}
char16_t Unit(std::string_view text, qsizetype i) {
    return static_cast<unsigned char>(text[static_cast<size_t>(i)]);
}

// Reads a whole-number text into a signed integer of the given width:
// hexadecimal may use every bit and wraps into the signed range, decimal must
// fit the signed range.
template <typename Signed, typename Text> std::optional<Signed> Parse_Whole(const Text& text) {
    using Unsigned = std::make_unsigned_t<Signed>;
    constexpr int max_hex_digits = static_cast<int>(sizeof(Signed)) * 2;
    constexpr Unsigned magnitude_limit = Unsigned(1) << (sizeof(Signed) * 8 - 1); // |min|

    const auto n = static_cast<qsizetype>(text.size());
    // Up to nine decimal digits and nothing else, the usual text, cannot
    // overflow and are read without the rule's other steps.
    if (n > 0 && n <= 9) {
        Unsigned plain = 0;
        qsizetype k = 0;
        for (; k < n; ++k) {
            const char16_t u = Unit(text, k);
            if (u < u'0' || u > u'9') break;
            plain = static_cast<Unsigned>(plain * 10 + static_cast<Unsigned>(u - u'0'));
        }
        if (k == n) return static_cast<Signed>(plain);
    }

    qsizetype i = 0;
    while (i < n && Unit(text, i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (Unit(text, i) == u'+' || Unit(text, i) == u'-')) {
        negative = Unit(text, i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (Unit(text, i) == u'$' || Unit(text, i) == u'x' || Unit(text, i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && Unit(text, i) == u'0' &&
               (Unit(text, i + 1) == u'x' || Unit(text, i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt;

    Unsigned value = 0;
    if (hex) {
        int significant = 0;
        for (; i < n; ++i) {
            const int d = Hex_Digit(Unit(text, i));
            if (d < 0) return std::nullopt;
            if (value != 0 || d != 0) ++significant;
            if (significant > max_hex_digits) return std::nullopt;
            value = static_cast<Unsigned>(value * 16 + static_cast<Unsigned>(d));
        }
        // A "-" negates with wrap-around, as a fixed-width negation does.
        if (negative) value = static_cast<Unsigned>(Unsigned(0) - value);
        return static_cast<Signed>(value);
    }
    for (; i < n; ++i) {
        const char16_t u = Unit(text, i);
        if (u < u'0' || u > u'9') return std::nullopt;
        const auto d = static_cast<Unsigned>(u - u'0');
        if (value > (magnitude_limit - d) / 10) return std::nullopt;
        value = static_cast<Unsigned>(value * 10 + d);
    }
    if (negative) return static_cast<Signed>(static_cast<Unsigned>(Unsigned(0) - value));
    if (value == magnitude_limit) return std::nullopt;
    return static_cast<Signed>(value);
}

} // namespace

std::optional<std::int32_t> Parse_Whole_Number(const QString& text) {
    return Parse_Whole<std::int32_t>(text);
}

std::optional<std::int64_t> Parse_Whole_Number_64(const QString& text) {
    return Parse_Whole<std::int64_t>(text);
}

std::optional<std::int32_t> detail::Parse_Whole_Utf8(std::string_view text) {
    return Parse_Whole<std::int32_t>(text);
}

std::optional<std::int64_t> detail::Parse_Whole_64_Utf8(std::string_view text) {
    return Parse_Whole<std::int64_t>(text);
}

std::int32_t Str_To_Int_Def(const QString& text, std::int32_t fallback) {
    return Parse_Whole_Number(text).value_or(fallback);
}

QString Trim_Ctl(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

std::string_view Trim_Ctl_Utf8(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

} // namespace sw
