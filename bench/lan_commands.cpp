// Data-point commands per second over one LAN link to the gateway
// simulator on loopback, each a full round trip: the LAN service builds
// the command for the device's version, the channel seals and sends it,
// the simulator applies it and reports back, and the report passes the
// checks into the device cache and its change notification.

#include <benchmark/benchmark.h>

#include <memory>

#include <cstdlib>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/log/JVSDKLog.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVCommandFilterService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tools/devicesim/DeviceSimGateway.h"

namespace {

constexpr const char* kGwId = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr double kWaitSeconds = 15;

Value schema()
{
    return Value::array({ Value::dict({ { "id", 2 }, { "code", "bright" }, { "mode", "rw" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000000000 }, { "scale", 0 } }) } }) });
}

struct Rig {
    std::unique_ptr<DeviceSimGateway> gateway;
    std::shared_ptr<JarvoSmartSocketChannel> channel = JarvoSmartSocketChannel::create();
    std::shared_ptr<JVSocketService> service = std::make_shared<JVSocketService>();
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::size_t reports { 0 };
    std::string error;

    explicit Rig(const std::string& lpv)
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        if (std::getenv("JV_BENCH_LOG"))
            JVSDKLogSetConsoleEcho(true);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "bench" }, { "uid", "u1" } }), 0);
        // Each run starts with no reports seen.
        JVCommandFilterService::sharedInstance()->reset();
        JVAntiReplayService::sharedInstance()->reset();
        auto cache = JVHomeCacheService::sharedInstance();
        cache->reset();
        cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", kGwId }, { "name", "Lamp" },
                                  { "localKey", kLocalKey }, { "pv", 2.2 }, { "isOnline", true },
                                  { "schema", schema().toJSON() } })),
            1);
        cache->drain();
        DeviceSimProfile profile;
        profile.gwId = kGwId;
        profile.localKey = kLocalKey;
        profile.lpv = lpv;
        profile.dps = Value::dict({ { "2", 0 } });
        gateway = std::make_unique<DeviceSimGateway>(profile);
        if (!gateway->start("127.0.0.1", 0)) {
            error = "the simulator did not start";
            return;
        }
        channel->setGatewayPort(gateway->tcpPort());
        service->setChannel(channel);
        service->setUdpPorts({});
        service->loginAction();
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationDeviceDpsUpdate,
            [this](const NSNotification&) { ++reports; });
        service->socket_didReceiveUdpData(*channel, [&] {
            JarvoSmartSocketReadModel broadcast;
            broadcast.setType(35);
            broadcast.setBody(gateway->broadcastBody(true));
            return broadcast;
        }());
        if (!NSRunLoop::runUntil([&] { return service->hasTcp(kGwId) && reports > 0; }, kWaitSeconds))
            error = "no link to the simulator";
    }

    ~Rig()
    {
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        service->logoutAction();
        gateway->stop();
        JVHomeCacheService::sharedInstance()->reset();
        JarvoUser::clearUserInfo();
    }
};

void roundTrips(benchmark::State& state, const std::string& lpv, std::size_t inFlight)
{
    Rig rig(lpv);
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    std::int64_t value = 1;
    std::size_t sent = 0;
    for (auto _ : state) {
        std::size_t target = rig.reports + inFlight;
        for (std::size_t i = 0; i < inFlight; ++i)
            rig.service->publishDps(kGwId, Value::dict({ { "2", value++ } }), nullptr);
        sent += inFlight;
        if (!NSRunLoop::runUntil([&] { return rig.reports >= target; }, kWaitSeconds)) {
            state.SkipWithError("a report did not come back");
            return;
        }
    }
    state.SetItemsProcessed(std::int64_t(sent));
    state.counters["commands_per_s"] = benchmark::Counter(double(sent), benchmark::Counter::kIsRate);
}

void BM_LanCommandRoundTrip34(benchmark::State& state)
{
    roundTrips(state, "3.4", 1);
}
void BM_LanCommandRoundTrip33(benchmark::State& state)
{
    roundTrips(state, "3.3", 1);
}
void BM_LanCommandsPipelined34(benchmark::State& state)
{
    roundTrips(state, "3.4", 32);
}

BENCHMARK(BM_LanCommandRoundTrip34)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanCommandRoundTrip33)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanCommandsPipelined34)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
