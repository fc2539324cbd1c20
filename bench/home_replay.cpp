// A home of 500 devices replayed from its two encrypted archives at login:
// read, decrypt, parse, join with products, decode the records and queue
// them into the home cache, until a lookup sees them all.
// Goal: under 50 ms.

#include <benchmark/benchmark.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Writes a home list archive and a home detail archive for a made-up account, then times the cache
// replaying them. batch() builds the detail in the shape of the cloud's batch answer, one entry
// for each call. Home id 1 ties the pieces together: it is in the list, in the batch, in the
// archive's key and in the lookup that ends each iteration.
constexpr int kDevices = 500;

// The device records name their product by id and the sort records name their device by bizId, so
// the ids made here must agree. Device 237 refers to product17 (237 % 20) and its sort record puts
// it in room 107 (100 + 237 % 10).
Value batch()
{
    Value schema = Value::array();
    for (int dp = 1; dp <= 20; ++dp)
        schema.append(Value::dict({ { "id", dp }, { "code", "dp" + std::to_string(dp) }, { "mode", "rw" },
            { "type", "obj" }, { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }) } }));
    Value products = Value::array();
    for (int p = 0; p < 20; ++p)
        products.append(Value::dict({ { "id", "product" + std::to_string(p) }, { "schema", schema.toJSON() },
            { "name", "Product " + std::to_string(p) } }));
    Value devices = Value::array();
    Value sort = Value::array();
    for (int i = 0; i < kDevices; ++i) {
        std::string devId = "device" + std::to_string(i);
        Value dps = Value::dict();
        for (int dp = 1; dp <= 20; ++dp)
            dps.set(std::to_string(dp), (i + dp) % 1000);
        devices.append(Value::dict({ { "devId", devId }, { "name", "Device " + std::to_string(i) },
            { "productId", "product" + std::to_string(i % 20) }, { "localKey", "0123456789abcdef" }, { "pv", 2.2 },
            { "capability", 1 }, { "isOnline", true }, { "activeTime", i }, { "dps", dps } }));
        sort.append(Value::dict({ { "bizId", devId }, { "bizType", 6 }, { "roomId", 100 + i % 10 },
            { "displayOrder", i }, { "homeDisplayOrder", i } }));
    }
    // Wraps a body in the envelope of a single answer: the call's name, a success flag, the result
    // and a time.
    auto result = [](const char* api, Value body) {
        return Value::dict({ { "a", api }, { "success", true }, { "result", std::move(body) }, { "t", 1 } });
    };
    return Value::array({
        result("jarvo.m.location.get", Value::dict({ { "gid", 1 }, { "name", "Big home" } })),
        result("jarvo.m.my.group.device.list", devices),
        result("jarvo.m.device.ref.info.my.list", products),
        result("jarvo.m.my.group.device.sort.list", sort),
    });
}

void BM_ReplayHomeOf500Devices(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cache = JVHomeCacheService::sharedInstance();
    // The archives belong to a signed-in account.
    JarvoUser::resetWithUserInfo(Value::dict({ { "uid", "bench-uid" }, { "sid", "bench-sid" } }), 0);
    // Taken after the sign-in above, because both archives are written under this tag.
    JVSessionTag session = JVSessionTag::current();
    if (!JVHomeCacheArchive::writeHomeList(session, Value::array({ Value::dict({ { "gid", 1 }, { "name", "Big home" } }) }))
        || !JVHomeCacheArchive::writeHomeDetail(session, 1, batch())) {
        state.SkipWithError("the archives cannot be written");
        return;
    }
    for (auto _ : state) {
        cache->initLocalCacheData();
        // The lookup is part of the measured time, since the replay counts as done only when all
        // devices can be seen.
        if (cache->getDeviceListWithHomeId(1).size() != kDevices) {
            state.SkipWithError("the replay lost devices");
            // A break and not a return, so that the archives are still removed and the account
            // signed out below.
            break;
        }
        // Leaves the cache empty for the next iteration, and for the next call of this function
        // while the library is still choosing an iteration count.
        state.PauseTiming();
        cache->reset();
        cache->drain();
        state.ResumeTiming();
    }
    JVHomeCacheArchive::removeAll();
    JarvoUser::clearUserInfo();
}
BENCHMARK(BM_ReplayHomeOf500Devices)->Unit(benchmark::kMillisecond);

} // namespace
