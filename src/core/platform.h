#pragma once
// What the windows need from the operating system, as small interfaces: the real
// implementations talk to Qt, libcurl and the network stack; tests substitute
// recorders and fakes.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace sw {

// Modal message boxes: error (error icon, OK), warning (warning icon, OK),
// confirmation (question icon, Yes/No; true for Yes), and the application's
// general error display for errors such as XML parse failures.
class Messages {
  public:
    virtual ~Messages() = default;
    virtual void Error(const QString& text) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual bool Confirm(const QString& text) = 0;
    virtual void Show_Error_Text(const QString& text) = 0;
};

// One HTTP/1.0 GET without cookies; the body, or nothing on any failure
// (no connection, time-out, error status).
class Http_Client {
  public:
    virtual ~Http_Client() = default;
    virtual std::optional<QByteArray> Get(const QString& url) = 0;
};

// One ICMP echo request to an IPv4 address.
struct Echo_Result {
    enum class Kind { Reply, Timeout, Error };
    Kind kind = Kind::Error;
    int bytes_received = 0; // with Reply: data bytes that came back
    QString error;          // with Error: why no request could be sent
};

class Echo_Client {
  public:
    virtual ~Echo_Client() = default;
    virtual Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) = 0;
};

// Starts a program without a shell and waits for it to end, at most the
// runner's limit. The caller learns nothing about the outcome.
class Program_Runner {
  public:
    virtual ~Program_Runner() = default;
    virtual void Start_Program(const QString& program, const QString& parameter, bool hidden) = 0;
};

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
