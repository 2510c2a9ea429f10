// Start-up without windows: workspace folders, the settings file Tessera.xml and
// the re-activation of the last configuration.
#include "common/input_limits.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "support/qt_printers.h"
#include "support/status_text.h"
#include "support/temp_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include <gtest/gtest.h>

namespace sw {
namespace {

const QByteArray Default_Settings =
    "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></"
    "lastipadd>"
    "<lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet>"
    "<enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Start-up in an empty folder passed with a trailing slash: Init_Workspace drops the slash from
// Exe_Dir, makes the three subfolders and resets state left from before, but writes no settings
// file until Save_Setting is called.
TEST(Startup, EmptyFolderGetsTheThreeFoldersAndTheDefaults) {
    QTemporaryDir dir;
    App_State state;
    // Non-default values set beforehand, so the checks below show that Init_Workspace resets them
    // rather than leaving them alone.
    state.Project_Name = QStringLiteral("left over");
    state.Update_Read_Back = false;
    EXPECT_TRUE(Init_Workspace(state, dir.path() + QStringLiteral("/")).Ok());

    EXPECT_EQ(state.Exe_Dir, dir.path());
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QString::fromLatin1(folder))).isDir()) << folder;
    EXPECT_EQ(state.Projects_Dir, dir.path() + QStringLiteral("/PROJECTS"));
    EXPECT_TRUE(state.Project_Name.isEmpty());
    EXPECT_FALSE(state.Project_Active());
    EXPECT_TRUE(state.ParGen_File.isEmpty());
    EXPECT_TRUE(state.Update_Read_Back);
    // Lang is filled although LANGUAGE is empty. The count is fixed here and at the later check of
    // an unusable file, so changing the size of the default table means changing both.
    EXPECT_EQ(state.Lang.Size(), 6300);
    // Reading the defaults does not write them. The file only appears after the Save_Setting call
    // below.
    EXPECT_FALSE(QFileInfo::exists(Settings_Path(state)));

    ASSERT_TRUE(Save_Setting(state).Ok());
    QFile written(Settings_Path(state));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even whitespace or an added XML declaration in the writer would
    // fail here.
    EXPECT_EQ(written.readAll(), Default_Settings);
}

// Round trip through the file. The project name holds <, > and & and the language holds a
// non-ASCII letter, so both escaping and encoding must be right for the values to come back equal.
TEST(Settings, WrittenValuesReadBackTheSame) {
    test::Temp_Workspace ws;
    ws.state.Project_Name = QStringLiteral("Anlage <Nord> & Süd");
    ws.state.Last_IP_Address = QStringLiteral("10.0.0.7");
    ws.state.Language_Name = QStringLiteral("Français");
    ws.state.Internet_Enabled = true;
    ws.state.Auto_Size_Enabled = true;
    ASSERT_TRUE(Save_Setting(ws.state).Ok());

    App_State read;
    // Read_Settings finds Tessera.xml through Exe_Dir alone, so a fresh state needs only that
    // field set.
    read.Exe_Dir = ws.Path();
    EXPECT_TRUE(Read_Settings(read).Ok());
    EXPECT_EQ(read.Project_Name, ws.state.Project_Name);
    EXPECT_EQ(read.Last_IP_Address, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(read.Language_Name, QStringLiteral("Français"));
    EXPECT_TRUE(read.Internet_Enabled);
    // These two flags were never set in ws.state, so they were written as 0 and must read back
    // false.
    EXPECT_FALSE(read.Update_Check_Enabled);
    EXPECT_FALSE(read.Jump_Field_Enabled);
    EXPECT_TRUE(read.Auto_Size_Enabled);
}

// The chosen updater has an element of its own; a file without it (every file
// written before it existed) gives the default, and the default writes none.
TEST(Settings, UpdaterProgramIsKeptOnlyWhenChosen) {
    test::Temp_Workspace ws;
    ws.state.Updater_Program = QStringLiteral("/opt/vendor/Ethernet Update <2>.exe");
    ASSERT_TRUE(Save_Setting(ws.state).Ok());
    App_State read;
    read.Exe_Dir = ws.Path();
    // Pre-filled so that the check below shows the read replaces the value rather than keeping it.
    read.Updater_Program = QStringLiteral("left over");
    EXPECT_TRUE(Read_Settings(read).Ok());
    EXPECT_EQ(read.Updater_Program, ws.state.Updater_Program);

    // Default_Settings has no updater element. Reading it must clear the field to empty, and
    // saving that empty value must add no element, so the file comes back unchanged.
    ws.Write(QStringLiteral("Tessera.xml"), Default_Settings);
    EXPECT_TRUE(Read_Settings(read).Ok());
    EXPECT_TRUE(read.Updater_Program.isEmpty());
    ASSERT_TRUE(Save_Setting(read).Ok());
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), Default_Settings);
}

// One settings file and the values expected after reading it. An empty QString stands for an empty
// value, not for a missing one.
struct Settings_Case {
    const char* what;
    QByteArray file;
    QString project, ip, language;
    bool internet, update, jump, auto_size;
};

class Settings_Reader : public ::testing::TestWithParam<Settings_Case> {};

// Every flag starts true, so a case that expects false proves that Read_Settings sets each flag on
// its own, defaulting an absent one, instead of keeping the earlier value.
TEST_P(Settings_Reader, EveryValueIsLookedUpAndDefaultedByItself) {
    const Settings_Case& c = GetParam();
    SCOPED_TRACE(c.what);
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"), c.file);
    App_State state;
    state.Exe_Dir = ws.Path();
    state.Internet_Enabled = state.Update_Check_Enabled = state.Jump_Field_Enabled = state.Auto_Size_Enabled =
        true;
    EXPECT_TRUE(Read_Settings(state).Ok());
    EXPECT_EQ(state.Project_Name, c.project);
    EXPECT_EQ(state.Last_IP_Address, c.ip);
    EXPECT_EQ(state.Language_Name, c.language);
    EXPECT_EQ(state.Internet_Enabled, c.internet);
    EXPECT_EQ(state.Update_Check_Enabled, c.update);
    EXPECT_EQ(state.Jump_Field_Enabled, c.jump);
    EXPECT_EQ(state.Auto_Size_Enabled, c.auto_size);
}

// Values expected when the address or language element is missing. An empty language element
// inside its group reads as empty, not as this default.
const QString Ip = QStringLiteral("192.168.2.205");
const QString En = QStringLiteral("English");

// The cases cover a different root name, indentation and group order, all accepted. Only the exact
// text 1 counts as a set flag, so "1 " with a space, "true" and "01" read false. Value elements
// outside their group are ignored. Address and language are not checked against any list.
INSTANTIATE_TEST_SUITE_P(
    Cases, Settings_Reader,
    ::testing::Values(
        Settings_Case{"only the language",
                      "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>", "",
                      Ip, "Italiano", false, false, false, false},
        Settings_Case{"groups in another order, indented, other root name",
                      "<Other>\n  <lastinternet>\n    <Double_Click_Auto_Size>1</Double_Click_Auto_Size>\n"
                      "    <enable_internet>1</enable_internet>\n  </lastinternet>\n"
                      "  <lastipadd><ipaddress>10.1.1.1</ipaddress></lastipadd>\n"
                      "  <lastproj><projectname>Plant1</projectname></lastproj>\n</Other>\n",
                      "Plant1", "10.1.1.1", En, true, false, false, true},
        Settings_Case{"flags only for exactly 1",
                      "<Conf_Settings><lastinternet><enable_internet>1 "
                      "</enable_internet><enable_update>true</enable_update>"
                      "<enable_jump_field_tables>01</enable_jump_field_tables><Double_Click_Auto_Size>1</"
                      "Double_Click_Auto_Size>"
                      "</lastinternet></Conf_Settings>",
                      "", Ip, En, false, false, false, true},
        Settings_Case{"value elements outside their group do not count",
                      "<Conf_Settings><projectname>Plant1</projectname><enable_internet>1</enable_internet>"
                      "<lastipadd/><lastlang><language></language></lastlang></Conf_Settings>",
                      "", Ip, "", false, false, false, false},
        Settings_Case{"address and language taken as they stand",
                      "<Conf_Settings><lastipadd><ipaddress>not an address</ipaddress></lastipadd>"
                      "<lastlang><language>Klingon</language></lastlang></Conf_Settings>",
                      "", "not an address", "Klingon", false, false, false, false}));

// A settings file that cannot be used gives the defaults, as a missing one does,
// but it is not lost: start-up says so once and keeps it under another name, so
// the settings written later do not replace it.
TEST(Settings, UnusableFileIsReportedAndKeptBeforeTheDefaultsAreWritten) {
    // Files that parse, or start to parse, yet are unusable. A leading declaration or comment is
    // refused with a message about the root element. Truncated XML is refused with the line of the
    // error.
    const struct {
        const char* what;
        QByteArray file;
        const char* reason; // a part of the message that names the cause
    } cases[] = {
        {"declaration first",
         "<?xml version=\"1.0\" "
         "encoding=\"UTF-8\"?>\n<Conf_Settings><lastproj><projectname>Plant1</projectname>"
         "</lastproj><lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>\n",
         "root element"},
        {"comment first",
         "<!-- saved by hand --><Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj>"
         "</Conf_Settings>",
         "root element"},
        {"not well-formed", "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj><lastlang>",
         "line 1"},
    };
    // Each case uses a fresh workspace in which Plant1 exists and an earlier
    // Tessera.xml.unreadable is present. Keeping the new file must therefore pick the next free
    // name, the -2 suffix, and leave the earlier one alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Temp_Workspace ws;
        ws.Make_Project(QStringLiteral("Plant1"));
        ws.Write(QStringLiteral("Tessera.xml"), c.file);
        ws.Write(QStringLiteral("Tessera.xml.unreadable"), "an earlier one");
        ws.state.Internet_Enabled = true;

        // Start-up reports the failure but still finishes, with the defaults in place.
        const Status started = Init_Workspace(ws.state, ws.Path());
        ASSERT_FALSE(started.Ok());
        const QString message = ws.state.Lang.Message(started.Failure());
        // The message quotes the file's native path, hence the closing quote expected right after
        // it.
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(ws.File(QStringLiteral("Tessera.xml"))) + u'"'))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Tessera.xml.unreadable-2"))) << message.toStdString();
        // The defaults, as for a missing file.
        EXPECT_TRUE(ws.state.Project_Name.isEmpty());
        EXPECT_FALSE(ws.state.Project_Active());
        EXPECT_EQ(ws.state.Last_IP_Address, Ip);
        EXPECT_FALSE(ws.state.Internet_Enabled);
        EXPECT_EQ(ws.state.Lang.Size(), 6300);
        // The file is kept whole, beside the earlier kept one.
        EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml.unreadable-2")), c.file);
        EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml.unreadable")), "an earlier one");
        // The unusable file was renamed away, not copied, so nothing is left at Tessera.xml.
        EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("Tessera.xml"))));

        // With the old file moved aside, saving writes the defaults and leaves the kept copy
        // untouched.
        ASSERT_TRUE(Save_Setting(ws.state).Ok());
        EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), Default_Settings);
        EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml.unreadable-2")), c.file);

        // The next start reads the new file without a word.
        EXPECT_TRUE(Init_Workspace(ws.state, ws.Path()).Ok());
    }
}

// Save_Setting checks the file it is about to replace, even without a start-up first. An unusable
// one is kept as Tessera.xml.unreadable before the new file is written, while a usable one is
// simply replaced, so a second save makes no -2 copy.
TEST(Settings, UnusableFileInPlaceWhenSavingIsKeptFirst) {
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"), "<!--x--><Conf_Settings/>");
    ASSERT_TRUE(Save_Setting(ws.state).Ok());
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml.unreadable")), "<!--x--><Conf_Settings/>");
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), Default_Settings);
    // A usable file is simply replaced.
    ASSERT_TRUE(Save_Setting(ws.state).Ok());
    EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("Tessera.xml.unreadable-2"))));
}

// When the unusable file cannot be renamed, both start-up and saving leave it in place and say
// "not replaced". The skip is needed because the super-user can write into a read-only folder.
TEST(Settings, UnusableFileThatCannotBeKeptIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop the super-user";
    test::Temp_Workspace ws;
    const QByteArray broken = "<Conf_Settings><lastlang>";
    ws.Write(QStringLiteral("Tessera.xml"), broken);
    // Write permission is restored before any ASSERT can return early, so the temporary workspace
    // can still be removed afterwards.
    QFile::setPermissions(ws.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Status started = Init_Workspace(ws.state, ws.Path());
    const QString save_error = test::Failure_Text(Save_Setting(ws.state));
    QFile::setPermissions(ws.Path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(started.Ok());
    const QString message = ws.state.Lang.Message(started.Failure());
    EXPECT_TRUE(message.contains(QStringLiteral("not replaced"))) << message.toStdString();
    EXPECT_TRUE(save_error.contains(QStringLiteral("not replaced"))) << save_error.toStdString();
    EXPECT_EQ(ws.Read(QStringLiteral("Tessera.xml")), broken);
}

// A language named in the settings is adopted only if LANGUAGE holds its .lng file. Otherwise
// English is used. Once the file exists, its STR lines supply the texts by number.
TEST(Startup, LanguageFromTheSettingsNeedsItsFile) {
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    EXPECT_TRUE(Init_Workspace(ws.state, ws.Path()).Ok());
    EXPECT_EQ(ws.state.Language_Name, En);

    ws.Write(QStringLiteral("LANGUAGE/Italiano.lng"), "STR100 = Crea Nuova Configurazione\r\n");
    EXPECT_TRUE(Init_Workspace(ws.state, ws.Path()).Ok());
    EXPECT_EQ(ws.state.Language_Name, QStringLiteral("Italiano"));
    EXPECT_EQ(ws.state.Txt(100), QStringLiteral("Crea Nuova Configurazione"));
}

// A carriage return given as a character reference is kept through saving
// (found by fuzzing).
TEST(Settings, CarriageReturnInAValueSurvivesSaving) {
    // XML readers normalize a literal carriage return, so a value keeps it only if the writer
    // emits it as a character reference. Reading back after the save checks exactly that.
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"),
             test::Test_Data(QStringLiteral("fuzz/Tessera_carriage_return.xml")));
    ASSERT_TRUE(Read_Settings(ws.state).Ok());
    ASSERT_EQ(ws.state.Project_Name, QStringLiteral("Plant\r1"));
    ASSERT_EQ(ws.state.Language_Name, QStringLiteral("Italiano\r"));
    ASSERT_TRUE(Save_Setting(ws.state).Ok());
    App_State back;
    back.Exe_Dir = ws.Path();
    ASSERT_TRUE(Read_Settings(back).Ok());
    EXPECT_EQ(back.Project_Name, ws.state.Project_Name);
    EXPECT_EQ(back.Language_Name, ws.state.Language_Name);
}

TEST(Startup, SettingsFileOverItsLimitIsRefusedUnread) {
    test::Temp_Workspace ws;
    // Well-formed, but padded with blanks to one byte over the limit.
    QByteArray file = "<Conf_Settings><lastipadd><ipaddress>10.0.0.9</ipaddress></lastipadd></Conf_Settings>";
    // Padding with spaces keeps the file well-formed while making its size exactly
    // Max_Settings_File_Bytes + 1.
    file += QByteArray(Max_Settings_File_Bytes + 1 - file.size(), ' ');
    ws.Write(QStringLiteral("Tessera.xml"), file);
    const QString error = test::Failure_Text(Init_Workspace(ws.state, ws.Path()));
    EXPECT_TRUE(error.contains(QStringLiteral("is not read"))) << error.toStdString();
    // The address inside the oversized file is ignored, which shows the file is refused by its
    // size before it is parsed.
    EXPECT_EQ(ws.state.Last_IP_Address, QStringLiteral("192.168.2.205"));
}

TEST(Startup, LanguageFileOverItsLimitIsRefusedWithAMessage) {
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    // Write returns the file's path. The resize extends the file to one byte over the limit, and
    // the refusal must come from the size check alone, whatever the padding holds.
    QFile big(ws.Write(QStringLiteral("LANGUAGE/Deutsch.lng"), "STR100 = Neue Konfiguration\r\n"));
    ASSERT_TRUE(big.resize(Max_Language_File_Bytes + 1));
    const QString error = test::Failure_Text(Init_Workspace(ws.state, ws.Path()));
    EXPECT_TRUE(error.contains(QStringLiteral("Deutsch.lng\" is not read"))) << error.toStdString();
    EXPECT_EQ(ws.state.Language_Name, En);
    // The refused language falls back to English with the built-in texts.
    EXPECT_EQ(ws.state.Txt(100), Default_Language_Table().Text(100));
}

// Start-up shows one message: when both the settings and the language file
// fail, it tells both.
TEST(Startup, UnusableSettingsAndLanguageFileAreBothTold) {
    // Both problems land in one message. The settings part comes first and the language part, with
    // both byte counts, comes last. The broken settings file is still kept aside.
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"), "<Conf_Settings><lastlang>");
    QFile big(ws.Write(QStringLiteral("LANGUAGE/English.lng"), "STR100 = New Configuration\r\n"));
    ASSERT_TRUE(big.resize(Max_Language_File_Bytes + 1));
    const QString error = test::Failure_Text(Init_Workspace(ws.state, ws.Path()));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The settings file \"%1\" could not be used.")
                                     .arg(QDir::toNativeSeparators(ws.File(QStringLiteral("Tessera.xml"))))))
        << error.toStdString();
    EXPECT_TRUE(
        error.endsWith(QStringLiteral("English.lng\" is not read: it holds %1 bytes, more than the %2 "
                                      "bytes such a file may hold.")
                           .arg(Max_Language_File_Bytes + 1)
                           .arg(Max_Language_File_Bytes)))
        << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(ws.File(QStringLiteral("Tessera.xml.unreadable"))));
}

// A remembered configuration whose folder is missing stays named but inactive, and its file paths
// stay empty. The name is still written back, so a later start can activate it once the folder
// exists.
TEST(Startup, LastConfigurationIsActiveOnlyWhileItsFolderExists) {
    test::Temp_Workspace ws;
    ws.Write(QStringLiteral("Tessera.xml"),
             "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    EXPECT_TRUE(Init_Workspace(ws.state, ws.Path()).Ok());
    EXPECT_EQ(ws.state.Project_Name, QStringLiteral("Plant1"));
    EXPECT_FALSE(ws.state.Project_Active());
    EXPECT_TRUE(ws.state.CAN_Send_File.isEmpty());
    // The remembered name survives, so the next start tries again.
    EXPECT_TRUE(Settings_Bytes(ws.state).contains("<projectname>Plant1</projectname>"));

    // Once PROJECTS/Plant1 exists, the same start-up activates it and derives each configuration
    // file path inside that folder.
    QDir().mkpath(ws.File(QStringLiteral("PROJECTS/Plant1")));
    EXPECT_TRUE(Init_Workspace(ws.state, ws.Path()).Ok());
    EXPECT_EQ(ws.state.Project_Dir, ws.File(QStringLiteral("PROJECTS/Plant1")));
    EXPECT_EQ(ws.state.ParGen_File, ws.File(QStringLiteral("PROJECTS/Plant1/ParGen.xml")));
    EXPECT_EQ(ws.state.LoRaWAN_Access_File, ws.File(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml")));
    EXPECT_EQ(ws.state.CAN_Rec_File, ws.File(QStringLiteral("PROJECTS/Plant1/CAN_Rec_Frames.xml")));
    EXPECT_EQ(ws.state.CAN_Send_File, ws.File(QStringLiteral("PROJECTS/Plant1/CAN_Send_Frames.xml")));
}

// Activate_Project refuses any name that resolves outside PROJECTS, or to PROJECTS itself, yet
// still records the name as given.
TEST(Startup, RememberedNameCannotReachOutsideProjects) {
    test::Temp_Workspace ws;
    for (const char* name : {"..", "../MASTER", "/tmp", "."}) {
        Activate_Project(ws.state, QString::fromLatin1(name));
        EXPECT_FALSE(ws.state.Project_Active()) << name;
        EXPECT_EQ(ws.state.Project_Name, QString::fromLatin1(name));
    }
}

// A folder standing where the settings file belongs makes saving fail with a message naming the
// file. The folder itself is left in place.
TEST(Settings, WriteFailureIsReported) {
    test::Temp_Workspace ws;
    QDir().mkpath(ws.File(QStringLiteral("Tessera.xml"))); // a folder stands where the file belongs
    const QString error = test::Failure_Text(Save_Setting(ws.state));
    EXPECT_TRUE(error.contains(QStringLiteral("Tessera.xml"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(ws.File(QStringLiteral("Tessera.xml"))).isDir());
}

} // namespace
} // namespace sw
