/*
 * Runs the stored configuration's checks in a fixed order (the general parameters, the LoRaWAN
 * access rules, the CAN receive frames, the CAN transmit frames, then the payload check) and
 * appends lines to one Configuration_Check through the local Check_Lines helper. Each document
 * gets one verdict line, and the rule documents must load usable before their own checks run.
 * Warnings that need the general parameters are skipped when ParGen.xml cannot be read. Failed and
 * Warnings then scan the collected lines.
 */
#include "report/configuration_check.h"
#include "airtime/airtime_budget.h"
#include "comm_params/lorawan_identity.h"
#include "comm_params/par_gen_check.h"
#include "comm_params/par_gen_document.h"
#include "comm_params/regional_payload.h"
#include "core/app_state.h"
#include "image/build_banks.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_checks.h"
#include "rules/row_document.h"
#include "update/payload_check.h"

#include <algorithm>
#include <optional>

namespace sw {

namespace {

// Collects the verdict of each document and the warnings, in order.
class Check_Lines {
  public:
    // Holds references to the result and the language table, so both must outlive the helper;
    // Check_Configuration keeps all three on its own stack.
    Check_Lines(Configuration_Check& out, const Language_Table& lang) : out_(out), lang_(lang) {}

    void Fail(const QString& document, const QString& message) {
        out_.lines.push_back({Check_Kind::Failed, document, message});
    }
    void Pass(const QString& document) { out_.lines.push_back({Check_Kind::Passed, document, {}}); }
    void Warn(const QString& document, const QString& message) {
        out_.lines.push_back({Check_Kind::Warning, document, message});
    }

    // A rule document as the editor opens it: unusable, or holding more rules
    // than the editor's grid keeps, is a failure before any rule is checked.
    bool Usable(const QString& document, const Rule_Document_Load& load) {
        // A load that failed records its translated message as the document's only line, and the
        // caller skips that document's checks.
        if (load.failure) {
            Fail(document, lang_.Message(*load.failure));
            return false;
        }
        // Rules dropped because the grid holds fewer rows also count as a failure, so a check
        // never passes on a truncated list.
        if (load.Dropped_Count() > 0) {
            Fail(document, Dropped_Rules_Warning(load, lang_));
            return false;
        }
        return true;
    }
    // With a message the document failed; without one, an existing document passes and a missing
    // one is recorded as Absent.
    void Verdict(const QString& document, const std::optional<QString>& message, bool exists) {
        if (message)
            Fail(document, *message);
        else
            out_.lines.push_back({exists ? Check_Kind::Passed : Check_Kind::Absent, document, {}});
    }

  private:
    Configuration_Check& out_;
    const Language_Table& lang_;
};

} // namespace

// True once any line is Failed; warnings and Absent lines alone never make the check fail.
bool Configuration_Check::Failed() const {
    return std::any_of(lines.begin(), lines.end(),
                       [](const Check_Line& l) { return l.kind == Check_Kind::Failed; });
}

// Counts only Warning lines; failures and Absent lines are not included.
int Configuration_Check::Warnings() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const Check_Line& l) { return l.kind == Check_Kind::Warning; }));
}

Configuration_Check Check_Configuration(const App_State& state) {
    const Language_Table& lang = state.Lang;
    Configuration_Check check;
    Check_Lines report(check, lang);

    const QString par_gen = QStringLiteral("ParGen.xml");
    // The values start from the defaults before the file is loaded into them.
    Par_Gen_Values values = Par_Gen_Defaults();
    const Par_Gen_Read par_gen_read = Load_Par_Gen_File(state.ParGen_File, values);
    if (par_gen_read.unusable)
        report.Fail(par_gen, Par_Gen_Unusable_Message(lang, state.ParGen_File, *par_gen_read.unusable));
    else
        report.Verdict(par_gen, Check_Par_Gen(values, lang), par_gen_read.exists);
    // The stored data rate is read from the file on its own, and it feeds both the parameter
    // warnings and the payload and airtime warnings below.
    const std::optional<QString> stored_data_rate = Stored_Data_Rate(state.ParGen_File);
    if (!par_gen_read.unusable) {
        for (const QString& warning : Par_Gen_Warnings(values, stored_data_rate, lang))
            report.Warn(par_gen, warning);
    }

    const QString lora = QStringLiteral("LoRaWAN_SetAccess.xml");
    // The access limits come from ParGen.xml, and their FPortFixed value decides the rows that the
    // access document is read into.
    const LoRa_Access_Limits limits = Read_LoRa_Access_Limits(state.ParGen_File);
    LoRa_Access_Rules rules;
    const Rule_Document_Load lora_load =
        Read_LoRaWAN_Set_Access(state.LoRaWAN_Access_File, LoRa_Data_Rows(limits.FPortFixed), rules);
    if (report.Usable(lora, lora_load)) {
        report.Verdict(lora, Check_LoRa_Access(rules, limits, lang), lora_load.exists);
        // Payload and airtime warnings need the general values, so they are skipped when
        // ParGen.xml is unusable, even though the access rules were checked.
        if (!par_gen_read.unusable) {
            std::vector<Uplink_Size> uplinks;
            // Only enabled uplink rules are sized against the band's regional payload, each one
            // paired with its row and byte count.
            for (const Uplink_Rule& rule : Enabled_Uplink_Rules(rules))
                uplinks.push_back({rule.row, rule.num_byte});
            for (const Payload_Advice& a : Find_Payload_Advice(values, stored_data_rate, uplinks))
                report.Warn(lora, Payload_Advice_Text(a, values.RF_Band_Text(), lang));
            for (const QString& warning : Airtime_Warnings(values, stored_data_rate, rules, lang))
                report.Warn(lora, warning);
        }
    }

    const QString receive = QStringLiteral("CAN_Rec_Frames.xml");
    // One set of rows is used for the receive frames and then for the transmit frames, after the
    // receive verdict has been recorded.
    Rule_Rows rows;
    const Rule_Document_Load rec_load = Read_CAN_Rec_Frames(state.CAN_Rec_File, rows);
    if (report.Usable(receive, rec_load))
        report.Verdict(receive, Check_CAN_Receive(rows, lang), rec_load.exists);

    const QString transmit = QStringLiteral("CAN_Send_Frames.xml");
    const Rule_Document_Load send_load = Read_CAN_Send_Frames(state.CAN_Send_File, rows);
    if (report.Usable(transmit, send_load))
        report.Verdict(transmit, Check_CAN_Transmit(rows, lang), send_load.exists);

    // The payload check reads the general parameters and the rules only.
    Configuration_Documents payload_documents;
    Load_Configuration_Document(state.ParGen_File, payload_documents.par_gen);
    Load_Configuration_Document(state.LoRaWAN_Access_File, payload_documents.lorawan_access);
    // A passing payload check is recorded as Passed under the name "payload check", never as
    // Absent.
    if (const Status checked = Check_Config_LoraWAN(payload_documents); checked)
        report.Pass(QStringLiteral("payload check"));
    else
        report.Fail(QStringLiteral("payload check"), lang.Message(checked.Failure()));
    // Lines come back in the order they were added: ParGen.xml with its warnings, the access
    // document with its warnings, the receive frames, the transmit frames, then the payload check.
    return check;
}

} // namespace sw
