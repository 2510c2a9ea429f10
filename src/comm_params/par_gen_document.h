#pragma once
// ParGen.xml: the communication parameters of one configuration, as the Set
// Communication window holds them, with the window's reader, writer and check.
#include "comm_params/par_gen_schema.h"
#include "comm_params/radio_tables.h"
#include "common/error.h"
#include "common/file_snapshot.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace sw {

class Language_Table;

// The four byte texts of an address.
inline std::array<QString, 4> Octet_Texts(const std::array<int, 4>& bytes) {
    return {QString::number(bytes[0]), QString::number(bytes[1]), QString::number(bytes[2]),
            QString::number(bytes[3])};
}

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
    std::array<QString, 4> IP = Octet_Texts(Par_Gen_Schema::Default_IP);
    std::array<QString, 4> SM = Octet_Texts(Par_Gen_Schema::Default_SM);
    std::array<QString, 4> GAT = Octet_Texts(Par_Gen_Schema::Default_GAT);
    bool EN_GAT = false;
    std::array<QString, 4> DNS = Octet_Texts(Par_Gen_Schema::Default_DNS);
    bool EN_DNS = false;
    int CAN_Baudrate = Par_Gen_Schema::Default_CAN_Baudrate; // CAN_Baudrates(): "1000K"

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

// How a reader found ParGen.xml.
struct Par_Gen_Read {
    bool exists = false; // the file was there
    // The values were set: from the document (each element that is missing
    // taking its fallback), or the new-document defaults when there is no file.
    // False when the file could not be read or parsed.
    bool applied = false;
    // Why the file cannot be used as it stands: it cannot be read, is not
    // well-formed, or does not begin with its root element. Such a file is kept
    // (Keep_Unreadable_File) before a new document replaces it.
    std::optional<Error> unusable;
    // The file as it was read (Open_Par_Gen), for the question before OK
    // overwrites it.
    File_Snapshot snapshot;
};

// Opens ParGen.xml as every reader takes it: `root` is the document's first
// top-level node when that is an element, else null, so that every element
// then takes its fallback. A missing file is no failure (`exists` false).
Par_Gen_Read Open_Par_Gen(const QString& path, pugi::xml_document& doc, pugi::xml_node& root);

// Reads ParGen.xml as the Set Communication window does when it opens:
// - a missing file gives the new-document defaults;
// - a file that cannot be read or parsed leaves `values` as they were;
// - otherwise every element is applied by itself, with its own fallback, from
//   the root (Open_Par_Gen), and the payload size is then recomputed from
//   band and data rate.
Par_Gen_Read Load_Par_Gen_File(const QString& path, Par_Gen_Values& values);

// The same, from the bytes of a document.
Par_Gen_Read Load_Par_Gen_Text(const QByteArray& text, Par_Gen_Values& values);

// Applies the elements under the root of a ParGen.xml already parsed to
// `values`, as Load_Par_Gen_File does.
void Apply_Par_Gen_Root(const pugi::xml_node& root, Par_Gen_Values& values);

// The LoRa_DataRate text stored in the ParGen.xml at `path`, as the image
// compiler reads it; nothing when the file or the element is missing.
std::optional<QString> Stored_Data_Rate(const QString& path);

// The message for a ParGen.xml at `path` that could not be used, naming the
// file and the `reason` (Par_Gen_Read::unusable), in the language of `lang`.
QString Par_Gen_Unusable_Message(const Language_Table& lang, const QString& path, const Error& reason);

// The document: the root Par_Gen with its 33 elements, then the version comment;
// no declaration, no indentation.
QByteArray Par_Gen_Bytes(const Par_Gen_Values& values);

// Writes the document whole, replacing the file; on a failure the old file is
// untouched.
Status Save_Par_Gen_File(const QString& path, const Par_Gen_Values& values);

} // namespace sw
