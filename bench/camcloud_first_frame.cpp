// A cloud recording from the play call to its first decoded frame: the
// manager has its day, time line and read authority; each play fetches
// the object over HTTPS from the local cloud (which films it with camsim's
// scene and encoder), opens it under the storage secret and decodes the
// first unit. Budget: median 400 ms.

#include <benchmark/benchmark.h>

#include <atomic>

#include "bench/BenchCloudSdk.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

namespace {

// Times twenty plays of one recorded clip, each from the play call until the delegate's frame
// count goes up. The first run builds a Rig: it starts and seeds the local cloud, logs a user in,
// caches a home with one camera, then has the manager load its days and a time line. The benchmark
// thread runs the run loop at each wait, and the counter here is all that tells it a frame has
// come.
class FirstFrame : public JarvoSmartCloudManagerDelegate {
public:
    void cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
        const JarvoSmartVideoFrameInfo&) override
    {
        frames.fetch_add(1);
    }
    std::atomic<int> frames { 0 };
};

// Every failed step returns early and leaves ready false, which the benchmark turns into a skip.
struct Rig {
    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        if (!cloud.start() || !cloud.registerApp("benchappkey", "benchsecret", "com.kalvor.smart"))
            return;
        if (!CloudDemo::seed(cloud) || !CloudCameraDemo::seed(cloud, { 17199, 17200 }))
            return;
        benchcloud::pointSdkAtCloud(cloud, "benchappkey", "benchsecret", "com.kalvor.smart");
        auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        auto session = cloud.openSession(account->uid, "benchappkey");
        JarvoUser::resetWithUserInfo(cloud.loginResult(*account, *session), 6);
        // The camera as the home list gives it: its uuid names its plan.
        Value camera = devicekit::deviceJSON("camsim-porch-01");
        camera.set("uuid", "camsim-porch-01");
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(camera) }, 1);
        cache->drain();
        manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
        manager->setDelegate(frames);
        bool loaded = false;
        manager->loadCloudData([&](JarvoSmartCameraCloudState) { loaded = true; });
        NSRunLoop::runUntil([&] { return loaded; }, 30);
        if (!manager->cloudDays() || manager->cloudDays()->empty())
            return;
        day = manager->cloudDays()->back();
        bool lined = false;
        // Success and failure both end the wait, so an error does not cost the full 30 seconds;
        // the read authority checked below decides whether the rig is usable.
        manager->timeLineWithCloudDay(&day, [&](auto) { lined = true; }, [&](const NSError&) { lined = true; });
        NSRunLoop::runUntil([&] { return lined; }, 30);
        ready = !manager->authJson().empty();
    }
    // Declared first so that it is destroyed last: the manager goes while its cloud still exists.
    LocalCloud cloud;
    std::shared_ptr<JarvoSmartCloudManager> manager;
    std::shared_ptr<FirstFrame> frames { std::make_shared<FirstFrame>() };
    JarvoSmartCloudDayModel day;
    bool ready { false };
};

std::unique_ptr<Rig>& rig()
{
    static std::unique_ptr<Rig> held;
    return held;
}

void BM_CloudPlayToFirstFrame(benchmark::State& state)
{
    // A rig that failed is kept too, so a later call skips at once instead of setting up again.
    if (!rig())
        rig() = std::make_unique<Rig>();
    Rig& r = *rig();
    if (!r.ready) {
        state.SkipWithError("the local cloud gave no time line");
        return;
    }
    // Six hours, 21,600 seconds, after the day's start; the clip asked for is ten seconds long.
    std::int64_t start = r.day.startTime + 6 * 3600;
    std::vector<double> times;
    for (auto _ : state) {
        // Read before the play, so frames of earlier plays do not count: with 40 counted so far,
        // the wait ends at 41.
        int before = r.frames->frames.load();
        double began = benchtiming::now();
        r.manager->playCloudVideoWithStartTime(start, start + 10, false, nullptr, nullptr);
        if (!NSRunLoop::runUntil([&] { return r.frames->frames.load() > before; }, 10)) {
            state.SkipWithError("no frame");
            break;
        }
        times.push_back(benchtiming::now() - began);
        // Stopping comes after the sample is taken, so the counters leave it out, though the
        // benchmark's own time includes it. Running the loop until idle handles callbacks already
        // queued before the next count is read.
        r.manager->stopPlayCloudVideo();
        NSRunLoop::runUntilIdle();
    }
    state.counters["median_ms"] = benchtiming::percentile(times, 0.5) * 1000;
    state.counters["p90_ms"] = benchtiming::percentile(times, 0.9) * 1000;
}

} // namespace

BENCHMARK(BM_CloudPlayToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rig().reset(); });
}
