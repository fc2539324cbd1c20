/*
 * Opens a blocking UDP socket tied to one local address and sends single datagrams from it.
 * Senders come only from open, with a valid descriptor that the destructor closes. sendLength and
 * sendData check the size and hand over to sendBytes, which looks up no names and sorts errno into
 * one of two codes.
 */
#include "platform/net/JVDatagramSender.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

Result<std::unique_ptr<JVDatagramSender>> JVDatagramSender::open(const std::string& interfaceAddress)
{
    in_addr address {};
    if (::inet_pton(AF_INET, interfaceAddress.c_str(), &address) != 1)
        return makeError(kErrorDomain, kNoRoute, "not an IPv4 address: " + interfaceAddress);
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return makeError(kErrorDomain, kSendFailed, std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // The port stays 0, so the kernel picks the source port.
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr = address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // Saved at once, because close may overwrite errno before the code is chosen from it.
        int error = errno;
        ::close(fd);
        return makeError(kErrorDomain, error == EADDRNOTAVAIL ? kNoRoute : kSendFailed,
            "cannot send from " + interfaceAddress + ": " + std::strerror(error));
    }
    if (address.s_addr != htonl(INADDR_ANY))
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address);
    // A multicast TTL of 1 keeps those datagrams from passing a router.
    unsigned char ttl = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    return std::unique_ptr<JVDatagramSender>(new JVDatagramSender(fd));
}

JVDatagramSender::~JVDatagramSender()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Status JVDatagramSender::sendLength(std::size_t length, const std::string& host, std::uint16_t port)
{
    if (length == 0 || length > kMaxLength)
        return makeError(kErrorDomain, kSendFailed, "a datagram has 1 to 1472 bytes");
    // Built on the first call and shared by later ones: a length of 515 sends the first 515 of its
    // 1472 '1' characters.
    static const std::vector<std::uint8_t> filler(kMaxLength, '1');
    return sendBytes(filler.data(), length, host, port);
}

Status JVDatagramSender::sendData(const Bytes& data, const std::string& host, std::uint16_t port)
{
    if (data.empty() || data.size() > kMaxLength)
        return makeError(kErrorDomain, kSendFailed, "a datagram has 1 to 1472 bytes");
    return sendBytes(data.data(), data.size(), host, port);
}

Status JVDatagramSender::sendBytes(const std::uint8_t* data, std::size_t length, const std::string& host,
    std::uint16_t port)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1)
        return makeError(kErrorDomain, kSendFailed, "not an IPv4 address: " + host);
    ssize_t sent = ::sendto(m_fd, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent == static_cast<ssize_t>(length))
        return {};
    int error = errno;
    // An unusable route gives kNoRoute, while a malformed host above gives kSendFailed, unlike a
    // malformed address in open.
    bool noRoute = error == ENETUNREACH || error == EHOSTUNREACH || error == EADDRNOTAVAIL || error == ENETDOWN;
    return makeError(kErrorDomain, noRoute ? kNoRoute : kSendFailed, std::string("send: ") + std::strerror(error));
}
