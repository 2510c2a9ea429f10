#pragma once
// A launcher over a temporary workspace with the marker language, the real
// configuration and options dialogs, and stand-ins for the step windows.
#include "launcher/launcher_window.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "support/qt_printers.h"
#include "support/temp_workspace.h"
#include "support/test_platform.h"
#include "support/test_texts.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace sw::test {

// A step window that records its openings and its language switches.
class Fake_Step_Window : public TF_Window {
  public:
    Fake_Step_Window(QString name, std::vector<QString>& log, QWidget* parent)
        : TF_Window(parent), name_(std::move(name)), log_(log) {}
    int exec() override {
        ++opened;
        return QDialog::Accepted;
    }
    void Set_Lang() override { log_.push_back(name_); }
    int opened = 0;

  private:
    QString name_;
    std::vector<QString>& log_;
};

class Launcher : public ::testing::Test {
  protected:
    void SetUp() override { Write_Marker_Language(ws, QStringLiteral("English"), QStringLiteral("E")); }

    // Start-up as the program does it: the launcher, then the other windows.
    TFTesseraFirmWare& Start(bool with_step_windows = true) {
        launcher = std::make_unique<TFTesseraFirmWare>(ws.state, tp.platform, ws.Path());
        TFTesseraFirmWare* l = launcher.get();
        Window_Set set;
        set.New_Project = new TFNew_Project(ws.state, tp.platform, l);
        set.OpenConf = new TFOpenConf(ws.state, tp.platform, l);
        set.About = new TFAbout(ws.state, tp.platform, l);
        set.SoftOptions = new TFSoftOptions(ws.state, tp.platform, l);
        if (with_step_windows) {
            set.ParGen = ParGen = new Fake_Step_Window(QStringLiteral("ParGen"), set_lang_log, l);
            set.Boot = Boot = new Fake_Step_Window(QStringLiteral("Boot"), set_lang_log, l);
            set.LoRa_Set_Access = LoRa =
                new Fake_Step_Window(QStringLiteral("LoRa_Set_Access"), set_lang_log, l);
            set.ReceiveCAN = ReceiveCAN = new Fake_Step_Window(QStringLiteral("ReceiveCAN"), set_lang_log, l);
            set.TransmitCAN = TransmitCAN =
                new Fake_Step_Window(QStringLiteral("TransmitCAN"), set_lang_log, l);
            set.Memory_Map = Memory_Map = new Fake_Step_Window(QStringLiteral("Memory_Map"), set_lang_log, l);
            set.Update_Device = [this] { ++update_device_runs; };
        }
        l->Set_Windows(set);
        l->show();
        return *l;
    }

    template <class T = QWidget> T* Find(QWidget* in, const char* name) {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void Click(QWidget* in, const char* name) {
        if (auto* b = Find<QAbstractButton>(in, name)) QTest::mouseClick(b, Qt::LeftButton);
    }

    // Runs `inside` within the next modal dialog's loop; a dialog that is still
    // open after five seconds is closed so a failing test cannot hang.
    void While_Modal(std::function<void()> inside) {
        QTimer::singleShot(0, launcher.get(), std::move(inside));
        QTimer::singleShot(5000, launcher.get(), [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
    }

    QString Txt(int n) const { return ws.state.Txt(n); }

    Temp_Workspace ws;
    Test_Platform tp;
    std::unique_ptr<TFTesseraFirmWare> launcher;
    std::vector<QString> set_lang_log;
    Fake_Step_Window* ParGen = nullptr;
    Fake_Step_Window* Boot = nullptr;
    Fake_Step_Window* LoRa = nullptr;
    Fake_Step_Window* ReceiveCAN = nullptr;
    Fake_Step_Window* TransmitCAN = nullptr;
    Fake_Step_Window* Memory_Map = nullptr;
    int update_device_runs = 0;
};

} // namespace sw::test
