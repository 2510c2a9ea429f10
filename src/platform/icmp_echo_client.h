#pragma once
// The real echo client: ICMP echo requests to dotted IPv4 addresses, their
// replies read when the event loop sees them arrive.
#include "core/platform.h"

#include <cstdint>
#include <optional>

namespace sw {

class Icmp_Echo_Client : public Echo_Client {
  public:
    // Which socket to use. Auto takes an ICMP datagram socket where the system
    // allows it (no privilege needed) and falls back to a raw socket.
    enum class Socket_Kind { Auto, Datagram, Raw };

    explicit Icmp_Echo_Client(Socket_Kind kind = Socket_Kind::Auto) : kind_(kind) {}

    // Sends one echo request (sequence number 0, `data` as its data) on a
    // socket of its own, which the event loop watches for the matching replies
    // until the request is destroyed. Fails when the address is not a dotted
    // IPv4 address, no ICMP socket can be used or the request cannot be sent,
    // with the reason.
    Result<std::unique_ptr<Echo_Request>> Send(const QString& host, const QByteArray& data,
                                               Report report) override;

  private:
    Socket_Kind kind_;
    std::uint16_t next_id_ = 0;
};

// Four decimal parts from 0 to 255 joined by "."; leading zeros are decimal.
// The address in network byte order, or nothing for any other text.
std::optional<std::uint32_t> Parse_IPv4(const QString& text);

// The Internet checksum (one's complement of the one's-complement sum).
std::uint16_t Icmp_Checksum(const unsigned char* bytes, std::size_t size);

} // namespace sw
