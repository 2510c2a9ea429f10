#pragma once
// The real echo client: one ICMP echo request to a dotted IPv4 address.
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

    // Sends one echo request (sequence number 0, `data` as its data) and waits up
    // to `timeout_ms` for the matching reply. Reply: the data bytes that came
    // back; Timeout: no reply in time; Error: the address is not a dotted IPv4
    // address or no ICMP socket could be used, with the reason.
    Echo_Result Echo(const QString& host, const QByteArray& data, int timeout_ms) override;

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
