// Language files: line grammar, decoding and the choice of the file to load.
#include "common/input_limits.h"
#include "common/read_file.h"
#include "lang/language_table.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Expected = std::vector<std::pair<int, QString>>;

// A grammar case: the file text to apply and the entries to read back afterwards, each with its
// expected text.
struct Line_Case {
    const char* name;
    QString content;
    Expected expected;
};

// U+00B6, the mark that may enclose a value so that its leading and trailing blanks survive; the
// value stops at the second mark.
const QString Pilcrow = QString(QChar(0x00B6));

// Entry 12 defaults to "Information", entry 11 to "Opened Configuration of the
// Converter : ", entry 9 to "None Configuration Opened ".
std::vector<Line_Case> Line_Cases() {
    // Cases whose line must be ignored expect entry 12 to keep this default.
    const QString info = QStringLiteral("Information");
    // Rules the cases fix: the line is trimmed of blanks and control characters and must start
    // with upper-case STR. Then come a number from 0 to 6299 with no inner blank, '=' and a value.
    // The value is trimmed and cut at /#/; an empty result leaves the entry unchanged, while a
    // lone mark gives an empty text. CR, LF and CR LF all end lines, and a later line overrides an
    // earlier one.
    return {
        {"plain", "STR12 = Hello", {{12, "Hello"}}},
        {"no blanks", "STR12=Hello", {{12, "Hello"}}},
        {"blank after marker", "STR 12 = Hello", {{12, "Hello"}}},
        {"blanks around every part", "   STR  12   =   Hello   ", {{12, "Hello"}}},
        {"control characters around the line", "\t\x01STR12 = Hello\t\x1f", {{12, "Hello"}}},
        {"lower-case marker", "str12 = Hello", {{12, info}}},
        {"marker not at the start", "X STR12 = Hello", {{12, info}}},
        {"number past the table", "STR6300 = Hello", {{12, info}}},
        {"negative number", "STR-1 = Hello", {{12, info}}},
        {"not a number", "STRx = Hello", {{12, info}}},
        {"blank inside the number", "STR1 2 = Hello", {{12, info}}},
        {"no-break space is no blank", QStringLiteral("STR\u00A012 = Hello"), {{12, info}}},
        {"no separator", "STR12 Hello", {{12, info}}},
        {"empty value", "STR12 =", {{12, info}}},
        {"blank value", "STR12 =   \t", {{12, info}}},
        {"first and last entry", "STR0 = First\nSTR6299 = Last", {{0, "First"}, {6299, "Last"}}},
        {"remark dropped with its blanks", "STR12 = Hello /#/ shown on start", {{12, "Hello"}}},
        {"remark only", "STR12 = /#/ only a remark", {{12, info}}},
        {"marks keep the final blank",
         "STR11 = " + Pilcrow + "Configuration : " + Pilcrow,
         {{11, "Configuration : "}}},
        {"without marks the final blank is lost", "STR11 = Configuration : ", {{11, "Configuration :"}}},
        {"marks keep blanks on both sides",
         "STR12 = " + Pilcrow + "  two  " + Pilcrow + " tail",
         {{12, "  two  "}}},
        {"lone mark gives an empty text", "STR9 = " + Pilcrow, {{9, ""}}},
        {"mark in the middle ends the value", "STR12 = Hello " + Pilcrow + "world", {{12, "Hello "}}},
        {"marks then remark", "STR12 = " + Pilcrow + " x " + Pilcrow + "  /#/ note", {{12, " x "}}},
        {"further separators belong to the value", "STR12 = a=b", {{12, "a=b"}}},
        {"later line wins", "STR12 = First\nSTR12 = Second", {{12, "Second"}}},
        {"headings and remarks between lines",
         "[English]\n\n/#/ texts\nSTR13 = Opt\n",
         {{13, "Opt"}, {12, info}}},
        {"CR line ends", "STR12 = A\rSTR13 = B\rSTR14 = C", {{12, "A"}, {13, "B"}, {14, "C"}}},
        {"LF line ends", "STR12 = A\nSTR13 = B\nSTR14 = C\n", {{12, "A"}, {13, "B"}, {14, "C"}}},
        {"CR LF line ends", "STR12 = A\r\nSTR13 = B\r\nSTR14 = C\r\n", {{12, "A"}, {13, "B"}, {14, "C"}}},
        {"mixed line ends",
         "STR12 = A\r\nSTR13 = B\rSTR14 = C\nSTR15 = D",
         {{12, "A"}, {13, "B"}, {14, "C"}, {15, "D"}}},
    };
}

// Each case starts from a freshly filled table, so it sees only its own lines. Size staying 6300
// shows that lines never add entries.
TEST(Language_Lines, Grammar) {
    for (const Line_Case& c : Line_Cases()) {
        sw::Language_Table table;
        table.Set_Default_Lang();
        table.Apply_Lines(c.content);
        ASSERT_EQ(table.Size(), 6300) << c.name;
        for (const auto& [entry, text] : c.expected) {
            EXPECT_EQ(table.Text(entry), text) << c.name << ", entry " << entry;
        }
    }
}

// Apart from the two named entries, every entry must still equal its default; entry 3453 gets a
// marked value with a leading blank.
TEST(Language_Lines, EntriesNotNamedKeepTheirDefaults) {
    sw::Language_Table table;
    table.Set_Default_Lang();
    table.Apply_Lines(QStringLiteral("STR12 = Hello\nSTR3453 = ") + Pilcrow +
                      QStringLiteral(" oppure Nessuno") + Pilcrow);
    EXPECT_EQ(table.Text(12), QStringLiteral("Hello"));
    EXPECT_EQ(table.Text(3453), QStringLiteral(" oppure Nessuno"));
    for (int n = 0; n < sw::Language_Table::Entry_Count; ++n) {
        if (n == 12 || n == 3453) continue;
        ASSERT_EQ(table.Text(n), sw::Default_Text(n)) << "entry " << n;
    }
}

// Apply_Lines on an empty table fills the defaults first, which is why entry 13 reads Options
// without a call to Set_Default_Lang.
TEST(Language_Lines, ApplyingToAnUnfilledTableFillsTheDefaultsFirst) {
    sw::Language_Table table;
    table.Apply_Lines(QStringLiteral("STR12 = Hello"));
    ASSERT_EQ(table.Size(), 6300);
    EXPECT_EQ(table.Text(12), QStringLiteral("Hello"));
    EXPECT_EQ(table.Text(13), QStringLiteral("Options"));
}

// Entries from Added_First up to, but not including, Added_First + Added_Text_Count() accept the
// same grammar. Lines for numbers past that block, and for 6300 and 9999, are ignored, and Text
// gives a null QString for them.
TEST(Language_Lines, AddedEntriesFollowTheSameGrammar) {
    const int first = sw::Language_Table::Added_First;
    const int past = first + sw::Added_Text_Count();
    sw::Language_Table table;
    table.Set_Default_Lang();
    ASSERT_GT(sw::Added_Text_Count(), 0);
    EXPECT_EQ(table.Text(first), sw::Added_Default_Text(first));
    table.Apply_Lines(
        QStringLiteral("STR%1 = Tradotto /#/ remark\nSTR%2 = Unknown\nSTR6300 = Gap\nSTR9999 = Gap")
            .arg(first)
            .arg(past));
    EXPECT_EQ(table.Text(first), QStringLiteral("Tradotto"));
    EXPECT_EQ(table.Text(past), QString()); // past the added block: not an entry
    EXPECT_EQ(table.Text(6300), QString());
    EXPECT_EQ(table.Text(9999), QString());
    EXPECT_EQ(table.Size(), 6300);

    // A refill restores the English default.
    table.Set_Default_Lang();
    EXPECT_EQ(table.Text(first), sw::Added_Default_Text(first));
}

TEST(Language_Lines, MessageFillsTheValuesOfAFailure) {
    const int first = sw::Language_Table::Added_First;
    sw::Language_Table table;
    table.Set_Default_Lang();
    // The template is "%2 [%1] %3 100%" on the first added entry. With the values a%2 and b, %1
    // becomes a%2 and %2 becomes b, so the result is b [a%2] %3 100%.
    table.Apply_Lines(QStringLiteral("STR") + QString::number(first) + QStringLiteral(" = %2 [%1] %3 100%"));
    // A value holding a placeholder is not expanded again; a placeholder
    // without a value stays as written.
    EXPECT_EQ(table.Message(sw::Make_Error(first, QStringLiteral("a%2"), QStringLiteral("b"))),
              QStringLiteral("b [a%2] %3 100%"));
    // With no values at all, the template comes back verbatim.
    EXPECT_EQ(table.Message(sw::Error{first, {}, {}}), QStringLiteral("%2 [%1] %3 100%"));
    // A cause is rendered in the same language and fills the value after the
    // failure's own values.
    table.Apply_Lines(QStringLiteral("STR") + QString::number(first + 1) + QStringLiteral(" = Grund <%1>"));
    // Wrap_Error gives the outer failure its own value a as %1. The cause, rendered from entry
    // first + 1 as Grund <c>, becomes %2, and %3 still has nothing.
    EXPECT_EQ(table.Message(
                  sw::Wrap_Error(first, sw::Make_Error(first + 1, QStringLiteral("c")), QStringLiteral("a"))),
              QStringLiteral("Grund <c> [a] %3 100%"));

    // A table not yet filled still gives the English default: a failure never
    // reads as an empty text.
    const sw::Language_Table unfilled;
    const sw::Error error = sw::Make_Error(first, QStringLiteral("x"));
    EXPECT_FALSE(unfilled.Message(error).isEmpty());
    sw::Language_Table defaults;
    defaults.Set_Default_Lang();
    EXPECT_EQ(unfilled.Message(error), defaults.Message(error));
}

// ---- decoding ----------------------------------------------------------------

QByteArray Encode(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

struct Decode_Case {
    const char* name;
    QByteArray bytes;
    QString expected;
};

// Decoding order the cases fix: a UTF-8 or UTF-16 byte order mark decides the encoding and is
// dropped. Without a mark, text that is entirely valid UTF-8 is read as UTF-8. Any invalid
// sequence sends the whole input to Windows-1252, one character per byte, so even the valid C3 BC
// before a stray FC becomes two characters.
TEST(Language_Decoding, ByteOrderMarkOrWindows1252) {
    const QString text = QStringLiteral("STR11 = ") + Pilcrow + QStringLiteral("Grüße € : ") + Pilcrow;
    const std::vector<Decode_Case> cases = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text},
        {"UTF-16 LE with BOM", QByteArray("\xFF\xFE", 2) + Encode(QStringConverter::Utf16LE, text), text},
        {"UTF-16 BE with BOM", QByteArray("\xFE\xFF", 2) + Encode(QStringConverter::Utf16BE, text), text},
        // No mark: every byte is one Windows-1252 character, B6 the pilcrow,
        // 80 the euro sign, FC and DF Latin letters.
        {"Windows-1252", QByteArray("STR11 = \xB6Gr\xFC\xDF\x65 \x80 : \xB6"), text},
        {"Windows-1252 quotes and dashes", QByteArray("\x93\x94\x96\x97\x85"),
         QStringLiteral("\u201C\u201D\u2013\u2014\u2026")},
        // Without a mark, bytes that are valid UTF-8 and hold non-ASCII text are
        // UTF-8, as most editors on Linux save them.
        {"UTF-8 without BOM", QByteArray("\xC3\xBC"), QStringLiteral("\u00FC")},
        {"UTF-8 without BOM, pilcrows and euro", text.toUtf8(), text},
        // Anything that is not valid UTF-8 stays Windows-1252, byte for byte.
        {"one stray byte among UTF-8", QByteArray("\xC3\xBC\xFC"), QStringLiteral("\u00C3\u00BC\u00FC")},
        {"overlong form", QByteArray("\xC0\xAF"), QStringLiteral("\u00C0\u00AF")},
        {"encoded surrogate", QByteArray("\xED\xA0\x80"), QStringLiteral("\u00ED\u00A0\u20AC")},
        {"sequence cut at the end", QByteArray("a\xE2\x82"), QStringLiteral("a\u00E2\u201A")},
        {"ASCII only", QByteArray("STR12 = Hello"), QStringLiteral("STR12 = Hello")},
    };
    for (const Decode_Case& c : cases) {
        EXPECT_EQ(sw::Decode_Language_File(c.bytes), c.expected) << c.name;
    }
}

// Gives each test its own temporary folder for language files, removed together with the fixture.
class Language_Dir : public ::testing::Test {
  protected:
    // Stops the test if the folder could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.path(); }

    // Writes the bytes to a file in the folder and returns its path. A failure shows as a
    // non-fatal expectation, because ASSERT cannot be used in a function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

  private:
    QTemporaryDir dir_;
};

// The same line, ending in CR LF, in each supported encoding. Every file must give the same value
// at entry 11 and leave entry 12 at its default.
TEST_F(Language_Dir, LoadLangFileDecodesEachEncoding) {
    const QString value = QStringLiteral("Grüße € : ");
    const QString line = QStringLiteral("STR11 = ") + Pilcrow + value + Pilcrow + QStringLiteral("\r\n");
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"utf8.lng", QByteArray("\xEF\xBB\xBF") + line.toUtf8()},
        {"utf16le.lng", QByteArray("\xFF\xFE", 2) + Encode(QStringConverter::Utf16LE, line)},
        {"utf16be.lng", QByteArray("\xFE\xFF", 2) + Encode(QStringConverter::Utf16BE, line)},
        {"cp1252.lng", QByteArray("STR11 = \xB6Gr\xFC\xDF\x65 \x80 : \xB6\r\n")},
        {"utf8-unmarked.lng", line.toUtf8()},
    };
    for (const auto& [name, bytes] : files) {
        sw::Language_Table table;
        table.Set_Default_Lang();
        ASSERT_TRUE(table.Load_Lang_File(Write(QString::fromLatin1(name), bytes))) << name;
        EXPECT_EQ(table.Text(11), value) << name;
        EXPECT_EQ(table.Text(12), QStringLiteral("Information")) << name;
    }
}

// A missing file makes Load_Lang_File return false; the text applied earlier stays, and the
// defaults are not refilled.
TEST_F(Language_Dir, LoadLangFileOfAMissingFileLeavesTheTableUnchanged) {
    sw::Language_Table table;
    table.Set_Default_Lang();
    table.Apply_Lines(QStringLiteral("STR12 = Kept"));
    EXPECT_FALSE(table.Load_Lang_File(QDir(Path()).filePath(QStringLiteral("Missing.lng"))));
    EXPECT_EQ(table.Size(), 6300);
    EXPECT_EQ(table.Text(12), QStringLiteral("Kept"));
}

// ---- Load_Language -------------------------------------------------------------

// The name comes from a settings file that may have been edited by hand: it
// names a file in the language folder, never one elsewhere.
TEST_F(Language_Dir, ANameThatIsNotAPlainFileNameCountsAsMissing) {
    // secret.lng and .lng sit in the parent folder, ..lng and .lng inside LANGUAGE; none of them
    // may be read.
    ASSERT_TRUE(QDir(Path()).mkdir(QStringLiteral("LANGUAGE")));
    const QString language_dir = QDir(Path()).filePath(QStringLiteral("LANGUAGE"));
    Write(QStringLiteral("secret.lng"), "STR12 = secret\r\n");
    Write(QStringLiteral(".lng"), "STR12 = dot\r\n");
    Write(QStringLiteral("LANGUAGE/..lng"), "STR12 = dot dot\r\n");
    Write(QStringLiteral("LANGUAGE/.lng"), "STR12 = empty\r\n");
    Write(QStringLiteral("LANGUAGE/English.lng"), "STR12 = Info EN\r\n");
    // Every given name must be replaced by English, with entry 12 read from LANGUAGE/English.lng.
    // A name with a path part, a dot name and an empty name all count as a missing language.
    for (const char* given : {"../secret", "..\\secret", "..", ".", "", "/LANGUAGE/../secret"}) {
        sw::Language_Table table;
        QString name = QString::fromLatin1(given);
        EXPECT_TRUE(sw::Load_Language(table, language_dir, name).Ok()) << given;
        EXPECT_EQ(name, QStringLiteral("English")) << given;
        EXPECT_EQ(table.Text(12), QStringLiteral("Info EN")) << given;
    }
}

// A file one byte over Max_Language_File_Bytes is refused. Load_Language reports Too_Large_Entry
// with the native path as its first value, yet it still loads English and changes the name to
// English.
TEST_F(Language_Dir, LanguageFileOverItsLimitIsRefusedUnread) {
    Write(QStringLiteral("English.lng"), "STR12 = Info EN\r\n");
    // A valid first line, then zeros up to one byte over the limit.
    QFile big(Write(QStringLiteral("Deutsch.lng"), "STR12 = Riesig\r\n"));
    ASSERT_TRUE(big.resize(sw::Max_Language_File_Bytes + 1));
    sw::Language_Table table;
    QString name = QStringLiteral("Deutsch");
    const sw::Status loaded = sw::Load_Language(table, Path(), name);
    // The failure is returned even though the fallback to English succeeds.
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Failure().entry, sw::Too_Large_Entry);
    EXPECT_EQ(loaded.Failure().args.value(0), QDir::toNativeSeparators(big.fileName()));
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(table.Text(12), QStringLiteral("Info EN"));
}

// Only the named file is applied over the defaults. English.lng is not applied underneath it, so
// entry 13 keeps the built-in Options.
TEST_F(Language_Dir, NamedLanguageFileIsAppliedOverTheDefaults) {
    Write(QStringLiteral("Italiano.lng"), "STR12 = Informazioni\r\n");
    Write(QStringLiteral("English.lng"), "STR12 = Info EN\r\nSTR13 = Opts EN\r\n");
    sw::Language_Table table;
    QString name = QStringLiteral("Italiano");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    EXPECT_EQ(name, QStringLiteral("Italiano"));
    EXPECT_EQ(table.Text(12), QStringLiteral("Informazioni"));
    EXPECT_EQ(table.Text(13), QStringLiteral("Options")); // default, not English.lng
}

// An unknown name falls back to English.lng, and the in-out name is set to English.
TEST_F(Language_Dir, MissingLanguageFallsBackToEnglishFile) {
    Write(QStringLiteral("English.lng"), "STR12 = Info EN\r\n");
    sw::Language_Table table;
    QString name = QStringLiteral("Deutsch");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(table.Size(), 6300);
    EXPECT_EQ(table.Text(12), QStringLiteral("Info EN"));
    EXPECT_EQ(table.Text(13), QStringLiteral("Options"));
}

// With no language file at all the call still succeeds, and the table holds the built-in defaults.
TEST_F(Language_Dir, NeitherFileLeavesTheDefaults) {
    sw::Language_Table table;
    QString name = QStringLiteral("Deutsch");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    EXPECT_EQ(name, QStringLiteral("English"));
    ASSERT_EQ(table.Size(), 6300);
    EXPECT_EQ(table.Text(11), QStringLiteral("Opened Configuration of the Converter : "));

    // A language folder that does not exist at all behaves the same.
    sw::Language_Table other;
    QString other_name = QStringLiteral("Italiano");
    EXPECT_TRUE(sw::Load_Language(other, QDir(Path()).filePath(QStringLiteral("NOPE")), other_name).Ok());
    EXPECT_EQ(other_name, QStringLiteral("English"));
    EXPECT_EQ(other.Size(), 6300);
}

// A directory with the .lng name is not taken as a language file, so English is chosen instead.
TEST_F(Language_Dir, AFolderNamedLikeALanguageFileIsNoLanguageFile) {
    ASSERT_TRUE(QDir(Path()).mkdir(QStringLiteral("Italiano.lng")));
    sw::Language_Table table;
    QString name = QStringLiteral("Italiano");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(table.Size(), 6300);
}

// Loading a second language refills the defaults before applying its file, so the Italian entry 13
// does not survive.
TEST_F(Language_Dir, SwitchingLanguageRefillsTheWholeTable) {
    Write(QStringLiteral("Italiano.lng"), "STR12 = Informazioni\r\nSTR13 = Opzioni\r\n");
    Write(QStringLiteral("Espanol.lng"), "STR12 = Informacion\r\n");
    sw::Language_Table table;
    QString name = QStringLiteral("Italiano");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    ASSERT_EQ(table.Text(13), QStringLiteral("Opzioni"));

    name = QStringLiteral("Espanol");
    EXPECT_TRUE(sw::Load_Language(table, Path(), name).Ok());
    EXPECT_EQ(name, QStringLiteral("Espanol"));
    EXPECT_EQ(table.Size(), 6300);
    EXPECT_EQ(table.Text(12), QStringLiteral("Informacion"));
    EXPECT_EQ(table.Text(13), QStringLiteral("Options")); // nothing of Italiano survives
}

} // namespace
