// A Bluetooth upgrade's firmware file fetched from the local cloud's
// storage over HTTPS and its digest checked, as the upgrade does before it
// sends the file: bytes per second of the whole fetch (aim: 100 MB/s or
// more on loopback).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchCloudSdk.h"
#include "features/ota/download/JVOTAFirmwareDownload.h"
#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudStore.h"

namespace {

// One local cloud holds a single published image, and the benchmark fetches it by the URL and
// digest that the cloud itself reports. The constructor's order matters: the cloud runs before the
// SDK is pointed at it, and the image is published before its module record is read.
struct FirmwareWorld {
    std::unique_ptr<LocalCloud> cloud;
    std::string url;
    std::string md5;
    Bytes image;

    explicit FirmwareWorld(std::size_t size)
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        LocalCloudOptions options;
        options.keepAliveSeconds = 5;
        cloud = std::make_unique<LocalCloud>(options);
        (void)cloud->start();
        (void)cloud->registerApp("benchappkey", "benchsecret", "com.kalvor.smart");
        benchcloud::pointSdkAtCloud(*cloud, "benchappkey", "benchsecret", "com.kalvor.smart");
        image.resize(size);
        // The pattern is the same on each run: bytes 0 and 1 are 7 and 38, and byte 9 is 286 cut
        // to 30.
        for (std::size_t i = 0; i < size; ++i)
            image[i] = std::uint8_t(i * 31 + 7);
        CloudDevice device { "bench-lamp", 1, "Lamp", "bench.lamp", "0123456789abcdef", true, Value::dict() };
        (void)cloud->store().putDevice(device);
        (void)cloud->firmware().publishFirmware("bench.lamp", Value::dict({ { "type", 1 }, { "version", "2.0.0" } }), image);
        Value module = cloud->firmware().modulesOf("bench-lamp")[0];
        url = module["url"].stringValue();
        md5 = module["md5"].stringValue();
    }
};

void BM_FirmwareFetchAndDigest(benchmark::State& state)
{
    static FirmwareWorld* world = nullptr;
    std::size_t size = std::size_t(state.range(0));
    // The world outlives the call, so setup is repeated only when the size changes. The old cloud
    // is destroyed before the next one is made.
    if (!world || world->image.size() != size) {
        delete world;
        world = new FirmwareWorld(size);
    }
    for (auto _ : state) {
        bool done = false, ok = false;
        // Either callback ends the wait, but ok turns true only for a full-length image, so the
        // check below also catches errors and timeouts.
        JVOTAFirmwareDownload::fetch(world->url, world->md5, [&](const Bytes& b) { done = true; ok = b.size() == size; },
            [&](const NSError&) { done = true; });
        NSRunLoop::runUntil([&] { return done; }, 60.0);
        if (!ok) {
            state.SkipWithError("the firmware file did not arrive whole");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_FirmwareFetchAndDigest)->Arg(8 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
