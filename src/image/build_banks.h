#pragma once
// Compiling a configuration's documents into the two device images.
#include "comm_params/par_gen_document.h"
#include "common/error.h"
#include "core/app_state.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace sw {

// One document a build reads: where it is, whether anything stands there, and
// what reading it gave. A missing document is not read and adds nothing.
struct Configuration_Document {
    QString path;
    bool present = false;
    Status loaded;          // why it could not be read or parsed
    pugi::xml_document doc; // the parsed document, empty when absent or unreadable
};

// The four documents of a configuration, each read and parsed once and handed
// to the payload check and then to the build.
struct Configuration_Documents {
    Configuration_Document par_gen;        // ParGen.xml
    Configuration_Document lorawan_access; // LoRaWAN_SetAccess.xml
    Configuration_Document can_rec;        // CAN_Rec_Frames.xml
    Configuration_Document can_send;       // CAN_Send_Frames.xml
};

// Reads and parses the document at `path` into `document`.
void Load_Configuration_Document(const QString& path, Configuration_Document& document);

// Reads and parses the four documents named by the shared state's document
// paths. A document that cannot be read or is not well-formed keeps the
// reason, naming the file, for the reader that needs it to tell.
Configuration_Documents Load_Configuration_Documents(const App_State& state);

// The general parameters as the Set Communication window reads them: the
// new-document defaults when ParGen.xml is missing; nothing when it cannot be
// used, which the build reports.
std::optional<Par_Gen_Values> Par_Gen_Values_Of(const Configuration_Document& par_gen);

// The LoRa_DataRate text of a parsed ParGen.xml as the image compiler reads
// it; nothing when the element is missing or the document cannot be used.
std::optional<QString> Stored_Data_Rate(const Configuration_Document& par_gen);

struct Bank_Images {
    QByteArray bank1; // 2048 bytes: general-parameters bank
    QByteArray bank2; // 40960 bytes: rule-table bank
};

// Builds both images from the four documents. Fails with the reason (a
// document that cannot be parsed or does not begin with its root element, more
// rows or rules than the image holds, a key longer than its field); then
// `images` must not be used.
Status Build_Banks(const Configuration_Documents& documents, Bank_Images& images);
// The same, reading the documents named by the shared state first.
Status Build_Banks(const App_State& state, Bank_Images& images);

// Writes bank1.bin and bank2.bin into the "bin" folder of the active
// configuration, each through the atomic writer; a missing "bin" folder is
// made first. When bank2.bin cannot be written, the previous bank1.bin is put
// back so that the two stay a pair.
Status Save_Banks(const App_State& state, const Bank_Images& images);

} // namespace sw
