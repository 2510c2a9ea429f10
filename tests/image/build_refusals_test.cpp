// Documents the compiler refuses, and writing the images.
#include "image/image_conversions.h"
#include "image_fixture.h"
#include "support/small_fs.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace sw::test {
namespace {

// Returns n copies of the same row-attribute text, used to fill tables to or past their limits.
std::vector<const char*> Many(int n, const char* row) {
    return std::vector<const char*>(static_cast<std::size_t>(n), row);
}

// A document given as nullopt is not set by the case; one given as an empty array is written
// empty, as in the transmit-frames case.
struct Refusal_Case {
    const char* name;
    std::optional<QByteArray> par_gen;
    std::optional<QByteArray> can_rec;
    std::optional<QByteArray> can_send;
    std::optional<QByteArray> access;
    std::vector<const char*> message_parts; // all must appear in the reason
};

// Lets gtest print a case by its name instead of dumping the raw bytes.
void PrintTo(const Refusal_Case& c, std::ostream* os) {
    *os << c.name;
}

class Build_Refusal : public ::testing::TestWithParam<Refusal_Case> {};

TEST_P(Build_Refusal, GivesAReasonAndNoImage) {
    const Refusal_Case& c = GetParam();
    Image_Project p;
    Put_Documents(p, c);
    Bank_Images images;
    // Starting bank1 with content shows that a refused build clears both images rather than
    // leaving earlier ones.
    images.bank1 = "old";
    const QString reason = test::Failure_Text(Build_Banks(p.ws.state, images));
    for (const char* part : c.message_parts)
        EXPECT_TRUE(reason.contains(QLatin1String(part))) << reason.toStdString();
    EXPECT_TRUE(images.bank1.isEmpty());
    EXPECT_TRUE(images.bank2.isEmpty());
}

// A refusal is told in the user's language, like every other message.
TEST(Build_Banks, RefusalIsInTheLanguageOfTheUser) {
    Image_Project p;
    p.Par_Gen(QByteArray("<!-- by hand --><Par_Gen/>"));
    // Replaces message STR10700 with a German text; %1 takes the document name, so the refusal
    // must be rendered through the user's language table.
    p.ws.state.Lang.Apply_Lines(QStringLiteral("STR10700=%1: die Wurzel steht nicht am Anfang"));
    Bank_Images images;
    const Status built = Build_Banks(p.ws.state, images);
    ASSERT_FALSE(built);
    EXPECT_EQ(p.ws.state.Lang.Message(built.Failure()),
              QStringLiteral("ParGen.xml: die Wurzel steht nicht am Anfang"));
}

// Anything but a file in a document's place, a folder here, is refused naming
// the document rather than taken for a missing one.
TEST(Build_Banks, FolderInPlaceOfADocumentIsRefused) {
    Image_Project p;
    // Creates a folder at the transmit-frames document's path.
    ASSERT_TRUE(QDir().mkpath(p.ws.state.CAN_Send_File));
    Bank_Images images;
    const QString reason = test::Failure_Text(Build_Banks(p.ws.state, images));
    EXPECT_TRUE(reason.contains(QLatin1String("CAN_Send_Frames.xml"))) << reason.toStdString();
    EXPECT_TRUE(images.bank1.isEmpty());
}

// Each refusal must name the document, or the field and its numbers. The address "26011BDA0" has 9
// characters against 8 digits and the JoinEUI 17. The application key's trailing space makes it 33
// characters, so it is not trimmed. Receive frames stop at 1024: 1025 fail, and 512 receive with
// 513 transmit exceed the shared 1024. Uplink rules stop at 256.
INSTANTIATE_TEST_SUITE_P(
    All, Build_Refusal,
    ::testing::Values(
        Refusal_Case{"ParGen_not_well_formed",
                     QByteArray("<Par_Gen><LoRa_RF_Band>EU868</Par_Gen>"),
                     {},
                     {},
                     {},
                     {"ParGen.xml", "mismatch", "line 1"}},
        Refusal_Case{"ParGen_with_declaration",
                     QByteArray("<?xml version=\"1.0\"?><Par_Gen><CAN_BAUDRATE>3</CAN_BAUDRATE></Par_Gen>"),
                     {},
                     {},
                     {},
                     {"ParGen.xml", "root element"}},
        Refusal_Case{"Receive_frames_with_comment_first",
                     {},
                     QByteArray("<!-- hand edit --><Receive_Frames/>"),
                     {},
                     {},
                     {"CAN_Rec_Frames.xml", "root element"}},
        Refusal_Case{"Transmit_frames_empty_file", {}, {}, QByteArray(""), {}, {"CAN_Send_Frames.xml"}},
        Refusal_Case{"Access_not_well_formed",
                     {},
                     {},
                     {},
                     QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>"),
                     {"LoRaWAN_SetAccess.xml"}},
        Refusal_Case{"Access_without_downlink",
                     {},
                     {},
                     {},
                     QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>"),
                     {"LoRaWAN_SetAccess.xml", "LoRaWAN_Downlink"}},
        Refusal_Case{"Access_without_uplink",
                     {},
                     {},
                     {},
                     QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"),
                     {"LoRaWAN_SetAccess.xml", "LoRaWAN_Uplink"}},
        Refusal_Case{"Device_address_too_long",
                     Par_Gen_Xml({{"LoRa_Device_Address", "26011BDA0"}}),
                     {},
                     {},
                     {},
                     {"LoRa_Device_Address", "9 characters", "8 hexadecimal digits"}},
        Refusal_Case{"JoinEUI_too_long",
                     Par_Gen_Xml({{"LoRa_JoinEUI", "0123456789ABCDEF0"}}),
                     {},
                     {},
                     {},
                     {"LoRa_JoinEUI", "17"}},
        Refusal_Case{"Application_key_too_long_with_OTAA",
                     Par_Gen_Xml({{"LoRa_Activation_Method", "Over-the-Air Activation [OTAA]"},
                                  {"LoRa_Application_Key", "000102030405060708090A0B0C0D0E0F "}}),
                     {},
                     {},
                     {},
                     {"LoRa_Application_Key", "33 characters"}},
        Refusal_Case{"Too_many_receive_frames",
                     {},
                     Rows_Xml("Receive_Frames", Many(1025, "COBID=\"1\"")),
                     {},
                     {},
                     {"CAN_Rec_Frames.xml", "1025", "1024"}},
        Refusal_Case{"Too_many_frames_together",
                     {},
                     Rows_Xml("Receive_Frames", Many(512, "COBID=\"1\"")),
                     Rows_Xml("Transmit_Frames", Many(513, "COBID=\"1\"")),
                     {},
                     {"CAN_Send_Frames.xml", "513", "512", "1024"}},
        Refusal_Case{"Too_many_uplink_rules",
                     {},
                     {},
                     {},
                     Access_Xml(Many(257, "NumByte=\"1\""), {}),
                     {"LoRaWAN_SetAccess.xml", "257", "uplink", "256"}},
        Refusal_Case{"Too_many_downlink_rules",
                     {},
                     {},
                     {},
                     Access_Xml({}, Many(300, "Enable=\"Y\"")),
                     {"LoRaWAN_SetAccess.xml", "300", "downlink"}}),
    [](const ::testing::TestParamInfo<Refusal_Case>& param_info) {
        // The case name becomes the test's name suffix, so names must be unique and made of
        // letters, digits and underscores.
        return std::string(param_info.param.name);
    });

// Full tables are fine; disabled rows beyond them count for nothing.
TEST(Build_Capacity, FullTablesBuild) {
    // 512 receive plus 512 transmit fill the 1024 entries, and the extra receive row is disabled
    // so it does not count. The count at offset 112 reads 00 04 00 00, which is 1024
    // little-endian. The last entry begins with 03, the transmit COBID, so transmit frames follow
    // receive frames. Header+80 holds the uplink and downlink counts as two 16-bit values of 256.
    // Downlink rules are 12 bytes apart.
    Image_Project p;
    std::vector<const char*> rec = Many(512, "COBID=\"1\"");
    rec.push_back("Enable=\"N\" COBID=\"2\"");
    p.CAN_Rec(Rows_Xml("Receive_Frames", rec));
    p.CAN_Send(Rows_Xml("Transmit_Frames", Many(512, "COBID=\"3\"")));
    std::vector<const char*> up = Many(256, "NumByte=\"1\"");
    up.push_back("Enable=\"N\"");
    p.Access(Access_Xml(up, Many(256, "StartByte=\"4\"")));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    EXPECT_EQ(images.bank1.mid(112, 4), Hex("00 04 00 00"));
    EXPECT_EQ(images.bank2.mid(Entry_At(1023), 1), Hex("03"));
    EXPECT_EQ(images.bank2.mid(Header_At + 80, 4), Hex("00 01 00 01"));
    EXPECT_EQ(images.bank2.mid(Downlink_At + 255 * 12, 1), Hex("04"));
}

// Comments between rows are not rows.
TEST(Build_Rows, OnlyElementsAreRows) {
    Image_Project p;
    // The comment and the stray text between rows are skipped, so two receive frames, one uplink
    // rule and no downlink rule are counted.
    p.CAN_Rec(QByteArray(
        "<Receive_Frames><!-- first --><row COBID=\"1\"/>text<row COBID=\"2\"/></Receive_Frames>"));
    p.Access(QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><!--x--><row NumByte=\"1\"/></LoRaWAN_Uplink>"
                        "<LoRaWAN_Downlink><!--y--></LoRaWAN_Downlink></LoRaWAN_Set_Access>"));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    EXPECT_EQ(images.bank1.mid(112, 4), Hex("02 00 00 00"));
    EXPECT_EQ(images.bank2.mid(Header_At + 80, 4), Hex("01 00 00 00"));
}

// Builds with a non-fatal check, so a failed build shows as a failure yet the comparisons still
// run on whatever images result.
Bank_Images Built(Image_Project& p) {
    Bank_Images images;
    EXPECT_TRUE(Build_Banks(p.ws.state, images).Ok());
    return images;
}

// A document edited by hand (a comment between rows, a character reference in
// a value) compiles as the same rows written as the editors write them.
TEST(Build_Rows, HandEditedDocumentCompilesAsItsRows) {
    // The disabled row is not counted, so four rows give a count of 3. The hand-edited copy adds a
    // comment before row 3 and writes "49" as "&#52;9", the XML character reference for '4'
    // followed by 9.
    const QByteArray written =
        Rows_Xml("Receive_Frames", {R"(COBID="1" Byte1="4")", R"(Enable="N" COBID="2")",
                                    R"(COBID="3" Dim="2")", R"(COBID="49")"});
    QByteArray by_hand = written;
    by_hand.replace("<row COBID=\"3\"", "<!-- by hand --><row COBID=\"3\"").replace("\"49\"", "\"&#52;9\"");
    Image_Project plain;
    plain.CAN_Rec(written);
    Image_Project edited;
    edited.CAN_Rec(by_hand);
    const Bank_Images images = Built(edited);
    EXPECT_EQ(images.bank1, Built(plain).bank1);
    EXPECT_EQ(images.bank2, Built(plain).bank2);
    EXPECT_EQ(images.bank1.mid(112, 4), Hex("03 00 00 00"));
}

// Only the first section of each name of the rule document is compiled.
TEST(Build_Rows, OnlyTheFirstSectionOfEachNameIsCompiled) {
    // The second uplink section (StartByte 8) and the second downlink section (StartByte 7) are
    // ignored; the first uplink rule's start byte appears as 04 00.
    Image_Project p;
    p.Access(QByteArray(
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"4\" NumByte=\"2\" Time=\"9\"/></LoRaWAN_Uplink>"
        "<LoRaWAN_Uplink><row StartByte=\"8\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/>"
        "<LoRaWAN_Downlink><row StartByte=\"7\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>"));
    const QByteArray image = Built(p).bank2;
    EXPECT_EQ(image.mid(Uplink_At, 2), Hex("04 00"));
    EXPECT_EQ(image.mid(Header_At + 80, 4), Hex("01 00 00 00")); // one uplink rule, no downlink rule
}

// An unreadable file gives an empty array, so the comparisons fail instead of the test stopping.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Save_Banks, WritesBothFilesWhole) {
    Image_Project p;
    p.CAN_Rec(Rows_Xml("Receive_Frames", {"COBID=\"5\""}));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    ASSERT_TRUE(Save_Banks(p.ws.state, images).Ok());
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank1.bin"))), images.bank1);
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank2.bin"))), images.bank2);
    // Exactly two files: the save leaves no temporary beside the images.
    EXPECT_EQ(QDir(p.Bin(QString())).entryList(QDir::Files).size(), 2); // no temporary file left
}

// The save replaces the images only: what else the user keeps in bin/ stays,
// names that look like numbered backups included, while a temporary that a
// killed save left (its process gone) is not carried over.
TEST(Save_Banks, KeepsTheUsersOtherFilesAndDropsWhatAKilledSaveLeft) {
    Image_Project p;
    const QDir bin(p.Bin(QString()));
    const QStringList kept{QStringLiteral("bank1.bin.backup"), QStringLiteral("bank2.bin.orig01"),
                           QStringLiteral("bank1.bin.20241213.backup"), QStringLiteral("notes.txt")};
    for (const QString& name : kept) {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    // A process number no process has.
    const QString stale =
        QStringLiteral("bank1.bin.sw52l07-tmp-%1-abcdef").arg(std::numeric_limits<int>::max());
    // The stale temporary only needs to exist, so it is created empty.
    QFile(bin.filePath(stale)).open(QIODevice::WriteOnly);
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    ASSERT_TRUE(Save_Banks(p.ws.state, images).Ok());
    for (const QString& name : kept)
        EXPECT_EQ(Read(bin.filePath(name)), name.toUtf8()) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bin.filePath(stale)));
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank1.bin"))), images.bank1);
}

// A configuration folder is expected to hold a "bin" folder; one that lost it
// gets it back.
TEST(Save_Banks, CreatesAMissingBinFolder) {
    Image_Project p;
    ASSERT_TRUE(QDir(p.Bin(QString())).removeRecursively());
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    ASSERT_TRUE(Save_Banks(p.ws.state, images).Ok());
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank1.bin"))), images.bank1);
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank2.bin"))), images.bank2);
}

TEST(Save_Banks, BinFolderThatCannotBeMadeIsNamed) {
    Image_Project p;
    ASSERT_TRUE(QDir(p.Bin(QString())).removeRecursively());
    // A plain file takes bin's place so the folder cannot be created. STR10020 gets the folder's
    // native path as %1 and the reason as %2.
    p.ws.Write(QStringLiteral("PROJECTS/Plant/bin"), "a file in the folder's place");
    p.ws.state.Lang.Apply_Lines(QStringLiteral("STR10020=Ordner %1 fehlt (%2)"));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    const QString reason = p.ws.state.Lang.Message(Save_Banks(p.ws.state, images).Failure());
    const QString bin = QDir(p.ws.state.Project_Dir).filePath(QStringLiteral("bin"));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Ordner ") + QDir::toNativeSeparators(bin) +
                                  QStringLiteral(" fehlt (")))
        << reason.toStdString();
    EXPECT_TRUE(QFileInfo(bin).isFile());
}

TEST(Save_Banks, RefusesIncompleteImagesAndNoConfiguration) {
    Image_Project p;
    Bank_Images images;
    // Empty images are refused before anything touches the disk, and bank1.bin is not created.
    EXPECT_EQ(test::Failure_Text(Save_Banks(p.ws.state, images)),
              QStringLiteral("The images are incomplete; nothing is saved"));
    EXPECT_FALSE(QFileInfo::exists(p.Bin(QStringLiteral("bank1.bin"))));
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    // A default App_State has no active configuration, so even complete images are not saved.
    App_State none;
    EXPECT_EQ(test::Failure_Text(Save_Banks(none, images)),
              QStringLiteral("No configuration is active; the images are not saved"));
}

// Where bin/ cannot be exchanged whole (here: it holds a folder, which the
// save does not carry), the images are written one after the other; when
// bank2.bin cannot be written, the earlier bank1.bin is put back so the two
// files on disk still belong together.
TEST(Save_Banks, FailureOfTheSecondFileKeepsTheOldPair) {
    Image_Project p;
    const QByteArray old_bank1(2048, '\x11');
    {
        QFile f(p.Bin(QStringLiteral("bank1.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old_bank1);
    }
    ASSERT_TRUE(QDir().mkpath(p.Bin(QStringLiteral("kept"))));
    Bank_Images images;
    ASSERT_TRUE(Build_Banks(p.ws.state, images).Ok());
    QString reason;
    {
        // bank1.bin (2048 bytes) fits, bank2.bin (40960) does not.
        test::File_Size_Limit limit(4096);
        ASSERT_TRUE(limit.Ok());
        reason = test::Failure_Text(Save_Banks(p.ws.state, images));
    }
    EXPECT_TRUE(reason.contains(QStringLiteral("bank2.bin"))) << reason.toStdString();
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank1.bin"))), old_bank1);
    EXPECT_FALSE(QFileInfo::exists(p.Bin(QStringLiteral("bank2.bin"))));
    EXPECT_TRUE(QFileInfo(p.Bin(QStringLiteral("kept"))).isDir());

    // A folder in an image's place is refused before anything is written.
    ASSERT_TRUE(QDir().mkpath(p.Bin(QStringLiteral("bank2.bin"))));
    reason = test::Failure_Text(Save_Banks(p.ws.state, images));
    EXPECT_TRUE(reason.contains(QStringLiteral("bank2.bin"))) << reason.toStdString();
    EXPECT_EQ(Read(p.Bin(QStringLiteral("bank1.bin"))), old_bank1);
    EXPECT_TRUE(QFileInfo(p.Bin(QStringLiteral("bank2.bin"))).isDir()); // the folder is not dropped
}

// The conversions by themselves, where a build cannot show the difference.
TEST(Image_Conversions, CodesOfTheTexts) {
    // Band texts are matched after trimming and ignoring case ("\tkr920" gives 6); a text that
    // matches no band, such as "US 915", gives 0. Network_Code trims but wants the whole word, so
    // "Publics" gives 0.
    EXPECT_EQ(Band_Code(QStringLiteral("AU915")), 1);
    EXPECT_EQ(Band_Code(QStringLiteral("\tkr920")), 6);
    EXPECT_EQ(Band_Code(QStringLiteral("IN865")), 7);
    EXPECT_EQ(Band_Code(QStringLiteral("US915")), 8);
    EXPECT_EQ(Band_Code(QStringLiteral("US 915")), 0);
    EXPECT_EQ(Network_Code(QStringLiteral(" public ")), 1);
    EXPECT_EQ(Network_Code(QStringLiteral("Publics")), 0);
    EXPECT_EQ(Activation_Code(QStringLiteral("Activation by Personalization [ABP]")), 0);
    EXPECT_EQ(Activation_Code(QStringLiteral("OTAA")), 0);
    EXPECT_EQ(Confirm_Code(QStringLiteral("Confirmed ")), 0);
    EXPECT_EQ(Confirm_Code(QStringLiteral("Unconfirmed")), 0);
}

TEST(Image_Conversions, WholeNumbersWith64BitRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Decimal accepts the full 64-bit range and refuses one over the maximum. "$" and "0x" take
    // hexadecimal, and sixteen F digits give -1 through two's complement. Leading zeros do not
    // count toward the width, but a seventeenth significant digit is refused. Leading spaces and a
    // bare "x" prefix are accepted ("  -x10" is -16), while a trailing space, a leading tab, an
    // empty text or a prefix without digits give nullopt.
    const Case cases[] = {
        {"2147483648", 2147483648LL},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"0x10000000000000000", std::nullopt},
        {"0x00000000000000001", 1},
        {"  -x10", -16},
        {"12 ", std::nullopt},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"\t1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse_Whole_Number_64(QString::fromLatin1(c.text)), c.value) << c.text;
    // Keeps only the low 32 bits (0x123456789 gives 0x23456789) and returns the default, 7, for a
    // text that is not a whole number.
    EXPECT_EQ(Low_32_Def(QStringLiteral("0x123456789"), 7), 0x23456789u);
    EXPECT_EQ(Low_32_Def(QStringLiteral("1.5"), 7), 7u);
}

TEST(Image_Conversions, HexFieldNeverTakesMoreThanItsBytes) {
    // The fifth byte, 0xEE, lies outside the four-byte span, so it must never change. Nine digits
    // for an 8-digit field are refused with the field untouched; eight digits fill the bytes in
    // written order; an empty text zeroes the span and succeeds.
    std::array<std::uint8_t, 5> field{9, 9, 9, 9, 0xEE};
    EXPECT_FALSE(Hex_To_Bytes(QStringLiteral("123456789"), 8, std::span(field).first(4)));
    EXPECT_EQ(field, (std::array<std::uint8_t, 5>{9, 9, 9, 9, 0xEE}));
    EXPECT_TRUE(Hex_To_Bytes(QStringLiteral("12345678"), 8, std::span(field).first(4)));
    EXPECT_EQ(field, (std::array<std::uint8_t, 5>{0x12, 0x34, 0x56, 0x78, 0xEE}));
    EXPECT_TRUE(Hex_To_Bytes(QString(), 8, std::span(field).first(4)));
    EXPECT_EQ(field, (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0xEE}));
}

} // namespace
} // namespace sw::test
