/*
 * Small text helpers for the CAN log and replay readers; each function stands alone and keeps no
 * state between calls.
 */
#include "replay/log_text.h"

namespace sw {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The sign is built apart and the magnitude formatted, so -1500000 gives "-1.500000" and 250 gives
// "0.000250", with the fraction padded to six digits.
QString Replay_Time_Text(std::int64_t us) {
    const QString sign = us < 0 ? QStringLiteral("-") : QString();
    const std::int64_t a = us < 0 ? -us : us;
    return sign + QStringLiteral("%1.%2").arg(a / 1000000).arg(a % 1000000, 6, 10, QLatin1Char('0'));
}

// At most 12 whole digits keeps whole * 1000000 inside int64. The fraction is scaled up to six
// digits: "12.5" gives whole 12 and micro 5, which becomes 500000, so us is 12500000. ".5" (no
// whole digits) and "12." (no fraction) fail.
bool Parse_Seconds(std::string_view t, std::int64_t& us) {
    if (t.empty() || t.size() > 20) return false;
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < t.size() && t[i] != '.'; ++i) {
        if (t[i] < '0' || t[i] > '9' || i >= 12) return false;
        whole = whole * 10 + (t[i] - '0');
    }
    if (i == 0) return false;
    std::int64_t micro = 0;
    int digits = 0;
    if (i < t.size()) {
        for (++i; i < t.size(); ++i, ++digits) {
            if (t[i] < '0' || t[i] > '9' || digits >= 6) return false;
            micro = micro * 10 + (t[i] - '0');
        }
        if (digits == 0) return false;
    }
    for (; digits < 6; ++digits)
        micro *= 10;
    us = whole * 1000000 + micro;
    return true;
}

} // namespace sw
