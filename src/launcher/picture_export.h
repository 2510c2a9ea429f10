#pragma once
// What the windows that export a picture (the data memory map, the airtime
// chart) share: the save dialog with its proposed name and the PNG encoding.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QImage;
class QPushButton;
class QWidget;

namespace sw {

struct App_State;
struct Platform;

// The picture as the bytes of a PNG file; the failure names `path`.
Result<QByteArray> Png_Bytes(const QImage& image, const QString& path);

// The button row of a window that shows a picture: Refresh, Export PNG...,
// Export SVG... and, at the right, Close, which rejects the window.
struct Picture_Buttons {
    QHBoxLayout* row = nullptr;
    QPushButton* refresh = nullptr;
    QPushButton* export_png = nullptr;
    QPushButton* export_svg = nullptr;
    QPushButton* close = nullptr;
};
Picture_Buttons Make_Picture_Buttons(QDialog* window, const std::function<void()>& refresh,
                                     const std::function<void(bool svg)>& export_picture);
void Set_Picture_Button_Texts(const Picture_Buttons& buttons, const App_State& state);

// Export PNG... or Export SVG...: the save dialog, titled `title`, proposing
// `suggested`, the chosen name completed with the extension, then `write`
// with that path; its failure is shown. Nothing happens when the dialog is
// cancelled.
void Export_Picture(QWidget* parent, const App_State& state, Platform& platform, bool svg,
                    const QString& title, const QString& suggested,
                    const std::function<Status(const QString& path)>& write);

} // namespace sw
