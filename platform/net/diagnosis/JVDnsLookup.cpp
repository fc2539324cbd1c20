/*
 * Resolves a name to IPv4 addresses by sending one UDP query to DNS servers in turn until one
 * gives a usable answer. lookup() settles literals and bad names without any network traffic, then
 * hands the same query to ask() for the servers in order. ask() owns its socket and its waker for
 * a single exchange and returns either a parsed message or an error. JVDnsMessage does the
 * encoding and parsing, and the deadline runs on the platform clock through JVDiagnosisWaker.
 */
#include "platform/net/diagnosis/JVDnsLookup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/diagnosis/JVDiagnosisWaker.h"
#include "platform/net/diagnosis/JVDnsMessage.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"

namespace {

// Ties an answer to its question: parseAnswer() drops datagrams that carry another id.
std::uint16_t randomId()
{
    std::random_device device;
    return std::uint16_t(device());
}

// One question to one server: the answer, or why there is none.
std::expected<JVDnsMessage::Answer, NSError> ask(const std::string& server, const Bytes& query, std::uint16_t id,
    TimeInterval timeout)
{
    sockaddr_storage peer {};
    socklen_t peerLength = 0;
    int family = AF_INET;
    if (inet_pton(AF_INET, server.c_str(), &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr) == 1) {
        auto* in = reinterpret_cast<sockaddr_in*>(&peer);
        in->sin_family = AF_INET;
        in->sin_port = htons(53);
        peerLength = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, server.c_str(), &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr) == 1) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&peer);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(53);
        peerLength = sizeof(sockaddr_in6);
        family = AF_INET6;
    } else {
        // Nothing has been opened yet, so this exit has no descriptor to close.
        return std::unexpected(NSError(JVDnsLookup::kErrorDomain, JVDnsLookup::kNoServer, "not a server address: " + server));
    }
    // Non-blocking, so that a wake-up without a readable datagram gives EAGAIN in recv() instead
    // of blocking past the deadline.
    int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::unexpected(NSError(JVDnsLookup::kErrorDomain, JVDnsLookup::kSocket, std::strerror(errno)));
    // Armed before the query goes, so the clock cannot move between the
    // question and the hold on its answer.
    JVDiagnosisWaker waker;
    waker.arm(timeout);
    // Connected, so only this server's datagrams reach us.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), peerLength) != 0 || ::send(fd, query.data(), query.size(), 0) < 0) {
        // Read before close(), which may change errno.
        int code = errno;
        ::close(fd);
        return std::unexpected(NSError(JVDnsLookup::kErrorDomain, JVDnsLookup::kSocket, std::strerror(code)));
    }
    // The time-out is the default outcome: it stands unless the loop below replaces it with an
    // answer or a receive error.
    std::expected<JVDnsMessage::Answer, NSError> result
        = std::unexpected(NSError(JVDnsLookup::kErrorDomain, JVDnsLookup::kTimedOut, "no answer from " + server));
    Bytes buffer(65535);
    while (waker.waitFor(fd, POLLIN)) {
        ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0) {
            // Nothing was read, so the wait goes on under the same deadline; it is not armed
            // again.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            // On a connected UDP socket an ICMP "port unreachable" from the server shows up here
            // as ECONNREFUSED, so a host without a DNS service fails at once instead of using up
            // the time-out.
            result = std::unexpected(NSError(JVDnsLookup::kErrorDomain, JVDnsLookup::kRefused, server + ": " + std::strerror(errno)));
            break;
        }
        // A stray or forged datagram is not the answer: keep waiting.
        if (auto answer = JVDnsMessage::parseAnswer(Bytes(buffer.begin(), buffer.begin() + n), id)) {
            result = *answer;
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

JVDnsLookup::Result JVDnsLookup::lookup(const std::string& host) const
{
    Result result;
    in_addr literal {};
    // The result keeps its zero time and carries no error. An IPv6 literal does not match and goes
    // on as a name.
    if (inet_pton(AF_INET, host.c_str(), &literal) == 1) {
        result.addresses.push_back(host);
        return result;
    }
    const std::uint16_t id = randomId();
    // The id is shared by all servers of this lookup. A late answer from one server cannot be
    // taken for the next one's, because ask() opens a fresh connected socket each time.
    const Bytes query = JVDnsMessage::buildQuery(id, host);
    if (query.empty()) {
        result.error = NSError(kErrorDomain, kBadName, "not a host name: " + host);
        return result;
    }
    std::vector<std::string> servers = m_servers.empty() ? JVLocalNetInfo::dnsServers() : m_servers;
    if (servers.empty()) {
        result.error = NSError(kErrorDomain, kNoServer, "no DNS server is configured");
        return result;
    }
    // Taken once before the loop, so the time includes servers that failed: a first server silent
    // for the default 5 s and a second answering after 20 ms give about 5020 ms.
    const TimeInterval start = Clock::current().monotonicNow();
    for (const std::string& server : servers) {
        auto answer = ask(server, query, id, m_timeout);
        if (!answer) {
            // Kept in case no later server answers; the error of the last failing server is the
            // one the caller sees.
            result.error = answer.error();
            continue;
        }
        // Code 3 means the name does not exist and counts as an answer. Another code, such as 2
        // for a server failure, says nothing about the name, so the next server is asked.
        if (answer->rcode != 0 && answer->rcode != 3) {
            result.error = NSError(kErrorDomain, kRefused, server + " answered with code " + std::to_string(answer->rcode));
            continue;
        }
        // An answer, even "no such name", is the network's word: stop here.
        result.error.reset();
        // May be empty with no error set: the name does not exist or has no A record.
        result.addresses = answer->addresses;
        break;
    }
    result.elapsedMilliseconds = long(std::floor((Clock::current().monotonicNow() - start) * 1000.0));
    return result;
}
