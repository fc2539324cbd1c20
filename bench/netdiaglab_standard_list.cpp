// The network diagnosis of the standard host list in the
// network lab (tests/platform/net/NetLab.h: client, router and server
// namespaces, dnsmasq serving the lab's names), with the real probes and
// the real clock: DNS, ping and traceroute of each host, one after the
// other, as the screen runs it. Goal: the whole list under 20 s.
// Without the lab (not root, no `ip`, `dnsmasq` or `dig`) it says why and
// records nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "features/diagnostics/netdiag/JVNetDiagnoDomains.h"
#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "tests/features/diagnostics/netdiag/NetDiagnoLabPackage.h"
#include "tests/platform/net/NetLab.h"

namespace {

using netdiaglab::EndWatch;
using netdiaglab::LabPackage;
using netdiaglab::inNamespace;

void BM_StandardListInTheLab(benchmark::State& state)
{
    auto lab = NetLab::build();
    if (!lab) {
        state.SkipWithError(("no network lab: " + NetLab::whyNot()).c_str());
        return;
    }
    NSRunLoop::adoptCurrentThreadAsMain();
    JVNetDiagnoHosts hosts;
    hosts.imageHost = NetLab::kImageHost;
    hosts.officialWeb = NetLab::kWebHost;
    hosts.google = NetLab::kSearchHost;
    hosts.apple = NetLab::kVendorHost;
    auto domains = JVNetDiagnoDomains::standardList("EU",
        Value::dict({ { "mobileApiUrl", "https://" + std::string(NetLab::kApiHost) }, { "mobileMqttsUrl", NetLab::kMqttHost } }), hosts);
    JVNetDiagnoEnvironment environment;
    inNamespace(lab->ns("c"), [&] {
        environment.deviceIpAddress = JVLocalNetInfo::deviceIpAddress();
        environment.gatewayAddress = JVLocalNetInfo::gatewayIPv4Address();
    });
    environment.networkType = "WIFI";
    environment.dnsServers = { NetLab::kServer };

    double worst = 0;
    for (auto _ : state) {
        auto service = JVNetDiagnoService::initWithDomains(domains, std::make_shared<LabPackage>(lab->ns("c")));
        auto watch = std::make_shared<EndWatch>();
        service->setDelegate(watch);
        service->setEnvironmentSource([environment] { return environment; });
        auto began = std::chrono::steady_clock::now();
        service->start();
        if (!NSRunLoop::runUntil([&] { return watch->ended > 0; }, 120.0)) {
            state.SkipWithError("the diagnosis did not end within 120 s");
            break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        if (std::getenv("JV_BENCH_SHOW_LOG"))
            std::fprintf(stderr, "%s\n", service->disgnoLog().c_str());
        benchmark::DoNotOptimize(service->disgnoLog());
    }
    state.counters["hosts"] = double(domains.size());
    state.counters["worst_s"] = worst;
    state.counters["under_20s"] = worst < 20 ? 1 : 0;
}
BENCHMARK(BM_StandardListInTheLab)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
