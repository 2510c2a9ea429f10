#include "rules/rule_window.h"

#include "rules/rule_grid.h"
#include "shell/app_state.h"
#include "shell/platform.h"
#include "shell/window_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sw {

namespace {

QPushButton* Make_Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the grid must never press a button of the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 14px; border: 1px solid #9A9A9A;"
                                         " border-radius: 3px; background-color: #F4F4F4; }"
                                         "QPushButton:hover { background-color: yellow; }"
                                         "QPushButton:pressed { background-color: #FF8000; }"));
    return button;
}

} // namespace

Rule_Window::Rule_Window(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF8, 0xF7, 0xED));
    setPalette(pal);
    setAutoFillBackground(true);

    L_SW_Code = new QLabel(state_.SW_Code, this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    Style_Code_Title(L_SW_Code);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    Style_Bold_Grey(L_SW_Desc);

    Btn_OK = Make_Button(this, "Btn_OK");
    Btn_Cancel = Make_Button(this, "Btn_Cancel");
    Btn_DelRow = Make_Button(this, "Btn_DelRow");
    Btn_InsRow = Make_Button(this, "Btn_InsRow");
    Btn_CopyRow = Make_Button(this, "Btn_CopyRow");
    Btn_PasteRow = Make_Button(this, "Btn_PasteRow");

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->addStretch(1);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(8, 4, 8, 8);
    layout_->setSpacing(4);
    layout_->addWidget(L_SW_Code);
    layout_->addWidget(L_SW_Desc);
    layout_->addLayout(buttons);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] {
        if (Rule_Grid* g = Active_Grid()) g->Grid_Delete_Row(g->Current_Row());
    });
    connect(Btn_InsRow, &QPushButton::clicked, this, [this] {
        if (Rule_Grid* g = Active_Grid()) g->Grid_Insert_Row(g->Current_Row());
    });
    connect(Btn_CopyRow, &QPushButton::clicked, this, [this] {
        if (Rule_Grid* g = Active_Grid()) {
            g->Grid_Copy_Row(g->Current_Row());
            Row_Copied(g);
        }
    });
    connect(Btn_PasteRow, &QPushButton::clicked, this, [this] {
        if (Rule_Grid* g = Active_Grid()) g->Grid_Paste_Row(g->Current_Row());
    });
}

void Rule_Window::Set_Grid_Area(QWidget* area) {
    layout_->insertWidget(2, area, 1);
}

void Rule_Window::Apply_Frame_Texts(int title_entry, int desc_entry, int first_caption_entry,
                                    int first_hint_entry) {
    setWindowTitle(state_.Txt(title_entry));
    L_SW_Code->setText(state_.SW_Code);
    L_SW_Desc->setText(state_.Txt(desc_entry));
    int i = 0;
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow}) {
        b->setText(state_.Txt(first_caption_entry + i));
        b->setToolTip(state_.Txt(first_hint_entry + i));
        ++i;
    }
}

void Rule_Window::Row_Copied(Rule_Grid*) {}

void Rule_Window::Report_Document(const Rule_Document_Load& load) {
    keep_unreadable_ = !load.error.isEmpty();
    if (keep_unreadable_) platform_.messages.Show_Error_Text(Unreadable_Document_Message(load));
    if (load.dropped > 0) platform_.messages.Warning(Dropped_Rules_Warning(load.dropped));
}

bool Rule_Window::Prepare_Save(const QString& path) {
    if (!keep_unreadable_) return true;
    const QString error = Keep_Unreadable_File(path);
    if (!error.isEmpty()) {
        platform_.messages.Error(error);
        return false;
    }
    keep_unreadable_ = false;
    return true;
}

void Rule_Window::Finish_Save(const Status& saved) {
    if (!saved) {
        platform_.messages.Error(state_.Lang.Message(saved.Failure()));
        return;
    }
    accept();
}

void Rule_Window::showEvent(QShowEvent* event) {
    TF_Window::showEvent(event);
    if (event->spontaneous()) return;
    Center_On_Screen(this);
    FormShow();
}

} // namespace sw
