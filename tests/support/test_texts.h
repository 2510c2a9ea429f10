#pragma once
// Language files whose texts name their own entry ("E18" for entry 18), so a
// test can tell which entry a caption, hint or message came from.
#include "lang/language_table.h"
#include "support/temp_workspace.h"

#include <QString>

namespace sw::test {

// The program's own English texts, made once.
inline const Language_Table& English() {
    static const Language_Table lang = [] {
        Language_Table t;
        t.Set_Default_Lang();
        return t;
    }();
    return lang;
}

inline QByteArray Marker_Language(const QString& tag, int first, int last) {
    QByteArray lines = "[Marker language]\r\n";
    for (int n = first; n <= last; ++n)
        lines += "STR" + QByteArray::number(n) + " = " + tag.toLatin1() + QByteArray::number(n) + "\r\n";
    return lines;
}

// Writes LANGUAGE/<language>.lng with the marker texts "<tag><n>" for the
// entries of the launcher, the configuration dialogs and the options dialog.
inline void Write_Marker_Language(const Temp_Workspace& ws, const QString& language, const QString& tag) {
    ws.Write(QStringLiteral("LANGUAGE/") + language + QStringLiteral(".lng"), Marker_Language(tag, 0, 399));
}

} // namespace sw::test
