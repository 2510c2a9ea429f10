// new, provision and build --all: configurations made and built many at a
// time, and the device lists written for the network servers.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// The four documents each fixture configuration holds; CAN.dbc is not among them and SetUp writes
// it into "plant" only.
const QStringList Documents{QStringLiteral("ParGen.xml"), QStringLiteral("LoRaWAN_SetAccess.xml"),
                            QStringLiteral("CAN_Rec_Frames.xml"), QStringLiteral("CAN_Send_Frames.xml")};

// True when neither group nor others may read or write the file; owner and execute bits are not
// looked at. For example, mode 0600 passes and 0640 fails on ReadGroup.
bool Owner_Only(const QString& path) {
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    return (p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                 QFileDevice::WriteOther)) == 0;
}

// A workspace holding the configurations "plant" (the ABP fixture) and
// "otaa" (the same rules, EU868 and OTAA).
class Fleet : public ::testing::Test {
  protected:
    // Both configurations first get the plant documents, then otaa's ParGen.xml is overwritten
    // with its own fixture, so the second write must come after the loop. The one-line CAN.dbc is
    // enough for tests that only check it is copied byte for byte.
    void SetUp() override {
        for (const QString& name : Documents) {
            ws.Write(QStringLiteral("PROJECTS/plant/") + name,
                     Test_Data(QStringLiteral("cli/plant/") + name));
            ws.Write(QStringLiteral("PROJECTS/otaa/") + name, Test_Data(QStringLiteral("cli/plant/") + name));
        }
        ws.Write(QStringLiteral("PROJECTS/otaa/ParGen.xml"),
                 Test_Data(QStringLiteral("cli/fleet/otaa_ParGen.xml")));
        ws.Write(QStringLiteral("PROJECTS/plant/CAN.dbc"), "VERSION \"\"\n");
    }
    // Prepending the path and then the flag leaves "--workspace PATH" in front of the command, so
    // every call works on this fixture's workspace and not on any other.
    Run_Result Cli(QStringList args) {
        args.prepend(ws.Path());
        args.prepend(QStringLiteral("--workspace"));
        return Run_Cli(args);
    }
    // The name may carry a path below the configuration, as in "plant/bin/bank1.bin".
    QString Project(const QString& name) const { return ws.File(QStringLiteral("PROJECTS/") + name); }
    // Sorted so that two listings compare equal whatever order the directory returns; tests use it
    // to prove a refused run made no folder.
    QStringList Projects() const {
        QStringList names =
            QDir(ws.File(QStringLiteral("PROJECTS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    // Each call overwrites the same devices.csv and returns its path, so a later List replaces the
    // earlier list.
    QString List(const QByteArray& text) const { return ws.Write(QStringLiteral("devices.csv"), text); }

    Temp_Workspace ws;
};

TEST_F(Fleet, NewMakesAConfigurationOrACopyWithoutItsImages) {
    // Building first puts images into plant/bin, so the copy below can show that they are left
    // behind.
    ASSERT_EQ(Cli({QStringLiteral("build"), Project(QStringLiteral("plant"))}).exit_code, 0);
    ASSERT_TRUE(QFileInfo::exists(Project(QStringLiteral("plant/bin/bank1.bin"))));

    const Run_Result copy = Cli(
        {QStringLiteral("new"), QStringLiteral("Line 2"), QStringLiteral("--from"), QStringLiteral("plant")});
    ASSERT_EQ(copy.exit_code, 0) << copy.err.toStdString();
    // CAN.dbc is added to the four documents: the copy takes every file of the source, each byte
    // for byte and each kept owner-only.
    for (const QString& name : Documents + QStringList{QStringLiteral("CAN.dbc")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/Line 2/") + name),
                  ws.Read(QStringLiteral("PROJECTS/plant/") + name));
        EXPECT_TRUE(Owner_Only(Project(QStringLiteral("Line 2/")) + name));
    }
    // The copy gets an empty bin folder, not the source's images.
    EXPECT_TRUE(QFileInfo(Project(QStringLiteral("Line 2/bin"))).isDir());
    EXPECT_TRUE(QDir(Project(QStringLiteral("Line 2/bin"))).isEmpty());

    // Without --from, the new configuration holds no files at all.
    const Run_Result empty = Cli({QStringLiteral("new"), QStringLiteral("Line 3")});
    EXPECT_EQ(empty.exit_code, 0);
    EXPECT_TRUE(QDir(Project(QStringLiteral("Line 3"))).entryList(QDir::Files).isEmpty());

    struct Case {
        QStringList args;
        int exit_code;
        const char* message;
    } cases[] = {
        {{QStringLiteral("Line 2")}, 1, "already exists"},
        {{QStringLiteral("a/b")}, 1, "any of these characters"},
        {{QStringLiteral("..")}, 1, "any of these characters"},
        {{QString(300, u'x')}, 1, "too long"},
        {{QStringLiteral("Line 4"), QStringLiteral("--from"), QStringLiteral("nowhere")},
         2,
         "no configuration"},
        {{QStringLiteral("Line 4"), QStringLiteral("--from")}, 2, "usage"},
        {{}, 2, "usage"},
        {{QStringLiteral("a"), QStringLiteral("b")}, 2, "usage"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 40 characters so the 300-character name does not flood the failure
        // output.
        SCOPED_TRACE(c.args.join(u' ').left(40).toStdString());
        const Run_Result r = Cli(QStringList{QStringLiteral("new")} + c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message), Qt::CaseInsensitive)) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Project(QStringLiteral("Line 4"))));
}

// Every kind of bad row in one list: each is named by its line, and nothing is
// made.
TEST_F(Fleet, ProvisionRefusesTheWholeListAndNamesEveryFailingRow) {
    QDir().mkpath(Project(QStringLiteral("Taken")));
    const QString list = List("name,dev_eui,ip,gateway\n"
                              "good,70B3D57ED005A001,192.168.1.10,\n"    // line 2
                              ",70B3D57ED005A002,,\n"                    // 3: no name
                              "a:b,70B3D57ED005A003,,\n"                 // 4: unsafe name
                              "Good,70B3D57ED005A004,,\n"                // 5: the name of line 2
                              "taken,70B3D57ED005A005,,\n"               // 6: an existing configuration
                              "bad eui,70B3D57ED005A00,,\n"              // 7: 15 digits
                              "same eui,70b3d57ed005a001,,\n"            // 8: the DevEUI of line 2
                              "bad ip,70B3D57ED005A008,192.168.1.300,\n" // 9
                              "bad gateway,70B3D57ED005A009,,10.0.0\n"   // 10
                              "no eui,,,\n");                            // 11: only with network files
    const QStringList before = Projects();
    const Run_Result r =
        Cli({QStringLiteral("provision"), QStringLiteral("plant"), list, QStringLiteral("--tts-csv"),
             ws.File(QStringLiteral("tts.csv")), QStringLiteral("--build")});
    EXPECT_EQ(r.exit_code, 1);
    for (int line = 3; line <= 11; ++line)
        EXPECT_TRUE(r.err.contains(QStringLiteral(", line %1 (").arg(line))) << line << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral(", line 2 ("))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("9 of its 10 rows"))) << r.err.toStdString();
    // The whole list is refused: no configuration folder and no network-server file is written,
    // even for the good row.
    EXPECT_EQ(Projects(), before);
    EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("tts.csv"))));

    // Without network-server files a row needs no DevEUI.
    const QString fine = List("name;ip\nno eui;192.168.1.10\n");
    // A semicolon list with only name and ip passes, since no network-server file is asked for.
    EXPECT_EQ(Cli({QStringLiteral("provision"), QStringLiteral("plant"), fine}).exit_code, 0);
}

// An identity the build would warn about is a warning, and refuses the list
// under --strict; the list's own faults are usage errors naming the line.
TEST_F(Fleet, ProvisionWarnsAboutIdentitiesAndRefusesUnreadableLists) {
    // A four-digit key is read from the list but draws a warning; under --strict that refuses the
    // list with exit 1 and no folder is made, without it the run exits 0 with the warning on
    // standard error.
    const QString warned = List("name,nwk_s_key\nshort key,0011\n");
    const Run_Result strict =
        Cli({QStringLiteral("provision"), QStringLiteral("plant"), warned, QStringLiteral("--strict")});
    EXPECT_EQ(strict.exit_code, 1);
    EXPECT_TRUE(strict.err.contains(QStringLiteral("line 2 (short key)"))) << strict.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Project(QStringLiteral("short key"))));
    const Run_Result lenient = Cli({QStringLiteral("provision"), QStringLiteral("plant"), warned});
    EXPECT_EQ(lenient.exit_code, 0) << lenient.err.toStdString();
    EXPECT_TRUE(lenient.err.contains(QStringLiteral("warning"))) << lenient.err.toStdString();

    // Each list fault exits 2 with a message: an unknown column, no name column, join_eui and
    // app_eui together reported as given twice, a row with 1 field against a 2-field header, an
    // unclosed quote, a header with no rows, and a byte that is not UTF-8.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"name,serial\nx,1\n", "unknown column \"serial\""},
        {"dev_eui\n70B3D57ED005A001\n", "no column \"name\""},
        {"name,join_eui,app_eui\nx,1,2\n", "given twice"},
        {"name,ip\nx\ny,1.2.3.4,5\n", "line 2: 1 fields"},
        {"name\n\"x\n", "line 2: a quoted field"},
        {"name\n", "no device rows"},
        {"name\n\xff\n", "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Run_Result r = Cli({QStringLiteral("provision"), QStringLiteral("plant"), List(c.text)});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // An unknown template and a job count of 0 are usage errors as well.
    EXPECT_EQ(Cli({QStringLiteral("provision"), QStringLiteral("nowhere"), warned}).exit_code, 2);
    EXPECT_EQ(Cli({QStringLiteral("provision"), QStringLiteral("plant"), warned, QStringLiteral("--jobs"),
                   QStringLiteral("0")})
                  .exit_code,
              2);
}

// The rows' configurations: the template's documents with the row's values,
// keys for the owner only, and with --build the images a build of each
// alone gives.
TEST_F(Fleet, ProvisionMakesEachRowsConfigurationAndBuildsThemAsAlone) {
    // ABP devices need addresses of their own: two rows keeping the
    // template's are refused.
    const Run_Result shared = Cli(
        {QStringLiteral("provision"), QStringLiteral("plant"), List("name;ip\nA;10.1.0.2\nB;10.1.0.3\n")});
    EXPECT_EQ(shared.exit_code, 1);
    EXPECT_TRUE(
        shared.err.contains(QStringLiteral("line 3 (B): The device address 26011BDA is also that of line 2")))
        << shared.err.toStdString();

    // The list starts with a UTF-8 byte order mark, uses semicolons, puts its columns in any order
    // and holds a blank line; empty fields keep the template's values.
    const QString list = List("\xef\xbb\xbf"
                              "ip;name;app_s_key;gateway;dns;dev_addr\n"
                              "10.1.0.2;G1;00112233445566778899AABBCCDDEEFF;10.1.0.1;;26011B01\n"
                              "10.1.0.3;G2;;;9.9.9.9;26011B02\n"
                              "\n"
                              "10.1.0.4;G3;;;;\n");
    const Run_Result r = Cli({QStringLiteral("provision"), QStringLiteral("plant"), list,
                              QStringLiteral("--build"), QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // simplified collapses the table's padding, so "G2 built" matches however wide the name column
    // is.
    EXPECT_TRUE(r.out.simplified().contains(QStringLiteral("G2 built"))) << r.out.toStdString();

    const QByteArray plant = ws.Read(QStringLiteral("PROJECTS/plant/ParGen.xml"));
    const QByteArray g1 = ws.Read(QStringLiteral("PROJECTS/G1/ParGen.xml"));
    EXPECT_TRUE(g1.contains("<LoRa_Application_Session_Key>00112233445566778899AABBCCDDEEFF<"));
    EXPECT_TRUE(g1.contains("<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>2</Ethernet_IP4>"));
    EXPECT_TRUE(g1.contains("<Ethernet_GAT1>10</Ethernet_GAT1>"));
    const QByteArray g2 = ws.Read(QStringLiteral("PROJECTS/G2/ParGen.xml"));
    // Giving a DNS server sets DNS1 to its first octet, 9, and switches EN_DNS on to 1.
    EXPECT_TRUE(g2.contains("<Ethernet_DNS1>9</Ethernet_DNS1>"));
    EXPECT_TRUE(g2.contains("<Ethernet_EN_DNS>1</Ethernet_EN_DNS>"));
    // Only what the row gives differs from the template.
    QByteArray g3 = ws.Read(QStringLiteral("PROJECTS/G3/ParGen.xml"));
    g3.replace(
        "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>1</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3>"
        "<Ethernet_IP4>4</Ethernet_IP4>",
        "<Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2><Ethernet_IP3>1</Ethernet_IP3>"
        "<Ethernet_IP4>50</Ethernet_IP4>");
    EXPECT_EQ(g3, plant);

    // For each row: owner-only keys, CAN.dbc copied, and images equal to a rebuild of that
    // configuration alone, so building two at a time with --jobs 2 does not change the output.
    for (const QString& name : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Owner_Only(Project(name + QStringLiteral("/ParGen.xml"))));
        EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/") + name + QStringLiteral("/CAN.dbc")), "VERSION \"\"\n");
        const QByteArray bank1 =
            ws.Read(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin/bank1.bin"));
        const QByteArray bank2 =
            ws.Read(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin/bank2.bin"));
        // bank1.bin is 2048 bytes; ASSERT stops the loop before a rebuild compares against a
        // missing image.
        ASSERT_EQ(bank1.size(), 2048);
        ASSERT_EQ(Cli({QStringLiteral("build"), Project(name)}).exit_code, 0);
        EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin/bank1.bin")), bank1);
        EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin/bank2.bin")), bank2);
    }
    // G1 and G2 differ in key and address, so equal images would mean the row values never reached
    // the build.
    EXPECT_NE(ws.Read(QStringLiteral("PROJECTS/G1/bin/bank1.bin")),
              ws.Read(QStringLiteral("PROJECTS/G2/bin/bank1.bin")));
}

// The files for the network servers against fixtures written from their
// documentation, for an OTAA and an ABP template.
TEST_F(Fleet, NetworkServerFilesFollowTheImportFormats) {
    // The OTAA and the ABP template, each with its device list; the suffix names both the output
    // files and the expected fixtures.
    struct Case {
        const char* configuration;
        const char* list;
        const char* suffix;
    } cases[] = {{"otaa", "cli/fleet/devices_otaa.csv", "otaa"},
                 {"plant", "cli/fleet/devices_abp.csv", "abp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString suffix = QString::fromLatin1(c.suffix);
        QStringList args{QStringLiteral("provision"), QString::fromLatin1(c.configuration),
                         Test_Data_Path(QString::fromLatin1(c.list)), QStringLiteral("--application-id"),
                         QStringLiteral("plant-gateways")};
        // Only the OTAA run is given a device profile ID.
        if (suffix == QLatin1String("otaa"))
            args << QStringLiteral("--device-profile-id")
                 << QStringLiteral("6a1e3b62-4c2d-4a8e-9f10-2b3c4d5e6f70");
        // The file name chooses the flag: "chirpstack_otaa.json" gets --chirpstack-json,
        // "tts_otaa.csv" gets --tts-csv and "tts_otaa.json" gets --tts-json.
        for (const char* kind : {"tts_%1.csv", "tts_%1.json", "chirpstack_%1.json"}) {
            const QString file = QString::fromLatin1(kind).arg(suffix);
            args << (file.startsWith(QLatin1String("chirpstack")) ? QStringLiteral("--chirpstack-json")
                     : file.endsWith(QLatin1String(".csv"))       ? QStringLiteral("--tts-csv")
                                                                  : QStringLiteral("--tts-json"))
                 << ws.File(file);
        }
        const Run_Result r = Cli(args);
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        for (const char* kind : {"tts_%1.csv", "tts_%1.json", "chirpstack_%1.json"}) {
            const QString file = QString::fromLatin1(kind).arg(suffix);
            SCOPED_TRACE(file.toStdString());
            // Each file must equal its expected fixture byte for byte and be owner-only.
            EXPECT_EQ(ws.Read(file), Test_Data(QStringLiteral("cli/fleet/expected/") + file));
            EXPECT_TRUE(Owner_Only(ws.File(file)));
        }
    }

    // The Things Stack's CSV File Reference: semicolons, a header row,
    // dev_eui and join_eui required.
    const QList<QByteArray> csv = ws.Read(QStringLiteral("tts_otaa.csv")).split('\n');
    // The first line is the header; fields are split on semicolons.
    const QList<QByteArray> header = csv[0].split(';');
    for (const char* column : {"id", "dev_eui", "join_eui", "name", "frequency_plan_id", "lorawan_version",
                               "lorawan_phy_version", "app_key"})
        EXPECT_TRUE(header.contains(column)) << column;
    // The first device row has as many fields as the header.
    EXPECT_EQ(csv[1].split(';').size(), header.size());

    // The Things Stack's JSON File Reference sample: one object a device,
    // ids.device_id, ids.dev_eui, ids.join_eui, frequency_plan_id,
    // supports_join and root_keys.app_key.key.
    const QByteArray stream = ws.Read(QStringLiteral("tts_otaa.json"));
    // The file is a stream of objects, not an array; indexOf finds the "}" of the first "}\n{" and
    // adding 2 splits just before the second "{". This takes the list to have exactly two devices.
    const qsizetype split = stream.indexOf("}\n{") + 2;
    for (const QByteArray& text : {stream.left(split), stream.mid(split)}) {
        const QJsonObject device = QJsonDocument::fromJson(text).object();
        EXPECT_EQ(device[QStringLiteral("ids")][QStringLiteral("device_id")].toString().left(4),
                  QStringLiteral("eui-"));
        EXPECT_EQ(device[QStringLiteral("ids")][QStringLiteral("join_eui")].toString(),
                  QStringLiteral("70B3D57ED0001234"));
        EXPECT_EQ(device[QStringLiteral("frequency_plan_id")].toString(), QStringLiteral("EU_863_870_TTN"));
        EXPECT_TRUE(device[QStringLiteral("supports_join")].toBool());
        EXPECT_EQ(device[QStringLiteral("root_keys")][QStringLiteral("app_key")][QStringLiteral("key")]
                      .toString()
                      .size(),
                  32);
    }
    // ChirpStack: a LoRaWAN 1.0.x device has its AppKey in nwkKey.
    const QJsonArray chirpstack =
        QJsonDocument::fromJson(ws.Read(QStringLiteral("chirpstack_otaa.json"))).array();
    // ChirpStack's file is one JSON array, here of two devices.
    ASSERT_EQ(chirpstack.size(), 2);
    EXPECT_EQ(chirpstack[0][QStringLiteral("deviceKeys")][QStringLiteral("nwkKey")].toString(),
              QStringLiteral("8D7F3B2A1C9E4F60A5B7C3D2E1F0A9B8"));

    // The frequency plan can be named; a list without network files passes
    // without DevEUIs, but a network file needs them.
    const Run_Result plan =
        Cli({QStringLiteral("provision"), QStringLiteral("otaa"), List("name,dev_eui\nX,70B3D57ED005C001\n"),
             QStringLiteral("--tts-csv"), ws.File(QStringLiteral("plan.csv")),
             QStringLiteral("--frequency-plan"), QStringLiteral("EU_863_870")});
    // The named plan appears as its own semicolon-delimited field of the CSV, in place of the
    // default.
    ASSERT_EQ(plan.exit_code, 0) << plan.err.toStdString();
    EXPECT_TRUE(ws.Read(QStringLiteral("plan.csv")).contains(";EU_863_870;"));
}

TEST_F(Fleet, BuildAllBuildsEveryConfigurationAndTellsWhichWereRefused) {
    // A ParGen.xml cut off inside an element is the only file of "broken".
    ws.Write(QStringLiteral("PROJECTS/broken/ParGen.xml"), "<Par_Gen><LoRa_RF_Band>");
    const Run_Result r = Cli(
        {QStringLiteral("build"), QStringLiteral("--all"), QStringLiteral("--jobs"), QStringLiteral("2")});
    // One refused configuration makes the whole run exit 1.
    EXPECT_EQ(r.exit_code, 1);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // A header line plus one line per configuration, in name order: broken, otaa, plant.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Name")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("broken")) &&
                lines[1].contains(QStringLiteral("refused")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("otaa")) && lines[2].contains(QStringLiteral("built")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("plant")) && lines[3].contains(QStringLiteral("built")));
    // The reason for the refusal goes to standard error, prefixed with the configuration's name.
    EXPECT_TRUE(r.err.contains(QStringLiteral("broken: "))) << r.err.toStdString();
    // The refusal of one configuration does not stop the others from building.
    EXPECT_TRUE(QFileInfo::exists(Project(QStringLiteral("plant/bin/bank2.bin"))));

    QDir(Project(QStringLiteral("broken"))).removeRecursively();
    // With "broken" removed every configuration builds and the run exits 0; an extra argument is a
    // usage error.
    EXPECT_EQ(Cli({QStringLiteral("build"), QStringLiteral("--all")}).exit_code, 0);
    EXPECT_EQ(Cli({QStringLiteral("build"), QStringLiteral("--all"), QStringLiteral("extra")}).exit_code, 2);
}

} // namespace
} // namespace sw::test
