/*
 * Traces the IPv4 path to a host by sending small UDP probes with a rising TTL and reading the
 * ICMP errors they provoke from the socket's error queue. run() resolves the host, opens one
 * socket for the whole trace and, for each TTL, sends its probes one at a time, waiting for an
 * answer or a time-out before the next. Each probe carries its TTL and attempt number, and
 * readError() compares the payload returned with the error against them, so a late answer is not
 * timed as the current one. parseQueuedError() extracts the sender's address.
 */
#include "platform/net/diagnosis/JVTraceRoute.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/net/diagnosis/JVDiagnosisWaker.h"
#include "platform/net/diagnosis/JVDnsLookup.h"

namespace {

// What a probe carries, so a late error is told from the current one.
struct ProbeTag {
    // Single-byte members leave no padding, so the struct can be sent as it is and compared with
    // memcmp.
    char magic[4] { 'K', 'S', 'T', 'R' };
    std::uint8_t ttl { 0 };
    std::uint8_t attempt { 0 };
};

// `from` can be set while `arrived` is false: the error was readable but belonged to another
// probe.
struct Answer {
    std::string from;
    bool arrived { false };
};

// Reads one error of the queue; `arrived` when it answers `tag`.
Answer readError(int fd, const ProbeTag& tag)
{
    // Its TTL of 0 is never sent, since run() starts at 1, so a returned payload too short to copy
    // cannot match a real tag.
    ProbeTag echoed {};
    std::uint8_t data[512];
    alignas(cmsghdr) char control[512];
    iovec io { data, sizeof data };
    msghdr message {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // With MSG_ERRQUEUE the data is the payload of the datagram that caused the error, and the
    // control messages describe the error. An empty queue fails at once instead of blocking.
    ssize_t n = ::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    Answer answer;
    if (n < 0)
        return answer;
    if (std::size_t(n) >= sizeof echoed)
        std::memcpy(&echoed, data, sizeof echoed);
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR || c->cmsg_len < CMSG_LEN(0))
            continue;
        auto error = JVTraceRoute::parseQueuedError(
            reinterpret_cast<const std::uint8_t*>(CMSG_DATA(c)), c->cmsg_len - CMSG_LEN(0));
        if (!error)
            continue;
        answer.from = error->offender;
        answer.arrived = std::memcmp(&echoed, &tag, sizeof tag) == 0;
    }
    return answer;
}

} // namespace

std::optional<JVTraceRoute::QueuedError> JVTraceRoute::parseQueuedError(const std::uint8_t* data, std::size_t length)
{
    // The kernel's extended error, then the offender's address right after it.
    if (length < sizeof(sock_extended_err) + sizeof(sockaddr_in))
        return std::nullopt;
    sock_extended_err error {};
    std::memcpy(&error, data, sizeof error);
    // The queue can also hold errors raised by the local stack, which have no router behind them.
    if (error.ee_origin != SO_EE_ORIGIN_ICMP)
        return std::nullopt;
    sockaddr_in offender {};
    std::memcpy(&offender, data + sizeof(sock_extended_err), sizeof offender);
    if (offender.sin_family != AF_INET)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &offender.sin_addr, text, sizeof text);
    return QueuedError { text, error.ee_type, error.ee_code };
}

JVTraceRoute::JVTraceRoute(int maxTtl, long timeoutMicroseconds, int maxAttempts, std::uint16_t port)
    : m_maxTtl(maxTtl)
    , m_timeoutMicroseconds(timeoutMicroseconds)
    , m_maxAttempts(maxAttempts)
    , m_port(port)
{
}

void JVTraceRoute::line(const std::string& text)
{
    if (onLine)
        onLine(text);
}

void JVTraceRoute::run(const std::string& host)
{
    // Every way out of run() goes through this once, so onEnd also follows a failed start.
    auto end = [this] {
        if (onEnd)
            onEnd();
    };
    JVDnsLookup lookup;
    lookup.setServers(m_dnsServers);
    const JVDnsLookup::Result resolved = lookup.lookup(host);
    sockaddr_in destination {};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(m_port);
    // Only the first resolved address is tried, and it must be IPv4.
    if (resolved.addresses.empty() || inet_pton(AF_INET, resolved.addresses.front().c_str(), &destination.sin_addr) != 1) {
        line("TraceRoute>>> Could not get host address");
        return end();
    }
    const std::string target = resolved.addresses.front();
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        line("TraceRoute>>> Could not create xmit socket");
        return end();
    }
    int on = 1;
    // Without this option the kernel does not queue the ICMP errors, and no hop could be named.
    if (::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
        ::close(fd);
        line("TraceRoute>>> setsockopt failled");
        return end();
    }
    JVDiagnosisWaker waker;
    int silent = 0;
    for (int ttl = 1; ttl <= m_maxTtl; ++ttl) {
        if (::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0) {
            line("TraceRoute>>> setsockopt failled");
            break;
        }
        std::string text = std::to_string(ttl) + "\t";
        std::string from;
        for (int attempt = 0; attempt < m_maxAttempts; ++attempt) {
            const ProbeTag tag { { 'K', 'S', 'T', 'R' }, std::uint8_t(ttl), std::uint8_t(attempt) };
            // Armed before the send: the clock stands still from the moment
            // the probe leaves until its answer is read.
            waker.arm(double(m_timeoutMicroseconds) / 1'000'000.0);
            const TimeInterval sentAt = Clock::current().monotonicNow();
            // A failed send marks the try with "*" and moves on to the next attempt without
            // waiting.
            if (::sendto(fd, &tag, sizeof tag, 0, reinterpret_cast<const sockaddr*>(&destination), sizeof destination) < 0) {
                text += "*\t";
                continue;
            }
            // An unrelated error sends the loop back to waiting for the same probe. When the wait
            // ends without an answer, the try adds nothing to the line, so a hop can show fewer
            // times than attempts.
            while (waker.waitFor(fd, POLLERR | POLLIN)) {
                Answer answer = readError(fd, tag);
                if (!answer.arrived) {
                    // Anything else on the socket (a late error, a stray
                    // datagram to our port) is read and dropped.
                    std::uint8_t drop[512];
                    while (::recv(fd, drop, sizeof drop, MSG_DONTWAIT) > 0) { }
                    continue;
                }
                // Monotonic time is in seconds, so 0.00041 becomes 0.41 and prints as "0.41ms".
                const double ms = (Clock::current().monotonicNow() - sentAt) * 1000.0;
                waker.answered();
                // The first router to answer names the hop. If another one answers a later try,
                // only its time is added.
                if (from.empty()) {
                    from = answer.from;
                    text += from + "\t\t";
                }
                char time[32];
                std::snprintf(time, sizeof time, "%0.2fms\t", ms);
                text += time;
                break;
            }
        }
        // A hop whose sends all failed counts as silent too, and its "*" marks are not printed. If
        // hops 3 to 6 are silent, 3, 4 and 5 get a line and the trace stops at 6.
        if (from.empty()) {
            if (++silent >= kSilentHopsToStop)
                break;
            line(std::to_string(ttl) + "\t********\t");
            continue;
        }
        // Only consecutive silent hops count, so one answer restarts the tally.
        silent = 0;
        line(text);
        // Both sides are dotted IPv4 text, so comparing strings is enough to see that the host
        // itself replied.
        if (from == target)
            break;
    }
    ::close(fd);
    end();
}
