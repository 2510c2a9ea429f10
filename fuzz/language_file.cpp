// The language-file decoder and line grammar: any bytes give a full table,
// and a table written back as a language file reads to the same table.
#include "fuzz_support.h"
#include "lang/language_table.h"

using namespace sw;

namespace {

const QChar Pilcrow = QChar(0x00B6);

// Every entry that differs from the defaults as one line of a UTF-16 language
// file (which holds any text, lone surrogates included), its text between
// pilcrows so that blanks at its ends are kept.
QByteArray As_Language_File(const Language_Table& table, const Language_Table& defaults) {
    QString out;
    auto line = [&](int n) {
        if (table.Text(n) == defaults.Text(n)) return;
        out += QStringLiteral("STR%1=").arg(n) + Pilcrow + table.Text(n) + Pilcrow + QStringLiteral("\r\n");
    };
    for (int n = 0; n < Language_Table::Entry_Count; ++n)
        line(n);
    for (int n = 0; n < Added_Text_Count(); ++n)
        line(Language_Table::Added_First + n);
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : out) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = Decode_Language_File(fuzz::Bytes(data, size));
    // A copy of the filled defaults, as Set_Default_Lang makes, only quicker.
    Language_Table table = Default_Language_Table();
    table.Apply_Lines(text);
    FUZZ_CHECK(table.Size() == Language_Table::Entry_Count, QString::number(table.Size()));

    // A text read from a file is one line, and the pilcrows that guard its
    // blanks are not part of it.
    for (int n = 0; n < Language_Table::Entry_Count; ++n) {
        const QString t = table.Text(n);
        if (t == Default_Language_Table().Text(n)) continue;
        FUZZ_CHECK(!t.contains(u'\n') && !t.contains(u'\r') && !t.contains(Pilcrow), t);
    }

    Language_Table again = Default_Language_Table();
    again.Apply_Lines(Decode_Language_File(As_Language_File(table, Default_Language_Table())));
    for (int n = 0; n < Language_Table::Entry_Count; ++n)
        FUZZ_CHECK(again.Text(n) == table.Text(n), QStringLiteral("entry %1: ").arg(n) + table.Text(n));
    for (int n = 0; n < Added_Text_Count(); ++n) {
        const int e = Language_Table::Added_First + n;
        FUZZ_CHECK(again.Text(e) == table.Text(e), QStringLiteral("entry %1: ").arg(e) + table.Text(e));
    }

    // A message made from any entry and values never reads past its values.
    const Error error{Language_Table::Added_First, {text.left(8), QStringLiteral("%1")}, {}};
    (void)table.Message(error);
    return 0;
}
