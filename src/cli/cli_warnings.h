#pragma once
// Warnings of sw52l07-cli: what the device would receive but the editors let
// pass. They go to the error stream and change the exit code only under
// --strict.
#include "cli/cli_commands.h"

namespace sw {
class Language_Table;
}

namespace sw::cli {

// Prints "DOCUMENT: warning: MESSAGE" to the error stream.
void Print_Warning(const QString& document, const QString& message, const Language_Table& lang, Io& io);

// Removes every "--strict" from `args`; true when there was one.
bool Take_Strict(QStringList& args);

} // namespace sw::cli
