// Datagrams from a chosen interface: what arrives is exactly what was
// sent, and the errors tell "no route" from the rest.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/JVDatagramSender.h"

namespace {

// A receiver on loopback, closed with the object.
struct DatagramSenderProbe {
    DatagramSenderProbe()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t length = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        port = ntohs(addr.sin_port);
    }
    ~DatagramSenderProbe() { ::close(fd); }
    // The next datagram's bytes, or nothing within a second.
    std::optional<Bytes> next()
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 1000) <= 0)
            return std::nullopt;
        Bytes buffer(2048);
        ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0)
            return std::nullopt;
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }
    int fd { -1 };
    std::uint16_t port { 0 };
};

} // namespace

TEST(JVDatagramSender, LengthsAndBytesArriveAsSent)
{
    DatagramSenderProbe probe;
    auto sender = JVDatagramSender::open("127.0.0.1");
    ASSERT_TRUE(sender) << sender.error().message();
    for (std::size_t length : { std::size_t(1), std::size_t(515), JVDatagramSender::kMaxLength }) {
        ASSERT_TRUE((*sender)->sendLength(length, "127.0.0.1", probe.port));
        auto got = probe.next();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->size(), length);
    }
    Bytes frame { 'K', 'V', 0x20, 0, 2, '{', '}' };
    ASSERT_TRUE((*sender)->sendData(frame, "127.0.0.1", probe.port));
    EXPECT_EQ(probe.next(), frame);
}

TEST(JVDatagramSender, NoRouteIsToldApartFromOtherFailures)
{
    struct OpenCase {
        const char* address;
        bool opens;
    } opens[] = {
        { "127.0.0.1", true },
        { "0.0.0.0", true },
        // Documentation addresses are on no machine.
        { "192.0.2.77", false },
        { "not an address", false },
    };
    for (const auto& c : opens) {
        auto sender = JVDatagramSender::open(c.address);
        EXPECT_EQ(sender.has_value(), c.opens) << c.address;
        if (!sender) {
            EXPECT_EQ(sender.error().domain(), JVDatagramSender::kErrorDomain);
            EXPECT_EQ(sender.error().code(), JVDatagramSender::kNoRoute) << c.address;
        }
    }
    auto sender = JVDatagramSender::open("127.0.0.1");
    ASSERT_TRUE(sender);
    struct SendCase {
        const char* name;
        std::size_t length;
        const char* host;
        long code;
    } sends[] = {
        { "an empty datagram", 0, "127.0.0.1", JVDatagramSender::kSendFailed },
        { "past the largest", JVDatagramSender::kMaxLength + 1, "127.0.0.1", JVDatagramSender::kSendFailed },
        { "a host that is no address", 10, "somewhere", JVDatagramSender::kSendFailed },
    };
    for (const auto& c : sends) {
        auto sent = (*sender)->sendLength(c.length, c.host, 30011);
        ASSERT_FALSE(sent) << c.name;
        EXPECT_EQ(sent.error().code(), c.code) << c.name;
    }
}
