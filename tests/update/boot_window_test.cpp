// The update window: layout, texts, address edits, the ping and the run of the
// updater. Echo requests go only to 127.0.0.1; elsewhere a fake answers.
#include "common/xml_io.h"
#include "core/lock_file.h"
#include "platform/icmp_echo_client.h"
#include "platform/program_runner.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"
#include "update/boot_window.h"
#include "update_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using sw::Echo_Result;
using sw::TFBoot;
using sw::test::Message;

Echo_Result Reply(int bytes = 13) {
    Echo_Result r;
    r.kind = Echo_Result::Kind::Reply;
    r.bytes_received = bytes;
    return r;
}
Echo_Result Timeout() {
    Echo_Result r;
    r.kind = Echo_Result::Kind::Timeout;
    return r;
}
Echo_Result Failure() {
    Echo_Result r;
    r.kind = Echo_Result::Kind::Error;
    r.error =
        sw::Make_Error(10720, QStringLiteral("127.0.0.1"), QStringLiteral("no route")); // "Cannot send ..."
    return r;
}

// Every entry the window uses gets a text of its own, so that a wrong entry shows.
const int Entries[] = {1002, 1003, 1006, 1014, 1015, 1016, 1017, 1018, 1019, 1020,
                       1021, 1022, 1023, 1024, 1032, 1033, 1034, 1035, 1036, 1037};

// A short attempt for the ping, so that the wait after a miss is short. The
// total time stays the window's own unless a test needs a ping that runs out.
constexpr int Attempt_Ms = 20;

QString T(int n) {
    return QStringLiteral("T%1").arg(n);
}

// Counts the events of one type that reach a widget, and calls `seen` on each.
class Event_Counter : public QObject {
  public:
    Event_Counter(QWidget& widget, QEvent::Type type, int& count, std::function<void()> seen = {})
        : type_(type), count_(count), seen_(std::move(seen)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            ++count_;
            if (seen_) seen_();
        }
        return false;
    }

  private:
    QEvent::Type type_;
    int& count_;
    std::function<void()> seen_;
};

// Posts a press and a release of the left button near the left edge of
// `widget`, to be handled when the event loop comes to them.
void Post_Click(QWidget& widget) {
    const QPointF at(4, widget.height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier));
    }
}

class Boot_Window : public ::testing::Test {
  protected:
    Boot_Window() {
        ws.Make_Project(QStringLiteral("Plant1"));
        QString lines;
        for (int n : Entries)
            lines += QStringLiteral("STR%1=%2\n").arg(n).arg(T(n));
        ws.state.Lang.Apply_Lines(lines);
        Place_Update_Files();
    }

    // Everything an update sends, and the updater.
    void Place_Update_Files() const {
        ws.Write(QStringLiteral("MASTER/Sim52L07.sim"), "firmware");
        ws.Write(QStringLiteral("PROJECTS/Plant1/bin/bank1.bin"), QByteArray(2048, '\0'));
        ws.Write(QStringLiteral("PROJECTS/Plant1/bin/bank2.bin"), QByteArray(40960, '\0'));
        EXPECT_TRUE(sw::test::Place_Stand_In_Updater(ws.Path()));
    }

    QString Message(int entry, const QString& value = {}) const {
        return ws.state.Lang.Message(value.isNull() ? sw::Make_Error(entry) : sw::Make_Error(entry, value));
    }

    // The window over the given echo client and runner (the test doubles by default).
    TFBoot& Window(sw::Echo_Client* echo = nullptr, sw::Program_Runner* runner = nullptr) {
        boot.reset();
        platform = std::make_unique<sw::Platform>(sw::Platform{tp.messages, tp.http, echo ? *echo : tp.echo,
                                                               runner ? *runner : tp.runner, tp.urls});
        boot = std::make_unique<TFBoot>(ws.state, *platform);
        boot->timing.attempt_ms = Attempt_Ms;
        boot->Ensure_Built(); // the tests read and drive the controls of the hidden window
        return *boot;
    }

    // Starts the ping as the button does and lets the event loop run until the
    // ping has ended.
    [[nodiscard]] bool Ping(TFBoot& w) const {
        w.Btn_UpdateClick();
        return QTest::qWaitFor([&] { return !w.Ping_Running() && !w.Update_Running(); }, 5000);
    }

    template <class W> W* Find(const char* name) const {
        W* w = boot->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* Address() const { return Find<QComboBox>("CB_IP_Address"); }
    QLabel* Address_Source() const { return Find<QLabel>("L_IP_Source"); }
    QComboBox* Options() const { return Find<QComboBox>("CB_Update_Options"); }
    QCheckBox* Read_Back() const { return Find<QCheckBox>("CB_Update_Option_Read_Back"); }
    QPushButton* Update_Button() const { return Find<QPushButton>("Btn_Update"); }

    void Set_Address(const char* a, const char* b, const char* c, const char* d) {
        Address()->setEditText(QStringList({a, b, c, d}).join(u'.'));
    }

    // Each key goes to whichever widget has the focus at that moment.
    static void Type(const QString& keys) {
        for (const QChar c : keys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    bool Operations_File_Exists() const {
        return QFileInfo::exists(ws.File(QStringLiteral("Ethernet_Update.xml")));
    }

    // Nothing written, started or remembered after a ping that failed.
    void Expect_Nothing_Done() const {
        EXPECT_FALSE(Operations_File_Exists());
        EXPECT_TRUE(tp.runner.calls.empty());
        EXPECT_EQ(ws.state.Last_IP_Address, QStringLiteral("192.168.2.205"));
        EXPECT_EQ(ws.state.Update_Option_Index, 0);
        EXPECT_TRUE(ws.state.Update_Read_Back);
    }

    sw::test::Temp_Workspace ws;
    sw::test::Test_Platform tp;
    std::unique_ptr<sw::Platform> platform;
    std::unique_ptr<TFBoot> boot;
};

TEST_F(Boot_Window, EthernetLayoutSizesTextsAndHints) {
    TFBoot& w = Window();
    w.show();
    EXPECT_EQ(w.size(), QSize(449, 230));
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.windowTitle(), T(1002));

    const struct {
        const char* name;
        int y, height;
        bool visible;
    } panels[] = {{"P_Title", 0, 69, true},    {"P_IP_Address", 69, 49, true},  {"P_Options", 118, 72, true},
                  {"P_Button", 190, 40, true}, {"P_Eth_Search", -1, -1, false}, {"P_Serial", -1, -1, false}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        QWidget* panel = Find<QWidget>(p.name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->isVisible(), p.visible);
        if (!p.visible) continue;
        EXPECT_EQ(panel->geometry(), QRect(0, p.y, 449, p.height));
    }

    EXPECT_EQ(Find<QLabel>("L_SW_Code")->text(), QStringLiteral("SW52L07"));
    EXPECT_EQ(Find<QLabel>("L_SW_Desc")->text(), T(1003));
    EXPECT_EQ(Find<QLabel>("L_IP_Address")->text(), T(1006));
    EXPECT_EQ(Find<QLabel>("L_Update_Option")->text(), T(1014));
    ASSERT_EQ(Options()->count(), 3);
    EXPECT_EQ(Options()->itemText(0), T(1015));
    EXPECT_EQ(Options()->itemText(1), T(1016));
    EXPECT_EQ(Options()->itemText(2), T(1017));
    EXPECT_EQ(Options()->toolTip(), T(1032));
    EXPECT_EQ(Read_Back()->text(), T(1018));
    EXPECT_EQ(Read_Back()->toolTip(), T(1033));
    EXPECT_EQ(Find<QPushButton>("Btn_Cancel")->text(), T(1019));
    EXPECT_EQ(Find<QPushButton>("Btn_Cancel")->toolTip(), T(1034));
    EXPECT_EQ(Update_Button()->text(), T(1020));
    EXPECT_EQ(Update_Button()->toolTip(), T(1035));
    EXPECT_EQ(Address()->toolTip(), Message(10431));
    EXPECT_TRUE(Address()->isEditable());

    // Tab order: the address, the options, then the buttons.
    QStringList order;
    QWidget* at = Address();
    for (int i = 0; i < 5; ++i) {
        order << at->objectName();
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || at->objectName().isEmpty());
    }
    EXPECT_EQ(order, QStringList({"CB_IP_Address", "CB_Update_Options", "CB_Update_Option_Read_Back",
                                  "Btn_Cancel", "Btn_Update"}));

    // A language switch re-applies every text at once.
    ws.state.Lang.Apply_Lines(QStringLiteral("STR1020=Los\nSTR1002=Titel\n"));
    w.Set_Lang();
    EXPECT_EQ(Update_Button()->text(), QStringLiteral("Los"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel"));
}

TEST_F(Boot_Window, ShowingRestoresAddressOptionAndReadBack) {
    TFBoot& w = Window();
    // Without an address of the configuration, the last one used.
    const struct {
        const char* last_ip;
        const char* shown; // what the address field shows afterwards
    } cases[] = {
        {"192.168.2.205", "192.168.2.205"},
        {" 10 . 0 . 0 . 7 ", "10.0.0.7"},
        {"10.1.2", "10.0.0.7"},     // three parts: the field keeps its text
        {"10.1.2.256", "10.0.0.7"}, // a part above 255: likewise
        {"", "10.0.0.7"},
        {"0x0A.1.2.3", "0x0A.1.2.3"}, // whole-number texts, as split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last_ip);
        ws.state.Last_IP_Address = QString::fromLatin1(c.last_ip);
        w.show();
        EXPECT_EQ(Address()->currentText(), c.shown);
        w.hide();
    }

    // The first option and Read Back ticked at start; the remembered ones later.
    ws.state.Last_IP_Address = QStringLiteral("192.168.2.205");
    w.show();
    EXPECT_EQ(Options()->currentIndex(), 0);
    EXPECT_TRUE(Read_Back()->isChecked());
    w.hide();
    ws.state.Update_Option_Index = 2;
    ws.state.Update_Read_Back = false;
    w.Set_Lang(); // a language switch in between selects item 0 again
    w.show();
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_FALSE(Read_Back()->isChecked());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(Address()->hasFocus());
}

TEST_F(Boot_Window, OptionListPopupIsWideEnoughForALongTranslation) {
    ws.state.Lang.Apply_Lines(QStringLiteral("STR1015=Firmware und Konfiguration des Gateways \u00FCber die "
                                             "Ethernet-Schnittstelle aktualisieren\n"));
    TFBoot& w = Window();
    QComboBox* options = Options();
    // Also where the style makes the open list only as wide as the box.
    std::unique_ptr<QStyle> narrow(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(narrow, nullptr);
    options->setStyle(narrow.get());
    w.show();
    ASSERT_GT(options->fontMetrics().horizontalAdvance(options->itemText(0)), options->width());
    options->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = options->view();
    ASSERT_TRUE(view->isVisible());
    for (int i = 0; i < options->count(); ++i)
        EXPECT_GE(view->viewport()->width(), view->sizeHintForIndex(view->model()->index(i, 0)).width()) << i;
    options->hidePopup();
    options->setStyle(nullptr);
}

// The address field offers the configuration's own address (from its
// ParGen.xml) and the last one used, shows the configuration's, says which is
// which, and still takes a typed address.
TEST_F(Boot_Window, AddressOffersTheConfigurationsOwnAndTheLastOneUsed) {
    const QString own_name = Message(10432);
    const QString last_name = Message(10433);
    const auto Par_Gen = [](const char* a, const char* b, const char* c, const char* d) {
        return QByteArray("<Par_Gen><Ethernet_IP1>") + a + "</Ethernet_IP1><Ethernet_IP2>" + b +
               "</Ethernet_IP2><Ethernet_IP3>" + c + "</Ethernet_IP3><Ethernet_IP4>" + d +
               "</Ethernet_IP4></Par_Gen>";
    };
    const struct {
        const char* name;
        QByteArray par_gen; // empty: no ParGen.xml
        const char* last_ip;
        QStringList offered;
        const char* shown;
        QString source;
    } cases[] = {
        {"both",
         Par_Gen("10", "1", "2", "3"),
         "192.168.2.205",
         {"10.1.2.3", "192.168.2.205"},
         "10.1.2.3",
         own_name},
        {"the same once", Par_Gen("10", "1", "2", "3"), "10.1.2.3", {"10.1.2.3"}, "10.1.2.3", own_name},
        {"no ParGen.xml", {}, "192.168.2.205", {"192.168.2.205"}, "192.168.2.205", last_name},
        {"no address in ParGen.xml",
         Par_Gen("10", "1", "2", "300"),
         "192.168.2.205",
         {"192.168.2.205"},
         "192.168.2.205",
         last_name},
        {"an unreadable ParGen.xml",
         "<Par_Gen>",
         "192.168.2.205",
         {"192.168.2.205"},
         "192.168.2.205",
         last_name},
        {"no last one", Par_Gen("10", "1", "2", "3"), "", {"10.1.2.3"}, "10.1.2.3", own_name},
    };
    TFBoot& w = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ws.state.ParGen_File);
        if (!c.par_gen.isEmpty()) ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), c.par_gen);
        ws.state.Last_IP_Address = QString::fromLatin1(c.last_ip);
        w.show();
        QStringList offered;
        for (int i = 0; i < Address()->count(); ++i)
            offered << Address()->itemText(i);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(Address()->currentText(), c.shown);
        EXPECT_EQ(Address_Source()->text(), c.source);
        w.hide();
    }

    // Choosing the other offer, or typing, changes what is said beside it.
    ws.Write(QStringLiteral("PROJECTS/Plant1/ParGen.xml"), Par_Gen("10", "1", "2", "3"));
    ws.state.Last_IP_Address = QStringLiteral("192.168.2.205");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Address()->setCurrentIndex(1);
    EXPECT_EQ(Address()->currentText(), QStringLiteral("192.168.2.205"));
    EXPECT_EQ(Address_Source()->text(), last_name);
    Address()->lineEdit()->selectAll();
    Type(QStringLiteral("172.16.0.9"));
    EXPECT_EQ(Address()->currentText(), QStringLiteral("172.16.0.9"));
    EXPECT_TRUE(Address_Source()->text().isEmpty());
    EXPECT_EQ(Address()->count(), 2); // a typed address is not added to the offers

    // An address that is not four parts from 0 to 255 is refused before any
    // ping, as the ping would refuse it.
    for (const char* bad : {"172.16.0", "172.16.0.256", "device"}) {
        SCOPED_TRACE(bad);
        tp.messages.Clear();
        Address()->setEditText(QString::fromLatin1(bad));
        ASSERT_TRUE(Ping(w));
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
        EXPECT_EQ(tp.messages.log[0].text, T(1037));
        EXPECT_TRUE(tp.echo.hosts.isEmpty());
        EXPECT_TRUE(Update_Button()->isEnabled());
    }
}

// Without MASTER/Sim52L07.sim the options that send it cannot be chosen, the
// reason stands beside them, and the configuration alone is chosen.
TEST_F(Boot_Window, MissingFirmwareLeavesTheConfigurationAlone) {
    const QString firmware = ws.File(QStringLiteral("MASTER/Sim52L07.sim"));
    const auto Item = [this](int option) {
        return qobject_cast<QStandardItemModel*>(Options()->model())->item(option);
    };
    ws.state.Update_Option_Index = 1;
    QFile::remove(firmware);
    TFBoot& w = Window();
    w.show();
    QLabel* missing = Find<QLabel>("L_Firmware_Missing");
    EXPECT_EQ(Options()->currentIndex(), 2);
    for (int option : {0, 1}) {
        EXPECT_FALSE(Item(option)->isEnabled()) << option;
        EXPECT_EQ(Item(option)->toolTip(), Message(10434, QDir::toNativeSeparators(firmware))) << option;
    }
    EXPECT_TRUE(Item(2)->isEnabled());
    EXPECT_TRUE(missing->isVisible());
    EXPECT_EQ(missing->text(),
              Message(10435, QDir::toNativeSeparators(QStringLiteral("MASTER/Sim52L07.sim"))));
    EXPECT_EQ(missing->toolTip(), Item(0)->toolTip());
    // A language switch keeps the state.
    w.Set_Lang();
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_FALSE(Item(0)->isEnabled());

    // The configuration goes to the device.
    tp.echo.result = Reply();
    ASSERT_TRUE(Ping(w));
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(tp.runner.calls.size(), 1u);
    EXPECT_FALSE(ws.Read(QStringLiteral("Ethernet_Update.xml")).contains("Sim52L07.sim"));
    w.Progress().reject();

    // With the firmware back, the next showing offers every option again.
    w.hide();
    ws.state.Update_Option_Index = 1;
    Place_Update_Files();
    w.show();
    EXPECT_EQ(Options()->currentIndex(), 1);
    EXPECT_TRUE(Item(0)->isEnabled());
    EXPECT_TRUE(Item(1)->isEnabled());
    EXPECT_TRUE(Item(0)->toolTip().isEmpty());
    EXPECT_FALSE(missing->isVisible());
}

TEST_F(Boot_Window, AnsweredPingWritesTheFileAndRunsTheUpdater) {
    sw::Process_Runner runner;
    tp.echo.result = Reply();
    TFBoot& w = Window(nullptr, &runner);
    w.show();
    Set_Address("192", "168", "02", "205"); // a leading zero stays as typed
    Options()->setCurrentIndex(2);
    Read_Back()->setChecked(false);

    QTest::mouseClick(Update_Button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Ping_Running() && !w.Update_Running(); }, 5000));

    EXPECT_EQ(tp.echo.hosts, QStringList({"192.168.02.205", "192.168.02.205"})); // two good replies suffice
    // Each request carries 1024 bytes of data, beginning with the address.
    ASSERT_EQ(tp.echo.data.size(), 2u);
    EXPECT_EQ(tp.echo.data[0].size(), 1024);
    EXPECT_TRUE(tp.echo.data[0].startsWith("192.168.02.205"));
    EXPECT_EQ(tp.echo.data[1], tp.echo.data[0]);
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(w.Progress().State_Text(), Message(10408));
    const QByteArray written = ws.Read(QStringLiteral("Ethernet_Update.xml"));
    EXPECT_TRUE(written.contains("<IP_Address_Dev>192.168.02.205</IP_Address_Dev>"));
    EXPECT_EQ(written.count("<Operation>"), 2);
    EXPECT_TRUE(written.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    EXPECT_FALSE(written.contains("<Ope_Read_Back>1</Ope_Read_Back>"));
    EXPECT_EQ(ws.Read(QStringLiteral("seen_by_updater.xml")), written); // the updater saw the file
    EXPECT_EQ(ws.Read(QStringLiteral("updater_args.txt")).trimmed(), QByteArray("0"));

    EXPECT_EQ(ws.state.Last_IP_Address, QStringLiteral("192.168.02.205"));
    EXPECT_EQ(ws.state.Update_Option_Index, 2);
    EXPECT_FALSE(ws.state.Update_Read_Back);
    EXPECT_TRUE(w.isVisible()); // stays open for another update
    EXPECT_TRUE(Update_Button()->isEnabled());
    w.Progress().reject();

    // The choices are selected again at the next opening.
    w.hide();
    Options()->setCurrentIndex(0);
    w.show();
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_FALSE(Read_Back()->isChecked());
    EXPECT_EQ(Address()->currentText(), QStringLiteral("192.168.02.205"));
}

TEST_F(Boot_Window, UpdaterIsStartedWithoutParametersInTheWorkspace) {
    tp.echo.result = Reply();
    TFBoot& w = Window();
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.runner.calls.size(), 1u);
    EXPECT_EQ(tp.runner.calls[0].program, ws.File(QStringLiteral("Ethernet_Update.exe")));
    EXPECT_TRUE(tp.runner.calls[0].arguments.isEmpty());
    EXPECT_EQ(tp.runner.calls[0].limit_ms, 150000);
    // It starts in the workspace, beside the operations file it reads.
    EXPECT_EQ(tp.runner.calls[0].folder, ws.state.Exe_Dir);
}

TEST_F(Boot_Window, LatestReplyDecidesTheOutcome) {
    const struct {
        const char* name;
        std::vector<Echo_Result> replies; // the last one repeats
        int requests;
        bool updated;
        Message::Kind message;
        int entry;
        bool error_received; // a failure comes as a report, not from sending
    } cases[] = {
        {"ErrorAtOnce", {Failure()}, 1, false, Message::Kind::Error, 1037, false},
        {"MissThenTwoReplies", {Timeout(), Reply(), Reply()}, 3, true, {}, 0, false},
        {"ReplyWithoutData", {Reply(0), Failure()}, 2, false, Message::Kind::Warning, 1036, false},
        {"ReplyThenError", {Reply(), Failure()}, 2, false, Message::Kind::Error, 1037, false},
        {"ReplyThenErrorReceiving", {Reply(), Failure()}, 2, false, Message::Kind::Error, 1037, true},
        {"MissThenErrorReceiving", {Timeout(), Failure()}, 2, false, Message::Kind::Warning, 1036, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tp.messages.Clear();
        tp.echo.hosts.clear();
        tp.echo.error_received = c.error_received;
        std::size_t next = 0;
        tp.echo.answer = [&](const QString&) { return c.replies[std::min(next++, c.replies.size() - 1)]; };
        TFBoot& w = Window();
        ASSERT_TRUE(Ping(w));
        EXPECT_EQ(tp.echo.hosts.size(), c.requests);
        if (c.updated) {
            EXPECT_TRUE(tp.messages.log.empty());
            EXPECT_EQ(tp.runner.calls.size(), 1u);
            EXPECT_TRUE(Operations_File_Exists());
            QFile::remove(ws.File(QStringLiteral("Ethernet_Update.xml")));
            tp.runner.calls.clear();
            // Forget what the success remembered.
            ws.state.Last_IP_Address = QStringLiteral("192.168.2.205");
            ws.state.Update_Option_Index = 0;
            ws.state.Update_Read_Back = true;
            continue;
        }
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, c.message);
        EXPECT_EQ(tp.messages.log[0].text, T(c.entry));
        Expect_Nothing_Done();
    }
}

// A device that never answers, at the window's own timings: one request per
// 400 ms attempt, none once 5 s have passed (the requests start at 0, 400 ...
// 4800 ms), then "Device Not Found!". All the while the window handles its
// events at once: a timer every 50 ms never waits 250 ms, a click toggles a
// box, and a repaint comes, each within 250 ms. (A ping that waited for its
// answer would hold the events for a whole 400 ms attempt; the margin below
// that is for a machine busy with other tests.)
TEST_F(Boot_Window, UnansweredPingKeepsTheWindowResponsiveThenDeviceNotFound) {
    constexpr qint64 Busy_Margin_Ms = 250;
    tp.echo.result = Timeout(); // never answered
    TFBoot& w = Window();
    w.timing = TFBoot::Ping_Timing();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCheckBox& box = *Read_Back();
    const bool checked = box.isChecked();

    QElapsedTimer clock;
    clock.start();
    qint64 asked = -1; // when the click was posted and the repaint asked for
    qint64 clicked = -1;
    qint64 painted = -1;
    QObject::connect(&box, &QCheckBox::toggled, &box, [&] {
        if (w.Ping_Running()) clicked = clock.elapsed();
    });
    int paints = 0;
    Event_Counter counter(w, QEvent::Paint, paints, [&] {
        if (asked >= 0 && painted < 0 && w.Ping_Running()) painted = clock.elapsed();
    });
    qint64 last_tick = 0;
    qint64 largest_gap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const qint64 now = clock.elapsed();
        largest_gap = std::max(largest_gap, now - last_tick);
        last_tick = now;
        if (++ticks == 20 && w.Ping_Running()) { // a second into the ping
            asked = now;
            Post_Click(box);
            w.update();
        }
    });
    ticker.start(50);
    QTest::mouseClick(Update_Button(), Qt::LeftButton);
    ASSERT_TRUE(w.Ping_Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Ping_Running(); }, 10000));
    largest_gap = std::max(largest_gap, clock.elapsed() - last_tick);
    ticker.stop();

    EXPECT_GE(clock.elapsed(), 5000);
    EXPECT_LT(largest_gap, Busy_Margin_Ms);
    ASSERT_GE(asked, 0);
    ASSERT_GE(clicked, 0) << "the click was not handled during the ping";
    EXPECT_LT(clicked - asked, Busy_Margin_Ms);
    EXPECT_NE(box.isChecked(), checked);
    ASSERT_GE(painted, 0) << "no repaint during the ping";
    EXPECT_LT(painted - asked, Busy_Margin_Ms);

    EXPECT_EQ(tp.echo.hosts.size(), 13);
    EXPECT_EQ(tp.echo.Pending(), 0);
    EXPECT_EQ(w.ping_res, TFBoot::Ping_Reply::Without_Data);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, T(1036));
    Expect_Nothing_Done();
    EXPECT_TRUE(Update_Button()->isEnabled());
}

TEST_F(Boot_Window, FastMissesWaitOutTheAttemptWithTheWindowResponsive) {
    tp.echo.result = Reply(0); // a reply without data, reported at once
    TFBoot& w = Window();
    const int total_ms = 100;
    w.timing.total_ms = total_ms;
    w.show();
    Options()->setCurrentIndex(1);
    Read_Back()->setChecked(false);

    // While the ping waits, the button is disabled, and neither a click nor a
    // direct call starts a second ping.
    QTest::mouseClick(Update_Button(), Qt::LeftButton);
    EXPECT_TRUE(w.Ping_Running());
    EXPECT_FALSE(Update_Button()->isEnabled());
    EXPECT_EQ(tp.echo.hosts.size(), 1);
    QTest::mouseClick(Update_Button(), Qt::LeftButton);
    w.Btn_UpdateClick();
    EXPECT_EQ(tp.echo.hosts.size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Ping_Running(); }, 5000));
    // Each miss is followed by the rest of its attempt's time: at most one
    // request per attempt.
    EXPECT_LE(tp.echo.hosts.size(), total_ms / Attempt_Ms + 1);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, T(1036));
    Expect_Nothing_Done();
    EXPECT_TRUE(Update_Button()->isEnabled());
}

TEST_F(Boot_Window, ClosingTheWindowDuringThePingAbandonsTheUpdate) {
    tp.echo.result = Timeout();
    TFBoot& w = Window();
    qsizetype requests = 0;
    QTimer::singleShot(0, &w, [&] {
        w.Btn_UpdateClick();
        EXPECT_TRUE(w.Ping_Running());
        requests = tp.echo.hosts.size();
        QTest::mouseClick(Find<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    });
    const int result = w.exec();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(w.Ping_Running());
    EXPECT_TRUE(Update_Button()->isEnabled());

    // No request is left waiting, and no request or outcome follows.
    EXPECT_EQ(tp.echo.Pending(), 0);
    EXPECT_FALSE(QTest::qWaitFor([&] { return tp.echo.hosts.size() != requests || !tp.messages.log.empty(); },
                                 5 * Attempt_Ms));
    Expect_Nothing_Done();
}

TEST_F(Boot_Window, OperationsFileThatCannotBeWrittenStopsTheUpdate) {
    ASSERT_TRUE(QDir(ws.Path()).mkdir(QStringLiteral("Ethernet_Update.xml")));
    tp.echo.result = Reply();
    TFBoot& w = Window();
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error_Text);
    EXPECT_TRUE(tp.messages.log[0].text.contains(QStringLiteral("Ethernet_Update.xml")));
    EXPECT_TRUE(tp.runner.calls.empty());
}

TEST_F(Boot_Window, RealEchoToLocalHost) {
    sw::Icmp_Echo_Client echo;
    sw::Process_Runner runner;
    TFBoot& w = Window(&echo, &runner);
    w.timing = TFBoot::Ping_Timing(); // the real client's time-out
    w.show();

    // Letters in an address part: no request can be sent.
    Set_Address("127", "0", "0", "x");
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    EXPECT_EQ(tp.messages.log[0].text, T(1037));
    Expect_Nothing_Done();

    tp.messages.Clear();
    Set_Address("127", "0", "0", "1");
    const Echo_Result probe = sw::test::Echo_Once(echo, QStringLiteral("127.0.0.1"), "probe", 1000);
    if (probe.kind == Echo_Result::Kind::Error)
        GTEST_SKIP() << ws.state.Lang.Message(probe.error).toStdString();
    ASSERT_TRUE(Ping(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Update_Running(); }, 5000));
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(ws.state.Last_IP_Address, QStringLiteral("127.0.0.1"));
    const QByteArray written = ws.Read(QStringLiteral("Ethernet_Update.xml"));
    EXPECT_TRUE(written.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    EXPECT_EQ(ws.Read(QStringLiteral("seen_by_updater.xml")), written);
}

// Each missing piece is named before anything is written or started.
TEST_F(Boot_Window, MissingPiecesStopTheUpdateBeforeAnythingIsWritten) {
    const QString updater = ws.File(QStringLiteral("Ethernet_Update.exe"));
    const QString firmware = ws.File(QStringLiteral("MASTER/Sim52L07.sim"));
    const QString bank1 = ws.File(QStringLiteral("PROJECTS/Plant1/bin/bank1.bin"));
    const QString bank2 = ws.File(QStringLiteral("PROJECTS/Plant1/bin/bank2.bin"));
    const struct {
        const char* name;
        int option;
        std::function<void()> spoil;
        int entry;          // 0: nothing missing, the updater runs
        QStringList values; // of the message
    } cases[] = {
        {"no updater", 0, [&] { QFile::remove(updater); }, 10400, {updater}},
        {"updater not executable",
         2,
         [&] { QFile(updater).setPermissions(QFile::ReadOwner); },
         10401,
         {updater}},
        {"firmware option without the firmware", 1, [&] { QFile::remove(firmware); }, 10402, {firmware}},
        {"both without the firmware", 0, [&] { QFile::remove(firmware); }, 10402, {firmware}},
        {"configuration without bank1.bin", 2, [&] { QFile::remove(bank1); }, 10403, {bank1}},
        {"both without bank2.bin", 0, [&] { QFile::remove(bank2); }, 10403, {bank2}},
        {"bank2.bin cut short",
         2,
         [&] { ws.Write(QStringLiteral("PROJECTS/Plant1/bin/bank2.bin"), "x"); },
         10404,
         {bank2, "1", "40960"}},
        {"firmware alone needs no image", 1, [&] { QFile::remove(bank1); }, 0, {}},
        {"configuration alone needs no firmware", 2, [&] { QFile::remove(firmware); }, 0, {}},
    };
    tp.echo.result = Reply();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place_Update_Files();
        QFile::remove(ws.File(QStringLiteral("Ethernet_Update.xml")));
        tp.messages.Clear();
        tp.runner.calls.clear();
        c.spoil();
        TFBoot& w = Window();
        w.show();
        Options()->setCurrentIndex(c.option);
        ASSERT_TRUE(Ping(w));
        if (c.entry == 0) {
            EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
            EXPECT_EQ(tp.runner.calls.size(), 1u);
            continue;
        }
        QStringList values;
        for (const QString& v : c.values)
            values << QDir::toNativeSeparators(v);
        ASSERT_EQ(tp.messages.log.size(), 1u);
        EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
        EXPECT_EQ(tp.messages.log[0].text, ws.state.Lang.Message(sw::Error{c.entry, values, {}}));
        EXPECT_FALSE(Operations_File_Exists());
        EXPECT_TRUE(tp.runner.calls.empty());
        EXPECT_TRUE(Update_Button()->isEnabled());
    }
}

// A stand-in updater that writes, waits and ends in three ways: its output
// shows in the progress window while the rest of the program goes on painting,
// the window says how it ended, and no zombie is left.
TEST_F(Boot_Window, UpdaterRunsUnderTheProgressWindowAndItsEndIsTold) {
    const struct {
        const char* name;
        const char* last_line; // of the script
        QString outcome;
        bool error_message;
    } cases[] = {
        {"exit 0", "exit 0", Message(10408), false},
        {"exit 3", "exit 3", Message(10409, QStringLiteral("3")), true},
        {"signal", "kill -KILL $$", Message(10410, QStringLiteral("9")), true},
    };
    sw::Process_Runner runner;
    tp.echo.result = Reply();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tp.messages.Clear();
        ws.Write(QStringLiteral("Ethernet_Update.exe"),
                 QByteArray("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\n"
                            "echo connecting to the boot loader\n"
                            "sleep 0.4\necho writing bank1.bin >&2\n") +
                     c.last_line + "\n");
        TFBoot& w = Window(nullptr, &runner);
        w.show();
        QWidget launcher; // stands in for the launcher below the modal windows
        int paints = 0;
        Event_Counter counter(launcher, QEvent::Paint, paints);
        launcher.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));

        QTest::mouseClick(Update_Button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.Update_Running(); }, 5000));
        EXPECT_TRUE(w.Progress().isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &w.Progress());
        EXPECT_EQ(w.Progress().windowModality(), Qt::ApplicationModal); // the launcher takes no input either
        EXPECT_FALSE(Update_Button()->isEnabled());
        w.reject(); // neither window goes while the updater runs
        w.Progress().reject();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Progress().isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.Progress().Output_Text().contains(QStringLiteral("connecting")); }, 5000));
        const int before = paints;
        launcher.update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints > before; }, 5000));
        EXPECT_TRUE(w.Update_Running()) << "painted while the updater runs";

        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Update_Running(); }, 5000));
        EXPECT_EQ(w.Progress().Output_Text(),
                  QStringLiteral("connecting to the boot loader\nwriting bank1.bin\n"));
        // The output in a fixed-width font.
        EXPECT_EQ(w.Progress().findChild<QPlainTextEdit*>(QStringLiteral("M_Output"))->font().family(),
                  QStringLiteral("Monospace"));
        EXPECT_EQ(w.Progress().State_Text(), c.outcome);
        if (c.error_message) {
            ASSERT_EQ(tp.messages.log.size(), 1u);
            EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
            EXPECT_EQ(tp.messages.log[0].text, c.outcome);
        } else {
            EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
        }
        EXPECT_TRUE(w.Progress().isVisible()); // until the user closes it
        EXPECT_TRUE(Update_Button()->isEnabled());
        const pid_t pid = static_cast<pid_t>(ws.Read(QStringLiteral("pid")).trimmed().toInt());
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH) << "reaped";
        EXPECT_EQ(runner.Unreaped(), 0);
        QTest::mouseClick(w.Progress().findChild<QPushButton*>(QStringLiteral("Btn_Close")), Qt::LeftButton);
        EXPECT_FALSE(w.Progress().isVisible());
    }
}

// While another update from the workspace holds its update lock, the window
// waits under a window that names it, with the event loop going on; when the
// other ends, the update goes on by itself, and closing the waiting window
// gives it up. The lock is held while the updater runs, and released after.
TEST_F(Boot_Window, UpdateWaitsForAnotherFromTheWorkspace) {
    const QString lock = ws.File(QStringLiteral("Ethernet_Update.lock"));
    bool held_while_running = false;
    tp.runner.on_start = [&](const QString&) { held_while_running = QFileInfo::exists(lock); };
    tp.echo.result = Reply();
    for (const bool give_up : {false, true}) {
        SCOPED_TRACE(give_up ? "given up" : "waited for");
        tp.runner.calls.clear();
        QFile::remove(ws.File(QStringLiteral("Ethernet_Update.xml")));
        TFBoot& w = Window();
        w.show();
        auto other = std::make_unique<sw::Lock_File>(lock);
        ASSERT_TRUE(other->Take());

        ASSERT_TRUE(Ping(w)); // the event loop runs on while the update waits
        ASSERT_TRUE(w.Update_Waiting());
        ASSERT_NE(w.Wait_Window(), nullptr);
        EXPECT_TRUE(w.Wait_Window()->isVisible());
        const QString told = w.Wait_Window()->findChild<QLabel*>(QStringLiteral("L_Wait"))->text();
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("Another update from this workspace is running (%1, process %2 on ")
                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                .arg(QCoreApplication::applicationPid())))
            << told.toStdString();
        EXPECT_FALSE(Update_Button()->isEnabled());
        EXPECT_FALSE(QTest::qWaitFor([&] { return !tp.runner.calls.empty(); }, 500));
        EXPECT_FALSE(Operations_File_Exists());

        if (give_up) {
            QTest::keyClick(w.Wait_Window(), Qt::Key_Escape);
            EXPECT_FALSE(w.Update_Waiting());
            EXPECT_FALSE(w.Wait_Window()->isVisible());
            EXPECT_TRUE(Update_Button()->isEnabled());
            other.reset();
            EXPECT_FALSE(QTest::qWaitFor([&] { return !tp.runner.calls.empty(); }, 500));
            EXPECT_FALSE(Operations_File_Exists());
        } else {
            other.reset();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Update_Waiting() && !w.Update_Running(); }, 5000));
            ASSERT_EQ(tp.runner.calls.size(), 1u);
            EXPECT_TRUE(held_while_running);
            EXPECT_FALSE(w.Wait_Window()->isVisible());
            EXPECT_TRUE(Operations_File_Exists());
            EXPECT_TRUE(Update_Button()->isEnabled());
            w.Progress().reject();
        }
        EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

// The limit (150 s in use) is injected: after it the window stops waiting,
// says so, and the updater goes on until it ends, and is reaped then.
TEST_F(Boot_Window, UpdaterOutlivingTheLimitIsLeftRunning) {
    ws.Write(QStringLiteral("Ethernet_Update.exe"), "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nsleep "
                                                    "0.6\necho done > \"$(dirname \"$0\")/done\"\n");
    sw::Process_Runner runner;
    tp.echo.result = Reply();
    TFBoot& w = Window(nullptr, &runner);
    w.timing.updater_limit_ms = 100;
    w.show();
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, Message(10411, QStringLiteral("1")));
    EXPECT_EQ(w.Progress().State_Text(), tp.messages.log[0].text);
    EXPECT_TRUE(Update_Button()->isEnabled());
    const pid_t pid = static_cast<pid_t>(ws.Read(QStringLiteral("pid")).trimmed().toInt());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "still running";
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.Unreaped() == 0; }, 5000));
    EXPECT_EQ(ws.Read(QStringLiteral("done")), QByteArray("done\n"));
    EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH) << "reaped";
    EXPECT_EQ(tp.messages.log.size(), 1u); // the late end is not told
}

// Runs the event loop as the program's own does until `done`, for at most
// `limit_ms`. QTest::qWaitFor pauses between its passes, which would hold up a
// program that writes without pause.
bool Run_Until(const std::function<bool()>& done, int limit_ms) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start(10);
    QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// An updater that writes a long line without a break, faster than it can be
// shown: the window takes it in bounded pieces, so the program goes on
// running its timers and painting, the elapsed time goes on, the limit still
// ends the wait, and only the last characters stay shown.
TEST_F(Boot_Window, EndlessOutputLineLeavesTheWindowResponsive) {
    // An updater that writes without a line break until it is stopped, so
    // that it is still writing when the limit comes, however fast it is read.
    ws.Write(QStringLiteral("Ethernet_Update.exe"), "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\n"
                                                    "exec tr '\\0' x < /dev/zero\n");
    constexpr qsizetype Shown_Limit = 200000; // characters
    sw::Process_Runner runner;
    tp.echo.result = Reply();
    TFBoot& w = Window(nullptr, &runner);
    w.timing.updater_limit_ms = 2500;
    w.show();
    const QLabel* elapsed = w.Progress().findChild<QLabel*>(QStringLiteral("L_Elapsed"));
    auto* output = w.Progress().findChild<QPlainTextEdit*>(QStringLiteral("M_Output"));
    ASSERT_NE(elapsed, nullptr);
    ASSERT_NE(output, nullptr);
    int paints = 0;
    Event_Counter counter(*output->viewport(), QEvent::Paint, paints);

    // A beat every 50 ms while the updater runs: how late it comes, and what
    // the window shows then.
    QElapsedTimer clock;
    qint64 last_beat = -1;
    qint64 latest = 0;
    int late_beats = 0; // more than 150 ms late
    QStringList elapsed_shown;
    qsizetype most_shown = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(50);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last_beat >= 0) {
            latest = std::max(latest, now - last_beat - 50);
            if (now - last_beat - 50 > 150) ++late_beats;
        }
        last_beat = now;
        if (!w.Update_Running()) return;
        if (!elapsed_shown.contains(elapsed->text())) elapsed_shown << elapsed->text();
        most_shown = std::max(most_shown, w.Progress().Output_Text().size());
    });
    clock.start();
    beat.start();
    w.Btn_UpdateClick();
    ASSERT_TRUE(Run_Until([&] { return w.Progress().isVisible() && !w.Progress().Running(); }, 20000));
    beat.stop();
    const qint64 run_ms = clock.elapsed();

    // A held loop is late at beat after beat, by a third of a second and
    // more as the line grows; a busy machine may hold back a beat or two.
    EXPECT_LE(late_beats, 2) << "the event loop was held (latest " << latest << " ms)";
    EXPECT_LT(latest, 1000) << "the event loop was held";
    EXPECT_LT(run_ms, 5000);
    EXPECT_GE(paints, 10) << "the output was not painted as it came";
    for (const char* s : {"0", "1", "2"})
        EXPECT_TRUE(elapsed_shown.contains(Message(10413, QString::fromLatin1(s))))
            << s << " s not shown: " << elapsed_shown.join(u'|').toStdString();
    EXPECT_LE(most_shown, Shown_Limit);
    const QString shown = w.Progress().Output_Text();
    EXPECT_EQ(shown.size(), Shown_Limit) << "less came than is kept";
    // Broken into lines no longer than the window shows.
    const QStringList lines = shown.split(u'\n');
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        ASSERT_LE(line.size(), 1000);
    EXPECT_EQ(w.Progress().State_Text(), Message(10411, QStringLiteral("3")));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Warning);

    // Stopped, the updater is reaped.
    const pid_t pid = static_cast<pid_t>(ws.Read(QStringLiteral("pid")).trimmed().toInt());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(Run_Until([&] { return runner.Unreaped() == 0; }, 20000));
}

// Only the last characters of the output stay shown, cut at a whole character
// however many UTF-16 units each takes; pieces may split a character's bytes.
TEST_F(Boot_Window, OutputKeepsItsLastWholeCharacters) {
    constexpr qsizetype Shown_Limit = 200000; // UTF-16 units
    TFBoot& w = Window();
    w.Progress().Begin();
    QString line;
    for (int i = 0; i < 99; ++i)
        line += QStringLiteral("\u00e9\U0001F600"); // one unit, then a surrogate pair
    line += u'\n';
    QString given;
    while (given.size() <= Shown_Limit + line.size())
        given += line;
    while (!given.at(given.size() - Shown_Limit).isLowSurrogate()) // the limit falls inside a pair
        given += u'a';
    const QByteArray bytes = given.toUtf8();
    for (qsizetype at = 0; at < bytes.size(); at += 4099)
        w.Progress().Add_Output(bytes.mid(at, 4099));

    const QString kept = given.right(Shown_Limit - 1);
    EXPECT_EQ(w.Progress().Output_Text(), kept);
}

// Puts PATH back as it was.
class Path_Guard {
  public:
    explicit Path_Guard(const QByteArray& path) : kept_(qgetenv("PATH")) { qputenv("PATH", path); }
    ~Path_Guard() { qputenv("PATH", kept_); }
    Path_Guard(const Path_Guard&) = delete;
    Path_Guard& operator=(const Path_Guard&) = delete;

  private:
    QByteArray kept_;
};

// A Windows updater (a PE file, or an .exe that is no native program) is
// started through wine, and the operations file names the files as winepath
// gives them; without Wine the message says what is needed.
TEST_F(Boot_Window, WindowsUpdaterRunsThroughWine) {
    QTemporaryDir bin;
    const auto script = [&](const char* name, const QByteArray& body) {
        QFile f(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script("winepath",
           "echo 'fixme:winepath: a notice of Wine' >&2\n[ \"$1\" = -w ] && shift\n"
           "for f in \"$@\"; do printf 'Z:%s\\n' \"$(printf '%s' \"$f\" | tr / '\\\\\\\\')\"; done\n");
    script("wine", "printf '%s\\n' \"$@\" > " + ws.File(QStringLiteral("wine_args")).toLocal8Bit() + "\n");

    const struct {
        const char* name;
        QByteArray bytes;
    } updaters[] = {
        {"Vendor Update.exe", QByteArray("MZ\x90\x00\x03\x00", 6)},
        {"Ethernet_Update.EXE", "a .NET program, say"},
    };
    sw::Process_Runner runner;
    tp.echo.result = Reply();
    for (const auto& u : updaters) {
        SCOPED_TRACE(u.name);
        tp.messages.Clear();
        const QString updater = ws.Write(QString::fromLatin1(u.name), u.bytes);
        ws.state.Updater_Program = updater;
        {
            const Path_Guard path(bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
            TFBoot& w = Window(nullptr, &runner);
            ASSERT_TRUE(Ping(w));
            EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
            EXPECT_EQ(w.Progress().State_Text(), Message(10408));
        }
        EXPECT_EQ(ws.Read(QStringLiteral("wine_args")), updater.toLocal8Bit() + '\n');
        const QByteArray written = ws.Read(QStringLiteral("Ethernet_Update.xml"));
        for (const char* file :
             {"MASTER/Sim52L07.sim", "PROJECTS/Plant1/bin/bank1.bin", "PROJECTS/Plant1/bin/bank2.bin"}) {
            const QString windows =
                QStringLiteral("Z:") + ws.File(QString::fromLatin1(file)).replace(u'/', u'\\');
            EXPECT_TRUE(written.contains("<Ope_FileName>" + windows.toUtf8() + "</Ope_FileName>"))
                << file << "\n"
                << written.toStdString();
        }
    }

    // Without Wine nothing is written or started.
    QFile::remove(ws.File(QStringLiteral("Ethernet_Update.xml")));
    tp.messages.Clear();
    QTemporaryDir empty;
    const Path_Guard path(empty.path().toLocal8Bit());
    TFBoot& w = Window();
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Error);
    EXPECT_EQ(tp.messages.log[0].text, Message(10405, QDir::toNativeSeparators(ws.state.Updater_Program)));
    EXPECT_TRUE(tp.messages.log[0].text.contains(QStringLiteral("\"wine\"")));
    EXPECT_FALSE(Operations_File_Exists());
    EXPECT_TRUE(tp.runner.calls.empty());
}

} // namespace
