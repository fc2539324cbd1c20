// Device reports from the decoded MQTT message to the change notification:
// the dispatcher's report checks, the schema filter, the cache merge and the
// post on the main queue, for a home of 500 devices reporting in turn.
// Goal: at least 50,000 reports a second, p99 under 1 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"

namespace {

// Sends one report per pass to the message service, taking the devices in turn, and runs the main
// queue until the observer has been called. The service, cache, replay counters and notification
// center are shared instances that outlive a run, so the benchmark resets the counters at the
// start, and removes its observer and resets the cache at the end. Each report is timed on its own
// for the p99, besides the library's own timing.
constexpr int kDevices = 500;

Value schema()
{
    return Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 1 } }) } }),
    });
}

void BM_ReportToNotification(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cache = JVHomeCacheService::sharedInstance();
    // Every run counts from 1 again: counters of an earlier run would be replays.
    JVAntiReplayService::sharedInstance()->reset();
    std::string schemaText = schema().toJSON();
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
    for (int i = 0; i < kDevices; ++i)
        devices.push_back(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev" + std::to_string(i) },
            { "pv", 2.2 }, { "capability", 1 }, { "isOnline", true }, { "localKey", "0123456789abcdef" },
            { "schema", schemaText } })));
    cache->updateDeviceList(devices, 1);
    // The devices must be in the cache before the first report looks for them.
    cache->drain();

    auto owner = std::make_shared<int>(0);
    std::size_t delivered = 0;
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationDeviceDpsUpdate,
        [&](const NSNotification&) { ++delivered; });

    auto service = JVMessageHandleService::sharedInstance();
    std::vector<double> latencies;
    latencies.reserve(1 << 20);
    std::int64_t s = 0;
    std::size_t sent = 0;
    for (auto _ : state) {
        int i = int(sent % kDevices);
        JarvoSmartResponseMessageModel message;
        message.setProtocol(4);
        message.setDevId(devices[i]->devId());
        message.setResponseS(++s);
        message.setResponseR(1000);
        // Point 2 runs from 10 to 999, within the schema's range. With 500 devices, dev0 gets s =
        // 1, 501, 1001: point 1 is true each time, and point 2 goes 11, 511, 21, so it is point 2
        // that makes each report a change.
        message.setMessage(Value::dict({ { "dps", Value::dict({ { "1", (s & 1) != 0 }, { "2", 10 + s % 990 } }) } }));
        // Taken after the message is built, so the latency covers handling and delivery alone.
        double start = Clock::current().monotonicNow();
        service->handleMessage(message, "smart/mb/in/" + devices[i]->devId());
        NSRunLoop::runUntilIdle();
        latencies.push_back(Clock::current().monotonicNow() - start);
        ++sent;
    }
    // The observer's block refers to a local counter, so it must be gone before this function
    // returns.
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    // Compares for equality, so a report notified twice fails the run as well as a lost one.
    if (delivered != sent)
        state.SkipWithError("a report was not delivered");
    std::sort(latencies.begin(), latencies.end());
    // For 1,000 samples this picks index 990 of the sorted list, for a single sample index 0; with
    // no samples the result is 0.
    double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["reports_per_s"] = benchmark::Counter(double(sent), benchmark::Counter::kIsRate);
    state.counters["p99_us"] = p99 * 1e6;
    cache->reset();
    cache->drain();
}
BENCHMARK(BM_ReportToNotification)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
