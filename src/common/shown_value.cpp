/*
 * Copies a value for messages, writing C0 controls, DEL and C1 controls as \xNN, until the output
 * reaches 80 characters.
 */
#include "common/shown_value.h"

namespace sw {

QString Shown_Value(const QString& value) {
    constexpr qsizetype Most = 80;
    QString shown;
    qsizetype i = 0;
    // The limit counts output, and an escape adds four characters, so the output may reach 83.
    for (; i < value.size() && shown.size() < Most; ++i) {
        const char16_t c = value[i].unicode();
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0'));
        else
            shown += value[i];
    }
    if (i < value.size()) shown += QChar(0x2026); // "…": cut short
    return shown;
}

} // namespace sw
