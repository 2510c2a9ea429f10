#pragma once
// The program's HTTP client.
#include "core/platform.h"

namespace sw {

// HTTP GET on libcurl: HTTP/1.0, no cookies, no redirects followed, and a
// time-out for the whole request so that a dead server cannot hold the user
// interface for long. Only a 2xx reply counts; its body is returned whole
// unless it exceeds `max_body` bytes.
//
// The program fetches at most one small file a minute, so libcurl (and the TLS,
// Kerberos, LDAP and SSH libraries it brings) lives in a module of its own,
// libsw52l07_http.so beside the executable, loaded on the first request rather
// than at every start. Without the module a request fails like one to a server
// that cannot be reached.
class Curl_Http_Client : public Http_Client {
  public:
    explicit Curl_Http_Client(int timeout_ms = 10000, qsizetype max_body = qsizetype{64} * 1024)
        : timeout_ms_(timeout_ms), max_body_(max_body) {}
    std::optional<QByteArray> Get(const QString& url) override;

  private:
    int timeout_ms_;
    qsizetype max_body_;
};

} // namespace sw
