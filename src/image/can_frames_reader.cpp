// Reading CAN_Rec_Frames.xml and CAN_Send_Frames.xml into CAN_Frame_Table.
#include "common/int_text.h"
#include "common/xml_io.h"
#include "image/image_conversions.h"
#include "image/image_documents.h"
#include "image/image_texts.h"
#include "rules/rule_schemas.h"

#include <QFileInfo>

namespace sw {

namespace {

enum class Frame_Kind { Receive, Transmit };

std::uint8_t Frame_Dim(const pugi::xml_node& row) {
    const auto dim = Attribute_Text(row, Rule_Attr::Dim);
    return static_cast<std::uint8_t>((dim ? Str_To_Int_Def(*dim, 8) : 8) & 0xFF);
}

bool Is_Y(const pugi::xml_node& row, const char* name) {
    return Attribute_Text(row, name) == QStringLiteral("Y");
}

void Fill_Entry(const pugi::xml_node& row, Frame_Kind kind, CAN_Frame_Entry& e) {
    std::uint32_t cob_id = 0;
    if (const auto t = Attribute_Text(row, Rule_Attr::COBID)) cob_id = Low_32_Def(*t, 0);
    if (const auto t = Attribute_Text(row, Rule_Attr::CAN_Type);
        t && Trim_Ctl(*t) == QLatin1String(CAN_Type_29_Bits))
        cob_id |= CAN_Frame_Layout::Ext_Id_Bit;
    e.Put_U32(CAN_Frame_Layout::Cob_Id, cob_id);

    e.Put_U8(CAN_Frame_Layout::Dim, Frame_Dim(row));

    if (kind == Frame_Kind::Receive) {
        if (const auto t = Attribute_Text(row, Rule_Attr::TimeOut))
            e.Put_U32(CAN_Frame_Layout::Timeout, Low_32_Def(*t, 0));
    } else {
        std::uint8_t flags = CAN_Frame_Layout::Tx_Base;
        if (Is_Y(row, Rule_Attr::OnChange)) flags += CAN_Frame_Layout::Tx_On_Change;
        if (Is_Y(row, Rule_Attr::OnCMD)) flags += CAN_Frame_Layout::Tx_On_Cmd;
        if (Is_Y(row, Rule_Attr::OnTimer)) flags += CAN_Frame_Layout::Tx_On_Timer;
        e.Put_U8(CAN_Frame_Layout::Flags, flags);
        if (const auto t = Attribute_Text(row, Rule_Attr::Time))
            e.Put_U32(CAN_Frame_Layout::Time, Low_32_Def(*t, 0));
    }

    const std::array<std::uint16_t, 8> words = CAN_Frame_Positions(row);
    for (std::size_t k = 0; k < 8; ++k)
        e.Put_U16(CAN_Frame_Layout::Byte_Words + 2 * k, words[k]);
}

Status Read_Frames(const QString& path, Frame_Kind kind, CAN_Frame_Table& table, int& index) {
    if (!Image_Document_Present(path)) return {};
    pugi::xml_document doc;
    pugi::xml_node root;
    if (Status loaded = Load_Image_Document(doc, path, root); !loaded) return loaded;

    // Each element under the root is one row; comments and text between rows
    // are not rows.
    int enabled = 0;
    for (const pugi::xml_node& row : root.children()) {
        if (CAN_Frame_Compiled(row)) ++enabled;
    }
    if (index + enabled > static_cast<int>(CAN_Frame_Capacity)) {
        const QString name = QFileInfo(path).fileName();
        const QString capacity = QString::number(CAN_Frame_Capacity);
        if (index == 0)
            return Make_Error(Image_Entry::Too_Many_Frames, name, QString::number(enabled), capacity);
        return Make_Error(Image_Entry::Too_Many_Frames_After, name, QString::number(enabled),
                          QString::number(index), capacity);
    }
    for (const pugi::xml_node& row : root.children()) {
        if (!CAN_Frame_Compiled(row)) continue;
        Fill_Entry(row, kind, table.entries[static_cast<std::size_t>(index)]);
        ++index;
    }
    return {};
}

} // namespace

// A row is compiled when Enable is exactly "Y" or absent.
bool CAN_Frame_Compiled(const pugi::xml_node& row) {
    if (row.type() != pugi::node_element) return false;
    const std::optional<QString> enable = Attribute_Text(row, Rule_Attr::Enable);
    return !enable || *enable == QLatin1String("Y");
}

std::array<std::uint16_t, 8> CAN_Frame_Positions(const pugi::xml_node& row) {
    const std::uint8_t dim = Frame_Dim(row);
    std::array<std::uint16_t, 8> words{};
    for (std::size_t k = 1; k <= 8; ++k) {
        std::uint16_t word = Not_Mapped;
        if (const auto t = Attribute_Text(row, Rule_Attr::Byte[k - 1]))
            word = static_cast<std::uint16_t>(Str_To_Int_Def(*t, Not_Mapped) & 0xFFFF);
        // Data bytes beyond the frame's length are never mapped.
        if (dim < k) word = Not_Mapped;
        words[k - 1] = word;
    }
    return words;
}

Status Read_CAN_Frames(const QString& rec_path, const QString& send_path, CAN_Frame_Table& table,
                       int& count) {
    count = 0;
    int index = 0;
    if (Status s = Read_Frames(rec_path, Frame_Kind::Receive, table, index); !s) return s;
    if (Status s = Read_Frames(send_path, Frame_Kind::Transmit, table, index); !s) return s;
    count = index;
    return {};
}

} // namespace sw
