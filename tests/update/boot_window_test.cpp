// The update window: layout, texts, address edits, the ping and the run of the
// updater. Echo requests go only to 127.0.0.1; elsewhere a fake answers.
#include "common/xml_io.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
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
    r.error = QStringLiteral("no route");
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

class Boot_Window : public ::testing::Test {
  protected:
    Boot_Window() {
        ws.Make_Project(QStringLiteral("Plant1"));
        QString lines;
        for (int n : Entries)
            lines += QStringLiteral("STR%1=%2\n").arg(n).arg(T(n));
        ws.state.Lang.Apply_Lines(lines);
    }

    // The window over the given echo client and runner (the test doubles by default).
    TFBoot& Window(sw::Echo_Client* echo = nullptr, sw::Program_Runner* runner = nullptr) {
        boot.reset();
        platform = std::make_unique<sw::Platform>(sw::Platform{tp.messages, tp.http, echo ? *echo : tp.echo,
                                                               runner ? *runner : tp.runner, tp.urls});
        boot = std::make_unique<TFBoot>(ws.state, *platform);
        boot->timing.attempt_ms = Attempt_Ms;
        return *boot;
    }

    // Starts the ping as the button does and lets the event loop run until the
    // ping has ended.
    [[nodiscard]] bool Ping(TFBoot& w) const {
        w.Btn_UpdateClick();
        return QTest::qWaitFor([&] { return !w.Ping_Running(); }, 5000);
    }

    template <class W> W* Find(const char* name) const {
        W* w = boot->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* Ip(int n) const {
        return Find<QLineEdit>(QStringLiteral("E_IP%1").arg(n).toLatin1().constData());
    }
    QComboBox* Options() const { return Find<QComboBox>("CB_Update_Options"); }
    QCheckBox* Read_Back() const { return Find<QCheckBox>("CB_Update_Option_Read_Back"); }
    QPushButton* Update_Button() const { return Find<QPushButton>("Btn_Update"); }

    void Set_Address(const char* a, const char* b, const char* c, const char* d) {
        Ip(1)->setText(QString::fromLatin1(a));
        Ip(2)->setText(QString::fromLatin1(b));
        Ip(3)->setText(QString::fromLatin1(c));
        Ip(4)->setText(QString::fromLatin1(d));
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
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Ip(n)->toolTip(), T(1020 + n));
    }

    // Tab order: the address parts, the options, then the buttons.
    QStringList order;
    QWidget* at = Ip(1);
    for (int i = 0; i < 8; ++i) {
        order << at->objectName();
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible());
    }
    EXPECT_EQ(order, QStringList({"E_IP1", "E_IP2", "E_IP3", "E_IP4", "CB_Update_Options",
                                  "CB_Update_Option_Read_Back", "Btn_Cancel", "Btn_Update"}));

    // A language switch re-applies every text at once.
    ws.state.Lang.Apply_Lines(QStringLiteral("STR1020=Los\nSTR1002=Titel\n"));
    w.Set_Lang();
    EXPECT_EQ(Update_Button()->text(), QStringLiteral("Los"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel"));
}

TEST_F(Boot_Window, ShowingRestoresAddressOptionAndReadBack) {
    TFBoot& w = Window();
    const struct {
        const char* last_ip;
        QStringList edits; // what the four edits show afterwards
    } cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {" 10 . 0 . 0 . 7 ", {"10", "0", "0", "7"}},
        {"10.1.2", {"10", "0", "0", "7"}},     // three parts: edits keep their text
        {"10.1.2.256", {"10", "0", "0", "7"}}, // a part above 255: likewise
        {"", {"10", "0", "0", "7"}},
        {"0x0A.1.2.3", {"0x0A", "1", "2", "3"}}, // whole-number texts, as split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last_ip);
        ws.state.Last_IP_Address = QString::fromLatin1(c.last_ip);
        w.show();
        EXPECT_EQ(QStringList({Ip(1)->text(), Ip(2)->text(), Ip(3)->text(), Ip(4)->text()}), c.edits);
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
    EXPECT_EQ(QApplication::focusWidget(), Ip(1));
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

TEST_F(Boot_Window, DotMovesToTheNextPartAndIsNeverTyped) {
    TFBoot& w = Window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Set_Address("", "", "", "");
    Ip(1)->setFocus();
    Type(QStringLiteral("10.1.2.33."));
    EXPECT_EQ(QStringList({Ip(1)->text(), Ip(2)->text(), Ip(3)->text(), Ip(4)->text()}),
              QStringList({"10", "1", "2", "33"}));
    EXPECT_EQ(QApplication::focusWidget(), Ip(4)); // "." in the last part changes nothing

    // The next part cannot take the focus: the dot is still swallowed.
    Ip(3)->setEnabled(false);
    Ip(2)->setFocus();
    Type(QStringLiteral("4."));
    EXPECT_EQ(Ip(2)->text(), QStringLiteral("14"));
    EXPECT_EQ(QApplication::focusWidget(), Ip(2));
}

TEST_F(Boot_Window, AnsweredPingWritesTheFileAndRunsTheUpdater) {
    ASSERT_TRUE(sw::test::Place_Stand_In_Updater(ws.Path()));
    sw::Process_Runner runner(10000);
    tp.echo.result = Reply();
    TFBoot& w = Window(nullptr, &runner);
    w.show();
    Set_Address("192", "168", "02", "205"); // a leading zero stays as typed
    Options()->setCurrentIndex(2);
    Read_Back()->setChecked(false);

    QTest::mouseClick(Update_Button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Ping_Running(); }, 5000));

    EXPECT_EQ(tp.echo.hosts, QStringList({"192.168.02.205", "192.168.02.205"})); // two good replies suffice
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_TRUE(runner.Last_Ended());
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

    // The choices are selected again at the next opening.
    w.hide();
    Options()->setCurrentIndex(0);
    w.show();
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_FALSE(Read_Back()->isChecked());
    EXPECT_EQ(Ip(3)->text(), QStringLiteral("02"));
}

TEST_F(Boot_Window, UpdaterIsStartedWithoutParametersAndVisible) {
    tp.echo.result = Reply();
    TFBoot& w = Window();
    ASSERT_TRUE(Ping(w));
    ASSERT_EQ(tp.runner.calls.size(), 1u);
    EXPECT_EQ(tp.runner.calls[0].program, ws.File(QStringLiteral("Ethernet_Update.exe")));
    EXPECT_EQ(tp.runner.calls[0].parameter, QString());
    EXPECT_FALSE(tp.runner.calls[0].hidden);
}

TEST_F(Boot_Window, LatestReplyDecidesTheOutcome) {
    const struct {
        const char* name;
        std::vector<Echo_Result> replies; // the last one repeats
        int requests;
        bool updated;
        Message::Kind message;
        int entry;
    } cases[] = {
        {"ErrorAtOnce", {Failure()}, 1, false, Message::Kind::Error, 1037},
        {"MissThenTwoReplies", {Timeout(), Reply(), Reply()}, 3, true, {}, 0},
        {"ReplyWithoutData", {Reply(0), Failure()}, 2, false, Message::Kind::Warning, 1036},
        {"ReplyThenError", {Reply(), Failure()}, 2, false, Message::Kind::Error, 1037},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tp.messages.Clear();
        tp.echo.hosts.clear();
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

TEST_F(Boot_Window, NoAnswerRepeatsForFiveSecondsThenDeviceNotFound) {
    // The window's own timings, on a clock that each request moves by the time
    // the real client waits for a reply that never comes.
    TFBoot& w = Window();
    w.timing = TFBoot::Ping_Timing();
    qint64 now = 1000;
    w.timing.now_ms = [&] { return now; };
    tp.echo.answer = [&](const QString&) {
        now += 400;
        return Timeout();
    };

    ASSERT_TRUE(Ping(w));

    // One request per 400 ms attempt, none once 5000 ms have passed: the
    // requests start at 0, 400 ... 4800 ms.
    EXPECT_EQ(tp.echo.hosts.size(), 13);
    ASSERT_EQ(tp.messages.log.size(), 1u);
    EXPECT_EQ(tp.messages.log[0].kind, Message::Kind::Warning);
    EXPECT_EQ(tp.messages.log[0].text, T(1036));
    Expect_Nothing_Done();
}

TEST_F(Boot_Window, FastMissesWaitOutTheAttemptWithTheWindowResponsive) {
    tp.echo.result = Timeout(); // reported at once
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

    // No request and no outcome follow, however long one waits.
    QTest::qWait(3 * Attempt_Ms);
    EXPECT_EQ(tp.echo.hosts.size(), requests);
    EXPECT_TRUE(tp.messages.log.empty());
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
    ASSERT_TRUE(sw::test::Place_Stand_In_Updater(ws.Path()));
    sw::Process_Runner runner(10000);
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
    const Echo_Result probe = echo.Echo(QStringLiteral("127.0.0.1"), "probe", 1000);
    if (probe.kind == Echo_Result::Kind::Error) GTEST_SKIP() << probe.error.toStdString();
    ASSERT_TRUE(Ping(w));
    EXPECT_TRUE(tp.messages.log.empty()) << tp.messages.Last().toStdString();
    EXPECT_EQ(ws.state.Last_IP_Address, QStringLiteral("127.0.0.1"));
    const QByteArray written = ws.Read(QStringLiteral("Ethernet_Update.xml"));
    EXPECT_TRUE(written.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    EXPECT_EQ(ws.Read(QStringLiteral("seen_by_updater.xml")), written);
}

} // namespace
