// sw52l07-cli map on the fixture configuration "plant": the built binary run as a process.
#include "cli/cli_run.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Every call puts "map" in front of the given arguments.
Run_Result Run_Map(QStringList args) {
    args.prepend(QStringLiteral("map"));
    return Run_Cli(args);
}

class Cli_Map : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The folder name has a space in it, and the SVG title later must show it as "Plant 1".
        folder = tmp.filePath(QStringLiteral("Plant 1"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
            const QString n = QString::fromLatin1(name);
            ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + n), folder + u'/' + n));
            // Owner read and write, so Edit can open each copy for writing whatever the fixture's
            // own permissions.
            QFile::setPermissions(folder + u'/' + n, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // Replaces every occurrence of from by to. from must be present, so a changed fixture fails
    // here instead of leaving the test running unedited; an ASSERT in a helper only returns from
    // the helper, not from the test.
    void Edit(const char* name, const char* from, const char* to) {
        QFile f(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        ASSERT_TRUE(text.contains(from));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.replace(from, to));
    }

    QTemporaryDir tmp;
    QString folder;
};

// The plant reads positions nothing writes, but no two rows clash.
TEST_F(Cli_Map, TextListsOneLinePerFinding) {
    // Three findings, one line each, in the order shown; none is a conflict, so the exit code
    // stays 0.
    const Run_Result r = Run_Map({folder});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Read but never written at 3: uplink rule row 0\n"
                                    "Read but never written at 18-58: uplink rule row 2\n"
                                    "Read but never written at 200: transmit frame row 2, Byte1\n"));
}

TEST_F(Cli_Map, AConflictFailsTheCommand) {
    // The downlink now fills the positions the engine frame writes.
    Edit("LoRaWAN_SetAccess.xml", R"(StartByte="100" NumByte="2")", R"(StartByte="1" NumByte="2")");
    const Run_Result r = Run_Map({folder});
    // A finding that is a conflict makes map exit 1.
    EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("Written by more than one rule at 1-2: receive frame row 1; downlink rule row 0\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("Overlapping LoRaWAN ranges at 1-2: downlink rule row 0; uplink rule row 0\n")));
}

TEST_F(Cli_Map, JsonHoldsPositionsAndFindings) {
    const Run_Result r = Run_Map({QStringLiteral("--json"), folder});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonObject root = doc.object();
    // toBool(true) makes a missing key fail the check instead of reading as false.
    EXPECT_FALSE(root.value(QStringLiteral("conflicts")).toBool(true));
    const QJsonArray findings = root.value(QStringLiteral("findings")).toArray();
    ASSERT_EQ(findings.size(), 3);
    const QJsonObject last = findings[2].toObject();
    EXPECT_EQ(last.value(QStringLiteral("kind")).toString(), QStringLiteral("unwritten_read"));
    EXPECT_FALSE(last.value(QStringLiteral("conflict")).toBool(true));
    // The last finding covers only position 200 and names a single row.
    EXPECT_EQ(last.value(QStringLiteral("positions")).toArray(), QJsonArray({200}));
    const QJsonObject row = last.value(QStringLiteral("rows")).toArray().at(0).toObject();
    EXPECT_EQ(row.value(QStringLiteral("kind")).toString(), QStringLiteral("transmit"));
    EXPECT_EQ(row.value(QStringLiteral("row")).toInt(), 2);
    EXPECT_EQ(row.value(QStringLiteral("byte")).toInt(), 1);

    // 0-3, 10-58, 100, 101 and 200; the disabled rows and Byte4 of a 3-byte frame add none.
    const QJsonArray positions = root.value(QStringLiteral("positions")).toArray();
    // 0-3 gives 4 positions, 10-58 gives 49, and 100, 101 and 200 give 3, so 56 entries.
    EXPECT_EQ(positions.size(), 4 + 49 + 3);
    // The list is in position order, so the 4 + 49 entries before it put position 100 at index 53.
    const QJsonObject p100 = positions[53].toObject();
    EXPECT_EQ(p100.value(QStringLiteral("position")).toInt(), 100);
    EXPECT_EQ(p100.value(QStringLiteral("writers")).toArray().at(0).toObject().value(QStringLiteral("kind")),
              QStringLiteral("downlink"));
    EXPECT_EQ(p100.value(QStringLiteral("readers")).toArray().at(0).toObject().value(QStringLiteral("kind")),
              QStringLiteral("transmit"));
}

// The configuration's CAN.dbc names the signals of a frame byte; one that
// cannot be read is a warning and changes nothing else.
TEST_F(Cli_Map, JsonNamesTheSignalsOfTheCanDatabase) {
    // ASSERT inside the lambda returns only from the lambda.
    const auto write_dbc = [this](const QByteArray& text) {
        QFile f(folder + QStringLiteral("/CAN.dbc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // In DBC syntax frame 385 (0x181) carries Speed starting at bit 7, 16 bits, Motorola order,
    // unsigned, scale 0.125, unit rpm; the test expects the byte at position 11 to hold the
    // signal's bits 0 to 7.
    write_dbc("BO_ 385 PDO1: 8 Drive\n SG_ Speed : 7|16@0+ (0.125,0) [0|0] \"rpm\" GW\n");
    const Run_Result r = Run_Map({QStringLiteral("--json"), folder});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QJsonArray positions = QJsonDocument::fromJson(r.out.toUtf8()).object()[u"positions"].toArray();
    QJsonArray at_11;
    for (const QJsonValue& p : positions)
        if (p.toObject()[u"position"].toInt() == 11) at_11 = p.toObject()[u"writers"].toArray();
    ASSERT_EQ(at_11.size(), 1);
    const QJsonObject speed = at_11[0].toObject()[u"signals"].toArray()[0].toObject();
    EXPECT_EQ(speed[u"name"].toString(), QStringLiteral("Speed"));
    EXPECT_EQ(speed[u"signal_low"].toInt(), 0);
    EXPECT_EQ(speed[u"signal_high"].toInt(), 7);
    EXPECT_EQ(speed[u"unit"].toString(), QStringLiteral("rpm"));

    write_dbc("BO_ 385 PDO1: 8 Drive\n SG_ Speed : 7|16@0+ (0.125,0) [0|0] \"rpm\n");
    const Run_Result unreadable = Run_Map({folder});
    EXPECT_EQ(unreadable.exit_code, 0);
    EXPECT_EQ(unreadable.out, Run_Map({folder}).out);
    // The warning appears exactly once, not once per position or frame.
    EXPECT_EQ(unreadable.err.count(QStringLiteral("CAN.dbc\", line 2: a signal reads")), 1)
        << unreadable.err.toStdString();
}

TEST_F(Cli_Map, SvgIsWellFormedAndDrawsEveryUse) {
    const QString svg = tmp.filePath(QStringLiteral("map.svg"));
    const Run_Result r = Run_Map({folder, QStringLiteral("--svg"), svg});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    // Each title element counts as one drawn cell, and its text is kept for the checks below.
    int cells = 0;
    QString root, root_namespace;
    QStringList titles;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The first start element is the root; its name and namespace are taken once.
        if (root.isEmpty()) {
            root = xml.name().toString();
            root_namespace = xml.namespaceUri().toString();
        }
        if (xml.name() == QLatin1String("title")) {
            ++cells;
            titles << xml.readElementText();
        }
    }
    // A parse error would end the loop early, so the counts are only trusted once it is ruled out.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_EQ(root_namespace, QStringLiteral("http://www.w3.org/2000/svg"));
    // Receive 3 + 8, uplink 4 + 49, downlink 2, transmit 3.
    EXPECT_EQ(cells, 11 + 53 + 2 + 3);
    // A cell title reads "position: rule kind, row, byte".
    EXPECT_TRUE(titles.contains(QStringLiteral("100: transmit frame row 1, Byte1")))
        << titles.join(u'|').toStdString();
    // Titled with the configuration's name, as the configurator exports it.
    ASSERT_TRUE(f.seek(0));
    EXPECT_TRUE(f.readAll().contains("Data Memory Map: Plant 1"));
}

TEST_F(Cli_Map, UsageAndInputErrorsExit2) {
    const QString unreachable = tmp.filePath(QStringLiteral("no/such/folder/map.svg"));
    // No arguments, two folders, --svg without a path, an unknown option, a missing folder and an
    // SVG path whose folder does not exist: each exits 2 with a message.
    const std::vector<QStringList> usage{{},
                                         {folder, folder},
                                         {folder, QStringLiteral("--svg")},
                                         {folder, QStringLiteral("--png")},
                                         {tmp.filePath(QStringLiteral("missing"))},
                                         {folder, QStringLiteral("--svg"), unreachable}};
    for (const QStringList& args : usage) {
        const Run_Result r = Run_Map(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // The unreachable SVG path is left absent: no folder on the way is made for it.
    EXPECT_FALSE(QFile::exists(unreachable));

    // An unclosed row element makes the transmit document malformed, which stops the map with exit
    // 2.
    Edit("CAN_Send_Frames.xml", "<Transmit_Frames>", "<Transmit_Frames><row");
    const Run_Result r = Run_Map({folder});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("The data memory map cannot be made"))) << r.err.toStdString();
}

} // namespace
} // namespace sw::test
