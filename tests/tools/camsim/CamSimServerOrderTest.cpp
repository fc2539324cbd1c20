// camsim's server with a station (one camera per channel) listed before
// other cameras: each camera answers from its own socket, and the sleeping
// camera's wake message is the CRC-32 of its local key.

#include <gtest/gtest.h>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tools/camsim/CamSimServer.h"
#include "tools/camsim/CamSimWake.h"
#include "tools/camsim/CamSimWire.h"

namespace {

CamSimProfile profile(const char* devId, const char* kind, int channels)
{
    auto p = CamSimProfile::fromValue(Value::dict({ { "devId", devId }, { "p2pId", std::string("P-") + devId },
        { "kind", kind }, { "channels", channels }, { "password", "pw" }, { "localKey", "0123456789abcdef" } }));
    EXPECT_TRUE(p) << devId;
    return *p;
}

TEST(CamSimServerOrder, EveryCameraAfterAStationAnswersFromItsOwnSocket)
{
    CamSimServer server({ profile("st", "station", 2), profile("after-1", "standard", 1), profile("after-2", "classic", 1) },
        CamSimServer::Options {});
    auto ready = server.start();
    ASSERT_TRUE(ready) << ready.error().message();
    std::thread loop([&] { server.run(); });
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    for (const auto& camera : (*ready)["cameras"].arrayValue()) {
        SCOPED_TRACE(camera["devId"].stringValue());
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(camera["udp"].intValue()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A Hello for a camera that is not there: the refusal must come back
        // from the port it was sent to.
        Bytes hello = camsim::wireHeader(camsim::kHello, 7, 0);
        std::string id = "nobody";
        hello.push_back(std::uint8_t(id.size()));
        hello.insert(hello.end(), id.begin(), id.end());
        hello.insert(hello.end(), 48, 0x11);
        ASSERT_EQ(::sendto(fd, hello.data(), hello.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), ssize_t(hello.size()));
        pollfd p { fd, POLLIN, 0 };
        ASSERT_EQ(::poll(&p, 1, 5000), 1) << "an answer";
        std::uint8_t buffer[2048];
        sockaddr_in from {};
        socklen_t length = sizeof from;
        ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        ASSERT_GT(n, 0);
        EXPECT_EQ(ntohs(from.sin_port), std::uint16_t(camera["udp"].intValue()));
        auto packet = camsim::parseWire(std::span<const std::uint8_t>(buffer, std::size_t(n)));
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->type, camsim::kRefuse);
    }
    ::close(fd);
    server.stop();
    loop.join();
}

TEST(CamSimServerOrder, WakeMessageIsTheKeysCrcMostSignificantByteFirst)
{
    EXPECT_EQ(CamSimWake::wakePayload("0123456789abcdef"), (Bytes { 0x68, 0xc4, 0xf0, 0x33 }));
    EXPECT_EQ(CamSimWake::wakePayload(""), (Bytes { 0, 0, 0, 0 }));
}

} // namespace
