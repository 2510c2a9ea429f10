// Reading CAN_Rec_Frames.xml and CAN_Send_Frames.xml into CAN_Frame_Table.
#include "common/int_text.h"
#include "image/image_documents.h"
#include "image/image_texts.h"
#include "image/row_values.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>
#include <string_view>

namespace sw {

namespace {

enum class Frame_Kind { Receive, Transmit };

// The attributes a frame is compiled from, read in one pass over the row.
enum Frame_Attribute {
    Enable,
    COBID,
    CAN_Type,
    Dim,
    TimeOut,
    OnChange,
    OnCMD,
    OnTimer,
    Time,
    Byte1,
    Attribute_Count = Byte1 + 8
};
constexpr std::array<const char*, Attribute_Count> Frame_Attribute_Names{
    Rule_Attr::Enable,   Rule_Attr::COBID,   Rule_Attr::CAN_Type, Rule_Attr::Dim,     Rule_Attr::TimeOut,
    Rule_Attr::OnChange, Rule_Attr::OnCMD,   Rule_Attr::OnTimer,  Rule_Attr::Time,    Rule_Attr::Byte[0],
    Rule_Attr::Byte[1],  Rule_Attr::Byte[2], Rule_Attr::Byte[3],  Rule_Attr::Byte[4], Rule_Attr::Byte[5],
    Rule_Attr::Byte[6],  Rule_Attr::Byte[7]};

using Frame_Row = Row_Values<Frame_Attribute, Attribute_Count, Frame_Attribute_Names>;

// Whole-number attribute, `fallback` when absent or not a number.
std::int32_t Number(std::string_view value, std::int32_t fallback) {
    return Present(value) ? Parse_Whole_Number_Utf8(value).value_or(fallback) : fallback;
}

// The low 32 bits of a whole number up to 64 bits wide, `fallback` when absent
// or not a number.
std::uint32_t Low_32(std::string_view value, std::uint32_t fallback) {
    const std::optional<std::int64_t> v = Present(value) ? Parse_Whole_Number_64_Utf8(value) : std::nullopt;
    return v ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v) & 0xFFFFFFFFu) : fallback;
}

bool Is_Y(std::string_view value) {
    return value == "Y";
}

std::uint8_t Frame_Dim(const Frame_Row& row) {
    return static_cast<std::uint8_t>(Number(row[Dim], 8) & 0xFF);
}

bool Compiled(const Frame_Row& row) {
    return row.element && (!Present(row[Enable]) || row[Enable] == "Y");
}

std::array<std::uint16_t, 8> Positions(const Frame_Row& row) {
    const std::uint8_t dim = Frame_Dim(row);
    std::array<std::uint16_t, 8> words{};
    for (std::size_t k = 1; k <= 8; ++k) {
        std::uint16_t word = Not_Mapped;
        if (const std::string_view t = row.values[Byte1 + k - 1]; Present(t))
            word = static_cast<std::uint16_t>(Number(t, Not_Mapped) & 0xFFFF);
        // Data bytes beyond the frame's length are never mapped.
        if (dim < k) word = Not_Mapped;
        words[k - 1] = word;
    }
    return words;
}

void Fill_Entry(const Frame_Row& row, Frame_Kind kind, CAN_Frame_Entry& e) {
    std::uint32_t cob_id = Low_32(row[COBID], 0);
    if (Present(row[CAN_Type]) && Trim_Ctl_Utf8(row[CAN_Type]) == CAN_Type_29_Bits)
        cob_id |= CAN_Frame_Layout::Ext_Id_Bit;
    e.Put_U32(CAN_Frame_Layout::Cob_Id, cob_id);

    e.Put_U8(CAN_Frame_Layout::Dim, Frame_Dim(row));

    if (kind == Frame_Kind::Receive) {
        if (Present(row[TimeOut])) e.Put_U32(CAN_Frame_Layout::Timeout, Low_32(row[TimeOut], 0));
    } else {
        std::uint8_t flags = CAN_Frame_Layout::Tx_Base;
        if (Is_Y(row[OnChange])) flags += CAN_Frame_Layout::Tx_On_Change;
        if (Is_Y(row[OnCMD])) flags += CAN_Frame_Layout::Tx_On_Cmd;
        if (Is_Y(row[OnTimer])) flags += CAN_Frame_Layout::Tx_On_Timer;
        e.Put_U8(CAN_Frame_Layout::Flags, flags);
        e.Put_U32(CAN_Frame_Layout::Time,
                  Low_32(row[Time], static_cast<std::uint32_t>(CAN_Send_Schema::Time_When_Empty)));
    }

    const std::array<std::uint16_t, 8> words = Positions(row);
    for (std::size_t k = 0; k < 8; ++k)
        e.Put_U16(CAN_Frame_Layout::Byte_Words + 2 * k, words[k]);
}

Status Read_Frames(const Configuration_Document& document, Frame_Kind kind, CAN_Frame_Table& table,
                   int& index) {
    pugi::xml_node root;
    if (Status s = Document_Root(document, root); !s || !root) return s;

    // Each element under the root is one row; comments and text between rows
    // are not rows. The enabled rows fill the table from `index` on while it
    // has room, and are all counted, for the refusal of a document that holds
    // too many.
    const int first = index;
    int enabled = 0;
    for (const pugi::xml_node& node : root.children()) {
        const Frame_Row row(node);
        if (!Compiled(row)) continue;
        const std::size_t at = static_cast<std::size_t>(first) + static_cast<std::size_t>(enabled);
        if (at < CAN_Frame_Capacity) Fill_Entry(row, kind, table.entries[at]);
        ++enabled;
    }
    if (first + enabled > static_cast<int>(CAN_Frame_Capacity)) {
        const QString name = QFileInfo(document.path).fileName();
        const QString capacity = QString::number(CAN_Frame_Capacity);
        if (first == 0)
            return Make_Error(Image_Entry::Too_Many_Frames, name, QString::number(enabled), capacity);
        return Make_Error(Image_Entry::Too_Many_Frames_After, name, QString::number(enabled),
                          QString::number(first), capacity);
    }
    index = first + enabled;
    return {};
}

} // namespace

// A row is compiled when Enable is exactly "Y" or absent.
bool CAN_Frame_Compiled(const pugi::xml_node& row) {
    return Compiled(Frame_Row(row));
}

std::array<std::uint16_t, 8> CAN_Frame_Positions(const pugi::xml_node& row) {
    return Positions(Frame_Row(row));
}

Status Read_CAN_Frames(const Configuration_Document& rec, const Configuration_Document& send,
                       CAN_Frame_Table& table, int& count) {
    count = 0;
    int index = 0;
    if (Status s = Read_Frames(rec, Frame_Kind::Receive, table, index); !s) return s;
    if (Status s = Read_Frames(send, Frame_Kind::Transmit, table, index); !s) return s;
    count = index;
    return {};
}

} // namespace sw
