// The pinger's times against the system's `ping` on the lab's link
// (tests/platform/net/NetLab.h), client to server through the router:
// JVSocketPing sends echo requests one at a time, each after
// the last reply, and its mean round trip is compared with the mean that
// `ping -c 50 -i 0.2` prints in the same namespace. Goal: within 0.2 ms.
// Without the lab or `ping` it says why and records nothing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <regex>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketPing.h"
#include "tests/platform/net/NetLab.h"

namespace {

constexpr int kEchoes = 50;

struct Replies : JVSocketPingDelegate {
    bool started { false };
    std::optional<NSError> failed;
    std::vector<double> elapsed;
    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string&) override { started = true; }
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError& e) override { failed = e; }
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes&, int, std::uint16_t, double seconds) override
    {
        elapsed.push_back(seconds);
    }
};

// The mean of ping's "rtt min/avg/max/mdev = a/b/c/d ms", in ms.
std::optional<double> systemMean(const std::string& output)
{
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"(= [0-9.]+/([0-9.]+)/[0-9.]+/[0-9.]+ ms)")))
        return std::nullopt;
    return std::stod(m[1].str());
}

void BM_PingTimesAgainstSystemPing(benchmark::State& state)
{
    auto lab = NetLab::build();
    if (!lab) {
        state.SkipWithError(("no network lab: " + NetLab::whyNot()).c_str());
        return;
    }
    if (std::system("command -v ping >/dev/null 2>&1") != 0) {
        state.SkipWithError("ping is not installed (iputils-ping)");
        return;
    }
    if (!lab->enterClient()) {
        state.SkipWithError("cannot enter the lab's client namespace");
        return;
    }
    NSRunLoop::adoptCurrentThreadAsMain();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto ping = std::make_shared<JVSocketPing>(NetLab::kServer);
        auto replies = std::make_shared<Replies>();
        ping->setDelegate(replies);
        ping->start();
        if (!NSRunLoop::runUntil([&] { return replies->started || replies->failed; }, 10) || replies->failed) {
            state.SkipWithError(replies->failed ? replies->failed->description().c_str() : "the pinger did not start");
            break;
        }
        for (int i = 0; i < kEchoes; ++i) {
            ping->sendPacket(ping->packetWithPingData(std::nullopt));
            if (!NSRunLoop::runUntil([&] { return replies->elapsed.size() == std::size_t(i + 1); }, 5))
                break;
            // The system's ping paces its echoes too.
            NSRunLoop::runUntil([] { return false; }, 0.02);
        }
        ping->stop();
        if (replies->elapsed.size() != std::size_t(kEchoes)) {
            state.SkipWithError("not every echo was answered");
            break;
        }
        double sum = 0;
        for (double s : replies->elapsed)
            sum += s;
        ours = sum / kEchoes * 1000;
        auto system = systemMean(lab->run("client", "ping -n -q -c " + std::to_string(kEchoes) + " -i 0.2 " + NetLab::kServer));
        if (!system) {
            state.SkipWithError("ping printed no round-trip summary");
            break;
        }
        theirs = *system;
    }
    lab->leaveClient();
    state.counters["ours_ms"] = ours;
    state.counters["ping_ms"] = theirs;
    state.counters["difference_ms"] = std::abs(ours - theirs);
    state.counters["within_0.2ms"] = std::abs(ours - theirs) <= 0.2 ? 1 : 0;
}
BENCHMARK(BM_PingTimesAgainstSystemPing)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
