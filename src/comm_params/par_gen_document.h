#pragma once
// ParGen.xml: the communication parameters of one configuration, as the Set
// Communication window holds them, with the window's reader, writer and check.
#include "comm_params/radio_tables.h"
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace sw {

// What the Set Communication window shows. A list field is the position of the
// selected item in its fixed list (-1: no selection); the data rate is the
// position in the selected band's data-rate list. Check boxes are bools, edits
// their text as it stands. The member initialisers are the new-document defaults.
struct Par_Gen_Values {
    int RF_Band = 0;      // Band_Names(): "AS923"
    int Network_Type = 0; // Network_Types(): "Private"
    bool Adaptive_DataRate = false;
    int DataRate = 6;          // AS923 entry 6, "LoRa: SF7/250kHz 11000 [bit/s]"
    int Transmission_Type = 0; // "Unconfirmed"
    QString Payload_Size = QStringLiteral("230");
    int Activation_Method = Activation_ABP;
    QString Device_Address;
    QString JoinEUI;
    QString Network_Session_Key;
    QString Application_Session_Key;
    QString Application_Key;
    int FPort = 0;             // "Fixed"
    int Frequency_SubBand = 0; // "1"
    std::array<QString, 4> IP{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                              QStringLiteral("10")};
    std::array<QString, 4> SM{QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"),
                              QStringLiteral("0")};
    std::array<QString, 4> GAT{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                               QStringLiteral("1")};
    bool EN_GAT = false;
    std::array<QString, 4> DNS{QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("8"),
                               QStringLiteral("8")};
    bool EN_DNS = false;
    int CAN_Baudrate = 9; // CAN_Baudrates(): "1000K"

    // Texts of the selected items; empty where nothing is selected.
    QString RF_Band_Text() const;
    QString Network_Type_Text() const;
    QString DataRate_Text() const;
    QString Transmission_Type_Text() const;
    QString Activation_Method_Text() const;
    QString FPort_Text() const;
    QString Frequency_SubBand_Text() const;

    bool operator==(const Par_Gen_Values&) const = default;
};

// The values a configuration without ParGen.xml starts with.
inline Par_Gen_Values Par_Gen_Defaults() {
    return {};
}

// Refills the data rate for the selected band: its first entry, or no selection
// when the band has no list.
void Change_LoRa_DataRate(Par_Gen_Values& values);

// Maximum payload for the selected band and data rate; 0 when either is missing.
std::uint8_t Find_Max_PayLoad(const Par_Gen_Values& values);

// Reads ParGen.xml as the Set Communication window does when it opens:
// - a missing file gives the new-document defaults;
// - a file that cannot be read or parsed returns the reason and leaves `values`
//   as they were;
// - otherwise every element is applied by itself, with its own fallback, from
//   the first top-level node taken as the root, and the payload size is then
//   recomputed from band and data rate.
Status Load_Par_Gen_File(const QString& path, Par_Gen_Values& values);

// The same, from the bytes of a document; `name` is used in the error text.
Status Load_Par_Gen_Text(const QByteArray& text, const QString& name, Par_Gen_Values& values);

// The document: the root Par_Gen with its 33 elements, then the version comment;
// no declaration, no indentation.
QByteArray Par_Gen_Bytes(const Par_Gen_Values& values);

// Writes the document whole, replacing the file; on a failure the old file is
// untouched.
Status Save_Par_Gen_File(const QString& path, const Par_Gen_Values& values);

} // namespace sw
