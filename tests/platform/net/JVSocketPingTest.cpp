// The pinger's packets (layout, checksum, sequence wrap) as tables, and real
// ICMP echo to loopback: the reply is matched, timed on the platform clock
// and handed over once; a host that does not resolve fails start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketPing.h"

namespace {

struct Recorder : JVSocketPingDelegate {
    std::optional<std::string> started;
    std::optional<NSError> failed;
    std::vector<std::uint16_t> sent, replies;
    std::vector<int> ttls;
    std::vector<double> elapsed;
    std::vector<NSError> sendErrors;
    int unexpected { 0 };

    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string& address) override { started = address; }
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError& e) override { failed = e; }
    void jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t s) override { sent.push_back(s); }
    void jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t, const NSError& e) override
    {
        sendErrors.push_back(e);
    }
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes&, int ttl, std::uint16_t s, double t) override
    {
        replies.push_back(s);
        ttls.push_back(ttl);
        elapsed.push_back(t);
    }
    void jv_socketPing_didReceiveUnexpectedPacket(JVSocketPing&, const Bytes&) override { ++unexpected; }
};

// Why this system gives no unprivileged ICMP socket, or nothing when it does.
std::optional<std::string> icmpUnavailable()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return std::string("no unprivileged ICMP socket here (") + std::strerror(errno)
            + "); net.ipv4.ping_group_range must include this user's group";
    ::close(fd);
    return std::nullopt;
}

class JVSocketPingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
    }

    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(JVSocketPingTest, ChecksumFollowsTheInternetSum)
{
    struct Case {
        std::vector<std::uint8_t> data;
        std::uint16_t sum;
    };
    for (const auto& c : std::vector<Case> {
             { {}, 0xFFFF },
             { { 0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7 }, 0x220D }, // RFC 1071's example, complemented
             { { 0xFF }, 0x00FF },
             { { 0xFF, 0xFF, 0xFF, 0xFF }, 0x0000 },
             { { 0x08, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x01 }, 0xE5CA },
         }) {
        EXPECT_EQ(JVSocketPing::checksum(c.data.data(), c.data.size()), c.sum);
    }
}

TEST_F(JVSocketPingTest, AnEchoRequestCarriesIdentifierSequenceAndAValidSum)
{
    JVSocketPing ping("127.0.0.1");
    for (auto payload : { std::optional<Bytes>(), std::optional<Bytes>(Bytes { 1, 2, 3 }), std::optional<Bytes>(Bytes {}) }) {
        Bytes packet = ping.packetWithPingData(payload);
        const std::size_t body = payload ? payload->size() : JVSocketPing::kDefaultPayloadSize;
        ASSERT_EQ(packet.size(), 8 + body);
        EXPECT_EQ(packet[0], 8);
        EXPECT_EQ(packet[1], 0);
        EXPECT_EQ((packet[4] << 8) | packet[5], ping.identifier());
        EXPECT_EQ((packet[6] << 8) | packet[7], ping.nextSequenceNumber());
        // A packet with its own sum in place sums to zero.
        EXPECT_EQ(JVSocketPing::checksum(packet.data(), packet.size()), 0);
        if (payload) {
            EXPECT_TRUE(std::equal(payload->begin(), payload->end(), packet.begin() + 8));
        }
    }
}

TEST_F(JVSocketPingTest, SendingUnstartedFailsWithAPosixErrorAndStillAdvances)
{
    JVSocketPing ping("127.0.0.1");
    auto recorder = std::make_shared<Recorder>();
    ping.setDelegate(recorder);
    for (int i = 0; i < 3; ++i)
        ping.sendPacket(ping.packetWithPingData(std::nullopt));
    ASSERT_EQ(recorder->sendErrors.size(), 3u);
    EXPECT_EQ(recorder->sendErrors[0].domain(), JVSocketPing::kErrorDomain);
    EXPECT_EQ(recorder->sendErrors[0].code(), EBADF);
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(ping.nextSequenceNumber(), 3);
    EXPECT_FALSE(ping.nextSequenceNumberHasWrapped());
    EXPECT_TRUE(ping.IPAddress().empty());
}

TEST_F(JVSocketPingTest, AnUnknownHostFailsToStart)
{
    auto ping = std::make_shared<JVSocketPing>("no-such-host.invalid");
    auto recorder = std::make_shared<Recorder>();
    ping->setDelegate(recorder);
    ping->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->failed || recorder->started; }, 20.0));
    EXPECT_TRUE(recorder->failed);
    EXPECT_FALSE(recorder->started);
    EXPECT_TRUE(ping->IPAddress().empty());
}

TEST_F(JVSocketPingTest, EchoesToLoopbackAreAnsweredAndTimedOnTheClock)
{
    if (auto why = icmpUnavailable())
        GTEST_SKIP() << *why;
    auto ping = std::make_shared<JVSocketPing>("localhost");
    ping->setAddressStyle(JVSocketPing::AddressStyle::IPv4);
    auto recorder = std::make_shared<Recorder>();
    ping->setDelegate(recorder);
    ping->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->failed || recorder->started; }, 20.0));
    ASSERT_FALSE(recorder->failed) << recorder->failed->message();
    EXPECT_EQ(*recorder->started, "127.0.0.1");
    EXPECT_EQ(ping->IPAddress(), "127.0.0.1");

    for (std::uint16_t i = 0; i < 3; ++i) {
        ping->sendPacket(ping->packetWithPingData(std::nullopt));
        clock->advance(0.25);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->replies.size() == i + 1u; }, 10.0));
    }
    EXPECT_EQ(recorder->sent, (std::vector<std::uint16_t> { 0, 1, 2 }));
    EXPECT_EQ(recorder->replies, (std::vector<std::uint16_t> { 0, 1, 2 }));
    // Timed on the platform clock: never more than it moved.
    for (double t : recorder->elapsed) {
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 0.25);
    }
    for (int ttl : recorder->ttls)
        EXPECT_GT(ttl, 0);
    EXPECT_EQ(recorder->unexpected, 0);

    ping->stop();
    EXPECT_TRUE(ping->IPAddress().empty());
    // A send after stop fails.
    ping->sendPacket(ping->packetWithPingData(std::nullopt));
    EXPECT_EQ(recorder->sendErrors.size(), 1u);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->replies.size(), 3u);
}
