// The diagnosis service over a scripted package: the environment lines,
// each host's steps and lines in order, the types, a host that does not
// resolve, a stop during a ping, lines with a percent sign, and a
// delegate that is gone.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Runs the diagnosis service against scripted network answers and compares its log, its delegate
// calls and its package calls with exact lists. The fixture joins a fake package, a recording
// delegate and a fixed environment; a test starts the service and turns the main run loop until
// the end callback arrives. Pings run off the main thread, so a scripted ping can block on the
// condition variable while the test carries on. The call list is written without the lock, so
// tests read it only once the run has ended.
struct Scripted : JVNetDiagnoPackage {
    std::map<std::string, Lookup> names;
    // The %@ is plain text here: it has to come out of the log unchanged, so a line used as a
    // format string would fail the comparison.
    std::vector<std::string> pingLines { "64 bytes from %@ icmp_seq=#0 type=ICMPv4TypeEchoReply time=1ms" };
    std::vector<std::string> traceLines { "1\t10.0.0.1\t\t0.50ms\t" };
    std::vector<std::string> calls;
    // When set, a ping waits until released.
    bool holdPing { false };
    std::mutex lock;
    std::condition_variable changed;
    bool pinging { false }, released { false };

    Lookup lookup(const std::string& host) override
    {
        calls.push_back("lookup " + host);
        auto it = names.find(host);
        // A host that is not scripted gets no addresses, which the service logs as "failed"; the
        // "3" is the duration text and does not show up in that line.
        return it == names.end() ? Lookup { {}, "3" } : it->second;
    }
    void ping(const std::string& address, bool large, const LineHandler& line) override
    {
        calls.push_back("ping " + address + (large ? " large" : ""));
        if (holdPing) {
            std::unique_lock guard(lock);
            pinging = true;
            changed.notify_all();
            // The predicate makes the order irrelevant: a release that came before the wait is
            // still seen, and a spurious wake-up goes back to waiting.
            changed.wait(guard, [this] { return released; });
        }
        for (const auto& text : pingLines)
            line(text);
    }
    void traceRoute(const std::string& host, int ttl, long timeout, int tries, std::uint16_t port, const LineHandler& line) override
    {
        // All arguments go into one string, so the values the service picks itself are checked
        // too, as in "trace api.example.com 30 5000000 3 30001".
        calls.push_back("trace " + host + " " + std::to_string(ttl) + " " + std::to_string(timeout) + " " + std::to_string(tries)
            + " " + std::to_string(port));
        for (const auto& text : traceLines)
            line(text);
    }
};

// Records what the service reports. The callbacks are expected on the main thread, where the tests
// also read these fields, so there is no lock. offMain is sticky: one call from another thread
// sets it for the rest of the test.
struct Delegate : JVNetDiagnoServiceDelegate {
    std::vector<std::string> progress, lines;
    int ended { 0 };
    std::string endLog;
    bool offMain { false };
    void netDiagnoProgressWithAlias(const std::string& alias, JVNetDiagnoStep step) override
    {
        offMain |= !DispatchQueue::isMainThread();
        // The step is kept as its number: 0 for the lookup, 1 for the ping, 2 for the trace,
        // giving entries such as "API Domain:1".
        progress.push_back(alias + ":" + std::to_string(int(step)));
    }
    void netDiagnoRecordStepInfo(const std::string& line) override
    {
        offMain |= !DispatchQueue::isMainThread();
        lines.push_back(line);
    }
    void netDiagnoDidEnd(const std::string& log) override
    {
        offMain |= !DispatchQueue::isMainThread();
        ++ended;
        endLog = log;
    }
};

// Carrier, VPN and the mobile codes stay at their defaults, which the log shows as empty values
// and "VPN: off".
JVNetDiagnoEnvironment environment(const std::string& networkType = "WIFI")
{
    JVNetDiagnoEnvironment e;
    e.appName = "Kalvor";
    e.appVersion = "3.1.0";
    e.appBuild = "310";
    e.appBundleId = "com.kalvor.smart";
    e.appKey = "key1";
    e.deviceName = "Linux";
    e.systemVersion = "12";
    e.userAccount = "ann@example.com";
    e.countryCode = "49";
    e.regionCode = "EU";
    e.networkType = networkType;
    e.deviceIpAddress = "10.0.0.2";
    e.gatewayAddress = "10.0.0.1";
    e.dnsServers = { "10.0.0.53", "10.0.0.54" };
    return e;
}

// The log lines that environment() must produce, in order.
// EnvironmentWithoutNetworkLeavesOutGatewayAndServers addresses them by index, so a line added or
// removed here shifts its 17 and 19.
const std::vector<std::string> kEnvironment {
    "Start diagnosis...",
    "App name: Kalvor",
    "App version: 3.1.0",
    "App build: 310",
    "App bundle ID: com.kalvor.smart",
    "App Key: key1",
    "Device type: Linux",
    "System version: 12",
    "User account: ann@example.com",
    "Country code: 49",
    "Region code: EU",
    "Carrier name: ",
    "VPN: off",
    "isoCountryCode: ",
    "mobileCountryCode: ",
    "mobileNetworkCode: ",
    "",
    "Network type: WIFI",
    "Device IP Address: 10.0.0.2",
    "Wifi geteway address: 10.0.0.1",
    "DNS server address: 10.0.0.53, 10.0.0.54",
};

// Cuts the log at line feeds and keeps empty lines: "a\n\nb\n" gives "a", "", "b". Text after the
// last line feed is not returned but fails the check below.
std::vector<std::string> splitLines(const std::string& log)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = log.find('\n', start)) != std::string::npos; start = at + 1)
        out.push_back(log.substr(start, at - start));
    EXPECT_EQ(start, log.size()) << "the log ends with a line feed";
    return out;
}

// Takes the first list by value, so the shared constant is copied and not extended.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NetDiagnoServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before any run: the run loop helpers and the isMainThread() checks in the
        // delegate depend on which thread counts as main.
        NSRunLoop::adoptCurrentThreadAsMain();
        package = std::make_shared<Scripted>();
        delegate = std::make_shared<Delegate>();
    }
    std::shared_ptr<JVNetDiagnoService> service(std::vector<JVNetDiagnoDomain> domains, const std::string& network = "WIFI")
    {
        auto s = JVNetDiagnoService::initWithDomains(std::move(domains), package);
        s->setDelegate(delegate);
        // The network type is captured by value because the service calls the source later, when
        // the parameter is gone.
        s->setEnvironmentSource([network] { return environment(network); });
        return s;
    }
    // An ASSERT in here leaves only this helper, so the test body still goes on after a run that
    // did not end.
    void runToEnd(const std::shared_ptr<JVNetDiagnoService>& s)
    {
        s->start();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->ended > 0; }));
        // Delivers whatever is still queued, so that a second end callback would be counted before
        // the test compares.
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<Scripted> package;
    std::shared_ptr<Delegate> delegate;
};

} // namespace

TEST_F(NetDiagnoServiceTest, AWholeRunInOrder)
{
    package->names["api.example.com"] = { { "10.0.0.7", "10.0.0.8" }, "12" };
    package->names["mqtt.example.com"] = { { "10.0.0.9" }, "4" };
    // The last number selects the steps after the lookup: 1 adds the ping, 2 the trace, 3 both, 0
    // neither. The MQTT host appears twice to show that each entry does its own lookup.
    auto s = service({ { "api.example.com", "API Domain", 3 }, { "mqtt.example.com", "MQTT Domain", 2 },
        { "gone.example.com", "Gone", 3 }, { "mqtt.example.com", "Lookup only", 0 } });
    runToEnd(s);

    const std::string separator(41, '-');
    const std::string ping = package->pingLines[0], hop = package->traceLines[0];
    const std::vector<std::string> hosts {
        separator, "Diagnosis domain: API Domain",
        "Start analysis domain...", "DNS analysis result: 10.0.0.7, 10.0.0.8 (12ms)", "",
        "Ping 10.0.0.7...", ping, "Ping finished", "Ping 10.0.0.8...", ping, "Ping finished", "",
        "Start tracerouter...", hop, "Tracerouter finished", "",
        separator, "Diagnosis domain: MQTT Domain",
        "Start analysis domain...", "DNS analysis result: 10.0.0.9 (4ms)", "",
        "Start tracerouter...", hop, "Tracerouter finished", "",
        separator, "Diagnosis domain: Gone",
        "Start analysis domain...", "DNS analysis result: failed", "",
        separator, "Diagnosis domain: Lookup only",
        "Start analysis domain...", "DNS analysis result: 10.0.0.9 (4ms)", "",
        "Diagnosis finished!", "",
    };
    const auto expected = concat(kEnvironment, hosts);
    EXPECT_EQ(splitLines(s->disgnoLog()), expected);
    // Delegate lines carry no line feed of their own, which is why they equal the split log.
    EXPECT_EQ(delegate->lines, expected) << "the delegate sees every line in log order";
    EXPECT_EQ(delegate->endLog, s->disgnoLog());
    EXPECT_EQ(delegate->ended, 1);
    EXPECT_FALSE(delegate->offMain);
    // "Gone" asks for both steps but stops at 0, as there is no address to go on with.
    EXPECT_EQ(delegate->progress,
        (std::vector<std::string> { "API Domain:0", "API Domain:1", "API Domain:2", "MQTT Domain:0", "MQTT Domain:2", "Gone:0",
            "Lookup only:0" }));
    // The ping runs once for each resolved address, while the trace runs once for each host and is
    // given the name.
    EXPECT_EQ(package->calls,
        (std::vector<std::string> { "lookup api.example.com", "ping 10.0.0.7", "ping 10.0.0.8",
            "trace api.example.com 30 5000000 3 30001", "lookup mqtt.example.com", "trace mqtt.example.com 30 5000000 3 30001",
            "lookup gone.example.com", "lookup mqtt.example.com" }));
}

TEST_F(NetDiagnoServiceTest, EnvironmentWithoutNetworkLeavesOutGatewayAndServers)
{
    // With no hosts the run consists of the environment and the closing lines alone.
    auto s = service({}, "Unconnected");
    runToEnd(s);
    auto expected = kEnvironment;
    expected[17] = "Network type: Unconnected";
    // Keeps indexes 0 to 18, so the device address is the last line left and the gateway and DNS
    // lines drop out.
    expected.resize(19);
    expected.insert(expected.end(), { "Diagnosis finished!", "" });
    EXPECT_EQ(splitLines(s->disgnoLog()), expected);
    EXPECT_TRUE(delegate->progress.empty());
    EXPECT_EQ(delegate->ended, 1);
}

TEST_F(NetDiagnoServiceTest, LinesAreTextNeverFormats)
{
    package->names["h"] = { { "10.0.0.7" }, "1" };
    package->pingLines = { "100% loss %s %n %@" };
    package->traceLines = { "%d\t********\t" };
    // Type 3 sends both the ping text and the trace text through the log.
    auto s = service({ { "h", "H", 3 } });
    runToEnd(s);
    const auto lines = splitLines(s->disgnoLog());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "100% loss %s %n %@"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "%d\t********\t"), lines.end());
}

TEST_F(NetDiagnoServiceTest, StopDuringAPingEndsTheRunAfterIt)
{
    package->names["a"] = { { "10.0.0.7" }, "1" };
    package->names["b"] = { { "10.0.0.8" }, "1" };
    package->holdPing = true;
    auto s = service({ { "a", "A", 3 }, { "b", "B", 3 } });
    s->start();
    {
        // Waits until the worker is inside the ping; stopping earlier could end the run before any
        // ping and change the expected tail.
        std::unique_lock guard(package->lock);
        package->changed.wait(guard, [&] { return package->pinging; });
    }
    // The ping is still held at this point, so stop() has to return without waiting for it, or the
    // release below would never be reached.
    s->stop();
    {
        std::lock_guard guard(package->lock);
        package->released = true;
    }
    package->changed.notify_all();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->ended > 0; }));
    const auto lines = splitLines(s->disgnoLog());
    // The two empty strings are blank log lines, one closing the ping step and one closing the
    // log.
    const std::vector<std::string> tail { "Ping 10.0.0.7...", package->pingLines[0], "Ping finished", "", "Diagnosis finished!", "" };
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(tail.size()), lines.end()), tail) << "the ping ran to its end, nothing followed";
    // Neither the trace of the first host nor the lookup of the second was begun.
    EXPECT_EQ(package->calls, (std::vector<std::string> { "lookup a", "ping 10.0.0.7" }));
}

TEST_F(NetDiagnoServiceTest, StopBeforeStartLogsTheEnvironmentAndEnds)
{
    package->names["a"] = { { "10.0.0.7" }, "1" };
    auto s = service({ { "a", "A", 3 } });
    // The stop has to survive the later start(): the run still logs the environment and reports
    // its end, but touches no host.
    s->stop();
    runToEnd(s);
    EXPECT_EQ(splitLines(s->disgnoLog()), concat(kEnvironment, { "Diagnosis finished!", "" }));
    EXPECT_TRUE(package->calls.empty());
}

TEST_F(NetDiagnoServiceTest, ARunOutlivesItsOwnerAndADelegateThatIsGone)
{
    package->names["a"] = { { "10.0.0.7" }, "1" };
    package->holdPing = true;
    std::weak_ptr<JVNetDiagnoService> weak;
    {
        auto s = service({ { "a", "A", 1 } });
        // A weak pointer watches the lifetime without prolonging it; the only strong pointer of
        // the test goes with this block.
        weak = s;
        s->start();
    }
    {
        std::unique_lock guard(package->lock);
        package->changed.wait(guard, [&] { return package->pinging; });
    }
    EXPECT_FALSE(weak.expired()) << "the queued work holds the service";
    // Hands the lines queued so far to the delegate while it still exists, so the count taken next
    // is meaningful.
    NSRunLoop::runUntilIdle();
    const auto seen = delegate->lines.size();
    // Drops the test's hold on the delegate in mid-run, so the rest of the run has to cope without
    // it.
    delegate.reset();
    {
        std::lock_guard guard(package->lock);
        package->released = true;
    }
    package->changed.notify_all();
    // The end cannot be seen through the delegate any more, so the expiry of the service stands
    // for it.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return weak.expired(); })) << "the service goes once the run ended";
    // More lines than the environment has means that the delegate was being served during the run,
    // before it went.
    EXPECT_GT(seen, kEnvironment.size());
}
