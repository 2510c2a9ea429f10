// The New Configuration and Open Configuration dialogs.
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "projects/project_archive.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"
#include "support/test_texts.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace sw::test {
namespace {

// Fixture for both dialogs: each test gets a fresh temporary workspace whose state the dialogs
// read and change, and a test platform whose message log records what the dialogs tell the user
// and whose answers list supplies the replies to their questions.
class Project_Windows : public ::testing::Test {
  protected:
    // The dialogs take their texts from ws.state.Lang, so the language is loaded before any dialog
    // is built; the ASSERT ends the test at once if loading fails, rather than letting every text
    // check fail after it.
    void SetUp() override {
        Write_Marker_Language(ws, QStringLiteral("English"), QStringLiteral("E"));
        ASSERT_TRUE(Load_Language(ws.state.Lang, ws.state.Language_Dir, ws.state.Language_Name).Ok());
    }
    // findChild searches all descendants, not only direct children; a widget that is missing is
    // reported as a failure that carries its object name.
    template <class T = QWidget> T* Find(QWidget* in, const char* name) {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Returns a sorted snapshot of paths, so two calls can be compared for equality: any file or
    // folder that is made, even a hidden one or one deep in a subfolder, makes the lists differ.
    // The name filters are wildcards, so a?b also matches any three-character name that starts
    // with a and ends with b.
    QStringList Tree() const {
        QStringList paths;
        // Beside the workspace only what a name climbing out of PROJECTS could
        // make: the rest of the temporary folder changes with other programs.
        QDirIterator it(QFileInfo(ws.Path()).path(), {QStringLiteral("x"), QStringLiteral("a?b")},
                        QDir::AllEntries | QDir::NoDotAndDotDot);
        while (it.hasNext())
            paths << it.next();
        QDirIterator inside(ws.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
        while (inside.hasNext())
            paths << inside.next();
        // Sorting removes any dependence on the order in which the two iterators return entries.
        paths.sort();
        return paths;
    }

    // Holds the files and the state that every dialog here is built on; File turns a path under
    // the workspace into the full path that the state's fields are compared with.
    Temp_Workspace ws;
    // tp.platform is handed to each dialog; tp.messages collects what the dialog shows and feeds
    // queued answers to its questions.
    Test_Platform tp;
};

TEST_F(Project_Windows, NewConfigurationLayoutAndTexts) {
    TFNew_Project d(ws.state, tp.platform);
    d.show();
    EXPECT_EQ(d.size(), QSize(331, 212));
    EXPECT_EQ(d.maximumSize(), d.size()); // it may shrink on a small screen
    // Every widget is looked up by object name, so renaming one in the dialog breaks the lookup as
    // well as the text check.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("E100"));
    EXPECT_EQ(Find<QLabel>(&d, "L_SW_Code")->text(), QStringLiteral("SW52L07"));
    EXPECT_EQ(Find<QLabel>(&d, "L_SW_Desc")->text(), QStringLiteral("E101"));
    EXPECT_EQ(Find<QLabel>(&d, "Label1")->text(), QStringLiteral("E102"));
    EXPECT_EQ(Find<QLineEdit>(&d, "E_New_Proj")->toolTip(), QStringLiteral("E108"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_OK")->text(), QStringLiteral("E103"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_OK")->toolTip(), QStringLiteral("E109"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_Cancel")->text(), QStringLiteral("E104"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_Cancel")->toolTip(), QStringLiteral("E110"));
    EXPECT_EQ(Find<QLabel>(&d, "L_Copy_From")->text(), QStringLiteral("Copy from:"));
}

// "Copy from" lists the configurations after an empty entry, which keeps the
// configuration without documents; a chosen one gives its documents and
// CAN database, not its images.
TEST_F(Project_Windows, NewConfigurationCanStartAsACopy) {
    const QString plant = ws.Make_Project(QStringLiteral("plant"));
    ws.Make_Project(QStringLiteral("Annex"));
    ws.Write(QStringLiteral("PROJECTS/plant/ParGen.xml"), "<Par_Gen/>");
    ws.Write(QStringLiteral("PROJECTS/plant/CAN.dbc"), "VERSION \"\"");
    ws.Write(QStringLiteral("PROJECTS/plant/bin/bank1.bin"), QByteArray(2048, 'x'));
    TFNew_Project d(ws.state, tp.platform);
    d.show();
    auto* from = Find<QComboBox>(&d, "CB_Copy_From");
    // Three items: the empty entry and the two configurations. The empty entry is chosen when the
    // dialog opens.
    ASSERT_EQ(from->count(), 3);
    EXPECT_EQ(from->itemText(0), QString());
    EXPECT_EQ(from->itemText(1), QStringLiteral("Annex"));
    EXPECT_EQ(from->currentIndex(), 0);

    QTest::keyClicks(Find<QLineEdit>(&d, "E_New_Proj"), QStringLiteral("Empty"));
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_OK"), Qt::LeftButton);
    // With the empty entry chosen, the new folder holds no files at all.
    EXPECT_TRUE(QDir(ws.File(QStringLiteral("PROJECTS/Empty"))).entryList(QDir::Files).isEmpty());

    // The same dialog object is shown again after accepting, so the combo pointer found above
    // stays valid.
    d.show();
    // findText chooses plant by its text rather than by its index, so this step does not depend on
    // the order of the list.
    from->setCurrentIndex(from->findText(QStringLiteral("plant")));
    QTest::keyClicks(Find<QLineEdit>(&d, "E_New_Proj"), QStringLiteral("Line 2"));
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_OK"), Qt::LeftButton);
    // No message of any kind appears, neither an error nor a question.
    EXPECT_TRUE(tp.messages.log.empty());
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Line 2"));
    EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/Line 2/ParGen.xml")), "<Par_Gen/>");
    EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/Line 2/CAN.dbc")), "VERSION \"\"");
    // The bin folder of the copy holds nothing, because images are not copied.
    EXPECT_TRUE(QDir(ws.File(QStringLiteral("PROJECTS/Line 2/bin"))).isEmpty());
    // The source image is still in place, so the source configuration is copied and left
    // unchanged.
    EXPECT_TRUE(QFileInfo::exists(plant + QStringLiteral("/bin/bank1.bin")));
}

TEST_F(Project_Windows, NewConfigurationRefusesBadNamesAndStaysOpen) {
    // This existing folder is the one the duplicate-name case runs into.
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Plant1")));
    TFNew_Project d(ws.state, tp.platform);
    d.show();
    auto* edit = Find<QLineEdit>(&d, "E_New_Proj");
    // Taken before the loop, so the final check covers all eight refused names together.
    const QStringList before = Tree();
    // An unsafe name is told with every character a name may not hold.
    const char* const Unsafe = "E105\nA configuration name cannot be \".\" or \"..\", nor hold a control "
                               "character or any of these characters: / \\ < > : \" | ? *";
    const struct {
        QString name;
        const char* message;
    } cases[] = {
        {QString(), "E107"},
        {QStringLiteral("Plant1"), "E106"},
        {QStringLiteral("a?b"), Unsafe},
        {QStringLiteral("../x"), Unsafe},
        {QStringLiteral(".."), Unsafe},
        {QStringLiteral("tab\there"), Unsafe},
        {QStringLiteral("  "), "E107"},
        {QString(256, u'n'),
         "The name is too long: a configuration name may take 255 bytes as a file name (255 "
         "letters A to Z, fewer for other letters); this one takes 256."},
    };
    // The cases give these results. A blank name or one of only spaces gives E107, and an existing
    // folder gives E106. Forbidden characters, a dot name, a climb out with ../ or a tab all give
    // the Unsafe text. 256 ASCII letters take 256 bytes, one over the 255 allowed, so that name
    // gives the length message.
    for (const auto& c : cases) {
        // Clearing the log for each case makes the size check count only the messages from this
        // click.
        tp.messages.Clear();
        edit->setText(c.name);
        QTest::mouseClick(Find<QPushButton>(&d, "Btn_OK"), Qt::LeftButton);
        ASSERT_EQ(tp.messages.log.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
        EXPECT_EQ(tp.messages.log[0].text, QString::fromLatin1(c.message)) << c.name.toStdString();
        // The dialog stays open with the typed name untouched, so the user can correct it.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(edit->text(), c.name);
    }
    // None of the refused names made a file or folder, either inside the workspace or beside it.
    EXPECT_EQ(Tree(), before);
    // No configuration became active and no document path was set.
    EXPECT_FALSE(ws.state.Project_Active());
    EXPECT_TRUE(ws.state.ParGen_File.isEmpty());
}

TEST_F(Project_Windows, NewConfigurationWithEnterMakesItActive) {
    TFNew_Project d(ws.state, tp.platform);
    d.show();
    auto* edit = Find<QLineEdit>(&d, "E_New_Proj");
    QTest::keyClicks(edit, QStringLiteral("Plant1"));
    // Return in the name field accepts the dialog just as the OK button does.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(tp.messages.log.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    // Making a configuration also makes its bin subfolder.
    EXPECT_TRUE(QFileInfo(ws.File(QStringLiteral("PROJECTS/Plant1/bin"))).isDir());
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Plant1"));
    // Both the configuration folder and the LoRaWAN access file path now point into the new
    // configuration.
    EXPECT_EQ(ws.state.Project_Dir, ws.File(QStringLiteral("PROJECTS/Plant1")));
    EXPECT_EQ(ws.state.LoRaWAN_Access_File, ws.File(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml")));

    // Every showing starts with an empty name.
    d.show();
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(Project_Windows, NewConfigurationCancelChangesNothing) {
    ws.Make_Project(QStringLiteral("Old"));
    TFNew_Project d(ws.state, tp.platform);
    d.show();
    QTest::keyClicks(Find<QLineEdit>(&d, "E_New_Proj"), QStringLiteral("Plant1"));
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel makes no folder, even though a valid name was typed.
    EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("PROJECTS/Plant1"))));
    // The configuration that was active before stays active.
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Old"));
}

TEST_F(Project_Windows, OpenConfigurationLayoutAndTexts) {
    TFOpenConf d(ws.state, tp.platform);
    d.show();
    EXPECT_EQ(d.size(), QSize(377, 351));
    EXPECT_NE(d.minimumSize(), d.maximumSize()) << "the dialog can be resized";
    EXPECT_EQ(d.windowTitle(), QStringLiteral("E200"));
    EXPECT_EQ(Find<QLabel>(&d, "L_SW_Code")->text(), QStringLiteral("SW52L07"));
    EXPECT_EQ(Find<QLabel>(&d, "L_SW_Desc")->text(), QStringLiteral("E201"));
    EXPECT_EQ(Find<QLabel>(&d, "Label1")->text(), QStringLiteral("E202"));
    EXPECT_EQ(Find<QListWidget>(&d, "ListBox1")->toolTip(), QStringLiteral("E205"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_OK")->text(), QStringLiteral("E203"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_OK")->toolTip(), QStringLiteral("E206"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_Cancel")->text(), QStringLiteral("E204"));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_Cancel")->toolTip(), QStringLiteral("E207"));

    // The list grows with the window; the buttons stay at the bottom right.
    auto* list = Find<QListWidget>(&d, "ListBox1");
    auto* ok = Find<QPushButton>(&d, "Btn_OK");
    const QSize list_before = list->size();
    // The height grows from 351 to 450, so the window is 99 pixels taller.
    d.resize(500, 450);
    // Lets the layout apply the new size before anything is measured.
    QApplication::processEvents();
    // The list takes all of the extra height: 99 more pixels, with none left for the space around
    // it.
    EXPECT_EQ(list->height(), list_before.height() + 99);
    // A right edge past 450 in a window 500 wide, and a top past 400 in one 450 high, keep the
    // buttons in the bottom right corner.
    EXPECT_GT(Find<QPushButton>(&d, "Btn_Cancel")->geometry().right(), 450);
    EXPECT_GT(ok->geometry().top(), 400);
}

TEST_F(Project_Windows, OpenConfigurationPreselectsTheActiveOneWithoutRegardToCase) {
    for (const char* folder : {"ALPHA", "plant1", "Zeta"})
        QDir().mkpath(ws.File(QStringLiteral("PROJECTS/") + folder));
    ws.state.Project_Name = QStringLiteral("Plant1");
    ws.state.Project_Dir =
        ws.File(QStringLiteral("PROJECTS/Plant1")); // as on a file system that ignores case
    TFOpenConf d(ws.state, tp.platform);
    d.show();
    auto* list = Find<QListWidget>(&d, "ListBox1");
    // Only the three folders are listed.
    ASSERT_EQ(list->count(), 3);
    ASSERT_NE(list->currentItem(), nullptr);
    // The active name Plant1 matches the folder plant1 only when case is ignored. The list keeps
    // the folder's own spelling, and Name_Conf returns that spelling.
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("plant1"));
    EXPECT_EQ(d.Name_Conf(), QStringLiteral("plant1"));

    // A click chooses another.
    const int zeta = d.SL().indexOf(QStringLiteral("Zeta"));
    QListWidgetItem* item = list->item(zeta);
    // The click goes to the viewport, where the list takes mouse events, at the centre of the
    // item's rectangle, just as a user's click would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_EQ(d.Name_Conf(), QStringLiteral("Zeta"));
}

TEST_F(Project_Windows, OpenConfigurationPrefersTheFolderWrittenExactlyAsTheActiveOne) {
    // On a file system that tells letter case apart both folders exist; whichever
    // the listing gives first, the active one is preselected.
    for (const char* folder : {"Plant1", "plant1"})
        QDir().mkpath(ws.File(QStringLiteral("PROJECTS/") + folder));
    // A fresh dialog is built for each spelling of the active name. With both folders present, the
    // one spelled exactly like Project_Name wins over the other case-insensitive match, in either
    // listing order.
    for (const char* active : {"plant1", "Plant1"}) {
        SCOPED_TRACE(active);
        ws.state.Project_Name = QString::fromLatin1(active);
        ws.state.Project_Dir = ws.File(QStringLiteral("PROJECTS/") + active);
        TFOpenConf d(ws.state, tp.platform);
        d.show();
        auto* list = Find<QListWidget>(&d, "ListBox1");
        ASSERT_EQ(list->count(), 2);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), ws.state.Project_Name);
        EXPECT_EQ(d.Name_Conf(), ws.state.Project_Name);
    }
}

TEST_F(Project_Windows, OpenConfigurationDoubleClickActsAsOk) {
    for (const char* folder : {"ALPHA", "Zeta"})
        QDir().mkpath(ws.File(QStringLiteral("PROJECTS/") + folder));
    TFOpenConf d(ws.state, tp.platform);
    d.show();
    auto* list = Find<QListWidget>(&d, "ListBox1");
    QListWidgetItem* item = list->item(d.SL().indexOf(QStringLiteral("Zeta")));
    const QPoint at = list->visualItemRect(item).center();
    // As a user double-clicks: press, release, then the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The double-click accepts and closes the dialog with the clicked name, with no press of OK.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Name_Conf(), QStringLiteral("Zeta"));
}

TEST_F(Project_Windows, OpenConfigurationWithoutAnActiveOnePreselectsTheFirstFolder) {
    for (const char* folder : {"ALPHA", "plant1", "Zeta"})
        QDir().mkpath(ws.File(QStringLiteral("PROJECTS/") + folder));
    // A plain file in PROJECTS is not a configuration, so only the three folders are listed.
    ws.Write(QStringLiteral("PROJECTS/readme.txt"), "not a configuration");
    TFOpenConf d(ws.state, tp.platform);
    d.show();
    auto* list = Find<QListWidget>(&d, "ListBox1");
    ASSERT_EQ(list->count(), 3);
    // With no active configuration the first row is chosen, and Name_Conf gives its name.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(d.Name_Conf(), d.SL().at(0));

    // A folder added by hand shows up at the next opening.
    d.hide();
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Added")));
    d.show();
    // The folders are read again at each showing, not once at construction: four is the three
    // earlier folders plus Added.
    EXPECT_EQ(list->count(), 4);
    EXPECT_TRUE(d.SL().contains(QStringLiteral("Added")));
}

TEST_F(Project_Windows, OpenConfigurationWithNoFoldersChoosesNothing) {
    TFOpenConf d(ws.state, tp.platform);
    d.show();
    EXPECT_EQ(Find<QListWidget>(&d, "ListBox1")->count(), 0);
    EXPECT_TRUE(d.Name_Conf().isEmpty());
    // OK still accepts with nothing in the list, so an accepted result alone does not mean a name
    // was chosen.
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.Name_Conf().isEmpty());
}

// Compare with…, Provision from List…, Export Configuration… and Import
// Configuration… act on the configuration chosen in the list.
TEST_F(Project_Windows, OpenConfigurationComparesExportsAndImportsTheChosenOne) {
    // Plant gets a ParGen.xml taken from the test data and two images. Other is an empty folder,
    // so the list offers more than one choice.
    ws.Write(QStringLiteral("PROJECTS/Plant/ParGen.xml"), Test_Data(QStringLiteral("cli/plant/ParGen.xml")));
    ws.Write(QStringLiteral("PROJECTS/Plant/bin/bank1.bin"), "1");
    ws.Write(QStringLiteral("PROJECTS/Plant/bin/bank2.bin"), "2");
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Other")));
    TFOpenConf d(ws.state, tp.platform);
    QString compared;
    // The opener takes over what Compare with… opens and records the name it is handed.
    d.Set_Compare_Opener([&compared](const QString& name) { compared = name; });
    d.show();
    auto* list = Find<QListWidget>(&d, "ListBox1");
    // The choice is made by row instead of by click; the index from SL() is that row.
    list->setCurrentRow(static_cast<int>(d.SL().indexOf(QStringLiteral("Plant"))));
    EXPECT_EQ(Find<QPushButton>(&d, "Btn_Compare")->text(), QStringLiteral("Compare with…"));
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Compare"), Qt::LeftButton);
    EXPECT_EQ(compared, QStringLiteral("Plant"));

    // Provision from List…: the configurations it made are listed at once,
    // and the template stays chosen.
    d.Set_Provision_Opener([this](const QString& name) {
        // The opener leaves a new folder named after the chosen one, so the test can see whether
        // the list is read again after the opener returns.
        QDir().mkpath(ws.File(QStringLiteral("PROJECTS/") + name + QStringLiteral(" 2")));
    });
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Provision"), Qt::LeftButton);
    EXPECT_TRUE(d.SL().contains(QStringLiteral("Plant 2")));
    // The list widget and SL() stay in step after the list is read again.
    EXPECT_EQ(list->count(), d.SL().size());
    EXPECT_EQ(d.Name_Conf(), QStringLiteral("Plant"));

    // Export: a name without an archive's ending becomes a tar.gz; the images
    // go in when the user says so.
    QTemporaryDir out;
    // The chooser returns a path with no ending, so the archive must appear at plant.tar.gz.
    d.Choose_Export_File = [&out](const QString&) { return out.filePath(QStringLiteral("plant")); };
    // The single queued true answers the question of whether the images go in.
    tp.messages.answers = {true};
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Export"), Qt::LeftButton);
    const QString archive = out.filePath(QStringLiteral("plant.tar.gz"));
    const Result<Configuration_Archive> written = Read_Configuration_Archive(archive);
    ASSERT_TRUE(written.Ok());
    // Three members: ParGen.xml and the two images bank1.bin and bank2.bin.
    EXPECT_EQ(written.Value().members.size(), 3u);

    // Import over the existing one: asked first; No leaves it as it is.
    ws.Write(QStringLiteral("PROJECTS/Plant/ParGen.xml"), "edited");
    d.Choose_Import_File = [&archive] { return archive; };
    // False answers the overwrite question with No, so the edited document stays as it is.
    tp.messages.answers = {false};
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Import"), Qt::LeftButton);
    EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/Plant/ParGen.xml")), QByteArray("edited"));
    // Yes replaces the folder's ParGen.xml with the archived copy, and the chosen name is still
    // Plant afterwards.
    tp.messages.answers = {true};
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Import"), Qt::LeftButton);
    EXPECT_EQ(ws.Read(QStringLiteral("PROJECTS/Plant/ParGen.xml")),
              Test_Data(QStringLiteral("cli/plant/ParGen.xml")));
    EXPECT_EQ(d.Name_Conf(), QStringLiteral("Plant"));
    // Questions may appear in the log, but none of the messages is an error.
    EXPECT_TRUE(tp.messages.log.empty() ||
                std::none_of(tp.messages.log.begin(), tp.messages.log.end(),
                             [](const Message& m) { return m.kind == Message::Kind::Error; }));

    // A file that is no archive of a configuration is said, and nothing made.
    const QStringList before = Tree();
    // The .zip ending does not make the file an archive: its bytes are plain text.
    const QString bad = out.filePath(QStringLiteral("bad.zip"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    f.close();
    d.Choose_Import_File = [&bad] { return bad; };
    tp.messages.Clear();
    QTest::mouseClick(Find<QPushButton>(&d, "Btn_Import"), Qt::LeftButton);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    // The error names the refused file.
    EXPECT_TRUE(tp.messages.Last().contains(QStringLiteral("bad.zip"))) << tp.messages.Last().toStdString();
    // The failed import made no file or folder.
    EXPECT_EQ(Tree(), before);
}

} // namespace
} // namespace sw::test
