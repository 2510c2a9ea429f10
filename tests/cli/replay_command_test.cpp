// sw52l07-cli replay and rules-from-log on the fixture configuration "line"
// and its log: the built binary run as a process.
#include "cli/cli_run.h"
#include "replay/can_log.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

class Cli_Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The configuration gets its own folder inside the temporary directory so that other files
        // can sit beside it.
        folder = tmp.filePath(QStringLiteral("Line 1"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("replay/line/") + n), folder + u'/' + n));
            // Owner read and write, so rules-from-log can rewrite the receive document in the
            // copy.
            QFile::setPermissions(folder + u'/' + n, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // Writes bytes to a file in the temporary directory and returns its path; EXPECT stands where
    // an ASSERT would not compile, since gtest's ASSERT only works in functions returning void.
    QString File(const char* name, const QByteArray& bytes) {
        const QString path = tmp.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Read before and after a command to tell whether it wrote the receive document.
    QByteArray Receive_Document() const {
        QFile f(folder + QStringLiteral("/CAN_Rec_Frames.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir tmp;
    QString folder;
    // The log and downlink fixtures are read in place and never written.
    const QString log = Test_Data_Path(QStringLiteral("replay/line.log"));
    const QString downlinks = Test_Data_Path(QStringLiteral("replay/line.downlinks"));
};

TEST_F(Cli_Replay, PrintsTheTimelineAndTheSummaryOfTheSampleLog) {
    // --events adds the timeout lines to the timeline.
    const Run_Result r = Run_Cli({QStringLiteral("replay"), folder, log, QStringLiteral("--downlinks"),
                                  downlinks, QStringLiteral("--events")});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // Times are seconds from the log's first frame; a blank line ends the timeline before the
    // summary.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("0.000000 uplink 0 port 10 01020304\n"
                                                "0.750000 uplink 0 port 10 05020304\n"
                                                "1.000000 can 202#05\n"
                                                "1.250000 can 201#123400\n"
                                                "1.250000 timeout receive 1\n"
                                                "1.500000 uplink 0 port 10 05060304\n"
                                                "2.000000 timeout receive 1\n"
                                                "2.000000 uplink 1 port 11 0A0B\n"
                                                "2.000000 can 202#05\n"
                                                "3.000000 can 202#05\n\n")))
        << r.out.toStdString();
    // The rates fit the log's 3 s span: 4 frames in 3 s is 4800 an hour, and 3 uplinks 3600.
    for (const char* line :
         {"Receive rule 1 (CobID 0x181): frames taken 4 (4800.0 an hour), short 1, timeouts 2.\n",
          "Uplink rule 0 (port 10): uplinks 3 (on timer 0, on change 3), 3600.0 an hour, airtime a day at "
          "that "
          "rate 4445.8 s.\n",
          "Downlink rule 0: downlinks applied 2.\n", "  0x123 (11 bits): frames 2\n",
          "Remote frames (not taken): 1. CAN FD frames (not taken): 1. Error frames: 0.\n",
          "  On CMD is not modelled: a log holds no commands.\n"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(line))) << line;
}

TEST_F(Cli_Replay, JsonStopsAtUntil) {
    // --until is in seconds from the log's start.
    const Run_Result r = Run_Cli({QStringLiteral("replay"), folder, log, QStringLiteral("--json"),
                                  QStringLiteral("--until"), QStringLiteral("1.2")});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("frames")].toInt(), 7);
    // The end time is absolute: the log's first frame plus the 1.2 s of --until, 1700000000 + 1.2.
    EXPECT_EQ(o[QStringLiteral("end_time")].toString(), QStringLiteral("1700000001.200000"));
    // Index 1 of the transmit list is rule 2, so the list index is not the rule number.
    const QJsonObject transmit = o[QStringLiteral("rules")][QStringLiteral("transmit")][1].toObject();
    EXPECT_EQ(transmit[QStringLiteral("rule")].toInt(), 2);
    EXPECT_EQ(transmit[QStringLiteral("events")].toInt(), 1); // at 1.0 s only
    EXPECT_EQ(o[QStringLiteral("assumptions")].toArray().size(), 5);
}

// The transmit frames written as a log are what the timeline shows, and the
// reader reads them back.
TEST_F(Cli_Replay, CandumpOutIsALogTheReaderReadsBack) {
    const QString out = tmp.filePath(QStringLiteral("sent.log"));
    const Run_Result r =
        Run_Cli({QStringLiteral("replay"), folder, log, QStringLiteral("--downlinks"), downlinks,
                 QStringLiteral("--candump-out"), out, QStringLiteral("--iface"), QStringLiteral("vcan0")});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // The 4 frames are the four can lines of the timeline.
    EXPECT_TRUE(r.out.contains(QStringLiteral("(4 frames)")));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The written log must pass the same reader the replay uses.
    const auto read = Read_Can_Log(f.readAll(), out);
    ASSERT_TRUE(read.Ok());
    QStringList frames;
    for (const Can_Frame& frame : read.Value())
        frames << QStringLiteral("%1 %2 %3")
                      .arg(frame.time_us)
                      .arg(QString::fromStdString(frame.interface),
                           QString::fromStdString(Can_Frame_Text(frame)));
    // Written times are absolute microseconds: the frame at 1.0 s in the timeline is
    // 1700000001000000.
    EXPECT_EQ(frames, (QStringList{"1700000001000000 vcan0 202#05", "1700000001250000 vcan0 201#123400",
                                   "1700000002000000 vcan0 202#05", "1700000003000000 vcan0 202#05"}));

    // Never over one of the configuration's own files.
    const Run_Result own = Run_Cli({QStringLiteral("replay"), folder, log, QStringLiteral("--candump-out"),
                                    folder + QStringLiteral("/CAN_Rec_Frames.xml")});
    // An output path onto the configuration's own receive document is refused as a usage error.
    EXPECT_EQ(own.exit_code, 2);
}

TEST_F(Cli_Replay, UsageAndInputErrorsExitWithTwo) {
    // The third line of bad.log is no frame, back.log's time goes from 2.0 to 1.0, and
    // bad.downlinks names rule 7 on its second line.
    const QString bad_log = File("bad.log", "(1.0) can0 123#01\n(1.5) can0 123#01\nnonsense\n");
    const QString back_log = File("back.log", "(2.0) can0 123#01\n(1.0) can0 123#01\n");
    const QString bad_downlinks = File("bad.downlinks", "1 0 1234\n1 7 12\n");
    struct Case {
        QStringList args;
        const char* err; // part of the message
    };
    const Case cases[] = {
        {{QStringLiteral("replay"), folder}, "usage: sw52l07-cli replay FOLDER LOG"},
        {{QStringLiteral("replay"), folder, log, QStringLiteral("--until"), QStringLiteral("soon")},
         "usage:"},
        {{QStringLiteral("replay"), folder, log, QStringLiteral("--fast")}, "usage:"},
        {{QStringLiteral("replay"), tmp.filePath(QStringLiteral("none")), log},
         "is not a configuration folder"},
        {{QStringLiteral("replay"), folder, tmp.filePath(QStringLiteral("none.log"))}, "none.log"},
        {{QStringLiteral("replay"), folder, bad_log}, "bad.log, line 3: not a frame"},
        {{QStringLiteral("replay"), folder, back_log}, "back.log, line 2: the time goes back"},
        {{QStringLiteral("replay"), folder, log, QStringLiteral("--downlinks"), bad_downlinks},
         "bad.downlinks, line 2: 7 is not the number of an enabled downlink rule"},
        {{QStringLiteral("rules-from-log"), folder, log, QStringLiteral("--start"), QStringLiteral("-1")},
         "usage: sw52l07-cli rules-from-log"},
        {{QStringLiteral("rules-from-log"), folder, bad_log}, "bad.log, line 3"},
    };
    // Every case exits 2 with its message, and nothing is printed to standard output before the
    // error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Run_Result r = Run_Cli(c.args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(Cli_Replay, RulesFromLogAddsReceiveRulesTheReplayThenUses) {
    const QByteArray before = Receive_Document();
    const Run_Result dry =
        Run_Cli({QStringLiteral("rules-from-log"), folder, log, QStringLiteral("--dry-run")});
    // The dry run prints the rule it would add but writes nothing.
    ASSERT_EQ(dry.exit_code, 0) << dry.err.toStdString();
    // The new rule takes number 4 and positions 102-103 for a 2-byte frame; the period is 1.9 s
    // between the two sightings.
    EXPECT_EQ(dry.out,
              QStringLiteral("receive rule 4: CobID 0x123, 2.0A (11 bits), Dimension 2, bytes at 102-103, "
                             "\"seen 2 times, typical period 1900.000 ms\"\n"));
    EXPECT_EQ(Receive_Document(), before);

    // Positions the receive editor does not offer (0 to 1999): refused, nothing written.
    const Run_Result refused = Run_Cli(
        {QStringLiteral("rules-from-log"), folder, log, QStringLiteral("--start"), QStringLiteral("1999")});
    // With --start 1999 a 2-byte rule would need 1999-2000, past the last position 1999, so the
    // run exits 1 and writes nothing.
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(Receive_Document(), before);

    const Run_Result wrote = Run_Cli({QStringLiteral("rules-from-log"), folder, log});
    ASSERT_EQ(wrote.exit_code, 0) << wrote.err.toStdString();
    EXPECT_TRUE(wrote.out.contains(QStringLiteral("(1 receive rules added)")));
    const Run_Result replay = Run_Cli({QStringLiteral("replay"), folder, log});
    // After the rule is added, the replay finds every identifier of the log taken.
    EXPECT_TRUE(replay.out.contains(QStringLiteral("Frames no receive rule takes: none.")));
    const Run_Result again = Run_Cli({QStringLiteral("rules-from-log"), folder, log});
    // A second run finds nothing to add, exits 0 and leaves the document as the first run wrote
    // it.
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.out,
              QStringLiteral("Every identifier of the log has its receive rule: nothing to add.\n"));
}

} // namespace
} // namespace sw::test
