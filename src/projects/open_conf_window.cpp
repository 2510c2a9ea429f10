/*
 * A dialog listing the workspace's configurations, from which one is chosen to open, to compare,
 * to use as a provisioning template or to export, and into which an archive can be imported. SL_
 * holds the names in list order and Name_Conf_ the chosen name; row changes in the list keep
 * Name_Conf_ in step, while FormShow, Select and the reloads after provisioning or import set both
 * directly. OK and a double-click only accept the dialog. Compare and provisioning go through
 * openers set from outside, and the export and import file dialogs give way to Choose_Export_File
 * and Choose_Import_File when these are set.
 */
#include "projects/open_conf_window.h"
#include "projects/project_archive.h"
#include "projects/project_store.h"
#include "shell/window_util.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sw {

namespace {

constexpr int Title_Entry = 200;       // "Open Configuration"
constexpr int Description_Entry = 201; // "Open an Existing Configuration"
constexpr int List_Label_Entry = 202;  // "List of Avaliable Configurations"
constexpr int OK_Entry = 203;          // "OK"
constexpr int Cancel_Entry = 204;      // "Cancel"
constexpr int List_Tip_Entry = 205;    // "Select from this list the configuration to open"
constexpr int OK_Tip_Entry = 206;      // "Open the Selected Configuration"
constexpr int Cancel_Tip_Entry = 207;  // "Cancel open of Configuration"
constexpr int Compare_Entry = 11420;   // "Compare with…"
constexpr int Compare_Tip_Entry = 11421;
constexpr int Provision_Entry = 11340;     // "Provision from List…"
constexpr int Provision_Tip_Entry = 11341; // "Make a configuration for each gateway of a device list ..."
constexpr int Export_Entry = 11448;        // "Export Configuration…"
constexpr int Import_Entry = 11449;        // "Import Configuration…"
constexpr int Filter_Entry = 11450;        // "Archives (*.tar.gz *.tgz *.zip)"
constexpr int Images_Question_Entry = 11451;
constexpr int Export_Tip_Entry = 11452;
constexpr int Import_Tip_Entry = 11453;
constexpr int Replace_Question_Entry =
    11454; // "Replace the configuration \"%1\" with the one in the archive?"

} // namespace

// Only names the window; the controls come later from Build_Controls.
TFOpenConf::TFOpenConf(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FOpenConf"));
}

void TFOpenConf::Build_Controls() {
    L_SW_Code = new QLabel(this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    Style_Bold_Grey(L_SW_Desc);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setAutoDefault(false);
    // The side buttons are not auto-default, so Enter keeps confirming with OK whichever of them
    // has focus.
    const auto action = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    Btn_Compare = action("Btn_Compare");
    Btn_Provision = action("Btn_Provision");
    Btn_Export = action("Btn_Export");
    Btn_Import = action("Btn_Import");

    // Beside the list, what can be done with the configuration chosen in it.
    auto* actions = new QVBoxLayout;
    actions->addWidget(Btn_Compare);
    actions->addWidget(Btn_Provision);
    actions->addWidget(Btn_Export);
    actions->addWidget(Btn_Import);
    actions->addStretch();
    auto* list_row = new QHBoxLayout;
    list_row->addWidget(ListBox1, 1);
    list_row->addLayout(actions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    // Unlike the fixed-size New Configuration dialog, a layout places everything here, and the
    // list takes any extra height and width.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->addWidget(L_SW_Code);
    column->addWidget(L_SW_Desc);
    column->addSpacing(8);
    column->addWidget(Label1);
    column->addLayout(list_row, 1);
    column->addLayout(buttons);
    resize(377, 351);

    // The row indexes SL_, which was filled into the list in the same order; row -1 (no current
    // entry) or a row out of range leaves no name chosen.
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { Name_Conf_ = row >= 0 && row < SL_.size() ? SL_[row] : QString(); });
    // A double-click on an entry chooses it and confirms, as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Compare, &QPushButton::clicked, this, [this] { Btn_CompareClick(); });
    connect(Btn_Provision, &QPushButton::clicked, this, [this] { Btn_ProvisionClick(); });
    connect(Btn_Export, &QPushButton::clicked, this, [this] { Btn_ExportClick(); });
    connect(Btn_Import, &QPushButton::clicked, this, [this] { Btn_ImportClick(); });

    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title_Entry));
    L_SW_Code->setText(state_.SW_Code);
    L_SW_Desc->setText(state_.Txt(Description_Entry));
    Label1->setText(state_.Txt(List_Label_Entry));
    ListBox1->setToolTip(state_.Txt(List_Tip_Entry));
    Btn_OK->setText(state_.Txt(OK_Entry));
    Btn_OK->setToolTip(state_.Txt(OK_Tip_Entry));
    Btn_Cancel->setText(state_.Txt(Cancel_Entry));
    Btn_Cancel->setToolTip(state_.Txt(Cancel_Tip_Entry));
    Btn_Compare->setText(state_.Txt(Compare_Entry));
    Btn_Compare->setToolTip(state_.Txt(Compare_Tip_Entry));
    Btn_Provision->setText(state_.Txt(Provision_Entry));
    Btn_Provision->setToolTip(state_.Txt(Provision_Tip_Entry));
    Btn_Export->setText(state_.Txt(Export_Entry));
    Btn_Export->setToolTip(state_.Txt(Export_Tip_Entry));
    Btn_Import->setText(state_.Txt(Import_Entry));
    Btn_Import->setToolTip(state_.Txt(Import_Tip_Entry));
}

void TFOpenConf::showEvent(QShowEvent* event) {
    FormShow();
    TF_Window::showEvent(event);
}

// SL_ and the list are refilled together, so a row always points at the same name in both.
void TFOpenConf::Load_Existing_Configuration() {
    Ensure_Built();
    SL_ = List_Projects(state_.Projects_Dir);
    // Keeps the clearing and refilling from reaching the row handler; callers set the row and
    // Name_Conf_ themselves afterwards.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL_);
}

void TFOpenConf::FormShow() {
    Ensure_Built();
    Load_Existing_Configuration();
    // The active configuration is chosen when it is listed, else the first one, else none: on an
    // empty workspace the row is -1.
    int row = Search_Open_Conf(SL_, Project_Folder_Name(state_.Projects_Dir, state_.Project_Dir));
    if (row < 0 && !SL_.isEmpty()) row = 0;
    ListBox1->setCurrentRow(row);
    // Set directly because no signal comes when the row does not change: after the quiet clear the
    // row is already -1, so an empty list would otherwise keep the previous name.
    Name_Conf_ = row >= 0 ? SL_[row] : QString();
}

void TFOpenConf::Select(const QString& name) {
    // A name not in SL_ gives -1, which clears both the list's current row and the chosen name.
    const int row = static_cast<int>(SL_.indexOf(name));
    ListBox1->setCurrentRow(row);
    Name_Conf_ = row >= 0 ? SL_[row] : QString();
}

void TFOpenConf::Btn_CompareClick() {
    Ensure_Built();
    // Does nothing when no configuration is chosen or no opener is set.
    if (!Name_Conf_.isEmpty() && compare_opener_) compare_opener_(Name_Conf_);
}

void TFOpenConf::Btn_ProvisionClick() {
    Ensure_Built();
    if (Name_Conf_.isEmpty() || !provision_opener_) return;
    // The template's name is kept aside so it can be chosen again after the list is rebuilt.
    const QString chosen = Name_Conf_;
    provision_opener_(chosen);
    // The list shows the configurations made; the template stays chosen.
    Load_Existing_Configuration();
    Select(chosen);
}

void TFOpenConf::Btn_ExportClick() {
    Ensure_Built();
    if (Name_Conf_.isEmpty()) return;
    const QString folder = QDir(state_.Projects_Dir).filePath(Name_Conf_);
    // For the configuration "Plant" the suggestion is Plant.tar.gz in the home folder.
    const QString suggested = QDir(QDir::homePath()).filePath(Name_Conf_ + QStringLiteral(".tar.gz"));
    // A set Choose_Export_File replaces the save dialog; an empty name from either means the
    // export was cancelled.
    QString file = Choose_Export_File ? Choose_Export_File(suggested)
                                      : QFileDialog::getSaveFileName(this, Btn_Export->text(), suggested,
                                                                     state_.Txt(Filter_Entry));
    if (file.isEmpty()) return;
    // A name without an archive's ending becomes a tar.gz.
    if (!Archive_Format_Of(file)) file += QStringLiteral(".tar.gz");
    const QDir bin(QDir(folder).filePath(QStringLiteral("bin")));
    // The question is asked only when both bank images exist in bin; otherwise && stops before
    // Confirm and the images are left out without asking.
    const bool images = bin.exists(QStringLiteral("bank1.bin")) && bin.exists(QStringLiteral("bank2.bin")) &&
                        platform_.messages.Confirm(state_.Txt(Images_Question_Entry));
    // A failed export is only reported; the dialog and the chosen configuration stay as they were.
    if (const Status written = Archive_Configuration(folder, file, images); !written)
        platform_.messages.Error(state_.Lang.Message(written.Failure()));
}

void TFOpenConf::Btn_ImportClick() {
    Ensure_Built();
    const QString file = Choose_Import_File
                             ? Choose_Import_File()
                             : QFileDialog::getOpenFileName(this, Btn_Import->text(), QDir::homePath(),
                                                            state_.Txt(Filter_Entry));
    if (file.isEmpty()) return;
    // The first attempt never replaces an existing configuration.
    Unarchive_Request request{file, state_.Projects_Dir, {}, false};
    Result<QString> made = Unarchive_Configuration(request);
    // The one refusal worth a question is an existing configuration of the same name, whose name
    // is the failure's first argument; Yes runs the import again with replace set, No leaves
    // everything as it was.
    if (!made && made.Failure().entry == Archive_Entry::Exists) {
        const QString name = made.Failure().args.value(0);
        if (!platform_.messages.Confirm(state_.Lang.Message(Make_Error(Replace_Question_Entry, name))))
            return;
        request.replace = true;
        made = Unarchive_Configuration(request);
    }
    // Any other failure, or a failure of the second attempt, is shown and the list stays as it
    // was.
    if (!made) {
        platform_.messages.Error(state_.Lang.Message(made.Failure()));
        return;
    }
    // The list is reloaded so that it holds the imported configuration, which then becomes the
    // chosen one.
    Load_Existing_Configuration();
    Select(made.Value());
}

} // namespace sw
