// The ping series: record texts and statistics as tables, the cloud
// pinger's host filter, a host that does not resolve, a series driven by
// the socket pinger's reports (time-out, failed send, reply), and a real
// series of ICMP echoes to loopback on an unprivileged socket (skipped,
// saying why, where the system gives none), its pauses on the clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "features/devicedetail/network/STDPingServices.h"
#include "tests/support/ClockWaits.h"

namespace {

// Builds a record with the same host, address, size, ttl and time whatever the status, so the
// expected texts differ only through the status and the sequence number.
STDPingItem item(std::int64_t status, std::int64_t sequence = 0)
{
    STDPingItem i;
    i.status = status;
    i.originalAddress = "cloud.example.test";
    i.IPAddress = "127.0.0.1";
    i.ICMPSequence = sequence;
    i.dateBytesLength = 64;
    i.timeToLive = 64;
    i.timeMilliseconds = 0.25;
    return i;
}

// Probes by opening the same kind of socket and closing it at once. An empty result means that
// echoes can be sent; otherwise the text holds the system's error and becomes the skip message.
std::optional<std::string> icmpUnavailable()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return std::string("no unprivileged ICMP socket here (") + std::strerror(errno)
            + "); net.ipv4.ping_group_range must include this user's group";
    ::close(fd);
    return std::nullopt;
}

class PingServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests turn the run loop themselves, so their own thread has to count as the main
        // one.
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
    }
    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(PingServicesTest, RecordTextsFollowTheClassicPing)
{
    struct Case {
        std::int64_t status;
        const char* text;
    };
    // Start and Error show the host as it was given, the packet lines show the IP address, and a
    // time-out shows the sequence alone. The time of 0.25 is printed with three decimals, as
    // 0.250.
    for (const auto& c : std::vector<Case> {
             { STDPingItem::Start, "PING cloud.example.test (127.0.0.1): 64 data bytes" },
             { STDPingItem::FailToSend, "Fail to send packet to 127.0.0.1: icmp_seq=3" },
             { STDPingItem::Reply, "64 bytes from 127.0.0.1: icmp_seq=3 ttl=64 time=0.250 ms" },
             { STDPingItem::Unexpected, "Receive unexpected packet from 127.0.0.1: icmp_seq=3" },
             { STDPingItem::Timeout, "Request timeout for icmp_seq 3" },
             { STDPingItem::Error, "Can not ping to cloud.example.test" },
         }) {
        EXPECT_EQ(item(c.status, 3).description(), c.text);
    }
}

TEST_F(PingServicesTest, StatisticsCountRepliesAndTimeoutsOnly)
{
    using S = STDPingItem;
    struct Case {
        std::vector<std::int64_t> statuses;
        const char* line;
    };
    // Loss is time-outs over replies plus time-outs: 1 of 5 gives 20%, and 2 of 3 gives 66.7%,
    // with a decimal only where one is needed. Finished is never counted, and an Error alone
    // leaves nothing transmitted, which has to read 0% and not divide by zero.
    for (const auto& c : std::vector<Case> {
             { { S::Reply, S::Reply, S::Reply, S::Reply, S::Reply, S::Finished }, "5 packets transmitted, 5 packets received, 0% packet loss\n" },
             { { S::Reply, S::Timeout, S::Reply, S::Reply, S::Reply, S::Finished }, "5 packets transmitted, 4 packets received, 20% packet loss\n" },
             { { S::Timeout, S::Timeout, S::Timeout, S::Timeout, S::Timeout, S::Finished }, "5 packets transmitted, 0 packets received, 100% packet loss\n" },
             { { S::Reply, S::Timeout, S::Timeout, S::Finished }, "3 packets transmitted, 1 packets received, 66.7% packet loss\n" },
             { { S::Error, S::Finished }, "0 packets transmitted, 0 packets received, 0% packet loss\n" },
         }) {
        std::vector<STDPingItem> items;
        for (auto s : c.statuses)
            items.push_back(item(s));
        EXPECT_EQ(STDPingItem::statisticsWithPingItems(items), std::string("--- cloud.example.test ping statistics ---\n") + c.line);
    }
}

TEST_F(PingServicesTest, TheCloudPingerStripsAGatewayAddressToItsHost)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Only the scheme and the exact ending "/gw.json" go. A bare host passes through unchanged,
    // and another path such as "/other" stays in the result.
    for (const auto& c : std::vector<Case> { { "https://a1.example.test/gw.json", "a1.example.test" },
             { "http://a1.example.test/gw.json", "a1.example.test" }, { "a1.example.test", "a1.example.test" },
             { "https://a1.example.test/other", "a1.example.test/other" } })
        EXPECT_EQ(JXDeviceSimplePing::filteHostName(c.in), c.out);
}

TEST_F(PingServicesTest, AHostThatDoesNotResolveGivesAnErrorAndTheEnd)
{
    // The .invalid domain is reserved and never resolves, so the failure doesn't depend on the
    // network. The lookup takes real time, hence the wait of up to 20 seconds.
    std::vector<std::int64_t> seen;
    auto series = STDPingServices::startPingAddress("no-such-host.invalid",
        [&](const STDPingItem& item, const std::vector<STDPingItem>*) { seen.push_back(item.status); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return seen.size() >= 2; }, 20.0));
    // One more drain after the second record lets a surplus callback show up before the exact
    // comparison.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::int64_t> { STDPingItem::Error, STDPingItem::Finished }));

    JXDeviceSimplePing cloud;
    // Left empty until the callback runs, so a reported pair of zeros can be told from no report
    // at all.
    std::optional<std::pair<std::int64_t, std::int64_t>> counts;
    cloud.setHostName("https://no-such-host.invalid/gw.json");
    cloud.setPingResult([&](std::int64_t t, std::int64_t r) { counts = std::pair { t, r }; });
    cloud.pingJarvoSever();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return counts.has_value(); }, 20.0));
    EXPECT_EQ(*counts, (std::pair<std::int64_t, std::int64_t> { 0, 0 }));
}

TEST_F(PingServicesTest, ASeriesToLoopbackGetsFiveRepliesAPauseApart)
{
    if (auto why = icmpUnavailable())
        GTEST_SKIP() << *why;
    std::vector<STDPingItem> seen;
    std::vector<STDPingItem> last;
    auto series = STDPingServices::startPingAddress("127.0.0.1",
        [&](const STDPingItem& item, const std::vector<STDPingItem>* items) {
            // The list pointer can be null, so the record is kept each time and the list is copied
            // only when one comes.
            seen.push_back(item);
            if (items)
                last = *items;
        });
    // Each reply is awaited, then the one-second pause runs on the clock.
    for (int echo = 0; echo < 5; ++echo) {
        // The start record comes first, so echo 0 waits for 2 records and echo 4 for 6. The clock
        // may move only once the reply is in: a full second passes the 500 ms limit and would turn
        // a pending echo into a time-out.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return int(seen.size()) >= 2 + echo; }, 10.0)) << "echo " << echo;
        clock->advance(1.0);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !seen.empty() && seen.back().status == STDPingItem::Finished; }, 10.0));
    // One start, five replies and one end make seven.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.front().status, STDPingItem::Start);
    EXPECT_EQ(seen.front().dateBytesLength, 56u);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(seen[i].status, STDPingItem::Reply) << seen[i].description();
        EXPECT_EQ(seen[i].IPAddress, "127.0.0.1");
    }
    EXPECT_NE(STDPingItem::statisticsWithPingItems(last).find("5 packets received, 0% packet loss"), std::string::npos);
}

// A series driven through the socket pinger's own reports: an echo nobody
// answers times out after 500 ms and is kept, a send that fails is told
// but not kept, and the last echo ends the series; only the first start
// hands out a start record.
TEST_F(PingServicesTest, ATimedOutEchoIsKeptAndAFailedSendIsNot)
{
    using S = STDPingItem;
    struct Seen {
        std::vector<std::int64_t> statuses;
        std::vector<STDPingItem> last;
    };
    // The handler keeps a reference to the Seen it is given, so that object has to live as long as
    // the service can still call back.
    auto watch = [](const std::shared_ptr<STDPingServices>& service, Seen& seen) {
        service->setCallbackHandler([&seen](const STDPingItem& item, const std::vector<STDPingItem>* items) {
            seen.statuses.push_back(item.status);
            if (items)
                seen.last = *items;
        });
    };
    // Never started: the scripted reports alone move the series.
    auto service = std::make_shared<STDPingServices>("cloud.example.test");
    // The three echoes are one time-out, one failed send and one reply; the failed send uses up a
    // turn although it isn't kept.
    service->maximumPingTimes = 3;
    Seen seen;
    watch(service, seen);
    // A pinger without a delegate sends unheard; one with the service as
    // its delegate but no socket reports its send as failed.
    auto unheard = std::make_shared<JVSocketPing>("127.0.0.1");
    auto refusing = std::make_shared<JVSocketPing>("127.0.0.1");
    refusing->setDelegate(service);

    service->jv_socketPing_didStartWithAddress(*unheard, "127.0.0.1");
    // The pinger has no delegate to tell, so its report of a sent packet is made by hand, with
    // sequence 7 to recognise in the time-out record.
    service->jv_socketPing_didSendPacket(*unheard, {}, 7);
    ASSERT_EQ(seen.statuses, (std::vector<std::int64_t> { S::Start }));
    // The two steps straddle the limit: 499 ms gives nothing yet, and one more millisecond brings
    // the time-out.
    clock->advance(0.499);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(seen.statuses.size(), 1u) << "still waiting for the reply";
    clock->advance(0.001);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(seen.statuses, (std::vector<std::int64_t> { S::Start, S::Timeout }));
    EXPECT_EQ(seen.last.back().ICMPSequence, 7);

    // The service sends as soon as it is told of the start, and the failure returns through the
    // delegate inside this same call, so the record is there without a turn of the run loop.
    service->jv_socketPing_didStartWithAddress(*refusing, "127.0.0.1");
    ASSERT_EQ(seen.statuses, (std::vector<std::int64_t> { S::Start, S::Timeout, S::FailToSend }));
    EXPECT_EQ(seen.last.size(), 1u) << "the failed send is not kept";

    service->jv_socketPing_didStartWithAddress(*unheard, "127.0.0.1");
    // The time is handed over in seconds and stored in milliseconds, so 0.004 becomes 4.0. This is
    // the third echo, so the end follows within the same call.
    service->jv_socketPing_didReceivePingResponsePacket(*unheard, Bytes(64), 61, 9, 0.004);
    EXPECT_EQ(seen.statuses, (std::vector<std::int64_t> { S::Start, S::Timeout, S::FailToSend, S::Reply, S::Finished }));
    // The list holds the time-out, the reply and the end record, which puts the reply at index 1.
    // Two were transmitted and one received, hence the pair 2 and 1 and the 50% loss.
    ASSERT_EQ(seen.last.size(), 3u);
    EXPECT_EQ(seen.last[1].timeToLive, 61);
    EXPECT_DOUBLE_EQ(seen.last[1].timeMilliseconds, 4.0);
    EXPECT_EQ(STDPingItem::counts(seen.last), (std::pair<std::int64_t, std::int64_t> { 2, 1 }));
    EXPECT_NE(STDPingItem::statisticsWithPingItems(seen.last).find("2 packets transmitted, 1 packets received, 50% packet loss"),
        std::string::npos);
    // Finished: the pause left behind starts nothing more.
    clock->advance(2.0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(seen.statuses.size(), 5u);

    // One echo only: its result is followed at once by the end.
    auto single = std::make_shared<STDPingServices>("cloud.example.test");
    // With a limit of one, the failed send is also the last echo. Nothing sent is kept, so both
    // counts stay at zero.
    single->maximumPingTimes = 1;
    Seen once;
    watch(single, once);
    auto refusingOnce = std::make_shared<JVSocketPing>("127.0.0.1");
    refusingOnce->setDelegate(single);
    single->jv_socketPing_didStartWithAddress(*refusingOnce, "127.0.0.1");
    EXPECT_EQ(once.statuses, (std::vector<std::int64_t> { S::Start, S::FailToSend, S::Finished }));
    EXPECT_EQ(STDPingItem::counts(once.last), (std::pair<std::int64_t, std::int64_t> { 0, 0 }));
}
