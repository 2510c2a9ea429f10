/*
 * Shows message boxes whose titles are looked up in the language table each time a box opens, with
 * the active window as owner, and hands URLs to the desktop's default handler. Choose builds a box
 * with one action button per choice and maps the clicked button back to that choice's index.
 */
#include "platform/qt_platform.h"
#include "lang/language_table.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace sw {

namespace {

// The message boxes' titles.
constexpr int Error_Title_Entry = 10711;   // "Error"
constexpr int Warning_Title_Entry = 10712; // "Warning"
constexpr int Confirm_Title_Entry = 10713; // "Confirm"

// Null when none of the application's windows is active; the box then opens without an owner.
QWidget* Owner() {
    return QApplication::activeWindow();
}

} // namespace

void Qt_Messages::Error(const QString& text) {
    QMessageBox::critical(Owner(), lang_.Message(Make_Error(Error_Title_Entry)), text);
}

void Qt_Messages::Warning(const QString& text) {
    QMessageBox::warning(Owner(), lang_.Message(Make_Error(Warning_Title_Entry)), text);
}

bool Qt_Messages::Confirm(const QString& text) {
    return QMessageBox::question(Owner(), lang_.Message(Make_Error(Confirm_Title_Entry)), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

int Qt_Messages::Choose(const QString& text, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, lang_.Message(Make_Error(Confirm_Title_Entry)), text,
                    QMessageBox::NoButton, Owner());
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::ActionRole));
    // The last choice is both the default and the escape button, so Esc picks it: with choices
    // {"Save", "Discard", "Cancel"}, Esc returns 2.
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.last()));
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    const auto chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
    // A box closed without any button counts as the last choice; with no choices at all the result
    // is -1.
    return chosen >= 0 ? chosen : static_cast<int>(choices.size()) - 1;
}

void Qt_Messages::Show_Error_Text(const QString& text) {
    // The title is a fixed text, not one read from lang_.
    QMessageBox::critical(Owner(), QStringLiteral("SW52L07"), text);
}

void Desktop_Url_Opener::Open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace sw
