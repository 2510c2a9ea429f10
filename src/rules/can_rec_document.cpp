#include "rules/can_rec_document.h"

#include "core/app_state.h"
#include "rules/can_checks.h"
#include "rules/rule_schemas.h"

namespace sw {

namespace {

// The window's title, description, button captions and hints.
constexpr int Title_Entry = 3300;         // "Receive CAN Frames Set Access"
constexpr int Desc_Entry = 3301;          // "Receive CAN Frames Set Access"
constexpr int First_Caption_Entry = 3302; // "OK", then the other five buttons
constexpr int First_Hint_Entry = 3323;    // "Confirm and save the Receive CAN Frames List", ...

// Column headers; those of Byte1 to Byte8 follow one another.
constexpr int N_Header_Entry = 3308;         // "N"
constexpr int Enable_Header_Entry = 3309;    // "Enable"
constexpr int CobID_Header_Entry = 3310;     // "CobID"
constexpr int Type_Header_Entry = 3311;      // "Type"
constexpr int Dimension_Header_Entry = 3312; // "Dimension"
constexpr int TimeOut_Header_Entry = 3313;   // "TimeOut"
constexpr int Byte1_Header_Entry = 3314;     // "Byte1"
constexpr int Mnemonic_Header_Entry = 3322;  // "Mnemonic"

// Column hints; those of Byte1 to Byte8 follow one another.
constexpr int Enable_Hint_Entry = 3329;    // "Enable or Disable the Rule for CAN Receive"
constexpr int CobID_Hint_Entry = 3330;     // "Insert the CobID of the CAN Frame in receive"
constexpr int Type_Hint_Entry = 3331;      // "Select the Type of CAN for each CAN Frame ..."
constexpr int Dimension_Hint_Entry = 3332; // "Insert the Dimension in Byte of CAN Frame (from 1 to 8)"
constexpr int TimeOut_Hint_Entry =
    3334; // "Insert the TimeOut in milliseconds of data for each CAN frames, ..."
constexpr int Byte1_Hint_Entry = 3335;    // "Insert the position of array where put the byte 1 of CAN frame"
constexpr int Mnemonic_Hint_Entry = 3343; // "Insert a description of the CAN Frame"

// Reasons of the checks.
constexpr int CobID_11_Entry = 3345;    // "!! CobID must be between 0 and 2047"
constexpr int CobID_29_Entry = 3346;    // "!! CobID must be between 0x00000000 and 0x1FFFFFFF"
constexpr int Dimension_Entry = 3347;   // "!! Dimension must be between 1 and 8"
constexpr int TimeOut_Entry = 3348;     // "!! TimeOut must be between 0 and 100000000 milliseconds"
constexpr int Byte1_Range_Entry = 3349; // "!! Byte1 must be between 0 and "
constexpr int Or_None_Entry = 3350;     // " or None"
constexpr int Byte2_Range_Entry = 3351; // "!! Byte2 must be between 0 and ", then Byte3 to Byte8

} // namespace

const Column_Table& CAN_Receive_Columns() {
    using K = Column_Kind;
    namespace C = Column_Colour;
    static const Column_Table columns = [] {
        Column_Table t{
            {K::Row_Number, N_Header_Entry, 40, C::White, -1},
            {K::Check_Box, Enable_Header_Entry, 50, C::Enable, Enable_Hint_Entry},
            {K::Text, CobID_Header_Entry, 90, C::Identity, CobID_Hint_Entry},
            {K::List, Type_Header_Entry, 90, C::Identity, Type_Hint_Entry},
            {K::Text, Dimension_Header_Entry, 70, C::Identity, Dimension_Hint_Entry},
            {K::Text, TimeOut_Header_Entry, 75, C::When, TimeOut_Hint_Entry},
        };
        for (int k = 0; k < 8; ++k)
            t.push_back({K::List, Byte1_Header_Entry + k, 48, C::Where, Byte1_Hint_Entry + k});
        t.push_back({K::Text, Mnemonic_Header_Entry, 185, C::White, Mnemonic_Hint_Entry});
        return t;
    }();
    return columns;
}

const CAN_Frame_Format& CAN_Receive_Table() {
    static const CAN_Frame_Format table{
        .document = {CAN_Rec_Schema::Root, CAN_Rec_Schema::Attributes, CAN_Receive_Columns,
                     CAN_Rec::Data_Rows},
        .max_byte = CAN_Rec::MAX_Byte,
        .window_name = "FReceiveCAN",
        .grid_name = "ACG_CAN_Receive",
        .csv_table = Rule_Table::Receive,
        .file = &App_State::CAN_Rec_File,
        .width = 1010,
        .title_entry = Title_Entry,
        .desc_entry = Desc_Entry,
        .first_caption_entry = First_Caption_Entry,
        .first_hint_entry = First_Hint_Entry,
        .delete_entry = CAN_Rec::Delete_Entry,
        .prefix_entry = CAN_Rec::Prefix_Entry,
        .layout = {CAN_Rec::Type,
                   CAN_Rec::Dimension,
                   CAN_Rec::Byte1,
                   CobID_11_Entry,
                   CobID_29_Entry,
                   Dimension_Entry,
                   {Byte1_Range_Entry, Byte2_Range_Entry, Byte2_Range_Entry + 1, Byte2_Range_Entry + 2,
                    Byte2_Range_Entry + 3, Byte2_Range_Entry + 4, Byte2_Range_Entry + 5,
                    Byte2_Range_Entry + 6},
                   Or_None_Entry},
        .time_column = CAN_Rec::TimeOut,
        .time_entry = TimeOut_Entry,
    };
    return table;
}

} // namespace sw
