#include "platform/qt_platform.h"
#include "lang/language_table.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace sw {

namespace {

// The message boxes' titles.
constexpr int Error_Title_Entry = 10711;   // "Error"
constexpr int Warning_Title_Entry = 10712; // "Warning"
constexpr int Confirm_Title_Entry = 10713; // "Confirm"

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

void Qt_Messages::Show_Error_Text(const QString& text) {
    QMessageBox::critical(Owner(), QStringLiteral("SW52L07"), text);
}

void Desktop_Url_Opener::Open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace sw
