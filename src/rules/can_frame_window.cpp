/*
 * Builds the editor window for one CAN frame table, set up entirely from a CAN_Frame_Format.
 * Build_Controls creates the grid with its list columns and a DBC import button. FormShow loads
 * the table's document into the grid, and Btn_OKClick commits the edit, runs the table's checks
 * and writes the document. Import_Dbc adds frames planned from a CAN database after the rule list.
 * Most methods call Ensure_Built before they touch the grid.
 */
#include "rules/can_frame_window.h"

#include "common/read_file.h"
#include "core/app_state.h"
#include "core/platform.h"
#include "rules/can_checks.h"
#include "rules/dbc_import.h"
#include "rules/dbc_import_dialog.h"
#include "rules/rule_table_model.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include <utility>

namespace sw {

namespace {

// The height is fixed; the width comes from each table's description.
constexpr int Window_Height = 337;
// ""%1" is not in the list: a byte position is None or a number from 0 to %2. ..."
constexpr int Byte_Refused_Entry = 10141;
constexpr int Import_Dbc_Entry = 11166; // "Import from DBC..."
constexpr int Import_Dbc_Hint_Entry =
    11167; // "Add frames from a CAN database (DBC file) after the end of the list"
constexpr int Dbc_Filter_Entry = 11168; // "CAN databases (*.dbc);;All files (*)"

} // namespace

CAN_Frame_Window::CAN_Frame_Window(App_State& state, Platform& platform, const CAN_Frame_Format& table,
                                   QWidget* parent)
    : Rule_Window(state, platform, parent), table_(table) {
    setObjectName(QString::fromLatin1(table_.window_name));
}

void CAN_Frame_Window::Build_Controls() {
    Rule_Window::Build_Controls();
    Rule_Grid_Setup setup;
    setup.columns = table_.document.columns();
    setup.data_rows = table_.document.data_rows;
    setup.number_base = Rule_Number_Base(table_.csv_table);
    setup.delete_entry = table_.delete_entry;
    grid_ = new Rule_Grid(state_, platform_.messages, setup, this);
    grid_->setObjectName(QString::fromLatin1(table_.grid_name));
    Set_Csv_Table(grid_, table_.csv_table);
    grid_->Set_List_Items({table_.layout.type_column}, CAN_Type_Items());
    QList<int> byte_columns;
    // All eight byte columns get the same list and refusal text whatever a row's Dimension; e.g.
    // max_byte 64 offers None and 0 to 63, and the refusal names 63.
    for (int k = 0; k < 8; ++k)
        byte_columns.append(table_.layout.byte1_column + k);
    grid_->Set_List_Items(byte_columns, Byte_Position_Items(table_.max_byte));
    grid_->Set_List_Refusal(byte_columns, Byte_Refused_Entry, QString::number(table_.max_byte - 1));
    Set_Grid_Area(grid_);
    Btn_Import_Dbc = Add_Bar_Button("Btn_Import_Dbc");
    connect(Btn_Import_Dbc, &QPushButton::clicked, this, [this] {
        // The dialog opens in the project directory; cancelling it returns an empty path, and
        // nothing is imported.
        const QString path = QFileDialog::getOpenFileName(this, Btn_Import_Dbc->text(), state_.Project_Dir,
                                                          state_.Txt(Dbc_Filter_Entry));
        if (!path.isEmpty()) Import_Dbc(path);
    });
    resize(table_.width, Window_Height);
    // Set_Lang captions every control, the import button created just above included, so it must
    // come last.
    Set_Lang();
}

void CAN_Frame_Window::Set_Lang() {
    Ensure_Built();
    Apply_Frame_Texts(table_.title_entry, table_.desc_entry, table_.first_caption_entry,
                      table_.first_hint_entry);
    grid_->Apply_Texts();
    Btn_Import_Dbc->setText(state_.Txt(Import_Dbc_Entry));
    Btn_Import_Dbc->setToolTip(state_.Txt(Import_Dbc_Hint_Entry));
}

bool CAN_Frame_Window::Import_Dbc(const QString& path) {
    Ensure_Built();
    // Commits a cell still being edited, so the planned import sees the typed value.
    grid_->Commit_Editing();
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Dbc_Bytes);
    // A read failure and a parse failure take the same error path; the file is read only up to
    // Max_Dbc_Bytes.
    const Result<Dbc_Database> db =
        bytes ? Parse_Dbc(bytes.Value(), path) : Result<Dbc_Database>(bytes.Failure());
    if (!db) {
        platform_.messages.Error(state_.Lang.Message(db.Failure()));
        return false;
    }
    const Rule_Rows& rows = grid_->Rows();
    // The dialog proposes the first free memory position and the row after the list end, e.g. a
    // list ending at row 5 proposes row 6.
    Dbc_Import_Dialog dialog(state_, db.Value(), QFileInfo(path).fileName(),
                             First_Free_Position(state_, table_, rows), Rule_List_End(rows) + 1,
                             table_.max_byte, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    const Result<Dbc_Import_Plan> plan = Plan_Dbc_Import(table_, grid_->Rows(), db.Value(), dialog.Choice());
    if (!plan) {
        platform_.messages.Error(state_.Lang.Message(plan.Failure()));
        return false;
    }
    // With a project active, the DBC bytes are stored before the grid changes, so a failed store
    // leaves the rows as they were.
    if (state_.Project_Active()) {
        if (const Status kept = Store_Configuration_Dbc(state_.Project_Dir, bytes.Value()); !kept) {
            platform_.messages.Error(state_.Lang.Message(kept.Failure()));
            return false;
        }
    }
    // The planned rows go in through the model, and the view then moves to the first added frame.
    grid_->Model().Change_Rows(plan.Value().rows);
    grid_->Show_Row(plan.Value().added.front().row);
    return true;
}

void CAN_Frame_Window::FormShow() {
    Ensure_Built();
    // Load below replaces every cell and the history, as Reset would.
    grid_->Apply_Texts();

    Rule_Rows rows;
    // The table's member pointer picks which App_State path is read; after a failed read the grid
    // gets the reset rows, and Report_Document reports the load.
    const Rule_Document_Load load = Read_CAN_Frames(table_, state_.*table_.file, rows);
    grid_->Load(std::move(rows));
    if (grid_->focusPolicy() != Qt::NoFocus && grid_->isEnabled()) grid_->setFocus();
    Report_Document(load);
}

bool CAN_Frame_Window::Controllo_dati() {
    Ensure_Built();
    // Returns true when no rule fails; otherwise it shows the failure's message at its cell.
    const std::optional<Rule_Failure> failure = Find_CAN_Frame_Failure(table_, grid_->Rows(), state_.Lang);
    if (!failure) return true;
    Show_Failure(*failure);
    return false;
}

void CAN_Frame_Window::Btn_OKClick() {
    Ensure_Built();
    grid_->Commit_Editing();
    // Nothing is written when a check fails or Confirm_Rows_After_Gap returns false.
    if (!Controllo_dati() || !Confirm_Rows_After_Gap()) return;
    const QString& file = state_.*table_.file;
    // Prepare_Save can stop the save; otherwise Finish_Save receives the atomic writer's status.
    if (!Prepare_Save(file)) return;
    Finish_Save(Write_CAN_Frames(table_, file, grid_->Rows()));
}

} // namespace sw
