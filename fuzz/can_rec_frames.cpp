// The CAN_Rec_Frames.xml reader: any document gives rows or a failure with
// reset rows; the document the editor writes reads back to the same rules.
#include "fuzz_support.h"
#include "lang/language_table.h"
#include "rule_documents.h"
#include "rules/can_rec_document.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::Write_File(QStringLiteral("CAN_Rec_Frames.xml"), fuzz::Bytes(data, size));
    Rule_Rows rows;
    const Rule_Document_Load load = Read_CAN_Rec_Frames(path, rows);
    if (load.failure) {
        static const Rule_Rows reset = New_CAN_Receive_Rows();
        FUZZ_CHECK(rows == reset, fuzz::Failure_Text(load));
        return 0;
    }
    (void)Check_CAN_Receive(rows, Default_Language_Table());

    const QByteArray written = CAN_Rec_Frames_Bytes(rows);
    Rule_Rows back;
    const Rule_Document_Load again =
        Read_CAN_Rec_Frames(fuzz::Write_File(QStringLiteral("again.xml"), written), back);
    FUZZ_CHECK(!again.failure && again.Dropped_Count() == 0,
               fuzz::Failure_Text(again) + u'\n' + QString::fromUtf8(written));
    FUZZ_CHECK(back == fuzz::Saved_Rules(rows), QString::fromUtf8(written));
    FUZZ_CHECK(CAN_Rec_Frames_Bytes(back) == written, QString::fromUtf8(written));
    return 0;
}
