/*
 * Turns document texts into image field values: ASCII case folding and trimming, table lookups
 * from a name to a code, a list position to a CAN bit rate, hexadecimal text to bytes, and a whole
 * number cut to its low 32 bits. The three name lookups share one helper that trims and folds the
 * text before comparing, so every table key is written in upper case and unknown text gives 0.
 */
#include "image/image_conversions.h"
#include "common/int_text.h"

#include <array>
#include <utility>

namespace sw {

QString Ascii_Upper(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // Only a-z change, so "eu868" becomes "EU868" while letters outside ASCII stay as they
        // are.
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    return out;
}

QString Trim_Upper(const QString& text) {
    return Ascii_Upper(Trim_Ctl(text));
}

namespace {

template <std::size_t N>
std::uint8_t Lookup(const std::array<std::pair<const char*, std::uint8_t>, N>& table, const QString& text) {
    // Folding the input once lets " eu868 " match "EU868" and give 5; no match returns 0, the same
    // code as the first entry of each table.
    const QString key = Trim_Upper(text);
    for (const auto& [name, code] : table) {
        if (key == QLatin1String(name)) return code;
    }
    return 0;
}

} // namespace

std::uint8_t Band_Code(const QString& text) {
    static constexpr std::array<std::pair<const char*, std::uint8_t>, 7> table{{
        {"AS923", 0},
        {"AU915", 1},
        {"EU868", 5},
        {"KR920", 6},
        {"IN865", 7},
        {"US915", 8},
        {"US915-HYBRID", 9},
    }};
    return Lookup(table, text);
}

std::uint8_t Network_Code(const QString& text) {
    static constexpr std::array<std::pair<const char*, std::uint8_t>, 2> table{
        {{"PRIVATE", 0}, {"PUBLIC", 1}}};
    return Lookup(table, text);
}

std::uint8_t Activation_Code(const QString& text) {
    static constexpr std::array<std::pair<const char*, std::uint8_t>, 2> table{{
        {"ACTIVATION BY PERSONALIZATION [ABP]", 0},
        {"OVER-THE-AIR ACTIVATION [OTAA]", 1},
    }};
    return Lookup(table, text);
}

std::uint8_t Confirm_Code(const QString& text) {
    // An exact comparison: "confirmed" or " Confirmed" both give 0.
    return text == QLatin1String("Confirmed") ? 1 : 0;
}

std::uint32_t CAN_Bitrate(std::int32_t code) {
    static constexpr std::array<std::uint32_t, 10> rates{10000,  20000,  50000,  62500,  100000,
                                                         125000, 250000, 500000, 800000, 1000000};
    // A negative position or one past 9, such as 10, falls back to 1000000 rather than reading
    // outside the list.
    if (code < 0 || code >= static_cast<std::int32_t>(rates.size())) return 1000000;
    return rates[static_cast<std::size_t>(code)];
}

bool Hex_To_Bytes(const QString& text, int digits, std::span<std::uint8_t> destination) {
    if (text.size() > digits) return false;
    // With 8 digits, "1A2" becomes "000001A2" and fills the bytes 00 00 01 A2, the first pair at
    // offset 0.
    const QString padded = QString(digits - text.size(), u'0') + text;
    // A shorter destination takes only the leading pairs; bytes past digits / 2 in a longer one
    // are left untouched.
    const std::size_t count = std::min(destination.size(), static_cast<std::size_t>(digits / 2));
    for (std::size_t i = 0; i < count; ++i) {
        const QString pair = padded.mid(2 * static_cast<qsizetype>(i), 2);
        destination[i] = static_cast<std::uint8_t>(Str_To_Int_Def(QStringLiteral("0x") + pair, 0));
    }
    return true;
}

std::uint32_t Low_32_Def(const QString& text, std::uint32_t fallback) {
    const std::optional<std::int64_t> v = Parse_Whole_Number_64(text);
    if (!v) return fallback;
    // The value goes through uint64 so a negative number keeps its two's-complement bits: -1 gives
    // 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v) & 0xFFFFFFFFu);
}

} // namespace sw
