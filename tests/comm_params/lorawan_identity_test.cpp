/*
 * Checks the LoRaWAN identity rules. Identity_Text_Fault sorts one hexadecimal text against an
 * expected digit count. Identity_Problems applies that check to the fields of the selected
 * activation method, in field order. Identity_Problem_Text turns each problem into the sentence
 * the user reads, using the default language table.
 */
#include "comm_params/lorawan_identity.h"
#include "lang/language_table.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

// Thirty-two hexadecimal digits, the length a session or application key takes; the cases make
// shorter, longer and altered keys from it by cutting and appending.
const QString Key32 = QStringLiteral("000102030405060708090A0B0C0D0E0F");

TEST(LoRaWAN_Identity, TextFaultForAKeyOf32Digits) {
    struct Case {
        const char* name;
        QString text;
        Identity_Fault fault;
    };
    // The results show the order of the checks. An empty text gives Empty. Any character outside
    // 0-9, a-f and A-F gives Not_Hex, even at the right length, as with 32 spaces or a full-width
    // digit. Only an all-hex text of another length gives Wrong_Length. Lower case passes.
    const Case cases[] = {
        {"empty", QString(), Identity_Fault::Empty},
        {"31 digits", Key32.left(31), Identity_Fault::Wrong_Length},
        {"32 digits", Key32, Identity_Fault::None},
        {"lower case", Key32.toLower(), Identity_Fault::None},
        {"with a space", Key32.left(15) + u' ' + Key32.mid(16), Identity_Fault::Not_Hex},
        {"only spaces", QString(32, u' '), Identity_Fault::Not_Hex},
        {"33 digits", Key32 + u'1', Identity_Fault::Wrong_Length},
        {"letter beyond F", Key32.left(31) + u'G', Identity_Fault::Not_Hex},
        {"full-width digit", Key32.left(31) + QChar(0xFF11), Identity_Fault::Not_Hex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Identity_Text_Fault(c.text, 32), c.fault) << c.name;
    // The expected count is a parameter: the same 8-digit address passes against 8 and is
    // Wrong_Length against 16.
    EXPECT_EQ(Identity_Text_Fault(QStringLiteral("26011BDA"), 8), Identity_Fault::None);
    EXPECT_EQ(Identity_Text_Fault(QStringLiteral("26011BDA"), 16), Identity_Fault::Wrong_Length);
}

// Only the fields of the selected activation method count.
TEST(LoRaWAN_Identity, ProblemsOfTheSelectedActivationMethod) {
    // Default-constructed values count as ABP here, so the bad JoinEUI and application key below
    // are never reported.
    Par_Gen_Values v;
    v.Device_Address = QStringLiteral("26011BDA");
    v.Network_Session_Key = Key32;
    v.Application_Session_Key = Key32;
    v.JoinEUI = QString();                       // unused under ABP
    v.Application_Key = QStringLiteral("12 34"); // unused under ABP
    EXPECT_TRUE(Identity_Problems(v).empty());

    // Three faults at once show that every field of the method is reported, in the order address,
    // network key, application key. Each carries a number: 0 when empty, 31 digits for the short
    // key, and 7 characters for "2B7E 51".
    v.Network_Session_Key = Key32.left(31);
    v.Application_Session_Key = QStringLiteral("2B7E 51");
    v.Device_Address.clear();
    using F = Identity_Field;
    using P = Identity_Problem;
    EXPECT_EQ(Identity_Problems(v),
              (std::vector<P>{{F::Device_Address, Identity_Fault::Empty, 0},
                              {F::Network_Session_Key, Identity_Fault::Wrong_Length, 31},
                              {F::Application_Session_Key, Identity_Fault::Not_Hex, 7}}));

    // Under OTAA only the JoinEUI and the application key count; the faulty session keys and the
    // cleared address above drop out.
    v.Activation_Method = 1; // OTAA
    EXPECT_EQ(Identity_Problems(v), (std::vector<P>{{F::JoinEUI, Identity_Fault::Empty, 0},
                                                    {F::Application_Key, Identity_Fault::Not_Hex, 5}}));
    v.JoinEUI = QStringLiteral("70b3d57ed0001234");
    v.Application_Key = Key32;
    EXPECT_TRUE(Identity_Problems(v).empty());

    // No method selected: the image compiler writes the ABP fields.
    v.Activation_Method = -1;
    // The JoinEUI and application key are now valid but unused, so the three ABP problems set
    // above come back.
    EXPECT_EQ(Identity_Problems(v).size(), 3u);
}

TEST(LoRaWAN_Identity, ProblemTextNamesFieldAndLengths) {
    Language_Table lang;
    lang.Set_Default_Lang();
    using F = Identity_Field;
    // The number fills the text. For Empty the expected count comes from the field, 8 for the
    // address. Wrong_Length puts the number beside the expected 32. Not_Hex gives it as a
    // character count beside the expected 16 digits.
    EXPECT_EQ(Identity_Problem_Text({F::Device_Address, Identity_Fault::Empty, 0}, lang),
              QStringLiteral("Device Address is empty (8 hexadecimal digits expected)."));
    EXPECT_EQ(Identity_Problem_Text({F::Network_Session_Key, Identity_Fault::Wrong_Length, 31}, lang),
              QStringLiteral("Network Session Key holds 31 hexadecimal digits instead of 32."));
    EXPECT_EQ(Identity_Problem_Text({F::JoinEUI, Identity_Fault::Not_Hex, 16}, lang),
              QStringLiteral("JoinEUI holds a character that is not a hexadecimal digit (16 characters, 16 "
                             "hexadecimal digits expected)."));
}

} // namespace
} // namespace sw
