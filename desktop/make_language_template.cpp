// Writes the English language file: every entry with its English default, as a
// translator's starting point (installed as share/sw52l07/English.lng).
// Usage: sw52l07_language_template OUTPUT
#include "common/atomic_file.h"
#include "lang/language_table.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace {

// One entry; the pilcrows keep blanks at either end of the text.
void Append_Entry(QByteArray& out, int n, const QString& text) {
    if (text == QLatin1String(" ")) return; // a position no window uses
    out += "STR" + QByteArray::number(n) + " = \xC2\xB6" + text.toUtf8() + "\xC2\xB6\r\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sw52l07_language_template OUTPUT\n", stderr);
        return 2;
    }
    QByteArray out = "\xEF\xBB\xBF"
                     "SW52L07 configurator: English texts. To translate, copy this file into the\r\n"
                     "workspace's LANGUAGE folder as <Language>.lng and change the texts between the\r\n"
                     "pilcrows; only lines beginning with STR are read.\r\n\r\n";
    for (int n = 0; n < sw::Language_Table::Entry_Count; ++n)
        Append_Entry(out, n, sw::Default_Text(n));
    for (int n = 0; n < sw::Added_Text_Count(); ++n)
        Append_Entry(out, sw::Language_Table::Added_First + n,
                     sw::Added_Default_Text(sw::Language_Table::Added_First + n));
    const sw::Status written = sw::Write_File_Atomic(QString::fromLocal8Bit(argv[1]), out);
    if (!written) {
        std::fprintf(stderr, "sw52l07_language_template: %s\n",
                     sw::Default_Language_Table().Message(written.Failure()).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
