// A home of 500 devices and 50 groups loaded from the local cloud into the
// kit's objects: the detail batch over HTTPS, the merge with products,
// the cache updates and the home object's lists, as the app's home screen
// asks for them after sign-in.

#include <benchmark/benchmark.h>

#include "bench/BenchOwnerCloud.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Starts a local cloud in the process, fills its store with one home, and times how long
// JarvoSmartHome takes to load that home's detail. bigHome() builds the data once and hands back
// the same object afterwards, so the cloud stays up for the whole program. The benchmark empties
// the shared home cache before each load, waits on the run loop for a callback, and accepts the
// load only if the device and group counts match the constants here.
constexpr int kDevices = 500;
constexpr int kGroups = 50;
constexpr int kProducts = 20;
constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";

struct BigHome {
    std::unique_ptr<LocalCloud> cloud;
    std::int64_t homeId { 0 };
    std::string error;
};

// The function-local static runs the lambda on the first call only. If the cloud fails to start,
// error is set and homeId stays 0, so a caller must look at error before using anything else.
BigHome& bigHome()
{
    static BigHome home = [] {
        BigHome h;
        auto started = benchcloud::startCloudWithOwner(kAppKey, kSecret);
        h.cloud = std::move(started.cloud);
        if (!started.error.empty()) {
            h.error = started.error;
            return h;
        }

        CloudHome home;
        home.ownerUid = benchcloud::kOwnerUid;
        home.name = "Big home";
        h.homeId = *h.cloud->store().createHome(home);
        CloudHomeStore homes(h.cloud->store());
        Value schema = Value::array();
        for (int dp = 1; dp <= 20; ++dp)
            schema.append(Value::dict({ { "id", dp }, { "code", "dp" + std::to_string(dp) }, { "mode", "rw" },
                { "type", "obj" }, { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }) } }));
        for (int p = 0; p < kProducts; ++p)
            (void)homes.putProduct(Value::dict({ { "id", "product" + std::to_string(p) },
                { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } }));
        // Products are dealt round robin: device 237 gets product17, since 237 % 20 = 17. Point
        // values are i + dp, at most 499 + 20 = 519, which keeps them within the schema's 0 to
        // 1000.
        for (int i = 0; i < kDevices; ++i) {
            CloudDevice device;
            device.devId = "device" + std::to_string(i);
            device.homeId = h.homeId;
            device.name = "Device " + std::to_string(i);
            device.productId = "product" + std::to_string(i % kProducts);
            device.localKey = "0123456789abcdef";
            for (int dp = 1; dp <= 20; ++dp)
                device.dps.set(std::to_string(dp), (i + dp) % 1000);
            (void)h.cloud->store().putDevice(device);
        }
        // The step of 100 is a multiple of kProducts, which keeps a group to one product: group 3
        // takes devices 3, 103, 203, 303 and 403, all of product3. With 50 groups the starts stay
        // below 100, so no device lands in two groups.
        for (int g = 0; g < kGroups; ++g) {
            Value members = Value::array();
            // Every hundredth device from g: all of the group's product.
            for (int i = g; i < kDevices; i += 100)
                members.append("device" + std::to_string(i));
            (void)homes.createGroup(Value::dict({ { "name", "Group " + std::to_string(g) },
                { "productId", "product" + std::to_string(g % kProducts) }, { "homeId", h.homeId },
                { "devIds", members }, { "type", 0 } }));
        }
        return h;
    }();
    return home;
}

void BM_LoadHomeDetailOf500DevicesAnd50Groups(benchmark::State& state)
{
    BigHome& h = bigHome();
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto cache = JVHomeCacheService::sharedInstance();
    for (auto _ : state) {
        // Emptying the cache is kept out of the measured time. Without it, later iterations would
        // start with the devices of the one before.
        state.PauseTiming();
        cache->reset();
        cache->drain();
        state.ResumeTiming();
        auto home = JarvoSmartHome::homeWithHomeId(h.homeId);
        bool done = false, failed = false;
        home->getHomeDetailWithSuccess([&](const auto&) { done = true; }, [&](const NSError&) { failed = done = true; });
        NSRunLoop::runUntil([&] { return done; }, 60.0);
        // This also catches a wait that ran out after 60 seconds: failed is still false then, but
        // the lists are not full.
        if (failed || home->deviceList().size() != std::size_t(kDevices) || home->groupList().size() != std::size_t(kGroups)) {
            state.SkipWithError("the home did not load whole");
            return;
        }
    }
    state.counters["devices"] = kDevices;
    state.counters["groups"] = kGroups;
}
BENCHMARK(BM_LoadHomeDetailOf500DevicesAnd50Groups)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
