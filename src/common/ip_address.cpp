#include "common/ip_address.h"
#include "common/int_text.h"

namespace sw {

bool Split_IP_Address(const QString& text, std::array<QString, 4>& parts) {
    QString s = Trim_Ctl(text);
    std::array<QString, 4> found;
    for (int k = 0; k < 3; ++k) {
        const qsizetype dot = s.indexOf(u'.');
        if (dot < 0) return false;
        found[k] = Trim_Ctl(s.left(dot));
        s = Trim_Ctl(s.mid(dot + 1));
    }
    found[3] = s;
    parts = found;
    bool ok = true;
    for (const QString& p : parts) {
        const std::int32_t v = Str_To_Int_Def(p, 1000);
        if (v < 0 || v > 255) ok = false;
    }
    return ok;
}

} // namespace sw
