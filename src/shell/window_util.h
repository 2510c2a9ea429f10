#pragma once
// Small helpers shared by the windows: placement on the screen, title styles, clickable
// widgets, the question before a document changed by another program is
// overwritten.
#include "common/file_snapshot.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace sw {

struct App_State;
class Messages;

// The largest size `window` may take with its frame inside the available area
// of its screen (the screen without panels and docks). Where the window system
// has not told the frame yet, room for a title bar and borders is assumed.
QSize Screen_Room(const QWidget* window);

// Where every window opens: inside `area`, shrunk where it is larger (not
// below its minimum size) and centred in it; a window that cannot shrink
// enough keeps its title bar and its left edge in view.
void Place_Within(QWidget* window, const QRect& area);
// Place_Within the available area of the window's screen. Every top-level
// window runs it at each showing.
void Place_On_Screen(QWidget* window);

// Moves the controls of `window`, placed at fixed positions over its fixed
// size, onto a page of that size that scrolls inside the window. The window
// then opens at the page's size and grows no larger, but can shrink: on a
// screen that cannot hold it, scroll bars reach what it does not show. The
// page is returned; it is the controls' parent from then on.
QWidget* Make_Scrollable(QWidget* window);

// The large grey model code at the top left of every window (`L_SW_Code`).
void Style_Code_Title(QLabel* label);

// Bold grey type, as used by `L_SW_Desc` and the launcher's step headings.
void Style_Bold_Grey(QLabel* label);

// Makes `edit` read-only and shows it so: the window's colour behind the text
// instead of the white of an edit. Its text can still be selected and copied.
void Show_Read_Only(QLineEdit* edit);

// A fixed colour of the design laid over a colour of the palette: multiplied
// with `base`, so that over white it is the design's colour and over a dark
// base a dark shade of its hue, on which the palette's text stays readable.
QColor Tint(const QColor& base, QRgb design);

// A fixed text colour of the design as drawn on `background`: unchanged on a
// light background, halfway to white on a dark one.
QColor Text_On(const QColor& background, QRgb design);

// Halfway between two colours: muted text is halfway from the text colour to
// the background.
QColor Mix(const QColor& a, const QColor& b);

// Gives every input control of `window` (line edit, list box, check box
// without a text) the name a screen reader announces, where it has none: the
// label beside it (same parent, on its row to the left, else just above it)
// becomes its buddy, so the name follows the label's text and the label's
// mnemonic reaches the control; a control without such a label is named by
// its hint. Run it again after a language switch: names taken from hints are
// renewed.
void Name_Input_Controls(QWidget* window);

// Gives each button, in order, a keyboard mnemonic (Alt+letter) where its
// text allows: the first letter beginning a word that no earlier button
// uses, else any such letter. A text that already holds one ("&") keeps it.
void Add_Mnemonics(std::initializer_list<QAbstractButton*> buttons);

// Calls `action` when `widget` is clicked with the left mouse button.
void On_Click(QWidget* widget, std::function<void()> action);

// A label with its object name, placed at `x`, `y` and sized to its text later.
QLabel* Make_Label(QWidget* parent, const char* name, int x, int y);

// Before OK writes the window's document at `path`. When another program
// changed, created or removed the file since `opened` saw it, asks whether to
// overwrite it, to reload the window from it (`reload`) or to go back to the
// window. Then, when `keep_unreadable`, moves the file that could not be used
// out of the way and clears the flag. True when the document may be written;
// false after Reload, Cancel, or a file that could not be kept (its error
// shown).
bool Prepare_Document_Save(const App_State& state, Messages& messages, const QString& path,
                           const File_Snapshot& opened, bool& keep_unreadable,
                           const std::function<void()>& reload);

} // namespace sw
