// The LoRaWAN_SetAccess.xml reader: any document gives both grids or a
// failure with reset grids; the document the editor writes reads back to the
// same rules. The first byte picks the port mode (the grids' row count).
#include "fuzz_support.h"
#include "lang/language_table.h"
#include "rule_documents.h"
#include "rules/lora_access_checks.h"
#include "rules/lora_access_document.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool fport_fixed = (data[0] & 1) != 0;
    const int data_rows = LoRa_Data_Rows(fport_fixed);
    const QString path =
        fuzz::Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"), fuzz::Bytes(data + 1, size - 1));
    LoRa_Access_Rules rules;
    const Rule_Document_Load load = Read_LoRaWAN_Set_Access(path, data_rows, rules);
    if (load.failure) {
        FUZZ_CHECK(rules == New_LoRa_Access_Rules(data_rows), fuzz::Failure_Text(load));
        return 0;
    }
    (void)Check_LoRa_Access(rules, data[0] >> 1, !fport_fixed, Default_Language_Table());

    const QByteArray written = LoRaWAN_Set_Access_Bytes(rules);
    LoRa_Access_Rules back;
    const Rule_Document_Load again =
        Read_LoRaWAN_Set_Access(fuzz::Write_File(QStringLiteral("again.xml"), written), data_rows, back);
    FUZZ_CHECK(!again.failure && again.Dropped_Count() == 0,
               fuzz::Failure_Text(again) + u'\n' + QString::fromUtf8(written));
    FUZZ_CHECK(back.uplink == fuzz::Saved_Rules(rules.uplink), QString::fromUtf8(written));
    FUZZ_CHECK(back.downlink == fuzz::Saved_Rules(rules.downlink), QString::fromUtf8(written));
    FUZZ_CHECK(LoRaWAN_Set_Access_Bytes(back) == written, QString::fromUtf8(written));
    return 0;
}
