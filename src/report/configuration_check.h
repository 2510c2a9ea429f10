#pragma once
// The checks of a configuration folder as stored: the checks the four editor
// windows run on OK, the payload check that precedes an update, and the
// warnings about what the device would receive but the editors let pass (the
// LoRaWAN identity, a data rate the window cannot show, uplink rules beyond the
// band's regional payload, the airtime findings but advice). `sw52l07-cli check` prints them and the
// commissioning report lists them; no widgets.
#include <QString>
#include <vector>

namespace sw {

struct App_State;

enum class Check_Kind {
    Passed,  // a document whose checks pass, or the payload check
    Absent,  // a document that is not there: its editor starts from defaults
    Failed,  // a document's first message, or the payload check's
    Warning, // what the device would receive but the editors let pass
};

struct Check_Line {
    Check_Kind kind = Check_Kind::Passed;
    QString document; // "ParGen.xml", ... or "payload check"
    QString text;     // the message (empty for Passed and Absent)
};

struct Configuration_Check {
    std::vector<Check_Line> lines; // in the order check prints them
    bool Failed() const;
    int Warnings() const;
};

// The checks of the documents of `state`'s configuration (its document paths
// set), messages in `state.Lang`.
Configuration_Check Check_Configuration(const App_State& state);

} // namespace sw
