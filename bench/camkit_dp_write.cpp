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
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Brings up a broker, the app's MQTT channel and a simulated camera in one process, then times
// single writes of data point 1 until the success or failure callback runs. The constructor works
// in stages, each needing the one before: broker, channel, cached home and device, connection,
// camera, DP manager. Any stage that fails returns early with ready still false, which the
// benchmark turns into a skip. The rig outlives a single benchmark call, so the repetitions share
// one connection and one camera state.
struct Rig {
    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        broker.broker->setTunedForLoad(true);
        if (!broker.broker->start())
            return;
        // The device kit's channel as the app's kit starts it.
        channel = JarvoSmartMQTTChannel::create();
        channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
        // Every host name resolves to loopback, so the configuration can carry the broker's host
        // name while the socket stays on this machine.
        channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
            [](const std::string&) {} });
        channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            return JVMosquittoClientSession::create(std::move(options), std::move(queue));
        });
        jvSetDeviceKitChannel(channel);
        // The delegates are attached before the connection starts, so they are in place for its
        // first events.
        channel->addDelegate(JVMessageHandleService::sharedInstance());
        channel->addDelegate(cache);
        // The home with gid 1 goes in first, because the device list below is filed under home 1.
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ devicekit::device("cam_bench") }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        JarvoSmartMQTTConfigModel config;
        config.setClientId("iOS_bench_camkit_dp");
        config.setUserName(MqttTestBroker::kAppUser);
        config.setPassword(MqttTestBroker::kAppPassword);
        config.setMbHost(MqttTestBroker::kHostName);
        config.setPort(broker.broker->port());
        config.setUseSSL(true);
        channel->startConnectToHostWithMqttConfig(config);
        // Being connected is not enough: the wait also lasts until the channel has information for
        // cam_bench, the device that the writes address.
        if (!NSRunLoop::runUntil([&] { return channel->isConnected() && !channel->devInfoForKey("cam_bench").isNil(); }, 60))
            return;
        DeviceSimProfile profile;
        // The simulated camera must carry the same device id as the cached model and the DP
        // manager, or the writes would go to a device that nobody plays.
        profile.gwId = "cam_bench";
        profile.localKey = "0123456789abcdef";
        profile.pv = 2.2;
        profile.dps = Value::dict({ { "1", false } });
        DeviceSimMqttDevice::Options options;
        options.port = broker.broker->port();
        options.caFile = broker.caFile;
        options.userName = MqttTestBroker::kDeviceUser;
        options.password = MqttTestBroker::kDevicePassword;
        camera = std::make_unique<DeviceSimMqttDevice>(profile, options);
        if (!camera->start() || !NSRunLoop::runUntil([&] { return camera->isReady(); }, 60))
            return;
        dp = JarvoSmartCameraDPManager::initWithDeviceId("cam_bench");
        ready = dp != nullptr;
    }
    // Tears down from the users to what they use: manager and camera first, then the channel, then
    // the kit's pointer to it. The broker is the first member declared, so it is destroyed last.
    // The channel is null when the broker never started.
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
        // The value flips on every pass, so each write is a real change. The camera starts at
        // false and the first write is true; after 50 passes the value is false again, so the next
        // repetition also begins with a change.
        on = !on;
        // Empty means no answer yet, true means success and false means failure; the test below
        // reads the value only once there is one.
        std::optional<bool> done;
        rig.dp->setValue_forDP(Value(on), "1", [&](const Value&) { done = true; }, [&](const NSError&) { done = false; });
        if (!NSRunLoop::runUntil([&] { return done.has_value(); }, 30) || !*done) {
            state.SkipWithError("a write was not answered");
            return;
        }
    }
}
// Wall time is what counts, since the main thread's CPU time would leave out the time spent
// waiting for the answer.
BENCHMARK(BM_DPWriteAnsweredByReport)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rigHolder().reset(); });
}
