#include "platform/icmp_echo_client.h"

#include <QSocketNotifier>
#include <QStringList>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sw {

namespace {

constexpr unsigned char Icmp_Echo_Request = 8;
constexpr unsigned char Icmp_Echo_Reply = 0;
constexpr std::size_t Icmp_Header_Size = 8;
// The largest data an IPv4 datagram can carry after the IP and ICMP headers.
constexpr qsizetype Max_Data_Size = 65535 - 20 - 8;

// The client's messages.
constexpr int Not_IPv4_Entry = 10714;          // ""%1" is not an IPv4 address"
constexpr int Data_Too_Long_Entry = 10715;     // "The echo data is too long"
constexpr int Not_Available_Entry = 10716;     // "ICMP echo is not available on this system (%1)"
constexpr int Neither_Available_Entry = 10717; // "ICMP echo is not available on this system (%1; %2)"
constexpr int Datagram_Refused_Entry = 10718;  // "ICMP datagram socket: %1"
constexpr int Raw_Refused_Entry = 10719;       // "raw ICMP socket: %1"
constexpr int Send_Failed_Entry = 10720;       // "Cannot send an echo request to %1: %2"
constexpr int Receive_Failed_Entry = 10722;    // "Receiving the echo reply failed: %1"

QString Errno_Text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the socket on every way out.
class Socket_Handle {
  public:
    explicit Socket_Handle(int fd) : fd_(fd) {}
    ~Socket_Handle() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket_Handle(const Socket_Handle&) = delete;
    Socket_Handle& operator=(const Socket_Handle&) = delete;
    int Fd() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::uint16_t Read_U16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void Write_U16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v & 0xFF);
}

// One request sent: the event loop watches its socket, and each datagram that
// answers it is reported.
class Icmp_Request : public Echo_Request {
  public:
    Icmp_Request(int fd, bool raw, std::uint32_t address, std::uint16_t id, QByteArray data,
                 Echo_Client::Report report)
        : socket_(fd), raw_(raw), address_(address), id_(id), data_(std::move(data)),
          report_(std::move(report)),
          notifier_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Read(); });
    }

  private:
    // Reads every datagram waiting; stops at the first that answers the request.
    void Read() {
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            const ssize_t got = ::recvfrom(socket_.Fd(), buffer.data(), buffer.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &from_size);
            if (got < 0) {
                const int error = errno;
                if (error == EINTR) continue;
                if (error == EAGAIN || error == EWOULDBLOCK) return;
                notifier_->setEnabled(false);
                Echo_Result failed;
                failed.kind = Echo_Result::Kind::Error;
                failed.error = Make_Error(Receive_Failed_Entry, Errno_Text(error));
                return Report(failed);
            }
            if (from.sin_addr.s_addr != address_) continue;
            if (const std::optional<int> size = Answer_Size(buffer.data(), static_cast<std::size_t>(got))) {
                Echo_Result reply;
                reply.kind = Echo_Result::Kind::Reply;
                reply.bytes_received = *size;
                return Report(reply);
            }
        }
    }

    // The data size of an echo reply answering this request; nothing for any
    // other datagram (an answer to somebody else's request, say).
    std::optional<int> Answer_Size(const unsigned char* icmp, std::size_t size) const {
        if (raw_) { // a raw socket delivers the IP header too
            const std::size_t header = size > 0 ? static_cast<std::size_t>(icmp[0] & 0x0F) * 4 : 0;
            if (header < 20 || header > size) return std::nullopt;
            icmp += header;
            size -= header;
        }
        if (size < Icmp_Header_Size || icmp[0] != Icmp_Echo_Reply || icmp[1] != 0) return std::nullopt;
        if (raw_ && Read_U16(icmp + 4) != id_) return std::nullopt;
        if (Read_U16(icmp + 6) != 0) return std::nullopt;
        const std::size_t data_size = size - Icmp_Header_Size;
        if (data_size != static_cast<std::size_t>(data_.size()) ||
            (data_size > 0 && std::memcmp(icmp + Icmp_Header_Size, data_.constData(), data_size) != 0))
            return std::nullopt;
        return static_cast<int>(data_size);
    }

    // The receiver may destroy this request: it is called through a copy, and
    // nothing of the request is touched afterwards.
    void Report(const Echo_Result& result) const {
        const Echo_Client::Report report = report_;
        report(result);
    }

    Socket_Handle socket_;
    bool raw_;
    std::uint32_t address_; // network byte order
    std::uint16_t id_;
    QByteArray data_;
    Echo_Client::Report report_;
    std::unique_ptr<QSocketNotifier> notifier_; // goes before the socket closes
};

} // namespace

std::optional<std::uint32_t> Parse_IPv4(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    std::uint32_t address = 0;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3) return std::nullopt;
        unsigned value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c.unicode() - u'0');
        }
        if (value > 255) return std::nullopt;
        address = (address << 8) | value;
    }
    return htonl(address);
}

std::uint16_t Icmp_Checksum(const unsigned char* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < size; i += 2)
        sum += Read_U16(bytes + i);
    if (i < size) sum += static_cast<std::uint32_t>(bytes[i]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

Result<std::unique_ptr<Echo_Request>> Icmp_Echo_Client::Send(const QString& host, const QByteArray& data,
                                                             Report report) {
    const std::optional<std::uint32_t> address = Parse_IPv4(host);
    if (!address) return Make_Error(Not_IPv4_Entry, host);
    if (data.size() > Max_Data_Size) return Make_Error(Data_Too_Long_Entry);

    // A datagram ICMP socket needs no privilege where the system allows it
    // (net.ipv4.ping_group_range); a raw socket needs CAP_NET_RAW.
    int fd = -1;
    bool raw = false;
    std::vector<Error> refused;
    if (kind_ != Socket_Kind::Raw) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) refused.push_back(Make_Error(Datagram_Refused_Entry, Errno_Text(errno)));
    }
    if (fd < 0 && kind_ != Socket_Kind::Datagram) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            refused.push_back(Make_Error(Raw_Refused_Entry, Errno_Text(errno)));
        else
            raw = true;
    }
    if (fd < 0) {
        const int entry = refused.size() > 1 ? Neither_Available_Entry : Not_Available_Entry;
        return Error{entry, {}, std::move(refused)};
    }
    Socket_Handle socket(fd);

    // Datagram sockets get their identifier from the kernel, which also passes
    // them only the replies that carry it; raw sockets see every ICMP packet.
    const std::uint16_t id = static_cast<std::uint16_t>((::getpid() << 4) ^ ++next_id_);
    std::vector<unsigned char> packet(Icmp_Header_Size + static_cast<std::size_t>(data.size()), 0);
    packet[0] = Icmp_Echo_Request;
    packet[1] = 0;
    Write_U16(&packet[4], id);
    Write_U16(&packet[6], 0); // sequence number
    if (!data.isEmpty())
        std::memcpy(&packet[Icmp_Header_Size], data.constData(), static_cast<std::size_t>(data.size()));
    Write_U16(&packet[2], Icmp_Checksum(packet.data(), packet.size()));

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = *address;
    if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0)
        return Make_Error(Send_Failed_Entry, host, Errno_Text(errno));
    return std::unique_ptr<Echo_Request>(
        std::make_unique<Icmp_Request>(socket.Release(), raw, *address, id, data, std::move(report)));
}

} // namespace sw
