#include "launcher/picture_export.h"
#include "core/app_state.h"
#include "core/export_names.h"
#include "core/platform.h"
#include "launcher/data_memory_map_window.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>

namespace sw {

Result<QByteArray> Png_Bytes(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return Make_Error(Map_Window_Entry::Not_Saved, path);
    return bytes;
}

void Export_Picture(QWidget* parent, const App_State& state, Platform& platform, bool svg,
                    const QString& title, const QString& suggested,
                    const std::function<Status(const QString& path)>& write) {
    const QString filter = svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)");
    const QString extension = svg ? QStringLiteral("svg") : QStringLiteral("png");
    const QString path =
        Completed_Export_Path(QFileDialog::getSaveFileName(parent, title, suggested, filter), extension);
    if (path.isEmpty()) return;
    if (const Status s = write(path); !s) platform.messages.Error(state.Lang.Message(s.Failure()));
}

} // namespace sw
