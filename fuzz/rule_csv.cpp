// The CSV importer of the rule tables: any input gives rows or one refusal,
// and the file exported for imported rows imports back to the same rows and
// exports to the same bytes. The first byte picks the table and the port mode.
#include "rules/rule_csv.h"
#include "fuzz_support.h"

using namespace sw;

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
    return 0;
}
