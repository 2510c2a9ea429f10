// Provision from List: the preview of a device list with its checks, and the
// configurations made from it.
#include "fleet/provision_window.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace sw::test {
namespace {

// SetUp copies the four template documents of "plant" from the test data into the workspace, sets
// the default language, selects that template and shows the window. Members are built in
// declaration order, so ws and tp exist before w, which takes ws.state and tp.platform.
class Provision_Window : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.state.Lang.Set_Default_Lang();
        for (const char* name :
             {"ParGen.xml", "LoRaWAN_SetAccess.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"})
            ws.Write(QStringLiteral("PROJECTS/plant/") + QLatin1String(name),
                     Test_Data(QStringLiteral("cli/plant/") + QLatin1String(name)));
        w.Set_Template(QStringLiteral("plant"));
        w.show();
    }
    // Each call rewrites the same devices.csv and loads it again, replacing the previous preview.
    void Load(const QByteArray& text) { w.Load_List(ws.Write(QStringLiteral("devices.csv"), text)); }
    // These helpers find widgets by object name and dereference the result unchecked, so a renamed
    // widget crashes the test instead of failing a check.
    QString Summary() { return w.findChild<QLabel*>(QStringLiteral("L_Summary"))->text(); }
    QPushButton* Make() { return w.findChild<QPushButton*>(QStringLiteral("Btn_Make")); }
    QString Cell(int row, int column) { return w.Model().index(row, column).data().toString(); }
    QStringList Headers() {
        QStringList headers;
        for (int c = 0; c < w.Model().columnCount(); ++c)
            headers << w.Model().headerData(c, Qt::Horizontal).toString();
        return headers;
    }

    Temp_Workspace ws;
    Test_Platform tp;
    TFProvision w{ws.state, tp.platform};
};

// Each row with what its check found; keys are not shown; a refused row
// keeps Make off, a warning only under "Refuse rows with warnings".
TEST_F(Provision_Window, PreviewShowsEachRowsCheckAndMakesOnlyAListItCanMake) {
    // Fatal mode makes any model inconsistency during the reloads below stop the test; the
    // const_cast is needed because Model() returns a const reference.
    QAbstractItemModelTester tester(const_cast<QStandardItemModel*>(&w.Model()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(Make()->isEnabled());
    EXPECT_TRUE(Summary().startsWith(QStringLiteral("Choose a device list"))) << Summary().toStdString();
    EXPECT_EQ(w.focusWidget(), w.findChild<QPushButton*>(QStringLiteral("Btn_Choose")));

    Load("name;dev_addr;app_s_key;ip\n"
         "G1;26011B01;00112233445566778899AABBCCDDEEFF;10.1.0.2\n"
         "plant;26011B02;;10.1.0.3\n"
         "G3;26011B01;;10.1.0.300\n");
    EXPECT_EQ(Headers(),
              (QStringList{QStringLiteral("Line"), QStringLiteral("name"), QStringLiteral("dev_addr"),
                           QStringLiteral("app_s_key"), QStringLiteral("ip"), QStringLiteral("Check")}));
    ASSERT_EQ(w.Model().rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("2"));
    // The key cell shows eight U+2022 bullets in place of its value.
    EXPECT_EQ(Cell(0, 3), QString(8, QChar(0x2022)));
    EXPECT_EQ(Cell(0, 5), QStringLiteral("ok"));
    EXPECT_TRUE(Cell(1, 5).contains(QStringLiteral("already exists"))) << Cell(1, 5).toStdString();
    EXPECT_TRUE(Cell(2, 5).contains(QStringLiteral("also that of line 2"))) << Cell(2, 5).toStdString();
    EXPECT_TRUE(Cell(2, 5).contains(QStringLiteral("not an IPv4 address"))) << Cell(2, 5).toStdString();
    EXPECT_TRUE(Summary().contains(QStringLiteral("2 of its 3 rows"))) << Summary().toStdString();
    EXPECT_FALSE(Make()->isEnabled());
    // The first refused row is current, its findings whole below the table.
    auto* detail = w.findChild<QLabel*>(QStringLiteral("L_Detail"));
    EXPECT_TRUE(detail->text().startsWith(QStringLiteral("A configuration named \"plant\" already exists.")))
        << detail->text().toStdString();
    // Making the third row current shows its two findings in the detail label, one per line, hence
    // exactly one newline.
    w.findChild<QTableView*>(QStringLiteral("TV_Rows"))->setCurrentIndex(w.Model().index(2, 0));
    EXPECT_EQ(detail->text().count(u'\n'), 1) << detail->text().toStdString();

    Load("name,nwk_s_key\nshort key,0011\n");
    // With columns Line, name, nwk_s_key and Check, index 3 is now Check; a short key only warns,
    // so Make stays on until the strict box is ticked.
    EXPECT_TRUE(Cell(0, 3).startsWith(QStringLiteral("warning: "))) << Cell(0, 3).toStdString();
    EXPECT_TRUE(Make()->isEnabled());
    w.findChild<QCheckBox*>(QStringLiteral("CB_Strict"))->setChecked(true);
    EXPECT_FALSE(Make()->isEnabled());
    EXPECT_TRUE(Summary().contains(QStringLiteral("1 of its 1 rows"))) << Summary().toStdString();

    // An unknown column refuses the whole list: no rows are shown and Make stays off.
    Load("name,serial\nx,1\n");
    EXPECT_EQ(w.Model().rowCount(), 0);
    EXPECT_TRUE(Summary().contains(QStringLiteral("unknown column \"serial\""))) << Summary().toStdString();
    EXPECT_FALSE(Make()->isEnabled());
}

// Make: the configurations in PROJECTS with the images a build gives, each
// row's build in the table; a name that came meanwhile refuses the list.
TEST_F(Provision_Window, MakesTheConfigurationsAndShowsTheirBuilds) {
    Load("name,dev_addr,ip\nG1,26011B01,10.1.0.2\nG2,26011B02,10.1.0.3\n");
    ASSERT_TRUE(Make()->isEnabled());
    // Made after the check and before Make, "g2" counts as taken for G2, so the list is refused at
    // Make time and G1 is not left behind.
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/g2")));
    QTest::mouseClick(Make(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("PROJECTS/G1"))));
    EXPECT_TRUE(Summary().contains(QStringLiteral("1 of its 2 rows"))) << Summary().toStdString();
    QDir(ws.File(QStringLiteral("PROJECTS/g2"))).removeRecursively();

    // After the clash is removed, loading again repeats the checks so Make is enabled again.
    Load("name,dev_addr,ip\nG1,26011B01,10.1.0.2\nG2,26011B02,10.1.0.3\n");
    QTest::mouseClick(Make(), Qt::LeftButton);
    EXPECT_EQ(Summary(), QStringLiteral("Made 2 configurations from \"plant\"."));
    for (const char* name : {"G1", "G2"}) {
        const QString bin = QStringLiteral("PROJECTS/") + QLatin1String(name) + QStringLiteral("/bin/");
        EXPECT_EQ(ws.Read(bin + QStringLiteral("bank1.bin")).size(), 2048) << name;
        EXPECT_EQ(ws.Read(bin + QStringLiteral("bank2.bin")).size(), 40960) << name;
    }
    EXPECT_TRUE(ws.Read(QStringLiteral("PROJECTS/G2/ParGen.xml")).contains("<Ethernet_IP4>3</Ethernet_IP4>"));
    // Column 4, the Check column for this list, shows each row's build result after Make.
    EXPECT_EQ(Cell(0, 4), QStringLiteral("built"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("built"));
    // Made once: not again.
    EXPECT_FALSE(Make()->isEnabled());
    // No message went to the platform's log during the run.
    EXPECT_TRUE(tp.messages.log.empty());
}

} // namespace
} // namespace sw::test
