// The sockets say a peer exchange is under way from a connect until it is
// told, and from bytes heard until the delegate has them, so a test's
// clock never moves past an answer already read but not yet handed on.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/net/JVAsyncTcpSocket.h"
#include "platform/net/JVAsyncUdpSocket.h"

namespace {

// A TCP listener on a free loopback port.
struct PeerActivityListener {
    PeerActivityListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 1);
        socklen_t length = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
        port = ntohs(addr.sin_port);
    }
    ~PeerActivityListener()
    {
        if (peer >= 0)
            ::close(peer);
        ::close(fd);
    }
    int fd { -1 };
    int peer { -1 };
    std::uint16_t port { 0 };
};

struct PeerActivityTcpDelegate : JVAsyncTcpSocketDelegate {
    void socket_didConnectToHost(JVAsyncTcpSocket&, const std::string&, std::uint16_t) override { connected = true; }
    void socket_didReadData(JVAsyncTcpSocket&, const Bytes& data, long) override
    {
        heard.insert(heard.end(), data.begin(), data.end());
    }
    void socketDidDisconnect(JVAsyncTcpSocket&, const std::optional<NSError>&) override { disconnected = true; }
    bool connected { false };
    bool disconnected { false };
    Bytes heard;
};

struct PeerActivityUdpDelegate : JVAsyncUdpSocketDelegate {
    void udpSocket_didReceiveData(JVAsyncUdpSocket&, const Bytes& data, const std::string&, std::uint16_t) override
    {
        heard.insert(heard.end(), data.begin(), data.end());
    }
    Bytes heard;
};

// Waits, without running the main queue, for the I/O thread to have read
// what the peer sent: the count rises above `base`.
bool peerActivityRises(PeerLink link, std::size_t base)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (PeerActivity::runningCount(link) <= base)
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::yield();
    return true;
}

} // namespace

TEST(SocketPeerActivityTest, ATcpConnectAndWhatThePeerSaidHoldUntilTheDelegateHasThem)
{
    const auto lan = PeerActivity::runningCount(PeerLink::Lan);
    const auto air = PeerActivity::runningCount(PeerLink::Air);
    PeerActivityListener listener;
    auto delegate = std::make_shared<PeerActivityTcpDelegate>();
    auto socket = JVAsyncTcpSocket::create(delegate, DispatchQueue::main());
    socket->setPeerLink(PeerLink::Air);
    ASSERT_TRUE(socket->connectToHost("127.0.0.1", listener.port));
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Air), air + 1) << "a connect under way";
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), lan) << "the socket's own link only";
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->connected; }, 10.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Air), air) << "connected and told";

    listener.peer = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(listener.peer, 0);
    ASSERT_EQ(::send(listener.peer, "ping", 4, MSG_NOSIGNAL), 4);
    ASSERT_TRUE(peerActivityRises(PeerLink::Air, air)) << "bytes read, not yet handed on";
    EXPECT_TRUE(delegate->heard.empty());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->heard.size() == 4; }, 10.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Air), air);

    // The close runs on the I/O thread; until it has, the count already
    // reads as settled.
    socket->disconnect();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->disconnected; }, 10.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Air), air) << "the close told";

    // A socket whose owner holds for itself adds nothing.
    auto quiet = JVAsyncTcpSocket::create(delegate, DispatchQueue::main());
    quiet->setPeerLink(std::nullopt);
    delegate->connected = false;
    ASSERT_TRUE(quiet->connectToHost("127.0.0.1", listener.port));
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Air), air);
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), lan);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->connected; }, 10.0));
    quiet->disconnect();
    NSRunLoop::runUntilIdle();
}

TEST(SocketPeerActivityTest, ADatagramHeardHoldsTheLanUntilTheDelegateHasIt)
{
    const auto lan = PeerActivity::runningCount(PeerLink::Lan);
    auto delegate = std::make_shared<PeerActivityUdpDelegate>();
    auto socket = JVAsyncUdpSocket::create(delegate, DispatchQueue::main());
    ASSERT_TRUE(socket->bindToPort(0));
    ASSERT_TRUE(socket->beginReceiving());

    int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(socket->localPort());
    ASSERT_EQ(::sendto(sender, "hi", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 2);
    ::close(sender);
    ASSERT_TRUE(peerActivityRises(PeerLink::Lan, lan));
    EXPECT_TRUE(delegate->heard.empty());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->heard.size() == 2; }, 10.0));
    // The count is the whole program's: a datagram another program on the
    // machine sends to a socket an earlier test left may hold it a moment.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return PeerActivity::runningCount(PeerLink::Lan) == lan; }, 10.0))
        << PeerActivity::runningCount(PeerLink::Lan) << " held, " << lan << " before";
    socket->closeAfterSending();
    NSRunLoop::runUntilIdle();
}
