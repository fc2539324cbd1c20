// A whole diagnosis of the standard host list in the network lab
// (tests/platform/net/NetLab.h), with the real probes: the log against a
// table of expected lines, plus a host that does not resolve and one that
// never answers. The probes run inside the client namespace; the test
// moves the manual clock for the time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "features/diagnostics/netdiag/JVNetDiagnoDomains.h"
#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "tests/features/diagnostics/netdiag/NetDiagnoLabPackage.h"
#include "tests/platform/net/NetLab.h"
#include "tests/support/ClockWaits.h"

namespace {

using netdiaglab::EndWatch;
using netdiaglab::LabPackage;
using netdiaglab::inNamespace;

std::vector<std::string> hostLines(const std::string& alias, bool ping)
{
    std::vector<std::string> lines { std::string(41, '-'), "Diagnosis domain: " + alias, "Start analysis domain...",
        R"(DNS analysis result: 10\.77\.2\.2 \(\d+ms\))", "" };
    if (ping) {
        lines.push_back(R"(Ping 10\.77\.2\.2\.\.\.)");
        for (int i = 0; i < 4; ++i)
            lines.push_back(R"(64 bytes from 10\.77\.2\.2 icmp_seq=#\d+ type=ICMPv4TypeEchoReply time=\d+ms)");
        lines.insert(lines.end(), { "Ping finished", "" });
    }
    lines.insert(lines.end(), { R"(Start tracerouter\.\.\.)", R"(1\t10\.77\.1\.1\t\t(\d+\.\d\dms\t){3})",
        R"(2\t10\.77\.2\.2\t\t(\d+\.\d\dms\t){3})", "Tracerouter finished", "" });
    return lines;
}

} // namespace

TEST(NetDiagnoLabTest, TheStandardListAndTwoBadHostsInTheLab)
{
    auto lab = NetLab::build();
    if (!lab)
        GTEST_SKIP() << "no network lab: " << NetLab::whyNot();
    NSRunLoop::adoptCurrentThreadAsMain();
    auto clock = ManualClock::install(1'700'000'000.0);

    JVNetDiagnoHosts hosts;
    hosts.imageHost = NetLab::kImageHost;
    hosts.officialWeb = NetLab::kWebHost;
    hosts.google = NetLab::kSearchHost;
    hosts.apple = NetLab::kVendorHost;
    auto domains = JVNetDiagnoDomains::standardList("EU",
        Value::dict({ { "mobileApiUrl", "https://" + std::string(NetLab::kApiHost) }, { "mobileMqttsUrl", NetLab::kMqttHost } }), hosts);
    domains.push_back({ "nowhere.lab.test", "Nowhere", 3 });
    domains.push_back({ NetLab::kSilentHost, "Silent", 1 });

    JVNetDiagnoEnvironment environment;
    inNamespace(lab->ns("c"), [&] {
        environment.deviceIpAddress = JVLocalNetInfo::deviceIpAddress();
        environment.gatewayAddress = JVLocalNetInfo::gatewayIPv4Address();
    });
    environment.networkType = "WIFI";
    environment.dnsServers = { NetLab::kServer };

    auto service = JVNetDiagnoService::initWithDomains(domains, std::make_shared<LabPackage>(lab->ns("c")));
    auto watch = std::make_shared<EndWatch>();
    service->setDelegate(watch);
    service->setEnvironmentSource([environment] { return environment; });
    service->start();
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return watch->ended > 0; }, NetLab::kClockStep, 120.0, NetLab::kRealPause));

    std::vector<std::string> expected;
    for (const auto& [alias, ping] : std::vector<std::pair<std::string, bool>> { { "API Domain", true }, { "MQTT Domain", false },
             { "Image Domain", true }, { "Official Web Domain", true }, { "Google Domain", true }, { "Apple Domain", true } }) {
        auto lines = hostLines(alias, ping);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    expected.insert(expected.end(), { std::string(41, '-'), "Diagnosis domain: Nowhere", "Start analysis domain...",
        "DNS analysis result: failed", "" });
    expected.insert(expected.end(), { std::string(41, '-'), "Diagnosis domain: Silent", "Start analysis domain...",
        R"(DNS analysis result: 10\.77\.9\.9 \(\d+ms\))", "", R"(Ping 10\.77\.9\.9\.\.\.)" });
    for (int i = 0; i < 4; ++i)
        expected.push_back(R"(ping: cannot resolve 10\.77\.9\.9: TimeOut)");
    expected.insert(expected.end(), { "Ping finished", "", "Diagnosis finished!", "" });

    const std::string log = service->disgnoLog();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = log.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(log.substr(start, at - start));
    // Skip the environment: its lines are the service test's business.
    std::size_t first = 0;
    while (first < lines.size() && lines[first] != std::string(41, '-'))
        ++first;
    EXPECT_NE(log.find("Device IP Address: 10.77.1.2\n"), std::string::npos);
    EXPECT_NE(log.find("Wifi geteway address: 10.77.1.1\n"), std::string::npos);
    ASSERT_EQ(lines.size() - first, expected.size()) << log;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[first + i], std::regex(expected[i]))) << "line " << i << ": " << lines[first + i]
                                                                                 << "\n expected: " << expected[i];
}
