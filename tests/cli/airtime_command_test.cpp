// sw52l07-cli airtime: the built binary run as a process on small configurations.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Each test gets a fresh temporary folder that is removed at the end. SetUp stops the test if the
// folder could not be made.
class Cli_Airtime : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    // A configuration with the band, the data-rate entry as Set Communication
    // stores it, adaptive data rate, and the uplink rows.
    QString Configuration(const char* name, const char* band, const char* data_rate, bool adr,
                          const char* uplink_rows) {
        // Writes a ParGen.xml with only band, adaptive data rate and data rate, plus a
        // LoRaWAN_SetAccess.xml with the given uplink rows and an empty downlink list. The folder
        // is tmp/name, so each call within one test needs its own name.
        const QString folder = tmp.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(folder));
        // The data-rate text is written byte for byte, so its tabs and spaces reach the command's
        // parser unchanged.
        Write(folder + QStringLiteral("/ParGen.xml"),
              QByteArray("<Par_Gen><LoRa_RF_Band>") + band + "</LoRa_RF_Band><LoRa_Adaptive_DataRate>" +
                  (adr ? "1" : "0") + "</LoRa_Adaptive_DataRate><LoRa_DataRate>" + data_rate +
                  "</LoRa_DataRate></Par_Gen>");
        Write(folder + QStringLiteral("/LoRaWAN_SetAccess.xml"),
              QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>") + uplink_rows +
                  "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
        return folder;
    }
    // Truncates any existing file, which is how a test replaces a written ParGen.xml. ASSERT_TRUE
    // here only leaves the helper, not the calling test.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir tmp;
};

// One data byte every 30 s; the change rule below uses the next start byte.
constexpr const char* Timer_1_Byte_30_S =
    R"(<row Enable="Y" StartByte="0" NumByte="1" OnChange="N" OnCMD="N" OnTimer="Y" Time="30"/>)";
constexpr const char* Change_1_Byte =
    R"(<row Enable="Y" StartByte="1" NumByte="1" OnChange="Y" OnCMD="N" OnTimer="N" Time=""/>)";

TEST_F(Cli_Airtime, ExitCodeTellsFramesThatCannotBeSentAndBudgetsExceeded) {
    struct Case {
        const char* name;
        const char* band;
        const char* data_rate;
        bool adr;
        const char* rows;
        QStringList options;
        int exit_code;
        const char* finding; // the start of the first finding line, or nothing
    };
    // Exit 1 follows refusing findings, even when the line is printed as "warning:" as for the
    // short SF12 period. Advice and the AS923 warning keep exit 0. The data-rate texts vary their
    // spaces and tabs to check that the number is still read.
    const Case cases[] = {
        {"eu-dr5", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", false, Timer_1_Byte_30_S, {}, 0, nullptr},
        {"eu-dr5-ttn",
         "EU868",
         "5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
         false,
         Timer_1_Byte_30_S,
         {QStringLiteral("--policy"), QStringLiteral("ttn")},
         1,
         "over budget: "},
        {"eu-dr0",
         "EU868",
         "0 -\tLoRa: SF12/125kHz 250 [bit/s]",
         false,
         Timer_1_Byte_30_S,
         {},
         1,
         "warning: Uplink rule 0: its timer period of 30.0 s"},
        {"eu-adr", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", true, Timer_1_Byte_30_S, {}, 0, "advice: "},
        {"us-dr8",
         "US915",
         "8  -\tLoRa: SF12/500kHz 980 [bit/s]",
         false,
         Change_1_Byte,
         {},
         1,
         "cannot be sent: Uplink rule 0: data rate 8 of band US915 is for downlinks only"},
        {"as-dr0", "AS923", "0\t- LoRa: SF12/125kHz 250 [bit/s]", false, Change_1_Byte, {}, 0, "warning: "},
        {"in-fsk", "IN865", "7 -\tFSK: 50kbps 50000 [bit/s]", false, Timer_1_Byte_30_S, {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args{QStringLiteral("airtime"),
                         Configuration(c.name, c.band, c.data_rate, c.adr, c.rows)};
        args << c.options;
        const Run_Result r = Run_Cli(args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        // The finding must start a line of stdout; with no expected finding, the output must end
        // with the "No findings." line.
        if (c.finding)
            EXPECT_TRUE(r.out.contains(u'\n' + QString::fromLatin1(c.finding))) << r.out.toStdString();
        else
            EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nNo findings.\n"))) << r.out.toStdString();
    }
}

TEST_F(Cli_Airtime, TableAndJsonCarryTheRulesCosts) {
    // Rule 0 is the timer rule and rule 1 the change rule. The raw strings are joined into one
    // uplink list.
    const QString folder = Configuration("eu", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", false,
                                         (QByteArray(Timer_1_Byte_30_S) + Change_1_Byte).constData());
    const Run_Result text = Run_Cli({QStringLiteral("airtime"), folder});
    ASSERT_EQ(text.exit_code, 0) << text.err.toStdString();
    // Rule 0: FRMPayload 3, PHY 16, 51.456 ms, 2880 a day, 148.2 s a day;
    // rule 1 may send what is left of 36 s an hour and 864 s a day.
    EXPECT_TRUE(text.out.contains(
        QRegularExpression(QStringLiteral("\n0 +1 +3 +16 +51\\.456 +timer 30 s +2880\\.0 +148\\.2 +- +-\n"))))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(
        QRegularExpression(QStringLiteral("\n1 +1 +3 +16 +51\\.456 +change +- +- +579 +13911\n"))))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral(
        "Timer airtime a day: 148.2 s of the 864.0 s that the 1 % duty cycle of band EU868 allows.")));

    const Run_Result json = Run_Cli({QStringLiteral("airtime"), folder, QStringLiteral("--json"),
                                     QStringLiteral("--policy"), QStringLiteral("ttn")});
    // The same configuration exits 1 under the fair-use policy, because 148.2 s is more than 30 s.
    EXPECT_EQ(json.exit_code, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root[QStringLiteral("band")].toString(), QStringLiteral("EU868"));
    EXPECT_TRUE(root[QStringLiteral("refused")].toBool());
    const QJsonArray rules = root[QStringLiteral("rules")].toArray();
    ASSERT_EQ(rules.size(), 2);
    // toInteger reads the time on air as a 64-bit number.
    EXPECT_EQ(rules[0].toObject()[QStringLiteral("toa_us")].toInteger(), 51456);
    EXPECT_EQ(rules[0].toObject()[QStringLiteral("phy_payload")].toInt(), 16);
    const QJsonArray findings = root[QStringLiteral("findings")].toArray();
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(findings[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("over-fair-use"));
    // The finding's rules field holds rule numbers, so the timer rule is 0.
    EXPECT_EQ(findings[0].toObject()[QStringLiteral("rules")].toArray(), QJsonArray{0});
}

// check and build warn about what the device cannot send or the budget
// cannot carry; --strict refuses on it and build then writes nothing.
TEST_F(Cli_Airtime, CheckAndBuildWarnAndStrictRefuses) {
    // The plant's own ParGen.xml is reused with five elements replaced, so check and build see
    // complete parameters.
    const QString folder = tmp.filePath(QStringLiteral("us-dr8"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The plant's general parameters at US915 data rate 8 (a downlink data
    // rate, which the lists offer), with the payload size the window stores.
    QFile plant(Test_Data_Path(QStringLiteral("cli/plant/ParGen.xml")));
    ASSERT_TRUE(plant.open(QIODevice::ReadOnly));
    QString par_gen = QString::fromUtf8(plant.readAll());
    par_gen.replace(QRegularExpression(QStringLiteral("<LoRa_RF_Band>.*</LoRa_RF_Band>")),
                    QStringLiteral("<LoRa_RF_Band>US915</LoRa_RF_Band>"));
    par_gen.replace(QRegularExpression(QStringLiteral("<LoRa_DataRate>.*</LoRa_DataRate>")),
                    QStringLiteral("<LoRa_DataRate>8  -\tLoRa: SF12/500kHz 980 [bit/s]</LoRa_DataRate>"));
    par_gen.replace(QRegularExpression(QStringLiteral("<LoRa_Payload_Size>.*</LoRa_Payload_Size>")),
                    QStringLiteral("<LoRa_Payload_Size>33</LoRa_Payload_Size>"));
    par_gen.replace(QRegularExpression(QStringLiteral("<LoRa_Adaptive_DataRate>.*</LoRa_Adaptive_DataRate>")),
                    QStringLiteral("<LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>"));
    par_gen.replace(QRegularExpression(QStringLiteral("<LoRa_FPort>.*</LoRa_FPort>")),
                    QStringLiteral("<LoRa_FPort>Fixed</LoRa_FPort>"));
    Write(folder + QStringLiteral("/ParGen.xml"), par_gen.toUtf8());
    Write(folder + QStringLiteral("/LoRaWAN_SetAccess.xml"),
          QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink>") + Timer_1_Byte_30_S + Change_1_Byte +
              "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    // Both rules are flagged, since the data rate applies to every rule. The text goes to stderr,
    // prefixed with the file name.
    const QString warnings = QStringLiteral(
        "LoRaWAN_SetAccess.xml: warning: Uplink rule 0: data rate 8 of band US915 is for downlinks only; the "
        "device cannot send the rule's frames.\n"
        "LoRaWAN_SetAccess.xml: warning: Uplink rule 1: data rate 8 of band US915 is for downlinks only; the "
        "device cannot send the rule's frames.\n");

    const Run_Result check = Run_Cli({QStringLiteral("check"), folder});
    EXPECT_EQ(check.exit_code, 0) << check.err.toStdString();
    EXPECT_EQ(check.err, warnings);
    // With --strict the same warnings turn into exit 1.
    EXPECT_EQ(Run_Cli({QStringLiteral("check"), QStringLiteral("--strict"), folder}).exit_code, 1);

    // The strict build runs first, so the missing bank2.bin can only mean that the refused build
    // wrote nothing.
    const Run_Result strict = Run_Cli({QStringLiteral("build"), QStringLiteral("--strict"), folder});
    EXPECT_EQ(strict.exit_code, 1);
    EXPECT_EQ(strict.err, warnings);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/bin/bank2.bin")));
    // Without --strict the build prints the same warnings and writes the image.
    const Run_Result build = Run_Cli({QStringLiteral("build"), folder});
    EXPECT_EQ(build.exit_code, 0) << build.err.toStdString();
    EXPECT_EQ(build.err, warnings);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/bin/bank2.bin")));
}

TEST_F(Cli_Airtime, UsageAndInputErrorsExit2) {
    const QString good =
        Configuration("good", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", false, Timer_1_Byte_30_S);
    const QString broken =
        Configuration("broken", "EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]", false, "<row");
    // The folder is first made with complete files; its ParGen.xml is then replaced by a truncated
    // one.
    const QString broken_par_gen = Configuration("par", "EU868", "5", false, Timer_1_Byte_30_S);
    Write(broken_par_gen + QStringLiteral("/ParGen.xml"), "<Par_Gen><LoRa_RF_Band>");
    // No folder, --policy with no value, an unknown policy name, an unknown option, two folders, a
    // missing folder, an unparsable uplink list and an unparsable ParGen.xml.
    const QStringList cases[] = {
        {},
        {good, QStringLiteral("--policy")},
        {good, QStringLiteral("--policy"), QStringLiteral("lorawan")},
        {good, QStringLiteral("--csv")},
        {good, good},
        {tmp.filePath(QStringLiteral("missing"))},
        {broken},
        {broken_par_gen},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // Every case must exit 2 with nothing on stdout and some message on stderr.
        const Run_Result r = Run_Cli(QStringList{QStringLiteral("airtime")} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
} // namespace sw::test
