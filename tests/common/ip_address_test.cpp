// Splitting a dotted IPv4 address into four parts.
#include "common/int_text.h"
#include "common/ip_address.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Parts = std::array<QString, 4>;

struct Split_Case {
    const char* text;
    bool ok;
    std::optional<Parts> parts; // empty: the parts are not touched
};

// Fewer than three dots leaves the parts alone. With more than three, the fourth part takes the
// rest of the text ("4.5"). A part out of range, negative, empty or not a number is still written,
// but the split fails. Blanks and control codes around each part are trimmed away.
const Split_Case Split_Cases[] = {
    {"192.168.2.205", true, Parts{"192", "168", "2", "205"}},
    {"  192 . 168 .\t2 . 205  ", true, Parts{"192", "168", "2", "205"}},
    {"\t10.0.0.1\r\n", true, Parts{"10", "0", "0", "1"}},
    {"0.0.0.0", true, Parts{"0", "0", "0", "0"}},
    {"255.255.255.255", true, Parts{"255", "255", "255", "255"}},
    {"0x10.0.0.1", true, Parts{"0x10", "0", "0", "1"}},
    {"192.168.2", false, std::nullopt},
    {"192.168", false, std::nullopt},
    {"192", false, std::nullopt},
    {"", false, std::nullopt},
    {"1.2.3.4.5", false, Parts{"1", "2", "3", "4.5"}},
    {"256.1.1.1", false, Parts{"256", "1", "1", "1"}},
    {"1.1.1.-1", false, Parts{"1", "1", "1", "-1"}},
    {"1..2.3", false, Parts{"1", "", "2", "3"}},
    {"a.b.c.d", false, Parts{"a", "b", "c", "d"}},
    {"1.2.3.4 ", true, Parts{"1", "2", "3", "4"}},
};

TEST(Split_IP_Address, Cases) {
    // "?" marks a part that was never written, so comparing against untouched tells a refused
    // split that filled the parts from one that did not.
    const Parts untouched{"?", "?", "?", "?"};
    for (const Split_Case& c : Split_Cases) {
        Parts parts = untouched;
        EXPECT_EQ(sw::Split_IP_Address(QString::fromUtf8(c.text), parts), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(parts, c.parts.value_or(untouched)) << '"' << c.text << '"';
        // The normal form joins the trimmed parts of an address taken, and only of one.
        const std::optional<QString> normal = sw::Normal_IP_Address(QString::fromUtf8(c.text));
        // Normal_IP_Address must equal the joined parts exactly when the split succeeds, and be
        // empty otherwise.
        EXPECT_EQ(normal, c.ok ? std::optional(sw::Join_IP_Address(parts)) : std::nullopt) << c.text;
    }
    EXPECT_EQ(sw::Normal_IP_Address(QStringLiteral("  192 . 168 .\t2 . 205  ")), "192.168.2.205");
}

TEST(Split_IP_Address, HexadecimalPartReadsAsItsValue) {
    Parts parts;
    // "0x10", "$FF" and "x0" are accepted as parts and kept as text. Only Str_To_Int_Def turns
    // them into 16, 255 and 0.
    ASSERT_TRUE(sw::Split_IP_Address(QStringLiteral("0x10.$FF.x0.0"), parts));
    EXPECT_EQ(sw::Str_To_Int_Def(parts[0], -1), 16);
    EXPECT_EQ(sw::Str_To_Int_Def(parts[1], -1), 255);
    EXPECT_EQ(sw::Str_To_Int_Def(parts[2], -1), 0);
}

} // namespace
