#pragma once
#include "common/error.h"

#include <QString>
#include <QStringList>

namespace sw {

// English default of entry n (0 to 6299); " " for positions no window uses.
QString Default_Text(int n);

// English default of added entry n (10000 up); " " for unused positions.
QString Added_Default_Text(int n);
// Number of added entries: from 10000 to the highest one with a default.
int Added_Text_Count();

// The indexed table of user-interface texts: exactly 6300 entries once filled,
// followed by the added texts (entries from 10000 up) that this program shows
// beyond them.
class Language_Table {
  public:
    static constexpr int Entry_Count = 6300;
    static constexpr int Added_First = 10000;
    static constexpr int Added_Last = 11999;

    // Clears the table and appends the 6300 default texts in entry order; the
    // added texts get their defaults too.
    void Set_Default_Lang();

    // Applies one language file over the current table. A file that cannot be
    // read, or is larger than Max_Language_File_Bytes, leaves the table
    // unchanged and gives the reason.
    Status Load_Lang_File(const QString& path);

    // Applies the lines of an already decoded language file.
    void Apply_Lines(const QString& content);

    // Text of entry n (0 to 6299, or an added entry); an empty text for any
    // other number or before the first fill.
    QString Text(int n) const {
        if (n >= 0 && n < texts_.size()) return texts_[n];
        const int a = n - Added_First;
        return a >= 0 && a < added_.size() ? added_[a] : QString();
    }
    QString operator[](int n) const { return Text(n); }
    // The text of a failure: its entry with %1, %2 ... replaced by its values in
    // one pass, so a value that itself holds "%1" stays as it is.
    QString Message(const Error& error) const;
    // Entries of the 6300-entry table (the added texts are not counted).
    int Size() const { return static_cast<int>(texts_.size()); }

  private:
    QStringList texts_;
    QStringList added_;
};

// Decodes a language file: a byte-order mark selects UTF-8 or UTF-16 (either
// byte order); without one, bytes that are valid UTF-8 holding non-ASCII text
// are UTF-8 and any others Windows-1252.
QString Decode_Language_File(const QByteArray& bytes);

// Fills `table` for `language_name` from `language_dir`: defaults first, then
// "<name>.lng" when it exists; otherwise `language_name` becomes "English" and
// "English.lng" applies when present. A name that is not a plain file name
// (empty, ".", "..", or holding a path separator) counts as missing, so a
// hand-edited settings file cannot load a file from another folder. A language
// file that cannot be read or is too large is refused as missing, and the
// failure says why.
Status Load_Language(Language_Table& table, const QString& language_dir, QString& language_name);

// The table filled with the English defaults, built once. Only for code that
// must turn a failure into text before it can hand the failure to a window.
const Language_Table& Default_Language_Table();

} // namespace sw
