/*
 * Fills and reads the indexed table of user-interface texts. Load_Language first resets the table
 * to its English defaults, then overlays the named ".lng" file and falls back to "English.lng"
 * when that file is absent or refused. Load_Lang_File reads the file within a size limit,
 * Decode_Language_File picks its encoding, and Apply_Lines overwrites only the entries its
 * "STRn=value" lines name. Message turns a failure into text from this table, and
 * Default_Language_Table is a defaults-only table built once.
 */
#include "lang/language_table.h"
#include "common/file_name.h"
#include "common/input_limits.h"
#include "common/int_text.h"
#include "common/read_file.h"
#include "common/text_decoding.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace sw {

namespace {

constexpr QChar Pilcrow = QChar(0x00B6);

// The entry number between "STR" and "=": decimal digits with blanks around,
// naming an entry of the table or an added entry. Only codes 0 to 32 count as
// blanks here; a no-break space does not.
int Entry_Number(const QString& text, int added_count) {
    // Example: " 12 " gives 12, and with three added entries "10002" gives 10002 while "10003"
    // gives -1, as do an empty text, "1a" and any number from 6300 to 9999.
    const QString t = Trim_Ctl(text);
    if (t.isEmpty()) return -1;
    int n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c.unicode() - u'0');
        // Stopping as soon as the running value passes Added_Last keeps a long run of digits from
        // overflowing int.
        if (n > Language_Table::Added_Last) return -1;
    }
    if (n < Language_Table::Entry_Count) return n;
    if (n >= Language_Table::Added_First && n < Language_Table::Added_First + added_count) return n;
    return -1;
}

} // namespace

QString Decode_Language_File(const QByteArray& bytes) {
    // The byte-order mark is cut off before decoding, so it never becomes the first character of
    // the text.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return Decode_Unmarked_Text(bytes);
}

void Language_Table::Set_Default_Lang() {
    texts_.clear();
    texts_.reserve(Entry_Count);
    for (int n = 0; n < Entry_Count; ++n)
        texts_.append(Default_Text(n));
    added_.clear();
    const int added = Added_Text_Count();
    added_.reserve(added);
    for (int n = 0; n < added; ++n)
        added_.append(Added_Default_Text(Added_First + n));
}

void Language_Table::Apply_Lines(const QString& content) {
    // A table not yet filled gets its defaults first, so every entry number that Entry_Number
    // accepts indexes an existing slot.
    if (texts_.size() != Entry_Count) Set_Default_Lang();
    QString normalised = content;
    // CRLF becomes one LF before any lone CR is replaced, so Windows, Unix and old Mac line
    // endings each give one line per text line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    const QStringList lines = normalised.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = Trim_Ctl(raw);
        if (!line.startsWith(QStringLiteral("STR"))) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // The text between "STR" and the first "=" names the entry, so "STR 12 = Open /#/ menu"
        // sets entry 12 to "Open".
        const int n = Entry_Number(line.mid(3, eq - 3), static_cast<int>(added_.size()));
        if (n < 0) continue;
        QString value = Trim_Ctl(line.mid(eq + 1));
        // An empty value, or one that is only a remark, leaves the current text, so a file that
        // omits an entry keeps its default.
        if (value.isEmpty()) continue;
        const qsizetype remark = value.indexOf(QStringLiteral("/#/"));
        if (remark >= 0) {
            value = Trim_Ctl(value.left(remark));
            if (value.isEmpty()) continue;
        }
        // Pilcrows let a value keep its outer blanks: "¶ Open ¶x" gives " Open ", and everything
        // after the second pilcrow is dropped.
        if (value.startsWith(Pilcrow)) value.remove(0, 1);
        const qsizetype end = value.indexOf(Pilcrow);
        if (end >= 0) value.truncate(end);
        if (n < Entry_Count)
            texts_[n] = value;
        else
            added_[n - Added_First] = value;
    }
}

QString Language_Table::Message(const Error& error) const {
    // Before the first fill an added entry still has its English default, so
    // that no failure can come out as an empty text.
    const QString pattern =
        added_.isEmpty() && error.entry >= Added_First ? Added_Default_Text(error.entry) : Text(error.entry);
    // The values are the failure's own arguments followed by the messages of its causes, built
    // recursively, so with arguments ["a"] and one cause reading "b", the pattern "%1 (%2)" gives
    // "a (b)".
    QStringList values = error.args;
    for (const Error& cause : error.causes)
        values.append(Message(cause));
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Only %1 to %9 are placeholders, and one with no matching value, such as %3 when there
        // are two values, is copied as it stands.
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
            const qsizetype k = pattern[i + 1].unicode() - u'1';
            if (k < values.size()) {
                out += values[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Status Language_Table::Load_Lang_File(const QString& path) {
    const Result<QByteArray> bytes = Read_File_Bounded(path, Max_Language_File_Bytes);
    if (!bytes) return bytes.To_Status();
    Apply_Lines(Decode_Language_File(bytes.Value()));
    return {};
}

Status Load_Language(Language_Table& table, const QString& language_dir, QString& language_name) {
    table.Set_Default_Lang();
    const QDir dir(language_dir);
    Status refused;
    const QString file = dir.filePath(language_name + QStringLiteral(".lng"));
    // The status stays at its default when the named file is not tried, and a failure to load it
    // is kept so it can be reported after the fallback.
    if (Is_Plain_File_Name(language_name) && QFileInfo(file).isFile()) {
        refused = table.Load_Lang_File(file);
        if (refused) return {};
    }
    // The name becomes "English" even when no English.lng exists, and the table then keeps its
    // built-in defaults.
    language_name = QStringLiteral("English");
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    // English.lng is not read a second time when it is the file that just failed, and a failure
    // while reading it here is returned at once.
    if (file != english && QFileInfo(english).isFile()) {
        if (Status loaded = table.Load_Lang_File(english); !loaded) return loaded;
    }
    return refused;
}

const Language_Table& Default_Language_Table() {
    // The function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const Language_Table table = [] {
        Language_Table t;
        t.Set_Default_Lang();
        return t;
    }();
    return table;
}

} // namespace sw
