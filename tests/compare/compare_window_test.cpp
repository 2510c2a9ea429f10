// The Compare window: the comparison as a table, over a model.
#include "compare/compare_window.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Three configurations are written under PROJECTS. A and B hold the same plant files. C swaps one
// key and changes Mnemonic "Engine" to "Motor" wherever the files contain those texts.
TEST(Compare_Window, ShowsTheDifferencesWithTheChosenConfiguration) {
    Temp_Workspace ws;
    ws.state.Lang.Set_Default_Lang();
    for (const char* doc :
         {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "LoRaWAN_SetAccess.xml"}) {
        const QString name = QLatin1String(doc);
        const QByteArray text = Test_Data(QStringLiteral("cli/plant/") + name);
        ws.Write(QStringLiteral("PROJECTS/A/") + name, text);
        ws.Write(QStringLiteral("PROJECTS/B/") + name, text);
        QByteArray changed = text;
        changed.replace("000102030405060708090A0B0C0D0E0F", "0FC6D1207101BA3E6C3D096E4657EA9A");
        changed.replace("Mnemonic=\"Engine\"", "Mnemonic=\"Motor\"");
        ws.Write(QStringLiteral("PROJECTS/C/") + name, changed);
    }
    Test_Platform tp;
    TFCompare_Conf w(ws.state, tp.platform);
    // With Fatal mode the model tester checks the model's indexes and signals on every change
    // during the test. const_cast is needed because Model() is const.
    QAbstractItemModelTester tester(const_cast<Diff_Table_Model*>(&w.Model()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    w.Set_Configuration(QStringLiteral("A"));
    w.show();
    auto* other = w.findChild<QComboBox*>(QStringLiteral("CB_Other"));
    ASSERT_NE(other, nullptr);
    // Only the configurations other than A are offered (B and C), and B is chosen first.
    ASSERT_EQ(other->count(), 2); // the others only
    EXPECT_EQ(other->currentText(), QStringLiteral("B"));
    // A and B are equal, so the table has no rows and the label says so.
    EXPECT_EQ(w.Model().rowCount(), 0);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("L_Result"))->text(),
              QStringLiteral("The configurations are the same."));

    other->setCurrentIndex(1); // C
    const QAbstractItemModel& m = w.Model();
    // Columns 2 and 3 are headed with the names of the two configurations being compared.
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("C"));
    // The key (masked) and the Mnemonic of the uplink and receive rules 0 and 1.
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("Network Session Key"));
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("differs"));
    // While keys are hidden, the key row says "differs" and its value columns stay empty.
    EXPECT_TRUE(m.index(0, 3).data().toString().isEmpty());
    EXPECT_EQ(m.index(1, 0).data().toString().left(14), QStringLiteral("uplink rule 0,"));
    EXPECT_EQ(m.index(2, 2).data().toString(), QStringLiteral("Engine"));
    EXPECT_EQ(m.index(2, 3).data().toString(), QStringLiteral("Motor"));

    w.findChild<QCheckBox*>(QStringLiteral("CB_Show_Keys"))->setChecked(true);
    // Checking CB_Show_Keys makes the model give the key values themselves.
    EXPECT_EQ(m.index(0, 3).data().toString(), QStringLiteral("0FC6D1207101BA3E6C3D096E4657EA9A"));
    // Opened again, the keys are hidden again.
    w.Set_Configuration(QStringLiteral("C"));
    // Set_Configuration clears the check box, so keys are never shown for a newly opened
    // configuration.
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("CB_Show_Keys"))->isChecked());
}

} // namespace
} // namespace sw::test
