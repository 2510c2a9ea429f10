#include "update/device_ping.h"

#include <QElapsedTimer>
#include <QThread>

namespace sw {

QByteArray Echo_Data(const QString& host) {
    QByteArray data = host.toUtf8().left(Echo_Data_Size);
    for (int i = 0; data.size() < Echo_Data_Size; ++i)
        data.append(static_cast<char>(i & 0xFF));
    return data;
}

Ping_Outcome Ping_Device(Echo_Client& echo, const QString& host, const Ping_Pace& pace, Error* error) {
    const QByteArray data = Echo_Data(host);
    QElapsedTimer since_start;
    since_start.start();
    int good = 0;
    bool latest_with_data = false;
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        const Echo_Result reply = echo.Echo(host, data, pace.attempt_ms);
        if (reply.kind == Echo_Result::Kind::Error) {
            if (error) *error = reply.error;
            return Ping_Outcome::Failed;
        }
        latest_with_data = reply.kind == Echo_Result::Kind::Reply && reply.bytes_received > 0;
        if (latest_with_data) ++good;
        if (good >= pace.good_replies) break;
        // After a miss the rest of the attempt's time passes first.
        if (!latest_with_data && attempt.elapsed() < pace.attempt_ms)
            QThread::msleep(static_cast<unsigned long>(pace.attempt_ms - attempt.elapsed()));
        if (since_start.elapsed() > pace.total_ms) break;
    }
    return latest_with_data ? Ping_Outcome::Answered : Ping_Outcome::Not_Found;
}

} // namespace sw
