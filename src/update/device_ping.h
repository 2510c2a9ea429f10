#pragma once
// The ping that precedes an update: its echo data, the ping itself as a state
// machine run by the event loop (the update window's), and the whole ping in a
// local event loop for the command-line tool.
#include "core/platform.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;

namespace sw {

// The size of the data of every echo request.
inline constexpr int Echo_Data_Size = 1024;

// The data of an echo request to `host`: the address text, then the bytes
// 0x00, 0x01 ... (counting on from 0 after 0xFF) up to 1024 bytes.
QByteArray Echo_Data(const QString& host);

// How an update pings the device.
struct Ping_Pace {
    int attempt_ms = 400; // time-out of one request, and least time between requests
    int total_ms = 5000;  // no new request once this much time has passed
    int good_replies = 2; // enough replies carrying data to stop early
};

// The outcome of a ping, told by its latest reply.
enum class Ping_Outcome {
    Answered,  // the latest reply carried data
    Not_Found, // the latest reply carried none (a time-out)
    Failed     // a request could not be sent or its reply not received (an address
               // that cannot be used, no ICMP socket)
};

// Pings a host: one echo request after another, each given `attempt_ms` for
// its reply. A reply with data is followed by the next request at once; after
// a miss (a time-out, or a reply without data) the rest of the attempt's time
// passes first. No request starts once `total_ms` have passed or `good_replies`
// replies with data came. Timers and the echo client's reports drive it: it
// never waits, so the event loop running it goes on handling other events.
class Device_Ping : public QObject {
    Q_OBJECT
  public:
    explicit Device_Ping(Echo_Client& echo, QObject* parent = nullptr);

    // Starts pinging `host`. When the first request cannot be sent, Finished
    // comes from within Start. Does nothing while a ping runs.
    void Start(const QString& host, const Ping_Pace& pace);
    // Abandons the running ping: no further request, result or outcome.
    void Stop();
    bool Running() const { return running_; }

  signals:
    // The result of each request: its reply, or a time-out when the attempt's
    // time passed without one. Not sent for a request that failed.
    void Replied(const sw::Echo_Result& reply);
    // The end of the ping; with Failed, `error` says why.
    void Finished(sw::Ping_Outcome outcome, const sw::Error& error);

  private:
    void Attempt();
    void Reported(const Echo_Result& result);
    void Attempt_Over();
    void Next();
    void Finish(Ping_Outcome outcome, const Error& error = {});

    Echo_Client& echo_;
    Ping_Pace pace_;
    QString host_;
    QByteArray data_; // of every request of the ping
    bool running_ = false;
    bool latest_with_data_ = false;
    int good_replies_ = 0;
    QDeadlineTimer deadline_; // of total_ms: no new request once it passed
    // The request of the current attempt, until its first reply.
    std::unique_ptr<Echo_Request> request_;
    QTimer* attempt_timer_;
};

// Pings `host` in a local event loop until the ping is over; with Failed,
// `error` receives the reason.
Ping_Outcome Ping_Device(Echo_Client& echo, const QString& host, const Ping_Pace& pace,
                         Error* error = nullptr);

} // namespace sw
