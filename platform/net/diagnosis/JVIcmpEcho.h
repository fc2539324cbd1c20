#pragma once
// JVIcmpEcho: ICMP and ICMPv6 echo messages (RFC 792, RFC 4443) and the
// socket they travel on. The packet half is pure: building a request,
// finding the ICMP header behind an IPv4 header, and deciding whether a
// datagram is the reply to one of ours. The socket half prefers the
// unprivileged datagram socket; where the system refuses it (the user's
// group outside net.ipv4.ping_group_range) it takes a raw socket when the
// process may, and otherwise fails with kNotPermitted.
//
//   auto socket = JVIcmpSocket::open(AF_INET);
//   Bytes request = JVIcmpEcho::echoRequest(false, socket->identifier(), 0, std::nullopt);
//
// A datagram socket: the kernel owns the identifier (the socket's bound
// "port"), fills the checksum and hands replies without the IP header. A
// raw socket: we choose the identifier, the reader strips the IP header.
//
// Thread-safety: the functions are pure; a socket belongs to one thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

namespace JVIcmpEcho {

inline constexpr std::uint8_t kEchoRequest4 = 8, kEchoReply4 = 0;
inline constexpr std::uint8_t kEchoRequest6 = 128, kEchoReply6 = 129;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kDefaultPayloadSize = 56;
inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The 16-bit one's-complement sum of RFC 1071 over `data`, complemented.
std::uint16_t checksum(const std::uint8_t* data, std::size_t size);

// 56 bytes of text: 99 - (sequence mod 100), right-aligned in 28
// characters, then a fixed 28-character text.
Bytes defaultPayload(std::uint16_t sequence);

// Type 8 with the checksum filled, or type 128 with it 0 (the system
// computes ICMPv6's over its pseudo header).
Bytes echoRequest(bool ipv6, std::uint16_t identifier, std::uint16_t sequence, const std::optional<Bytes>& payload);

// Where the ICMP header starts in an IPv4 datagram: at least 28 bytes,
// version 4, protocol 1, and 8 bytes after the header; kNotFound
// otherwise. `ttl`, when given, receives byte 8 of the header whenever
// the datagram has 28 bytes.
std::size_t icmpHeaderOffsetInIPv4Packet(const Bytes& datagram, std::int64_t* ttl = nullptr);

// A reply sequence number is ours when it was sent already: below `next`,
// or once the counter wrapped, fewer than 120 behind it.
bool sequenceAcceptable(std::uint16_t sequence, std::uint16_t next, bool wrapped);

struct Reply {
    std::size_t offset { 0 }; // where the ICMP message starts in the datagram
    std::uint16_t sequence { 0 };
};

// The datagram as the reply to one of our echoes, or nothing. `withIPHeader`:
// an IPv4 datagram as a raw socket reads it.
std::optional<Reply> validateReply(const Bytes& datagram, bool ipv6, bool withIPHeader, std::uint16_t identifier,
    std::uint16_t next, bool wrapped);

} // namespace JVIcmpEcho

class JVIcmpSocket {
public:
    static constexpr const char* kErrorDomain = "NSPOSIXErrorDomain";
    // Neither kind of ICMP socket is allowed to this process.
    static constexpr const char* kNotPermittedDomain = "JVIcmpErrorDomain";
    static constexpr long kNotPermitted = 1;

    // `family` AF_INET or AF_INET6; `identifier` is what a raw socket uses
    // (a datagram socket is bound to it when the port is free).
    static Result<std::unique_ptr<JVIcmpSocket>> open(int family, std::uint16_t identifier);
    ~JVIcmpSocket();
    JVIcmpSocket(const JVIcmpSocket&) = delete;
    JVIcmpSocket& operator=(const JVIcmpSocket&) = delete;

    int fd() const { return m_fd; }
    int family() const { return m_family; }
    bool isRaw() const { return m_raw; }
    // The identifier echoes must carry to be answered to this socket.
    std::uint16_t identifier() const { return m_identifier; }

private:
    JVIcmpSocket(int fd, int family, bool raw, std::uint16_t identifier)
        : m_fd(fd), m_family(family), m_raw(raw), m_identifier(identifier)
    {
    }
    int m_fd { -1 };
    int m_family { 0 };
    bool m_raw { false };
    std::uint16_t m_identifier { 0 };
};
