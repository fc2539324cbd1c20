// A gateway's own group of 20 sub-devices saved in a simulated gateway:
// the group run's adding order (MQTT 202) from the app's channel through a
// real mosquitto on loopback (TLS) to the simulated gateway, and its answer
// for every node (203) back into the run. The goal: well under a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMqttWorld.h"
#include "features/group/zigbee/JVZigbeeGroupRun.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/mqtt/JarvoSmartPublishMessageModel.h"

namespace {

constexpr const char* kGateway = "bfzigbeegw0001";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr double kWaitSeconds = 120;
constexpr int kNodes = 20;

class AnswerDelegate : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state, const std::optional<NSError>&) override
    {
        if (state == 2)
            connected = true;
    }
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel& message,
        const std::string&) override
    {
        if (auto target = run.lock(); target && message.protocol() == 203)
            target->answer(message.devId(), message.message());
    }

    bool connected { false };
    std::weak_ptr<JVZigbeeGroupRun> run;
};

struct Rig {
    benchmqtt::SimDeviceWorld world;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<AnswerDelegate> delegate = std::make_shared<AnswerDelegate>();
    std::vector<JVZigbeeGroupNode> nodes;
    std::string error;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        DeviceSimProfile profile;
        profile.gwId = kGateway;
        profile.localKey = kLocalKey;
        for (int i = 0; i < kNodes; ++i) {
            char node[8];
            std::snprintf(node, sizeof node, "%02x", i + 1);
            profile.subDevices.push_back({ std::string("sub-") + node, node, Value::dict() });
            nodes.push_back({ std::string("sub-") + node, node });
        }
        if (error = world.start(profile, kWaitSeconds); !error.empty())
            return;
        channel = JarvoSmartMQTTChannel::create();
        channel->addDelegate(delegate);
        world.connectApp(*channel, "iOS_bench_zigbee");
        if (!NSRunLoop::runUntil([&] { return delegate->connected; }, kWaitSeconds)) {
            error = "the channel did not connect";
            return;
        }
        std::optional<bool> subscribed;
        channel->subscribeToTopic(std::string("smart/mb/in/") + kGateway,
            Value::dict({ { "gwId", kGateway }, { "localKey", kLocalKey }, { "pv", 2.2 } }),
            [&] { subscribed = true; }, [&](const NSError&) { subscribed = false; });
        if (!NSRunLoop::runUntil([&] { return subscribed.has_value(); }, kWaitSeconds) || !*subscribed)
            error = "the gateway's report topic could not be subscribed";
    }

    ~Rig()
    {
        if (channel)
            channel->close();
    }

    // Sends one order as the group object does: protocol 202 to the gateway.
    void publish(int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
        std::function<void(const NSError&)> failed)
    {
        Value cids = Value::array();
        for (const auto& id : nodeIds)
            cids.append(id);
        JarvoSmartPublishMessageModel model;
        model.setDevId(kGateway);
        model.setProtocol(202);
        model.setPv(2.2);
        model.setLocalKey(kLocalKey);
        model.setTime(Clock::current().wallNow());
        model.setBody(Value::dict({ { "action", action }, { "gid", "1" }, { "cids", cids } }));
        channel->publishMessageWithMessageModel(model, std::string("smart/mb/out/") + kGateway, sent, failed);
    }
};

Rig& rig()
{
    static Rig shared;
    return shared;
}

void BM_ZigbeeGroupOf20Saved(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto run = std::make_shared<JVZigbeeGroupRun>(kGateway, "1",
            [&r](int action, const std::vector<std::string>& ids, std::function<void()> sent,
                std::function<void(const NSError&)> failed) { r.publish(action, ids, sent, failed); });
        r.delegate->run = run;
        std::optional<JVZigbeeGroupRun::Outcome> outcome;
        // Adding all, then removing all, so every iteration does the same work.
        run->start({}, r.nodes, [&](const JVZigbeeGroupRun::Outcome& o) { outcome = o; });
        if (!NSRunLoop::runUntil([&] { return outcome.has_value(); }, 5) || !outcome->addFailures.empty()) {
            state.SkipWithError("the gateway did not take every node");
            return;
        }
        outcome.reset();
        run->start(r.nodes, {}, [&](const JVZigbeeGroupRun::Outcome& o) { outcome = o; });
        if (!NSRunLoop::runUntil([&] { return outcome.has_value(); }, 5) || !outcome->removeFailures.empty()) {
            state.SkipWithError("the gateway did not drop every node");
            return;
        }
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_ZigbeeGroupOf20Saved)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
