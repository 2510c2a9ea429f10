// The English defaults of the language table.
#include "lang/language_table.h"

#include <gtest/gtest.h>

namespace {

// One spot check: an entry number and its exact default text, blanks and spellings included.
struct Default_Case {
    int entry;
    const char16_t* text;
};

// Entries spread over the blocks: message fragments whose blanks matter when
// they are joined, members of numbered ranges, and the odd spellings.
const Default_Case Default_Cases[] = {
    {0, u"Begin"},
    {9, u"None Configuration Opened "},
    {11, u"Opened Configuration of the Converter : "},
    {18, u"Error! Project not Valid"},
    {30, u"Error in configuration, Num. Byte not conformed with Max Payload Size"},
    {202, u"List of Avaliable Configurations"},
    {304, u"Selected Language : "},
    {306, u" / "},
    {317, u" to "},
    {439, u"Insert Second byte of IP Address"},
    {440, u"Insert Third byte of IP Address"},
    {451, u"Insert Third byte of Default Gateway"},
    {467, u"Error Ethernet!! IP Address 3 must be between 0 and 255"},
    {478, u"Error Ethernet!! DNS 2 must be between 0 and 255"},
    {497, u"Error LoRa!! Payload Size must be between 1 and %d"},
    {1022, u"Insert second byte of IP Address"},
    {1100, u"Row Already used. Do you want to overwrite the values?"},
    {1229, u"Enable/Disable the Possibility to Send the LoRaWAN Uplink when Arrive a Commnad"},
    {1242, u"Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section"},
    {1243, u"Error row "},
    {1245, u"!! [LoraWAN Uplink] Number Byte must be between 0 and "},
    {2904, u"Frequency Sub-Band"},
    {3316, u"Byte3"},
    {3337, u"Insert the position of array where put the byte 3 of CAN frame"},
    {3350, u" or None"},
    {3358, u"Are you sure to delete the Row number "},
    {3419, u"Byte4"},
    {3440, u"Insert the position of array to place in byte 3 of CAN frame"},
    {3453, u" or None"},
    {3462, u"OnCMD"},
    {3463, u"Enable or Disable the possibility to send the CAN Frame by Command"},
};

// Each listed entry must equal its default exactly; a mismatch prints the entry number.
TEST(Default_Texts, SpotChecksMatchCharacterForCharacter) {
    for (const Default_Case& c : Default_Cases) {
        EXPECT_EQ(sw::Default_Text(c.entry), QString::fromUtf16(c.text)) << "entry " << c.entry;
    }
}

TEST(Default_Texts, UnusedPositionsHoldOneBlank) {
    // Gaps inside used blocks, and positions of other models' blocks.
    for (int n : {27, 31, 37, 423, 459, 498, 1000, 1038, 1103, 1256, 2500, 3333, 3464, 1300, 6299}) {
        // Exactly one blank rather than an empty text, which keeps every filled entry nonempty.
        EXPECT_EQ(sw::Default_Text(n), QStringLiteral(" ")) << "entry " << n;
    }
}

// Before Set_Default_Lang the table is empty and Text gives a null QString. Afterwards all 6300
// entries match Default_Text, and none is empty because unused positions hold a blank.
TEST(Default_Texts, SetDefaultLangFillsExactly6300EntriesInOrder) {
    sw::Language_Table table;
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(table.Text(11), QString());

    table.Set_Default_Lang();
    ASSERT_EQ(table.Size(), 6300);
    for (int n = 0; n < sw::Language_Table::Entry_Count; ++n) {
        ASSERT_EQ(table.Text(n), sw::Default_Text(n)) << "entry " << n;
        ASSERT_FALSE(table.Text(n).isEmpty()) << "entry " << n;
    }
    // operator[] reads the same entries as Text.
    EXPECT_EQ(table[3453], QStringLiteral(" or None"));
    // Positions outside 0 to 6299 give a null QString rather than failing.
    EXPECT_EQ(table.Text(-1), QString());
    EXPECT_EQ(table.Text(6300), QString());

    // A second fill replaces, it does not append.
    table.Set_Default_Lang();
    EXPECT_EQ(table.Size(), 6300);
}

} // namespace
