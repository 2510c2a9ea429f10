#include "rules/can_send_document.h"

#include "core/app_state.h"
#include "rules/can_checks.h"
#include "rules/rule_schemas.h"

namespace sw {

namespace {

// The window's title, description, button captions and hints.
constexpr int Title_Entry = 3400;         // "Transmit CAN Frames Set Access"
constexpr int Desc_Entry = 3401;          // "Transmit CAN Frames Set Access"
constexpr int First_Caption_Entry = 3402; // "OK", then the other five buttons
constexpr int First_Hint_Entry = 3425;    // "Confirm and save the Transmit CAN Frames List", ...

static_assert(CAN_Send_Schema::OnTimer_Column == CAN_Send::OnTimer);

// Column headers; those of Byte1 to Byte8 follow one another.
constexpr int N_Header_Entry = 3408;         // "N"
constexpr int Enable_Header_Entry = 3409;    // "Enable"
constexpr int CobID_Header_Entry = 3410;     // "CobID"
constexpr int Type_Header_Entry = 3411;      // "Type"
constexpr int Dimension_Header_Entry = 3412; // "Dimension"
constexpr int OnChange_Header_Entry = 3413;  // "OnChange"
constexpr int OnCMD_Header_Entry = 3462;     // "OnCMD"
constexpr int OnTimer_Header_Entry = 3414;   // "OnTimer"
constexpr int Time_Header_Entry = 3415;      // "Time"
constexpr int Byte1_Header_Entry = 3416;     // "Byte1"
constexpr int Mnemonic_Header_Entry = 3424;  // "Mnemonic"

// Column hints; those of Byte1 to Byte8 follow one another.
constexpr int Enable_Hint_Entry = 3431;    // "Enable or Disable the Rule for CAN Transmit"
constexpr int CobID_Hint_Entry = 3432;     // "Insert the CobID of the CAN Frame in Transmit"
constexpr int Type_Hint_Entry = 3433;      // "Select the Type of CAN for each CAN Frame ..."
constexpr int Dimension_Hint_Entry = 3434; // "Insert the Dimension in Byte of CAN Frame (from 1 to 8)"
constexpr int OnChange_Hint_Entry = 3435;  // "Enable or Disable the possibility to send the CAN Frame if ..."
constexpr int OnCMD_Hint_Entry = 3463; // "Enable or Disable the possibility to send the CAN Frame by Command"
constexpr int OnTimer_Hint_Entry = 3436; // "Enable or Disable the possibility to send the CAN Frame on Timer"
constexpr int Time_Hint_Entry =
    3437; // "Insert the Time in milliseconds between the sending of CAN frames, ..."
constexpr int Byte1_Hint_Entry = 3438;    // "Insert the position of array to place in byte 1 of CAN frame"
constexpr int Mnemonic_Hint_Entry = 3446; // "Insert a description of the CAN Frame"

// Reasons of the checks.
constexpr int CobID_11_Entry = 3448;    // "!! CobID must be between 0 and 2047"
constexpr int CobID_29_Entry = 3449;    // "!! CobID must be between 0x00000000 and 0x1FFFFFFF"
constexpr int Dimension_Entry = 3450;   // "!! Dimension must be between 1 and 8"
constexpr int Time_Entry = 3451;        // "!! Time must be between 0 and 100000000 milliseconds"
constexpr int Byte1_Range_Entry = 3452; // "!! Byte1 must be between 0 and "
constexpr int Or_None_Entry = 3453;     // " or None"
constexpr int Byte2_Range_Entry = 3454; // "!! Byte2 must be between 0 and ", then Byte3 to Byte8

} // namespace

const Column_Table& CAN_Transmit_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    static const Column_Table columns = [] {
        Column_Table t{
            {K::Row_Number, N_Header_Entry, 40, C::White, -1},
            {K::Check_Box, Enable_Header_Entry, 50, C::Enable, Enable_Hint_Entry},
            {K::Text, CobID_Header_Entry, 90, C::Identity, CobID_Hint_Entry},
            {K::List, Type_Header_Entry, 90, C::Identity, Type_Hint_Entry},
            {K::Text, Dimension_Header_Entry, 70, C::Identity, Dimension_Hint_Entry},
            {K::Check_Box, OnChange_Header_Entry, 65, C::When, OnChange_Hint_Entry},
            {K::Check_Box, OnCMD_Header_Entry, 50, C::When, OnCMD_Hint_Entry},
            {K::Check_Box, OnTimer_Header_Entry, 55, C::When, OnTimer_Hint_Entry},
            {K::Text, Time_Header_Entry, 70, C::When, Time_Hint_Entry, false,
             CAN_Send_Schema::Time_When_Empty},
        };
        for (int k = 0; k < 8; ++k)
            t.push_back({K::List, Byte1_Header_Entry + k, 48, C::Where, Byte1_Hint_Entry + k});
        t.push_back({K::Text, Mnemonic_Header_Entry, 110, C::White, Mnemonic_Hint_Entry});
        return t;
    }();
    return columns;
}

const CAN_Frame_Format& CAN_Transmit_Table() {
    static const CAN_Frame_Format table{
        .document = {CAN_Send_Schema::Root, CAN_Send_Schema::Attributes, CAN_Transmit_Columns,
                     CAN_Send::Data_Rows},
        .max_byte = CAN_Send::MAX_Byte,
        .window_name = "FTransmitCAN",
        .grid_name = "ACG_CAN_Transmit",
        .csv_table = Rule_Table::Transmit,
        .file = &App_State::CAN_Send_File,
        .width = 1100,
        .title_entry = Title_Entry,
        .desc_entry = Desc_Entry,
        .first_caption_entry = First_Caption_Entry,
        .first_hint_entry = First_Hint_Entry,
        .delete_entry = CAN_Send::Delete_Entry,
        .prefix_entry = CAN_Send::Prefix_Entry,
        .layout = {CAN_Send::Type,
                   CAN_Send::Dimension,
                   CAN_Send::Byte1,
                   CobID_11_Entry,
                   CobID_29_Entry,
                   Dimension_Entry,
                   {Byte1_Range_Entry, Byte2_Range_Entry, Byte2_Range_Entry + 1, Byte2_Range_Entry + 2,
                    Byte2_Range_Entry + 3, Byte2_Range_Entry + 4, Byte2_Range_Entry + 5,
                    Byte2_Range_Entry + 6},
                   Or_None_Entry},
        .time_column = CAN_Send::Time,
        .time_entry = Time_Entry,
        .time_only_if_y = CAN_Send::OnTimer,
    };
    return table;
}

} // namespace sw
