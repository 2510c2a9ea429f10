#pragma once
// The operations file Ethernet_Update.xml that tells the external updater which
// device to reach and which files to write where.
#include "core/app_state.h"

#include <QMap>
#include <QString>
#include <array>
#include <pugixml.hpp>

namespace sw {

// What the update window hands over: the four address texts as typed, the item
// index of the option list (0 firmware + configuration, 1 firmware, 2
// configuration) and the read-back choice.
struct Update_Request {
    std::array<QString, 4> ip;
    int option_index = 0;
    bool read_back = true;
    // The form in which a file's path is written, where it differs from the
    // native path (a Windows updater run through Wine); empty: native paths.
    QMap<QString, QString> file_names;
};

// The lock held from writing the operations file until the updater ends (or
// is no longer waited for): Exe_Dir/Ethernet_Update.lock. The updater reads the
// one operations file of the workspace, so updates from it go one at a time.
QString Update_Lock_Path(const App_State& state);

// Fills `doc` (cleared first) with the whole operations document.
void Build_Operations_Document(const App_State& state, const Update_Request& request,
                               pugi::xml_document& doc);

// Builds the document and writes it whole over any earlier file; on a failure
// the old file is left as it was.
Status Compile_XML_Parameter_New_Boot(const App_State& state, const Update_Request& request);

} // namespace sw
