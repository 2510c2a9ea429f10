/*
 * Shows the software options dialog with three tabs: the language choice, the internet and
 * update-check options, and the table settings with the updater program. FormShow runs on every
 * showing and copies the values in App_State into the controls. Only Btn_OKClick copies them back,
 * so Cancel leaves those fields of the state as they were. Languages are listed six to a page from
 * the language folder. Choosing one asks for confirmation, loads its texts into state_.Lang at
 * once and re-texts the window. The name is kept in Language_In_Use_ until OK stores it. The
 * update check keeps its outcome, so Set_Lang can show it again in a new language.
 */
#include "shell/soft_options_window.h"
#include "core/language_list.h"
#include "core/version_check.h"
#include "shell/window_util.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace sw {

namespace {

constexpr int Title_Entry = 300;                // "Software Options"
constexpr int Description_Entry = 301;          // "Software Options"
constexpr int Language_Tab_Entry = 302;         // "Language"
constexpr int Connection_Tab_Entry = 303;       // "Connection Options"
constexpr int Selected_Language_Entry = 304;    // "Selected Language : "
constexpr int Page_Entry = 305;                 // "Page "
constexpr int Page_Separator_Entry = 306;       // " / "
constexpr int Previous_Entry = 307;             // "Previous"
constexpr int Next_Entry = 308;                 // "Next"
constexpr int No_Language_Files_Entry = 10640;  // "No language files"
constexpr int Enable_Connection_Entry = 309;    // "Enable Internet Connection"
constexpr int Check_At_Start_Entry = 310;       // "Check Software Update at Start of Program"
constexpr int Check_Update_Entry = 311;         // "Check Available Update"
constexpr int OK_Entry = 312;                   // "OK"
constexpr int Cancel_Entry = 313;               // "Cancel"
constexpr int New_Version_Entry = 314;          // "New Version Available. Click Here for more Details"
constexpr int No_Update_Entry = 315;            // "No Update Available"
constexpr int Change_Language_From_Entry = 316; // "Do you want to change the Language from "
constexpr int Change_Language_To_Entry = 317;   // " to "
constexpr int Change_Language_End_Entry = 318;  // "?"
constexpr int Settings_Tab_Entry = 319;         // "Software Settings"
constexpr int Enter_Jumps_Entry = 320;      // "Jump into next field in the tables by pressing the Enter Key"
constexpr int Auto_Size_Entry = 321;        // "Enable Auto Size of Table Columns by Double Click"
constexpr int Updater_Entry = 10417;        // "Updater program (empty: Ethernet_Update.exe beside the ..."
constexpr int Browse_Entry = 10418;         // "Browse..."
constexpr int Choose_Updater_Entry = 10419; // "Choose the updater program"
constexpr int Updater_Tip_Entry = 10420;    // "The program that sends the images to the device; ..."

} // namespace

TFSoftOptions::TFSoftOptions(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), Maker_Base(Maker_Base_Url()), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FSoftOptions"));
    setFixedSize(509, 373);
    // The language in use starts as the state's language. FormShow sets it again on every showing.
    Language_In_Use_ = state_.Language_Name;
}

void TFSoftOptions::Build_Controls() {
    L_SW_Code = Make_Label(this, "L_SW_Code", 16, 8);
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = Make_Label(this, "L_SW_Desc", 16, 42);
    Style_Bold_Grey(L_SW_Desc);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 68, 493, 262);
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    // The connection page must be built before the settings page, which connects to check boxes
    // created on the connection page.
    Build_Language_Page(TS_Language);
    Build_Connection_Page(TS_Con_Options);
    Build_Settings_Page(TS_Soft_Settings);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(338, 338, 75, 25);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(421, 338, 75, 25);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Make_Scrollable(this);
    Set_Lang();
}

void TFSoftOptions::Build_Language_Page(QWidget* page) {
    L_Sel_Lang = Make_Label(page, "L_Sel_Lang", 12, 10);
    for (int i = 0; i < 6; ++i) {
        // The six places form two columns of three. For example, i = 4 gives x 250 and y 36 + 58 ×
        // 1 = 94.
        const int x = i < 3 ? 24 : 250;
        const int y = 36 + 58 * (i % 3);
        I_L[i] = Make_Label(page, ("I_L" + std::to_string(i + 1)).c_str(), x, y);
        I_L[i]->setFixedSize(48, 48);
        I_L[i]->setScaledContents(true);
        I_L[i]->setCursor(Qt::PointingHandCursor);
        L_L[i] = Make_Label(page, ("L_L" + std::to_string(i + 1)).c_str(), x + 58, y + 16);
        L_L[i]->setCursor(Qt::PointingHandCursor);
        // Places are numbered 1 to 6 for LangClick, and the flag and the name of a place lead to
        // the same choice.
        On_Click(I_L[i], [this, i] { LangClick(i + 1); });
        On_Click(L_L[i], [this, i] { LangClick(i + 1); });
        // Places stay hidden until Update_Lang_Page gives them a language.
        I_L[i]->hide();
        L_L[i]->hide();
    }
    L_Page_Lang = Make_Label(page, "L_Page_Lang", 12, 212);
    Btn_Prev = new QPushButton(page);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setGeometry(292, 206, 85, 25);
    Btn_Next = new QPushButton(page);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setGeometry(385, 206, 85, 25);
    for (QPushButton* b : {Btn_Prev, Btn_Next}) {
        // Both buttons share one handler that tells them apart by sender. autoDefault is off so
        // that Enter does not press them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_NextClick(b); });
    }
}

void TFSoftOptions::Build_Connection_Page(QWidget* page) {
    CB_En_Con = new QCheckBox(page);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->move(12, 14);
    CB_Update = new QCheckBox(page);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->move(32, 40);
    Btn_Check_Update = new QPushButton(page);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setGeometry(12, 76, 220, 25);
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = Make_Label(page, "LL_Check_Update", 12, 114);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The link is opened by LL_Check_UpdateLinkClick through the platform's URL opener, not by the
    // label itself.
    LL_Check_Update->setOpenExternalLinks(false);
    // The label stays hidden until a check has an outcome to show.
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { LL_Check_UpdateLinkClick(link); });
}

void TFSoftOptions::Build_Settings_Page(QWidget* page) {
    CB_Soft_Set_Jump_Table = new QCheckBox(page);
    CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    CB_Soft_Set_Jump_Table->move(12, 14);
    CB_DoubleClick_Auto_Size = new QCheckBox(page);
    CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    CB_DoubleClick_Auto_Size->move(12, 40);
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });

    L_Updater = Make_Label(page, "L_Updater", 12, 80);
    E_Updater = new QLineEdit(page);
    E_Updater->setObjectName(QStringLiteral("E_Updater"));
    E_Updater->setGeometry(12, 100, 362, 23);
    // The label's mnemonic moves the focus to the field.
    L_Updater->setBuddy(E_Updater);
    Btn_Updater_Browse = new QPushButton(page);
    Btn_Updater_Browse->setObjectName(QStringLiteral("Btn_Updater_Browse"));
    Btn_Updater_Browse->setGeometry(382, 99, 90, 25);
    Btn_Updater_Browse->setAutoDefault(false);
    connect(Btn_Updater_Browse, &QPushButton::clicked, this, [this] { Btn_Updater_BrowseClick(); });
}

void TFSoftOptions::Btn_Updater_BrowseClick() {
    Ensure_Built();
    // The dialog starts from the typed path, or from the default path shown as placeholder when
    // the field is empty.
    const QString current = E_Updater->text().isEmpty() ? E_Updater->placeholderText() : E_Updater->text();
    const QString chosen =
        Choose_Updater ? Choose_Updater(current)
                       : QFileDialog::getOpenFileName(this, state_.Txt(Choose_Updater_Entry), current);
    // An empty result means nothing was chosen, and the field keeps its text.
    if (!chosen.isEmpty()) E_Updater->setText(QDir::toNativeSeparators(chosen));
}

void TFSoftOptions::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title_Entry));
    L_SW_Code->setText(state_.SW_Code);
    L_SW_Desc->setText(state_.Txt(Description_Entry));
    PC_Options->setTabText(0, state_.Txt(Language_Tab_Entry));
    PC_Options->setTabText(1, state_.Txt(Connection_Tab_Entry));
    PC_Options->setTabText(2, state_.Txt(Settings_Tab_Entry));
    Btn_Prev->setText(state_.Txt(Previous_Entry));
    Btn_Next->setText(state_.Txt(Next_Entry));
    CB_En_Con->setText(state_.Txt(Enable_Connection_Entry));
    CB_Update->setText(state_.Txt(Check_At_Start_Entry));
    Btn_Check_Update->setText(state_.Txt(Check_Update_Entry));
    CB_Soft_Set_Jump_Table->setText(state_.Txt(Enter_Jumps_Entry));
    CB_DoubleClick_Auto_Size->setText(state_.Txt(Auto_Size_Entry));
    L_Updater->setText(state_.Txt(Updater_Entry));
    E_Updater->setToolTip(state_.Txt(Updater_Tip_Entry));
    Btn_Updater_Browse->setText(state_.Txt(Browse_Entry));
    Btn_OK->setText(state_.Txt(OK_Entry));
    Btn_Cancel->setText(state_.Txt(Cancel_Entry));
    // Fitting the controls to their texts measures every text; a hidden
    // window leaves it to its showing.
    if (isVisible()) Fit_Texts();
    // The page line and the selected-language line are rebuilt in the current texts.
    Compose_Page_Texts(Show_Page_);
    // A result already shown is written again in the current language.
    Show_Check_Outcome();
}

void TFSoftOptions::Fit_Texts() {
    L_Updater->adjustSize();
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        cb->adjustSize();
    L_SW_Code->adjustSize();
    L_SW_Desc->adjustSize();
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    // The texts are fitted here because Set_Lang skips fitting while the window is hidden.
    Fit_Texts();
    // Reloading on each showing drops what a cancelled earlier showing left in the controls.
    FormShow();
    TF_Window::showEvent(event);
}

void TFSoftOptions::FormShow() {
    Ensure_Built();
    Language_In_Use_ = state_.Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    // The result of an earlier check is not carried into a new showing.
    check_outcome_ = Check_Outcome::None;
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(state_.Internet_Enabled);
    CB_Update->setChecked(state_.Update_Check_Enabled);
    CB_Soft_Set_Jump_Table->setChecked(state_.Jump_Field_Enabled);
    CB_DoubleClick_Auto_Size->setChecked(state_.Auto_Size_Enabled);
    E_Updater->setText(state_.Updater_Program);
    // The placeholder shows the program's default path while the field is empty.
    E_Updater->setPlaceholderText(QDir::toNativeSeparators(
        QDir(state_.Exe_Dir).absoluteFilePath(QStringLiteral("Ethernet_Update.exe"))));
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
    Ensure_Built();
    // The list is read again on each showing, and the view returns to the first page.
    SL_Languages_ = List_Language_Files(state_.Language_Dir);
    Show_Page_ = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Compose_Page_Texts(int page) {
    const Language_Page p = Page_Of_Languages(static_cast<int>(SL_Languages_.size()), page);
    // The line shows the chosen language, which until OK may differ from the state's language.
    L_Sel_Lang->setText(state_.Txt(Selected_Language_Entry) + Language_In_Use_);
    L_Sel_Lang->adjustSize();
    // An empty LANGUAGE folder has no page to count.
    L_Page_Lang->setText(p.pages == 0 ? state_.Txt(No_Language_Files_Entry)
                                      : state_.Txt(Page_Entry) + QString::number(page) +
                                            state_.Txt(Page_Separator_Entry) + QString::number(p.pages));
    L_Page_Lang->adjustSize();
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    Ensure_Built();
    const Language_Page p = Page_Of_Languages(static_cast<int>(SL_Languages_.size()), Num_Page);
    Compose_Page_Texts(Num_Page);
    // Page_Of_Languages decides from the file count and the page number whether each button is
    // shown. With no files, both buttons are also disabled.
    Btn_Prev->setVisible(p.prev_visible);
    Btn_Next->setVisible(p.next_visible);
    Btn_Prev->setEnabled(p.pages > 0);
    Btn_Next->setEnabled(p.pages > 0);
    for (int i = 0; i < 6; ++i) {
        // Places past the files on this page are hidden. The others show files from first_index
        // on.
        if (i >= p.places) {
            I_L[i]->hide();
            L_L[i]->hide();
            continue;
        }
        const QString language = Language_Of_File(SL_Languages_[p.first_index + i]);
        L_L[i]->setText(language);
        L_L[i]->adjustSize();
        L_L[i]->show();
        const QString picture = Flag_Picture(state_.Language_Dir, language);
        const QPixmap flag = picture.isEmpty() ? QPixmap() : QPixmap(picture);
        I_L[i]->setPixmap(flag);
        // When no flag picture is found, or it fails to load, the flag is hidden and the name is
        // still shown.
        I_L[i]->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(QObject* Sender) {
    Ensure_Built();
    const int pages = Page_Of_Languages(static_cast<int>(SL_Languages_.size()), Show_Page_).pages;
    // Next moves on only while a following page exists, and Prev stops at page 1. In either case
    // the page is redrawn.
    if (Sender == Btn_Next && pages >= Show_Page_ + 1) ++Show_Page_;
    if (Sender == Btn_Prev && Show_Page_ - 1 > 0) --Show_Page_;
    Update_Lang_Page(Show_Page_);
}

void TFSoftOptions::LangClick(int place) {
    Ensure_Built();
    // A place on the current page maps to its file. For example, page 2, place 3 gives 6 × 1 + 3 −
    // 1 = 8.
    const int index = 6 * (Show_Page_ - 1) + place - 1;
    // A place outside 1 to 6, or one past the end of the list, does nothing.
    if (place < 1 || place > 6 || index < 0 || index >= SL_Languages_.size()) return;
    const QString new_name = Language_Of_File(SL_Languages_[index]);
    const QString question = state_.Txt(Change_Language_From_Entry) + Language_In_Use_ +
                             state_.Txt(Change_Language_To_Entry) + new_name +
                             state_.Txt(Change_Language_End_Entry);
    // Declining leaves both the language and the texts unchanged.
    if (!platform_.messages.Confirm(question)) return;
    // The choice takes effect in the state only when OK copies Language_In_Use_.
    Language_In_Use_ = new_name;

    const QString kept = state_.Language_Name;
    // The state's language name is set to the new one only while its texts are loaded, then put
    // back. state_.Lang then holds the new texts while state_.Language_Name keeps the old name.
    state_.Language_Name = new_name;
    const Status loaded = Load_Language(state_.Lang, state_.Language_Dir, state_.Language_Name);
    state_.Language_Name = kept;
    // A failed load is reported with the failure's message from the language texts.
    if (!loaded) platform_.messages.Show_Error_Text(state_.Lang.Message(loaded.Failure()));

    // When set, the Change_Language hook runs in place of this window's own Set_Lang.
    if (Change_Language)
        Change_Language();
    else
        Set_Lang();
    // Done after the hook too, so the selected-language line shows the new name even when Set_Lang
    // did not run.
    Compose_Page_Texts(Show_Page_);
}

void TFSoftOptions::Update_CheckBox() {
    Ensure_Built();
    // The start-up check needs the connection enabled, and the check button needs both boxes
    // ticked.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    Ensure_Built();
    // The local version is compared with the one the query address returns, through the platform's
    // HTTP access. newer is true when the query reports a later version.
    const bool newer = Check_Version(platform_.http, Version_Query_Url(Maker_Base, state_.Version_Query_Code),
                                     state_.Local_Version);
    // The outcome is kept so that Set_Lang can redraw it after a language change.
    check_outcome_ = newer ? Check_Outcome::Newer : Check_Outcome::Not_Newer;
    Show_Check_Outcome();
}

void TFSoftOptions::Show_Check_Outcome() {
    switch (check_outcome_) {
    case Check_Outcome::None:
        return;
    case Check_Outcome::Newer:
        LL_Check_Update->setTextFormat(Qt::RichText);
        // Both the address and the text are HTML-escaped so that neither can break the link
        // markup.
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(Download_Page_Url(Maker_Base).toHtmlEscaped(),
                                          state_.Txt(New_Version_Entry).toHtmlEscaped()));
        break;
    case Check_Outcome::Not_Newer:
        // Plain text keeps the message from being read as markup.
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(state_.Txt(No_Update_Entry));
        break;
    }
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& Link) {
    platform_.urls.Open(QUrl(Link));
}

void TFSoftOptions::Btn_OKClick() {
    Ensure_Built();
    // Every value is copied into the state, and the dialog is accepted.
    state_.Language_Name = Language_In_Use_;
    state_.Internet_Enabled = CB_En_Con->isChecked();
    state_.Update_Check_Enabled = CB_Update->isChecked();
    state_.Jump_Field_Enabled = CB_Soft_Set_Jump_Table->isChecked();
    state_.Auto_Size_Enabled = CB_DoubleClick_Auto_Size->isChecked();
    // The path is stored without surrounding spaces and with '/' separators.
    state_.Updater_Program = QDir::fromNativeSeparators(E_Updater->text().trimmed());
    accept();
}

} // namespace sw
