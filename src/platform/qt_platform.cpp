#include "platform/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace sw {

namespace {

QWidget* Owner() {
    return QApplication::activeWindow();
}

} // namespace

void Qt_Messages::Error(const QString& text) {
    QMessageBox::critical(Owner(), QStringLiteral("Error"), text);
}

void Qt_Messages::Warning(const QString& text) {
    QMessageBox::warning(Owner(), QStringLiteral("Warning"), text);
}

bool Qt_Messages::Confirm(const QString& text) {
    return QMessageBox::question(Owner(), QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void Qt_Messages::Show_Error_Text(const QString& text) {
    QMessageBox::critical(Owner(), QStringLiteral("SW52L07"), text);
}

void Desktop_Url_Opener::Open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace sw
