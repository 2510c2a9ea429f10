// The DBC reader: any input gives a database or one refusal naming a line;
// every signal of a database it gives lies within its message's bytes, decodes
// from a frame of the message's length, and every importable message becomes
// a frame row that the receive table's checks accept.
#include "dbc/dbc_database.h"
#include "fuzz_support.h"
#include "lang/language_table.h"
#include "rules/can_rec_document.h"
#include "rules/dbc_import.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Result<Dbc_Database> read = Parse_Dbc(fuzz::Bytes(data, size), QStringLiteral("fuzz.dbc"));
    if (!read) {
        FUZZ_CHECK(read.Failure().entry == Dbc_Entry::Line, QString::number(read.Failure().entry));
        return 0;
    }
    const Dbc_Database& db = read.Value();
    Dbc_Import_Choice choice;
    for (int i = 0; i < static_cast<int>(db.messages.size()); ++i) {
        const Dbc_Message& m = db.messages[static_cast<std::size_t>(i)];
        FUZZ_CHECK(m.id <= (m.extended ? 0x1FFFFFFFu : 0x7FFu), m.name);
        const QByteArray frame(m.length, '\xA5');
        for (const Dbc_Signal& s : m.signal_list) {
            int bits = 0;
            for (const Dbc_Byte_Bits& b : Signal_Bytes(s)) {
                FUZZ_CHECK(b.byte >= 0 && b.byte < m.length, s.name);
                FUZZ_CHECK(b.first_bit <= b.last_bit && b.signal_low <= b.signal_high, s.name);
                bits += b.last_bit - b.first_bit + 1;
            }
            FUZZ_CHECK(bits == s.length, s.name);
            FUZZ_CHECK(Decode_Physical(s, frame).Ok(), s.name);
        }
        if (Dbc_Importable(m) && choice.messages.size() < 100) choice.messages.push_back(i);
    }
    if (choice.messages.empty()) return 0;
    const Result<Dbc_Import_Plan> plan =
        Plan_Dbc_Import(CAN_Receive_Table(), New_CAN_Receive_Rows(), db, choice);
    FUZZ_CHECK(plan.Ok(), QString::number(plan.Ok() ? 0 : plan.Failure().entry));
    static const Language_Table lang = [] {
        Language_Table t;
        t.Set_Default_Lang();
        return t;
    }();
    FUZZ_CHECK(!Check_CAN_Receive(plan.Value().rows, lang), *Check_CAN_Receive(plan.Value().rows, lang));
    return 0;
}
