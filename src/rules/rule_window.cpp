#include "rules/rule_window.h"

#include "core/app_state.h"
#include "core/export_names.h"
#include "core/platform.h"
#include "rules/rule_grid.h"
#include "shell/flow_layout.h"
#include "shell/window_util.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace sw {

namespace {

// "The changes have not been saved. Discard them and close the window?"
constexpr int Discard_Question_Entry = 10100;
constexpr int Export_Csv_Entry = 10214; // "Export CSV..."
constexpr int Import_Csv_Entry = 10215; // "Import CSV..."
constexpr int Csv_Filter_Entry = 10216; // "CSV files (*.csv)"
constexpr int Memory_Map_Entry = 10516; // "Data Memory Map"
// "The file was imported, but rows %1–%2 follow an empty row: saving keeps only the rows before it."
// and the same for one row, and for rows that begin at a row without its key.
constexpr Gap_Texts Imported_Gap_Texts{10222, 10223, 10224, 10225};
const QString Csv_Extension = QStringLiteral("csv");

QPushButton* Make_Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the grid must never press a button of the window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

Rule_Window::Rule_Window(App_State& state, Platform& platform, QWidget* parent)
    : TF_Window(parent), state_(state), platform_(platform) {}

void Rule_Window::Build_Controls() {
    // The design's cream paper over the palette's base colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Tint(pal.color(QPalette::Base), 0xF8F7ED));
    setPalette(pal);
    setAutoFillBackground(true);

    L_SW_Code = new QLabel(state_.SW_Code, this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    Style_Code_Title(L_SW_Code);

    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    Style_Bold_Grey(L_SW_Desc);

    // The row of buttons: flat buttons in the palette's colours, so that a
    // dark theme darkens them. The look is given once, to the row, rather
    // than to each button: every style sheet is parsed and kept on its own.
    auto* bar = new QWidget(this);
    bar_ = bar;
    bar->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 14px; border: 1px solid palette(mid);"
                                      " border-radius: 3px; background-color: palette(button); }"
                                      "QPushButton:hover { background-color: palette(midlight); }"
                                      "QPushButton:pressed { background-color: palette(highlight);"
                                      " color: palette(highlighted-text); }"));
    Btn_OK = Make_Button(bar, "Btn_OK");
    Btn_Cancel = Make_Button(bar, "Btn_Cancel");
    Btn_DelRow = Make_Button(bar, "Btn_DelRow");
    Btn_InsRow = Make_Button(bar, "Btn_InsRow");
    Btn_CopyRow = Make_Button(bar, "Btn_CopyRow");
    Btn_PasteRow = Make_Button(bar, "Btn_PasteRow");
    Btn_ExportCsv = Make_Button(bar, "Btn_ExportCsv");
    Btn_ImportCsv = Make_Button(bar, "Btn_ImportCsv");

    // The row wraps where the window is narrower than its buttons, so that a
    // small screen can hold the window; the file buttons keep to the right.
    auto* buttons = new Flow_Layout(bar);
    buttons_ = buttons;
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->Set_Right_Group(buttons->count());
    buttons->addWidget(Btn_ExportCsv);
    buttons->addWidget(Btn_ImportCsv);
    Btn_Memory_Map = Make_Button(bar, "Btn_Memory_Map");
    Btn_Memory_Map->setVisible(static_cast<bool>(open_memory_map_));
    buttons->addWidget(Btn_Memory_Map);
    for (Opener& opener : openers_)
        Make_Opener_Button(opener);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(8, 4, 8, 8);
    layout_->setSpacing(4);
    buttons->setSpacing(layout_->spacing());
    layout_->addWidget(L_SW_Code);
    layout_->addWidget(L_SW_Desc);
    layout_->addWidget(bar);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Memory_Map, &QPushButton::clicked, this, [this] {
        if (open_memory_map_) open_memory_map_();
    });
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
    connect(Btn_ExportCsv, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, Btn_ExportCsv->text(), Suggested_Csv_Path(),
                                                          state_.Txt(Csv_Filter_Entry));
        if (!path.isEmpty()) Export_Csv(Completed_Export_Path(path, Csv_Extension));
    });
    connect(Btn_ImportCsv, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Btn_ImportCsv->text(), state_.Project_Dir,
                                                          state_.Txt(Csv_Filter_Entry));
        if (!path.isEmpty()) Import_Csv(path);
    });

    // Undo and redo act on the active grid wherever the focus is in the window,
    // except in an open cell editor, which undoes its own typing.
    auto* undo = new QAction(this);
    undo->setShortcuts(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] {
        if (Rule_Grid* g = Active_Grid()) g->Undo();
    });
    auto* redo = new QAction(this);
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redo_keys.contains(key)) redo_keys.append(key);
    redo->setShortcuts(redo_keys);
    connect(redo, &QAction::triggered, this, [this] {
        if (Rule_Grid* g = Active_Grid()) g->Redo();
    });
    addAction(undo);
    addAction(redo);
}

bool Rule_Window::Changed() {
    Ensure_Built();
    for (Rule_Grid* g : Grids()) {
        g->Commit_Editing();
        if (g->Changed()) return true;
    }
    return false;
}

void Rule_Window::reject() {
    if (isVisible() && Changed() && !platform_.messages.Confirm(state_.Txt(Discard_Question_Entry))) return;
    TF_Window::reject();
}

void Rule_Window::Set_Grid_Area(QWidget* area) {
    layout_->insertWidget(2, area, 1);
}

QPushButton* Rule_Window::Add_Bar_Button(const char* name) {
    QPushButton* button = Make_Button(bar_, name);
    buttons_->addWidget(button);
    return button;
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
    Btn_ExportCsv->setText(state_.Txt(Export_Csv_Entry));
    Btn_ImportCsv->setText(state_.Txt(Import_Csv_Entry));
    Btn_Memory_Map->setText(state_.Txt(Memory_Map_Entry));
    for (const Opener& opener : openers_) {
        opener.button->setText(state_.Txt(opener.caption_entry));
        opener.button->setToolTip(state_.Txt(opener.hint_entry));
    }
}

void Rule_Window::Set_Csv_Table(Rule_Grid* grid, Rule_Table table) {
    csv_tables_.emplace_back(grid, table);
}

std::optional<Csv_Table> Rule_Window::Csv_Table_Of(Rule_Grid* grid) const {
    const std::optional<Rule_Table> table = Table_Of(grid);
    if (!table) return std::nullopt;
    // The lists as the grid offers them now.
    Csv_Table t = Rule_Csv_Table(*table);
    for (int c = 1; c < static_cast<int>(t.items.size()); ++c) {
        if (grid->Rows().Kind(c) == Column_Kind::List) t.items[static_cast<size_t>(c)] = grid->List_Items(c);
    }
    return t;
}

std::optional<Rule_Table> Rule_Window::Table_Of(Rule_Grid* grid) const {
    for (const auto& [g, table] : csv_tables_)
        if (g == grid) return table;
    return std::nullopt;
}

bool Rule_Window::Export_Csv(const QString& path) {
    Ensure_Built();
    Rule_Grid* grid = Active_Grid();
    const std::optional<Csv_Table> table = grid ? Csv_Table_Of(grid) : std::nullopt;
    if (!table) return false;
    grid->Commit_Editing();
    if (const Status written =
            Write_Export_File(state_, path, Export_Rule_Csv(*table, grid->Rows()), Pipe_Wait::Refuse);
        !written) {
        platform_.messages.Error(state_.Lang.Message(written.Failure()));
        return false;
    }
    return true;
}

QString Rule_Window::Suggested_Csv_Path() {
    Ensure_Built();
    const std::optional<Rule_Table> table = Table_Of(Active_Grid());
    return table ? Suggested_Export_Path(state_.Project_Dir, state_.Project_Name, Rule_Table_Name(*table),
                                         Csv_Extension)
                 : state_.Project_Dir;
}

bool Rule_Window::Import_Csv(const QString& path) {
    Ensure_Built();
    Rule_Grid* grid = Active_Grid();
    const std::optional<Csv_Table> table = grid ? Csv_Table_Of(grid) : std::nullopt;
    if (!table) return false;
    grid->Commit_Editing();
    const Result<QByteArray> bytes = Read_Csv_File(path);
    Result<Rule_Rows> rows = bytes ? Import_Rule_Csv(*table, bytes.Value(), grid->Rows().Row_Count())
                                   : Result<Rule_Rows>(bytes.Failure());
    if (!rows) {
        platform_.messages.Error(
            state_.Lang.Message(Make_Error(Csv_Entry::Not_Imported, state_.Lang.Message(rows.Failure()))));
        return false;
    }
    grid->Model().Change_Rows(rows.Value());
    grid->Set_Current_Cell(1, 1);
    // Saving would leave out rows after an empty one: say so while the file is at hand.
    if (const Rows_After_Gap gap = Find_Rows_After_Gap(grid->Rows()); gap.first > 0) {
        grid->Show_Row(gap.first);
        if (const std::optional<Rule_Table> t = Table_Of(grid))
            platform_.messages.Warning(Rows_After_Gap_Message(gap, *t, Imported_Gap_Texts, state_.Lang));
    }
    return true;
}

void Rule_Window::Row_Copied(Rule_Grid*) {}

void Rule_Window::Show_Grid(Rule_Grid*) {}

void Rule_Window::Show_Failure(const Rule_Failure& failure) {
    platform_.messages.Error(failure.message);
    Show_Cell_At(failure.grid, failure.row, failure.column);
}

bool Rule_Window::Confirm_Rows_After_Gap() {
    for (Rule_Grid* grid : Grids()) {
        const std::optional<Rule_Table> table = Table_Of(grid);
        const Rows_After_Gap gap = Find_Rows_After_Gap(grid->Rows());
        if (!table || gap.first == 0) continue;
        Show_Grid(grid);
        if (platform_.messages.Confirm(
                Rows_After_Gap_Message(gap, *table, Gap_Entry::Save_Question_Texts, state_.Lang)))
            continue;
        grid->Show_Row(gap.first);
        return false;
    }
    return true;
}

void Rule_Window::Report_Document(const Rule_Document_Load& load) {
    opened_file_ = load.snapshot;
    keep_unreadable_ = load.failure.has_value();
    if (keep_unreadable_) platform_.messages.Show_Error_Text(Unreadable_Document_Message(load, state_.Lang));
    if (load.Dropped_Count() > 0) platform_.messages.Warning(Dropped_Rules_Warning(load, state_.Lang));
}

bool Rule_Window::Prepare_Save(const QString& path) {
    return Prepare_Document_Save(state_, platform_.messages, path, opened_file_, keep_unreadable_,
                                 [this] { FormShow(); });
}

void Rule_Window::Finish_Save(const Status& saved) {
    if (!saved) {
        platform_.messages.Error(state_.Lang.Message(saved.Failure()));
        return;
    }
    accept();
}

void Rule_Window::showEvent(QShowEvent* event) {
    // At its first opening the window takes the height of its screen, so that
    // the grid shows as many rules as the screen holds; later openings keep
    // the size the user left.
    if (!event->spontaneous() && !sized_) {
        sized_ = true;
        resize(width(), Screen_Room(this).height());
    }
    TF_Window::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    if (when_shown_) {
        // After the showing is over, so that a dialog the step opens comes
        // in front of the window.
        QTimer::singleShot(0, this, [this, step = std::move(when_shown_)] {
            if (isVisible()) step();
        });
        when_shown_ = nullptr;
    }
    if (open_at_) {
        Show_Cell_At(open_at_->grid, open_at_->row, open_at_->column);
        open_at_.reset();
    } else if (Rule_Grid* grid = Active_Grid()) {
        // The keyboard starts in the grid, where typing begins a rule; no
        // button has it, so Enter never presses OK.
        grid->Show_Cell(1, grid->First_Data_Column());
    }
}

void Rule_Window::Show_Cell_At(int grid, int row, int column) {
    Ensure_Built();
    const QList<Rule_Grid*> grids = Grids();
    if (grid < 0 || grid >= grids.size()) return;
    Show_Grid(grids[grid]);
    grids[grid]->Show_Cell(row, column);
}

void Rule_Window::Add_Opener(const char* name, int caption_entry, int hint_entry,
                             std::function<void()> open) {
    openers_.push_back({name, caption_entry, hint_entry, std::move(open)});
    if (Built()) {
        Make_Opener_Button(openers_.back());
        openers_.back().button->setText(state_.Txt(caption_entry));
        openers_.back().button->setToolTip(state_.Txt(hint_entry));
    }
}

void Rule_Window::Make_Opener_Button(Opener& opener) {
    opener.button = Add_Bar_Button(opener.name);
    connect(opener.button, &QPushButton::clicked, this, [open = opener.open] { open(); });
}

void Rule_Window::Run_When_Shown(std::function<void()> step) {
    when_shown_ = std::move(step);
}

void Rule_Window::Set_Memory_Map_Opener(std::function<void()> open) {
    open_memory_map_ = std::move(open);
    if (Built()) Btn_Memory_Map->setVisible(static_cast<bool>(open_memory_map_));
}

void Rule_Window::Show_Cell_On_Open(int grid, int row, int column) {
    open_at_ = Rule_Failure{{}, row, column, grid};
}

} // namespace sw
