// The quick reader of row documents against the XML parser: a document it
// reads gives the parser's values, row by row; one it declines is left to the
// parser.
#include "common/flat_rows.h"
#include "common/xml_io.h"
#include "image/image_records.h"
#include "image_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sw::test {
namespace {

constexpr std::array<const char*, 4> Names{"Enable", "COBID", "Byte1", "Byte2"};

using Rows = std::vector<std::vector<std::optional<std::string>>>;

std::optional<Rows> Scanned(const QByteArray& text) {
    Rows rows;
    const bool read = Scan_Flat_Rows(text, Names, [&rows](std::span<const std::string_view> values) {
        auto& row = rows.emplace_back();
        for (const std::string_view v : values)
            row.push_back(v.data() ? std::optional<std::string>(v) : std::nullopt);
    });
    if (!read) return std::nullopt;
    return rows;
}

// The element children of the parsed document's first node, as the compiler
// reads them.
Rows Parsed(const QByteArray& text) {
    pugi::xml_document doc;
    EXPECT_TRUE(Load_Xml_Text(doc, text, QStringLiteral("doc.xml")).Ok()) << text.toStdString();
    const pugi::xml_node root = First_Node(doc);
    EXPECT_EQ(root.type(), pugi::node_element) << text.toStdString();
    Rows rows;
    for (const pugi::xml_node row : root.children()) {
        if (row.type() != pugi::node_element) continue;
        std::array<const char*, Names.size()> values{};
        Attribute_Values(row, Names, values);
        auto& out = rows.emplace_back();
        for (const char* v : values)
            out.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    return rows;
}

// Documents in the written form, and some a hand may make of it.
TEST(Flat_Rows, ReadsWhatTheParserReads) {
    for (
        const char* text : {
            R"(<R><row Enable="Y" COBID="1" Byte1="2" Byte2="None" Mnemonic="a b"/></R><!--SW_VERSION = 1.000-->)",
            R"(<R></R>)",
            "<R>\n  <row COBID=\"5\"/>\r\n\t<row />\n</R>\n<!-- one --> <!---->\n",
            R"(<R><row Byte2="x" Byte1="" COBID="1" Byte1="dup" Enable="y"/><other Enable="N" /></R>)",
            "<R><row COBID=\"\xC3\xA9\xFF 7\" Enable=\"Y>\"/></R>",
            R"(<R><row X="1" Enable="Y" X="2" COBID="3"/><row X="4" Byte2="5" Y="6" Byte1="7" Enable="8"/></R>)",
        }) {
        const QByteArray bytes(text);
        const std::optional<Rows> scanned = Scanned(bytes);
        ASSERT_TRUE(scanned.has_value()) << text;
        EXPECT_EQ(*scanned, Parsed(bytes)) << text;
    }
}

// Everything beyond the written form goes to the parser, which reads it (or
// refuses it) its own way.
TEST(Flat_Rows, DeclinesWhatItDoesNotRead) {
    for (const char* text : {
             "",
             "\xEF\xBB\xBF<R></R>",                  // byte order mark
             "<?xml version=\"1.0\"?><R></R>",       // declaration
             " <R></R>",                             // blank before the root
             "<R a=\"1\"></R>",                      // root with attributes
             "<R/>",                                 // empty root
             "<R><row COBID=\"1&amp;\"/></R>",       // reference
             "<R><row COBID=\"1\t2\"/></R>",         // control character
             "<R><row COBID='1'/></R>",              // single quotes
             "<R><row COBID = \"1\"/></R>",          // blanks around "="
             "<R><row COBID=\"1\"Byte1=\"2\"/></R>", // no blank between
             "<R><row COBID=\"1\"></row></R>",       // row with content
             "<R><row-x COBID=\"1\"/></R>",          // name beyond letters and digits
             "<R><!-- c --><row/></R>",              // comment between rows
             "<R>text<row/></R>",                    // text between rows
             "<R><row/></S>",                        // end tag of another name
             "<R><row/></R >",                       // blank in the end tag
             "<R><row/></R><!-- a -- b -->",         // "--" inside a comment
             "<R><row/></R><S/>",                    // second element
             "<R><row/></R><!-- open",               // unterminated comment
             "<R><row COBID=\"1",                    // cut short
         }) {
        EXPECT_FALSE(Scanned(QByteArray(text)).has_value()) << text;
    }
}

Bank_Images Built(const QByteArray& can_rec) {
    Image_Project p;
    p.CAN_Rec(can_rec);
    Bank_Images images;
    EXPECT_TRUE(Build_Banks(p.ws.state, images).Ok());
    return images;
}

// A document that leaves the written form after some rows (here a comment
// and a reference) compiles as the same rows in the written form: what the
// scan read before it stopped is read again by the parser, not kept twice.
TEST(Flat_Rows, ADocumentLeftMidwayCompilesAsTheParserReadsIt) {
    const QByteArray written =
        Rows_Xml("Receive_Frames", {R"(COBID="1" Byte1="4")", R"(Enable="N" COBID="2")",
                                    R"(COBID="3" Dim="2")", R"(COBID="49")"});
    const QByteArray by_hand =
        Rows_Xml("Receive_Frames", {R"(COBID="1" Byte1="4")", R"(Enable="N" COBID="2")",
                                    R"(COBID="3" Dim="2")", R"(COBID="&#52;9")"})
            .replace("<row COBID=\"3\"", "<!-- by hand --><row COBID=\"3\"");
    const Bank_Images images = Built(by_hand);
    EXPECT_EQ(images.bank2, Built(written).bank2);
    EXPECT_EQ(images.bank1, Built(written).bank1);
}

// The same for the rule document, whose rows stand in sections: only the
// first section of each name is compiled.
TEST(Flat_Rows, RuleSectionsCompileAsTheParserReadsThem) {
    const QByteArray written =
        "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"4\" NumByte=\"2\" Time=\"9\"/></LoRaWAN_Uplink>"
        "<LoRaWAN_Uplink><row StartByte=\"8\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/>"
        "<LoRaWAN_Downlink><row StartByte=\"7\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>";
    QByteArray by_hand = written;
    by_hand.replace("<row StartByte=\"4\"", "<!-- by hand --><row StartByte=\"&#52;\"");
    auto built = [](const QByteArray& access) {
        Image_Project p;
        p.Access(access);
        Bank_Images images;
        EXPECT_TRUE(Build_Banks(p.ws.state, images).Ok());
        return images.bank2;
    };
    const QByteArray image = built(written);
    EXPECT_EQ(image, built(by_hand));
    EXPECT_EQ(Image_U16(image, Uplink_At), 4);
    EXPECT_EQ(Image_U16(image, Header_At + 80), 1); // uplink rules
    EXPECT_EQ(Image_U16(image, Header_At + 82), 0); // downlink rules
}

// The payload check and the build read the rule document one after the
// other: the second reading of the same bytes for the same names is served
// from the first, and nothing else ever is.
TEST(Flat_Rows, AKeptScanServesOnlyTheSameBytesForTheSameNames) {
    constexpr std::array<const char*, 2> Two{"Enable", "NumByte"};
    constexpr std::array<const char*, 1> One{"NumByte"};
    const QByteArray a = R"(<R><S/><T><row Enable="Y" NumByte="3"/></T><S><row NumByte="9"/></S></R>)";
    const auto first = Scan_Sections(a, Two);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->sections.size(), 2U); // the second S is not the one a look-up finds
    EXPECT_TRUE(first->Find("S")->values.empty());
    EXPECT_EQ(first->Find("T")->values, (std::vector<std::string_view>{"Y", "3"}));
    EXPECT_EQ(Scan_Sections(QByteArray(a.constData(), a.size()), Two), first); // a copy of the same bytes

    QByteArray b = a;
    b.replace("NumByte=\"3\"", "NumByte=\"4\"");
    EXPECT_EQ(Scan_Sections(b, Two)->Find("T")->values[1], "4");
    EXPECT_EQ(Scan_Sections(b, One)->Find("T")->values, (std::vector<std::string_view>{"4"}));
    EXPECT_EQ(Scan_Sections("<R><S/>", Two), nullptr);

    // A rule document changed between two builds compiles as it now stands.
    auto built = [](Image_Project& p, const char* start) {
        p.Access(QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"") + start +
                 "\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
        Bank_Images images;
        EXPECT_TRUE(Build_Banks(p.ws.state, images).Ok());
        return Image_U16(images.bank2, Uplink_At);
    };
    Image_Project p;
    EXPECT_EQ(built(p, "4"), 4);
    EXPECT_EQ(built(p, "5"), 5);
}

} // namespace
} // namespace sw::test
