/*
 * A dialog that makes a new configuration folder, empty or copied from an existing one, and makes
 * it the active configuration. Build_Controls places the controls at fixed positions and Set_Lang
 * fills their texts. Each showing clears the name and refills the "copy from" list from the
 * workspace. OK either creates or copies, reporting a refusal in a message box while the dialog
 * stays open, or activates the new configuration and closes.
 */
#include "projects/new_project_window.h"
#include "projects/project_store.h"
#include "shell/window_util.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sw {

namespace {

constexpr int Title_Entry = 100;           // "Create New Configuration"
constexpr int Description_Entry = 101;     // "Create New Configuration"
constexpr int Name_Label_Entry = 102;      // "Name of the new Configuration"
constexpr int OK_Entry = 103;              // "OK"
constexpr int Cancel_Entry = 104;          // "Cancel"
constexpr int Name_Tip_Entry = 108;        // "Insert here the name of new configuration"
constexpr int OK_Tip_Entry = 109;          // "Confirm the Name of new Configuration"
constexpr int Cancel_Tip_Entry = 110;      // "Cancel the New Configuration"
constexpr int Copy_From_Entry = 11335;     // "Copy from:"
constexpr int Copy_From_Tip_Entry = 11336; // "Start the new configuration as a copy of this one: ..."
constexpr int Not_Copied_Entry = 11337;    // "The configuration could not be copied: %1"

} // namespace

// Only names the window; the controls come later from Build_Controls.
TFNew_Project::TFNew_Project(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FNew_Project"));
}

void TFNew_Project::Build_Controls() {
    setFixedSize(331, 212);

    L_SW_Code = Make_Label(this, "L_SW_Code", 16, 8);
    Style_Code_Title(L_SW_Code);
    L_SW_Desc = Make_Label(this, "L_SW_Desc", 16, 42);
    Style_Bold_Grey(L_SW_Desc);
    Label1 = Make_Label(this, "Label1", 16, 72);

    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 90, 299, 22);

    L_Copy_From = Make_Label(this, "L_Copy_From", 16, 122);
    CB_Copy_From = new QComboBox(this);
    CB_Copy_From->setObjectName(QStringLiteral("CB_Copy_From"));
    CB_Copy_From->setGeometry(16, 140, 299, 22);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(152, 176, 75, 25);
    Btn_OK->setDefault(true); // Enter in the name acts as OK
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(240, 176, 75, 25);
    // Without this, Cancel would become the default while it has focus and Enter would cancel
    // instead of confirming.
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    // Cancel closes without creating anything.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Make_Scrollable(this);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    // The control pointers are set only by Build_Controls, so each entry point makes sure they
    // exist first.
    Ensure_Built();
    setWindowTitle(state_.Txt(Title_Entry));
    L_SW_Code->setText(state_.SW_Code);
    L_SW_Desc->setText(state_.Txt(Description_Entry));
    Label1->setText(state_.Txt(Name_Label_Entry));
    E_New_Proj->setToolTip(state_.Txt(Name_Tip_Entry));
    L_Copy_From->setText(state_.Txt(Copy_From_Entry));
    CB_Copy_From->setToolTip(state_.Txt(Copy_From_Tip_Entry));
    Btn_OK->setText(state_.Txt(OK_Entry));
    Btn_OK->setToolTip(state_.Txt(OK_Tip_Entry));
    Btn_Cancel->setText(state_.Txt(Cancel_Entry));
    Btn_Cancel->setToolTip(state_.Txt(Cancel_Tip_Entry));
    // No layout places these labels, so each is resized to fit its new text.
    for (QLabel* l : {L_SW_Code, L_SW_Desc, Label1, L_Copy_From})
        l->adjustSize();
}

// Refilled before the base shows the dialog, so the list and the empty name are current when it
// appears.
void TFNew_Project::showEvent(QShowEvent* event) {
    FormShow();
    TF_Window::showEvent(event);
}

void TFNew_Project::FormShow() {
    Ensure_Built();
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    // The workspace's configurations as they are now; empty first: no copy.
    QStringList names = List_Projects(state_.Projects_Dir);
    // Case is ignored, so {"beta", "Alpha", "gamma"} shows as Alpha, beta, gamma instead of
    // putting capitals first.
    names.sort(Qt::CaseInsensitive);
    CB_Copy_From->clear();
    // After the refill this empty entry is the current one, so by default nothing is copied.
    CB_Copy_From->addItem(QString());
    CB_Copy_From->addItems(names);
}

void TFNew_Project::Btn_OKClick() {
    Ensure_Built();
    const QString name = E_New_Proj->text();
    // The empty entry gives empty text and selects Create_Project below.
    const QString from = CB_Copy_From->currentText();
    std::optional<Error> not_copied;
    const Create_Result created =
        from.isEmpty()
            ? Create_Project(state_.Projects_Dir, name)
            : Copy_Project(state_.Projects_Dir, QDir(state_.Projects_Dir).filePath(from), name, &not_copied);
    // A copy that failed with a reason of its own shows that reason wrapped in the "could not be
    // copied" message.
    if (created == Create_Result::Not_Creatable && not_copied) {
        platform_.messages.Error(state_.Lang.Message(Wrap_Error(Not_Copied_Entry, *not_copied)));
        return;
    }
    if (created != Create_Result::Created) {
        // Every other result that is not Created is explained here and the dialog stays open, so
        // the name can be corrected.
        platform_.messages.Error(Name_Refusal(created, name, state_.Lang, u'\n'));
        return;
    }
    // Only a created configuration is activated, and only then does the dialog close.
    Activate_Project(state_, name);
    accept();
}

} // namespace sw
