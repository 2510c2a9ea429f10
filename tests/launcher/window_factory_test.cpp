// The configurator as start-up assembles it: the launcher, then every other
// window created once, hidden, and reachable from the launcher's steps.
#include "launcher/data_memory_map_window.h"
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "support/test_platform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace sw::test {
namespace {

// Creates the parent folders, then writes the bytes. A fatal assertion inside this void helper
// returns only from the helper, not from the calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Window_Factory : public ::testing::Test {
  protected:
    // The launcher is built over the temporary folder, then Create_Windows attaches every other
    // window to it. Both rely on dir, tp and state being declared, and so constructed, before
    // launcher.
    Window_Factory() : launcher(state, tp.platform, dir.path()) {
        Create_Windows(launcher, state, tp.platform);
    }

    QTemporaryDir dir;
    Test_Platform tp;
    App_State state;
    TFTesseraFirmWare launcher;
};

TEST_F(Window_Factory, EveryWindowExistsHiddenAndFollowsALanguageSwitch) {
    const Window_Set& w = launcher.Windows();
    struct Entry {
        TF_Window* window;
        int title_entry;
    };
    // title_entry is the language-table entry that holds each window's title, as the marker file
    // below shows.
    const Entry windows[] = {
        {w.New_Project, 100}, {w.OpenConf, 200},     {w.SoftOptions, 300},
        {w.ParGen, 400},      {w.Boot, 1002},        {w.LoRa_Set_Access, 1200},
        {w.ReceiveCAN, 3300}, {w.TransmitCAN, 3400}, {w.Memory_Map, 10516},
    };
    // About and Update_Device are only checked to exist; they are not in the title list.
    ASSERT_NE(w.About, nullptr);
    ASSERT_TRUE(w.Update_Device);
    for (const Entry& e : windows) {
        ASSERT_NE(e.window, nullptr) << e.title_entry;
        EXPECT_FALSE(e.window->isVisible()) << e.title_entry;
        // Each window's parent is the launcher itself.
        EXPECT_EQ(e.window->parent(), &launcher) << e.title_entry;
    }

    // Every other window is built before the switch; the switch builds none.
    for (std::size_t i = 0; i < std::size(windows); i += 2)
        windows[i].window->Ensure_Built();

    // The marker language maps each title entry n to the text Tn, one CRLF-ended "STRn = Tn" line
    // each.
    QByteArray lines;
    for (const Entry& e : windows)
        lines +=
            "STR" + QByteArray::number(e.title_entry) + " = T" + QByteArray::number(e.title_entry) + "\r\n";
    Write(QDir(state.Language_Dir).filePath(QStringLiteral("Marker.lng")), lines);
    state.Language_Name = QStringLiteral("Marker");
    ASSERT_TRUE(Load_Language(state.Lang, state.Language_Dir, state.Language_Name).Ok());
    launcher.Change_Language();
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        const Entry& e = windows[i];
        SCOPED_TRACE(e.title_entry);
        // Only the windows built before the switch are built now. Building the rest afterwards
        // must still give the marker titles, so both paths end in the new texts.
        EXPECT_EQ(e.window->Built(), i % 2 == 0);
        e.window->Ensure_Built();
        EXPECT_EQ(e.window->windowTitle(), QStringLiteral("T%1").arg(e.title_entry));
    }
}

// Start-up builds no control of the other windows; a window builds its own at
// its first showing, with the texts then in force, and names its inputs.
TEST_F(Window_Factory, AWindowIsBuiltAtItsFirstShowing) {
    const Window_Set& w = launcher.Windows();
    // About is included here, unlike the title list above.
    const std::vector<TF_Window*> windows{w.New_Project, w.OpenConf,  w.About,           w.SoftOptions,
                                          w.ParGen,      w.Boot,      w.LoRa_Set_Access, w.ReceiveCAN,
                                          w.TransmitCAN, w.Memory_Map};
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    for (TF_Window* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->Built());
        // Before its first showing, a window has no child widget at all.
        EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty());
    }

    // Entry 1002 is changed before Boot is first shown, so its title shows the texts in force at
    // build time.
    state.Lang.Apply_Lines(QStringLiteral("STR1002 = Aggiornamento"));
    w.Boot->show();
    EXPECT_TRUE(w.Boot->Built());
    EXPECT_EQ(w.Boot->windowTitle(), "Aggiornamento");
    // The address field is named: by a caption or by its hint.
    const QList<QLabel*> labels = w.Boot->findChildren<QLabel*>();
    QList<QComboBox*> edits = w.Boot->findChildren<QComboBox*>();
    // Only editable combo boxes count as the address field, and exactly one is expected.
    edits.removeIf([](const QComboBox* list) { return !list->isEditable(); });
    ASSERT_EQ(edits.size(), 1);
    // A field passes if it has an accessible name or a label whose buddy it is.
    for (QComboBox* edit : edits)
        EXPECT_TRUE(
            !edit->accessibleName().isEmpty() ||
            std::any_of(labels.cbegin(), labels.cend(), [edit](QLabel* l) { return l->buddy() == edit; }))
            << edit->objectName().toStdString();
    w.Boot->hide();
    for (TF_Window* window : windows)
        EXPECT_EQ(window->Built(), window == w.Boot) << window->objectName().toStdString();
}

// Each rule window offers the map.
TEST_F(Window_Factory, EveryRuleWindowOpensTheMap) {
    const Window_Set& w = launcher.Windows();
    for (TF_Window* rule : {w.LoRa_Set_Access, w.ReceiveCAN, w.TransmitCAN}) {
        rule->Ensure_Built(); // the opener was handed over before the build
        auto* button = rule->findChild<QPushButton*>(QStringLiteral("Btn_Memory_Map"));
        ASSERT_NE(button, nullptr) << rule->objectName().toStdString();
        EXPECT_TRUE(button->isVisibleTo(rule)) << rule->objectName().toStdString();
        QWidget* opened = nullptr;
        // The zero-delay timer fires inside the modal loop that the click starts. It records the
        // active modal widget and closes it, so the click returns.
        QTimer::singleShot(0, &launcher, [&opened] {
            opened = QApplication::activeModalWidget();
            if (opened) opened->close();
        });
        button->click();
        // Every rule window opens the one shared Memory_Map window.
        EXPECT_EQ(opened, w.Memory_Map) << rule->objectName().toStdString();
    }
}

// A finding of the map opens the launcher's own rule window.
TEST_F(Window_Factory, AFindingOpensTheRuleWindowOfTheLauncher) {
    const QString project = QDir(state.Projects_Dir).filePath(QStringLiteral("Plant"));
    // A single transmit rule, with Dim 1 and Byte1 7, is what gives the map exactly one finding.
    Write(project + QStringLiteral("/CAN_Send_Frames.xml"),
          "<Transmit_Frames><row Dim=\"1\" Byte1=\"7\"/></Transmit_Frames>");
    state.Project_Name = QStringLiteral("Plant");
    state.Project_Dir = project;
    // Set_Files points the launcher at the project before Refresh reads it.
    launcher.Set_Files();
    auto* map = dynamic_cast<TFData_Memory_Map*>(launcher.Windows().Memory_Map);
    ASSERT_NE(map, nullptr);
    map->Refresh();
    ASSERT_EQ(map->Map().findings.size(), 1u);

    QWidget* opened = nullptr;
    QTimer::singleShot(0, &launcher, [&opened] {
        opened = QApplication::activeModalWidget();
        if (opened) opened->close();
    });
    // Open_Finding runs modally; the timer above captures and closes whatever it opened.
    map->Open_Finding(0);
    EXPECT_EQ(opened, launcher.Windows().TransmitCAN);
}

// Step 6 reaches the update module: a rule too long for the payload stops it
// with entry 30 before any image is written.
TEST_F(Window_Factory, UpdateDeviceStepRunsThePayloadCheck) {
    const QString project = QDir(state.Projects_Dir).filePath(QStringLiteral("Plant"));
    // The bin folder exists, so a missing bank1.bin comes from the check and not from a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/bin")));
    // An enabled uplink rule of NumByte 50 against LoRa_Payload_Size 51 is the case the check must
    // reject.
    Write(project + QStringLiteral("/ParGen.xml"),
          "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
    Write(project + QStringLiteral("/LoRaWAN_SetAccess.xml"),
          "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" NumByte=\"50\"/></LoRaWAN_Uplink>"
          "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    state.Project_Name = QStringLiteral("Plant");
    state.Project_Dir = project;
    launcher.Set_Files();
    launcher.Set_Lang(); // as opening a configuration does: the steps take effect

    // Btn_CreateBin starts step 6, the device update.
    QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("Btn_CreateBin")), Qt::LeftButton);
    // Exactly one message, an error, whose text begins with entry 30 and names uplink rule 0.
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    EXPECT_TRUE(tp.messages.log[0].text.startsWith(state.Txt(30) + QStringLiteral(": uplink rule N 0,")))
        << tp.messages.log[0].text.toStdString();
    // No image was written.
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("/bin/bank1.bin")));
}

} // namespace
} // namespace sw::test
