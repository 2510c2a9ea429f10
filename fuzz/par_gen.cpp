// The ParGen.xml reader: any document gives values, and the document the
// editor writes for them reads back to the same values, byte for byte.
#include "comm_params/par_gen_document.h"
#include "fuzz_support.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Par_Gen_Values values = Par_Gen_Defaults();
    if (!Load_Par_Gen_Text(fuzz::Bytes(data, size), values).applied) return 0;

    const QByteArray written = Par_Gen_Bytes(values);
    Par_Gen_Values back = Par_Gen_Defaults();
    const Par_Gen_Read read = Load_Par_Gen_Text(written, back);
    FUZZ_CHECK(read.applied && !read.unusable, QString::fromUtf8(written));
    FUZZ_CHECK(back == values, QString::fromUtf8(written));
    FUZZ_CHECK(Par_Gen_Bytes(back) == written, QString::fromUtf8(written));
    return 0;
}
