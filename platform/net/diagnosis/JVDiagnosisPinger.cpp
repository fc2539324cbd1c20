/*
 * Pings one numeric address four times in turn and reports what happens as text lines. ping()
 * opens an ICMP socket through JVIcmpSocket, builds requests and judges replies with JVIcmpEcho,
 * and blocks in a JVDiagnosisWaker until something arrives or the deadline passes. The sequence
 * counter and its wrap flag belong to the object, so a second ping() continues at #4 where a first
 * full run began at #0. onEnd is called on the early exit too, when no socket could be opened.
 */
#include "platform/net/diagnosis/JVDiagnosisPinger.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>

#include "platform/foundation/Bytes.h"
#include "platform/net/diagnosis/JVDiagnosisWaker.h"
#include "platform/net/diagnosis/JVIcmpEcho.h"

namespace {

// Text beyond 511 characters is cut off, since snprintf keeps room for the terminating null.
template <typename... Args>
std::string pingLine(const char* pattern, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Reads a big-endian field; the caller must already have checked that at + 1 lies inside the
// buffer.
std::uint16_t pingRead16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

} // namespace

JVDiagnosisPinger::JVDiagnosisPinger()
{
    // Random, so that two pingers on one host are unlikely to share an identifier. It is a wish:
    // ping() matches replies by the identifier the socket reports, which may differ.
    std::random_device device;
    m_identifier = std::uint16_t(device());
}

void JVDiagnosisPinger::line(const std::string& text)
{
    if (onLine)
        onLine(text);
}

void JVDiagnosisPinger::ping(const std::string& address, bool large)
{
    sockaddr_storage peer {};
    socklen_t peerLength = 0;
    int family = 0;
    // Text that is neither an IPv4 nor an IPv6 literal leaves the family at 0, which
    // JVIcmpSocket::open() refuses with an error; host names are not looked up here.
    if (inet_pton(AF_INET, address.c_str(), &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr) == 1) {
        family = AF_INET;
        peer.ss_family = AF_INET;
        peerLength = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, address.c_str(), &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr) == 1) {
        family = AF_INET6;
        peer.ss_family = AF_INET6;
        peerLength = sizeof(sockaddr_in6);
    }
    auto socket = JVIcmpSocket::open(family, m_identifier);
    if (!socket) {
        // No echo has left yet, so m_next is shown but not advanced.
        line(pingLine("#%u try create failed: %s", unsigned(m_next), socket.error().description().c_str()));
        if (onEnd)
            onEnd();
        return;
    }
    const bool ipv6 = family == AF_INET6;
    const std::uint16_t identifier = (*socket)->identifier();
    const int fd = (*socket)->fd();
    JVDiagnosisWaker waker;
    Bytes buffer(65535);
    for (int i = 0; i < kCount; ++i) {
        const std::uint16_t sequence = m_next;
        std::optional<Bytes> payload;
        if (large)
            payload = Bytes(kLargePayloadSize, 'K');
        // The 8-byte ICMP header comes on top of the payload: 56 + 8 = 64 bytes by default, 1016 +
        // 8 = 1024 for a large ping.
        const Bytes request = JVIcmpEcho::echoRequest(ipv6, identifier, sequence, payload);
        // Armed before the send: the clock stands still from the moment the
        // echo leaves until its reply is read, so the time is the answer's.
        waker.arm(kReplyTimeout);
        const TimeInterval sentAt = Clock::current().monotonicNow();
        ssize_t sent = ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
        // Saved at once, because later library calls may overwrite errno before the line is
        // written.
        const int sendError = errno;
        // Advanced before the wait, even after a failed send, because validateReply() expects the
        // number after the last one used. At the wrap, sequence 65535 with next 0 passes only
        // through the wrapped rule: 0 - 65535 is 1 in 16 bits.
        if (++m_next == 0)
            m_wrapped = true;
        if (sent != ssize_t(request.size())) {
            std::string why = sent < 0 ? std::strerror(sendError) : "sent short";
            line(pingLine("#%u send failed: %s", unsigned(sequence), why.c_str()));
            continue;
        }
        bool answered = false;
        while (!answered && waker.waitFor(fd, POLLIN)) {
            ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                continue;
            const Bytes datagram(buffer.begin(), buffer.begin() + n);
            // A raw IPv4 socket delivers the IP header in front of the message; raw IPv6 and
            // datagram sockets do not.
            const bool withHeader = (*socket)->isRaw() && !ipv6;
            auto reply = JVIcmpEcho::validateReply(datagram, ipv6, withHeader, identifier, m_next, m_wrapped);
            // A valid reply may still belong to an earlier echo that timed out, so the number must
            // be the current one to end the wait.
            if (reply && reply->sequence == sequence) {
                const long elapsed = long((Clock::current().monotonicNow() - sentAt) * 1000.0);
                waker.answered();
                // The offset takes the IP header out of the count: 84 bytes read from a raw socket
                // with a 20-byte header are reported as 64.
                line(pingLine("%lu bytes from %s icmp_seq=#%u type=%s time=%ldms", (unsigned long)(datagram.size() - reply->offset),
                    address.c_str(), unsigned(sequence), ipv6 ? "ICMPv6TypeEchoReply" : "ICMPv4TypeEchoReply", elapsed));
                answered = true;
                continue;
            }
            if (reply)
                continue; // a late reply to an earlier echo of ours
            // A raw socket sees every ICMP message of the host; only those
            // naming our identifier concern us.
            std::size_t offset = withHeader ? JVIcmpEcho::icmpHeaderOffsetInIPv4Packet(datagram) : 0;
            // This check also guards the reads at offset, offset + 1 and offset + 4 below.
            if (offset == JVIcmpEcho::kNotFound || datagram.size() < offset + JVIcmpEcho::kHeaderSize) {
                if (!(*socket)->isRaw())
                    line(pingLine("#%u try unexpected packet size=%zu", unsigned(sequence), datagram.size()));
                continue;
            }
            const std::uint8_t type = datagram[offset];
            // When the host pings itself, a raw socket also reads the outgoing request, which
            // carries our identifier and must not be reported as a surprise.
            const bool ownRequest = type == (ipv6 ? JVIcmpEcho::kEchoRequest6 : JVIcmpEcho::kEchoRequest4);
            const std::uint16_t theirs = pingRead16(datagram, offset + 4);
            if ((*socket)->isRaw() && (theirs != identifier || ownRequest))
                continue;
            line(pingLine("#%u unexpected ICMP type=%u, code=%u, identifier=%u", unsigned(sequence), unsigned(type),
                unsigned(datagram[offset + 1]), unsigned(theirs)));
        }
        // Comes after the wait ended without a match; a failed send has already moved on to the
        // next echo and gets no second line.
        if (!answered)
            line(pingLine("ping: cannot resolve %s: TimeOut", address.c_str()));
    }
    if (onEnd)
        onEnd();
}
