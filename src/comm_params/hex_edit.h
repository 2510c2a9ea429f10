#pragma once
// An edit for hexadecimal keys and addresses: typing is limited to hexadecimal
// digits, the space and control keys, and to a maximum number of characters;
// typed and pasted letters show in upper case. Text put in by the program
// (loaded from ParGen.xml) is shown and given back as it stands. What typing
// or pasting leaves out is signalled, for the window to tell.
#include <QLineEdit>

namespace sw {

class Hex_Edit : public QLineEdit {
    Q_OBJECT
  public:
    explicit Hex_Edit(int max_chars, QWidget* parent = nullptr);

    // The limit applies to typing and pasting only: a longer text put in by the
    // program is kept whole.

    // True for the characters the key filter lets through: "0" to "9", "A" to
    // "F", "a" to "f" and every character with a code of 32 or less.
    static bool Accepts_Key(QChar c);

    // Inserts the hexadecimal digits and spaces of the clipboard, as many as fit.
    void Paste_Limited();

    int Max_Chars() const { return max_chars_; }

  signals:
    // A typed or pasted character was left out: `c`, which the filter does not
    // let through; or, with `full`, none at all because the edit was full.
    void Refused(QChar c, bool full);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    int Room() const { return max_chars_ - static_cast<int>(text().size() - selectedText().size()); }

    int max_chars_;
};

} // namespace sw
