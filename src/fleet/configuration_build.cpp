/*
 * Runs the check and build of one configuration without saving, gathering the printable lines into
 * a Checked_Build. Build_Configuration loads the documents once, checks the LoRaWAN documents,
 * collects warnings through Build_Warnings, then compiles the bank images. A failing step appends
 * its message and returns at once. Build_Warnings names each ParGen and airtime finding's document
 * through Warning_Line. `built` becomes true only when every step passed.
 */
#include "fleet/configuration_build.h"
#include "airtime/airtime_budget.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/regional_payload.h"
#include "image/image_documents.h"
#include "lang/language_table.h"
#include "rules/lora_access_document.h"
#include "rules/row_document.h"
#include "rules/rule_schemas.h"
#include "update/payload_check.h"

namespace sw {

namespace {

// The language-table entry that wraps a warning message.
constexpr int Warning_Entry = 10305; // "warning: %1"

} // namespace

QString Warning_Line(const QString& document, const QString& message, const Language_Table& lang) {
    return document + QStringLiteral(": ") + lang.Message(Make_Error(Warning_Entry, message));
}

QStringList Build_Warnings(const Par_Gen_Values& values, const Configuration_Documents& documents,
                           const Language_Table& lang) {
    const std::optional<QString> stored = Stored_Data_Rate(documents.par_gen);
    QStringList lines;
    for (const QString& warning : Par_Gen_Warnings(values, stored, lang))
        lines << Warning_Line(QStringLiteral("ParGen.xml"), warning, lang);
    pugi::xml_node uplink, downlink;
    // Without the access document's sections, only the ParGen warnings come back.
    if (!LoRaWAN_Sections(documents.lorawan_access, uplink, downlink)) return lines;
    // The rows as the editor reads them from the same parsed document.
    LoRa_Access_Rules rules = New_LoRa_Access_Rules(LoRa_Data_Rows(values.FPort == 0));
    // Only the uplink rows feed the airtime check.
    Read_Row_Nodes(uplink, LoRa_Access_Schema::Uplink_Attributes, rules.uplink);
    for (const QString& warning : Airtime_Warnings(values, stored, rules, lang))
        lines << Warning_Line(QStringLiteral("LoRaWAN_SetAccess.xml"), warning, lang);
    return lines;
}

Checked_Build Build_Configuration(const App_State& state, bool strict) {
    Checked_Build build;
    // The documents are read once, for the check and for the build.
    const Configuration_Documents documents = Load_Configuration_Documents(state);
    if (const Status checked = Check_Config_LoraWAN(documents); !checked) {
        build.messages << state.Lang.Message(checked.Failure());
        return build;
    }
    // A ParGen.xml that cannot be used is the compiler's to report.
    if (const std::optional<Par_Gen_Values> values = Par_Gen_Values_Of(documents.par_gen)) {
        build.messages = Build_Warnings(*values, documents, state.Lang);
        build.warnings = static_cast<int>(build.messages.size());
        // Strict mode returns unbuilt, with the warnings as the only messages.
        if (build.warnings > 0 && strict) return build;
    }
    // A failure here follows the warnings already in `messages`.
    if (const Status built = Build_Banks(documents, build.images); !built) {
        build.messages << state.Lang.Message(built.Failure());
        return build;
    }
    build.built = true;
    return build;
}

} // namespace sw
