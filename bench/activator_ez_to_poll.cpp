// An EZ run from its start to the new device in the kit's poll, as the
// flow page runs it: the datagram rounds to a simulated factory-fresh
// device on loopback, its join and signed activation with the local
// cloud, and the poll of the token, whose first round goes 2 s after the
// start. The clock stops at step 1, when the poll has the device (the
// kit's registered and activated steps follow 1 s later by design).
// Goal: under 3 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BenchOwnerCloud.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

namespace {

class BenchPairingDelegate : public JarvoSmartActivatorDelegate {
public:
    bool respondsToDidReceiveDeviceStep() const override { return true; }
    void activator_didReceiveDevice_step_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        int step, const std::optional<NSError>&) override
    {
        if (step == 1 && device)
            inPoll = true;
    }
    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error) override
    {
        ++answers;
        added = device && !error;
    }
    bool inPoll { false };
    int answers { 0 };
    bool added { false };
};

void BM_EZStartToTheDeviceInThePoll(benchmark::State& state)
{
    auto owner = benchcloud::startCloudWithOwner("benchezkey", "benchezsecret");
    if (!owner.error.empty())
        return state.SkipWithError(owner.error.c_str());
    LocalCloud& cloud = *owner.cloud;
    CloudHome home;
    home.ownerUid = benchcloud::kOwnerUid;
    home.name = "Bench";
    std::int64_t homeId = *cloud.store().createHome(home);
    CloudHomeStore(cloud.store()).putProduct(Value::dict({ { "id", "demo.bulb" }, { "name", "Bulb" } }));
    auto caFile = std::filesystem::temp_directory_path() / ("bench-ez-ca-" + std::to_string(::getpid()) + ".pem");
    std::ofstream(caFile) << cloud.caCertificatePem();
    WifiNetwork wifi { "Home", "aa:bb:cc:dd:ee:ff" };
    wifi.band = WifiBand::GHz2_4;
    wifi.interfaceAddress = "127.0.0.1";
    Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi(wifi)));
    auto kit = JarvoSmartActivator::sharedInstance();
    auto delegate = std::make_shared<BenchPairingDelegate>();
    kit->setDelegate(delegate);

    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string uuid = "benchez" + std::to_string(++run);
        DeviceSimPairingDevice::Options options;
        options.uuid = uuid;
        options.productId = "demo.bulb";
        options.factoryKey = CloudPairingCalls::manufacture(cloud, uuid, "demo.bulb").value_or("");
        options.world = { { "Home", "correct-horse", "2.4" } };
        options.cloudHost = cloud.apiHost();
        options.cloudPort = cloud.port();
        options.caFile = caFile.string();
        DeviceSimPairingDevice device(options);
        if (!device.start())
            return state.SkipWithError("the device did not listen");
        JVActivatorLinkOptions links;
        links.broadcastHost = "127.255.255.255";
        links.ezBroadcastPort = device.ezPort();
        links.ezMulticast = false;
        kit->setLinkOptions(links);
        std::optional<std::string> token;
        kit->getTokenWithProductKey("demo.bulb", homeId, [&](const std::string& t) { token = t; },
            [&](const NSError&) { token = std::string(); });
        NSRunLoop::runUntil([&] { return token.has_value(); }, 20.0);
        if (!token || token->empty())
            return state.SkipWithError("no token");
        delegate->answers = 0;
        delegate->inPoll = false;
        state.ResumeTiming();

        kit->startConfigWiFi(JVActivatorModeEZ, "Home", "correct-horse", *token, 100);
        NSRunLoop::runUntil([&] { return delegate->inPoll || delegate->answers > 0; }, 20.0);

        state.PauseTiming();
        // The run still ends as the page sees it: the device activated.
        NSRunLoop::runUntil([&] { return delegate->answers > 0; }, 20.0);
        if (!delegate->inPoll || !delegate->added)
            return state.SkipWithError("the device did not come");
        kit->stopConfigWiFi();
        device.stop();
        state.ResumeTiming();
    }
    kit->reset();
    Reachability::setSource(nullptr);
    NSRunLoop::runUntilIdle();
    cloud.stop();
    std::filesystem::remove(caFile);
}
BENCHMARK(BM_EZStartToTheDeviceInThePoll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
