// camsim's TCP connections: a camera keeps a bounded number, a new one
// takes the place of the oldest without a session, and one without a
// session closes after ten seconds of camsim's clock.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tools/camsim/CamSimServer.h"

namespace {

int connectTo(std::uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    return fd;
}

// Whether camsim closed the connection, waiting at most `ms` for it.
bool closedByCamsim(int fd, int ms)
{
    pollfd p { fd, POLLIN, 0 };
    if (::poll(&p, 1, ms) != 1)
        return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

} // namespace

TEST(CamSimServerConnections, IdleConnectionsAreBoundedAndCloseWithoutASession)
{
    auto profile = CamSimProfile::fromValue(Value::dict({ { "devId", "cam" }, { "p2pId", "P-cam" }, { "kind", "standard" },
        { "password", "pw" }, { "localKey", "0123456789abcdef" } }));
    ASSERT_TRUE(profile);
    std::atomic<std::int64_t> nowMs { 1797796800000 };
    CamSimServer::Options options;
    options.clock = [&] { return nowMs.load(); };
    CamSimServer server({ *profile }, options);
    auto ready = server.start();
    ASSERT_TRUE(ready) << ready.error().message();
    std::thread loop([&] { server.run(); });
    auto port = std::uint16_t((*ready)["cameras"][0]["tcp"].intValue());

    std::vector<int> fds;
    for (std::size_t i = 0; i < CamSimServer::kMaxConnectionsPerCamera; ++i) {
        fds.push_back(connectTo(port));
        nowMs += 100; // each opened a little later than the last
    }
    EXPECT_FALSE(closedByCamsim(fds.front(), 200)) << "within the cap and not yet idle";
    // One more: the oldest without a session makes room.
    fds.push_back(connectTo(port));
    EXPECT_TRUE(closedByCamsim(fds.front(), 5000));
    EXPECT_FALSE(closedByCamsim(fds[1], 200));

    // Ten seconds of camsim's clock without a session: every one closes.
    nowMs += CamSimServer::kIdleMs + 1000;
    for (std::size_t i = 1; i < fds.size(); ++i)
        EXPECT_TRUE(closedByCamsim(fds[i], 5000)) << i;
    for (int fd : fds)
        ::close(fd);
    server.stop();
    loop.join();
}
