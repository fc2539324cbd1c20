// The Bluetooth LE kit over the simulated radio, the air and base nodes
// running as child processes: one data-point command to a node and its
// report back (the writer's subpackages out, the node's notifications in,
// the KLV decoded), and how long a scan takes to list 100 unpaired nodes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchChildProcess.h"
#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

namespace {

using benchchild::bleairProgram;
using benchchild::ChildProcess;

// Members are destroyed in reverse order, so the node process goes before the air it talks to, and
// both outlive the destructor's body.
struct BleWorld {
    std::unique_ptr<ChildProcess> air;
    std::unique_ptr<ChildProcess> nodes;

    explicit BleWorld(std::vector<std::string> nodeArgs)
    {
        // Must come before anything waits: the benchmarks drive the kit by running the main run
        // loop on this very thread.
        NSRunLoop::adoptCurrentThreadAsMain();
        air = std::make_unique<ChildProcess>(std::vector<std::string> { bleairProgram("bleair") });
        std::string line = air->line();
        // The port is the text after the last space, so a line ending in " 40123" gives "40123"; a
        // line without a space is taken whole, as npos + 1 wraps to 0. Text that is no number
        // makes stoi throw.
        std::string port = line.substr(line.rfind(' ') + 1);
        CBRadioSettings::setAirPort(std::uint16_t(std::stoi(port)));
        std::vector<std::string> args { bleairProgram("blenode"), "--air", port };
        args.insert(args.end(), nodeArgs.begin(), nodeArgs.end());
        nodes = std::make_unique<ChildProcess>(args);
        // The nodes' first line is awaited, not read, so the constructor returns only once they
        // have spoken.
        nodes->line();
    }
    ~BleWorld()
    {
        // The shared kit objects outlive a benchmark, so they are reset here, and the run loop
        // drained, while the air and nodes still run.
        JVBLEBaseService::resetShared();
        JVBLEAgentHub::reset();
        NSRunLoop::runUntilIdle();
        CBRadioSettings::reset();
    }
};

void BM_BleCommandAndReport(benchmark::State& state)
{
    BleWorld world({ "--record", R"({"uuid":"klvbench0001","productId":"blelamp1","factoryKey":"a1b2c3d4e5f60718","bound":false})" });
    auto base = JVBLEBaseService::sharedInstance();
    base->startListening(true);
    if (!NSRunLoop::runUntil([] { return JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey("klvbench0001") != nullptr; }, 20)) {
        state.SkipWithError("the node was not heard");
        return;
    }
    bool up = false;
    // Connecting and pairing happen once, ahead of the timed loop, so their cost stays out of the
    // result.
    base->connectPeripheral("klvbench0001", "blelamp1", [&] { up = true; }, [](const NSError&) {});
    NSRunLoop::runUntil([&] { return up; }, 20);
    bool paired = false;
    base->publishCommand("klvbench0001", JVBLEBaseCommand::Pair, bytesFromString("a1b2c3"),
        [&](const Bytes&) { paired = true; }, [](const NSError&) {});
    NSRunLoop::runUntil([&] { return paired; }, 20);
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService("klvbench0001");
    if (!wns) {
        state.SkipWithError("the node did not connect");
        return;
    }
    int reports = 0;
    wns->setReportHandler([&](const Value&) { ++reports; });
    bool on = false;
    for (auto _ : state) {
        // Flipping first makes the commands run true, false, true, so each one differs from the
        // last.
        on = !on;
        // Counted before the command goes out, so a report that arrives early still ends the wait:
        // with before at 4, the fifth report does.
        int before = reports;
        wns->publishDps(Value::dict({ { "1", on } }), { { "1", "bool" } }, nullptr, nullptr);
        if (!NSRunLoop::runUntil([&] { return reports > before; }, 10)) {
            state.SkipWithError("no report came back");
            break;
        }
    }
}
// Real time, because the work is partly done in other processes and this thread's CPU time would
// miss it.
BENCHMARK(BM_BleCommandAndReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BleHundredNodesListed(benchmark::State& state)
{
    BleWorld world({ "--many", "100" });
    auto base = JVBLEBaseService::sharedInstance();
    for (auto _ : state) {
        // Stopping and draining fall inside the timed loop, so the figure covers a whole restart
        // of the scan, not only the wait for 100 nodes.
        base->stopListening(true);
        NSRunLoop::runUntilIdle();
        base->startListening(true);
        if (!NSRunLoop::runUntil([] { return JVBLEStatusService::sharedInstance()->getUnActivedListInfo().size() == 100; }, 10)) {
            state.SkipWithError("the list did not reach 100");
            break;
        }
    }
}
BENCHMARK(BM_BleHundredNodesListed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
