// The whole-number rule and the control-character trim.
#include "common/int_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t Fallback = 77; // not -1, so that -1 as a value shows
constexpr std::int32_t Int_Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int_Max = std::numeric_limits<std::int32_t>::max();

struct Number_Case {
    const char* text;
    std::int32_t expected; // Fallback where the text is not a whole-number text
};

const Number_Case Number_Cases[] = {
    {"12", 12},
    {" 12", 12},
    {"   12", 12},
    {"12 ", Fallback},
    {"+7", 7},
    {"-0", 0},
    {"007", 7},
    {"0", 0},
    {"0x1F", 31},
    {"0X1f", 31},
    {"x1F", 31},
    {"X1F", 31},
    {"$1f", 31},
    {"-$10", -16},
    {"+$10", 16},
    {" -0x10", -16},
    {"$000000001", 1}, // leading zeros are not significant
    {"1.5", Fallback},
    {"", Fallback},
    {" ", Fallback},
    {"+", Fallback},
    {"-", Fallback},
    {"0x", Fallback},
    {"$", Fallback},
    {"x", Fallback},
    {"-$", Fallback},
    {"+-1", Fallback},
    {"- 1", Fallback},
    {"1 2", Fallback},
    {"12abc", Fallback},
    {"0x1G", Fallback},
    {"0x-1", Fallback},
    {"$ 1", Fallback},
    {"\t12", Fallback}, // only U+0020 is skipped
    {"12\n", Fallback},
    {"2147483647", Int_Max},
    {"2147483648", Fallback},
    {"-2147483648", Int_Min},
    {"-2147483649", Fallback},
    {"99999999999999999999", Fallback},
    {"0xFFFFFFFF", -1},
    {"$FFFFFFFF", -1},
    {"$80000000", Int_Min},
    {"-$80000000", Int_Min},
    {"$7FFFFFFF", Int_Max},
    {"-$1", -1},
    {"$100000000", Fallback},
    {"0x0000000100000000", Fallback},
};

TEST(Whole_Number, TextAndValueOrFallback) {
    for (const Number_Case& c : Number_Cases) {
        EXPECT_EQ(sw::Str_To_Int_Def(QString::fromUtf8(c.text), Fallback), c.expected)
            << '"' << c.text << '"';
    }
}

// The UTF-8 form, which the image compiler reads attribute values with, gives
// what the decoded text gives, for every case above and for texts beyond ASCII
// (a byte of those is never a digit, a sign or a blank).
TEST(Whole_Number, Utf8BytesReadAsTheDecodedText) {
    std::vector<std::string> texts;
    for (const Number_Case& c : Number_Cases)
        texts.emplace_back(c.text);
    for (const char* t : {"\u0661\u0662", "\uFF11\uFF12", "\u00A012", "12\u00E9", "$1\u00C0",
                          "\xFF"
                          "12",
                          "1\xC3"})
        texts.emplace_back(t);
    for (const std::string& t : texts) {
        const QString decoded = QString::fromUtf8(t.c_str());
        EXPECT_EQ(sw::Parse_Whole_Number_Utf8(t), sw::Parse_Whole_Number(decoded)) << '"' << t << '"';
        EXPECT_EQ(sw::Parse_Whole_Number_64_Utf8(t), sw::Parse_Whole_Number_64(decoded)) << '"' << t << '"';
        EXPECT_EQ(QString::fromUtf8(sw::Trim_Ctl_Utf8(" \t" + t + "\r\n")), sw::Trim_Ctl(decoded));
    }
}

TEST(Whole_Number, MinusOneAsAValueIsNotAFallback) {
    const auto parsed = sw::Parse_Whole_Number(QStringLiteral("0xFFFFFFFF"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, -1);
    EXPECT_FALSE(sw::Parse_Whole_Number(QStringLiteral("0x")).has_value());
    EXPECT_EQ(sw::Str_To_Int_Def(QStringLiteral("0xFFFFFFFF"), 1000), -1);
}

TEST(Whole_Number, OnlyAsciiDigitsCount) {
    // Arabic-Indic and full-width digits are digits to Unicode, not to this rule.
    EXPECT_EQ(sw::Str_To_Int_Def(QStringLiteral("\u0661\u0662"), Fallback), Fallback);
    EXPECT_EQ(sw::Str_To_Int_Def(QStringLiteral("\uFF11\uFF12"), Fallback), Fallback);
    EXPECT_EQ(sw::Str_To_Int_Def(QStringLiteral("\u00A012"), Fallback), Fallback); // no-break space
}

TEST(Trim_Ctl, RemovesCodes0To32AtBothEndsOnly) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("\t\r\n a \x01\x1f"), QStringLiteral("a")},
        {QString(QChar(0)) + QStringLiteral("a") + QChar(0), QStringLiteral("a")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
        {QStringLiteral("\u00A0a\u00A0"), QStringLiteral("\u00A0a\u00A0")}, // code 160 stays
        {QStringLiteral("a\x7f"), QStringLiteral("a\x7f")},                 // code 127 stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sw::Trim_Ctl(c.text), c.expected) << c.text.toStdString();
    }
}

} // namespace
