// One camera data-point write through the camera kit, end to end: the DP
// manager publishes through the device object over mosquitto (TLS, on
// loopback), the camera's MQTT device (the one camsim runs) applies it and
// reports it back, and the request completes. Budget: median 20 ms.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

struct Rig {
    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        broker.broker->setTunedForLoad(true);
        if (!broker.broker->start())
            return;
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ devicekit::device("cam_bench") }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        if (!devicekit::connectAsApp(*channel, broker, "iOS_bench_camkit_dp", "cam_bench"))
            return;
        camera = devicekit::simulatedDevice(broker, "cam_bench", "0123456789abcdef", Value::dict({ { "1", false } }));
        if (!camera->start() || !NSRunLoop::runUntil([&] { return camera->isReady(); }, 60))
            return;
        dp = JarvoSmartCameraDPManager::initWithDeviceId("cam_bench");
        ready = dp != nullptr;
    }
    ~Rig()
    {
        dp.reset();
        camera.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::resetKit();
    }
    MqttTestBroker broker;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> camera;
    std::shared_ptr<JarvoSmartCameraDPManager> dp;
    bool ready { false };
};

std::unique_ptr<Rig>& rigHolder()
{
    static std::unique_ptr<Rig> rig;
    return rig;
}

void BM_DPWriteAnsweredByReport(benchmark::State& state)
{
    if (!rigHolder())
        rigHolder() = std::make_unique<Rig>();
    Rig& rig = *rigHolder();
    if (!rig.ready) {
        state.SkipWithError("the broker or the camera did not come up");
        return;
    }
    bool on = false;
    for (auto _ : state) {
        on = !on;
        std::optional<bool> done;
        rig.dp->setValue_forDP(Value(on), "1", [&](const Value&) { done = true; }, [&](const NSError&) { done = false; });
        if (!NSRunLoop::runUntil([&] { return done.has_value(); }, 30) || !*done) {
            state.SkipWithError("a write was not answered");
            return;
        }
    }
}
BENCHMARK(BM_DPWriteAnsweredByReport)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
