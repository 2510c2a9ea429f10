// The command-line tool as a script uses it: the built binary run as a process.
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sw::test {
namespace {

struct Run_Result {
    int exit_code = -1;
    QString out;
    QString err;
};

Run_Result Run_Cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SW52L07_CLI), args);
    Run_Result r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exit_code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A copy of the fixture configuration "plant" with an empty bin folder.
class Cli_Plant : public ::testing::Test {
  protected:
    void SetUp() override { Fresh_Copy(); }

    void Fresh_Copy() {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.filePath(QStringLiteral("Plant 1"));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/bin")));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + n), folder + u'/' + n));
        }
    }
    QString Bin(const char* name) const {
        return folder + QStringLiteral("/bin/") + QString::fromLatin1(name);
    }
    void Edit(const char* name, const char* from, const char* to) {
        const QString path = folder + u'/' + QString::fromLatin1(name);
        QByteArray text = Read(path);
        ASSERT_TRUE(text.contains(from));
        Write(path, text.replace(from, to));
    }

    QTemporaryDir tmp;
    QString folder;
};

TEST_F(Cli_Plant, Build_Writes_The_Expected_Images) {
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bank1.bin (2048 bytes)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("bank2.bin (40960 bytes)"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    const QByteArray bank1 = Read(Bin("bank1.bin"));
    const QByteArray bank2 = Read(Bin("bank2.bin"));
    EXPECT_EQ(bank1, Test_Data(QStringLiteral("cli/expected/bank1.bin")));
    EXPECT_EQ(bank2, Test_Data(QStringLiteral("cli/expected/bank2.bin")));
    // Where they differ, name the first differing offset.
    for (qsizetype i = 0;
         i < std::min(bank2.size(), Test_Data(QStringLiteral("cli/expected/bank2.bin")).size()); ++i) {
        if (bank2[i] != Test_Data(QStringLiteral("cli/expected/bank2.bin"))[i]) {
            ADD_FAILURE() << "bank2.bin differs first at offset " << i;
            break;
        }
    }
}

TEST_F(Cli_Plant, Dump_Lists_The_Fields_And_Only_Used_Entries) {
    ASSERT_EQ(Run_Cli({QStringLiteral("build"), folder}).exit_code, 0);

    const Run_Result one = Run_Cli({QStringLiteral("dump"), Bin("bank1.bin")});
    ASSERT_EQ(one.exit_code, 0) << one.err.toStdString();
    for (const char* line :
         {"IP address                   192.168.1.50", "default gateway              192.168.1.1",
          "DNS server                   255.255.255.255", "CAN frame entries            4",
          "checksum                     3888 (correct)"})
        EXPECT_TRUE(one.out.contains(QLatin1String(line))) << line << "\n" << one.out.toStdString();

    const Run_Result two = Run_Cli({QStringLiteral("dump"), Bin("bank2.bin")});
    ASSERT_EQ(two.exit_code, 0) << two.err.toStdString();
    for (const char* line :
         {"band                         9 (US915-HYBRID)", "device address               26 01 1B DA",
          "application key              00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
          "uplink table address         0x00088400",
          "[0] COB-ID 0x18FF0001 29-bit, receive (flags 0), Time 0, TimeOut 1000, Dim 3, bytes 0 1 2 - - - - "
          "-",
          "[2] COB-ID 0x00000201 11-bit, transmit OnChange+OnTimer (flags 7), Time 1000",
          "[1] StartByte 10, NumByte 49, FPort 2, flags 2 (OnCMD), Time 30",
          "[0] StartByte 100, NumByte 2, FPort 20"})
        EXPECT_TRUE(two.out.contains(QLatin1String(line))) << line << "\n" << two.out.toStdString();
    EXPECT_FALSE(two.out.contains(QStringLiteral("[4] COB-ID"))) << "empty entries are not listed";
    EXPECT_FALSE(two.out.contains(QStringLiteral("[2] StartByte"))) << "empty slots are not listed";
}

// A refused configuration writes nothing: the earlier images stay.
TEST_F(Cli_Plant, Payload_Check_Refuses_With_Entry_30) {
    Write(Bin("bank1.bin"), "old1");
    Edit("LoRaWAN_SetAccess.xml", "NumByte=\"49\"", "NumByte=\"50\"");
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Error in configuration, Num. Byte not conformed with Max Payload Size")))
        << r.err.toStdString();
    EXPECT_EQ(Read(Bin("bank1.bin")), QByteArray("old1"));
    EXPECT_FALSE(QFile::exists(Bin("bank2.bin")));
}

TEST_F(Cli_Plant, Refused_Build_Names_The_Reason_And_Writes_Nothing) {
    struct Case {
        const char* document;
        const char* from;
        const char* to;
        const char* reason;
    };
    const Case cases[] = {
        {"ParGen.xml", "<LoRa_Device_Address>26011BDA<", "<LoRa_Device_Address>26011BDA01<",
         "LoRa_Device_Address"},
        {"CAN_Send_Frames.xml", "</Transmit_Frames>", "</Transmit_Frame>", "CAN_Send_Frames.xml"},
        {"LoRaWAN_SetAccess.xml", "<LoRaWAN_Downlink>", "<LoRaWAN_Downlinks>", "LoRaWAN_SetAccess.xml"},
    };
    for (const Case& c : cases) {
        Fresh_Copy();
        Edit(c.document, c.from, c.to);
        const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
        EXPECT_EQ(r.exit_code, 1) << c.reason;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
        EXPECT_TRUE(QDir(folder + QStringLiteral("/bin")).isEmpty()) << c.reason;
    }
}

// The fixture keeps one rule with an empty FPort in the variable port mode (the
// image gives it port 2); the editor refuses that, and so does the check.
TEST_F(Cli_Plant, Check_Passes_A_Good_Configuration) {
    Run_Result r = Run_Cli({QStringLiteral("check"), folder});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("LoRaWAN_SetAccess.xml: Error row 3!! [LoraWAN Uplink] FPort must be between 1 and 223")))
        << r.err.toStdString();

    Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\"");
    r = Run_Cli({QStringLiteral("check"), folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    for (const char* line : {"ParGen.xml: ok", "LoRaWAN_SetAccess.xml: ok", "CAN_Rec_Frames.xml: ok",
                             "CAN_Send_Frames.xml: ok", "payload check: ok"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
}

// Each failing document is named with the first message its editor would show.
TEST_F(Cli_Plant, Check_Names_Each_Failing_Document_In_The_Editors_Words) {
    struct Case {
        const char* document;
        const char* from;
        const char* to;
        QStringList messages;
    };
    const Case cases[] = {
        {"CAN_Rec_Frames.xml", "Dim=\"3\"", "Dim=\"9\"",
         {QStringLiteral("CAN_Rec_Frames.xml: Error row 1!! Dimension must be between 1 and 8")}},
        {"CAN_Send_Frames.xml", "<Transmit_Frames>", "<Transmit_Frames",
         {QStringLiteral("CAN_Send_Frames.xml: ")}},
        {"ParGen.xml", "<Ethernet_IP4>50<", "<Ethernet_IP4>256<",
         {QStringLiteral("ParGen.xml: Error Ethernet!! IP Address 4 must be between 0 and 255")}},
        {"LoRaWAN_SetAccess.xml", "NumByte=\"49\"", "NumByte=\"50\"",
         {QStringLiteral("LoRaWAN_SetAccess.xml: Error row 3!! [LoraWAN Uplink] Number Byte must be between 0 and 49"),
          QStringLiteral("payload check: Error in configuration, Num. Byte not conformed with Max Payload Size")}},
    };
    for (const Case& c : cases) {
        Fresh_Copy();
        Edit("LoRaWAN_SetAccess.xml", "FPort=\"\"", "FPort=\"12\"");
        Edit(c.document, c.from, c.to);
        const Run_Result r = Run_Cli({QStringLiteral("check"), folder});
        EXPECT_EQ(r.exit_code, 1) << c.document;
        for (const QString& m : c.messages) EXPECT_TRUE(r.err.contains(m)) << m.toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QString::fromLatin1(c.document) + QStringLiteral(": ok"))) << c.document;
    }
}

TEST_F(Cli_Plant, Missing_Bin_Folder_Is_An_Output_Error) {
    ASSERT_TRUE(QDir(folder + QStringLiteral("/bin")).removeRecursively());
    const Run_Result r = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bin\" does not exist"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/bin")));
}

TEST(Cli_Usage, Help_And_Usage_Errors) {
    const Run_Result help = Run_Cli({QStringLiteral("--help")});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("build FOLDER")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("dump FILE")));
    EXPECT_TRUE(help.err.isEmpty());

    QTemporaryDir tmp;
    const QString odd = tmp.filePath(QStringLiteral("odd.bin"));
    Write(odd, QByteArray(100, '\0'));
    const QList<QStringList> usage_errors = {
        {},
        {QStringLiteral("compile")},
        {QStringLiteral("build")},
        {QStringLiteral("build"), tmp.filePath(QStringLiteral("missing"))},
        {QStringLiteral("build"), tmp.path(), QStringLiteral("extra")},
        {QStringLiteral("dump"), tmp.filePath(QStringLiteral("missing.bin"))},
        {QStringLiteral("dump"), odd},
    };
    for (const QStringList& args : usage_errors) {
        const Run_Result r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(u' ').toStdString();
    }
}

// dump reads only an ordinary file of an image's size: a device or a pipe given
// by mistake is refused at once instead of filling the memory or waiting.
TEST(Cli_Dump, Refuses_Anything_But_An_Image_File_Before_Reading) {
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath(QStringLiteral("bank2.bin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString odd = tmp.filePath(QStringLiteral("odd.bin"));
    Write(odd, QByteArray(3000, '\0'));
    const QString over = tmp.filePath(QStringLiteral("over.bin"));
    Write(over, QByteArray(40961, '\0'));
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {pipe, "is not an ordinary file"},
        {QStringLiteral("/dev/zero"), "is not an ordinary file"},
        {tmp.path(), "Is a directory"},
        {odd, "it holds 3000 bytes; an image holds 2048 or 40960 bytes"},
        {over, "it holds 40961 bytes; an image holds 2048 or 40960 bytes"},
    };
    for (const auto& c : cases) {
        const Run_Result r = Run_Cli({QStringLiteral("dump"), c.path});
        EXPECT_EQ(r.exit_code, 2) << c.path.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.path.toStdString();
    }
}

// An empty configuration (a new one, before any window was confirmed) builds
// to the start values.
TEST(Cli_Build, Empty_Configuration_Builds) {
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("bin")));
    const Run_Result r = Run_Cli({QStringLiteral("build"), tmp.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QByteArray bank1 = Read(tmp.filePath(QStringLiteral("bin/bank1.bin")));
    ASSERT_EQ(bank1.size(), 2048);
    EXPECT_EQ(bank1.mid(2044), QByteArray::fromHex("120E0000"));
}

} // namespace
} // namespace sw::test
