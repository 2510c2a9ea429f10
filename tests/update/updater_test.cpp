// How the update tells what became of winepath, which gives a Windows updater
// the Windows form of the update files.
#include "support/status_text.h"
#include "support/test_platform.h"
#include "update/updater.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Each case stubs one way winepath can end and checks either the Windows names returned or the
// message that ends the failure text; the last case has a clean exit but one output line for two
// files, so a count mismatch must still fail.
TEST(Updater_File_Names, EachEndOfWinepathIsToldAsItHappened) {
    const QStringList files{QStringLiteral("/w/bin/bank1.bin"), QStringLiteral("/w/bin/bank2.bin")};
    Updater_Launch launch;
    launch.program = QStringLiteral("/usr/bin/wine");
    launch.winepath = QStringLiteral("/usr/bin/winepath");
    Program_End crashed;
    crashed.kind = Program_End::Kind::Crashed;
    // The code 9 here is what the expected text "ended by signal 9" repeats.
    crashed.code = 9;
    Program_End silent;
    silent.kind = Program_End::Kind::Still_Running;
    Program_End missing;
    // Only a reason is set, so the expected message is just that reason after "from winepath:".
    missing.reason = QStringLiteral("No such file or directory");
    const struct {
        Program_End end;
        QByteArray output;
        QString failure; // empty: the names are given
    } cases[] = {
        {Recording_Runner::Exited(0), "Z:\\w\\bin\\bank1.bin\nZ:\\w\\bin\\bank2.bin\n", {}},
        {Recording_Runner::Exited(3), {}, QStringLiteral("winepath ended with exit status 3.")},
        {crashed, {}, QStringLiteral("winepath was ended by signal 9.")},
        {silent, {}, QStringLiteral("winepath did not end within 1 s.")},
        {missing, {}, QStringLiteral("from winepath: No such file or directory")},
        {Recording_Runner::Exited(0), "Z:\\w\\bin\\bank1.bin\n",
         QStringLiteral("winepath gave 1 paths for 2 files.")},
    };
    for (const auto& c : cases) {
        // The success case traces with an empty label, since its failure text is empty.
        SCOPED_TRACE(c.failure.toStdString());
        Recording_Runner runner;
        runner.end = c.end;
        runner.output = c.output;
        // The limit 1000 is what the timeout case reports as "1 s".
        const Result<QMap<QString, QString>> names = Updater_File_Names(runner, launch, files, 1000);
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(names) << Why(names.To_Status());
            // Output lines pair with files by position, so the second line must map to the second
            // file.
            EXPECT_EQ(names.Value().value(files[1]), QStringLiteral("Z:\\w\\bin\\bank2.bin"));
        } else {
            ASSERT_FALSE(names);
            EXPECT_TRUE(Failure_Text(names).endsWith(c.failure)) << Failure_Text(names).toStdString();
        }
    }
}

} // namespace
} // namespace sw::test
