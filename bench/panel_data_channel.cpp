// A data-channel message of a panel's device, from a simulated device
// through a real mosquitto on loopback (TLS), into the app's MQTT channel,
// the panel's transfer module and out to the panel's script as its
// "transferData" event (goal: under 20 ms median). The script answers each
// event with a native call, which ends the round.
// Run with --benchmark_repetitions=9 for the median.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>

#include "features/panel/bridges/JVRCTTransferManager.h"
#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "platform/foundation/Dispatch.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptModule.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "bench/BenchMqttWorld.h"

namespace {

constexpr const char* kDevId = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr std::int64_t kHomeId = 7;
constexpr double kWaitSeconds = 20;

std::atomic<int> arrivals { 0 };

// The script's answer to each event: counts on the main queue.
class BenchArrivalModule : public ScriptModule {
    JV_CLASS(BenchArrivalModule, ScriptModule)
public:
    BenchArrivalModule()
    {
        exportMethod("arrived", [](const ScriptCall&) { ++arrivals; });
    }
};
JV_REGISTER_SCRIPT_MODULE(BenchArrivalModule)

class ConnectionWatch : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state, const std::optional<NSError>&) override
    {
        connected = state == 2;
    }
    bool connected { false };
};

struct Rig {
    benchmqtt::SimDeviceWorld world;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<ConnectionWatch> watch = std::make_shared<ConnectionWatch>();
    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<JVRCTPanelContext> context;
    std::string error;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        DeviceSimProfile profile;
        profile.gwId = kDevId;
        profile.localKey = kLocalKey;
        profile.pv = 2.2;
        if (error = world.start(profile, kWaitSeconds); !error.empty())
            return;

        // The panel's device, as the home cache holds it.
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", kHomeId }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", kDevId }, { "name", "Lamp" },
                                     { "productId", "p1" }, { "localKey", kLocalKey }, { "pv", 2.2 }, { "isOnline", true } })) },
            kHomeId);
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());

        channel = JarvoSmartMQTTChannel::create();
        channel->addDelegate(watch);
        jvSetDeviceKitChannel(channel);
        world.connectApp(*channel, "iOS_bench_panel");
        if (!NSRunLoop::runUntil([&] { return watch->connected; }, kWaitSeconds)) {
            error = "the channel did not connect";
            return;
        }

        // The panel: listens to its device's data channel and answers each message.
        std::string script = (world.broker.dir.path() / "panel.js").string();
        std::ofstream(script) << "new NativeEventEmitter(NativeModules.JVRCTTransferManager).addListener('transferData',"
                                 " function () { NativeModules.BenchArrivalModule.arrived(); });";
        bridge = JVRCTBridge::make("file://" + script);
        bridge->waitForIdle();
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(kDevId);
        context->setGwId(kDevId);
        bridge->setJv_panelContext(context);
        bridge->performWithEngine([](ScriptEngine& e) { e.evaluate("NativeModules.JVRCTTransferManager.subscribeDevice();", "bench.js"); });
        bridge->waitForIdle();
        NSRunLoop::runUntilIdle();
        // The broker takes subscriptions in order: once this one is answered,
        // the data channel's is in place.
        std::optional<bool> marker;
        channel->subscribeToTopic("m/ug/bench", Value::dict(), [&] { marker = true; }, [&](const NSError&) { marker = false; });
        if (!NSRunLoop::runUntil([&] { return marker.has_value(); }, kWaitSeconds) || !*marker) {
            error = "the data channel could not be subscribed";
            return;
        }
        // One round before measuring: the first message also warms the script.
        auto transfer = bridge->moduleOfType<JVRCTTransferManager>();
        if (!transfer || transfer->subscribedTopic().empty())
            error = "the panel did not subscribe its device's data channel";
        else if (!round())
            error = "the panel did not hear its device's data channel";
    }

    // A message from the device, until the script answered it.
    bool round()
    {
        int before = arrivals.load();
        if (!world.device->publishDataChannel(Bytes { 0x0A, 0xFF, 0x01 }))
            return false;
        return NSRunLoop::runUntil([before] { return arrivals.load() > before; }, kWaitSeconds);
    }

    ~Rig()
    {
        if (bridge)
            bridge->invalidate();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JVRCTPanelDeviceKit::setShared(nullptr);
    }
};

Rig& rig()
{
    static Rig shared;
    return shared;
}

void BM_DataChannelMessageToPanelEvent(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!r.round()) {
            state.SkipWithError("a message did not reach the panel");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DataChannelMessageToPanelEvent)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
