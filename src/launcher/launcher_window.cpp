#include "launcher/launcher_window.h"
#include "core/export_names.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "core/version_check.h"
#include "launcher/airtime_window.h"
#include "launcher/data_memory_map_window.h"
#include "launcher/replay_window.h"
#include "projects/new_project_window.h"
#include "projects/open_conf_window.h"
#include "report/commissioning_report.h"
#include "shell/about_window.h"
#include "shell/soft_options_window.h"
#include "shell/window_util.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

namespace sw {

namespace {

constexpr int Begin_Entry = 0;                   // "Begin"
constexpr int No_Configuration_Entry = 9;        // "None Configuration Opened "
constexpr int Use_Step1_Entry = 10;              // "Use Step1 to open or create new configuration"
constexpr int Opened_Configuration_Entry = 11;   // "Opened Configuration of the Converter : "
constexpr int Information_Tip_Entry = 12;        // "Information"
constexpr int Options_Tip_Entry = 13;            // "Options"
constexpr int Close_Tip_Entry = 14;              // "Close Configurator"
constexpr int New_Entry = 15;                    // "New Configuration"
constexpr int Open_Entry = 16;                   // "Open Configuration"
constexpr int Update_Device_Entry = 17;          // "Update Device UDP"
constexpr int Project_Not_Valid_Entry = 18;      // "Error! Project not Valid"
constexpr int New_Version_Entry = 19;            // "New Version Available. Click Here for more Details"
constexpr int Set_Communication_Entry = 20;      // "Set Communication"
constexpr int Set_LoRaWAN_Access_Entry = 21;     // "Set LoRaWAN Access"
constexpr int New_Tip_Entry = 22;                // "Create a new configuration for the device"
constexpr int Open_Tip_Entry = 23;               // "Open an exists configuration"
constexpr int Set_Communication_Tip_Entry = 24;  // "Set the main parameters of Protocols"
constexpr int Set_LoRaWAN_Access_Tip_Entry = 25; // "Set the Rules in Uplink and Downlink for LoRaWAN"
constexpr int Update_Device_Tip_Entry = 26;  // "Update the actual Firmware and/or Configuration in the ..."
constexpr int Receive_Frames_Entry = 38;     // "Receive Frames"
constexpr int Receive_Frames_Tip_Entry = 39; // "Set the CAN Receive Frames Rules"
constexpr int Send_Frames_Entry = 40;        // "Send Frames"
constexpr int Send_Frames_Tip_Entry = 41;    // "Set the CAN Send Frames Rules"

constexpr int Workspace_Shared_Entry = 10603; // "Another configurator is using this workspace (%1). ..."
constexpr int No_Configuration_Reason_Entry =
    10620; // "No configuration is open: create or open one in step 1."

constexpr int First_Check_Ms = 60000;
constexpr int Next_Check_Ms = 7200000;
// How long Start_Program waits for the program it started.
constexpr int Program_Limit_Ms = 150000;

int Exec(TF_Window* window) {
    return window ? window->exec() : QDialog::Rejected;
}

} // namespace

TFTesseraFirmWare::TFTesseraFirmWare(App_State& state, Platform& platform, const QString& exe_dir,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FTesseraFirmWare"));
    Timer_Update_ = new QTimer(this);
    Timer_Update_->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update_->setInterval(First_Check_Ms);
    connect(Timer_Update_, &QTimer::timeout, this, [this] { Timer_UpdateTimer(); });

    Lay_Out();

    // Workspace folders, settings, language table, last configuration, paths.
    const Status settings = Init_Workspace(state_, exe_dir);
    Apply_Timer_Rule();

    setWindowTitle(QString::fromLatin1(Maker_Domain) +
                   QStringLiteral(" - Configurator SW52L07 CAN / LoRaWAN "));
    L_SW_Code->setText(state_.SW_Code);
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(state_.SW_Desc);
    L_SW_Desc->adjustSize();
    Set_Lang();
    Set_Files();
    state_.Row_Clipboard.clear();

    // A settings file that cannot be used leaves the defaults in force; the
    // user learns why the settings were not restored, and where the file went.
    if (!settings) platform_.messages.Show_Error_Text(state_.Lang.Message(settings.Failure()));

    // Two configurators on one workspace may save over each other's settings
    // and configurations; the second is told once, naming the first, and may
    // go on. A workspace that cannot be written has been reported already.
    workspace_lock_ = std::make_unique<Lock_File>(Workspace_Lock_Path(state_.Exe_Dir));
    if (const Status alone = workspace_lock_->Take(); !alone && Lock_File::Is_Held_Elsewhere(alone.Failure()))
        platform_.messages.Warning(state_.Lang.Message(Wrap_Error(Workspace_Shared_Entry, alone.Failure())));
}

QPushButton* TFTesseraFirmWare::Make_Button(const char* name, int x, int y, int w, int h) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
}

void TFTesseraFirmWare::Lay_Out() {
    // The window ends just below the line under the steps: nothing stands
    // below it, and a band of empty window there only pushed the window off
    // small screens.
    setFixedSize(694, 394);

    L_SW_Code = Make_Label(this, "L_SW_Code", 16, 8);
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = Make_Label(this, "L_SW_Desc", 16, 42);
    Style_Bold_Grey(L_SW_Desc);

    LL_Update = Make_Label(this, "LL_Update", 208, 19);
    LL_Update->resize(294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { LL_UpdateLinkClick(link); });

    Btn_Info = Make_Button("Btn_Info", 516, 8, 50, 50);
    Btn_Info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Btn_Opz = Make_Button("Btn_Opz", 574, 8, 50, 50);
    Btn_Opz->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Btn_Close = Make_Button("Btn_Close", 632, 8, 50, 50);
    Btn_Close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QPushButton* b : {Btn_Info, Btn_Opz, Btn_Close})
        b->setIconSize(QSize(32, 32));

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setGeometry(80, 70, 348, 36);
    L_Name_Conf = Make_Label(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = Make_Label(this, "L_Name_Conf_L2", 87, 88);

    L_Begin = Make_Label(this, "L_Begin", 16, 84);
    Style_Bold_Grey(L_Begin);
    static const char* const step_names[9] = {nullptr,    "L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4",
                                              "L_Step_5", "L_Step_6", "L_Step_7", "L_Step_8"};
    for (int i = 1; i <= 8; ++i)
        L_Step[i] = Make_Label(this, step_names[i], 16, 128 + 44 * (i - 1));
    Style_Bold_Grey(L_Step[1]);
    L_Step[7]->hide();
    L_Step[8]->hide();

    Btn_New = Make_Button("Btn_New", 80, 112, 170, 36);
    Btn_New->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Btn_Open = Make_Button("Btn_Open", 258, 112, 170, 36);
    Btn_Open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Btn_Prm_Gen = Make_Button("Btn_Prm_Gen", 80, 156, 170, 36);
    Btn_LoRaWAN_Access = Make_Button("Btn_LoRaWAN_Access", 80, 200, 170, 36);
    Btn_CAN_Rec_Frame = Make_Button("Btn_CAN_Rec_Frame", 80, 244, 170, 36);
    Btn_CAN_Send_Frame = Make_Button("Btn_CAN_Send_Frame", 80, 288, 170, 36);
    Btn_CreateBin = Make_Button("Btn_CreateBin", 80, 332, 170, 36);
    Btn_Memory_Map = Make_Button("Btn_Memory_Map", 258, 244, 170, 36);
    Btn_Airtime = Make_Button("Btn_Airtime", 258, 200, 170, 36);
    Btn_Replay = Make_Button("Btn_Replay", 258, 288, 170, 36);
    Btn_Report = Make_Button("Btn_Report", 258, 332, 170, 36);

    L_Tavrel = Make_Label(this, "L_Tavrel", 565, 348);
    Style_Bold_Grey(L_Tavrel);
    L_Tavrel->setCursor(Qt::PointingHandCursor);
    L_Tavrel->setText(QString::fromLatin1(Maker_Domain));
    L_Tavrel->adjustSize();
    // With a font wider than the one the layout was drawn for, keep the whole
    // address inside the window rather than cutting it at the right edge.
    if (L_Tavrel->geometry().right() > width() - 10) L_Tavrel->move(width() - 10 - L_Tavrel->width(), 348);
    On_Click(L_Tavrel, [this] { L_TavrelClick(); });

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Plain);
    Shape1->setGeometry(10, 383, 674, 1);
    Make_Scrollable(this);
}

void TFTesseraFirmWare::Set_Windows(const Window_Set& windows) {
    windows_ = windows;
    if (windows_.SoftOptions) {
        windows_.SoftOptions->Change_Language = [this] { Change_Language(); };
        windows_.SoftOptions->Maker_Base = Maker_Base_Url();
    }
}

void TFTesseraFirmWare::Btn_Click(QObject* Sender) {
    if (Sender == Btn_New) {
        Create_New_Project();
    } else if (Sender == Btn_Open) {
        Open_Project();
    } else if (Sender == Btn_Close) {
        close();
    } else if (Sender == Btn_Info) {
        Exec(windows_.About);
    } else if (Sender == Btn_Opz) {
        if (Exec(windows_.SoftOptions) == QDialog::Accepted) {
            Save_Setting();
            Apply_Timer_Rule();
        }
    } else if (!state_.Project_Active()) {
        platform_.messages.Error(state_.Txt(Project_Not_Valid_Entry));
    } else if (Sender == Btn_Prm_Gen) {
        Exec(windows_.ParGen);
    } else if (Sender == Btn_LoRaWAN_Access) {
        Exec(windows_.LoRa_Set_Access);
    } else if (Sender == Btn_CAN_Rec_Frame) {
        Exec(windows_.ReceiveCAN);
    } else if (Sender == Btn_CAN_Send_Frame) {
        Exec(windows_.TransmitCAN);
    } else if (Sender == Btn_CreateBin) {
        Update_Device();
    } else if (Sender == Btn_Memory_Map) {
        Exec(windows_.Memory_Map);
    } else if (Sender == Btn_Airtime) {
        Exec(windows_.Airtime);
    } else if (Sender == Btn_Replay) {
        Exec(windows_.Replay);
    } else if (Sender == Btn_Report) {
        Save_Report();
    }
}

void TFTesseraFirmWare::Set_Lang() {
    L_Begin->setText(state_.Txt(Begin_Entry));
    for (int i = 1; i <= 8; ++i)
        L_Step[i]->setText(state_.Txt(i));
    Btn_Info->setToolTip(state_.Txt(Information_Tip_Entry));
    Btn_Opz->setToolTip(state_.Txt(Options_Tip_Entry));
    Btn_Close->setToolTip(state_.Txt(Close_Tip_Entry));
    Btn_New->setText(state_.Txt(New_Entry));
    Btn_New->setToolTip(state_.Txt(New_Tip_Entry));
    Btn_Open->setText(state_.Txt(Open_Entry));
    Btn_Open->setToolTip(state_.Txt(Open_Tip_Entry));
    Btn_Prm_Gen->setText(state_.Txt(Set_Communication_Entry));
    Btn_Prm_Gen->setToolTip(state_.Txt(Set_Communication_Tip_Entry));
    Btn_LoRaWAN_Access->setText(state_.Txt(Set_LoRaWAN_Access_Entry));
    Btn_LoRaWAN_Access->setToolTip(state_.Txt(Set_LoRaWAN_Access_Tip_Entry));
    Btn_CAN_Rec_Frame->setText(state_.Txt(Receive_Frames_Entry));
    Btn_CAN_Rec_Frame->setToolTip(state_.Txt(Receive_Frames_Tip_Entry));
    Btn_CAN_Send_Frame->setText(state_.Txt(Send_Frames_Entry));
    Btn_CAN_Send_Frame->setToolTip(state_.Txt(Send_Frames_Tip_Entry));
    Btn_CreateBin->setText(state_.Txt(Update_Device_Entry));
    Btn_CreateBin->setToolTip(state_.Txt(Update_Device_Tip_Entry));
    Btn_Memory_Map->setText(state_.Txt(Map_Window_Entry::Title));
    Btn_Memory_Map->setToolTip(state_.Txt(Map_Window_Entry::Hint));
    Btn_Airtime->setText(state_.Txt(Airtime_Window_Entry::Title));
    Btn_Airtime->setToolTip(state_.Txt(Airtime_Window_Entry::Hint));
    Btn_Replay->setText(state_.Txt(Replay_Window_Entry::Title));
    Btn_Replay->setToolTip(state_.Txt(Replay_Window_Entry::Hint));
    Btn_Report->setText(state_.Txt(Report_Entry::Button));
    Btn_Report->setToolTip(state_.Txt(Report_Entry::Hint));
    Add_Mnemonics({Btn_New, Btn_Open, Btn_Prm_Gen, Btn_LoRaWAN_Access, Btn_Airtime, Btn_CAN_Rec_Frame,
                   Btn_Memory_Map, Btn_CAN_Send_Frame, Btn_Replay, Btn_CreateBin, Btn_Report});
    // The steps that work on a configuration wait for one, and say so in
    // their hints before they are clicked.
    for (QPushButton* step : {Btn_Prm_Gen, Btn_LoRaWAN_Access, Btn_CAN_Rec_Frame, Btn_CAN_Send_Frame,
                              Btn_CreateBin, Btn_Memory_Map, Btn_Airtime, Btn_Replay, Btn_Report}) {
        step->setEnabled(state_.Project_Active());
        if (!state_.Project_Active())
            step->setToolTip(step->toolTip() + u'\n' + state_.Txt(No_Configuration_Reason_Entry));
    }
    if (state_.Project_Active()) {
        L_Name_Conf->setText(state_.Txt(Opened_Configuration_Entry));
        L_Name_Conf_L2->setText(state_.Project_Name);
    } else {
        L_Name_Conf->setText(state_.Txt(No_Configuration_Entry));
        L_Name_Conf_L2->setText(state_.Txt(Use_Step1_Entry));
    }
    for (QLabel* l : {L_Begin, L_Step[1], L_Step[2], L_Step[3], L_Step[4], L_Step[5], L_Step[6], L_Step[7],
                      L_Step[8], L_Name_Conf, L_Name_Conf_L2})
        l->adjustSize();
    Show_Update_Notice();
}

// The save dialog proposes <configuration>-report.pdf; the format follows the
// name's extension, else the filter chosen. The keys go in only when the user
// says so, and then the file is readable by its owner only.
void TFTesseraFirmWare::Save_Report() {
    const QString pdf_filter = QStringLiteral("PDF (*.pdf)");
    const QString html_filter = QStringLiteral("HTML (*.html *.htm)");
    QString filter = pdf_filter;
    const QString chosen =
        QFileDialog::getSaveFileName(this, state_.Txt(Report_Entry::Save_Title),
                                     Suggested_Export_Path(state_.Project_Dir, state_.Project_Name,
                                                           QStringLiteral("report"), QStringLiteral("pdf")),
                                     pdf_filter + QStringLiteral(";;") + html_filter, &filter);
    if (chosen.isEmpty()) return;
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
                      (suffix != QLatin1String("pdf") && filter == html_filter);
    const QString path = Completed_Export_Path(chosen, html ? QStringLiteral("html") : QStringLiteral("pdf"));
    Report_Options options;
    options.show_keys = platform_.messages.Confirm(state_.Txt(Report_Entry::Keys_Question));
    if (const Status s = Write_Commissioning_Report(
            state_, path, html ? Report_Format::Html : Report_Format::Pdf, options, Pipe_Wait::Refuse);
        !s)
        platform_.messages.Error(state_.Lang.Message(s.Failure()));
}

void TFTesseraFirmWare::Set_Files() {
    sw::Set_Files(state_);
}

void TFTesseraFirmWare::Change_Language() {
    Set_Lang();
    TF_Window* const in_order[] = {windows_.New_Project, windows_.OpenConf,    windows_.SoftOptions,
                                   windows_.Boot,        windows_.ParGen,      windows_.LoRa_Set_Access,
                                   windows_.ReceiveCAN,  windows_.TransmitCAN, windows_.Memory_Map,
                                   windows_.Airtime,     windows_.Replay};
    // A window not built yet takes the texts in force at its build.
    for (TF_Window* w : in_order)
        if (w && w->Built()) {
            w->Set_Lang();
            Name_Input_Controls(w); // names taken from hints follow the language
        }
}

void TFTesseraFirmWare::Create_New_Project() {
    if (Exec(windows_.New_Project) == QDialog::Accepted) Set_Lang();
}

void TFTesseraFirmWare::Open_Project() {
    if (!windows_.OpenConf || windows_.OpenConf->exec() != QDialog::Accepted) return;
    Activate_Project(state_, windows_.OpenConf->Name_Conf());
    Set_Lang();
}

void TFTesseraFirmWare::Update_Device() {
    if (windows_.Update_Device) windows_.Update_Device();
}

Program_End TFTesseraFirmWare::Start_Program(const QString& program, const QString& parameter,
                                             bool /*hidden*/) {
    return Run_Program(platform_.runner, program, QProcess::splitCommand(parameter), Program_Limit_Ms);
}

void TFTesseraFirmWare::Apply_Timer_Rule() {
    if (state_.Internet_Enabled && state_.Update_Check_Enabled) {
        if (!Timer_Update_->isActive()) Timer_Update_->start();
    } else {
        Timer_Update_->stop();
    }
}

void TFTesseraFirmWare::Timer_UpdateTimer() {
    Timer_Update_->stop();
    newer_version_ = Check_Version(
        platform_.http, Version_Query_Url(Maker_Base_Url(), state_.Version_Query_Code), state_.Local_Version);
    Show_Update_Notice();
    Timer_Update_->setInterval(Next_Check_Ms);
    Timer_Update_->start();
}

void TFTesseraFirmWare::Show_Update_Notice() {
    if (!newer_version_) {
        LL_Update->hide();
        return;
    }
    LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(Download_Page_Url(Maker_Base_Url()).toHtmlEscaped(),
                                state_.Txt(New_Version_Entry).toHtmlEscaped()));
    LL_Update->show();
}

void TFTesseraFirmWare::LL_UpdateLinkClick(const QString& Link) {
    platform_.urls.Open(QUrl(Link));
}

void TFTesseraFirmWare::L_TavrelClick() {
    platform_.urls.Open(QUrl(Home_Page_Url(Maker_Base_Url())));
}

void TFTesseraFirmWare::Save_Setting() {
    if (const Status saved = sw::Save_Setting(state_); !saved)
        platform_.messages.Error(state_.Lang.Message(saved.Failure()));
}

void TFTesseraFirmWare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) Place_On_Screen(this);
}

void TFTesseraFirmWare::closeEvent(QCloseEvent* event) {
    Save_Setting();
    event->accept();
}

} // namespace sw
