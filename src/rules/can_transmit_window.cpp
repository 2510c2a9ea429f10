#include "rules/can_transmit_window.h"

#include "core/app_state.h"
#include "core/platform.h"
#include "rules/can_checks.h"
#include "rules/can_send_document.h"
#include "rules/rule_grid.h"

#include <utility>

namespace sw {

namespace {

const QList<int> Byte_Columns{CAN_Send::Byte1,     CAN_Send::Byte1 + 1, CAN_Send::Byte1 + 2,
                              CAN_Send::Byte1 + 3, CAN_Send::Byte1 + 4, CAN_Send::Byte1 + 5,
                              CAN_Send::Byte1 + 6, CAN_Send::Byte8};

} // namespace

TFTransmitCAN::TFTransmitCAN(App_State& state, Platform& platform, QWidget* parent)
    : Rule_Window(state, platform, parent) {
    setObjectName(QStringLiteral("FTransmitCAN"));
    Rule_Grid_Setup setup;
    setup.columns = CAN_Transmit_Columns();
    setup.data_rows = CAN_Send::Data_Rows;
    setup.number_base = 1;
    setup.delete_entry = CAN_Send::Delete_Entry;
    ACG_CAN_Transmit = new Rule_Grid(state_, platform_.messages, setup, this);
    ACG_CAN_Transmit->setObjectName(QStringLiteral("ACG_CAN_Transmit"));
    Set_Csv_Table(ACG_CAN_Transmit, Rule_Table::Transmit);
    ACG_CAN_Transmit->Set_List_Items({CAN_Send::Type}, CAN_Type_Items());
    Set_Grid_Area(ACG_CAN_Transmit);
    resize(1100, 337);
    Set_Lang();
}

void TFTransmitCAN::Set_Lang() {
    Apply_Frame_Texts(3400, 3401, 3402, 3425);
    ACG_CAN_Transmit->Apply_Texts();
}

void TFTransmitCAN::FormShow() {
    // Load below replaces every cell and the history, as Reset would.
    MAX_Byte = CAN_Send::MAX_Byte;
    ACG_CAN_Transmit->Apply_Texts();
    ACG_CAN_Transmit->Set_List_Items(Byte_Columns, Byte_Position_Items(MAX_Byte));

    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Send_Frames(state_.CAN_Send_File, rows);
    ACG_CAN_Transmit->Load(std::move(rows));
    if (ACG_CAN_Transmit->focusPolicy() != Qt::NoFocus && ACG_CAN_Transmit->isEnabled())
        ACG_CAN_Transmit->setFocus();
    Report_Document(load);
}

bool TFTransmitCAN::Controllo_dati() {
    const std::optional<Rule_Failure> failure =
        Find_CAN_Transmit_Failure(ACG_CAN_Transmit->Rows(), state_.Lang, MAX_Byte);
    if (!failure) return true;
    Show_Failure(*failure);
    return false;
}

void TFTransmitCAN::Btn_OKClick() {
    ACG_CAN_Transmit->Commit_Editing();
    if (!Controllo_dati()) return;
    if (!Prepare_Save(state_.CAN_Send_File)) return;
    Finish_Save(Write_CAN_Send_Frames(state_.CAN_Send_File, ACG_CAN_Transmit->Rows()));
}

} // namespace sw
