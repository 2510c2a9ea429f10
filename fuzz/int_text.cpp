// The whole-number parser: any text, and what it accepts prints back to the
// same value in decimal and in hexadecimal.
#include "common/int_text.h"
#include "fuzz_support.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));

    const std::optional<std::int32_t> v = Parse_Whole_Number(text);
    FUZZ_CHECK(Str_To_Int_Def(text, 7) == (v ? *v : 7), text);
    FUZZ_CHECK(Str_To_Int_Def(text, -7) == (v ? *v : -7), text);
    if (v) {
        FUZZ_CHECK(Parse_Whole_Number(QString::number(*v)) == v, text);
        const QString hex = QStringLiteral("$") + QString::number(static_cast<std::uint32_t>(*v), 16);
        FUZZ_CHECK(Parse_Whole_Number(hex) == v, text + u' ' + hex);
        FUZZ_CHECK(Parse_Whole_Number(QStringLiteral("  ") + QString::number(*v)) == v, text);
    }

    const std::optional<std::int64_t> w = Parse_Whole_Number_64(text);
    // Whatever fits 32 bits also fits 64 bits.
    FUZZ_CHECK(!v || w, text);
    if (w) {
        FUZZ_CHECK(Parse_Whole_Number_64(QString::number(*w)) == w, text);
        const QString hex = QStringLiteral("0x") + QString::number(static_cast<std::uint64_t>(*w), 16);
        FUZZ_CHECK(Parse_Whole_Number_64(hex) == w, text + u' ' + hex);
    }

    const QString trimmed = Trim_Ctl(text);
    FUZZ_CHECK(Trim_Ctl(trimmed) == trimmed, text);
    return 0;
}
