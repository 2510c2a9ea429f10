#pragma once
// A configuration in a temporary workspace whose documents the image tests
// write as the editors do (root first, the version comment after it), and
// helpers to read fields back from the built images.
#include "image/build_banks.h"
#include "support/temp_workspace.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace sw::test {

// bank2.bin offsets of the parts of the rule-table bank.
inline constexpr qsizetype Header_At = 32768;
inline constexpr qsizetype Uplink_At = 32768 + 1024;
inline constexpr qsizetype Downlink_At = 32768 + 4096;
inline constexpr qsizetype Entry_At(int i) {
    return 32 * i;
}

using Elements = std::vector<std::pair<const char*, const char*>>;

// "<Par_Gen><name>text</name>...</Par_Gen><!--SW_VERSION = 1.000-->".
QByteArray Par_Gen_Xml(const Elements& children);
// A root element holding the given rows, each given as its attribute text.
QByteArray Rows_Xml(const char* root, const std::vector<const char*>& rows);
// LoRaWAN_SetAccess.xml with its two sections.
QByteArray Access_Xml(const std::vector<const char*>& uplink, const std::vector<const char*>& downlink);

// The bytes written as "01 00 FF 98".
QByteArray Hex(const char* spaced);

class Image_Project {
  public:
    Image_Project();
    // Writes (or, with nullopt, removes) one of the four documents.
    void Par_Gen(const std::optional<QByteArray>& xml) { Put(ws.state.ParGen_File, xml); }
    void CAN_Rec(const std::optional<QByteArray>& xml) { Put(ws.state.CAN_Rec_File, xml); }
    void CAN_Send(const std::optional<QByteArray>& xml) { Put(ws.state.CAN_Send_File, xml); }
    void Access(const std::optional<QByteArray>& xml) { Put(ws.state.LoRaWAN_Access_File, xml); }
    QString Bin(const QString& name) const;

    Temp_Workspace ws;

  private:
    static void Put(const QString& path, const std::optional<QByteArray>& xml);
};

// Writes (or removes) the four documents a table case names in its fields
// par_gen, can_rec, can_send and access.
template <typename Case> void Put_Documents(Image_Project& p, const Case& c) {
    p.Par_Gen(c.par_gen);
    p.CAN_Rec(c.can_rec);
    p.CAN_Send(c.can_send);
    p.Access(c.access);
}

} // namespace sw::test
