/*
 * Builds ICMP echo requests, checks the replies, and opens the socket that carries them. The
 * functions in JVIcmpEcho work on byte buffers alone; validateReply() combines the header search,
 * the checksum and the sequence window into one verdict. JVIcmpSocket::open() prefers a datagram
 * socket and turns to a raw one when permission is refused. The identifier of the resulting socket
 * must be used for requests and replies, because the kernel may assign a different one from that
 * requested.
 */
#include "platform/net/diagnosis/JVIcmpEcho.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::uint16_t echoRead16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

} // namespace

namespace JVIcmpEcho {

// Sums big-endian 16-bit words and inverts the result: 08 00 00 00 12 34 00 01 adds up to 0x1A35
// and gives 0xE5CA. The 32-bit sum cannot overflow for a message of up to 65535 bytes.
std::uint16_t checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += std::uint32_t((data[i] << 8) | data[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero.
    if (size % 2)
        sum += std::uint32_t(data[size - 1] << 8);
    // Carries are added back into the low 16 bits; that addition can carry again, hence the loop.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

Bytes defaultPayload(std::uint16_t sequence)
{
    static constexpr char kText[] = "Kalvor Smart diagnosis ping."; // 28 characters
    static_assert(sizeof kText - 1 == 28);
    char number[29];
    // The countdown runs from 99 at sequence 0 to 0 at sequence 99 and starts over at 100. Padding
    // to 28 characters plus the null fills number exactly.
    std::snprintf(number, sizeof number, "%28u", 99u - sequence % 100u);
    Bytes payload(56);
    std::copy(number, number + 28, payload.begin());
    std::copy(kText, kText + 28, payload.begin() + 28);
    return payload;
}

Bytes echoRequest(bool ipv6, std::uint16_t identifier, std::uint16_t sequence, const std::optional<Bytes>& payload)
{
    Bytes packet(kHeaderSize, 0);
    packet[0] = ipv6 ? kEchoRequest6 : kEchoRequest4;
    packet[4] = std::uint8_t(identifier >> 8);
    packet[5] = std::uint8_t(identifier & 0xFF);
    packet[6] = std::uint8_t(sequence >> 8);
    packet[7] = std::uint8_t(sequence & 0xFF);
    const Bytes body = payload ? *payload : defaultPayload(sequence);
    packet.insert(packet.end(), body.begin(), body.end());
    // The checksum bytes are still zero here, as the sum requires, and the body is already in
    // place. An ICMPv6 sum also covers the IP addresses, which this function does not have, so the
    // kernel fills it in.
    if (!ipv6) {
        const std::uint16_t sum = checksum(packet.data(), packet.size());
        packet[2] = std::uint8_t(sum >> 8);
        packet[3] = std::uint8_t(sum & 0xFF);
    }
    return packet;
}

std::size_t icmpHeaderOffsetInIPv4Packet(const Bytes& d, std::int64_t* ttl)
{
    // 28 is the shortest IPv4 header, 20 bytes, plus the 8-byte ICMP header.
    if (d.size() < 28)
        return kNotFound;
    // Written before the remaining checks, so ttl may be set even when the result is kNotFound.
    if (ttl)
        *ttl = d[8];
    if ((d[0] >> 4) != 4 || d[9] != 1)
        return kNotFound;
    // The low four bits count 4-byte words: 0x45 gives 20, and 0x46, a header with options, gives
    // 24.
    const std::size_t offset = std::size_t(d[0] & 0x0F) * 4;
    if (offset < 20 || offset + kHeaderSize > d.size())
        return kNotFound;
    return offset;
}

bool sequenceAcceptable(std::uint16_t sequence, std::uint16_t next, bool wrapped)
{
    if (!wrapped)
        return sequence < next;
    // The 16-bit subtraction measures the distance back across the wrap: with next 5, sequence
    // 65530 is 11 behind and accepted, while 65400 is 141 behind and refused.
    return std::uint16_t(next - sequence) < 120;
}

std::optional<Reply> validateReply(const Bytes& d, bool ipv6, bool withIPHeader, std::uint16_t identifier,
    std::uint16_t next, bool wrapped)
{
    std::size_t offset = 0;
    if (!ipv6 && withIPHeader) {
        offset = icmpHeaderOffsetInIPv4Packet(d);
        if (offset == kNotFound)
            return std::nullopt;
    }
    if (d.size() < offset + kHeaderSize)
        return std::nullopt;
    // For IPv6 the sum would need the addresses, which are not in the buffer; the kernel has
    // verified it.
    if (!ipv6) {
        // The sum over a message that carries its own checksum is 0.
        if (checksum(d.data() + offset, d.size() - offset) != 0)
            return std::nullopt;
    }
    const std::uint8_t type = d[offset], code = d[offset + 1];
    if (type != (ipv6 ? kEchoReply6 : kEchoReply4) || code != 0)
        return std::nullopt;
    if (echoRead16(d, offset + 4) != identifier)
        return std::nullopt;
    const std::uint16_t sequence = echoRead16(d, offset + 6);
    if (!sequenceAcceptable(sequence, next, wrapped))
        return std::nullopt;
    // The offset tells the caller where the ICMP message starts, so it can leave the IP header out
    // of its size.
    return Reply { offset, sequence };
}

} // namespace JVIcmpEcho

Result<std::unique_ptr<JVIcmpSocket>> JVIcmpSocket::open(int family, std::uint16_t identifier)
{
    if (family != AF_INET && family != AF_INET6)
        return std::unexpected(NSError(kErrorDomain, EPROTONOSUPPORT, "not an IPv4 or IPv6 address"));
    const int protocol = family == AF_INET ? int(IPPROTO_ICMP) : int(IPPROTO_ICMPV6);
    int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd >= 0) {
        sockaddr_storage local {};
        socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        local.ss_family = sa_family_t(family);
        // Port and identifier are one field, at the same place in both.
        reinterpret_cast<sockaddr_in*>(&local)->sin_port = htons(identifier);
        // The requested identifier may be in use by another socket; port 0 then lets the kernel
        // choose a free one.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0) {
            reinterpret_cast<sockaddr_in*>(&local)->sin_port = 0;
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), length);
        }
        length = sizeof local;
        // Starts as the requested value, which stands if getsockname() fails.
        std::uint16_t taken = identifier;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            taken = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        return std::unique_ptr<JVIcmpSocket>(new JVIcmpSocket(fd, family, false, taken));
    }
    const int refused = errno;
    // Only a refusal for lack of permission leads to the raw attempt; another error, such as an
    // unsupported family, is returned as it is.
    if (refused != EACCES && refused != EPERM)
        return std::unexpected(NSError(kErrorDomain, refused, std::string("ICMP socket: ") + std::strerror(refused)));
    fd = ::socket(family, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    // The kernel assigns no identifier to a raw socket, so the requested one is used unchanged.
    if (fd >= 0)
        return std::unique_ptr<JVIcmpSocket>(new JVIcmpSocket(fd, family, true, identifier));
    if (errno == EACCES || errno == EPERM)
        return std::unexpected(NSError(kNotPermittedDomain, kNotPermitted,
            "ICMP not permitted: no datagram ICMP socket (net.ipv4.ping_group_range) and no raw socket right"));
    return std::unexpected(NSError(kErrorDomain, errno, std::string("ICMP socket: ") + std::strerror(errno)));
}

// The object owns the descriptor, so it must outlive any use of the number fd() handed out.
JVIcmpSocket::~JVIcmpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
