// The launcher: start-up, layout and texts, step dispatch, the configuration
// flows, closing, and the update-check timer.
#include "core/settings_file.h"
#include "launcher/launcher_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace sw::test {
namespace {

// The exact bytes the launcher writes as settings when it starts with nothing usable: no project,
// the default address and language, and all four option flags at 0. Several tests compare the
// settings file byte for byte against this, so any change to the writer's layout, order or
// defaults must be made here too.
const QByteArray Default_Settings =
    "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></"
    "lastipadd>"
    "<lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet>"
    "<enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Runs twice, once closing by Btn_Close and once by the window's close box, to show both paths end
// in the same settings write. Each round has its own temporary folder, state and platform, so
// neither round sees the other's files or messages.
TEST(Launcher_Start, InAnEmptyFolderThenClosedWritesTheDefaultSettings) {
    for (const bool by_button : {true, false}) {
        QTemporaryDir dir;
        App_State state;
        Test_Platform tp;
        {
            TFTesseraFirmWare launcher(state, tp.platform, dir.path());
            // Construction alone creates the three working folders in the given directory; they
            // are checked before the window is even shown.
            for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
                EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QString::fromLatin1(folder))).isDir())
                    << folder;
            // With no settings file both internet flags default to 0, so the update-check timer is
            // not started.
            EXPECT_FALSE(launcher.Timer_Update().isActive());
            launcher.show();
            if (by_button)
                QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("Btn_Close")),
                                  Qt::LeftButton);
            else
                launcher.close(); // the window's close box
            EXPECT_FALSE(launcher.isVisible());
        }
        // The settings file lies in the folder the launcher was given, not in the test's working
        // directory.
        QFile settings(QDir(dir.path()).filePath(QStringLiteral("Tessera.xml")));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        // Byte-for-byte equality: a trailing newline, extra whitespace or a reordered element in
        // the writer fails here.
        EXPECT_EQ(settings.readAll(), Default_Settings) << (by_button ? "Btn_Close" : "close box");
        // No message at all: an empty folder is a normal first start, not an error.
        EXPECT_TRUE(tp.messages.log.empty());
    }
}

// The fixture's marker language has prefix E, so text number n reads as E followed by n; the
// expected texts are built with Txt so they follow that language.
TEST_F(Launcher, LayoutNamesTextsAndHints) {
    TFTesseraFirmWare& l = Start();
    EXPECT_EQ(l.windowTitle(),
              QString::fromLatin1(Maker_Domain) + QStringLiteral(" - Configurator SW52L07 CAN / LoRaWAN "));
    // Fixed size: the maximum equals the size, so the window cannot be enlarged.
    EXPECT_EQ(l.size(), QSize(694, 394));
    EXPECT_EQ(l.maximumSize(), l.size());

    // Each row gives a button's name, exact geometry, text number (-1 for the three icon buttons,
    // which have no text) and hint number.
    const struct {
        const char* name;
        QRect geometry;
        int text, hint;
    } buttons[] = {
        {"Btn_Info", {516, 8, 50, 50}, -1, 12},
        {"Btn_Opz", {574, 8, 50, 50}, -1, 13},
        {"Btn_Close", {632, 8, 50, 50}, -1, 14},
        {"Btn_New", {80, 112, 170, 36}, 15, 22},
        {"Btn_Open", {258, 112, 170, 36}, 16, 23},
        {"Btn_Prm_Gen", {80, 156, 170, 36}, 20, 24},
        {"Btn_LoRaWAN_Access", {80, 200, 170, 36}, 21, 25},
        {"Btn_CAN_Rec_Frame", {80, 244, 170, 36}, 38, 39},
        {"Btn_CAN_Send_Frame", {80, 288, 170, 36}, 40, 41},
        {"Btn_CreateBin", {80, 332, 170, 36}, 17, 26},
        {"Btn_Memory_Map", {258, 244, 170, 36}, 10516, 10524},
        {"Btn_Report", {258, 332, 170, 36}, 11544, 11545},
    };
    for (const auto& b : buttons) {
        auto* w = Find<QPushButton>(&l, b.name);
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->geometry(), b.geometry) << b.name;
        // The ampersand marks the mnemonic letter and is stripped before comparing, so the button
        // may underline any letter; an icon button's text must be empty.
        EXPECT_EQ(QString(w->text()).remove(u'&'), b.text < 0 ? QString() : Txt(b.text)) << b.name;
        // Without a configuration the steps after the first add why they wait.
        const bool step = !QStringList({"Btn_Info", "Btn_Opz", "Btn_Close", "Btn_New", "Btn_Open"})
                               .contains(QLatin1String(b.name));
        // Every button except the three icon buttons and the two configuration buttons is a step;
        // with no configuration open its hint gets a second line, text 10620. For Btn_Prm_Gen that
        // is E24, a line break, then E10620.
        EXPECT_EQ(w->toolTip(), step ? Txt(b.hint) + u'\n' + Txt(10620) : Txt(b.hint)) << b.name;
    }

    // Only the position of each label is pinned, not its width; each label must be at least as
    // wide as its size hint so no text is cut in any font.
    const struct {
        const char* name;
        QPoint at;
        QString text;
    } labels[] = {
        {"L_SW_Code", {16, 8}, "SW52L07"}, {"L_SW_Desc", {16, 42}, "CAN / LoRaWAN - Converter"},
        {"L_Name_Conf", {87, 75}, "E9"},   {"L_Name_Conf_L2", {87, 88}, "E10"},
        {"L_Begin", {16, 84}, "E0"},       {"L_Step_1", {16, 128}, "E1"},
        {"L_Step_2", {16, 172}, "E2"},     {"L_Step_3", {16, 216}, "E3"},
        {"L_Step_4", {16, 260}, "E4"},     {"L_Step_5", {16, 304}, "E5"},
        {"L_Step_6", {16, 348}, "E6"},
    };
    for (const auto& c : labels) {
        auto* w = Find<QLabel>(&l, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->pos(), c.at) << c.name;
        EXPECT_EQ(w->text(), c.text) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        EXPECT_GE(w->width(), w->sizeHint().width()) << c.name << " fits its text";
    }
    // The web address starts at 565 unless the font is too wide for it to fit
    // there; it is never cut at the window's edge.
    auto* tavrel = Find<QLabel>(&l, "L_Tavrel");
    ASSERT_NE(tavrel, nullptr);
    EXPECT_EQ(tavrel->text(), QString::fromLatin1(Maker_Domain));
    EXPECT_EQ(tavrel->y(), 348);
    // geometry().right() is x + width - 1. Either the label stays at 565, or it is moved left
    // until its right edge is at width - 11, 683 in the 694-pixel window; the check before keeps
    // it within 684, a 10-pixel margin.
    EXPECT_LE(tavrel->x(), 565);
    EXPECT_LE(tavrel->geometry().right(), l.width() - 10);
    EXPECT_TRUE(tavrel->x() == 565 || tavrel->geometry().right() == l.width() - 11);
    EXPECT_GE(tavrel->width(), tavrel->sizeHint().width());
    // Find records a failure if a label is missing; the if only guards the visibility check. These
    // three must exist yet be hidden at start.
    for (const char* hidden : {"L_Step_7", "L_Step_8", "LL_Update"}) {
        if (auto* w = Find<QLabel>(&l, hidden)) {
            EXPECT_FALSE(w->isVisible()) << hidden;
        }
    }
    // A hidden label still receives its text from the language.
    EXPECT_EQ(Find<QLabel>(&l, "L_Step_7")->text(), QStringLiteral("E7"));
    EXPECT_EQ(Find<QLabel>(&l, "LL_Update")->geometry(), QRect(208, 19, 294, 17));
    EXPECT_EQ(Find<QFrame>(&l, "Shape2")->geometry(), QRect(80, 70, 348, 36));
    EXPECT_EQ(Find<QFrame>(&l, "Shape1")->geometry(), QRect(10, 383, 674, 1));
    // No empty band: the line is the lowest control, and the window ends just
    // below it.
    const QWidget* page = Find<QFrame>(&l, "Shape1")->parentWidget();
    // Only direct children that are not hidden count. Shape1 at y 383 with height 1 has bottom
    // 383, and it must be the lowest.
    int lowest = 0;
    for (const QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) lowest = std::max(lowest, w->geometry().bottom());
    EXPECT_EQ(lowest, 383);
    // The page may reach at most 12 pixels below the line; a page as high as the 394-pixel window
    // leaves 394 - 1 - 383 = 10.
    EXPECT_LE(page->height() - 1 - lowest, 12);
}

// The steps that need a configuration wait for one, their hints saying why,
// and take effect as soon as a configuration is open.
TEST_F(Launcher, StepsWaitDisabledUntilAConfigurationIsOpen) {
    TFTesseraFirmWare& l = Start();
    const char* const steps[] = {"Btn_Prm_Gen",        "Btn_LoRaWAN_Access", "Btn_CAN_Rec_Frame",
                                 "Btn_CAN_Send_Frame", "Btn_CreateBin",      "Btn_Memory_Map",
                                 "Btn_Report"};
    for (const char* step : steps) {
        auto* b = Find<QPushButton>(&l, step);
        EXPECT_FALSE(b->isEnabled()) << step;
        EXPECT_TRUE(b->toolTip().endsWith(u'\n' + Txt(10620))) << step;
        Click(&l, step);
    }
    EXPECT_TRUE(tp.messages.log.empty());
    for (Fake_Step_Window* w : {ParGen, LoRa, ReceiveCAN, TransmitCAN, Memory_Map})
        EXPECT_EQ(w->opened, 0);
    EXPECT_EQ(update_device_runs, 0);
    EXPECT_TRUE(Find<QPushButton>(&l, "Btn_New")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(&l, "Btn_Open")->isEnabled());

    // The typing is scheduled first because the click below blocks in the New Project dialog's
    // loop until it closes; the scheduled code runs inside that loop and Enter confirms.
    While_Modal([&] {
        auto* edit = Find<QLineEdit>(l.Windows().New_Project, "E_New_Proj");
        QTest::keyClicks(edit, QStringLiteral("Plant1"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Click(&l, "Btn_New");
    // Creating a configuration enables every step at once and drops the waiting line from each
    // hint, with no restart.
    for (const char* step : steps) {
        auto* b = Find<QPushButton>(&l, step);
        EXPECT_TRUE(b->isEnabled()) << step;
        EXPECT_FALSE(b->toolTip().contains(Txt(10620))) << step;
    }
}

TEST_F(Launcher, WithAConfigurationEachStepOpensItsWindow) {
    // A project folder plus a settings file naming it makes the launcher open that configuration
    // at start; L_Name_Conf then shows text 11 instead of 9.
    ws.Make_Project(QStringLiteral("Plant1"));
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    TFTesseraFirmWare& l = Start();
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf")->text(), QStringLiteral("E11"));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf_L2")->text(), QStringLiteral("Plant1"));

    const std::pair<const char*, Fake_Step_Window*> steps[] = {{"Btn_Prm_Gen", ParGen},
                                                               {"Btn_LoRaWAN_Access", LoRa},
                                                               {"Btn_CAN_Rec_Frame", ReceiveCAN},
                                                               {"Btn_CAN_Send_Frame", TransmitCAN},
                                                               {"Btn_Memory_Map", Memory_Map}};
    for (const auto& [button, window] : steps) {
        Click(&l, button);
        EXPECT_EQ(window->opened, 1) << button;
    }
    // Btn_CreateBin does not open the Boot window: it runs the fixture's Update_Device callback
    // once.
    Click(&l, "Btn_CreateBin");
    EXPECT_EQ(update_device_runs, 1);
    EXPECT_EQ(Boot->opened, 0);
    EXPECT_TRUE(tp.messages.log.empty());
}

// Report...: the save dialog proposes <configuration>-report.pdf; the name
// chosen decides PDF or HTML, and the keys go in only when the user says so.
TEST_F(Launcher, ReportIsSavedAsTheChosenNameSays) {
    // The configuration's parameters are copied from a shared test file, so the report has keys to
    // include or leave out.
    const QString folder = ws.Make_Project(QStringLiteral("Plant1"));
    ASSERT_TRUE(QFile::copy(Test_Data_Path(QStringLiteral("cli/plant/ParGen.xml")),
                            QDir(folder).filePath(QStringLiteral("ParGen.xml"))));
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    TFTesseraFirmWare& l = Start();
    QTemporaryDir out;
    // typed is the name entered in the save dialog, written the file expected, keys the answer to
    // the question about including keys, starts the bytes the file must begin with. A name with no
    // extension gets .pdf; .html selects HTML.
    const struct {
        const char* typed;
        const char* written;
        bool keys;
        const char* starts;
    } cases[] = {
        {"handover", "handover.pdf", false, "%PDF"},
        {"handover.html", "handover.html", true, "<!DOCTYPE html>"},
        {"public.html", "public.html", false, "<!DOCTYPE html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString proposed;
        // Inside the save dialog: record the name it proposes, enter the case's name and accept.
        // accept is invoked through the meta-object system because it cannot be called directly.
        While_Modal([&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(out.filePath(QLatin1String(c.typed)));
            QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog
        });
        // The queued answer to the question about keys, taken when the report asks it.
        tp.messages.answers = {c.keys};
        Click(&l, "Btn_Report");
        EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Plant1-report.pdf"));
        QFile written(out.filePath(QLatin1String(c.written)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(bytes.startsWith(c.starts));
        // A report that contains keys is not readable by others; one without keys is.
        EXPECT_EQ((written.permissions() & QFileDevice::ReadOther) == 0, c.keys);
        if (QByteArray(c.written).endsWith(".html")) {
            // Only the HTML output is searched as text, for a key string from the copied
            // parameters.
            EXPECT_EQ(bytes.contains("000102030405060708090A0B0C0D0E0F"), c.keys);
        }
    }
    // Three rounds, one question about keys each, and no other message.
    EXPECT_EQ(tp.messages.log.size(), 3U); // the questions about the keys, no error
}

// A settings file as many editors save it, with a declaration first: the
// defaults apply as the file format says, the user is told once, and the file
// survives the settings written at exit.
TEST_F(Launcher, SettingsFileThatCannotBeUsedIsReportedOnceAndKept) {
    ws.Make_Project(QStringLiteral("Plant1"));
    // The declaration line makes the reader reject the file, so the launcher starts with no
    // configuration active even though Plant1 exists.
    const QByteArray settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>\n";
    ws.Write(QStringLiteral("Tessera.xml"), settings);
    // Text 10000 is a pattern with three placeholders, so the error can be checked by its fixed
    // first word and by its ending, the path where the old file is kept.
    ws.Write(QStringLiteral("LANGUAGE/English.lng"),
             Marker_Language(QStringLiteral("E"), 0, 399) + "STR10000 = Tessera %1 | %2 | %3\r\n");
    TFTesseraFirmWare& l = Start();
    EXPECT_FALSE(ws.state.Project_Active());
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error_Text);
    // The unusable file is kept beside the settings under the same name with .unreadable added.
    const QString kept = ws.File(QStringLiteral("Tessera.xml.unreadable"));
    EXPECT_TRUE(tp.messages.log[0].text.startsWith(QStringLiteral("Tessera ")));
    EXPECT_TRUE(tp.messages.log[0].text.endsWith(QDir::toNativeSeparators(kept)))
        << tp.messages.log[0].text.toStdString();

    // Closing writes the default settings but must not report the problem a second time, and the
    // kept copy keeps its original bytes.
    l.close();
    EXPECT_EQ(tp.messages.log.size(), 1u);
    QFile old_file(kept);
    ASSERT_TRUE(old_file.open(QIODevice::ReadOnly));
    EXPECT_EQ(old_file.readAll(), settings);
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), Default_Settings);
}

// A second configurator on the workspace is told once which one uses it, and
// starts all the same; neither the first nor one started after the first has
// gone says anything.
TEST_F(Launcher, SecondConfiguratorOnTheWorkspaceIsToldAndGoesOn) {
    // The fixture's launcher holds the workspace first; a second launcher on the same path warns
    // once, naming the first one's executable file name and process id.
    Start();
    EXPECT_TRUE(tp.messages.log.empty());
    {
        App_State state;
        Test_Platform second_platform;
        TFTesseraFirmWare second(state, second_platform.platform, ws.Path());
        ASSERT_EQ(second_platform.messages.log.size(), 1u);
        EXPECT_EQ(second_platform.messages.log[0].kind, Message::Kind::Warning);
        const QString told = second_platform.messages.log[0].text;
        EXPECT_TRUE(
            told.startsWith(QStringLiteral("Another configurator is using this workspace (%1, process %2 on ")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                .arg(QCoreApplication::applicationPid())))
            << told.toStdString();
        // Despite the warning the second launcher takes up the same workspace.
        EXPECT_EQ(state.Exe_Dir, ws.state.Exe_Dir); // and it started on the workspace
    }
    // Destroying the second launcher leaves the first silent.
    EXPECT_TRUE(tp.messages.log.empty());
    // Once the first launcher is destroyed the workspace is free, so a new one starts without a
    // warning; Last is printed only on failure.
    launcher.reset();
    App_State state;
    Test_Platform next_platform;
    TFTesseraFirmWare next(state, next_platform.platform, ws.Path());
    EXPECT_TRUE(next_platform.messages.log.empty()) << next_platform.messages.Last().toStdString();
}

TEST_F(Launcher, StepWithoutItsWindowDoesNothing) {
    ws.Make_Project(QStringLiteral("Plant1"));
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    TFTesseraFirmWare& l = Start(/*with_step_windows=*/false);
    for (const char* step :
         {"Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame", "Btn_CreateBin"})
        Click(&l, step);
    EXPECT_TRUE(tp.messages.log.empty());
}

TEST_F(Launcher, NewConfigurationBecomesActiveAndIsReactivatedAtTheNextStart) {
    TFTesseraFirmWare& l = Start();
    While_Modal([&] {
        auto* edit = Find<QLineEdit>(l.Windows().New_Project, "E_New_Proj");
        QTest::keyClicks(edit, QStringLiteral("Plant1"));
        QTest::keyClick(edit, Qt::Key_Return); // Enter acts as OK
    });
    Click(&l, "Btn_New");

    // A new configuration is a folder under PROJECTS holding only an empty bin folder; the
    // parameter file is named in the state but not created.
    const QDir plant(ws.File(QStringLiteral("PROJECTS/Plant1")));
    EXPECT_TRUE(QFileInfo(plant.filePath(QStringLiteral("bin"))).isDir());
    EXPECT_EQ(plant.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("bin")});
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Plant1"));
    EXPECT_EQ(ws.state.Project_Dir, plant.path());
    EXPECT_EQ(ws.state.ParGen_File, plant.filePath(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf")->text(), QStringLiteral("E11"));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf_L2")->text(), QStringLiteral("Plant1"));
    Click(&l, "Btn_Prm_Gen");
    EXPECT_EQ(ParGen->opened, 1);
    EXPECT_TRUE(tp.messages.log.empty());

    // Closing saves settings that now name Plant1, so a fresh launcher with a fresh state reopens
    // it at start.
    l.close();
    launcher.reset();
    App_State next;
    Test_Platform tp2;
    TFTesseraFirmWare again(next, tp2.platform, ws.Path());
    EXPECT_EQ(next.Project_Dir, plant.path());
    EXPECT_EQ(again.findChild<QLabel*>(QStringLiteral("L_Name_Conf_L2"))->text(), QStringLiteral("Plant1"));
}

TEST_F(Launcher, OpenConfigurationOnAnEmptyListLeavesNoneActive) {
    ws.Make_Project(QStringLiteral("Plant1"));
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    TFTesseraFirmWare& l = Start();
    ASSERT_TRUE(ws.state.Project_Active());
    // The folder is removed after start, so the open dialog lists nothing; OK on an empty list
    // deactivates the current configuration rather than keeping it.
    QDir(ws.File(QStringLiteral("PROJECTS/Plant1"))).removeRecursively();

    While_Modal([&] { Click(l.Windows().OpenConf, "Btn_OK"); });
    Click(&l, "Btn_Open");
    EXPECT_FALSE(ws.state.Project_Active());
    EXPECT_TRUE(ws.state.Project_Name.isEmpty());
    EXPECT_TRUE(ws.state.ParGen_File.isEmpty());
    // The labels go back to texts 9 and 10, and the steps are disabled again.
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf")->text(), QStringLiteral("E9"));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf_L2")->text(), QStringLiteral("E10"));
    EXPECT_FALSE(Find<QPushButton>(&l, "Btn_Prm_Gen")->isEnabled());
}

TEST_F(Launcher, OpenConfigurationActivatesTheChosenFolder) {
    // A folder made by hand, with no files in it, still appears in the list and is preselected;
    // opening it derives each file path from the folder, such as the received-frames file.
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Hand made")));
    TFTesseraFirmWare& l = Start();
    While_Modal([&] {
        auto* list = Find<QListWidget>(l.Windows().OpenConf, "ListBox1");
        EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), QStringLiteral("Hand made"));
        Click(l.Windows().OpenConf, "Btn_OK");
    });
    Click(&l, "Btn_Open");
    EXPECT_EQ(ws.state.Project_Dir, ws.File(QStringLiteral("PROJECTS/Hand made")));
    EXPECT_EQ(ws.state.CAN_Rec_File, ws.File(QStringLiteral("PROJECTS/Hand made/CAN_Rec_Frames.xml")));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf_L2")->text(), QStringLiteral("Hand made"));

    // Cancel changes nothing.
    While_Modal([&] { Click(l.Windows().OpenConf, "Btn_Cancel"); });
    // A second folder gives the list another entry, yet Cancel leaves Hand made active.
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Other")));
    Click(&l, "Btn_Open");
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Hand made"));
}

TEST_F(Launcher, AboutOpensWithoutAConfiguration) {
    TFTesseraFirmWare& l = Start();
    bool shown = false;
    // Visibility is read inside About's modal loop, because OK hides it again before the click
    // returns.
    While_Modal([&] {
        shown = l.Windows().About->isVisible();
        Click(l.Windows().About, "Btn_OK");
    });
    Click(&l, "Btn_Info");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(tp.messages.log.empty());
}

// The switch reaches every window built so far; one built later takes the
// language then in force.
TEST_F(Launcher, LanguageSwitchReachesEveryBuiltWindowAndCancelKeepsTheSettings) {
    ws.Write(QStringLiteral("LANGUAGE/Italiano.lng"), Marker_Language(QStringLiteral("I"), 0, 399));
    ws.Make_Project(QStringLiteral("Plant1"));
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    TFTesseraFirmWare& l = Start();
    const QByteArray settings_before = ws.Read(QStringLiteral("Tessera.xml"));
    for (TF_Window* w :
         {static_cast<TF_Window*>(l.Windows().New_Project), l.Windows().Boot, l.Windows().ReceiveCAN})
        w->Ensure_Built();
    set_lang_log.clear();

    QString new_title, open_title, options_title, begin, conf_label, conf_name;
    While_Modal([&] {
        TFSoftOptions* o = l.Windows().SoftOptions;
        // L_L2 shows the other language; clicking it switches at once, before OK or Cancel is
        // pressed.
        auto* place = Find<QLabel>(o, "L_L2");
        EXPECT_EQ(place->text(), QStringLiteral("Italiano"));
        QTest::mouseClick(place, Qt::LeftButton);
        new_title = l.Windows().New_Project->windowTitle();
        // OpenConf was not built at the switch, so it is built here and must take the new language
        // when built.
        EXPECT_FALSE(l.Windows().OpenConf->Built());
        l.Windows().OpenConf->Ensure_Built();
        open_title = l.Windows().OpenConf->windowTitle();
        options_title = o->windowTitle();
        begin = Find<QLabel>(&l, "L_Begin")->text();
        conf_label = Find<QLabel>(&l, "L_Name_Conf")->text();
        conf_name = Find<QLabel>(&l, "L_Name_Conf_L2")->text();
        Click(o, "Btn_Cancel");
    });
    Click(&l, "Btn_Opz");

    // The one message shown joins texts 316, 317 and 318 of the old language around the old and
    // new language names.
    EXPECT_EQ(tp.messages.Texts(), QStringList{QStringLiteral("E316EnglishE317ItalianoE318")});
    EXPECT_EQ(new_title, QStringLiteral("I100"));
    EXPECT_EQ(open_title, QStringLiteral("I200"));
    EXPECT_EQ(options_title, QStringLiteral("I300"));
    EXPECT_EQ(begin, QStringLiteral("I0"));
    EXPECT_EQ(conf_label, QStringLiteral("I11"));
    EXPECT_EQ(conf_name, QStringLiteral("Plant1"));
    EXPECT_EQ(set_lang_log, (std::vector<QString>{"Boot", "ReceiveCAN"}));

    // Cancelled: the shared language and the settings file stay; the texts on
    // screen stay switched for the rest of the run.
    EXPECT_EQ(ws.state.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), settings_before);
    EXPECT_EQ(Find<QLabel>(&l, "L_Begin")->text(), QStringLiteral("I0"));
    // Closing writes the language held in the state, English, not the one on screen.
    l.close();
    EXPECT_TRUE(ws.Read(QStringLiteral("Tessera.xml")).contains("<language>English</language>"));
}

TEST_F(Launcher, OptionsConfirmedWriteTheSettingsAndSetTheTimer) {
    TFTesseraFirmWare& l = Start();
    ASSERT_FALSE(l.Timer_Update().isActive());
    While_Modal([&] {
        TFSoftOptions* o = l.Windows().SoftOptions;
        // Ticking both boxes and confirming writes both flags as 1 and starts the timer with a
        // first interval of one minute.
        Click(o, "CB_En_Con");
        Click(o, "CB_Update");
        Click(o, "Btn_OK");
    });
    Click(&l, "Btn_Opz");
    EXPECT_TRUE(
        ws.Read(QStringLiteral("Tessera.xml"))
            .contains("<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"));
    EXPECT_TRUE(l.Timer_Update().isActive());
    EXPECT_EQ(l.Timer_Update().interval(), 60000);

    // Cancelled: nothing written, the timer keeps its state.
    const QByteArray written = ws.Read(QStringLiteral("Tessera.xml"));
    // Unticking and then cancelling leaves the file, the timer and the state's flag as they were.
    While_Modal([&] {
        Click(l.Windows().SoftOptions, "CB_En_Con");
        Click(l.Windows().SoftOptions, "Btn_Cancel");
    });
    Click(&l, "Btn_Opz");
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), written);
    EXPECT_TRUE(l.Timer_Update().isActive());
    EXPECT_TRUE(ws.state.Internet_Enabled);

    // Internet unticked and confirmed: no more checks.
    While_Modal([&] {
        // Only the internet box is unticked, so the update flag stays 1 in the file, yet the timer
        // stops because it needs both flags.
        Click(l.Windows().SoftOptions, "CB_En_Con");
        Click(l.Windows().SoftOptions, "Btn_OK");
    });
    Click(&l, "Btn_Opz");
    EXPECT_FALSE(l.Timer_Update().isActive());
    EXPECT_TRUE(ws.Read(QStringLiteral("Tessera.xml"))
                    .contains("<enable_internet>0</enable_internet><enable_update>1</enable_update>"));
}

TEST_F(Launcher, TimerChecksAfterAMinuteThenEveryTwoHours) {
    ws.Write(
        QStringLiteral("Tessera.xml"),
        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
        "</lastinternet></Conf_Settings>");
    std::optional<QByteArray> reply = QByteArray("VER. 1.002");
    tp.http.reply = [&](const QString&) { return reply; };
    TFTesseraFirmWare& l = Start();
    EXPECT_TRUE(l.Timer_Update().isActive());
    EXPECT_EQ(l.Timer_Update().interval(), 60000);
    EXPECT_TRUE(tp.http.requests.isEmpty());

    // The slot is called directly instead of waiting a minute; the check requests the version page
    // with the program code, then sets the interval to two hours, 7,200,000 ms.
    l.Timer_UpdateTimer();
    EXPECT_EQ(tp.http.requests,
              QStringList{QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=SW52L07")
                              .arg(QString::fromLatin1(Maker_Domain))});
    auto* notice = Find<QLabel>(&l, "LL_Update");
    EXPECT_TRUE(notice->isVisible());
    // The notice holds text 19 as the link text and the download address as its target.
    EXPECT_TRUE(notice->text().contains(QStringLiteral(">E19<")));
    const QString download =
        QStringLiteral("http://%1/Home/download/download.asp#HD52L07").arg(QString::fromLatin1(Maker_Domain));
    EXPECT_TRUE(notice->text().contains(download));
    EXPECT_TRUE(l.Timer_Update().isActive());
    EXPECT_EQ(l.Timer_Update().interval(), 7200000);

    // Following the link goes through the platform's URL opener with the exact address.
    l.LL_UpdateLinkClick(download);
    ASSERT_EQ(tp.urls.opened.size(), 1u);
    EXPECT_EQ(tp.urls.opened[0], QUrl(download));

    // With no reply the notice is hidden, but the two-hour interval stays.
    reply = std::nullopt; // server gone: the notice disappears
    l.Timer_UpdateTimer();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(l.Timer_Update().interval(), 7200000);
}

TEST_F(Launcher, TimerStaysOffUnlessBothFlagsAreSet) {
    // Updates are enabled but internet is not, so the timer stays off.
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>");
    EXPECT_FALSE(Start().Timer_Update().isActive());
}

TEST_F(Launcher, MakersPageAndExternalPrograms) {
    TFTesseraFirmWare& l = Start();
    // Clicking the web address label opens the maker's page with the program code attached.
    QTest::mouseClick(Find<QLabel>(&l, "L_Tavrel"), Qt::LeftButton);
    ASSERT_EQ(tp.urls.opened.size(), 1u);
    EXPECT_EQ(
        tp.urls.opened[0].toString(),
        QStringLiteral("http://%1/HOME/default.asp?frompg=SW52L07").arg(QString::fromLatin1(Maker_Domain)));

    tp.runner.end = sw::test::Recording_Runner::Exited(3);
    // The argument string is split like a command line: the quotes group b c into one argument and
    // are removed. The run is limited to 150,000 ms.
    const sw::Program_End end = l.Start_Program(ws.Path() + QStringLiteral("/Ethernet_Update.exe"),
                                                QStringLiteral("-a \"b c\""), false);
    ASSERT_EQ(tp.runner.calls.size(), 1u);
    EXPECT_EQ(tp.runner.calls[0].program, ws.Path() + QStringLiteral("/Ethernet_Update.exe"));
    EXPECT_EQ(tp.runner.calls[0].arguments, QStringList({"-a", "b c"}));
    EXPECT_EQ(tp.runner.calls[0].limit_ms, 150000);
    EXPECT_EQ(end.kind, sw::Program_End::Kind::Exited);
    EXPECT_EQ(end.code, 3);
}

TEST_F(Launcher, BrokenSettingsFileIsReportedAndStartUpCompletes) {
    // A file cut off inside an element is reported with its name, and start-up goes on with
    // defaults: the E texts and no configuration.
    ws.Write(QStringLiteral("Tessera.xml"), "<Conf_Settings><lastproj>");
    TFTesseraFirmWare& l = Start();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.log[0].text.contains(QStringLiteral("Tessera.xml")));
    EXPECT_EQ(Find<QLabel>(&l, "L_Begin")->text(), QStringLiteral("E0"));
    EXPECT_EQ(Find<QLabel>(&l, "L_Name_Conf")->text(), QStringLiteral("E9"));

    l.close(); // the defaults replace the broken file
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), Default_Settings);
}

TEST_F(Launcher, SettingsThatCannotBeWrittenDoNotStopTheClose) {
    TFTesseraFirmWare& l = Start();
    // A folder in place of the settings file makes the write fail; the close still completes, with
    // a single error.
    QDir().mkpath(ws.File(QStringLiteral("Tessera.xml")));
    l.close();
    EXPECT_FALSE(l.isVisible());
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
}

TEST_F(Launcher, ChangeLanguageSkipsWindowsThatDoNotExist) {
    ws.Write(QStringLiteral("LANGUAGE/Italiano.lng"), Marker_Language(QStringLiteral("I"), 0, 399));
    // The step windows are absent and only New_Project is built, yet Change_Language must still
    // update the launcher and that dialog.
    TFTesseraFirmWare& l = Start(/*with_step_windows=*/false);
    QString name = QStringLiteral("Italiano");
    // The language is loaded straight into the shared state, without the options dialog.
    ASSERT_TRUE(Load_Language(ws.state.Lang, ws.state.Language_Dir, name).Ok());
    l.Windows().New_Project->Ensure_Built();
    l.Change_Language();
    EXPECT_EQ(Find<QPushButton>(&l, "Btn_New")->text().remove(u'&'), QStringLiteral("I15"));
    EXPECT_EQ(Find<QPushButton>(&l, "Btn_New")->toolTip(), QStringLiteral("I22"));
    EXPECT_EQ(l.Windows().New_Project->windowTitle(), QStringLiteral("I100"));
}

} // namespace
} // namespace sw::test
