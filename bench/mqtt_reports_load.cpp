// Device reports under load, through a real mosquitto on loopback (TLS,
// QoS 1 both ways) into the app's MQTT channel and out to a listener on
// the main queue, as the MQTT dispatcher hears them:
//   - Burst/<devices>: 4,000 reports from one or 100 devices published
//     back to back; items per second is our rate (goal >= 25k/s). The same
//     burst through plain mosquitto_sub on the same broker, in the same
//     run, is the ceiling ("ceiling_per_s") and "of_ceiling" our share.
//   - Paced/<devices>: reports at 2,000 a second for two seconds; "p50_ms"
//     and "p99_ms" are the delay from publish to the listener (goal p99
//     <= 20 ms).
// Each device's reports must arrive whole and in their order; a run that
// loses or reorders one fails.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchChildProcess.h"
#include "bench/BenchMqttWorld.h"
#include "bench/BenchTiming.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

namespace {

using benchtiming::now;
using benchtiming::percentile;

constexpr const char* kPublisher = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr double kWaitSeconds = 120;
constexpr std::size_t kBurst = 4000;
constexpr double kPacedRate = 2000;
constexpr std::size_t kPaced = 4000;

std::string deviceId(std::size_t i)
{
    char text[32];
    std::snprintf(text, sizeof text, "bfload%012zu", i);
    return text;
}

// Hears reports on the main queue: each device's counters must rise by one.
class LoadListener : public JarvoSmartMQTTChannelDelegate {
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
        double at = now();
        std::int64_t s = message.responseS();
        auto& last = lastCounter[message.devId()];
        if (s != last + 1)
            ++outOfOrder;
        last = s;
        ++received;
        if (auto it = sentAt.find({ message.devId(), s }); it != sentAt.end())
            delays.push_back(at - it->second);
    }

    bool connected { false };
    std::size_t received { 0 };
    std::size_t outOfOrder { 0 };
    std::map<std::string, std::int64_t> lastCounter;
    std::map<std::pair<std::string, std::int64_t>, double> sentAt;
    std::vector<double> delays;
};

struct Rig {
    benchmqtt::SimDeviceWorld world;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<LoadListener> listener = std::make_shared<LoadListener>();
    std::map<std::string, std::int64_t> counters;
    std::size_t subscribed { 0 };
    std::string error;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        DeviceSimProfile profile;
        profile.gwId = kPublisher;
        profile.localKey = kLocalKey;
        if (error = world.start(profile, kWaitSeconds); !error.empty())
            return;
        channel = JarvoSmartMQTTChannel::create();
        channel->addDelegate(listener);
        world.connectApp(*channel, "iOS_bench_load");
        if (!NSRunLoop::runUntil([&] { return listener->connected; }, kWaitSeconds))
            error = "the channel did not connect";
    }

    ~Rig()
    {
        if (channel)
            channel->close();
    }

    // The first `count` devices' report topics, with their keys.
    bool subscribeDevices(std::size_t count)
    {
        for (; subscribed < count; ++subscribed) {
            std::string id = deviceId(subscribed);
            std::optional<bool> done;
            channel->subscribeToTopic("smart/mb/in/" + id,
                Value::dict({ { "gwId", id }, { "localKey", kLocalKey }, { "pv", 2.2 } }), [&] { done = true; },
                [&](const NSError&) { done = false; });
            if (!NSRunLoop::runUntil([&] { return done.has_value(); }, kWaitSeconds) || !*done)
                return false;
        }
        return true;
    }

    struct Report {
        std::string topic;
        Bytes payload;
        std::string devId;
        std::int64_t s { 0 };
    };

    // `count` sealed reports, spread round the first `devices` devices.
    std::vector<Report> reports(std::size_t count, std::size_t devices)
    {
        std::vector<Report> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::string id = deviceId(i % devices);
            std::int64_t s = ++counters[id];
            JVCoreMQModel::Envelope envelope;
            envelope.direction = JVCoreMQModel::Direction::ToApp;
            envelope.meta = Value::dict({ { "devId", id }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1'700'000'000 },
                { "s", s } });
            envelope.body = Value::dict({ { "devId", id }, { "dps", Value::dict({ { "2", s % 1000 } }) } });
            out.push_back({ "smart/mb/in/" + id, *JVCoreMQModel::seal(envelope, id, kLocalKey), id, s });
        }
        return out;
    }
};

Rig& rig()
{
    static Rig shared;
    return shared;
}

// Plain mosquitto_sub on the same broker and user, taking `count` messages
// of the same reports; seconds from the first publish to its exit, or a
// negative number when it did not get them all.
double mosquittoSubSeconds(Rig& r, const std::vector<Rig::Report>& reports)
{
    const auto& broker = r.world.broker;
    std::string port = std::to_string(broker.broker->port());
    std::string count = std::to_string(reports.size());
    benchchild::ChildProcess sub({ "mosquitto_sub", "-h", "127.0.0.1", "-p", port, "--cafile", broker.caFile, "-u",
                                     MqttTestBroker::kAppUser, "-P", MqttTestBroker::kAppPassword, "-q", "1", "-t",
                                     "smart/mb/in/#", "-C", count, "-W", "60" },
        benchchild::Output::Discard);
    if (!sub.started())
        return -1;
    // Its subscription has no signal of its own: it is given a second.
    usleep(1'000'000);
    double start = now();
    for (const auto& report : reports)
        (void)r.world.device->publishRaw(report.topic, report.payload);
    auto exited = sub.wait();
    double seconds = now() - start;
    return exited == 0 ? seconds : -1;
}

bool waitForAll(Rig& r, std::size_t target)
{
    return NSRunLoop::runUntil([&] { return r.listener->received >= target; }, kWaitSeconds);
}

void BM_Burst(benchmark::State& state)
{
    Rig& r = rig();
    auto devices = std::size_t(state.range(0));
    if (!r.error.empty() || !r.subscribeDevices(devices)) {
        state.SkipWithError(r.error.empty() ? "the devices could not be subscribed" : r.error.c_str());
        return;
    }
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto reports = r.reports(kBurst, devices);
        std::size_t target = r.listener->received + kBurst;
        state.ResumeTiming();
        double start = now();
        for (const auto& report : reports) {
            if (!r.world.device->publishRaw(report.topic, report.payload)) {
                state.SkipWithError("the device could not publish");
                return;
            }
        }
        if (!waitForAll(r, target)) {
            state.SkipWithError("reports went missing on the way");
            return;
        }
        ours += now() - start;
    }
    if (r.listener->outOfOrder != 0) {
        state.SkipWithError("a device's reports came out of order");
        return;
    }
    double rate = double(state.iterations() * kBurst) / ours;
    state.SetItemsProcessed(state.iterations() * std::int64_t(kBurst));
    double ceiling = mosquittoSubSeconds(r, r.reports(kBurst, devices));
    // The channel hears those too; they are let in before the next run.
    waitForAll(r, r.listener->received + kBurst);
    if (ceiling > 0) {
        state.counters["ceiling_per_s"] = double(kBurst) / ceiling;
        state.counters["of_ceiling"] = rate / (double(kBurst) / ceiling);
    }
}
BENCHMARK(BM_Burst)->Arg(1)->Arg(100)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Paced(benchmark::State& state)
{
    Rig& r = rig();
    auto devices = std::size_t(state.range(0));
    if (!r.error.empty() || !r.subscribeDevices(devices)) {
        state.SkipWithError(r.error.empty() ? "the devices could not be subscribed" : r.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        r.listener->delays.clear();
        r.listener->sentAt.clear();
        auto reports = r.reports(kPaced, devices);
        std::size_t target = r.listener->received + kPaced;
        state.ResumeTiming();
        // The main queue keeps running while the reports go out, as in the
        // app: each is sent at its time, and what came meanwhile is handled.
        double start = now();
        std::size_t next = 0;
        while (next < reports.size()) {
            for (; next < reports.size() && now() >= start + double(next) / kPacedRate; ++next) {
                const auto& report = reports[next];
                r.listener->sentAt[{ report.devId, report.s }] = now();
                (void)r.world.device->publishRaw(report.topic, report.payload);
            }
            double due = start + double(next) / kPacedRate;
            NSRunLoop::runUntil([&] { return now() >= due; }, 1);
        }
        if (!waitForAll(r, target)) {
            state.SkipWithError("reports went missing on the way");
            return;
        }
    }
    if (r.listener->outOfOrder != 0) {
        state.SkipWithError("a device's reports came out of order");
        return;
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kPaced));
    state.counters["p50_ms"] = percentile(r.listener->delays, 0.5) * 1000;
    state.counters["p99_ms"] = percentile(r.listener->delays, 0.99) * 1000;
}
BENCHMARK(BM_Paced)->Arg(1)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
