#pragma once
// A one-request HTTP server on 127.0.0.1 for the version-check tests. It runs
// on its own thread because the client blocks the thread that asks.
#include <QByteArray>
#include <thread>

namespace sw::test {

class Local_Http_Server {
  public:
    // Answers the first request with `response` (raw bytes: status line,
    // headers, body). With `silent` it reads the request and never answers.
    explicit Local_Http_Server(QByteArray response, bool silent = false);
    ~Local_Http_Server();
    Local_Http_Server(const Local_Http_Server&) = delete;
    Local_Http_Server& operator=(const Local_Http_Server&) = delete;

    QString Base_Url() const;

    // Waits for the request to be served and returns what the client sent.
    QByteArray Request();

    // A complete HTTP/1.0 response with a plain-text body.
    static QByteArray Reply(int status, const QByteArray& body);

  private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    QByteArray response_;
    bool silent_;
    QByteArray request_;
    std::thread thread_;
};

// A base URL on 127.0.0.1 where nothing listens.
QString Closed_Port_Url();

} // namespace sw::test
