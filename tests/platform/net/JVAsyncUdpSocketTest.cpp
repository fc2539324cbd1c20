// Datagram sockets that share their port: a port the kernel picks is one
// no other socket holds, and stays shareable once picked.

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVAsyncUdpSocket.h"

namespace {

std::shared_ptr<JVAsyncUdpSocket> sharingSocket()
{
    auto socket = JVAsyncUdpSocket::create({}, DispatchQueue::main());
    EXPECT_TRUE(socket->enableReusePort(true));
    return socket;
}

} // namespace

TEST(JVAsyncUdpSocketTest, APickedPortIsNeverOneAnotherSharingSocketHolds)
{
    // Many sharing sockets alive at once, as in a world of simulators and
    // an app: with sharing on during the pick, about one pick in five
    // hundred came back with a port one of them already held.
    constexpr std::size_t kAlive = 48;
    constexpr int kPicks = 4000;
    std::deque<std::shared_ptr<JVAsyncUdpSocket>> alive;
    std::multiset<std::uint16_t> held;
    int clashes = 0;
    for (int i = 0; i < kPicks; ++i) {
        auto socket = sharingSocket();
        ASSERT_TRUE(socket->bindToPort(0));
        std::uint16_t port = socket->localPort();
        ASSERT_NE(port, 0);
        clashes += held.count(port) ? 1 : 0;
        held.insert(port);
        alive.push_back(socket);
        if (alive.size() > kAlive) {
            held.erase(held.find(alive.front()->localPort()));
            alive.front()->closeAfterSending();
            alive.pop_front();
        }
    }
    EXPECT_EQ(clashes, 0);

    // Once picked, the port is still shared: a second listener of it binds.
    auto second = sharingSocket();
    EXPECT_TRUE(second->bindToPort(alive.back()->localPort()));
    second->closeAfterSending();
    for (auto& socket : alive)
        socket->closeAfterSending();
    NSRunLoop::runUntilIdle();
}
