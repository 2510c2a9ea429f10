/*
 * Shared helpers for the check and build commands: printing one warning line and taking the
 * --strict flag.
 */
#include "cli/cli_warnings.h"
#include "fleet/configuration_build.h"

namespace sw::cli {

void Print_Warning(const QString& document, const QString& message, const Language_Table& lang, Io& io) {
    io.err << Warning_Line(document, message, lang) << "\n";
}

bool Take_Strict(QStringList& args) {
    return args.removeAll(QStringLiteral("--strict")) > 0;
}

} // namespace sw::cli
