// Loading, reading and saving XML documents.
#include "common/xml_io.h"
#include "support/status_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace {

// Fixture with a temporary folder. Write and Read work on raw bytes, so the tests see exactly what
// a file holds.
class Xml_Io : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

    // The path is returned even if open failed. The failure is recorded by EXPECT and the test
    // goes on to fail later on the content.
    QString Write(const char* name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        // "<unreadable>" makes a comparison with a file that cannot be opened fail visibly,
        // instead of matching an empty expectation.
        if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
        return f.readAll();
    }

  private:
    QTemporaryDir dir_;
};

TEST_F(Xml_Io, ParseErrorNamesTheParserTextAndLine) {
    // The CAN_BAUDRATE element on the third line is closed by </Par_Gen>, so parsing stops there.
    const QByteArray text = "<Par_Gen>\n<LoRa_RF_Band>AS923</LoRa_RF_Band>\n<CAN_BAUDRATE>9</Par_Gen>\n";
    pugi::xml_document reference;
    // The same bytes parsed directly by pugixml give the description that the message must
    // contain, so the test does not fix the parser's wording.
    const pugi::xml_parse_result expected = reference.load_buffer(text.constData(), text.size());
    ASSERT_FALSE(expected);

    const QString path = Write("ParGen.xml", text);
    pugi::xml_document doc;
    const QString error = sw::test::Failure_Text(sw::Load_Xml_File(doc, path));
    // The message must carry the parser's description, the line number and the path of the file.
    EXPECT_TRUE(error.contains(QString::fromUtf8(expected.description()))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // Nothing of a half-read document remains for a reader to pick up.
    EXPECT_FALSE(sw::First_Node(doc));
}

TEST_F(Xml_Io, UnreadableFilesReportAnError) {
    pugi::xml_document doc;
    // A missing file fails and leaves doc without nodes. The empty file, the file of blanks only
    // and a folder all fail as well.
    EXPECT_FALSE(sw::Load_Xml_File(doc, Path("missing.xml")).Ok());
    EXPECT_FALSE(sw::First_Node(doc));

    EXPECT_FALSE(sw::Load_Xml_File(doc, Write("empty.xml", "")).Ok());
    EXPECT_FALSE(sw::Load_Xml_File(doc, Write("blank.xml", "  \r\n")).Ok());

    // QFileInfo(Path("x")).path() is the temporary folder itself, so folder.xml is made beside the
    // other files.
    ASSERT_TRUE(QDir(QFileInfo(Path("x")).path()).mkdir(QStringLiteral("folder.xml")));
    EXPECT_FALSE(sw::Load_Xml_File(doc, Path("folder.xml")).Ok());
}

// A document that must begin with its root element: each way it can fail
// carries its own reason, and only a document that was parsed is kept.
TEST_F(Xml_Io, LoadXmlDocumentSaysWhyAFileCannotBeUsed) {
    ASSERT_TRUE(QDir(QFileInfo(Path("x")).path()).mkdir(QStringLiteral("folder.xml")));
    // Each case holds the file name, the bytes written, the message entry expected and whether doc
    // must hold a node afterwards. A declaration or comment before the root is parsed but refused
    // with 10003. A broken file gives 10002 and no nodes. A missing file or a folder gives 10051.
    const struct {
        const char* name;
        QByteArray text; // null: no file written
        int entry;       // 0: usable
        bool parsed;
    } cases[] = {
        {"usable.xml", "<Par_Gen><A>1</A></Par_Gen><!--v-->", 0, true},
        {"declaration.xml", "<?xml version=\"1.0\"?>\n<Par_Gen/>", 10003, true},
        {"comment.xml", "<!--x--><Par_Gen/>", 10003, true},
        {"broken.xml", "<Par_Gen>\n<A>1</Par_Gen>", 10002, false},
        {"missing.xml", QByteArray(), 10051, false},
        {"folder.xml", QByteArray(), 10051, false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags every failure in this pass with the case name.
        SCOPED_TRACE(c.name);
        if (!c.text.isNull()) Write(c.name, c.text);
        pugi::xml_document doc;
        const sw::Status s = sw::Load_Xml_Document(doc, Path(c.name));
        // Success is folded into entry 0, so one comparison covers both outcomes.
        EXPECT_EQ(s.Ok() ? 0 : s.Failure().entry, c.entry);
        EXPECT_EQ(bool(sw::First_Node(doc)), c.parsed);
    }
    pugi::xml_document doc;
    const sw::Status broken = sw::Load_Xml_Document(doc, Path("broken.xml"));
    ASSERT_FALSE(broken.Ok());
    // The three arguments of a parse failure put the line second. It is "2" because </Par_Gen>
    // meets the open <A> on the second line.
    ASSERT_EQ(broken.Failure().args.size(), 3);
    EXPECT_EQ(broken.Failure().args[1], QStringLiteral("2")); // line
}

// First_Node gives the document's first child of any type. Blank text before the root makes no
// node, so the last case still starts with the element.
TEST_F(Xml_Io, FirstNodeIsWhatTheFileStartsWith) {
    const struct {
        const char* name;
        QByteArray text;
        pugi::xml_node_type type;
    } cases[] = {
        {"root first", "<Par_Gen><A>1</A></Par_Gen><!--SW_VERSION = 1.000-->", pugi::node_element},
        {"declaration first", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Par_Gen/>", pugi::node_declaration},
        {"comment first", "<!--SW_VERSION = 1.000--><Par_Gen/>", pugi::node_comment},
        {"processing instruction first", "<?xml-stylesheet href=\"a.xsl\"?><Par_Gen/>", pugi::node_pi},
        {"document type first", "<!DOCTYPE Par_Gen><Par_Gen/>", pugi::node_doctype},
        {"blank lines before the root", "\r\n  \n<Par_Gen/>", pugi::node_element},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        // Load_Xml_Text parses bytes already in memory; the name is only what messages call the
        // document.
        ASSERT_TRUE(sw::Load_Xml_Text(doc, c.text, QStringLiteral("t.xml")).Ok()) << c.name;
        EXPECT_EQ(sw::First_Node(doc).type(), c.type) << c.name;
    }

    // A reader that takes the first node as the root finds nothing under a
    // declaration, so every value takes its fallback.
    pugi::xml_document doc;
    ASSERT_TRUE(sw::Load_Xml_Text(doc, "<?xml version=\"1.0\"?><Par_Gen><A>1</A></Par_Gen>", "t.xml").Ok());
    EXPECT_FALSE(sw::Child_Text(sw::First_Node(doc), "A").has_value());
}

// Child_Text gives nullopt only for a missing element; an element without text, written out or
// self-closing, gives an empty string.
TEST_F(Xml_Io, ChildTextAndAttributeText) {
    pugi::xml_document doc;
    const QByteArray text = "<R><Empty></Empty><Short/><Twice>first</Twice><Twice>second</Twice>"
                            "<Escaped>a &amp; b &lt;c&gt;</Escaped><Blanks>  x  </Blanks><Only_Blanks> "
                            "</Only_Blanks><Utf8>Grüße €</Utf8>"
                            "<Split>1<!--x-->2</Split><Pieces>a<?pi x?><![CDATA[<b>]]><i>c</i>d</Pieces>"
                            "<row Enable=\"Y\" Mnemonic=\"\" Text=\"a &quot;b&quot;\"/></R>";
    ASSERT_TRUE(sw::Load_Xml_Text(doc, text, "t.xml").Ok());
    const pugi::xml_node root = sw::First_Node(doc);

    EXPECT_EQ(sw::Child_Text(root, "Empty"), std::optional<QString>(QString()));
    EXPECT_EQ(sw::Child_Text(root, "Short"), std::optional<QString>(QString()));
    EXPECT_EQ(sw::Child_Text(root, "Missing"), std::nullopt);
    // Of two elements with one name, the first counts.
    EXPECT_EQ(sw::Child_Text(root, "Twice"), std::optional<QString>(QStringLiteral("first")));
    // Entities are decoded, and surrounding blanks are kept as they are.
    EXPECT_EQ(sw::Child_Text(root, "Escaped"), std::optional<QString>(QStringLiteral("a & b <c>")));
    EXPECT_EQ(sw::Child_Text(root, "Blanks"), std::optional<QString>(QStringLiteral("  x  ")));
    // A text of blanks alone is a text like any other, not an empty element.
    EXPECT_EQ(sw::Child_Text(root, "Only_Blanks"), std::optional<QString>(QStringLiteral(" ")));
    EXPECT_EQ(sw::Child_Text(root, "Utf8"), std::optional<QString>(QStringLiteral("Grüße €")));
    EXPECT_EQ(sw::Child_Text(root, "empty"), std::nullopt); // names are case-sensitive
    // The text of an element is all of its text, whatever lies between the pieces.
    EXPECT_EQ(sw::Child_Text(root, "Split"), std::optional<QString>(QStringLiteral("12")));
    // Text, CDATA and the text of nested elements are joined in document order. The processing
    // instruction and the <i> tags add nothing: "a" + "<b>" + "c" + "d".
    EXPECT_EQ(sw::Child_Text(root, "Pieces"), std::optional<QString>(QStringLiteral("a<b>cd")));
    // However deep the nesting of a hand-made document, the text is found.
    pugi::xml_document deep;
    // 200000 nested <i> elements. "123" can only come back if the text before, at the bottom of
    // and after the nesting is all joined.
    const int depth = 200000;
    const QByteArray nested = "<R><V>1" + QByteArray("<i>").repeated(depth) + "2" +
                              QByteArray("</i>").repeated(depth) + "3</V></R>";
    ASSERT_TRUE(sw::Load_Xml_Text(deep, nested, "deep.xml").Ok());
    EXPECT_EQ(sw::Child_Text(sw::First_Node(deep), "V"), std::optional<QString>(QStringLiteral("123")));

    const pugi::xml_node row = root.child("row");
    // Attribute_Text follows Child_Text's rule: an empty attribute gives an empty string, a
    // missing one nullopt, and &quot; is decoded.
    EXPECT_EQ(sw::Attribute_Text(row, "Enable"), std::optional<QString>(QStringLiteral("Y")));
    EXPECT_EQ(sw::Attribute_Text(row, "Mnemonic"), std::optional<QString>(QString()));
    EXPECT_EQ(sw::Attribute_Text(row, "Text"), std::optional<QString>(QStringLiteral("a \"b\"")));
    EXPECT_EQ(sw::Attribute_Text(row, "Time"), std::nullopt);
}

// Each element's attributes are read in one pass, whatever their order; the
// first of two with one name counts, and a name not asked for is skipped.
TEST_F(Xml_Io, AttributeValuesInOnePass) {
    pugi::xml_document doc;
    // c appears twice and x is not asked for.
    ASSERT_TRUE(sw::Load_Xml_Text(doc, "<r c=\"3\" x=\"9\" a=\"1\" c=\"4\"/>", "t.xml").Ok());
    const std::array<const char*, 3> names{"a", "b", "c"};
    // The "stale" fillers show that every slot is written: a name that is not found is set to
    // nullptr, not left as it was.
    std::array<const char*, 3> values{"stale", "stale", "stale"};
    sw::Attribute_Values(sw::First_Node(doc), names, values);
    EXPECT_STREQ(values[0], "1");
    EXPECT_EQ(values[1], nullptr);
    // The first c, "3", wins over the later "4".
    EXPECT_STREQ(values[2], "3");
}

// Xml_Raw_Bytes renders the document with no declaration, line breaks or tabs, and
// Save_Document_Bytes writes those bytes to the path.
TEST_F(Xml_Io, SaveWritesNoDeclarationAndNoIndentation) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    // The version comment is appended to the document after the root, so it ends the file instead
    // of sitting inside Par_Gen.
    doc.append_child(pugi::node_comment).set_value(sw::Version_Comment);
    sw::Append_Text_Element(root, "LoRa_RF_Band", QStringLiteral("AS923"));
    // An empty value still writes the element, and it reads back as an empty string, not as
    // missing.
    sw::Append_Text_Element(root, "LoRa_Device_Address", QString());
    sw::Append_Text_Element(root, "Note", QStringLiteral("a & b <Grüße>"));
    pugi::xml_node row = root.append_child("row");
    // Leading and trailing blanks and quotes in an attribute value must survive saving and reading
    // back.
    row.append_attribute("Mnemonic").set_value(sw::To_Utf8(QStringLiteral(" \"x\" ")).c_str());

    const QString path = Path("ParGen.xml");
    ASSERT_TRUE(sw::Save_Document_Bytes(path, sw::Xml_Raw_Bytes(doc)).Ok());
    const QByteArray bytes = Read(path);
    EXPECT_FALSE(bytes.contains("<?xml"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains('\t'));
    EXPECT_TRUE(bytes.startsWith("<Par_Gen><LoRa_RF_Band>AS923</LoRa_RF_Band>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.000-->")) << bytes.toStdString();
    // & and < are escaped in text, and the non-ASCII letters are written as UTF-8.
    EXPECT_TRUE(bytes.contains(QStringLiteral("a &amp; b &lt;Grüße&gt;").toUtf8())) << bytes.toStdString();

    // What was saved reads back value for value.
    pugi::xml_document back;
    ASSERT_TRUE(sw::Load_Xml_File(back, path).Ok());
    const pugi::xml_node back_root = sw::First_Node(back);
    EXPECT_STREQ(back_root.name(), "Par_Gen");
    EXPECT_EQ(sw::Child_Text(back_root, "LoRa_Device_Address"), std::optional<QString>(QString()));
    EXPECT_EQ(sw::Child_Text(back_root, "Note"), std::optional<QString>(QStringLiteral("a & b <Grüße>")));
    EXPECT_EQ(sw::Attribute_Text(back_root.child("row"), "Mnemonic"),
              std::optional<QString>(QStringLiteral(" \"x\" ")));
    // The comment is still the last node when the file is read back.
    EXPECT_EQ(back.last_child().type(), pugi::node_comment);
    EXPECT_STREQ(back.last_child().value(), "SW_VERSION = 1.000");
}

TEST_F(Xml_Io, SaveToAMissingFolderReportsAnError) {
    pugi::xml_document doc;
    doc.append_child("Conf_Settings");
    // Saving into a folder that does not exist fails, and no file appears at that path.
    EXPECT_FALSE(sw::Save_Document_Bytes(Path("missing/Tessera.xml"), sw::Xml_Raw_Bytes(doc)).Ok());
    EXPECT_FALSE(QFile::exists(Path("missing/Tessera.xml")));
}

} // namespace
