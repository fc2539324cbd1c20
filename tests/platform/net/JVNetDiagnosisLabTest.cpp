// The diagnosis package in the network lab (NetLab.h): lookups against the
// lab's dnsmasq beside `dig`, echoes answered and unanswered beside
// `ping`, the raw-socket fallback and its refusal, and the traceroute
// beside `traceroute -U`. Probes run on a thread inside the client
// namespace while the test thread moves the manual clock for time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <linux/capability.h>
#include <netinet/in.h>
#include <regex>
#include <sys/syscall.h>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketIOLoop.h"
#include "platform/net/JVSocketPing.h"
#include "platform/net/diagnosis/JVDiagnosisPinger.h"
#include "platform/net/diagnosis/JVDnsLookup.h"
#include "platform/net/diagnosis/JVIcmpEcho.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "platform/net/diagnosis/JVTraceRoute.h"
#include "tests/platform/net/NetLab.h"
#include "tests/support/ClockWaits.h"

namespace {

class JVNetDiagnosisLabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The shared socket thread makes its sockets in its own network
        // namespace: started here, not by a thread that joined the lab's,
        // so later tests of the program keep the host's loopback.
        JVSocketIOLoop::shared();
        lab = NetLab::build().release();
    }
    static void TearDownTestSuite()
    {
        delete lab;
        lab = nullptr;
    }
    void SetUp() override
    {
        if (!lab)
            GTEST_SKIP() << "no network lab: " << NetLab::whyNot();
        clock = ManualClock::install(1'700'000'000.0);
    }

    // Runs `work` on a thread in the client namespace, moving the clock
    // until it is done.
    void inClient(const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::atomic<bool> joined { false };
        const std::string name = lab->ns("c");
        std::thread thread([&] {
            joined = NetLab::joinNamespace(name);
            if (joined)
                work();
            done = true;
        });
        bool finished = testsupport::waitMovingClock(*clock, [&] { return done.load(); }, 0.5, 60.0);
        thread.join();
        ASSERT_TRUE(joined) << "cannot enter " << name;
        ASSERT_TRUE(finished);
    }

    // The ping group range of the client namespace, put back by the guard.
    struct GroupRange {
        explicit GroupRange(const std::string& range)
        {
            lab->run("client", "sysctl -qw net.ipv4.ping_group_range='" + range + "'");
        }
        ~GroupRange() { lab->run("client", "sysctl -qw net.ipv4.ping_group_range='0 2147483647'"); }
    };

    static NetLab* lab;
    std::shared_ptr<ManualClock> clock;
};

NetLab* JVNetDiagnosisLabTest::lab = nullptr;

std::vector<std::string> pingLines(const std::string& address, JVDiagnosisPinger& pinger)
{
    std::vector<std::string> lines;
    bool ended = false;
    pinger.onLine = [&](const std::string& line) { lines.push_back(line); };
    pinger.onEnd = [&] { ended = true; };
    pinger.ping(address, false);
    EXPECT_TRUE(ended);
    return lines;
}

// Drops CAP_NET_RAW from the calling thread's effective set.
bool dropRawRight()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

TEST_F(JVNetDiagnosisLabTest, LookupsAgreeWithDig)
{
    struct Case {
        std::string host;
        std::vector<std::string> addresses;
    };
    for (const auto& c : std::vector<Case> {
             { NetLab::kApiHost, { NetLab::kServer } },
             { NetLab::kSilentHost, { NetLab::kSilent } },
             { "nowhere.lab.test", {} },
             { NetLab::kServer, { NetLab::kServer } }, // a literal is its own answer
         }) {
        SCOPED_TRACE(c.host);
        JVDnsLookup::Result result;
        inClient([&] {
            JVDnsLookup lookup;
            lookup.setServers({ NetLab::kServer });
            result = lookup.lookup(c.host);
        });
        EXPECT_EQ(result.addresses, c.addresses);
        EXPECT_FALSE(result.error) << result.error->description();
        std::string dig = lab->run("client", "dig +short +time=2 +tries=1 @" + std::string(NetLab::kServer) + " " + c.host);
        for (const auto& address : c.addresses)
            if (address != c.host) {
                EXPECT_NE(dig.find(address), std::string::npos) << dig;
            }
    }
}

TEST_F(JVNetDiagnosisLabTest, ALookupWithoutAnAnsweringServerTimesOutOnTheClock)
{
    JVDnsLookup::Result result;
    inClient([&] {
        JVDnsLookup lookup;
        lookup.setServers({ NetLab::kSilent, NetLab::kServer });
        lookup.setTimeout(2.0);
        result = lookup.lookup(NetLab::kMqttHost);
    });
    EXPECT_EQ(result.addresses, std::vector<std::string> { NetLab::kServer }) << "the second server answers";
    EXPECT_GE(result.elapsedMilliseconds, 2000) << "the first server's time-out counts";

    inClient([&] {
        JVDnsLookup lookup;
        lookup.setServers({ NetLab::kSilent });
        result = lookup.lookup(NetLab::kMqttHost);
    });
    EXPECT_TRUE(result.addresses.empty());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), JVDnsLookup::kTimedOut);
}

TEST_F(JVNetDiagnosisLabTest, EchoesAcrossTheRouterAreAnsweredLikeSystemPing)
{
    std::vector<std::string> lines;
    JVDiagnosisPinger pinger;
    inClient([&] { lines = pingLines(NetLab::kServer, pinger); });
    ASSERT_EQ(lines.size(), 4u);
    const std::regex reply(R"(64 bytes from 10\.77\.2\.2 icmp_seq=#(\d+) type=ICMPv4TypeEchoReply time=\d+ms)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, reply)) << lines[i];
        EXPECT_EQ(std::stoul(m[1]), i);
    }
    EXPECT_EQ(pinger.nextSequenceNumber(), 4) << "the next ping goes on counting";

    const std::string system = lab->run("client", "ping -n -c 4 -i 0.2 -W 2 " + std::string(NetLab::kServer));
    EXPECT_NE(system.find("4 received"), std::string::npos) << system;
}

TEST_F(JVNetDiagnosisLabTest, AnUnansweredAddressTimesOutEachEcho)
{
    std::vector<std::string> lines;
    JVDiagnosisPinger pinger;
    inClient([&] { lines = pingLines(NetLab::kSilent, pinger); });
    EXPECT_EQ(lines, std::vector<std::string>(4, "ping: cannot resolve 10.77.9.9: TimeOut"));
    EXPECT_NE(lab->run("client", "ping -n -c 1 -W 1 10.77.9.9").find("0 received"), std::string::npos);
}

TEST_F(JVNetDiagnosisLabTest, WithoutDatagramIcmpARawSocketServesAndWithoutItNothingDoes)
{
    GroupRange closed("1 0");
    std::vector<std::string> lines;
    bool raw = false;
    inClient([&] {
        auto socket = JVIcmpSocket::open(AF_INET, 0x1234);
        raw = socket && (*socket)->isRaw();
        JVDiagnosisPinger pinger;
        lines = pingLines(NetLab::kServer, pinger);
    });
    EXPECT_TRUE(raw);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("64 bytes from 10.77.2.2 icmp_seq=#", 0), 0u) << line;

    std::optional<NSError> refused;
    bool dropped = false;
    inClient([&] {
        dropped = dropRawRight();
        auto socket = JVIcmpSocket::open(AF_INET, 1);
        if (!socket)
            refused = socket.error();
        JVDiagnosisPinger pinger;
        lines = pingLines(NetLab::kServer, pinger);
    });
    ASSERT_TRUE(dropped) << "cannot drop the raw-socket right";
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->domain(), JVIcmpSocket::kNotPermittedDomain);
    EXPECT_EQ(refused->code(), JVIcmpSocket::kNotPermitted);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("#0 try create failed:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("ICMP not permitted"), std::string::npos) << lines[0];
}

TEST_F(JVNetDiagnosisLabTest, TraceRouteFindsTheRouterThenTheHostLikeSystemTraceroute)
{
    std::vector<std::string> lines;
    inClient([&] {
        JVTraceRoute trace(30, 5'000'000, 3, 30001);
        trace.setDnsServers({ NetLab::kServer });
        trace.onLine = [&](const std::string& line) { lines.push_back(line); };
        trace.run(NetLab::kApiHost);
    });
    // The manual clock stands still while a probe waits: every time is 0.
    EXPECT_EQ(lines, (std::vector<std::string> { "1\t10.77.1.1\t\t0.00ms\t0.00ms\t0.00ms\t", "2\t10.77.2.2\t\t0.00ms\t0.00ms\t0.00ms\t" }));
    if (NetLab::has("traceroute")) {
        const std::string system = lab->run("client", "traceroute -n -U -p 30001 -q 1 -w 2 10.77.2.2");
        EXPECT_NE(system.find(" 1  10.77.1.1"), std::string::npos) << system;
        EXPECT_NE(system.find(" 2  10.77.2.2"), std::string::npos) << system;
    }
}

TEST_F(JVNetDiagnosisLabTest, TraceRouteToASilentHostStopsAfterFourSilentHops)
{
    std::vector<std::string> lines;
    bool ended = false;
    inClient([&] {
        JVTraceRoute trace(30, 5'000'000, 3, 30001);
        trace.setDnsServers({ NetLab::kServer });
        trace.onLine = [&](const std::string& line) { lines.push_back(line); };
        trace.onEnd = [&] { ended = true; };
        trace.run(NetLab::kSilentHost);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines, (std::vector<std::string> { "1\t********\t", "2\t********\t", "3\t********\t" }));
}

TEST_F(JVNetDiagnosisLabTest, TraceRouteSetUpFailuresAreLines)
{
    std::vector<std::string> lines;
    inClient([&] {
        JVTraceRoute trace(30, 5'000'000, 3, 30001);
        trace.setDnsServers({ NetLab::kServer });
        trace.onLine = [&](const std::string& line) { lines.push_back(line); };
        trace.run("nowhere.lab.test");
    });
    EXPECT_EQ(lines, std::vector<std::string> { "TraceRoute>>> Could not get host address" });
}

TEST_F(JVNetDiagnosisLabTest, TheClientsOwnAddressGatewayAndServers)
{
    std::string address, gateway;
    inClient([&] {
        address = JVLocalNetInfo::deviceIpAddress();
        gateway = JVLocalNetInfo::gatewayIPv4Address();
    });
    EXPECT_EQ(address, NetLab::kClient);
    EXPECT_EQ(gateway, NetLab::kRouterNear);
}

namespace {

struct SocketPingRecorder : JVSocketPingDelegate {
    bool started { false };
    std::optional<NSError> failed;
    std::vector<std::uint16_t> replies;
    std::vector<int> ttls;
    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string&) override { started = true; }
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError& e) override { failed = e; }
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes& packet, int ttl, std::uint16_t s, double) override
    {
        EXPECT_EQ(packet[0], 0) << "the reply without its IP header";
        replies.push_back(s);
        ttls.push_back(ttl);
    }
};

} // namespace

TEST_F(JVNetDiagnosisLabTest, TheSocketPingerFallsBackToARawSocketOrSaysIcmpIsNotPermitted)
{
    GroupRange closed("1 0");
    ASSERT_TRUE(lab->enterClient());
    struct Leave {
        NetLab* lab;
        ~Leave() { lab->leaveClient(); }
    } leave { lab };

    auto ping = std::make_shared<JVSocketPing>(NetLab::kServer);
    auto recorder = std::make_shared<SocketPingRecorder>();
    ping->setDelegate(recorder);
    ping->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->started || recorder->failed; }));
    ASSERT_FALSE(recorder->failed) << recorder->failed->description();
    EXPECT_TRUE(ping->isRaw());
    for (int i = 0; i < 2; ++i) {
        ping->sendPacket(ping->packetWithPingData(std::nullopt));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->replies.size() == std::size_t(i + 1); }));
    }
    EXPECT_EQ(recorder->replies, (std::vector<std::uint16_t> { 0, 1 }));
    EXPECT_EQ(recorder->ttls, (std::vector<int> { 63, 63 })) << "one router on the way";
    ping->stop();

    // Without the raw right either, the main thread's pinger cannot start.
    std::atomic<bool> dropped { false };
    std::thread([&] { dropped = dropRawRight() && JVIcmpSocket::open(AF_INET, 1).error().code() == JVIcmpSocket::kNotPermitted; }).join();
    EXPECT_TRUE(dropped) << "a thread without the raw right gets no ICMP socket";
}

TEST_F(JVNetDiagnosisLabTest, TheEchoOnTheWireAsTcpdumpSeesIt)
{
    if (!NetLab::has("tcpdump"))
        GTEST_SKIP() << "tcpdump is not installed (scripts/packages.txt)";
    const std::string file = "/tmp/" + lab->ns("s") + "-echo.txt";
    std::remove(file.c_str());
    // The first echo request that reaches the server, printed as hex from the IP header on.
    ASSERT_EQ(std::system(("ip netns exec " + lab->ns("s") + " timeout 30 tcpdump -l -n -x -c 1 -i any"
                              " 'icmp and icmp[icmptype] == 8' > " + file + " 2>&1 &").c_str()), 0);
    auto captured = [&] {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return captured().find("listening on") != std::string::npos; }, 20.0)) << captured();

    JVDiagnosisPinger pinger;
    std::vector<std::string> lines;
    inClient([&] { lines = pingLines(NetLab::kServer, pinger); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return captured().find("packet captured") != std::string::npos; }, 20.0)) << captured();
    const std::string dump = captured();
    std::remove(file.c_str());

    Bytes wire;
    std::istringstream text(dump);
    std::string line;
    while (std::getline(text, line)) {
        auto colon = line.find("0x");
        if (colon == std::string::npos || line.find(':', colon) == std::string::npos)
            continue;
        std::istringstream words(line.substr(line.find(':', colon) + 1));
        std::string word;
        while (words >> word)
            for (std::size_t i = 0; i + 1 < word.size(); i += 2)
                wire.push_back(std::uint8_t(std::stoul(word.substr(i, 2), nullptr, 16)));
    }
    std::int64_t ttl = 0;
    const std::size_t at = JVIcmpEcho::icmpHeaderOffsetInIPv4Packet(wire, &ttl);
    ASSERT_NE(at, JVIcmpEcho::kNotFound) << dump;
    EXPECT_EQ(ttl, 63) << "one router on the way";
    const Bytes icmp(wire.begin() + long(at), wire.end());
    ASSERT_EQ(icmp.size(), 64u);
    EXPECT_EQ(icmp[0], 8);
    EXPECT_EQ(icmp[1], 0);
    EXPECT_EQ((icmp[4] << 8) | icmp[5], pinger.identifier());
    EXPECT_EQ((icmp[6] << 8) | icmp[7], 0);
    EXPECT_EQ(JVIcmpEcho::checksum(icmp.data(), icmp.size()), 0);
    EXPECT_EQ(Bytes(icmp.begin() + 8, icmp.end()), JVIcmpEcho::defaultPayload(0));
}
