#include "rules/can_frame_window.h"

#include "core/app_state.h"
#include "core/platform.h"
#include "rules/can_checks.h"

#include <utility>

namespace sw {

namespace {

constexpr int Window_Height = 337;
// ""%1" is not in the list: a byte position is None or a number from 0 to %2. ..."
constexpr int Byte_Refused_Entry = 10141;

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
    for (int k = 0; k < 8; ++k)
        byte_columns.append(table_.layout.byte1_column + k);
    grid_->Set_List_Items(byte_columns, Byte_Position_Items(table_.max_byte));
    grid_->Set_List_Refusal(byte_columns, Byte_Refused_Entry, QString::number(table_.max_byte - 1));
    Set_Grid_Area(grid_);
    resize(table_.width, Window_Height);
    Set_Lang();
}

void CAN_Frame_Window::Set_Lang() {
    Ensure_Built();
    Apply_Frame_Texts(table_.title_entry, table_.desc_entry, table_.first_caption_entry,
                      table_.first_hint_entry);
    grid_->Apply_Texts();
}

void CAN_Frame_Window::FormShow() {
    Ensure_Built();
    // Load below replaces every cell and the history, as Reset would.
    grid_->Apply_Texts();

    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Frames(table_, state_.*table_.file, rows);
    grid_->Load(std::move(rows));
    if (grid_->focusPolicy() != Qt::NoFocus && grid_->isEnabled()) grid_->setFocus();
    Report_Document(load);
}

bool CAN_Frame_Window::Controllo_dati() {
    Ensure_Built();
    const std::optional<Rule_Failure> failure = Find_CAN_Frame_Failure(table_, grid_->Rows(), state_.Lang);
    if (!failure) return true;
    Show_Failure(*failure);
    return false;
}

void CAN_Frame_Window::Btn_OKClick() {
    Ensure_Built();
    grid_->Commit_Editing();
    if (!Controllo_dati() || !Confirm_Rows_After_Gap()) return;
    const QString& file = state_.*table_.file;
    if (!Prepare_Save(file)) return;
    Finish_Save(Write_CAN_Frames(table_, file, grid_->Rows()));
}

} // namespace sw
