#include "rules/can_receive_window.h"

#include "core/app_state.h"
#include "core/platform.h"
#include "rules/can_checks.h"
#include "rules/can_rec_document.h"
#include "rules/rule_grid.h"

#include <utility>

namespace sw {

namespace {

const QList<int> Byte_Columns{CAN_Rec::Byte1,     CAN_Rec::Byte1 + 1, CAN_Rec::Byte1 + 2, CAN_Rec::Byte1 + 3,
                              CAN_Rec::Byte1 + 4, CAN_Rec::Byte1 + 5, CAN_Rec::Byte1 + 6, CAN_Rec::Byte8};

} // namespace

TFReceiveCAN::TFReceiveCAN(App_State& state, Platform& platform, QWidget* parent)
    : Rule_Window(state, platform, parent) {
    setObjectName(QStringLiteral("FReceiveCAN"));
    Rule_Grid_Setup setup;
    setup.columns = CAN_Receive_Columns();
    setup.data_rows = CAN_Rec::Data_Rows;
    setup.number_base = 1;
    setup.delete_entry = CAN_Rec::Delete_Entry;
    ACG_CAN_Receive = new Rule_Grid(state_, platform_.messages, setup, this);
    ACG_CAN_Receive->setObjectName(QStringLiteral("ACG_CAN_Receive"));
    Set_Csv_Table(ACG_CAN_Receive, Rule_Table::Receive);
    ACG_CAN_Receive->Set_List_Items({CAN_Rec::Type}, CAN_Type_Items());
    Set_Grid_Area(ACG_CAN_Receive);
    resize(1010, 337);
    Set_Lang();
}

void TFReceiveCAN::Set_Lang() {
    Apply_Frame_Texts(3300, 3301, 3302, 3323);
    ACG_CAN_Receive->Apply_Texts();
}

void TFReceiveCAN::FormShow() {
    // Load below replaces every cell and the history, as Reset would.
    MAX_Byte = CAN_Rec::MAX_Byte;
    ACG_CAN_Receive->Apply_Texts();
    ACG_CAN_Receive->Set_List_Items(Byte_Columns, Byte_Position_Items(MAX_Byte));

    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(state_.CAN_Rec_File, rows);
    ACG_CAN_Receive->Load(std::move(rows));
    if (ACG_CAN_Receive->focusPolicy() != Qt::NoFocus && ACG_CAN_Receive->isEnabled())
        ACG_CAN_Receive->setFocus();
    Report_Document(load);
}

bool TFReceiveCAN::Controllo_dati() {
    const std::optional<Rule_Failure> failure =
        Find_CAN_Receive_Failure(ACG_CAN_Receive->Rows(), state_.Lang, MAX_Byte);
    if (!failure) return true;
    Show_Failure(*failure);
    return false;
}

void TFReceiveCAN::Btn_OKClick() {
    ACG_CAN_Receive->Commit_Editing();
    if (!Controllo_dati()) return;
    if (!Prepare_Save(state_.CAN_Rec_File)) return;
    Finish_Save(Write_CAN_Rec_Frames(state_.CAN_Rec_File, ACG_CAN_Receive->Rows()));
}

} // namespace sw
