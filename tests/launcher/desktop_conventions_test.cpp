// What a desktop expects of every window: colours from the palette, so that a
// dark theme gives readable dark windows, and a name for every input control,
// which is what a screen reader announces.
#include "launcher/launcher_window.h"
#include "launcher/window_factory.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "rules/rule_grid.h"
#include "rules/rule_window.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "shell/tf_window.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace sw::test {
namespace {

// Every window that start-up creates, the launcher first.
std::vector<QWidget*> All_Windows(TFTesseraFirmWare& launcher) {
    const Window_Set& w = launcher.Windows();
    return {&launcher, w.New_Project,     w.OpenConf,   w.About,       w.SoftOptions, w.ParGen,
            w.Boot,    w.LoRa_Set_Access, w.ReceiveCAN, w.TransmitCAN, w.Memory_Map};
}

// A dark theme as a desktop hands it to the program.
QPalette Dark_Palette() {
    QPalette p(QColor(0x45, 0x45, 0x45), QColor(0x35, 0x35, 0x35)); // button, window
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

double Mean_Lightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    return sum / (image.width() * image.height());
}

class Desktop_Conventions : public ::testing::Test {
  protected:
    // Start-up, then every window built: the checks look at every control.
    void Start() {
        launcher = std::make_unique<TFTesseraFirmWare>(ws.state, tp.platform, ws.Path());
        Create_Windows(*launcher, ws.state, tp.platform);
        for (QWidget* w : All_Windows(*launcher))
            if (auto* window = qobject_cast<TF_Window*>(w)) window->Ensure_Built();
    }
    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFTesseraFirmWare> launcher;
};

// Under a dark theme the windows are dark and their text light: nothing keeps
// a fixed light background or black text.
TEST_F(Desktop_Conventions, DarkPaletteGivesDarkReadableGrids) {
    const QPalette before = QApplication::palette();
    const QString style_before = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette dark = Dark_Palette();
    QApplication::setPalette(dark);
    Start();

    // No style sheet names a colour of its own.
    const QRegularExpression fixed(
        QStringLiteral(
            "#[0-9a-f]{3,8}\\b|\\b(rgba?|hsva?|hsla?)\\(|\\b(white|black|yellow|red|gray|grey|orange)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (QWidget* window : All_Windows(*launcher)) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.append(window);
        for (QWidget* w : widgets)
            EXPECT_FALSE(fixed.match(w->styleSheet()).hasMatch())
                << w->objectName().toStdString() << ": " << w->styleSheet().toStdString();
    }

    // The grid's cells: the palette's text over a dark shade of each column's colour.
    auto* window = static_cast<Rule_Window*>(launcher->Windows().ReceiveCAN);
    Rule_Grid* grid = window->Active_Grid();
    const QAbstractItemModel& model = grid->Model();
    for (int column = 1; column < model.columnCount(); ++column) {
        const QModelIndex cell = model.index(0, column);
        const QColor text = model.data(cell, Qt::ForegroundRole).value<QBrush>().color();
        const QColor back = model.data(cell, Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_EQ(text, dark.color(QPalette::Text)) << column;
        EXPECT_LT(back.lightness(), 60) << column;
        EXPECT_GT(text.lightness() - back.lightness(), 150) << column;
    }
    // And as drawn: the window and its grid come out dark.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_LT(Mean_Lightness(grid->viewport()->grab().toImage()), 80);
    EXPECT_LT(Mean_Lightness(window->grab().toImage()), 100);
    window->hide();

    launcher.reset();
    QApplication::setPalette(before);
    QApplication::setStyle(style_before);
}

// The width a line edit gives its text, measured as the edit lays its text out:
// the style's contents rectangle less the text margins and the edit's own 2
// pixels at either side.
int Text_Room(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.width() - edit.textMargins().left() - edit.textMargins().right() - 4;
}

// Under a dark style, Adwaita-Dark where Debian's adwaita-qt6 is installed and
// Fusion with a dark palette elsewhere: every column header of the rule grids
// shows its whole caption, and every key field of Set Communication all its
// digits.
TEST_F(Desktop_Conventions, UnderADarkStyleNoHeaderIsCutAndKeysShowEveryDigit) {
    const QPalette before = QApplication::palette();
    const QString style_before = QApplication::style()->name();
    if (QStyleFactory::keys().contains(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive)) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Adwaita-Dark")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(Dark_Palette());
    }
    SCOPED_TRACE(QApplication::style()->name().toStdString());
    ws.Make_Project(QStringLiteral("Plant"));
    Start();
    const Window_Set& set = launcher->Windows();

    for (TF_Window* window : {set.LoRa_Set_Access, set.ReceiveCAN, set.TransmitCAN}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (Rule_Grid* grid : static_cast<Rule_Window*>(window)->Grids()) {
            for (int column = 0; column < grid->Model().columnCount(); ++column) {
                if (grid->isColumnHidden(column)) continue;
                EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column))
                    << grid->objectName().toStdString() << " "
                    << grid->Model().headerData(column, Qt::Horizontal).toString().toStdString();
            }
        }
        window->hide();
    }

    set.ParGen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(set.ParGen));
    const struct {
        const char* name;
        int digits;
    } keys[] = {{"E_LoRa_Device_Address", 8},
                {"E_LoRa_JoinEUI", 16},
                {"E_LoRa_Network_Session_Key", 32},
                {"E_LoRa_Application_Session_Key", 32},
                {"E_LoRa_Application_Key", 32}};
    for (const auto& key : keys) {
        auto* edit = set.ParGen->findChild<QLineEdit*>(QString::fromLatin1(key.name));
        ASSERT_NE(edit, nullptr) << key.name;
        const QString digits = QStringLiteral("0123456789ABCDEFFEDCBA9876543210").left(key.digits);
        edit->setText(digits);
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(digits), Text_Room(*edit)) << key.name;
    }
    set.ParGen->hide();

    launcher.reset();
    QApplication::setPalette(before);
    QApplication::setStyle(style_before);
}

// What a screen reader announces for an input control: its accessible name,
// else the text of the label whose buddy it is, else a check box's own text.
QString Spoken_Name(QWidget* control, QWidget& window) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control) return label->text().remove(u'&').trimmed();
    if (auto* check = qobject_cast<QCheckBox*>(control)) return check->text().remove(u'&').trimmed();
    return {};
}

TEST_F(Desktop_Conventions, EveryInputControlHasAnAccessibleName) {
    Start();
    int total = 0;
    for (QWidget* window : All_Windows(*launcher)) {
        ASSERT_NE(window, nullptr);
        window->show();
        int inputs = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QCheckBox*>(w))
                continue;
            // The launcher is every window's parent: each window is walked by itself.
            if (w->window() != window) continue;
            // The line edit inside a combo box is part of that control.
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            ++inputs;
            const QString name = Spoken_Name(w, *window);
            EXPECT_FALSE(name.isEmpty())
                << window->objectName().toStdString() << " " << w->objectName().toStdString();
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->text(QAccessible::Name), name) << w->objectName().toStdString();
            }
        }
        total += inputs;
        window->hide();
    }
    EXPECT_GT(total, 40); // the walk reached the windows' controls

    // Names taken from hints follow a language switch.
    ws.Write(QStringLiteral("LANGUAGE/Marker.lng"), "STR439 = Zweites Byte\r\n");
    ws.state.Language_Name = QStringLiteral("Marker");
    ASSERT_TRUE(Load_Language(ws.state.Lang, ws.state.Language_Dir, ws.state.Language_Name).Ok());
    launcher->Change_Language();
    auto* second = launcher->Windows().ParGen->findChild<QLineEdit*>(QStringLiteral("E_Ethernet_IP2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->accessibleName(), QStringLiteral("Zweites Byte"));
}

// The launcher's step buttons answer Alt and a letter of their text, each a
// different one.
TEST_F(Desktop_Conventions, StepButtonsHaveDistinctMnemonics) {
    Start();
    QStringList keys;
    for (const char* name : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_CAN_Rec_Frame",
                             "Btn_CAN_Send_Frame", "Btn_CreateBin", "Btn_Memory_Map", "Btn_Report"}) {
        auto* button = launcher->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        EXPECT_FALSE(key.isEmpty()) << name << " " << button->text().toStdString();
        keys << key.toString();
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 9) << keys.join(u' ').toStdString();
    EXPECT_EQ(launcher->findChild<QPushButton*>(QStringLiteral("Btn_New"))->text(),
              QStringLiteral("&New Configuration"));
}

} // namespace
} // namespace sw::test
