/*
 * Cuts a dotted IPv4 text at its first three dots into trimmed parts, checks that each lies from 0
 * to 255, and joins parts back with dots.
 */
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
    // Later dots stay here: "1.2.3.4.5" leaves "4.5", which is not a whole number.
    found[3] = s;
    parts = found;
    bool ok = true;
    for (const QString& p : parts) {
        // The fallback of 1000 lies out of range, so an empty or non-numeric part fails.
        const std::int32_t v = Str_To_Int_Def(p, 1000);
        if (v < 0 || v > 255) ok = false;
    }
    return ok;
}

QString Join_IP_Address(const std::array<QString, 4>& parts) {
    return parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' + parts[3];
}

std::optional<QString> Normal_IP_Address(const QString& text) {
    std::array<QString, 4> parts;
    if (!Split_IP_Address(text, parts)) return std::nullopt;
    return Join_IP_Address(parts);
}

} // namespace sw
