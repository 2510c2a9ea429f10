#include "projects/open_conf_window.h"
#include "projects/project_store.h"
#include "shell/window_util.h"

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

} // namespace

TFOpenConf::TFOpenConf(App_State& state, Platform& /*platform*/, QWidget* parent)
    : TF_Window(parent), state_(state) {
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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->addWidget(L_SW_Code);
    column->addWidget(L_SW_Desc);
    column->addSpacing(8);
    column->addWidget(Label1);
    column->addWidget(ListBox1, 1);
    column->addLayout(buttons);
    resize(377, 351);

    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { Name_Conf_ = row >= 0 && row < SL_.size() ? SL_[row] : QString(); });
    // A double-click on an entry chooses it and confirms, as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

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
}

void TFOpenConf::showEvent(QShowEvent* event) {
    FormShow();
    TF_Window::showEvent(event);
}

void TFOpenConf::Load_Existing_Configuration() {
    Ensure_Built();
    SL_ = List_Projects(state_.Projects_Dir);
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL_);
}

void TFOpenConf::FormShow() {
    Ensure_Built();
    Load_Existing_Configuration();
    int row = Search_Open_Conf(SL_, Project_Folder_Name(state_.Projects_Dir, state_.Project_Dir));
    if (row < 0 && !SL_.isEmpty()) row = 0;
    ListBox1->setCurrentRow(row);
    Name_Conf_ = row >= 0 ? SL_[row] : QString();
}

} // namespace sw
