// The CSV importer of the rule tables: any input gives rows or one refusal;
// the file exported for imported rows imports back to the same rows and
// exports to the same bytes; and the rows go through their document and back
// unchanged: the document written for them reads back to the rules it was
// written from (the list to its first row without a key), so nothing an
// import takes is cut, mangled or refused once written. The first byte picks
// the table and the port mode.
#include "rules/rule_csv.h"
#include "fuzz_support.h"
#include "rules/can_rec_document.h"
#include "rules/can_send_document.h"
#include "rules/lora_access_document.h"

using namespace sw;

namespace {

// The rows as saving keeps them: the rule list, every row after it reset to
// what a document that does not hold it gives.
Rule_Rows Saved_Part(const Rule_Rows& rows, const Rule_Rows& reset) {
    Rule_Rows saved = reset;
    for (int r = 1; r <= Rule_List_End(rows); ++r)
        saved.Set_Row_Texts(r, rows.Row_Texts(r));
    return saved;
}

// The rows of `table` written to their document and read back.
Rule_Rows Through_Document(Rule_Table table, bool fport_fixed, const Rule_Rows& rows) {
    const int count = rows.Row_Count();
    Rule_Rows back;
    switch (table) {
    case Rule_Table::Uplink:
    case Rule_Table::Downlink: {
        LoRa_Access_Rules rules = New_LoRa_Access_Rules(count);
        (table == Rule_Table::Uplink ? rules.uplink : rules.downlink) = rows;
        const QString path =
            fuzz::Write_File(QStringLiteral("LoRaWAN_SetAccess.xml"), LoRaWAN_Set_Access_Bytes(rules));
        LoRa_Access_Rules read;
        const Rule_Document_Load load = Read_LoRaWAN_Set_Access(path, LoRa_Data_Rows(fport_fixed), read);
        FUZZ_CHECK(!load.failure, QString::fromUtf8(LoRaWAN_Set_Access_Bytes(rules)));
        back = table == Rule_Table::Uplink ? read.uplink : read.downlink;
        break;
    }
    case Rule_Table::Receive: {
        const QString path =
            fuzz::Write_File(QStringLiteral("CAN_Rec_Frames.xml"), CAN_Rec_Frames_Bytes(rows));
        const Rule_Document_Load load = Read_CAN_Rec_Frames(path, back);
        FUZZ_CHECK(!load.failure, QString::fromUtf8(CAN_Rec_Frames_Bytes(rows)));
        break;
    }
    case Rule_Table::Transmit: {
        const QString path =
            fuzz::Write_File(QStringLiteral("CAN_Send_Frames.xml"), CAN_Send_Frames_Bytes(rows));
        const Rule_Document_Load load = Read_CAN_Send_Frames(path, back);
        FUZZ_CHECK(!load.failure, QString::fromUtf8(CAN_Send_Frames_Bytes(rows)));
        break;
    }
    }
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto table = static_cast<Rule_Table>(data[0] & 3);
    const bool fport_fixed = (data[0] & 4) != 0;
    const int rows = Rule_Table_Rows(table, fport_fixed);
    const Csv_Table csv = Rule_Csv_Table(table);

    const Result<Rule_Rows> imported = Import_Rule_Csv(csv, fuzz::Bytes(data + 1, size - 1), rows);
    if (!imported) return 0;
    FUZZ_CHECK(imported.Value().Row_Count() == rows, QString::number(imported.Value().Row_Count()));

    const QByteArray exported = Export_Rule_Csv(csv, imported.Value());
    const Result<Rule_Rows> again = Import_Rule_Csv(csv, exported, rows);
    FUZZ_CHECK(again.Ok(), QString::fromUtf8(exported));
    FUZZ_CHECK(Export_Rule_Csv(csv, again.Value()) == exported, QString::fromUtf8(exported));

    // CSV -> rows -> document -> rows -> CSV.
    const Rule_Rows read_back = Through_Document(table, fport_fixed, imported.Value());
    FUZZ_CHECK(read_back.Row_Count() == rows, QString::number(read_back.Row_Count()));
    const Rule_Rows expected =
        Saved_Part(imported.Value(), Through_Document(table, fport_fixed, Rule_Rows(*csv.columns, rows)));
    FUZZ_CHECK(Export_Rule_Csv(csv, read_back) == Export_Rule_Csv(csv, expected),
               QString::fromUtf8(Export_Rule_Csv(csv, expected)) + QStringLiteral("\n---\n") +
                   QString::fromUtf8(Export_Rule_Csv(csv, read_back)));
    return 0;
}
