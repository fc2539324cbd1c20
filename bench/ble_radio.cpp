// The Bluetooth LE kit over the simulated radio, the air and base nodes
// running as child processes: one data-point command to a node and its
// report back (the writer's subpackages out, the node's notifications in,
// the KLV decoded), and how long a scan takes to list 100 unpaired nodes.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

namespace {

// The programs beside this one in the build tree.
std::string bleProgram(const char* name)
{
    auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (self.parent_path() / "tools" / "bleair" / name).string();
}

struct BleChild {
    pid_t pid { -1 };
    int out { -1 };

    explicit BleChild(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
    }
    ~BleChild()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
    }
    std::string line()
    {
        std::string text;
        char c;
        pollfd p { out, POLLIN, 0 };
        while (::poll(&p, 1, 20000) > 0 && ::read(out, &c, 1) == 1 && c != '\n')
            text.push_back(c);
        return text;
    }
};

struct BleWorld {
    std::unique_ptr<BleChild> air;
    std::unique_ptr<BleChild> nodes;

    explicit BleWorld(std::vector<std::string> nodeArgs)
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        air = std::make_unique<BleChild>(std::vector<std::string> { bleProgram("bleair") });
        std::string line = air->line();
        std::string port = line.substr(line.rfind(' ') + 1);
        CBRadioSettings::setAirPort(std::uint16_t(std::stoi(port)));
        std::vector<std::string> args { bleProgram("blenode"), "--air", port };
        args.insert(args.end(), nodeArgs.begin(), nodeArgs.end());
        nodes = std::make_unique<BleChild>(args);
        nodes->line();
    }
    ~BleWorld()
    {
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
        on = !on;
        int before = reports;
        wns->publishDps(Value::dict({ { "1", on } }), { { "1", "bool" } }, nullptr, nullptr);
        if (!NSRunLoop::runUntil([&] { return reports > before; }, 10)) {
            state.SkipWithError("no report came back");
            break;
        }
    }
}
BENCHMARK(BM_BleCommandAndReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BleHundredNodesListed(benchmark::State& state)
{
    BleWorld world({ "--many", "100" });
    auto base = JVBLEBaseService::sharedInstance();
    for (auto _ : state) {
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
