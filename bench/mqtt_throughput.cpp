// Device reports per second from a simulated device, through a real
// mosquitto on loopback (TLS, QoS 1 both ways), into the app's MQTT channel
// and out to a delegate, as the MQTT dispatcher receives them.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "bench/BenchMqttWorld.h"

namespace {

constexpr const char* kDevId = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr double kWaitSeconds = 120;

class CountingDelegate : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
        const std::optional<NSError>&) override
    {
        if (state == 2)
            connected = true;
    }
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel& message,
        const std::string&) override
    {
        if (message.message()["dps"].isDictionary())
            ++received;
    }

    bool connected { false };
    std::size_t received { 0 };
};

struct Rig {
    benchmqtt::SimDeviceWorld world;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    std::string error;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        DeviceSimProfile profile;
        profile.gwId = kDevId;
        profile.localKey = kLocalKey;
        if (error = world.start(profile, kWaitSeconds); !error.empty())
            return;

        channel = JarvoSmartMQTTChannel::create();
        channel->addDelegate(delegate);
        world.connectApp(*channel, "iOS_bench_client");
        if (!NSRunLoop::runUntil([&] { return delegate->connected; }, kWaitSeconds)) {
            error = "the channel did not connect";
            return;
        }
        std::optional<bool> subscribed;
        channel->subscribeToTopic(std::string("smart/mb/in/") + kDevId,
            Value::dict({ { "gwId", kDevId }, { "localKey", kLocalKey }, { "pv", 2.2 } }),
            [&] { subscribed = true; }, [&](const NSError&) { subscribed = false; });
        if (!NSRunLoop::runUntil([&] { return subscribed.has_value(); }, kWaitSeconds) || !*subscribed)
            error = "the report topic could not be subscribed";
    }

    ~Rig()
    {
        if (channel)
            channel->close();
    }
};

Rig& rig()
{
    static Rig shared;
    return shared;
}

// Every envelope seals under a fresh IV, so none of them looks like a
// replay to the channel.
std::vector<Bytes> sealedReports(std::size_t count, std::int64_t& counter)
{
    std::vector<Bytes> reports;
    reports.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        JVCoreMQModel::Envelope envelope;
        envelope.direction = JVCoreMQModel::Direction::ToApp;
        envelope.meta = Value::dict({ { "devId", kDevId }, { "protocol", 4 }, { "pv", "2.2" },
            { "t", 1'700'000'000 }, { "s", ++counter } });
        envelope.body = Value::dict({ { "devId", kDevId },
            { "dps", Value::dict({ { "1", counter % 2 == 0 }, { "2", counter % 1000 } }) } });
        reports.push_back(*JVCoreMQModel::seal(envelope, kDevId, kLocalKey));
    }
    return reports;
}

void BM_ReportsThroughBroker(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    const auto batch = std::size_t(state.range(0));
    const std::string topic = std::string("smart/mb/in/") + kDevId;
    std::int64_t counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto reports = sealedReports(batch, counter);
        std::size_t target = r.delegate->received + batch;
        state.ResumeTiming();
        for (const auto& report : reports) {
            if (!r.world.device->publishRaw(topic, report)) {
                state.SkipWithError("the device could not publish");
                return;
            }
        }
        if (!NSRunLoop::runUntil([&] { return r.delegate->received >= target; }, kWaitSeconds)) {
            state.SkipWithError("reports went missing on the way");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(batch));
}
BENCHMARK(BM_ReportsThroughBroker)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
