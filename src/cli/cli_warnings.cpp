#include "cli/cli_warnings.h"
#include "airtime/airtime_budget.h"
#include "comm_params/lorawan_identity.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/par_gen_schema.h"
#include "common/xml_io.h"
#include "image/build_banks.h"
#include "image/image_documents.h"
#include "lang/language_table.h"
#include "rules/lora_access_document.h"
#include "rules/row_document.h"
#include "rules/rule_schemas.h"

namespace sw::cli {

namespace {

constexpr int Warning_Entry = 10305; // "warning: %1"

void Warn(const QString& document, const QString& message, const Language_Table& lang, Io& io) {
    Print_Warning(document, message, lang, io);
}

} // namespace

void Print_Warning(const QString& document, const QString& message, const Language_Table& lang, Io& io) {
    io.err << document << ": " << lang.Message(Make_Error(Warning_Entry, message)) << "\n";
}

bool Take_Strict(QStringList& args) {
    return args.removeAll(QStringLiteral("--strict")) > 0;
}

int Warn_Identity(const Par_Gen_Values& values, const Language_Table& lang, Io& io) {
    const std::vector<Identity_Problem> problems = Identity_Problems(values);
    for (const Identity_Problem& p : problems)
        Warn(QStringLiteral("ParGen.xml"), Identity_Problem_Text(p, lang), lang, io);
    return static_cast<int>(problems.size());
}

int Warn_Airtime(const Par_Gen_Values& values, const std::optional<QString>& stored_data_rate,
                 const LoRa_Access_Rules& rules, const Language_Table& lang, Io& io) {
    const Airtime_Report report = Compute_Airtime(values, stored_data_rate, rules, Airtime_Policy::None);
    int warnings = 0;
    for (const Airtime_Finding& f : report.findings) {
        // The worst case under adaptive data rate is advice that `airtime`
        // gives; the payload warning already names the rules that exceed the
        // lowest data rate's payload.
        if (Severity_Of(f.kind) == Airtime_Severity::Advice) continue;
        Warn(QStringLiteral("LoRaWAN_SetAccess.xml"), Airtime_Finding_Text(f, report, lang), lang, io);
        ++warnings;
    }
    return warnings;
}

int Warn_Airtime(const Par_Gen_Values& values, const Configuration_Documents& documents,
                 const Language_Table& lang, Io& io) {
    pugi::xml_node par_gen_root, uplink, downlink;
    if (!Document_Root(documents.par_gen, par_gen_root) ||
        !LoRaWAN_Sections(documents.lorawan_access, uplink, downlink))
        return 0;
    // The rows as the editor reads them from the same parsed document.
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(LoRa_Data_Rows(values.FPort == 0));
    Read_Row_Nodes(uplink, LoRa_Access_Schema::Uplink_Attributes, rules.uplink);
    const std::optional<QString> stored =
        par_gen_root ? Child_Text(par_gen_root, Par_Gen_Schema::DataRate) : std::nullopt;
    return Warn_Airtime(values, stored, rules, lang, io);
}

} // namespace sw::cli
