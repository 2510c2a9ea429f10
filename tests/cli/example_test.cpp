// The sample configuration under docs/examples, which the user guide's
// pictures show, stays a configuration the tool accepts without a warning.
#include "cli/cli_run.h"

#include <QDir>

#include <gtest/gtest.h>

namespace sw::test {
namespace {

TEST(Guide_Example, SampleConfigurationPassesTheStrictCheck) {
    const QString folder = QDir(QStringLiteral(SW52L07_DOCS)).filePath(QStringLiteral("examples/Plant1"));
    const Run_Result r = Run_Cli({QStringLiteral("check"), QStringLiteral("--strict"), folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    for (const char* line : {"ParGen.xml: ok", "LoRaWAN_SetAccess.xml: ok", "CAN_Rec_Frames.xml: ok",
                             "CAN_Send_Frames.xml: ok", "payload check: ok"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
}

} // namespace
} // namespace sw::test
