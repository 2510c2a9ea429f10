// report as a script runs it: exit codes, the file written, keys kept to the
// owner.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Copies the four fixture documents of "plant" into a fresh subfolder of `tmp`, so each test edits
// only its own copy; a failed mkpath or copy is recorded as a test failure, but the folder path is
// returned anyway.
QString Copy_Plant(const QTemporaryDir& tmp) {
    const QString folder = tmp.filePath(QStringLiteral("plant"));
    EXPECT_TRUE(QDir().mkpath(folder));
    for (const char* doc :
         {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"})
        EXPECT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(doc)),
                                folder + u'/' + QLatin1String(doc)));
    return folder;
}

TEST(Cli_Report, WritesPdfOrHtmlAndKeepsKeysToTheOwner) {
    QTemporaryDir tmp;
    const QString plant = Copy_Plant(tmp);
    // Each case gives the options placed between the folder and the output path, the output file
    // name, the bytes the file must begin with, and whether the keys are shown.
    const struct {
        QStringList options;
        const char* file;
        const char* starts;
        bool keys;
    } cases[] = {
        {{QStringLiteral("--pdf")}, "r.pdf", "%PDF", false},
        {{QStringLiteral("--page"), QStringLiteral("letter"), QStringLiteral("--pdf")},
         "l.pdf",
         "%PDF",
         false},
        {{QStringLiteral("--html")}, "r.html", "<!DOCTYPE html>", false},
        {{QStringLiteral("--show-keys"), QStringLiteral("--html")}, "k.html", "<!DOCTYPE html>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = tmp.filePath(QLatin1String(c.file));
        // The output path comes right after the last option, so it is the value of "--pdf" or
        // "--html".
        const Run_Result r = Run_Cli(QStringList{QStringLiteral("report"), plant} << c.options << file);
        EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
        // A successful report writes only the file and prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
        QFile f(file);
        // ASSERT ends the whole test at the first case whose file cannot be opened, since the
        // later checks need its bytes.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(c.starts));
        // Only the HTML cases are searched for the key text.
        if (bytes.startsWith("<!")) {
            EXPECT_EQ(bytes.contains("2B7E151628AED2A6ABF7158809CF4F3C"), c.keys);
        }
        // The key case must leave the file unreadable by group and others; every other case must
        // set at least one of those two read bits.
        EXPECT_EQ((f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) == 0, c.keys);
    }
}

TEST(Cli_Report, UsageAndInputErrorsExitWithTwo) {
    QTemporaryDir tmp;
    const QString plant = Copy_Plant(tmp);
    const QString out = tmp.filePath(QStringLiteral("out.pdf"));
    // The lists cover a missing output path, a format with no path, two formats at once, an
    // unknown page size, a missing folder, and the plant's own ParGen.xml as the output.
    const QList<QStringList> errors = {
        {QStringLiteral("report"), plant},
        {QStringLiteral("report"), plant, QStringLiteral("--pdf")},
        {QStringLiteral("report"), plant, QStringLiteral("--pdf"), out, QStringLiteral("--html"), out},
        {QStringLiteral("report"), plant, QStringLiteral("--pdf"), out, QStringLiteral("--page"),
         QStringLiteral("a3")},
        {QStringLiteral("report"), tmp.filePath(QStringLiteral("missing")), QStringLiteral("--pdf"), out},
        // The configuration's own document is never an export's output.
        {QStringLiteral("report"), plant, QStringLiteral("--html"), plant + QStringLiteral("/ParGen.xml")},
    };
    for (const QStringList& args : errors) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Run_Result r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_FALSE(r.err.isEmpty());
    }
    // No failing run may create out.pdf, including the runs that named it.
    EXPECT_FALSE(QFile::exists(out));
    QFile par_gen(plant + QStringLiteral("/ParGen.xml"));
    ASSERT_TRUE(par_gen.open(QIODevice::ReadOnly));
    // ParGen.xml still opens with its root element, so the refused HTML export left it unchanged.
    EXPECT_TRUE(par_gen.readAll().startsWith("<Par_Gen>"));
}

} // namespace
} // namespace sw::test
