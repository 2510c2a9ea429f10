/*
 * Builds and fills the About dialog, a fixed-size window of labels placed at fixed positions with
 * an OK button. Build_Controls creates the widgets and ends by calling Set_Lang. Set_Lang fills
 * them from App_State, with fixed English captions and only the workspace caption taken from the
 * language texts. showEvent calls Set_Lang again, so the caption follows the current language and
 * the labels are sized once the window is visible. The logo and the Label4 address both call
 * Label4Click, which opens the home page through the platform's URL opener.
 */
#include "shell/about_window.h"
#include "core/version_check.h"
#include "shell/window_util.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace sw {

namespace {

constexpr int Workspace_Entry = 10601; // "Workspace :"

} // namespace

TFAbout::TFAbout(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    setObjectName(QStringLiteral("FAbout"));
}

void TFAbout::Build_Controls() {
    // The labels below are placed at fixed coordinates, so the dialog keeps one size.
    setFixedSize(425, 170);

    I_Logo = Make_Label(this, "I_Logo", 12, 12);
    I_Logo->setFixedSize(64, 64);
    // The logo is the style's standard information icon, drawn at 64 by 64 to match the label's
    // fixed size.
    I_Logo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    I_Logo->setCursor(Qt::PointingHandCursor);

    L_Tessera = Make_Label(this, "L_Tessera", 96, 12);
    Style_Bold_Grey(L_Tessera);
    L_SW_Desc = Make_Label(this, "L_SW_Desc", 96, 32);
    Style_Bold_Grey(L_SW_Desc);
    L_Code_Caption = Make_Label(this, "L_Code_Caption", 96, 56);
    L_Code = Make_Label(this, "L_Code", 210, 56);
    L_Version_Caption = Make_Label(this, "L_Version_Caption", 96, 74);
    L_Version = Make_Label(this, "L_Version", 210, 74);
    L_Doc_Caption = Make_Label(this, "L_Doc_Caption", 96, 92);
    L_Doc = Make_Label(this, "L_Doc", 210, 92);
    // The workspace in use: beside the program, or the per-user folder.
    L_Workspace_Caption = Make_Label(this, "L_Workspace_Caption", 12, 118);
    L_Workspace = Make_Label(this, "L_Workspace", 96, 118);
    // The path can be selected with the mouse and copied.
    L_Workspace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4 = Make_Label(this, "Label4", 12, 142);
    Label4->setCursor(Qt::PointingHandCursor);
    Style_Bold_Grey(Label4);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(338, 136, 75, 25);
    Btn_OK->setDefault(true);
    // OK only accepts the dialog; nothing here reads a result from it.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    On_Click(Label4, [this] { Label4Click(); });
    // Clicking the logo opens the same page as clicking the address label.
    On_Click(I_Logo, [this] { Label4Click(); });
    Make_Scrollable(this);
    Set_Lang();
}

void TFAbout::Set_Lang() {
    Ensure_Built();
    setWindowTitle(QStringLiteral("About..."));
    L_Tessera->setText(QStringLiteral("Software Tessera "));
    L_SW_Desc->setText(state_.SW_Desc);
    L_Code_Caption->setText(QStringLiteral("Software Code : "));
    L_Code->setText(state_.SW_Code);
    L_Version_Caption->setText(QStringLiteral("Version :"));
    L_Version->setText(state_.Local_Version);
    L_Doc_Caption->setText(QStringLiteral("Document Code :"));
    L_Doc->setText(QStringLiteral("MN52L07"));
    L_Workspace_Caption->setText(state_.Txt(Workspace_Entry));
    // A long path is shortened in the middle to fit; the hint shows it whole.
    const QString workspace = QDir::toNativeSeparators(state_.Exe_Dir);
    // The width allowed is what remains right of the label, less a 12-pixel margin. A parent 425
    // wide gives 425 − 96 − 12 = 317 pixels.
    L_Workspace->setText(L_Workspace->fontMetrics().elidedText(
        workspace, Qt::ElideMiddle, L_Workspace->parentWidget()->width() - L_Workspace->x() - 12));
    L_Workspace->setToolTip(workspace);
    Label4->setText(QString::fromLatin1(Maker_Domain));
    Btn_OK->setText(QStringLiteral("OK"));
    // Fitting the labels to their texts measures every text; a hidden window
    // leaves it to its showing, which sets the texts again.
    if (!isVisible()) return;
    // The logo is skipped so it keeps its fixed 64-pixel size instead of shrinking to its pixmap.
    for (QLabel* l : findChildren<QLabel*>())
        if (l != I_Logo) l->adjustSize();
}

void TFAbout::Label4Click() {
    // The address comes from Home_Page_Url applied to Maker_Base_Url, and the platform's URL
    // opener opens it.
    platform_.urls.Open(QUrl(Home_Page_Url(Maker_Base_Url())));
}

void TFAbout::showEvent(QShowEvent* event) {
    Set_Lang(); // the workspace caption follows the language in force
    TF_Window::showEvent(event);
}

} // namespace sw
