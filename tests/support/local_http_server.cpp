/*
 * Serves one HTTP exchange on the loopback interface. The constructor opens a listener on a port
 * the kernel picks and runs Serve on its own thread, which accepts one client, reads its request
 * head, and then either sends the stored response or holds the connection without answering.
 * Request and the destructor both join that thread, so request_ is read only after Serve has
 * finished.
 */
#include "support/local_http_server.h"

#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace sw::test {

namespace {

int Listen_On_Loopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a port, and getsockname reads back the one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

bool Wait_Readable(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    // Returns false on a timeout and also on a poll failure, so callers treat either as nothing to
    // read.
    return ::poll(&p, 1, timeout_ms) > 0;
}

} // namespace

Local_Http_Server::Local_Http_Server(QByteArray response, bool silent)
    : response_(std::move(response)), silent_(silent) {
    listener_ = Listen_On_Loopback(port_);
    thread_ = std::thread([this] { Serve(); });
}

Local_Http_Server::~Local_Http_Server() {
    // Joins before closing so that Serve never uses a closed listener; with no client this waits
    // out Serve's 5 s poll.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

QString Local_Http_Server::Base_Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QByteArray Local_Http_Server::Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
}

QByteArray Local_Http_Server::Reply(int status, const QByteArray& body) {
    // Any status but 200 gets the reason Error: Reply(404, "x") gives "HTTP/1.0 404 Error",
    // Content-Length 1, a blank line and then "x".
    const QByteArray reason = status == 200 ? "OK" : "Error";
    return "HTTP/1.0 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

void Local_Http_Server::Serve() {
    if (!Wait_Readable(listener_, 5000)) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    char buffer[2048];
    // Reading stops once the blank line that ends the headers has arrived, after 5 s of silence,
    // or when the peer closes.
    while (!request_.contains("\r\n\r\n") && Wait_Readable(client, 5000)) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request_.append(buffer, static_cast<qsizetype>(n));
    }
    if (silent_) {
        // Hold the connection until the client gives up.
        while (Wait_Readable(client, 5000) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
    } else {
        qsizetype sent = 0;
        while (sent < response_.size()) {
            // send may take less than asked, so each pass resumes at sent; MSG_NOSIGNAL turns a
            // closed peer into an error instead of SIGPIPE.
            const ssize_t n = ::send(client, response_.constData() + sent,
                                     static_cast<size_t>(response_.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
    }
    ::close(client);
}

QString Closed_Port_Url() {
    int port = 0;
    const int fd = Listen_On_Loopback(port);
    ::close(fd);
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace sw::test
