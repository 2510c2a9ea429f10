#pragma once
// Test doubles of the platform layer. No real modal box ever opens in a test.
#include "core/platform.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace sw::test {

struct Message {
    enum class Kind { Error, Warning, Confirm, Choose, Error_Text };
    Kind kind;
    QString text;
};

// Keeps every message; answers confirmations from a queue (Yes when empty,
// unless `default_answer` says otherwise), and questions with choices from
// another (the first choice when empty, unless `default_choice` says otherwise).
class Recording_Messages : public Messages {
  public:
    void Error(const QString& text) override { log.push_back({Message::Kind::Error, text}); }
    void Warning(const QString& text) override { log.push_back({Message::Kind::Warning, text}); }
    bool Confirm(const QString& text) override;
    int Choose(const QString& text, const QStringList& choices) override;
    void Show_Error_Text(const QString& text) override { log.push_back({Message::Kind::Error_Text, text}); }

    QStringList Texts() const;
    QString Last() const { return log.empty() ? QString() : log.back().text; }
    void Clear() { log.clear(); }

    std::vector<Message> log;
    std::deque<bool> answers;
    bool default_answer = true;
    std::deque<int> choices;
    int default_choice = 0;
    QStringList offered; // the choices of the last question
};

// Answers from a function; records the URLs asked for.
class Fake_Http_Client : public Http_Client {
  public:
    std::optional<QByteArray> Get(const QString& url) override;
    std::function<std::optional<QByteArray>(const QString&)> reply = [](const QString&) {
        return std::optional<QByteArray>();
    };
    QStringList requests;
};

// Answers every request with `result`, or through `answer` when set: a Reply
// (or an Error that comes back as a failure to receive, with `error_received`)
// is reported from the event loop; Timeout is a request never answered; an
// Error is a request that cannot be sent. Records the requests.
class Fake_Echo_Client : public Echo_Client {
  public:
    Result<std::unique_ptr<Echo_Request>> Send(const QString& host, const QByteArray& data,
                                               Report report) override;
    // Requests sent and not yet destroyed.
    int Pending() const { return pending_; }

    Echo_Result result;
    std::function<Echo_Result(const QString&)> answer;
    bool error_received = false;
    QStringList hosts;
    std::vector<QByteArray> data; // of each request

  private:
    int pending_ = 0;
};

// Sends one request through `echo` and lets the event loop run up to
// `wait_ms` for its first report: that report, the failure to send, or a
// Timeout when nothing came.
Echo_Result Echo_Once(Echo_Client& echo, const QString& host, const QByteArray& data, int wait_ms);

// Records the programs it was asked to start; runs nothing. Each start ends,
// from the event loop, with `end` (exit status 0 unless a test says otherwise),
// after `output` has been passed on.
class Recording_Runner : public Program_Runner {
  public:
    void Start(const QString& program, const QStringList& arguments, int limit_ms, Watch watch) override;
    struct Call {
        QString program;
        QStringList arguments;
        int limit_ms;
        QString folder;
    };
    std::vector<Call> calls;
    std::function<void(const QString&)> on_start;
    QByteArray output;
    Program_End end = Exited(0);

    static Program_End Exited(int code) {
        Program_End e;
        e.kind = Program_End::Kind::Exited;
        e.code = code;
        return e;
    }
};

class Recording_Url_Opener : public Url_Opener {
  public:
    void Open(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

// All the doubles together, with a Platform over them.
struct Test_Platform {
    Recording_Messages messages;
    Fake_Http_Client http;
    Fake_Echo_Client echo;
    Recording_Runner runner;
    Recording_Url_Opener urls;
    Platform platform{messages, http, echo, runner, urls};
};

} // namespace sw::test
