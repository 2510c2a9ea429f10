/*
 * Helpers shared by the windows that show a picture: encoding a QImage as PNG bytes in memory,
 * building the Refresh, Export and Close button row, and running the export save flow. A window
 * makes the row with Make_Picture_Buttons and labels it with Set_Picture_Button_Texts, which can
 * run again on a language change. The export buttons call the window's callback with the svg flag;
 * that callback typically calls Export_Picture. Export_Picture asks for a path, completes its
 * extension and calls the caller's writer with it.
 */
#include "launcher/picture_export.h"
#include "core/app_state.h"
#include "core/export_names.h"
#include "core/platform.h"
#include "launcher/data_memory_map_window.h"

#include <QBuffer>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>

namespace sw {

// Encoding goes to memory, so the caller decides where the bytes go; an encoding failure becomes
// Not_Saved naming `path`.
Result<QByteArray> Png_Bytes(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer grows `bytes` as the image writes into it.
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return Make_Error(Map_Window_Entry::Not_Saved, path);
    return bytes;
}

Picture_Buttons Make_Picture_Buttons(QDialog* window, const std::function<void()>& refresh,
                                     const std::function<void(bool svg)>& export_picture) {
    Picture_Buttons b;
    b.row = new QHBoxLayout;
    // Each button is owned by the window and never takes the default, so Enter cannot trigger an
    // export or Close.
    const auto make = [&](const char* name) {
        auto* button = new QPushButton(window);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        b.row->addWidget(button);
        return button;
    };
    b.refresh = make("Btn_Refresh");
    b.export_png = make("Btn_Export_Png");
    b.export_svg = make("Btn_Export_Svg");
    // The stretch before Close pushes it to the right end of the row.
    b.row->addStretch(1);
    b.close = make("Btn_Close");
    QObject::connect(b.refresh, &QPushButton::clicked, window, refresh);
    // Both export buttons share one callback and differ only in the svg flag. The lambda holds its
    // own copy of the std::function.
    QObject::connect(b.export_png, &QPushButton::clicked, window,
                     [export_picture] { export_picture(false); });
    QObject::connect(b.export_svg, &QPushButton::clicked, window, [export_picture] { export_picture(true); });
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);
    return b;
}

void Set_Picture_Button_Texts(const Picture_Buttons& buttons, const App_State& state) {
    buttons.refresh->setText(state.Txt(Map_Window_Entry::Refresh));
    buttons.export_png->setText(state.Txt(Map_Window_Entry::Export_Png));
    buttons.export_svg->setText(state.Txt(Map_Window_Entry::Export_Svg));
    buttons.close->setText(state.Txt(Map_Window_Entry::Close));
}

void Export_Picture(QWidget* parent, const App_State& state, Platform& platform, bool svg,
                    const QString& title, const QString& suggested,
                    const std::function<Status(const QString& path)>& write) {
    // The filter and the extension both follow the svg flag, so a PNG export never proposes .svg.
    const QString filter = svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)");
    const QString extension = svg ? QStringLiteral("svg") : QStringLiteral("png");
    // A cancelled save dialog leaves the path empty.
    const QString path =
        Completed_Export_Path(QFileDialog::getSaveFileName(parent, title, suggested, filter), extension);
    if (path.isEmpty()) return;
    // A writer failure is shown to the user, not returned to the caller.
    if (const Status s = write(path); !s) platform.messages.Error(state.Lang.Message(s.Failure()));
}

} // namespace sw
