// The About dialog's fixed texts and its link to the maker's home page.
#include "shell/about_window.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sw::test {
namespace {

TEST(About, FixedTextsAndTheHomePageLink) {
    Temp_Workspace ws;
    Test_Platform tp;
    TFAbout about(ws.state, tp.platform);
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(about.size(), QSize(425, 170));
    EXPECT_EQ(about.maximumSize(), about.size()); // it may shrink on a small screen
    QStringList texts;
    for (const char* name : {"L_Tessera", "L_SW_Desc", "L_Code_Caption", "L_Code", "L_Version_Caption",
                             "L_Version", "L_Doc_Caption", "L_Doc", "Label4"})
        texts << about.findChild<QLabel*>(QString::fromLatin1(name))->text();
    EXPECT_EQ(texts, (QStringList{"Software Tessera ", "CAN / LoRaWAN - Converter",
                                  "Software Code : ", "SW52L07", "Version :", "1.000",
                                  "Document Code :", "MN52L07", QString::fromLatin1(Maker_Domain)}));

    // The workspace in use, whole in the hint when the line has to shorten it.
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("L_Workspace_Caption"))->text(),
              QStringLiteral("Workspace :"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("L_Workspace"))->toolTip(),
              QDir::toNativeSeparators(ws.Path()));
    const QRect line = about.findChild<QLabel*>(QStringLiteral("L_Workspace"))->geometry();
    EXPECT_LE(line.right(), about.width());

    const QUrl home(
        QStringLiteral("http://%1/HOME/default.asp?frompg=SW52L07").arg(QString::fromLatin1(Maker_Domain)));
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Label4")), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("I_Logo")), Qt::LeftButton);
    EXPECT_EQ(tp.urls.opened, (std::vector<QUrl>{home, home}));

    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);

    // The workspace caption follows a language switch at the next showing.
    ws.Write(QStringLiteral("LANGUAGE/Marker.lng"), "STR10601 = Arbeitsordner :\r\n");
    ws.state.Language_Name = QStringLiteral("Marker");
    ASSERT_TRUE(Load_Language(ws.state.Lang, ws.state.Language_Dir, ws.state.Language_Name).Ok());
    about.show();
    const QLabel* caption = about.findChild<QLabel*>(QStringLiteral("L_Workspace_Caption"));
    EXPECT_EQ(caption->text(), QStringLiteral("Arbeitsordner :"));
    EXPECT_EQ(caption->size(), caption->sizeHint()); // the whole new text shows
}

} // namespace
} // namespace sw::test
