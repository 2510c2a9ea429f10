// diff as a script runs it: exit codes, masked keys, JSON.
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

// Each test runs the diff command on two copies of the plant fixture and edits one copy's XML in
// place. It then checks that the exit code is 0 for the same, 1 for different and 2 for
// unreadable, and checks both the text and the JSON output. Copy_Plant builds a named folder under
// the temporary directory holding the four fixture files, and Replace_In changes bytes inside one
// of them. The key values are masked in both outputs unless --show-keys is given.
QString Copy_Plant(const QTemporaryDir& tmp, const QString& name) {
    const QString folder = tmp.filePath(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    for (const char* doc :
         {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"})
        EXPECT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/") + QLatin1String(doc)),
                                folder + u'/' + QLatin1String(doc)));
    return folder;
}

void Replace_In(const QString& path, const QByteArray& from, const QByteArray& to) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray text = f.readAll();
    // Asserting the text is present makes a changed fixture fail here, and not later as a puzzling
    // diff; a fatal failure returns only from this helper.
    ASSERT_TRUE(text.contains(from));
    text.replace(from, to);
    // The read left the position at the end, so the file is truncated and rewound before the new
    // text is written.
    ASSERT_TRUE(f.resize(0));
    ASSERT_TRUE(f.seek(0));
    f.write(text);
}

TEST(Cli_Diff, ExitCodeSaysSameDifferentOrUnreadable) {
    QTemporaryDir tmp;
    const QString a = Copy_Plant(tmp, QStringLiteral("A"));
    const QString b = Copy_Plant(tmp, QStringLiteral("B"));
    const Run_Result same = Run_Cli({QStringLiteral("diff"), a, b});
    EXPECT_EQ(same.exit_code, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QStringLiteral("The configurations are the same.\n"));

    Replace_In(b + QStringLiteral("/ParGen.xml"), "2B7E151628AED2A6ABF7158809CF4F3C",
               "00000000000000000000000000000000");
    Replace_In(b + QStringLiteral("/CAN_Rec_Frames.xml"), "COBID=\"256\"", "COBID=\"257\"");
    const Run_Result differ = Run_Cli({QStringLiteral("diff"), a, b});
    EXPECT_EQ(differ.exit_code, 1) << differ.err.toStdString();
    // The changed key is reported only as "differs", and the CobID edit appears as receive rule 2
    // with its old and new values.
    EXPECT_EQ(differ.out, QStringLiteral("Application Session Key: differs\n"
                                         "receive rule 2: CobID 256 → 257\n"));
    const Run_Result shown = Run_Cli({QStringLiteral("diff"), QStringLiteral("--show-keys"), a, b});
    // With --show-keys, the old and new key values are printed.
    EXPECT_TRUE(shown.out.contains(QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C → 0000")));

    // JSON: the key's values only when asked for.
    const Run_Result json = Run_Cli({QStringLiteral("diff"), a, b, QStringLiteral("--json")});
    EXPECT_EQ(json.exit_code, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(o.value(QStringLiteral("same")).toBool());
    const QJsonObject key = o.value(QStringLiteral("parameters")).toArray().at(0).toObject();
    EXPECT_EQ(key.value(QStringLiteral("element")).toString(),
              QStringLiteral("LoRa_Application_Session_Key"));
    // Without --show-keys, the JSON entry for the key has no old value.
    EXPECT_FALSE(key.contains(QStringLiteral("old")));
    const QJsonObject rule = o.value(QStringLiteral("rules")).toArray().at(0).toObject();
    EXPECT_EQ(rule.value(QStringLiteral("table")).toString(), QStringLiteral("receive"));
    EXPECT_EQ(rule.value(QStringLiteral("rule")).toInt(), 2);
    EXPECT_EQ(rule.value(QStringLiteral("change")).toString(), QStringLiteral("changed"));

    const Run_Result missing = Run_Cli({QStringLiteral("diff"), a, tmp.filePath(QStringLiteral("none"))});
    // A folder that does not exist gives exit code 2, and the error names the path.
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none"))) << missing.err.toStdString();
    // Cutting the closing tag leaves ParGen.xml malformed, and the error names that file.
    Replace_In(b + QStringLiteral("/ParGen.xml"), "</Par_Gen>", "</Par");
    const Run_Result broken = Run_Cli({QStringLiteral("diff"), a, b});
    EXPECT_EQ(broken.exit_code, 2);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("ParGen.xml"))) << broken.err.toStdString();
}

} // namespace
} // namespace sw::test
