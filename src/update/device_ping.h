#pragma once
// The ping that precedes an update: its echo data, and the whole ping for
// callers without an event loop of their own (the command-line tool).
#include "core/platform.h"

#include <QByteArray>
#include <QString>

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
    Failed     // no request could be sent (an address that cannot be used, no ICMP socket)
};

// Pings `host` as the update window does, blocking until it is over; with
// Failed, `error` receives the echo client's reason.
Ping_Outcome Ping_Device(Echo_Client& echo, const QString& host, const Ping_Pace& pace,
                         Error* error = nullptr);

} // namespace sw
