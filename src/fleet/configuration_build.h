#pragma once
// The check and build of one configuration as `build` runs them, without
// saving: the payload check, the warnings about what the device would receive
// but the editors let pass, and both images compiled. The command prints the
// lines; the Provision window shows them.
#include "image/build_banks.h"

#include <QString>
#include <QStringList>

namespace sw {

struct App_State;
class Language_Table;

// "DOCUMENT: warning: MESSAGE", as the command prints a warning.
QString Warning_Line(const QString& document, const QString& message, const Language_Table& lang);

// The identity problems of the selected activation method, a data rate Set
// Communication cannot show and the airtime findings but advice, as warning
// lines, for the documents a build has read
// and the parameters parsed from them. A document that cannot be used is the
// compiler's to report and gives no warning here.
QStringList Build_Warnings(const Par_Gen_Values& values, const Configuration_Documents& documents,
                           const Language_Table& lang);

struct Checked_Build {
    bool built = false;
    int warnings = 0;
    QStringList messages; // the warnings, then what refused the configuration
    Bank_Images images;   // when built
};

// Reads the documents of `state`'s configuration once and checks and builds
// them; with `strict` a warning refuses the configuration. Builds of different
// configurations may run at the same time on different threads, each with
// its own `state`.
Checked_Build Build_Configuration(const App_State& state, bool strict);

} // namespace sw
