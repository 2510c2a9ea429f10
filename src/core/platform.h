#pragma once
// What the windows need from the operating system, as small interfaces: the real
// implementations talk to Qt, libcurl and the network stack; tests substitute
// recorders and fakes.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace sw {

// Modal message boxes: error (error icon, OK), warning (warning icon, OK),
// confirmation (question icon, Yes/No; true for Yes), a question with
// answers of its own, and the application's general error display for errors
// such as XML parse failures.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual void Error(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual bool Confirm(const QString& text) = 0;
    // Question icon and one button per text of `choices`, in that order; gives
    // the position of the button chosen. The last choice is the one that
    // leaves things as they are: it is the default button, and closing the box
    // (Escape, the close box) chooses it.
    virtual int Choose(const QString& text, const QStringList& choices) = 0;
    virtual void Show_Error_Text(const QString& text) = 0;
};

// One HTTP/1.0 GET without cookies; the body, or nothing on any failure
// (no connection, time-out, error status).
class Http_Client {
  public:
    virtual ~Http_Client() = default;
    virtual std::optional<QByteArray> Get(const QString& url) = 0;
};

// What became of one ICMP echo request to an IPv4 address.
struct Echo_Result {
    enum class Kind {
        Reply,   // a reply came back
        Timeout, // none came in the time given to it (told by the waiting side, never by a client)
        Error    // no reply can come
    };
    Kind kind = Kind::Error;
    int bytes_received = 0; // with Reply: data bytes that came back
    sw::Error error;        // with Error: why no reply can come
};

// An echo request that was sent: its replies are reported until it is destroyed.
class Echo_Request {
  public:
    virtual ~Echo_Request() = default;
};

// ICMP echo requests whose replies come from the event loop; nothing waits.
class Echo_Client {
  public:
    using Report = std::function<void(const Echo_Result&)>;
    virtual ~Echo_Client() = default;
    // Sends one echo request carrying `data` to the dotted IPv4 address `host`.
    // From the event loop, never from within Send, `report` then receives each
    // reply carrying the data back (Reply), or once a failure to receive
    // (Error, nothing after it), until the request is destroyed, which `report`
    // may itself do. No time-out is ever reported: how long to wait is the
    // caller's choice. A request that cannot be sent is the failure.
    virtual Result<std::unique_ptr<Echo_Request>> Send(const QString& host, const QByteArray& data,
                                                       Report report) = 0;
};

// How a program started by the Program_Runner came to an end.
struct Program_End {
    enum class Kind {
        Not_Started,  // the program could not be started; `reason` says why
        Exited,       // it ended by itself; `code` is its exit status
        Crashed,      // a signal ended it; `code` is the signal's number
        Still_Running // the limit passed first: the program goes on running on its own
    };
    Kind kind = Kind::Not_Started;
    int code = 0;
    QString reason;
};

// Starts programs directly (no shell) in the current folder and reports, from
// the event loop, what each writes and how it ends; never blocks.
class Program_Runner {
  public:
    struct Watch {
        // Standard output and error of the program as they come (either may be
        // empty), in pieces of at most 16 KiB; at its end, what is still in the
        // pipe comes in a few pieces at once, before `ended`.
        std::function<void(const QByteArray&)> output;
        // Once per start, from the event loop, never from within Start.
        std::function<void(const Program_End&)> ended;
        // The folder the program starts in; empty: this process's own.
        QString folder;
    };
    virtual ~Program_Runner() = default;
    // After `limit_ms` without an end, `ended` reports Still_Running and nothing
    // more is reported for this start; the program is still reaped when it ends.
    virtual void Start(const QString& program, const QStringList& arguments, int limit_ms, Watch watch) = 0;
};

// Starts a program and waits for its end in a local event loop, so that windows
// go on painting meanwhile; `output` receives what the program writes. The
// program starts in `folder` (empty: this process's own).
Program_End Run_Program(Program_Runner& runner, const QString& program, const QStringList& arguments,
                        int limit_ms, const std::function<void(const QByteArray&)>& output = {},
                        const QString& folder = {});

// Hands a web address to the system's default browser.
class Url_Opener {
  public:
    virtual ~Url_Opener() = default;
    virtual void Open(const QUrl& url) = 0;
};

struct Platform {
    Messages& messages;
    Http_Client& http;
    Echo_Client& echo;
    Program_Runner& runner;
    Url_Opener& urls;
};

// The maker's web site. Its real domain is not known to this program's
// developers; a reserved domain stands in for it everywhere.
inline constexpr const char* Maker_Domain = "www.tavrel.example";
QString Maker_Url(const QString& path_and_query);

} // namespace sw
