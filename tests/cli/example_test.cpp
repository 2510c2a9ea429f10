// The sample configuration under docs/examples, which the user guide's
// pictures show, stays a configuration the tool accepts without a warning,
// and the sample device list one it provisions from it.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// The check runs on the guide's own folder in place, so the files the pictures show are the files
// under test.
TEST(Guide_Example, SampleConfigurationPassesTheStrictCheck) {
    const QString folder = QDir(QStringLiteral(SW52L07_DOCS)).filePath(QStringLiteral("examples/Plant1"));
    const Run_Result r = Run_Cli({QStringLiteral("check"), QStringLiteral("--strict"), folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    // A zero exit alone would pass with warnings printed, so an empty standard error is required
    // as well.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // All four documents and the payload check must each report ok.
    for (const char* line : {"ParGen.xml: ok", "LoRaWAN_SetAccess.xml: ok", "CAN_Rec_Frames.xml: ok",
                             "CAN_Send_Frames.xml: ok", "payload check: ok"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
}

TEST(Guide_Example, SampleDeviceListProvisionsWithoutAWarning) {
    Temp_Workspace ws;
    // The device list is read from docs/examples directly, while the configuration goes into the
    // workspace, where provision looks configurations up by name.
    const QDir examples(QStringLiteral(SW52L07_DOCS) + QStringLiteral("/examples"));
    const QDir plant1(examples.filePath(QStringLiteral("Plant1")));
    ASSERT_TRUE(QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Plant1"))));
    // Only plain files are copied; QFile::copy refuses an existing target, which a fresh workspace
    // never has.
    for (const QString& file : plant1.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(plant1.filePath(file), ws.File(QStringLiteral("PROJECTS/Plant1/") + file)));
    const Run_Result r = Run_Cli({QStringLiteral("--workspace"), ws.Path(), QStringLiteral("provision"),
                                  QStringLiteral("Plant1"), examples.filePath(QStringLiteral("devices.csv")),
                                  QStringLiteral("--build"), QStringLiteral("--strict")});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Adding or removing rows in the sample device list changes this expected count.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Made 6 configurations"))) << r.out.toStdString();
}

} // namespace
} // namespace sw::test
