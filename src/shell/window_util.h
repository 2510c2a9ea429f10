#pragma once
// Small helpers shared by the windows: placement, title styles, clickable widgets.
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace sw {

// Moves a top-level window so that it sits in the middle of its screen.
void Center_On_Screen(QWidget* window);

// The large grey model code at the top left of every window (`L_SW_Code`).
void Style_Code_Title(QLabel* label);

// Bold grey type, as used by `L_SW_Desc` and the launcher's step headings.
void Style_Bold_Grey(QLabel* label);

// Makes `edit` read-only and shows it so: the window's colour behind the text
// instead of the white of an edit. Its text can still be selected and copied.
void Show_Read_Only(QLineEdit* edit);

// Calls `action` when `widget` is clicked with the left mouse button.
void On_Click(QWidget* widget, std::function<void()> action);

// A label with its object name, placed at `x`, `y` and sized to its text later.
QLabel* Make_Label(QWidget* parent, const char* name, int x, int y);

} // namespace sw
