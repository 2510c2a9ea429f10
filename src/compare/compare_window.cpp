/*
 * Shows, as a table, how one configuration folder under the projects directory differs from
 * another chosen in a combo box. Set_Configuration stores the name, fills the combo with the other
 * folders and unchecks the key box with their signals blocked. It then calls Set_Lang, which
 * relabels everything and ends in Refresh. After that, each change of the chosen folder or of the
 * key box runs Refresh, which compares both folders anew and replaces the model's rows.
 */
#include "compare/compare_window.h"
#include "projects/project_store.h"
#include "shell/window_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sw {

using namespace Compare_Window_Entry;

TFCompare_Conf::TFCompare_Conf(App_State& state, Platform& /*platform*/, QWidget* parent)
    : TF_Window(parent), state_(state) {
    setObjectName(QStringLiteral("FCompare_Conf"));
}

void TFCompare_Conf::Build_Controls() {
    L_SW_Code = new QLabel(this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    Style_Code_Title(L_SW_Code);
    L_Other = new QLabel(this);
    L_Other->setObjectName(QStringLiteral("L_Other"));
    CB_Other = new QComboBox(this);
    CB_Other->setObjectName(QStringLiteral("CB_Other"));
    CB_Show_Keys = new QCheckBox(this);
    CB_Show_Keys->setObjectName(QStringLiteral("CB_Show_Keys"));
    L_Result = new QLabel(this);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    L_Result->setWordWrap(true);
    TV_Differences = new QTableView(this);
    TV_Differences->setObjectName(QStringLiteral("TV_Differences"));
    TV_Differences->setModel(&model_);
    TV_Differences->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Differences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Differences->setWordWrap(false);
    TV_Differences->horizontalHeader()->setStretchLastSection(true);
    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setDefault(true);

    auto* choice = new QHBoxLayout;
    choice->addWidget(L_Other);
    choice->addWidget(CB_Other, 1);
    choice->addWidget(CB_Show_Keys);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->addWidget(L_SW_Code);
    column->addLayout(choice);
    column->addWidget(L_Result);
    column->addWidget(TV_Differences, 1);
    column->addLayout(buttons);
    resize(760, 480);

    // Set_Configuration blocks both signals while it resets these controls, so opening the window
    // compares only once, through Set_Lang.
    connect(CB_Other, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(CB_Show_Keys, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFCompare_Conf::Set_Lang() {
    Ensure_Built();
    setWindowTitle(state_.Txt(Title));
    L_SW_Code->setText(state_.SW_Code);
    // name_ fills %1, so this label changes with each Set_Configuration, which calls Set_Lang
    // after storing the name.
    L_Other->setText(state_.Lang.Message(Make_Error(Other_Label, name_)));
    CB_Show_Keys->setText(state_.Txt(Show_Keys));
    Btn_Close->setText(state_.Txt(Close));
    Refresh();
}

void TFCompare_Conf::Set_Configuration(const QString& name) {
    Ensure_Built();
    name_ = name;
    QStringList others = List_Projects(state_.Projects_Dir);
    // The chosen configuration is never offered as its own partner; removeAll matches case
    // exactly.
    others.removeAll(name);
    // Sorting before filling decides which one is compared first: "b", "A", "c" become A, b, c,
    // and A is current after addItems.
    others.sort(Qt::CaseInsensitive);
    {
        const QSignalBlocker quiet(CB_Other);
        CB_Other->clear();
        CB_Other->addItems(others);
    }
    // Keys are shown only when asked for, each time the window opens.
    const QSignalBlocker quiet(CB_Show_Keys);
    CB_Show_Keys->setChecked(false);
    Set_Lang();
}

void TFCompare_Conf::Refresh() {
    Ensure_Built();
    const QString other = CB_Other->currentText();
    const QStringList headers{state_.Txt(Item_Header), state_.Txt(Change_Header), name_, other};
    // An empty name_ means no configuration has been set yet, so the result text stays blank; an
    // empty other means the list is empty.
    if (name_.isEmpty() || other.isEmpty()) {
        model_.Set_Rows({}, headers);
        L_Result->setText(name_.isEmpty() ? QString() : state_.Txt(No_Other));
        return;
    }
    const QDir projects(state_.Projects_Dir);
    const Result<Configuration_Difference> diff =
        Compare_Configurations(projects.filePath(name_), projects.filePath(other));
    if (!diff) {
        model_.Set_Rows({}, headers);
        L_Result->setText(state_.Lang.Message(diff.Failure()));
        return;
    }
    // The key box is passed to the row builder, so toggling it rebuilds every row.
    model_.Set_Rows(Difference_Rows(diff.Value(), state_.Lang, CB_Show_Keys->isChecked()), headers);
    // No text is shown when differences exist, because the table lists them.
    L_Result->setText(diff.Value().Same() ? state_.Txt(Diff_Entry::Same) : QString());
    // Column widths follow the new rows each time they change.
    TV_Differences->resizeColumnsToContents();
}

} // namespace sw
