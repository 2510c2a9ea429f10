/*
 * Pings a host through the echo client without blocking: each attempt sends one request and starts
 * a single-shot timer, and one deadline bounds the whole ping. Replies come to Reported and
 * expired attempts to Attempt_Over; both go on through Next until enough replies with data were
 * counted or the deadline passed. Finish stops everything before emitting Finished. Ping_Device
 * wraps this in a local event loop for callers that wait.
 */
#include "update/device_ping.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace sw {

// The host's UTF-8 bytes, cut to Echo_Data_Size, then filled with counting bytes; with a size of
// 32, a 9-byte host gets bytes 0 to 22 appended.
QByteArray Echo_Data(const QString& host) {
    QByteArray data = host.toUtf8().left(Echo_Data_Size);
    for (int i = 0; data.size() < Echo_Data_Size; ++i)
        data.append(static_cast<char>(i & 0xFF));
    return data;
}

Device_Ping::Device_Ping(Echo_Client& echo, QObject* parent) : QObject(parent), echo_(echo) {
    attempt_timer_ = new QTimer(this);
    attempt_timer_->setSingleShot(true);
    attempt_timer_->setTimerType(Qt::PreciseTimer);
    connect(attempt_timer_, &QTimer::timeout, this, &Device_Ping::Attempt_Over);
}

void Device_Ping::Start(const QString& host, const Ping_Pace& pace) {
    if (running_) return;
    running_ = true;
    pace_ = pace;
    host_ = host;
    data_ = Echo_Data(host);
    latest_with_data_ = false;
    good_replies_ = 0;
    // A negative total counts as 0, so the ping ends after its first attempt.
    deadline_ = QDeadlineTimer(std::max(pace_.total_ms, 0), Qt::PreciseTimer);
    Attempt();
}

void Device_Ping::Stop() {
    running_ = false;
    request_.reset();
    attempt_timer_->stop();
}

void Device_Ping::Attempt() {
    attempt_timer_->start(std::max(pace_.attempt_ms, 0));
    Result<std::unique_ptr<Echo_Request>> sent =
        echo_.Send(host_, data_, [this](const Echo_Result& result) { Reported(result); });
    if (!sent) return Finish(Ping_Outcome::Failed, sent.Failure());
    request_ = std::move(sent).Value();
}

// The first reply decides the attempt (the request goes with it); a failure to
// receive ends the ping.
void Device_Ping::Reported(const Echo_Result& result) {
    if (!running_ || !request_) return;
    if (result.kind == Echo_Result::Kind::Error) return Finish(Ping_Outcome::Failed, result.error);
    request_.reset();
    latest_with_data_ = result.kind == Echo_Result::Kind::Reply && result.bytes_received > 0;
    emit Replied(result);
    // A Replied handler may have stopped the ping; a reply without data leaves the attempt timer
    // running.
    if (!running_ || !latest_with_data_) return; // a miss waits for the attempt's end
    ++good_replies_;
    attempt_timer_->stop();
    Next();
}

void Device_Ping::Attempt_Over() {
    if (!running_) return;
    if (request_) { // the attempt went without a reply
        request_.reset();
        latest_with_data_ = false;
        Echo_Result timeout;
        timeout.kind = Echo_Result::Kind::Timeout;
        emit Replied(timeout);
        if (!running_) return;
    }
    Next();
}

void Device_Ping::Next() {
    // Only the latest reply decides: a time-out just before the deadline gives Not_Found even
    // after earlier replies with data.
    if (good_replies_ >= pace_.good_replies || deadline_.hasExpired())
        return Finish(latest_with_data_ ? Ping_Outcome::Answered : Ping_Outcome::Not_Found);
    Attempt();
}

void Device_Ping::Finish(Ping_Outcome outcome, const Error& error) {
    // Stopping before the signal lets a handler start a new ping.
    Stop();
    emit Finished(outcome, error);
}

Ping_Outcome Ping_Device(Echo_Client& echo, const QString& host, const Ping_Pace& pace, Error* error) {
    Device_Ping ping(echo);
    QEventLoop loop;
    std::optional<Ping_Outcome> outcome;
    QObject::connect(&ping, &Device_Ping::Finished, &loop, [&](Ping_Outcome o, const Error& e) {
        outcome = o;
        if (error) *error = e;
        loop.quit();
    });
    ping.Start(host, pace);
    // A failed first send finishes inside Start, and exec would then wait forever.
    if (!outcome) loop.exec();
    return *outcome;
}

} // namespace sw
