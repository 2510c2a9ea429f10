#pragma once
// Warnings of sw52l07-cli: what the device would receive but the editors let
// pass. They go to the error stream and change the exit code only under
// --strict.
#include "cli/cli_commands.h"

#include <optional>

namespace sw {
struct Configuration_Documents;
class Language_Table;
struct LoRa_Access_Rules;
struct Par_Gen_Values;
} // namespace sw

namespace sw::cli {

// Prints "DOCUMENT: warning: MESSAGE" to the error stream.
void Print_Warning(const QString& document, const QString& message, const Language_Table& lang, Io& io);

// Removes every "--strict" from `args`; true when there was one.
bool Take_Strict(QStringList& args);

// Prints the identity problems of the selected activation method, one line
// each, and returns how many there were.
int Warn_Identity(const Par_Gen_Values& values, const Language_Table& lang, Io& io);

// Prints the findings of the radio budget (sw52l07-cli airtime without a
// network policy) but its advice, one line each, and returns how many there
// were.
// `stored_data_rate` is the LoRa_DataRate text of ParGen.xml (Stored_Data_Rate).
int Warn_Airtime(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                 const LoRa_Access_Rules& rules, const Language_Table& lang, Io& io);

// The same for the documents a build has read and parsed; a document that
// cannot be used is the compiler's to report and gives no warning here.
int Warn_Airtime(const Par_Gen_Values& values, const Configuration_Documents& documents,
                 const Language_Table& lang, Io& io);

} // namespace sw::cli
