#include "platform/icmp_echo_client.h"

#include <QStringList>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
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
constexpr int Wait_Failed_Entry = 10721;       // "Waiting for the echo reply failed: %1"
constexpr int Receive_Failed_Entry = 10722;    // "Receiving the echo reply failed: %1"

QString Errno_Text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Echo_Result Error_Result(Error reason) {
    Echo_Result r;
    r.kind = Echo_Result::Kind::Error;
    r.error = std::move(reason);
    return r;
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

Echo_Result Icmp_Echo_Client::Echo(const QString& host, const QByteArray& data, int timeout_ms) {
    const std::optional<std::uint32_t> address = Parse_IPv4(host);
    if (!address) return Error_Result(Make_Error(Not_IPv4_Entry, host));
    if (data.size() > Max_Data_Size) return Error_Result(Make_Error(Data_Too_Long_Entry));

    // A datagram ICMP socket needs no privilege where the system allows it
    // (net.ipv4.ping_group_range); a raw socket needs CAP_NET_RAW.
    int fd = -1;
    bool raw = false;
    std::vector<Error> refused;
    if (kind_ != Socket_Kind::Raw) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) refused.push_back(Make_Error(Datagram_Refused_Entry, Errno_Text(errno)));
    }
    if (fd < 0 && kind_ != Socket_Kind::Datagram) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            refused.push_back(Make_Error(Raw_Refused_Entry, Errno_Text(errno)));
        else
            raw = true;
    }
    if (fd < 0) {
        const int entry = refused.size() > 1 ? Neither_Available_Entry : Not_Available_Entry;
        return Error_Result(Error{entry, {}, std::move(refused)});
    }
    const Socket_Handle socket(fd);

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
        return Error_Result(Make_Error(Send_Failed_Entry, host, Errno_Text(errno)));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Error_Result(Make_Error(Wait_Failed_Entry, Errno_Text(errno)));
        if (ready == 0) break;

        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got =
            ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Error_Result(Make_Error(Receive_Failed_Entry, Errno_Text(errno)));
        }
        if (from.sin_addr.s_addr != *address) continue;

        const unsigned char* icmp = buffer.data();
        std::size_t size = static_cast<std::size_t>(got);
        if (raw) { // a raw socket delivers the IP header too
            const std::size_t header = size > 0 ? static_cast<std::size_t>(buffer[0] & 0x0F) * 4 : 0;
            if (header < 20 || header > size) continue;
            icmp += header;
            size -= header;
        }
        if (size < Icmp_Header_Size || icmp[0] != Icmp_Echo_Reply || icmp[1] != 0) continue;
        if (raw && Read_U16(icmp + 4) != id) continue;
        if (Read_U16(icmp + 6) != 0) continue;
        const std::size_t data_size = size - Icmp_Header_Size;
        if (data_size != static_cast<std::size_t>(data.size()) ||
            (data_size > 0 && std::memcmp(icmp + Icmp_Header_Size, data.constData(), data_size) != 0))
            continue; // an answer to somebody else's request

        Echo_Result r;
        r.kind = Echo_Result::Kind::Reply;
        r.bytes_received = static_cast<int>(data_size);
        return r;
    }
    Echo_Result r;
    r.kind = Echo_Result::Kind::Timeout;
    return r;
}

} // namespace sw
