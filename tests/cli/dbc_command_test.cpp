// sw52l07-cli dbc-list and dbc-import on the sample database and the fixture
// configuration "plant": the built binary run as a process.
#include "cli/cli_run.h"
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

// Each test runs the built command-line binary as a separate process through Run_Cli and checks
// its exit code, standard output and standard error. dbc-list is checked against the sample
// database in both its text and JSON forms. It is also checked for exit code 2 on a database it
// cannot parse, a missing file argument or an unknown option. The dbc-import tests copy the plant
// fixture files into a fresh temporary folder for each test. They then compare those files before
// and after the command, to show which runs change the folder and which leave it untouched.
const QString Sample = Test_Data_Path(QStringLiteral("dbc/engine.dbc"));

TEST(Cli_Dbc_List, ListsMessagesAndTheBytesOfTheirSignals) {
    const Run_Result r = Run_Cli({QStringLiteral("dbc-list"), Sample});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // The first header line fixes the format: the identifier in hex, its width, the name, the
    // length, the sender and the cycle time; BatteryStatus below has no cycle time, so its line
    // ends after the sender.
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("0x100 11-bit EngineData: 8 bytes, sender ECU, every 100 ms\n")));
    // The 16-bit Motorola signal puts its high bits 8–15 in Byte1 and its low bits in Byte2; the
    // JSON check of signal_high 15 below confirms the same split.
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("  EngineSpeed: Byte1 bits 0–7 (signal bits 8–15), Byte2 bits 0–7 "
                                      "(signal bits 0–7); Motorola, unsigned, factor 0.125, offset 0, "
                                      "unit \"rpm\"\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("0x18FF50E5 29-bit BatteryStatus: 4 bytes, sender Gateway\n")));
    // The 12-byte message is still listed, but flagged, because an imported row has only eight
    // byte columns.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Diagnostics: 12 bytes, sender ECU (not importable")));

    const Run_Result json = Run_Cli({QStringLiteral("dbc-list"), Sample, QStringLiteral("--json")});
    ASSERT_EQ(json.exit_code, 0);
    const QJsonArray messages = QJsonDocument::fromJson(json.out.toUtf8()).object()[u"messages"].toArray();
    // The JSON keeps the text order: index 0 is EngineData and index 1 is the 29-bit
    // BatteryStatus.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[1].toObject()[u"id_bits"].toInt(), 29);
    const QJsonObject speed = messages[0].toObject()[u"signals"].toArray()[0].toObject();
    EXPECT_EQ(speed[u"byte_order"].toString(), QStringLiteral("motorola"));
    EXPECT_EQ(speed[u"bytes"].toArray()[0].toObject()[u"signal_high"].toInt(), 15);
}

TEST(Cli_Dbc_List, RefusesBadInputWithExitCodeTwo) {
    QTemporaryDir tmp;
    const QString bad = tmp.filePath(QStringLiteral("bad.dbc"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BO_ 1 A: 8 X\n SG_ S 0|8@1+ (1,0) [0|0] \"\" X\n");
    f.close();
    const Run_Result r = Run_Cli({QStringLiteral("dbc-list"), bad});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bad.dbc\", line 2: a signal reads"))) << r.err.toStdString();
    // A missing database argument and an unknown option are usage errors, which also give exit
    // code 2.
    EXPECT_EQ(Run_Cli({QStringLiteral("dbc-list")}).exit_code, 2);
    EXPECT_EQ(Run_Cli({QStringLiteral("dbc-list"), Sample, QStringLiteral("--xml")}).exit_code, 2);
}

class Cli_Dbc_Import : public ::testing::Test {
  protected:
    // Each test gets its own copy of the four fixture files; the copies are made owner read-write
    // so that the command can rewrite them.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.filePath(QStringLiteral("Plant"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + n), folder + u'/' + n));
            QFile::setPermissions(folder + u'/' + n, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // The arguments are prepended in reverse, which gives "dbc-import <folder> args…".
    Run_Result Import(QStringList args) {
        args.prepend(folder);
        args.prepend(QStringLiteral("dbc-import"));
        return Run_Cli(args);
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares unequal to
    // any non-empty content.
    QByteArray Read(const QString& name) {
        QFile f(folder + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir tmp;
    QString folder;
};

TEST_F(Cli_Dbc_Import, AddsTheMessagesAfterTheListAndKeepsTheDatabase) {
    // The plant's rules use positions up to 200 (its LoRaWAN rules), so the
    // bytes follow from 201; the 12-byte message is skipped with a warning.
    const Run_Result dry = Import({QStringLiteral("transmit"), Sample, QStringLiteral("--dry-run")});
    ASSERT_EQ(dry.exit_code, 0) << dry.err.toStdString();
    // EngineData's 8 bytes take positions 201–208 and BatteryStatus's 4 take 209–212, so its Byte5
    // to Byte8 are None; with no cycle time, BatteryStatus gets OnChange Y, OnTimer N and an empty
    // Time.
    EXPECT_EQ(dry.out,
              QStringLiteral("Would add 2 frames from row 3, positions from 201:\n"
                             "N,Enable,COBID,CAN_Type,Dim,OnChange,OnCMD,OnTimer,Time,Byte1,Byte2,Byte3,"
                             "Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\n"
                             "3,Y,0x100,2.0A (11 bits),8,N,N,Y,100,201,202,203,204,205,206,207,208,"
                             "EngineData\n"
                             "4,Y,0x18FF50E5,2.0B (29 bits),4,Y,N,N,,209,210,211,212,None,None,None,"
                             "None,BatteryStatus\n"));
    EXPECT_TRUE(dry.err.contains(QStringLiteral("Message 0x640 (Diagnostics) has 12 bytes")));
    // A dry run does not copy the database into the folder.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/CAN.dbc")));

    const QByteArray before = Read(QStringLiteral("CAN_Rec_Frames.xml"));
    // With --signal-bytes-only, a byte that carries no signal gets None instead of a position.
    const Run_Result r =
        Import({QStringLiteral("receive"), Sample, QStringLiteral("--messages"), QStringLiteral("0x18FF50E5"),
                QStringLiteral("--start"), QStringLiteral("40"), QStringLiteral("--signal-bytes-only")});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QByteArray after = Read(QStringLiteral("CAN_Rec_Frames.xml"));
    // Everything before the closing tag is unchanged, so the new row is appended after the
    // existing ones.
    EXPECT_TRUE(after.startsWith(before.left(before.indexOf("</Receive_Frames>"))));
    // Bytes 1 to 3 carry the multiplexer and the two multiplexed signals; byte 4 none.
    EXPECT_TRUE(after.contains("<row Enable=\"Y\" COBID=\"0x18FF50E5\" CAN_Type=\"2.0B (29 bits)\" Dim=\"4\" "
                               "TimeOut=\"0\" Byte1=\"40\" Byte2=\"41\" Byte3=\"42\" Byte4=\"None\""))
        << after.toStdString();
    QFile sample(Sample);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // A real import copies the database into the folder byte for byte as CAN.dbc.
    EXPECT_EQ(Read(QStringLiteral("CAN.dbc")), sample.readAll());
}

TEST_F(Cli_Dbc_Import, WritesNothingWhenRefused) {
    const QByteArray rec = Read(QStringLiteral("CAN_Rec_Frames.xml"));
    QTemporaryDir other;
    const QString bad = other.filePath(QStringLiteral("bad.dbc"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This single-line database is one the command refuses to read.
    f.write("BO_ 2048 A: 8 X\n");
    f.close();
    struct Case {
        const char* name;
        QStringList args;
        int exit_code;
    };
    // Exit code 2 covers usage and input errors; exit code 1 covers refusals by the table's own
    // checks or nothing left to import; 1600 is 0x640, the 12-byte Diagnostics message.
    const Case cases[] = {
        {"usage: no table", {Sample}, 2},
        {"usage: unknown table", {QStringLiteral("uplink"), Sample}, 2},
        {"unreadable database", {QStringLiteral("receive"), bad}, 2},
        {"unknown identifier",
         {QStringLiteral("receive"), Sample, QStringLiteral("--messages"), QStringLiteral("7")},
         2},
        {"start past the positions",
         {QStringLiteral("receive"), Sample, QStringLiteral("--start"), QStringLiteral("2000")},
         2},
        // Positions run past the last one, 1999: the table's checks refuse.
        {"bytes past the positions",
         {QStringLiteral("receive"), Sample, QStringLiteral("--start"), QStringLiteral("1995")},
         1},
        {"nothing importable",
         {QStringLiteral("receive"), Sample, QStringLiteral("--messages"), QStringLiteral("1600")},
         1},
    };
    // Every case compares the table against the copy taken before the loop, so a write by any case
    // fails that case and every later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run_Result r = Import(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(Read(QStringLiteral("CAN_Rec_Frames.xml")), rec);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/CAN.dbc")));
    }
}

} // namespace
} // namespace sw::test
