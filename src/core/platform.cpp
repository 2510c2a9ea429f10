/*
 * Wraps the callback-based Program_Runner in a blocking call: a local event loop runs until the
 * `ended` callback stores the outcome and quits it.
 */
#include "core/platform.h"

#include <QEventLoop>

namespace sw {

Program_End Run_Program(Program_Runner& runner, const QString& program, const QStringList& arguments,
                        int limit_ms, const std::function<void(const QByteArray&)>& output,
                        const QString& folder) {
    QEventLoop loop;
    std::optional<Program_End> end;
    Program_Runner::Watch watch;
    watch.output = output;
    watch.folder = folder;
    watch.ended = [&](const Program_End& e) {
        end = e;
        loop.quit();
    };
    runner.Start(program, arguments, limit_ms, std::move(watch));
    // A quit given before exec would not end the loop, so the loop is entered only when no end has
    // been reported yet.
    if (!end) loop.exec();
    return *end;
}

} // namespace sw
