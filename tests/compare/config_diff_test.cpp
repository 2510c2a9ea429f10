// The comparison of two configurations: what it finds, and how it says it.
#include "compare/config_diff.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// The four documents that make up a configuration; each is copied into both A and B.
constexpr const char* Documents[] = {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml",
                                     "LoRaWAN_SetAccess.xml"};

// Two copies of the fixture configuration "plant", A and B.
class Config_Diff : public ::testing::Test {
  protected:
    void SetUp() override {
        // The default language makes captions and messages known texts the lines can be compared
        // with.
        lang.Set_Default_Lang();
        Make_Copies(QStringLiteral("one"));
    }
    // Fresh copies A and B in the folder `base`.
    void Make_Copies(const QString& base) {
        // Every call uses its own base folder under tmp, so each case starts from unedited copies;
        // tmp lives for the whole test.
        ASSERT_TRUE(tmp.isValid());
        base_ = tmp.filePath(base);
        for (const QString& folder : {A(), B()}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            for (const char* name : Documents)
                ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(name)),
                                        folder + u'/' + QLatin1String(name)));
        }
    }
    QString A() const { return base_ + QStringLiteral("/A"); }
    QString B() const { return base_ + QStringLiteral("/B"); }
    // Replaces `from` by `to` in B's document `name`.
    void Edit_B(const char* name, const QByteArray& from, const QByteArray& to) {
        QFile f(B() + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // The text to replace must be found. Otherwise the case would compare two equal copies and
        // pass for the wrong reason.
        ASSERT_TRUE(text.contains(from)) << name << ": " << from.constData();
        text.replace(from, to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    Configuration_Difference Compare() {
        Result<Configuration_Difference> d = Compare_Configurations(A(), B());
        EXPECT_TRUE(d.Ok());
        // A failure is recorded by EXPECT and an empty difference is returned, so the caller's
        // checks still run.
        return d.Ok() ? std::move(d).Value() : Configuration_Difference{};
    }

    QTemporaryDir tmp;
    QString base_;
    Language_Table lang;
};

TEST_F(Config_Diff, IdenticalConfigurationsAreTheSame) {
    const Configuration_Difference d = Compare();
    EXPECT_TRUE(d.Same());
    // Even with keys shown, equal configurations give no line.
    EXPECT_TRUE(Difference_Lines(d, lang, true).isEmpty());
}

// One edit of B per case, and the one line it must give.
TEST_F(Config_Diff, EachKindOfChangeIsNamedInTheWordsOfTheWindows) {
    struct Case {
        const char* what;
        const char* document;
        QByteArray from;
        QByteArray to;
        std::function<void(const Configuration_Difference&)> check;
        QString line;
    };
    // Each case holds the edit, a check of the difference's fields, and the expected line. An
    // empty line, as for the parameter, means only the count of one line is checked.
    const Case cases[] = {
        {"parameter", "ParGen.xml", "<CAN_BAUDRATE>6<", "<CAN_BAUDRATE>2<",
         [](const Configuration_Difference& d) {
             ASSERT_EQ(d.parameters.size(), 1u);
             EXPECT_EQ(d.parameters[0].label_entry, 752);
             EXPECT_FALSE(d.parameters[0].is_key);
         },
         QString()},
        {"rule changed", "CAN_Rec_Frames.xml", "Mnemonic=\"Engine\"", "Mnemonic=\"Motor\"",
         [](const Configuration_Difference& d) {
             ASSERT_EQ(d.rules.size(), 1u);
             EXPECT_EQ(d.rules[0].table, Rule_Table::Receive);
             EXPECT_EQ(d.rules[0].number, 1);
             EXPECT_EQ(d.rules[0].change, Rule_Change::Changed);
             ASSERT_EQ(d.rules[0].columns.size(), 1u);
             EXPECT_EQ(d.rules[0].columns[0].attribute, QStringLiteral("Mnemonic"));
         },
         QStringLiteral("receive rule 1: %1 Engine → Motor")},
        // The LoRaWAN rules count from 0: the third uplink row is rule 2.
        {"rule removed", "LoRaWAN_SetAccess.xml",
         "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"49\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" "
         "Time=\"30\" "
         "FPort=\"\" Mnemonic=\"PDO1\"/>",
         "",
         [](const Configuration_Difference& d) {
             ASSERT_EQ(d.rules.size(), 1u);
             EXPECT_EQ(d.rules[0].table, Rule_Table::Uplink);
             EXPECT_EQ(d.rules[0].number, 2);
             EXPECT_EQ(d.rules[0].change, Rule_Change::Removed);
         },
         QStringLiteral("uplink rule 2: removed (%1 10)")},
        {"rule added", "CAN_Send_Frames.xml", "</Transmit_Frames>",
         "<row Enable=\"Y\" COBID=\"515\" Mnemonic=\"New\"/></Transmit_Frames>",
         [](const Configuration_Difference& d) {
             ASSERT_EQ(d.rules.size(), 1u);
             EXPECT_EQ(d.rules[0].table, Rule_Table::Transmit);
             EXPECT_EQ(d.rules[0].number, 3);
             EXPECT_EQ(d.rules[0].change, Rule_Change::Added);
         },
         QStringLiteral("transmit rule 3: added (%1 515)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies named after the case, so each edit starts from the fixture as it is.
        Make_Copies(QLatin1String(c.what));
        Edit_B(c.document, c.from, c.to);
        const Configuration_Difference d = Compare();
        EXPECT_FALSE(d.Same());
        c.check(d);
        const QStringList lines = Difference_Lines(d, lang, false);
        ASSERT_EQ(lines.size(), 1);
        if (!c.line.isEmpty()) {
            // The column caption as the grid's header shows it.
            const Rule_Difference& r = d.rules[0];
            // simplified() turns any line breaks and runs of blanks in the header text into single
            // spaces.
            const QString caption = lang.Text(r.columns[0].header_entry).simplified();
            EXPECT_EQ(lines[0], c.line.arg(caption));
        }
        // The table has one row for the parameter case and one row per changed column for a rule.
        EXPECT_EQ(Difference_Rows(d, lang, false).size(), d.rules.empty() ? 1u : d.rules[0].columns.size());
    }
}

// Each key in turn is the only difference. Masked, neither value may appear in lines or rows;
// shown, the line gives old → new.
TEST_F(Config_Diff, KeysAreMaskedUnlessAskedFor) {
    // Each of the three keys: the network and application session keys and
    // the application key (OTAA's root key).
    for (const char* key : {"000102030405060708090A0B0C0D0E0F", "2B7E151628AED2A6ABF7158809CF4F3C",
                            "FFEEDDCCBBAA99887766554433221100"}) {
        SCOPED_TRACE(key);
        Make_Copies(QString::fromLatin1(key));
        Edit_B("ParGen.xml", key, "1111111111111111111111111111111A");
        const Configuration_Difference d = Compare();
        ASSERT_EQ(d.parameters.size(), 1u);
        EXPECT_TRUE(d.parameters[0].is_key);
        const QString masked = Difference_Lines(d, lang, false).join(u'\n');
        EXPECT_TRUE(masked.endsWith(QStringLiteral(": differs"))) << masked.toStdString();
        // Neither the first eight characters of the old key nor any of the new one may leak into
        // the masked line.
        EXPECT_FALSE(masked.contains(QString::fromLatin1(key).left(8))) << masked.toStdString();
        EXPECT_FALSE(masked.contains(QStringLiteral("1111"))) << masked.toStdString();
        const std::vector<Difference_Row> rows = Difference_Rows(d, lang, false);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0].old_value.isEmpty() && rows[0].new_value.isEmpty());
        const QString shown = Difference_Lines(d, lang, true).join(u'\n');
        EXPECT_TRUE(
            shown.contains(QString::fromLatin1(key) + QStringLiteral(" → 1111111111111111111111111111111A")))
            << shown.toStdString();
    }
}

TEST_F(Config_Diff, AFolderOrDocumentThatCannotBeReadIsTheFailure) {
    // A folder that does not exist fails with Not_Folder before any document is compared.
    const Result<Configuration_Difference> missing =
        Compare_Configurations(A(), tmp.filePath(QStringLiteral("C")));
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Failure().entry, Diff_Entry::Not_Folder);
    // Cutting the closing tag leaves B's transmit document unparsable. The failure is Unreadable,
    // and its message names that document.
    Edit_B("CAN_Send_Frames.xml", "</Transmit_Frames>", "</Transmit");
    const Result<Configuration_Difference> broken = Compare_Configurations(A(), B());
    ASSERT_FALSE(broken.Ok());
    EXPECT_EQ(broken.Failure().entry, Diff_Entry::Unreadable);
    EXPECT_TRUE(lang.Message(broken.Failure()).contains(QStringLiteral("CAN_Send_Frames.xml")));
}

} // namespace
} // namespace sw::test
