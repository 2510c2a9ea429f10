/*
 * Drives the TFParGen dialog, which edits a project's ParGen.xml, through Qt test events. The
 * fixture creates project Plant in a temporary workspace, then a window over its state and a test
 * platform. tp.messages records every message box and answers questions from its queued answers
 * and choices. Controls are found by object name, so the tests check what the user sees:
 * band-dependent lists and rows, filtered typing, checks and identity questions at OK, a guard
 * against a file changed since opening, and the layout on small screens.
 */
#include "comm_params/collapsible_panel.h"
#include "comm_params/par_gen_window.h"
#include "shell/window_util.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include "support/qt_printers.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace sw {
namespace {

// The document a new configuration gets from its first OK.
const QByteArray Default_Document =
    "<Par_Gen>"
    "<LoRa_RF_Band>AS923</LoRa_RF_Band>"
    "<LoRa_Network_Type>Private</LoRa_Network_Type>"
    "<LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>"
    "<LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>"
    "<LoRa_Transmission_Type>Unconfirmed</LoRa_Transmission_Type>"
    "<LoRa_Payload_Size>230</LoRa_Payload_Size>"
    "<LoRa_Activation_Method>Activation by Personalization [ABP]</LoRa_Activation_Method>"
    "<LoRa_Device_Address/>"
    "<LoRa_JoinEUI/>"
    "<LoRa_Network_Session_Key/>"
    "<LoRa_Application_Session_Key/>"
    "<LoRa_Application_Key/>"
    "<LoRa_FPort>Fixed</LoRa_FPort>"
    "<LoRa_Frequency_SubBand>1</LoRa_Frequency_SubBand>"
    "<Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2>"
    "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>10</Ethernet_IP4>"
    "<Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2>"
    "<Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>"
    "<Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</Ethernet_GAT2>"
    "<Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>"
    "<Ethernet_EN_GAT>0</Ethernet_EN_GAT>"
    "<Ethernet_DNS1>8</Ethernet_DNS1><Ethernet_DNS2>8</Ethernet_DNS2>"
    "<Ethernet_DNS3>8</Ethernet_DNS3><Ethernet_DNS4>8</Ethernet_DNS4>"
    "<Ethernet_EN_DNS>0</Ethernet_EN_DNS>"
    "<CAN_BAUDRATE>9</CAN_BAUDRATE>"
    "</Par_Gen>"
    "<!--SW_VERSION = 1.000-->";

// Owns workspace, test platform and window; window is declared last, so it is destroyed before the
// state and platform it was built over.
class Par_Gen_Window : public ::testing::Test {
  protected:
    // The project must exist before the window is built from ws.state.
    Par_Gen_Window() {
        ws.Make_Project("Plant");
        window = std::make_unique<TFParGen>(ws.state, tp.platform);
    }

    // Finds a control by object name anywhere below the window; a name that finds nothing fails
    // the test and gives nullptr.
    template <typename T> T* Get(const char* name) const {
        T* w = window->findChild<T*>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no control " << name;
        return w;
    }
    QComboBox* List(const char* name) const { return Get<QComboBox>(name); }
    QLineEdit* Edit(const char* name) const { return Get<QLineEdit>(name); }
    QLabel* Label(const char* name) const { return Get<QLabel>(name); }
    Collapsible_Panel* Panel(const char* name) const { return Get<Collapsible_Panel>(name); }

    // Waiting for an active window lets focus and key checks that follow reach the window's
    // controls.
    void Open() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A real mouse click, so OK runs the same path as a user's click.
    void Click_OK() { QTest::mouseClick(Get<QPushButton>("Btn_OK"), Qt::LeftButton); }

    test::Temp_Workspace ws;
    test::Test_Platform tp;
    std::unique_ptr<TFParGen> window;
};

TEST_F(Par_Gen_Window, NewConfigurationShowsTheDefaultsAndOKWritesThem) {
    Open();
    EXPECT_EQ(List("CB_LoRa_RF_Band")->currentText(), "AS923");
    EXPECT_EQ(List("CB_LoRa_DataRate")->currentText(), "6\t- LoRa: SF7/250kHz 11000 [bit/s]");
    // AS923 offers 8 data rates; the default, entry 6, allows the full 230 bytes.
    EXPECT_EQ(List("CB_LoRa_DataRate")->count(), 8);
    EXPECT_EQ(Edit("E_LoRa_Payload_Size")->text(), "230");
    EXPECT_TRUE(Edit("E_LoRa_Payload_Size")->isReadOnly());
    EXPECT_EQ(List("CB_LoRa_Activation_Method")->currentIndex(), 0);
    EXPECT_EQ(Edit("E_LoRa_Device_Address")->text(), "");
    EXPECT_EQ(List("CB_LoRa_FPort")->currentText(), "Fixed");
    // The sub-band row is hidden under AS923; the row tests show it appear under US915.
    EXPECT_TRUE(List("CB_LoRa_FrequencySubBand")->isHidden());
    EXPECT_TRUE(Label("L_LoRa_FrequencySubBand")->isHidden());
    EXPECT_EQ(Edit("E_Ethernet_IP4")->text(), "10");
    EXPECT_EQ(Edit("E_Ethernet_GAT4")->text(), "1");
    EXPECT_FALSE(Get<QCheckBox>("CB_Ethernet_En_GAT")->isChecked());
    EXPECT_EQ(Edit("E_Ethernet_DNS1")->text(), "8");
    EXPECT_EQ(List("CB_CAN_Baudrate")->currentText(), "1000K");
    // Opening writes nothing; the file appears only with OK.
    EXPECT_FALSE(QFile::exists(ws.state.ParGen_File));

    Click_OK();
    // No message of any kind: the defaults pass every check and ask no question.
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    // The written bytes must equal Default_Document exactly, with element order, empty elements
    // and the version comment.
    EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml"), Default_Document);
}

TEST_F(Par_Gen_Window, MaxPayloadSizeLooksReadOnly) {
    Open();
    QLineEdit* payload = Edit("E_LoRa_Payload_Size");
    QLineEdit* editable = Edit("E_LoRa_JoinEUI");
    EXPECT_TRUE(payload->isReadOnly());
    // Read-only rather than disabled keeps the text selectable.
    EXPECT_TRUE(payload->isEnabled()); // its value can still be selected and copied
    EXPECT_EQ(payload->text(), "230");
    // The read-only look: the window's colour behind the text, not the white of an edit.
    EXPECT_EQ(payload->palette().color(QPalette::Base), payload->palette().color(QPalette::Window));
    EXPECT_NE(payload->palette().color(QPalette::Base), editable->palette().color(QPalette::Base));
    // Typing into the read-only edit changes nothing; its value comes from band and data rate.
    QTest::keyClicks(payload, "9");
    EXPECT_EQ(payload->text(), "230");
}

// Beside the band's maximum payload stands the most one rule may carry, 2
// bytes less, on the same row; it follows band and data rate.
TEST_F(Par_Gen_Window, MaxPerRuleStandsBesideTheMaxPayloadSize) {
    Open();
    // The value per rule is always the payload less 2: 230 gives 228, 11 gives 9, 109 gives 107
    // and 51 gives 49.
    const struct {
        int band, data_rate;
        const char* payload;
        const char* per_rule;
    } cases[] = {
        {0, 6, "230", "Max per rule: 228"}, // AS923, the default
        {5, 0, "11", "Max per rule: 9"},    // US915, data rate 0
        {5, 6, "109", "Max per rule: 107"}, // US915, data rate 9
        {2, 0, "51", "Max per rule: 49"},   // EU868, data rate 0
    };
    QLabel* per_rule = Label("L_LoRa_Rule_Payload");
    QLineEdit* payload = Edit("E_LoRa_Payload_Size");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // The band is set first because a band change refills the data-rate list; the rate index
        // then applies to the new list.
        List("CB_LoRa_RF_Band")->setCurrentIndex(c.band);
        List("CB_LoRa_DataRate")->setCurrentIndex(c.data_rate);
        EXPECT_EQ(payload->text(), c.payload);
        EXPECT_EQ(per_rule->text(), c.per_rule);
        EXPECT_TRUE(per_rule->isVisible());
        // Same row as the payload edit, to its right, and at least as wide as its size hint so
        // that its text is not cut.
        EXPECT_EQ(per_rule->y(), payload->y());
        EXPECT_GE(per_rule->x(), payload->x() + payload->width());
        EXPECT_GE(per_rule->width(), per_rule->sizeHint().width());
    }
    EXPECT_FALSE(per_rule->toolTip().isEmpty());
    // No maximum payload known: no maximum per rule either.
    payload->setText(QString());
    EXPECT_TRUE(per_rule->text().isEmpty());
}

TEST_F(Par_Gen_Window, ListPopupsShowEveryItemWhole) {
    Open();
    QComboBox* band = List("CB_LoRa_RF_Band");
    QComboBox* rate = List("CB_LoRa_DataRate");
    for (int b = 0; b < band->count(); ++b) {
        band->setCurrentIndex(b);
        SCOPED_TRACE(band->currentText().toStdString());
        rate->showPopup();
        QAbstractItemView* view = rate->view();
        // Processing events lets the popup show and lay out before its width is measured.
        QApplication::processEvents();
        ASSERT_TRUE(view->isVisible());
        for (int i = 0; i < rate->count(); ++i) {
            const QModelIndex index = view->model()->index(i, 0);
            // The item keeps its tab; the list shows a space in its place.
            EXPECT_EQ(index.data().toString(), Data_Rate_List(band->currentText()).at(i));
            auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index));
            ASSERT_NE(delegate, nullptr);
            // displayText is the text the delegate paints, so this compares what the user sees.
            const QString shown = delegate->displayText(index.data(), view->locale());
            EXPECT_EQ(shown, index.data().toString().replace(u'\t', u' '));
            // Wide enough for the item whole.
            EXPECT_GE(view->viewport()->width(), view->sizeHintForIndex(index).width()) << i;
        }
        rate->hidePopup();
    }
    // Choosing an item stores its text with the tab.
    band->setCurrentIndex(2); // EU868
    rate->setCurrentIndex(3);
    Click_OK();
    EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml")
                    .contains("<LoRa_DataRate>3 -\tLoRa: SF9/125kHz 1760 [bit/s]</LoRa_DataRate>"));
}

TEST_F(Par_Gen_Window, PanelsAndTextsAreInPlace) {
    Open();
    // The width is fixed; the resize test below shows that it holds.
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->windowTitle(), "Set Communication");
    EXPECT_EQ(Label("L_SW_Code")->text(), "SW52L07");
    EXPECT_EQ(Panel("CP_LoRa")->Caption(), "1. LoRaWAN");
    EXPECT_EQ(Panel("CP_CAN")->Caption(), "2. CAN");
    EXPECT_EQ(Panel("CP_Ethernet")->Caption(), "3. Ethernet");
    EXPECT_EQ(Label("L_LoRa_Payload_Size")->text(), "Max Payload Size");
    EXPECT_EQ(Edit("E_LoRa_JoinEUI")->toolTip(),
              "Insert the JoinEUI (8 Byte in Hexadecimal) ex Application Identifier [AppEUI]");
    EXPECT_EQ(Edit("E_Ethernet_DNS3")->toolTip(), "Insert Third byte of DNS");
    EXPECT_EQ(Get<QCheckBox>("CB_Ethernet_En_GAT")->text(), "Gateway");

    // The column stacks the panels without gaps, in their order.
    auto* lora = Panel("CP_LoRa");
    auto* can = Panel("CP_CAN");
    auto* eth = Panel("CP_Ethernet");
    // All panels are inside the widget of the scroll area CPG, so the column scrolls as one.
    EXPECT_EQ(lora->parentWidget(), Get<QScrollArea>("CPG")->widget());
    EXPECT_EQ(lora->y(), 0);
    EXPECT_EQ(can->y(), lora->y() + lora->height());
    EXPECT_EQ(eth->y(), can->y() + can->height());

    // A header click folds its panel; the next panel follows it up.
    QTest::mouseClick(can->Header(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(can->Collapsed());
    // Folded, the panel keeps only its header.
    EXPECT_EQ(can->height(), Collapsible_Panel::Header_Height);
    EXPECT_EQ(eth->y(), can->y() + Collapsible_Panel::Header_Height);
    QTest::mouseClick(can->Header(), Qt::LeftButton);
    QApplication::processEvents();
    // A second click brings back the expanded height and shows the controls again.
    EXPECT_EQ(can->height(), can->Expanded_Height());
    EXPECT_TRUE(List("CB_CAN_Baudrate")->isVisible());

    // A language switch reaches every text at once, captions included.
    ws.state.Lang.Apply_Lines("STR406=LoRa IT\nSTR437=Indirizzo IP\nSTR404=Conferma");
    window->Set_Lang();
    EXPECT_EQ(lora->Caption(), "1. LoRa IT");
    EXPECT_EQ(Label("L_Ethernet_IP")->text(), "Indirizzo IP");
    EXPECT_EQ(Get<QPushButton>("Btn_OK")->toolTip(), "Conferma");
}

TEST_F(Par_Gen_Window, BandAndActivationMethodMoveTheRows) {
    Open();
    QComboBox* band = List("CB_LoRa_RF_Band");
    band->setCurrentIndex(2); // EU868
    // Rows that sit below the sub-band row's place and move when that row comes in.
    const QStringList moved = {"L_LoRa_Network_Type", "L_LoRa_DataRate", "L_LoRa_Payload_Size",
                               "L_LoRa_FPort"};
    std::map<QString, int> before;
    for (const QString& name : moved)
        before[name] = Label(name.toLatin1())->y();
    const int check_before = Get<QCheckBox>("CB_LoRa_Adaptive_DataRate")->y();
    // Panel height is taken so that the sub-band row can be shown to grow the panel by one pitch.
    const int panel_before = Panel("CP_LoRa")->height();

    // US915: the sub-band row takes the network type's place, the rest move by one pitch.
    band->setCurrentIndex(5);
    EXPECT_FALSE(List("CB_LoRa_FrequencySubBand")->isHidden());
    EXPECT_EQ(Label("L_LoRa_FrequencySubBand")->y(), before["L_LoRa_Network_Type"]);
    // A list sits 3 pixels above the top of its label on every row.
    EXPECT_EQ(List("CB_LoRa_FrequencySubBand")->y(), before["L_LoRa_Network_Type"] - 3);
    for (const QString& name : moved)
        EXPECT_EQ(Label(name.toLatin1())->y(), before[name] + 28) << name.toStdString();
    EXPECT_EQ(List("CB_LoRa_FPort")->y(), before["L_LoRa_FPort"] + 28 - 3);
    EXPECT_EQ(Get<QCheckBox>("CB_LoRa_Adaptive_DataRate")->y(), check_before + 28);
    EXPECT_EQ(Panel("CP_LoRa")->height(), panel_before + 28);
    // The data-rate list was refilled: data rate 0 of US915.
    EXPECT_EQ(List("CB_LoRa_DataRate")->currentText(), "0  -\tLoRa: SF10/125kHz 980 [bit/s]");
    EXPECT_EQ(Edit("E_LoRa_Payload_Size")->text(), "11");
    // Index 6 of the US915 list is data rate number 9, whose maximum is 109.
    List("CB_LoRa_DataRate")->setCurrentIndex(6); // number 9
    EXPECT_EQ(Edit("E_LoRa_Payload_Size")->text(), "109");

    band->setCurrentIndex(1); // AU915: the row goes again
    EXPECT_TRUE(List("CB_LoRa_FrequencySubBand")->isHidden());
    for (const QString& name : moved)
        EXPECT_EQ(Label(name.toLatin1())->y(), before[name]);

    // OTAA: three rows give way to one.
    const int abp_height = Panel("CP_LoRa")->height();
    const int fport_abp = List("CB_LoRa_FPort")->y();
    List("CB_LoRa_Activation_Method")->setCurrentIndex(1);
    // Address, network session key and application session key go, and the application key takes
    // the address row: 3 rows less 1, times 28, frees 56 pixels.
    EXPECT_EQ(Panel("CP_LoRa")->height(), abp_height - 56);
    EXPECT_EQ(List("CB_LoRa_FPort")->y(), fport_abp - 56);
    EXPECT_FALSE(Edit("E_LoRa_Application_Key")->isHidden());
    // The application key takes the exact place of the device address.
    EXPECT_EQ(Edit("E_LoRa_Application_Key")->y(), Edit("E_LoRa_Device_Address")->y());
    for (const char* name :
         {"E_LoRa_Device_Address", "E_LoRa_Network_Session_Key", "E_LoRa_Application_Session_Key"})
        EXPECT_TRUE(Edit(name)->isHidden()) << name;
    EXPECT_TRUE(Label("L_LoRa_Device_Address")->isHidden());
    // The CAN panel sits directly below the LoRaWAN panel whatever its height.
    QApplication::processEvents();
    EXPECT_EQ(Panel("CP_CAN")->y(), Panel("CP_LoRa")->y() + Panel("CP_LoRa")->height());
}

struct Typing_Case {
    const char* edit;
    const char* before;
    const char* keys;
    const char* after;
};

TEST_F(Par_Gen_Window, TypingInHexAndByteEdits) {
    Open();
    // Hex edits keep only hexadecimal digits and spaces, upper-case what is typed, and stop at the
    // field's length with spaces counted: 16 for the JoinEUI, 8 for the address, 32 for keys. Byte
    // edits take anything but the dot.
    const Typing_Case cases[] = {
        {"E_LoRa_JoinEUI", "", "a", "A"},
        {"E_LoRa_JoinEUI", "", "G-x.", ""},
        {"E_LoRa_JoinEUI", "", "1 f", "1 F"},
        {"E_LoRa_JoinEUI", "", "0123456789abcdef01", "0123456789ABCDEF"},
        {"E_LoRa_Device_Address", "", "deadbeef99", "DEADBEEF"},
        {"E_LoRa_Network_Session_Key", "", "0123456789ABCDEF0123456789abcdefFF",
         "0123456789ABCDEF0123456789ABCDEF"},
        {"E_LoRa_Application_Key", "", "zZ9", "9"},
        // Typing upper-cases what it adds; text already there keeps its case.
        {"E_LoRa_Application_Key", "00aa", "bb", "00aaBB"},
        // A longer text from the file stays whole; typing cannot make it longer.
        {"E_LoRa_Device_Address", "0123456789", "A", "0123456789"},
        {"E_Ethernet_IP1", "", "1a -", "1a -"},
        {"E_Ethernet_SM2", "", "2.5", "25"},
    };
    for (const Typing_Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " <- " + c.keys);
        QLineEdit* e = Edit(c.edit);
        // setText passes no filter, so a before-text may already be lower case or too long.
        e->setText(c.before);
        // The cursor goes to the end without selecting, so typed keys append.
        e->end(false);
        QTest::keyClicks(e, c.keys);
        EXPECT_EQ(e->text(), c.after);
    }
    // Pasting keeps the hexadecimal digits and spaces that fit.
    QLineEdit* eui = Edit("E_LoRa_JoinEUI");
    eui->setText("0011");
    eui->end(false);
    // Filtered to digits and spaces, the clipboard gives "2233 44556677889900". Only 12 characters
    // fit after "0011" in 16, which gives "00112233 4455667".
    QApplication::clipboard()->setText("22-33 zz44556677889900");
    QTest::keySequence(eui, QKeySequence::Paste);
    EXPECT_EQ(eui->text(), "00112233 4455667");
    eui->setText("ab");
    eui->end(false);
    QApplication::clipboard()->setText("cd");
    QTest::keySequence(eui, QKeySequence::Paste);
    // Pasting upper-cases what it adds and leaves the existing lower case alone.
    EXPECT_EQ(eui->text(), "abCD");

    // Backspace still works in an over-long text.
    QLineEdit* address = Edit("E_LoRa_Device_Address");
    // The address still holds "0123456789" from the last typing case, with the cursor at its end.
    QTest::keyClick(address, Qt::Key_Backspace);
    EXPECT_EQ(address->text(), "012345678");
    // So does Delete, which X11 delivers with the text "\x7f".
    address->home(false);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(address, &del);
    // With the cursor at the start, Delete removes the first character, 0.
    EXPECT_EQ(address->text(), "12345678");
}

TEST_F(Par_Gen_Window, DotMovesThroughTheByteEdits) {
    Open();
    QLineEdit* ip4 = Edit("E_Ethernet_IP4");
    QLineEdit* sm1 = Edit("E_Ethernet_SM1");
    ip4->setFocus();
    ip4->clear();
    // The dot is not inserted; it moves the focus to the next byte edit, and SM1 follows IP4.
    QTest::keyClicks(ip4, "12.");
    EXPECT_EQ(ip4->text(), "12");
    EXPECT_TRUE(sm1->hasFocus());
    EXPECT_EQ(sm1->text(), "255");
    QTest::keyClicks(sm1, "3"); // entered by the focus move, the old text is selected
    EXPECT_EQ(sm1->text(), "3");
    QLineEdit* gat4 = Edit("E_Ethernet_GAT4");
    gat4->setFocus();
    // From GAT4 the dot reaches DNS1 even with the gateway off.
    QTest::keyClick(gat4, '.');
    EXPECT_TRUE(Edit("E_Ethernet_DNS1")->hasFocus());
    QLineEdit* dns4 = Edit("E_Ethernet_DNS4");
    dns4->setFocus();
    // DNS4 is the last byte edit: the dot neither moves the focus nor changes any text.
    QTest::keyClick(dns4, '.');
    EXPECT_TRUE(dns4->hasFocus());
    EXPECT_EQ(dns4->text(), "8");
    EXPECT_EQ(Edit("E_Ethernet_DNS3")->text(), "8");
}

TEST_F(Par_Gen_Window, FailedCheckShowsItsMessageAndWritesNothing) {
    Open();
    Get<QCheckBox>("CB_Ethernet_En_GAT")->setChecked(true);
    Edit("E_Ethernet_GAT4")->setText("999");
    Click_OK();
    // Exactly one error box with the check's own text; the typed value stays and no file is
    // written.
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error);
    EXPECT_EQ(tp.messages.Last(), "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Edit("E_Ethernet_GAT4")->text(), "999");
    EXPECT_FALSE(QFile::exists(ws.state.ParGen_File));
    // The failing field has the focus, its collapsed panel opened again.
    EXPECT_EQ(window->focusWidget(), Edit("E_Ethernet_GAT4"));
    // Collapsing the panel and focusing OK first shows that the failure itself reopens the panel
    // and moves the focus.
    Panel("CP_Ethernet")->Set_Collapsed(true);
    Edit("E_Ethernet_SM2")->setText("");
    Get<QPushButton>("Btn_OK")->setFocus();
    Click_OK();
    EXPECT_EQ(tp.messages.Last(), "Error Ethernet!! SubNet Mask 2 must be between 0 and 255");
    EXPECT_FALSE(Panel("CP_Ethernet")->Collapsed());
    EXPECT_EQ(window->focusWidget(), Edit("E_Ethernet_SM2"));
    Edit("E_Ethernet_SM2")->setText("255");
    tp.messages.Clear();

    // With the box off the bad byte is written as it stands.
    Get<QCheckBox>("CB_Ethernet_En_GAT")->setChecked(false);
    Click_OK();
    EXPECT_TRUE(tp.messages.log.empty());
    EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml").contains("<Ethernet_GAT4>999</Ethernet_GAT4>"));
}

// OK asks, as the update does, before it saves a device address, JoinEUI or
// key of the selected method that the device cannot use; an empty one, or one
// of the other method, asks nothing.
TEST_F(Par_Gen_Window, IdentityTheDeviceCannotUseIsQuestionedAtOK) {
    const QString key = "000102030405060708090A0B0C0D0E0F";
    const QString intro =
        "The LoRaWAN identity of the selected activation method is not complete; the device "
        "will receive it as it stands:\n";
    const QString question = "\n\nSave the configuration all the same?";
    const struct {
        const char* name;
        int method;
        std::vector<std::pair<const char*, QString>> fields;
        const char* first_faulty; // nullptr: nothing to ask
        QString problems;
    } cases[] = {
        {"complete ABP", 0, {{"E_LoRa_Device_Address", "26011BDA"}}, nullptr, {}},
        {"empty keys", 0, {}, nullptr, {}},
        {"faulty keys of the other method",
         0,
         {{"E_LoRa_Application_Key", "12"}, {"E_LoRa_JoinEUI", "x"}},
         nullptr,
         {}},
        {"short address and a key with a blank",
         0,
         {{"E_LoRa_Device_Address", "26011BD"},
          {"E_LoRa_Application_Session_Key", "00 102030405060708090A0B0C0D0E0F"}},
         "E_LoRa_Device_Address",
         "\n- Device Address holds 7 hexadecimal digits instead of 8.\n- Application Session Key holds a "
         "character "
         "that is not a hexadecimal digit (32 characters, 32 hexadecimal digits expected)."},
        {"OTAA with a long JoinEUI",
         1,
         {{"E_LoRa_JoinEUI", "0011223344556677FF"}, {"E_LoRa_Application_Key", key}},
         "E_LoRa_JoinEUI",
         "\n- JoinEUI holds 18 hexadecimal digits instead of 16."},
        {"OTAA with a good JoinEUI and a bad key",
         1,
         {{"E_LoRa_JoinEUI", "0011223344556677"}, {"E_LoRa_Application_Key", key + "0"}},
         "E_LoRa_Application_Key",
         "\n- Application Key holds 33 hexadecimal digits instead of 32."},
    };
    // Each case runs twice, answering No and then Yes; a case that asks nothing leaves after its
    // first pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool yes : {false, true}) {
            // Removing the file before opening means nothing changes after opening, so the
            // identity question can be the only message.
            QFile::remove(ws.state.ParGen_File);
            tp.messages.Clear();
            tp.messages.answers = {yes};
            Open();
            List("CB_LoRa_Activation_Method")->setCurrentIndex(c.method);
            // Under ABP both session keys are first made valid, so only the case's own fields can
            // be faulty.
            if (c.method == 0) {
                Edit("E_LoRa_Network_Session_Key")->setText(key);
                Edit("E_LoRa_Application_Session_Key")->setText(key);
            }
            for (const auto& [edit, text] : c.fields)
                Edit(edit)->setText(text);
            Get<QPushButton>("Btn_OK")->setFocus();
            Click_OK();
            if (!c.first_faulty) {
                EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
                EXPECT_FALSE(window->isVisible());
                EXPECT_TRUE(QFile::exists(ws.state.ParGen_File));
                break;
            }
            ASSERT_EQ(tp.messages.log.size(), 1u);
            EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Confirm);
            // Each problem stands on its own line, after "\n- ", between the fixed introduction
            // and the closing question.
            EXPECT_EQ(tp.messages.log[0].text, intro + c.problems + question);
            // Yes saves as it stands; No keeps the window, at the first faulty field.
            EXPECT_EQ(window->isVisible(), !yes);
            EXPECT_EQ(QFile::exists(ws.state.ParGen_File), yes);
            if (!yes) {
                EXPECT_EQ(window->focusWidget(), Edit(c.first_faulty));
                // Hidden so that the next pass's Open shows the window anew.
                window->hide();
            }
        }
    }
}

// What a key field leaves out of typing or pasting is told at the field.
TEST_F(Par_Gen_Window, RefusedCharacterIsToldAtTheKeyField) {
    Open();
    const QString not_hex =
        "\"%1\" cannot be typed here: only the hexadecimal digits 0 to 9 and A to F are allowed.";
    const struct {
        const char* edit;
        QString before;
        const char* keys; // typed, or nullptr to paste `paste`
        const char* paste;
        QString told; // empty: nothing
    } cases[] = {
        {"E_LoRa_JoinEUI", "", "0g", nullptr, not_hex.arg("g")},
        {"E_LoRa_Network_Session_Key", "", "-", nullptr, not_hex.arg("-")},
        {"E_LoRa_Device_Address", "26011BDA", "1", nullptr,
         "The field is full: it takes 8 hexadecimal digits."},
        {"E_LoRa_Application_Key", "", nullptr, "00:11\n", not_hex.arg(":")},
        {"E_LoRa_Device_Address", "260", nullptr, "11BDA99",
         "The field is full: it takes 8 hexadecimal digits."},
        {"E_LoRa_JoinEUI", "", "0a B", nullptr, {}},
        {"E_LoRa_JoinEUI", "", nullptr, "0011\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " <- " + (c.keys ? c.keys : c.paste));
        // Waits until the previous tip is gone, so a tip seen afterwards belongs to this case.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QLineEdit* e = Edit(c.edit);
        e->setText(c.before);
        e->end(false);
        if (c.keys) {
            QTest::keyClicks(e, c.keys);
        } else {
            QApplication::clipboard()->setText(c.paste);
            QTest::keySequence(e, QKeySequence::Paste);
        }
        if (c.told.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        } else {
            // The tip is awaited, not checked at once, so it may appear after the event returns.
            ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
            EXPECT_EQ(QToolTip::text(), c.told);
        }
    }
    QToolTip::hideText();
}

TEST_F(Par_Gen_Window, OpeningReadsTheFileAndCancelKeepsIt) {
    const QByteArray stored =
        "<Par_Gen><LoRa_RF_Band>US915-Hybrid</LoRa_RF_Band>"
        "<LoRa_DataRate>8  - LoRa: SF12/500kHz 980 "
        "[bit/s]</LoRa_DataRate><LoRa_Payload_Size>200</LoRa_Payload_Size>"
        "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>"
        "<LoRa_Application_Key>00112233445566778899aabbccddeeff</LoRa_Application_Key>"
        "<LoRa_Frequency_SubBand>2</LoRa_Frequency_SubBand><CAN_BAUDRATE>12</CAN_BAUDRATE>"
        "</Par_Gen><!--SW_VERSION = 1.000-->";
    ws.Write("PROJECTS/Plant/ParGen.xml", stored);
    Open();
    EXPECT_EQ(List("CB_LoRa_DataRate")->currentText(), "8  - LoRa: SF12/500kHz 980 [bit/s]");
    // The stored 200 is ignored; US915-Hybrid with this rate allows 33.
    EXPECT_EQ(Edit("E_LoRa_Payload_Size")->text(), "33"); // recomputed, not the stored 200
    EXPECT_FALSE(List("CB_LoRa_FrequencySubBand")->isHidden());
    EXPECT_EQ(List("CB_LoRa_FrequencySubBand")->currentText(), "2");
    EXPECT_FALSE(Edit("E_LoRa_Application_Key")->isHidden());
    // Loaded text keeps its letter case.
    EXPECT_EQ(Edit("E_LoRa_Application_Key")->text(), "00112233445566778899aabbccddeeff");
    // CAN_BAUDRATE 12 lies outside the list, so nothing is selected.
    EXPECT_EQ(List("CB_CAN_Baudrate")->currentIndex(), -1);

    // These changes, made before Cancel, must reach neither the file nor the next showing.
    List("CB_LoRa_RF_Band")->setCurrentIndex(0);
    Edit("E_Ethernet_IP1")->setText("10");
    QTest::mouseClick(Get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml"), stored);

    window->show(); // the next opening shows the file again
    EXPECT_EQ(List("CB_LoRa_RF_Band")->currentText(), "US915-Hybrid");
    EXPECT_EQ(Edit("E_Ethernet_IP1")->text(), "192");

    // Saved with the corrected payload and the bit rate without selection.
    Click_OK();
    const QByteArray written = ws.Read("PROJECTS/Plant/ParGen.xml");
    EXPECT_TRUE(written.contains("<LoRa_Payload_Size>33</LoRa_Payload_Size>"));
    EXPECT_TRUE(written.contains("<CAN_BAUDRATE>-1</CAN_BAUDRATE>"));
    EXPECT_TRUE(
        written.contains("<LoRa_Application_Key>00112233445566778899aabbccddeeff</LoRa_Application_Key>"));
}

TEST_F(Par_Gen_Window, UnsavedChangesAreDroppedOnlyAfterYes) {
    const QString question = "The changes have not been saved. Discard them and close the window?";
    // Unchanged: Cancel, Escape and the close box close at once.
    for (int way = 0; way < 3; ++way) {
        Open();
        if (way == 0) QTest::mouseClick(Get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
        if (way == 1) QTest::keyClick(window.get(), Qt::Key_Escape);
        if (way == 2) window->close();
        EXPECT_FALSE(window->isVisible()) << way;
    }
    EXPECT_TRUE(tp.messages.log.empty());

    Open();
    List("CB_CAN_Baudrate")->setCurrentIndex(3);
    // The answer queued for the next question: No keeps the window and the change.
    tp.messages.answers = {false};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Confirm);
    EXPECT_EQ(tp.messages.log[0].text, question);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(List("CB_CAN_Baudrate")->currentIndex(), 3);

    // Set back by hand, nothing is changed any more.
    List("CB_CAN_Baudrate")->setCurrentIndex(9);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tp.messages.log.size(), 1u);

    Open();
    Edit("E_Ethernet_IP4")->setText("11");
    // Yes closes without writing; the log then holds both questions.
    tp.messages.answers = {true};
    QTest::mouseClick(Get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(tp.messages.log.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(ws.state.ParGen_File));
}

TEST_F(Par_Gen_Window, UnparsableFileShowsTheParserTextAndKeepsTheFields) {
    Open();
    List("CB_LoRa_RF_Band")->setCurrentIndex(2);
    Edit("E_Ethernet_IP1")->setText("10");
    // Hiding and showing again reads the file once more, and the file now ends before its root
    // closes.
    window->hide();
    ws.Write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><LoRa_RF_Band>AS923</LoRa_RF_Band>");
    window->show();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.Last().contains("ParGen.xml")) << tp.messages.Last().toStdString();
    // The parse failure leaves the fields as they were, EU868 and 10, rather than resetting them.
    EXPECT_EQ(List("CB_LoRa_RF_Band")->currentText(), "EU868");
    EXPECT_EQ(Edit("E_Ethernet_IP1")->text(), "10");

    // OK keeps the file that could not be read beside the new one.
    Click_OK();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // OK keeps the unreadable bytes in ParGen.xml.unreadable and then writes the new document.
    EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml.unreadable"), "<Par_Gen><LoRa_RF_Band>AS923</LoRa_RF_Band>");
    EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml").contains("<LoRa_RF_Band>EU868<"));
}

// A ParGen.xml that begins with a declaration gives every fallback, as the file
// format says; the window says so once and keeps the file when OK replaces it.
TEST_F(Par_Gen_Window, FileNotBeginningWithItsRootShowsTheFallbacksAndIsKeptOnOK) {
    const QByteArray stored =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><Ethernet_IP1>10</Ethernet_IP1></Par_Gen>";
    ws.Write("PROJECTS/Plant/ParGen.xml", stored);
    // The unusable-file message: %1 takes the native path and %2 the reason.
    ws.state.Lang.Apply_Lines("STR10010=Unusable %1 because %2");
    Open();
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.Last().startsWith("Unusable " + QDir::toNativeSeparators(ws.state.ParGen_File) +
                                              " because "))
        << tp.messages.Last().toStdString();
    // A document that does not begin with its root gives all fallbacks, so AS923 and data rate 0
    // show instead of the file's EU868 and 10.
    EXPECT_EQ(List("CB_LoRa_RF_Band")->currentText(), "AS923");
    EXPECT_EQ(List("CB_LoRa_DataRate")->currentIndex(), 0);
    EXPECT_EQ(Edit("E_Ethernet_IP1")->text(), "192");

    // Cancel leaves the file alone; the next opening says it again.
    QTest::mouseClick(Get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml"), stored);
    // Cancel makes no .unreadable copy either.
    EXPECT_FALSE(QFile::exists(ws.state.ParGen_File + ".unreadable"));
    // A new showing reads the file again and reports it again.
    window->show();
    EXPECT_EQ(tp.messages.log.size(), 2u);

    Click_OK();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // OK asks nothing: it keeps the old bytes as .unreadable and writes the new document.
    EXPECT_EQ(tp.messages.log.size(), 2u);
    EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml.unreadable"), stored);
    EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml").startsWith("<Par_Gen><LoRa_RF_Band>AS923<"));
    // The written file begins with its root, so showing again reports nothing.
    window->show();
    EXPECT_EQ(tp.messages.log.size(), 2u);
}

TEST_F(Par_Gen_Window, FailedWriteShowsTheErrorAndStaysOpen) {
    Open();
    QDir().mkpath(ws.state.ParGen_File + "/blocked"); // a folder where the file should be
    // The folder counts as a change since opening, so OK asks first; choice 0, Overwrite, goes on
    // to the write, which fails.
    tp.messages.choices = {0};                        // overwrite what appeared since opening
    Click_OK();
    ASSERT_EQ(tp.messages.log.size(), 2u);
    EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Choose);
    EXPECT_EQ(tp.messages.log[1].kind, test::Message::Kind::Error);
    EXPECT_TRUE(tp.messages.Last().contains("ParGen.xml"));
    EXPECT_TRUE(window->isVisible());
    // The window stays open and is not accepted, so the user's values remain.
    EXPECT_NE(window->result(), QDialog::Accepted);
}

// Another configurator (or the command-line tool) wrote ParGen.xml while the
// window was open: OK asks before its values replace that file.
TEST_F(Par_Gen_Window, FileChangedSinceOpeningIsOverwrittenReloadedOrKeptAsAnswered) {
    const QByteArray theirs = "<Par_Gen><Ethernet_IP1>172</Ethernet_IP1></Par_Gen><!--SW_VERSION = 1.000-->";
    const QString question = "\"" + QDir::toNativeSeparators(ws.state.ParGen_File) +
                             "\" was changed by another program since this window opened it.";
    // The enum order matches the indices of the offered choices: Overwrite 0, Reload 1, Cancel 2.
    enum class Choice { Overwrite, Reload, Cancel };
    for (const Choice choice : {Choice::Overwrite, Choice::Reload, Choice::Cancel}) {
        SCOPED_TRACE(static_cast<int>(choice));
        // Each choice starts without a file, so opening reads nothing and only the write below
        // changes the file.
        QFile::remove(ws.state.ParGen_File);
        tp.messages.Clear();
        Open();
        Edit("E_Ethernet_IP1")->setText("10");
        // Written after opening, so the file no longer holds what the window read.
        ws.Write("PROJECTS/Plant/ParGen.xml", theirs);
        tp.messages.choices = {static_cast<int>(choice)};
        Click_OK();
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, test::Message::Kind::Choose);
        EXPECT_TRUE(tp.messages.log[0].text.startsWith(question)) << tp.messages.log[0].text.toStdString();
        EXPECT_EQ(tp.messages.offered, QStringList({"Overwrite", "Reload", "Cancel"}));

        switch (choice) {
        case Choice::Overwrite:
            EXPECT_EQ(window->result(), QDialog::Accepted);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml").contains("<Ethernet_IP1>10<"));
            // The next showing knows the file OK wrote: its OK asks nothing.
            Open();
            Click_OK();
            EXPECT_EQ(tp.messages.log.size(), 1u);
            EXPECT_FALSE(window->isVisible());
            break;
        case Choice::Reload:
            EXPECT_TRUE(window->isVisible());
            // Reload puts the file's values in the fields, drops the typed 10 and keeps the window
            // open.
            EXPECT_EQ(Edit("E_Ethernet_IP1")->text(), "172");
            EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml"), theirs);
            // The window now holds the file as it is: OK writes without asking.
            Click_OK();
            EXPECT_EQ(tp.messages.log.size(), 1u);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml").contains("<Ethernet_IP1>172<"));
            break;
        case Choice::Cancel:
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(Edit("E_Ethernet_IP1")->text(), "10");
            EXPECT_EQ(ws.Read("PROJECTS/Plant/ParGen.xml"), theirs);
            // The file is still not the one the window opened: the next OK asks again.
            tp.messages.choices = {static_cast<int>(Choice::Cancel)};
            Click_OK();
            EXPECT_EQ(tp.messages.log.size(), 2u);
            window->hide();
            break;
        }
    }
}

// A change is a change of what the file holds: created, removed or rewritten
// with other bytes. Rewriting the same bytes asks nothing.
TEST_F(Par_Gen_Window, OnlyAChangedContentAsksBeforeOK) {
    const QByteArray ours = "<Par_Gen><Ethernet_IP1>172</Ethernet_IP1></Par_Gen><!--SW_VERSION = 1.000-->";
    const QString path = ws.state.ParGen_File;
    struct Case {
        const char* name;
        bool exists_at_opening;
        std::function<void()> change;
        bool asks;
    };
    const Case cases[] = {
        {"Untouched", true, [] {}, false},
        {"StillMissing", false, [] {}, false},
        {"RewrittenWithTheSameBytes", true,
         [&] {
             ws.Write("PROJECTS/Plant/ParGen.xml", ours);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Only the modification time moves, by a minute. The bytes equal those read at
             // opening, so nothing is asked.
             f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
         },
         false},
        {"RewrittenWithOtherBytes", true, [&] { ws.Write("PROJECTS/Plant/ParGen.xml", ours + " "); }, true},
        {"Created", false, [&] { ws.Write("PROJECTS/Plant/ParGen.xml", ours); }, true},
        {"Removed", true, [&] { QFile::remove(path); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.exists_at_opening) ws.Write("PROJECTS/Plant/ParGen.xml", ours);
        tp.messages.Clear();
        // Choice 2 cancels, so a question leaves the window visible, which the last check of each
        // case relies on.
        tp.messages.choices = {2}; // Cancel
        Open();
        c.change();
        Click_OK();
        EXPECT_EQ(tp.messages.log.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(window->isVisible(), c.asks);
        window->hide();
    }
}

TEST_F(Par_Gen_Window, OpensCentredOnTheScreenNotOverItsParent) {
    QWidget launcher;
    launcher.setGeometry(0, 0, 200, 100);
    launcher.show();
    // Passing the window's own flags keeps it a top-level window while the launcher owns it.
    window->setParent(&launcher, window->windowFlags());
    struct Unparent {
        TFParGen* w;
        ~Unparent() { w->setParent(nullptr); } // the fixture owns the window
    } unparent{window.get()};
    Open();
    const QRect screen = window->screen()->availableGeometry();
    // The frame centre must be within 1 pixel of the centre of the available screen area, which
    // allows for odd sizes.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(Par_Gen_Window, WheelOverTheColumnScrollsItAndWidthStaysFixed) {
    Open();
    // The width stays 460 whatever is asked; the height follows the request.
    window->resize(700, 300);
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 300);
    QApplication::processEvents();

    QScrollBar* bar = Get<QScrollArea>("CPG")->verticalScrollBar();
    // At height 300 the column is taller than the scroll area, so the bar has a range.
    ASSERT_GT(bar->maximum(), 0);
    QComboBox* network = List("CB_LoRa_Network_Type");
    auto wheel = [](QWidget* target, int delta) {
        const QPointF at(5, 5);
        // A delta of 120 is one wheel notch; negative means backward.
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    wheel(network, -120); // backward: down
    const int lines = QApplication::wheelScrollLines();
    // One notch moves the bar by wheelScrollLines single steps, capped at its maximum. The column
    // scrolls, not the list under the cursor.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), lines * bar->singleStep()));
    EXPECT_EQ(network->currentIndex(), 0); // the list itself did not change
    wheel(network, 120);
    EXPECT_EQ(bar->value(), 0);

    // Outside the column the wheel is left alone.
    wheel(Get<QPushButton>("Btn_OK"), -120);
    EXPECT_EQ(bar->value(), 0);
}

// Every keystroke updates the count right of the edit; a text that is not
// empty and not exactly the digits the device takes is marked. OK saves it all
// the same.
TEST_F(Par_Gen_Window, HexFieldsCountTheirDigitsAndMarkWhatTheDeviceCannotTake) {
    Open();
    const QString key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    struct Case {
        const char* name;
        QString text;
        const char* count;
        bool marked;
    };
    // The count shows characters against the expected digits, so a text with a space still reads
    // 32/32 but is marked. A text is marked unless it is empty or exactly 32 hexadecimal digits,
    // in either case.
    const Case cases[] = {
        {"empty", QString(), "0/32", false},
        {"31 digits", key.left(31), "31/32", true},
        {"32 digits", key, "32/32", false},
        {"lower case", key.toLower(), "32/32", false},
        {"with a space", key.left(10) + u' ' + key.mid(11), "32/32", true},
        {"33 digits", key + u'1', "33/32", true},
    };
    QLineEdit* edit = Edit("E_LoRa_Network_Session_Key");
    QLabel* count = Label("LoRa_Network_Session_Key_Count");
    // IP1 is never marked, so its base colour is the unmarked one.
    const QColor plain = Edit("E_Ethernet_IP1")->palette().color(QPalette::Base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setText(c.text);
        EXPECT_EQ(count->text(), QLatin1String(c.count));
        EXPECT_EQ(edit->property("marked").toBool(), c.marked);
        // A mark shows both as the dynamic property marked and as a different base colour.
        EXPECT_EQ(edit->palette().color(QPalette::Base) != plain, c.marked);
    }
    // Typing counts as well, in the device address against 8.
    QLineEdit* address = Edit("E_LoRa_Device_Address");
    QLabel* address_count = Label("LoRa_Device_Address_Count");
    QTest::keyClicks(address, "26011bd");
    EXPECT_EQ(address_count->text(), "7/8");
    EXPECT_TRUE(address->property("marked").toBool());
    QTest::keyClicks(address, "a");
    EXPECT_EQ(address_count->text(), "8/8");
    EXPECT_FALSE(address->property("marked").toBool());
    EXPECT_EQ(Label("LoRa_JoinEUI_Count")->text(), "0/16");

    // The counts follow their rows: under OTAA the session keys' counts hide.
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->y(), edit->y());
    EXPECT_GE(count->x(), edit->x() + edit->width());
    // Under ABP the application key's row is hidden, and its count with it.
    EXPECT_FALSE(Label("LoRa_Application_Key_Count")->isVisible());
    List("CB_LoRa_Activation_Method")->setCurrentIndex(1);
    EXPECT_FALSE(count->isVisible());
    EXPECT_TRUE(Label("LoRa_Application_Key_Count")->isVisible());

    // A font whose hexadecimal digits have one advance, in which 32 digits fit
    // the edit.
    const QFontMetrics metrics(edit->font());
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
        EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'0'))
            << QFontInfo(edit->font()).family().toStdString() << " " << c.toLatin1();
    // All 32 digits must fit within the edit's width less 8 pixels.
    EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(QString(32, u'D')), edit->width() - 8);
    // The largest such size up to the system's: half a point more and they
    // would no longer fit.
    QFont larger = edit->font();
    if (larger.pointSizeF() < QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF()) {
        larger.setPointSizeF(larger.pointSizeF() + 0.5);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(QString(32, u'D')), edit->width() - 10);
    }

    // OK saves whatever is there.
    edit->setText(key.left(31));
    Click_OK();
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_TRUE(ws.Read("PROJECTS/Plant/ParGen.xml")
                    .contains("<LoRa_Network_Session_Key>" + key.left(31).toLatin1() + "<"));
}

// A screen lower than the window: the window takes the height there is and the
// column scrolls, so that OK and Cancel stay within it.
TEST_F(Par_Gen_Window, FitsAScreenLowerThanTheWindow) {
    Open();
    // On a screen with room enough, the window is 700 high.
    EXPECT_EQ(window->height(), 700);
    Place_Within(window.get(), QRect(0, 0, 1600, 800)); // room enough: unchanged
    EXPECT_EQ(window->height(), 700);

    // With the frame, 480 leaves less than 700, so the window shrinks while staying above 300 and
    // keeping its width.
    Place_Within(window.get(), QRect(0, 0, 1600, 480));
    QApplication::processEvents();
    EXPECT_LE(window->frameGeometry().height(), 480);
    EXPECT_GT(window->height(), 300);
    EXPECT_EQ(window->width(), 460);
    for (const char* name : {"Btn_OK", "Btn_Cancel"}) {
        auto* b = Get<QPushButton>(name);
        // Each button must lie wholly inside the window.
        EXPECT_TRUE(window->rect().contains(QRect(b->mapTo(window.get(), QPoint(0, 0)), b->size()))) << name;
    }
    // The column takes up the lost height by scrolling.
    EXPECT_GT(Get<QScrollArea>("CPG")->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace sw
