// The Software Options dialog: language pages, the language switch, the
// enabling rule, the check for a newer version and OK.
#include "common/input_limits.h"
#include "core/language_list.h"
#include "platform/curl_http_client.h"
#include "shell/soft_options_window.h"
#include "support/local_http_server.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"
#include "support/test_texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace sw::test {
namespace {

class Soft_Options : public ::testing::Test {
  protected:
    // Writes the English language file with the marker "E" and loads it, so each text reads as "E"
    // plus its entry number (Txt(300) is "E300"); a fatal failure here stops the test body from
    // running.
    void SetUp() override {
        Write_Marker_Language(ws, QStringLiteral("English"), QStringLiteral("E"));
        ASSERT_TRUE(Load_Language(ws.state.Lang, ws.state.Language_Dir, ws.state.Language_Name).Ok());
    }

    // Each extra file holds one line, which is enough for it to be listed. English is already
    // written by SetUp, so the page counts below are these names plus one.
    void Add_Languages(const QStringList& names) {
        for (const QString& n : names)
            ws.Write(QStringLiteral("LANGUAGE/") + n + QStringLiteral(".lng"), "STR300 = x\r\n");
    }

    // Assigning a new unique_ptr destroys any earlier dialog. A second Open therefore gives a
    // fresh dialog that reads the shared state again at its showing.
    TFSoftOptions& Open() {
        dialog = std::make_unique<TFSoftOptions>(ws.state, tp.platform);
        dialog->show();
        return *dialog;
    }

    // The check is non-fatal: a missing widget is reported with its object name, and null is still
    // returned to the caller.
    template <class T = QWidget> T* Find(const char* name) {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Names shown by the visible places, in place order.
    QStringList Shown_Languages() {
        // The six places are L_L1 to L_L6. Only visible labels count, so the empty places of a
        // partly filled page are skipped.
        QStringList shown;
        for (int i = 1; i <= 6; ++i) {
            auto* name = Find<QLabel>(("L_L" + std::to_string(i)).c_str());
            if (name->isVisible()) shown << name->text();
        }
        return shown;
    }

    // Builds the expected page line from entries 305 and 306. With the English marker, page 1 of 2
    // gives "E3051E3062".
    QString Page_Line(int page, int pages) const {
        return ws.state.Txt(305) + QString::number(page) + ws.state.Txt(306) + QString::number(pages);
    }

    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFSoftOptions> dialog;
};

// With only English loaded, the language page is current and texts come straight from the marker
// file.
TEST_F(Soft_Options, SizeTitlesAndPages) {
    TFSoftOptions& d = Open();
    EXPECT_EQ(d.size(), QSize(509, 373));
    EXPECT_EQ(d.maximumSize(), d.size()); // it may shrink on a small screen
    EXPECT_EQ(d.windowTitle(), QStringLiteral("E300"));
    EXPECT_EQ(Find<QLabel>("L_SW_Code")->text(), QStringLiteral("SW52L07"));
    EXPECT_EQ(Find<QLabel>("L_SW_Desc")->text(), QStringLiteral("E301"));
    auto* pages = Find<QTabWidget>("PC_Options");
    EXPECT_EQ(pages->currentWidget(), Find("TS_Language"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("E302"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("E303"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("E319"));
    EXPECT_EQ(Find<QLabel>("L_Sel_Lang")->text(), QStringLiteral("E304English"));
    // Each button's object name is paired with the text entry it must show.
    const std::pair<const char*, int> captions[] = {
        {"Btn_Prev", 307},
        {"Btn_Next", 308},
        {"CB_En_Con", 309},
        {"CB_Update", 310},
        {"Btn_Check_Update", 311},
        {"CB_Soft_Set_Jump_Table", 320},
        {"CB_DoubleClick_Auto_Size", 321},
        {"Btn_OK", 312},
        {"Btn_Cancel", 313},
    };
    for (const auto& [name, entry] : captions)
        EXPECT_EQ(Find<QAbstractButton>(name)->text(), ws.state.Txt(entry)) << name;
    // isVisibleTo checks the notice against the dialog, so it stays hidden until a check for a
    // newer version has run.
    EXPECT_FALSE(Find<QLabel>("LL_Check_Update")->isVisibleTo(&d));
}

// Texts changed while the window is hidden are fitted at its next showing.
TEST_F(Soft_Options, TextsChangedWhileHiddenFitAtTheNextShowing) {
    // The window is hidden before the texts change, so Set_Lang runs while nothing is shown.
    TFSoftOptions& d = Open();
    d.hide();
    // Both new texts are longer than the marker texts. The size checks below only pass if the
    // widgets are refitted when the window is shown again.
    ws.state.Lang.Apply_Lines(QStringLiteral("STR301=Settings of the configurator and of its connection\n"
                                             "STR309=Enable the connection to the internet\n"));
    d.Set_Lang();
    d.show();
    for (const char* name : {"L_SW_Desc", "CB_En_Con"}) {
        QWidget* w = Find(name);
        EXPECT_EQ(w->size(), w->sizeHint()) << name;
    }
}

TEST_F(Soft_Options, SevenLanguagesMakeTwoPages) {
    // Six added files plus English make seven languages. Six places per page gives two pages, with
    // one language on the second.
    Add_Languages({"Deutsch", "italiano", "Français", "Español", "Nederlands", "Polski"}); // and English
    TFSoftOptions& d = Open();
    // Sorting ignores case, so the lowercase "italiano" falls between "Français" and "Nederlands".
    EXPECT_EQ(Shown_Languages(),
              (QStringList{"Deutsch", "English", "Español", "Français", "italiano", "Nederlands"}));
    EXPECT_EQ(Find<QLabel>("L_Page_Lang")->text(), Page_Line(1, 2));
    EXPECT_FALSE(Find<QPushButton>("Btn_Prev")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Btn_Next")->isVisible());

    // Moving to the last page hides Next and shows Prev. Moving back to page 1 reverses both.
    QTest::mouseClick(Find<QPushButton>("Btn_Next"), Qt::LeftButton);
    EXPECT_EQ(d.Show_Page(), 2);
    EXPECT_EQ(Shown_Languages(), QStringList{QStringLiteral("Polski")});
    EXPECT_EQ(Find<QLabel>("L_Page_Lang")->text(), Page_Line(2, 2));
    EXPECT_TRUE(Find<QPushButton>("Btn_Prev")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Btn_Next")->isVisible());

    QTest::mouseClick(Find<QPushButton>("Btn_Prev"), Qt::LeftButton);
    EXPECT_EQ(d.Show_Page(), 1);
    EXPECT_EQ(Shown_Languages().size(), 6);
}

TEST_F(Soft_Options, SixLanguagesMakeOnePage) {
    // Five added files plus English fill exactly six places. This is the boundary at which no
    // second page and no Next button appear.
    Add_Languages({"A", "B", "C", "D", "F"});
    Open();
    EXPECT_EQ(Shown_Languages().size(), 6);
    EXPECT_EQ(Find<QLabel>("L_Page_Lang")->text(), Page_Line(1, 1));
    EXPECT_FALSE(Find<QPushButton>("Btn_Prev")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Btn_Next")->isVisible());
}

// Removing the only language file leaves the directory empty.
TEST_F(Soft_Options, NoLanguagesSayNoLanguageFilesAndDisableTheButtons) {
    QFile::remove(ws.File(QStringLiteral("LANGUAGE/English.lng")));
    TFSoftOptions& d = Open();
    EXPECT_TRUE(Shown_Languages().isEmpty());
    EXPECT_EQ(Find<QLabel>("L_Page_Lang")->text(), ws.state.Txt(10640));
    // Pins entry 10640 to its English wording, so the label check above cannot pass on a marker
    // text.
    EXPECT_EQ(ws.state.Txt(10640), QStringLiteral("No language files"));
    EXPECT_FALSE(Find<QPushButton>("Btn_Next")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Btn_Prev")->isEnabled());
    // A click on a disabled button does nothing, so the page stays at 1 and no names appear.
    QTest::mouseClick(Find<QPushButton>("Btn_Next"), Qt::LeftButton);
    EXPECT_EQ(d.Show_Page(), 1);
    EXPECT_TRUE(Shown_Languages().isEmpty());
}

// Only a plain directory listing is involved here; no dialog is created.
TEST(Language_Files, OnlyPlainWritableLngFilesSortedWithoutRegardToCase) {
    Temp_Workspace ws;
    const QString dir = ws.state.Language_Dir;
    for (const char* name :
         {"beta.lng", "Alpha.lng", "gamma.LNG", ".hidden.lng", "ReadOnly.lng", "notes.txt", "Lng"})
        ws.Write(QStringLiteral("LANGUAGE/") + QString::fromLatin1(name), "STR1 = x\r\n");
    // Owner and group may read but not write, so this file must be left out.
    QFile::setPermissions(QDir(dir).filePath(QStringLiteral("ReadOnly.lng")),
                          QFile::ReadOwner | QFile::ReadGroup);
    // A directory and a symbolic link both carry the .lng suffix, yet neither is in the expected
    // list.
    QDir(dir).mkdir(QStringLiteral("Folder.lng"));
    QFile::link(QDir(dir).filePath(QStringLiteral("beta.lng")),
                QDir(dir).filePath(QStringLiteral("Link.lng")));

    // gamma.LNG is left out: the language "gamma" would be loaded from gamma.lng.
    EXPECT_EQ(List_Language_Files(dir), (QStringList{".hidden.lng", "Alpha.lng", "beta.lng"}));
    // A directory that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(List_Language_Files(ws.File(QStringLiteral("missing"))).isEmpty());
}

// A flag picture is read only when it is an ordinary file within its limit;
// otherwise the default flag stands in.
TEST(Language_Files, FlagPictureOverItsLimitCountsAsMissing) {
    Temp_Workspace ws;
    const QString dir = ws.state.Language_Dir;
    // The default flag only needs to exist, since the check compares paths rather than pictures.
    const QString fallback = ws.Write(QStringLiteral("LANGUAGE/DefaultFlag.bmp"), "BM");
    QFile big(ws.Write(QStringLiteral("LANGUAGE/Deutsch.bmp"), "BM"));
    // One byte over the limit sends the lookup to the default flag. Exactly at the limit, the
    // file's own path is returned.
    ASSERT_TRUE(big.resize(Max_Picture_Bytes + 1));
    EXPECT_EQ(Flag_Picture(dir, QStringLiteral("Deutsch")), fallback);
    ASSERT_TRUE(big.resize(Max_Picture_Bytes));
    EXPECT_EQ(Flag_Picture(dir, QStringLiteral("Deutsch")), big.fileName());
}

TEST_F(Soft_Options, FlagPicturesFallBackToTheDefaultFlag) {
    // Sorted, the places hold Deutsch, English and Italiano. Only Italiano has a flag of its own,
    // and no default flag exists yet.
    Add_Languages({"Italiano", "Deutsch"});
    QImage flag(8, 8, QImage::Format_RGB32);
    flag.fill(Qt::green);
    ASSERT_TRUE(flag.save(ws.File(QStringLiteral("LANGUAGE/Italiano.bmp")), "BMP"));
    Open(); // Deutsch, English, Italiano
    // With neither its own nor a default flag, place 1 hides its picture but still shows its name.
    EXPECT_FALSE(Find<QLabel>("I_L1")->isVisible());
    EXPECT_TRUE(Find<QLabel>("L_L1")->isVisible());
    EXPECT_TRUE(Find<QLabel>("I_L3")->isVisible());

    // The default flag is written only after the first showing. The hide and show below prove that
    // pictures are read again at each showing.
    flag.fill(Qt::gray);
    ASSERT_TRUE(flag.save(ws.File(QStringLiteral("LANGUAGE/DefaultFlag.bmp")), "BMP"));
    dialog->hide();
    dialog->show();
    EXPECT_TRUE(Find<QLabel>("I_L1")->isVisible());
    // The gray pixel shows the default flag stands in for Deutsch, while Italiano keeps its own
    // green flag.
    EXPECT_EQ(Find<QLabel>("I_L1")->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));
    EXPECT_EQ(Find<QLabel>("I_L3")->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
    // The picture label is 48 by 48 although the saved flag is 8 by 8.
    EXPECT_EQ(Find<QLabel>("I_L1")->size(), QSize(48, 48));
}

TEST_F(Soft_Options, LanguageChosenWithYesLoadsItButOnlyOkMakesItPermanent) {
    // The Italian file uses the marker "I", so each of its texts is easy to tell apart from the
    // English ones.
    ws.Write(QStringLiteral("LANGUAGE/Italiano.lng"), Marker_Language(QStringLiteral("I"), 0, 399));
    TFSoftOptions& d = Open();
    int switches = 0;
    // The hook counts the switches and refreshes the dialog's own texts, as the window would after
    // a language change.
    d.Change_Language = [&] {
        ++switches;
        d.Set_Lang();
    };

    // The answer "no" is queued for the question. The question is built from entries 316, 317 and
    // 318 around the current and chosen names.
    tp.messages.answers = {false};
    QTest::mouseClick(Find<QLabel>("L_L2"), Qt::LeftButton);
    EXPECT_EQ(tp.messages.Texts(), QStringList{QStringLiteral("E316EnglishE317ItalianoE318")});
    EXPECT_EQ(switches, 0);
    // After "no", the hook has not run and the loaded texts are still English.
    EXPECT_EQ(ws.state.Txt(300), QStringLiteral("E300"));

    tp.messages.answers = {true};
    QTest::mouseClick(Find<QLabel>("L_L2"), Qt::LeftButton);
    // After "yes", the texts are switched, but the shared language name stays English until OK.
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(d.Language_In_Use(), QStringLiteral("Italiano"));
    EXPECT_EQ(ws.state.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("I300"));
    EXPECT_EQ(Find<QLabel>("L_Sel_Lang")->text(), QStringLiteral("I304Italiano"));
    // Two languages fill one page, so the line is "I305" plus 1, then "I306" plus 1.
    EXPECT_EQ(Find<QLabel>("L_Page_Lang")->text(), QStringLiteral("I3051I3061"));

    QTest::mouseClick(Find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ws.state.Language_Name, QStringLiteral("Italiano"));
}

TEST_F(Soft_Options, LanguageFileGoneBeforeTheClickFallsBackToEnglish) {
    Add_Languages({"Italiano"});
    TFSoftOptions& d = Open();
    // The file is removed after the list was built, so place 2 still shows Italiano.
    QFile::remove(ws.File(QStringLiteral("LANGUAGE/Italiano.lng")));
    QTest::mouseClick(Find<QLabel>("L_L2"), Qt::LeftButton);
    // The chosen name is kept, but the loaded texts stay English because nothing could be read.
    EXPECT_EQ(d.Language_In_Use(), QStringLiteral("Italiano"));
    EXPECT_EQ(ws.state.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(ws.state.Txt(300), QStringLiteral("E300"));
}

TEST_F(Soft_Options, EnablingRule) {
    Open();
    auto* internet = Find<QCheckBox>("CB_En_Con");
    auto* update = Find<QCheckBox>("CB_Update");
    auto* check = Find<QPushButton>("Btn_Check_Update");
    // In each row, the update tick needs the internet tick, and the check button needs both ticks.
    const struct {
        bool internet, update, update_available, check_available;
    } cases[] = {{false, false, false, false},
                 {false, true, false, false},
                 {true, false, true, false},
                 {true, true, true, true}};
    for (const auto& c : cases) {
        // Re-enabling before each row makes each expectation depend only on Update_CheckBox, not
        // on the row before it.
        update->setEnabled(true);
        update->setChecked(c.update);
        internet->setChecked(c.internet);
        dialog->Update_CheckBox();
        EXPECT_EQ(update->isEnabled(), c.update_available) << c.internet << c.update;
        EXPECT_EQ(check->isEnabled(), c.check_available) << c.internet << c.update;
        // Disabling the update box never clears its tick.
        EXPECT_EQ(update->isChecked(), c.update) << "the tick stays while unavailable";
    }
}

TEST_F(Soft_Options, ShowStartsFromTheSharedStateAndOkCopiesTheTicks) {
    // The dialog reads these flags when it is shown, not at any later point.
    ws.state.Internet_Enabled = false;
    ws.state.Update_Check_Enabled = true;
    ws.state.Jump_Field_Enabled = true;
    TFSoftOptions& d = Open();
    EXPECT_FALSE(Find<QCheckBox>("CB_En_Con")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CB_Update")->isChecked());
    // The update box is ticked but disabled because the internet box is not ticked.
    EXPECT_FALSE(Find<QCheckBox>("CB_Update")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Btn_Check_Update")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("CB_Soft_Set_Jump_Table")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CB_DoubleClick_Auto_Size")->isChecked());

    // Each click flips one tick, so OK must store jump-table off and auto-size on.
    QTest::mouseClick(Find<QCheckBox>("CB_DoubleClick_Auto_Size"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("CB_Soft_Set_Jump_Table"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(ws.state.Internet_Enabled);
    // OK copies all four ticks, including the update tick whose box is disabled.
    EXPECT_TRUE(ws.state.Update_Check_Enabled); // copied although unavailable
    EXPECT_FALSE(ws.state.Jump_Field_Enabled);
    EXPECT_TRUE(ws.state.Auto_Size_Enabled);
}

// Empty stands for Ethernet_Update.exe beside the configurator, shown as the
// field's placeholder; Browse fills the field, OK alone keeps it.
TEST_F(Soft_Options, UpdaterFieldShowsTheDefaultBrowsesAndOkKeepsIt) {
    // An empty updater program stands for the default path.
    ws.state.Updater_Program.clear();
    TFSoftOptions& d = Open();
    Find<QTabWidget>("PC_Options")->setCurrentWidget(Find("TS_Soft_Settings"));
    auto* field = Find<QLineEdit>("E_Updater");
    EXPECT_TRUE(field->text().isEmpty());
    // The default path is Ethernet_Update.exe in the workspace directory.
    EXPECT_EQ(field->placeholderText(), ws.File(QStringLiteral("Ethernet_Update.exe")));

    QStringList asked;
    // The first call returns a path; the second returns empty, which acts as a cancelled choice.
    d.Choose_Updater = [&](const QString& current) {
        asked << current;
        return asked.size() == 1 ? QStringLiteral("/opt/vendor/Ethernet_Update.exe") : QString();
    };
    QTest::mouseClick(Find<QPushButton>("Btn_Updater_Browse"), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("/opt/vendor/Ethernet_Update.exe"));
    QTest::mouseClick(Find<QPushButton>("Btn_Updater_Browse"), Qt::LeftButton); // cancelled: unchanged
    EXPECT_EQ(field->text(), QStringLiteral("/opt/vendor/Ethernet_Update.exe"));
    // The hook receives the placeholder while the field is empty, and the field's text once it has
    // one.
    EXPECT_EQ(asked, QStringList({ws.File(QStringLiteral("Ethernet_Update.exe")),
                                  QStringLiteral("/opt/vendor/Ethernet_Update.exe")}));
    EXPECT_TRUE(ws.state.Updater_Program.isEmpty()) << "only OK keeps it";

    QTest::mouseClick(Find<QPushButton>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(ws.state.Updater_Program, QStringLiteral("/opt/vendor/Ethernet_Update.exe"));

    // Shown again from the shared state; cleared, it is the default again.
    Open();
    EXPECT_EQ(Find<QLineEdit>("E_Updater")->text(), QStringLiteral("/opt/vendor/Ethernet_Update.exe"));
    Find<QLineEdit>("E_Updater")->clear();
    QTest::mouseClick(Find<QPushButton>("Btn_OK"), Qt::LeftButton);
    // A cleared field is stored as empty, which means the default again.
    EXPECT_TRUE(ws.state.Updater_Program.isEmpty());
}

TEST_F(Soft_Options, CancelKeepsTheSharedState) {
    TFSoftOptions& d = Open();
    // The click ticks the box in the dialog only. After Cancel the shared flag is still false and
    // the result is Rejected.
    QTest::mouseClick(Find<QCheckBox>("CB_En_Con"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(ws.state.Internet_Enabled);
}

TEST_F(Soft_Options, CheckNowAgainstAServerOnLoopback) {
    Curl_Http_Client curl;
    // Only the HTTP client is real; messages, echo, runner and URLs still go to the test platform.
    Platform real_http{tp.messages, curl, tp.echo, tp.runner, tp.urls};
    dialog = std::make_unique<TFSoftOptions>(ws.state, real_http);
    dialog->show();
    Find<QTabWidget>("PC_Options")->setCurrentWidget(Find("TS_Con_Options"));
    auto* notice = Find<QLabel>("LL_Check_Update");

    {
        // The server's scope ends before the notice is checked, so the notice must already have
        // been set when the click returned.
        Local_Http_Server server(Local_Http_Server::Reply(200, "ver. 1.003"));
        dialog->Maker_Base = server.Base_Url();
        dialog->Btn_Check_UpdateClick();
        // The request is HTTP/1.0 and names the software code SW52L07 in its query.
        EXPECT_TRUE(
            server.Request().startsWith("GET /home/download/GetversionSW.asp?nomesw=SW52L07 HTTP/1.0"));
    }
    EXPECT_TRUE(notice->isVisible());
    // A successful reply gives a rich-text link to the download page, carrying text E314.
    EXPECT_EQ(notice->textFormat(), Qt::RichText);
    const QString target = dialog->Maker_Base + QStringLiteral("/Home/download/download.asp#HD52L07");
    EXPECT_TRUE(notice->text().contains(QStringLiteral("href=\"") + target + QStringLiteral("\">E314<")))
        << notice->text().toStdString();
    // Activating the link is passed to the URL opener exactly once.
    emit notice->linkActivated(target);
    ASSERT_EQ(tp.urls.opened.size(), 1u);
    EXPECT_EQ(tp.urls.opened[0], QUrl(target));

    // Connecting to a closed port fails. The notice then shows entry E315 as plain text, with no
    // link.
    dialog->Maker_Base = Closed_Port_Url();
    dialog->Btn_Check_UpdateClick();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice->text(), QStringLiteral("E315"));

    // Every showing starts without a result.
    dialog->hide();
    dialog->show();
    EXPECT_FALSE(notice->isVisibleTo(dialog.get()));
}

} // namespace
} // namespace sw::test
