// archive and unarchive as a script runs them: exit codes and messages.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Returns the text "<unreadable>" instead of the contents when the file cannot be opened, so a
// failed comparison shows that marker rather than empty bytes.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Packs a four-document folder and unpacks it into a fresh workspace, then walks through the exit
// codes: 1 for a name clash or a name that leaves PROJECTS, 0 with --replace or --as, and 2 for
// usage mistakes and bad input.
TEST(Cli_Archive, ArchiveThenUnarchiveIntoAWorkspace) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("Plant"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* doc :
         {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"})
        ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(doc)),
                                folder + u'/' + QLatin1String(doc)));
    const QString archive = tmp.filePath(QStringLiteral("plant.zip"));
    const QString workspace = tmp.filePath(QStringLiteral("ws"));
    ASSERT_TRUE(QDir().mkpath(workspace));

    // The error stream is printed only when the expectation fails, through the gtest message
    // operator.
    const Run_Result written = Run_Cli({QStringLiteral("archive"), folder, archive});
    EXPECT_EQ(written.exit_code, 0) << written.err.toStdString();
    // --workspace stands before the command name; the compared path shows that unarchive puts the
    // configuration under PROJECTS, named after the archived folder.
    const Run_Result made =
        Run_Cli({QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), archive});
    EXPECT_EQ(made.exit_code, 0) << made.err.toStdString();
    // One document compared byte for byte stands for the whole round trip.
    EXPECT_EQ(Read(workspace + QStringLiteral("/PROJECTS/Plant/CAN_Rec_Frames.xml")),
              Read(folder + QStringLiteral("/CAN_Rec_Frames.xml")));

    // An existing configuration is refused (1) unless --replace; --as names
    // another one.
    const Run_Result again =
        Run_Cli({QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), archive});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("\"Plant\" already exists"))) << again.err.toStdString();
    EXPECT_EQ(Run_Cli({QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), archive,
                       QStringLiteral("--replace")})
                  .exit_code,
              0);
    EXPECT_EQ(Run_Cli({QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), archive,
                       QStringLiteral("--as"), QStringLiteral("Copy")})
                  .exit_code,
              0);
    // "../out" would climb out of PROJECTS and must be refused with 1, the same code as a name
    // clash.
    EXPECT_EQ(Run_Cli({QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), archive,
                       QStringLiteral("--as"), QStringLiteral("../out")})
                  .exit_code,
              1);
    // Hidden entries are listed too, so PROJECTS must hold exactly Copy and Plant: neither the
    // refused "../out" nor the replaced Plant left a folder or a temporary file behind.
    EXPECT_EQ(QDir(workspace + QStringLiteral("/PROJECTS"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Copy"), QStringLiteral("Plant")}));

    // Usage, an unknown ending and a file that is no archive: 2.
    const QString junk = tmp.filePath(QStringLiteral("junk.tar.gz"));
    // The name ends in .tar.gz but the content is plain text, so the third case below gives
    // unarchive a file that is no archive.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no archive");
    f.close();
    for (const QStringList& args :
         {QStringList{QStringLiteral("archive"), folder},
          QStringList{QStringLiteral("archive"), folder, tmp.filePath(QStringLiteral("p.rar"))},
          QStringList{QStringLiteral("--workspace"), workspace, QStringLiteral("unarchive"), junk}}) {
        // All three cases share the same expectations, so the trace names the argument list in any
        // failure.
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Run_Result r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
} // namespace sw::test
