// The IPv4 splitter: any text; an accepted address has four parts from 0 to
// 255 that join and split again to the same parts.
#include "common/ip_address.h"
#include "common/int_text.h"
#include "fuzz_support.h"

using namespace sw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    std::array<QString, 4> parts;
    if (!Split_IP_Address(text, parts)) return 0;

    for (const QString& p : parts) {
        const std::int32_t v = Str_To_Int_Def(p, 1000);
        FUZZ_CHECK(v >= 0 && v <= 255, text);
        FUZZ_CHECK(Trim_Ctl(p) == p && !p.contains(u'.'), text);
    }
    std::array<QString, 4> again;
    FUZZ_CHECK(Split_IP_Address(parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' + parts[3], again), text);
    FUZZ_CHECK(again == parts, text);
    return 0;
}
