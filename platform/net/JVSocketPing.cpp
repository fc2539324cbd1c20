#include "platform/net/JVSocketPing.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketIOLoop.h"
#include "platform/net/diagnosis/JVIcmpEcho.h"

namespace {

// Used when a failed send names no system error.
constexpr long kNoErrorGiven = 55;
constexpr double kReplyHoldSeconds = 1.0;

NSError posixError(int code, const std::string& what)
{
    return NSError::errorWithDomain(JVSocketPing::kErrorDomain, code, what + ": " + std::strerror(code));
}

std::random_device::result_type randomSeed()
{
    std::random_device device;
    return device();
}

} // namespace

// The descriptor, owned by the I/O loop thread once opened.
struct JVSocketPing::Socket {
    int fd { -1 };
    std::string peer; // sockaddr bytes
};

JVSocketPing::JVSocketPing(std::string hostName)
    : m_hostName(std::move(hostName))
    , m_identifier(static_cast<std::uint16_t>(randomSeed()))
{
}

JVSocketPing::~JVSocketPing()
{
    stop();
}

std::uint16_t JVSocketPing::checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += std::uint32_t((data[i] << 8) | data[i + 1]);
    if (size % 2)
        sum += std::uint32_t(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

void JVSocketPing::start()
{
    stop();
    const std::uint64_t generation = m_generation;
    std::weak_ptr<JVSocketPing> weak = weak_from_this();
    const std::string host = m_hostName;
    const AddressStyle style = m_style;
    // Name resolution may wait on the network: never on the main queue.
    DispatchQueue::global()->async([weak, generation, host, style] {
        // Every family is asked for and the style picks among them, so a
        // name with no address of the allowed family reads as not found
        // rather than as a failed lookup.
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* list = nullptr;
        int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
        std::string address, peer;
        int family = 0;
        for (addrinfo* a = rc == 0 ? list : nullptr; a; a = a->ai_next) {
            if (a->ai_family != AF_INET && a->ai_family != AF_INET6)
                continue;
            if ((a->ai_family == AF_INET && style == AddressStyle::IPv6) || (a->ai_family == AF_INET6 && style == AddressStyle::IPv4))
                continue;
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw = a->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                                      : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
            inet_ntop(a->ai_family, raw, text, sizeof text);
            address = text;
            family = a->ai_family;
            peer.assign(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen);
            break;
        }
        if (list)
            freeaddrinfo(list);
        DispatchQueue::main()->async([weak, generation, address, family, peer, rc, host] {
            auto self = weak.lock();
            if (!self || self->m_generation != generation)
                return;
            if (rc != 0) {
                NSError error = NSError::errorWithDomain(kResolveErrorDomain, kResolveFailed, gai_strerror(rc));
                error.setUnderlyingError(NSError::errorWithDomain(kGetAddrInfoFailureKey, rc, gai_strerror(rc)));
                self->fail(error);
                return;
            }
            if (address.empty()) {
                self->fail(NSError::errorWithDomain(kResolveErrorDomain, kHostNotFound, "no address of the allowed family for " + host));
                return;
            }
            self->opened(address, family, peer);
        });
    });
}

void JVSocketPing::opened(const std::string& address, int family, const std::string& peer)
{
    const int protocol = family == AF_INET ? int(IPPROTO_ICMP) : int(IPPROTO_ICMPV6);
    int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    m_raw = false;
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // No datagram ICMP for this group: a raw socket where the process may.
        fd = ::socket(family, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            fail(NSError::errorWithDomain(kNotPermittedDomain, kNotPermitted,
                "ICMP not permitted: no datagram ICMP socket (net.ipv4.ping_group_range) and no raw socket right"));
            return;
        }
        m_raw = fd >= 0;
    }
    if (fd < 0) {
        fail(posixError(errno, "cannot open an ICMP socket"));
        return;
    }
    int on = 1;
    if (family == AF_INET)
        setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    // The kernel owns the identifier of a datagram ICMP socket: bind to ours
    // and read back what it took. A raw socket sends ours as it is.
    sockaddr_storage local {};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&local);
        in->sin_family = AF_INET;
        in->sin_port = htons(m_identifier);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&local);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(m_identifier);
        length = sizeof(sockaddr_in6);
    }
    if (!m_raw && ::bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0) {
        // Taken: let the kernel choose.
        reinterpret_cast<sockaddr_in*>(&local)->sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), length);
    }
    length = sizeof local;
    if (!m_raw && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
        m_identifier = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&local)->sin_port
                                               : reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    m_socket = std::make_shared<Socket>();
    m_socket->fd = fd;
    m_socket->peer = peer;
    m_address = address;
    m_family = family;
    const std::uint64_t generation = m_generation;
    std::weak_ptr<JVSocketPing> weak = weak_from_this();
    JVSocketIOLoop::shared().post([fd, weak, generation] {
        JVSocketIOLoop::shared().watch(fd, POLLIN, [fd, weak, generation](short revents) {
            auto deliver = [weak, generation](std::function<void(JVSocketPing&)> work) {
                DispatchQueue::main()->async([weak, generation, work] {
                    auto self = weak.lock();
                    if (self && self->m_generation == generation)
                        work(*self);
                });
            };
            if (revents & (POLLERR | POLLNVAL)) {
                int code = 0;
                socklen_t size = sizeof code;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size);
                // A reported send error is not the socket's end.
                if (code != 0 && !(revents & POLLIN)) {
                    if (revents & POLLNVAL) {
                        JVSocketIOLoop::shared().unwatch(fd);
                        deliver([code](JVSocketPing& p) { p.fail(posixError(code ? code : EBADF, "ICMP socket read")); });
                    }
                    return;
                }
            }
            for (;;) {
                std::uint8_t buffer[65536];
                alignas(cmsghdr) char control[256];
                iovec io { buffer, sizeof buffer };
                msghdr message {};
                message.msg_iov = &io;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                ssize_t n = ::recvmsg(fd, &message, 0);
                if (n < 0) {
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                        return;
                    // Errors queued by an unreachable peer are read and ignored.
                    if (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH)
                        continue;
                    int code = errno;
                    JVSocketIOLoop::shared().unwatch(fd);
                    deliver([code](JVSocketPing& p) { p.fail(posixError(code, "ICMP socket read")); });
                    return;
                }
                int ttl = 0;
                for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
                        std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
                Bytes packet(buffer, buffer + n);
                deliver([packet, ttl](JVSocketPing& p) { p.received(packet, ttl); });
            }
        });
    });
    if (auto d = delegate())
        d->jv_socketPing_didStartWithAddress(*this, address);
}

void JVSocketPing::stop()
{
    ++m_generation;
    if (m_socket && m_socket->fd >= 0) {
        int fd = m_socket->fd;
        m_socket->fd = -1;
        JVSocketIOLoop::shared().post([fd] {
            JVSocketIOLoop::shared().unwatch(fd);
            ::close(fd);
        });
    }
    m_socket.reset();
    m_address.clear();
    m_family = 0;
    m_sent.clear();
    m_awaiting.clear();
}

void JVSocketPing::fail(const NSError& error)
{
    stop();
    if (auto d = delegate())
        d->jv_socketPing_didFailWithError(*this, error);
}

Bytes JVSocketPing::packetWithPingData(const std::optional<Bytes>& data) const
{
    // The diagnosis pinger's packet: without data, its payload opens with a
    // countdown a capture can tell echoes apart by.
    return JVIcmpEcho::echoRequest(isIPv6(), m_identifier, m_nextSequence, data);
}

void JVSocketPing::sendPacket(const Bytes& packet)
{
    const std::uint16_t sequence = m_nextSequence;
    std::optional<NSError> error;
    if (!m_socket || m_socket->fd < 0) {
        error = posixError(EBADF, "the pinger is not started");
    } else {
        ssize_t n = ::sendto(m_socket->fd, packet.data(), packet.size(), 0,
            reinterpret_cast<const sockaddr*>(m_socket->peer.data()), socklen_t(m_socket->peer.size()));
        if (n < 0)
            error = errno ? posixError(errno, "ICMP send") : NSError::errorWithDomain(kErrorDomain, kNoErrorGiven, "ICMP send");
        else if (std::size_t(n) != packet.size())
            error = NSError::errorWithDomain(kErrorDomain, kNoErrorGiven, "ICMP send was cut short");
    }
    m_lastSend = Clock::current().monotonicNow();
    if (!error) {
        m_sent.insert(sequence);
        m_awaiting.insert_or_assign(sequence, PeerActivity::Hold(PeerLink::Lan, kReplyHoldSeconds));
    }
    if (auto d = delegate()) {
        if (error)
            d->jv_socketPing_didFailToSendPacket(*this, packet, sequence, *error);
        else
            d->jv_socketPing_didSendPacket(*this, packet, sequence);
    }
    ++m_nextSequence;
    if (m_nextSequence == 0)
        m_wrapped = true;
}

std::optional<JVSocketPing::Reply> JVSocketPing::replyInDatagram(const Bytes& datagram, int ttl, bool ipv6, bool raw,
    std::uint16_t identifier, std::uint16_t next, bool wrapped, const std::set<std::uint16_t>& sent)
{
    // Only a raw IPv4 socket hands the IP header too.
    const bool withHeader = raw && !ipv6;
    auto reply = JVIcmpEcho::validateReply(datagram, ipv6, withHeader, identifier, next, wrapped);
    if (!reply || !sent.contains(reply->sequence))
        return std::nullopt;
    if (withHeader)
        ttl = datagram[8];
    return Reply { Bytes(datagram.begin() + long(reply->offset), datagram.end()), ipv6 ? 0 : ttl, reply->sequence };
}

void JVSocketPing::received(const Bytes& datagram, int ttl)
{
    auto reply = replyInDatagram(datagram, ttl, isIPv6(), m_raw, m_identifier, m_nextSequence, m_wrapped, m_sent);
    if (reply)
        m_awaiting.erase(reply->sequence);
    auto d = delegate();
    if (!d)
        return;
    if (!reply) {
        d->jv_socketPing_didReceiveUnexpectedPacket(*this, datagram);
        return;
    }
    m_sent.erase(reply->sequence);
    d->jv_socketPing_didReceivePingResponsePacket(*this, reply->packet, reply->ttl, reply->sequence,
        Clock::current().monotonicNow() - m_lastSend);
}
