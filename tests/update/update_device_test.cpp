// Step 6: payload check, configuration images, then the update window.
#include "core/startup.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"
#include "update/boot_window.h"
#include "update/update_device.h"
#include "update_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using sw::test::Message;

// ABP with a complete identity.
const QByteArray Par_Gen =
    "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_Device_Address>26011BDA</LoRa_Device_Address>"
    "<LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>"
    "<LoRa_Application_Session_Key>2B7E151628AED2A6ABF7158809CF4F3C</LoRa_Application_Session_Key>"
    "</Par_Gen><!--SW_VERSION = 1.000-->";

// Builds a rules document with one enabled uplink row that has the given NumByte. Against a
// payload size of 51 the limit per rule is 51 - 2 = 49, so "49" passes and "50" is refused.
QByteArray Rules(const char* num_byte) {
    return QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"") +
           num_byte +
           "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"\"/></LoRaWAN_Uplink>"
           "<LoRaWAN_Downlink/></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
}

// Members are built in declaration order, so ws and tp exist before boot takes ws.state and
// tp.platform, and boot exists before the watch attaches to it.
class Update_Device : public ::testing::Test {
  protected:
    Update_Device() {
        ws.Make_Project(QStringLiteral("Plant1"));
        // STR30 is given known text so the refusal message can be matched word for word.
        ws.state.Lang.Apply_Lines(QStringLiteral("STR30=Payload too long\n"));
    }
    bool Bank_Exists(const char* name) const {
        return QFileInfo::exists(ws.File(QStringLiteral("PROJECTS/Plant1/bin/") + QString::fromLatin1(name)));
    }
    // Runs step 6 once with the fixture's state, platform and update window. The message log and
    // the watch's show count add up across calls within one test.
    void Run() { sw::Update_Device(ws.state, tp.platform, boot); }
    // Runs step 6 over `par_gen` answering No: the one question it asked,
    // with nothing built.
    QString Question_Before_Building(const QByteArray& par_gen) {
        // Rules("49") passes the payload check, so the only thing that can raise a question is
        // what par_gen holds.
        ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), par_gen);
        ws.Write(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml"), Rules("49"));
        tp.messages.log.clear();
        // Queues a single No answer for the first question asked.
        tp.messages.answers = {false};
        Run();
        EXPECT_FALSE(Bank_Exists("bank1.bin"));
        EXPECT_FALSE(Bank_Exists("bank2.bin"));
        // Passes only if exactly one message was logged and it was a question; otherwise the test
        // fails and an empty text is returned.
        if (tp.messages.log.size() != 1 || tp.messages.log[0].kind != Message::Kind::Confirm) {
            ADD_FAILURE() << "no single question: " << tp.messages.Last().toStdString();
            return {};
        }
        return tp.messages.log[0].text;
    }

    sw::test::Temp_Workspace ws;
    sw::test::Test_Platform tp;
    sw::TFBoot boot{ws.state, tp.platform};
    sw::test::Show_Watch watch{boot};
};

// NumByte 50 is over the limit of 49 for payload size 51, so the run must stop with one error, no
// image and no window.
TEST_F(Update_Device, RuleLongerThanThePayloadStopsBeforeAnyImage) {
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), Par_Gen);
    ws.Write(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml"), Rules("50"));
    Run();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    // Entry 30 in the user's language, then the rule and its limit.
    EXPECT_TRUE(tp.messages.log[0].text.startsWith(QStringLiteral("Payload too long: uplink rule N 0, ")))
        << tp.messages.log[0].text.toStdString();
    EXPECT_FALSE(Bank_Exists("bank1.bin"));
    EXPECT_FALSE(Bank_Exists("bank2.bin"));
    EXPECT_EQ(watch.shows, 0);
}

// A document the parser cannot read gives a message of kind Error_Text that names the file, and
// the run stops before any image or window.
TEST_F(Update_Device, DocumentThatCannotBeParsedShowsTheParserText) {
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), "<Par_Gen><LoRa_Payload_Size>51</Par_Gen>");
    Run();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.log[0].text.contains(QStringLiteral("ParGen.xml")));
    EXPECT_FALSE(Bank_Exists("bank1.bin"));
    EXPECT_EQ(watch.shows, 0);
}

TEST_F(Update_Device, MissingBinFolderIsCreated) {
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), Par_Gen);
    ws.Write(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml"), Rules("49"));
    // With the bin folder removed, the run must create it again and save both images without any
    // message.
    ASSERT_TRUE(QDir(ws.File(QStringLiteral("PROJECTS/Plant1/bin"))).removeRecursively());
    Run();
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_TRUE(Bank_Exists("bank1.bin"));
    EXPECT_TRUE(Bank_Exists("bank2.bin"));
    EXPECT_EQ(watch.shows, 1);
}

// Images that cannot be saved are reported; the window still opens, since an
// update of the firmware alone needs no image.
TEST_F(Update_Device, ImagesThatCannotBeSavedAreReportedAndTheWindowStillOpens) {
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), Par_Gen);
    ws.Write(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml"), Rules("49"));
    ASSERT_TRUE(QDir(ws.File(QStringLiteral("PROJECTS/Plant1/bin"))).removeRecursively());
    // A plain file where the bin folder should be makes both saves fail. The single error names
    // that path in native separators and the "Firmware" option, and the window still opens once.
    ws.Write(QStringLiteral("PROJECTS/Plant1/bin"), "not a folder");
    Run();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    EXPECT_TRUE(tp.messages.log[0].text.contains(
        QDir::toNativeSeparators(ws.File(QStringLiteral("PROJECTS/Plant1/bin")))))
        << tp.messages.log[0].text.toStdString();
    EXPECT_TRUE(tp.messages.log[0].text.contains(QStringLiteral("\"Firmware\"")))
        << tp.messages.log[0].text.toStdString();
    EXPECT_EQ(watch.shows, 1);
}

TEST_F(Update_Device, NoActiveConfigurationWritesNothing) {
    // An empty name leaves no active project, so only the STR18 text is shown, no bin folder
    // appears at the workspace root and no window opens.
    sw::Activate_Project(ws.state, QString());
    ws.state.Lang.Apply_Lines(QStringLiteral("STR18=Project not valid\n"));
    Run();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    EXPECT_EQ(tp.messages.log[0].text, QStringLiteral("Project not valid"));
    EXPECT_FALSE(QFileInfo::exists(ws.File(QStringLiteral("bin"))));
    EXPECT_EQ(watch.shows, 0);
}

TEST_F(Update_Device, PassingCheckSavesBothImagesThenOpensTheWindowInEthernetMode) {
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), Par_Gen);
    ws.Write(QStringLiteral("PROJECTS/Plant1/LoRaWAN_SetAccess.xml"), Rules("49"));
    // Form_Type starts at 0 so the test can show that the run sets it to 1 before showing the
    // window.
    boot.Form_Type = 0;
    Run();
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(watch.shows, 1);
    EXPECT_TRUE(watch.was_modal);
    EXPECT_EQ(boot.Form_Type, 1);
    // Saved before the window opened, so still there although it was cancelled.
    EXPECT_EQ(QFileInfo(ws.File(QStringLiteral("PROJECTS/Plant1/bin/bank1.bin"))).size(), 2048);
    EXPECT_EQ(QFileInfo(ws.File(QStringLiteral("PROJECTS/Plant1/bin/bank2.bin"))).size(), 40960);
    // The test platform's runner recorded no calls, so the window's closing started no external
    // program.
    EXPECT_TRUE(tp.runner.calls.empty());
}

// A malformed session key under ABP is put to the user before anything is
// built; No leaves the bin folder as it was. Under OTAA the same key is not sent
// and raises nothing.
TEST_F(Update_Device, MalformedIdentityAsksBeforeBuilding) {
    QByteArray par_gen = Par_Gen;
    // The replacement key has a blank in it and is 31 characters long instead of 32, so only the
    // application session key is reported as malformed.
    par_gen.replace("2B7E151628AED2A6ABF7158809CF4F3C", "2B7E1516 8AED2A6ABF7158809CF4F3");
    const QString question = Question_Before_Building(par_gen);
    EXPECT_TRUE(question.contains(QStringLiteral("the device will receive it as it stands")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Application Session Key holds a character that is not a "
                                                 "hexadecimal digit (31 characters")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("Network Session Key")))
        << "a well-formed key is not listed";
    EXPECT_EQ(watch.shows, 0);

    // Yes builds as before.
    tp.messages.log.clear();
    // Yes lets the build go on: the question is the only logged message, both images are saved and
    // the window is shown.
    tp.messages.answers = {true};
    Run();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_TRUE(Bank_Exists("bank1.bin"));
    EXPECT_TRUE(Bank_Exists("bank2.bin"));
    EXPECT_EQ(watch.shows, 1);

    // OTAA sends the JoinEUI and the application key, not the session keys.
    par_gen.replace("<Par_Gen>",
                    "<Par_Gen><LoRa_Activation_Method>Over-the-Air Activation [OTAA]"
                    "</LoRa_Activation_Method><LoRa_JoinEUI>70B3D57ED0001234</LoRa_JoinEUI>"
                    "<LoRa_Application_Key>FFEEDDCCBBAA99887766554433221100</LoRa_Application_Key>");
    // Under OTAA the session keys are not sent, so the same bad key raises no question. The queued
    // No goes unused, and the show count reaches 2 across the two successful runs.
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), par_gen);
    tp.messages.log.clear();
    tp.messages.answers = {false};
    Run();
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(watch.shows, 2);
}

// A data rate Set Communication cannot show, where the images would take
// another one than it shows, is put to the user as well; No builds nothing.
TEST_F(Update_Device, DataRateTheWindowCannotShowAsksBeforeBuilding) {
    QByteArray par_gen = Par_Gen;
    // The tab after "3" makes the data-rate text differ from what the window shows for this band,
    // which falls back to its first entry, "0  - LoRa".
    par_gen.replace("<Par_Gen>", "<Par_Gen><LoRa_RF_Band>US915-Hybrid</LoRa_RF_Band>"
                                 "<LoRa_DataRate>3\t- LoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>");
    const QString question = Question_Before_Building(par_gen);
    EXPECT_TRUE(question.contains(QStringLiteral("the images take data rate 3, while Set Communication "
                                                 "shows \"0  - LoRa")))
        << question.toStdString();
    EXPECT_EQ(watch.shows, 0);

    // The band's own text raises nothing.
    par_gen.replace("3\t- LoRa", "3  - LoRa");
    // With two spaces in place of the tab, the text matches the band's own entry, so no question
    // is asked and the build goes ahead.
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), par_gen);
    tp.messages.log.clear();
    Run();
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_TRUE(Bank_Exists("bank1.bin"));
    EXPECT_EQ(watch.shows, 1);
}

} // namespace
