#pragma once
#include <QString>
#include <QStringList>

namespace sw {

// English default of entry n (0 to 6299); " " for positions no window uses.
QString Default_Text(int n);

// The indexed table of user-interface texts: exactly 6300 entries once filled.
class Language_Table {
public:
    static constexpr int Entry_Count = 6300;

    // Clears the table and appends the 6300 default texts in entry order.
    void Set_Default_Lang();

    // Applies one language file over the current table. Returns false when the
    // file cannot be read (the table is then unchanged).
    bool Load_Lang_File(const QString& path);

    // Applies the lines of an already decoded language file.
    void Apply_Lines(const QString& content);

    // Text of entry n; an empty text outside 0 to 6299 or before the first fill.
    QString Text(int n) const { return n >= 0 && n < texts_.size() ? texts_[n] : QString(); }
    QString operator[](int n) const { return Text(n); }
    int Size() const { return static_cast<int>(texts_.size()); }

private:
    QStringList texts_;
};

// Decodes a language file: a byte-order mark selects UTF-8 or UTF-16 (either
// byte order); without one the bytes are Windows-1252.
QString Decode_Language_File(const QByteArray& bytes);

// Fills `table` for `language_name` from `language_dir`: defaults first, then
// "<name>.lng" when it exists; otherwise `language_name` becomes "English" and
// "English.lng" applies when present.
void Load_Language(Language_Table& table, const QString& language_dir, QString& language_name);

} // namespace sw
