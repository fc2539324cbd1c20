// Launch to home, as a user waits for it: the app program itself
// (kalvorsmart, built with the benchmarks), from before its exec until the
// first frame showing the home tab's first tile is drawn (its
// --mark-shown), headless, against the local cloud and its mosquitto on
// loopback. The demo account is signed in (a first run plays the guide's
// sign-in); its home is grown to 500 devices and 50 groups; no splash is
// published.
//   - Cached: the home list and detail as the last run left them.
//   - FromCloud: the home's cache removed before each launch, so the tab
//     waits for the cloud's home list and detail batch.
// Each launch is ended with SIGTERM once marked; one that does not end
// cleanly fails the run. Counters: median and 95th percentile in ms
// (goal for Cached: p50 <= 300 ms). JV_BENCH_APP=PATH launches that
// program instead of the app built beside the benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchChildProcess.h"
#include "bench/BenchDemoPlugs.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/devicesim/DeviceSimBroker.h"

namespace {

using benchtiming::now;
using benchtiming::percentile;

namespace fs = std::filesystem;
using benchchild::ChildProcess;

constexpr int kDevices = 500;
constexpr int kGroups = 50;
constexpr int kLaunches = 15;
// The first tile of the grown home: the newest group leads the list.
const std::string kFirstTile = "Plugs " + std::to_string(kGroups - 1);

// JV_BENCH_APP runs another build of the app (a before-and-after pair in one sitting).
fs::path appProgram()
{
    const char* other = std::getenv("JV_BENCH_APP");
    return other && *other ? fs::path(other) : fs::path(KALVORSMART_PATH);
}

fs::path sourceDir()
{
    return JV_BENCH_SOURCE_DIR;
}

struct World {
    testsupport::TempDir dir;
    std::unique_ptr<LocalCloud> cloud;
    std::unique_ptr<DeviceSimBroker> broker;
    fs::path ready;
    std::string error;
    // How the last failed launch went.
    std::string lastFailure;

    World()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        if (startCloud() && growHome() && startBroker() && writeReady())
            signIn();
    }

    ~World()
    {
        broker.reset();
        if (cloud)
            cloud->stop();
    }

    bool fail(std::string why)
    {
        error = std::move(why);
        return false;
    }

    fs::path dataRoot() const { return dir / "app"; }
    fs::path appLog() const { return dir / "app.log"; }
    // The end of what the app wrote on standard error, for a failure's message.
    std::string appLogTail() const
    {
        std::ifstream in(appLog(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
    }

    // As the run command starts it: the bundle's app, its security image,
    // the demo account.
    bool startCloud()
    {
        // As the run command's cloud: every connection closed after its reply.
        LocalCloudOptions options;
        CloudBrokerOptions brokerOptions;
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
        cloud = std::make_unique<LocalCloud>(options);
        if (!cloud->start())
            return fail("the local cloud did not start");
        std::ifstream in(sourceDir() / "app" / "bundle" / "t_s.bmp", std::ios::binary);
        Bytes bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto secret = CloudSecurityImage::read(bmp, CloudDemo::kAppKey);
        if (!secret || !cloud->registerApp(CloudApp { CloudDemo::kAppKey, CloudDemo::kAppSecret, CloudDemo::kBundleId, *secret }))
            return fail("the bundle's app could not be registered");
        if (!CloudDemo::seed(*cloud))
            return fail("the demo account could not be seeded");
        // As the run command leaves it: no voice-assistant tip over the tab.
        if (!CloudValueAddedCalls::offerSkillTip(*cloud, false))
            return fail("the voice tip could not be turned off");
        return true;
    }

    // The demo home with plugs up to 500 devices, and 50 groups of them.
    bool growHome()
    {
        auto lamp = cloud->store().device("demo-lamp-0001");
        if (!lamp)
            return fail("the demo lamp is missing");
        std::int64_t homeId = lamp->homeId;
        // Ids after the demo's own, so the demo devices keep their places.
        auto plugs = benchplugs::putDemoPlugs(cloud->store(), homeId, int(cloud->store().devices(homeId).size()), kDevices, "plug-");
        if (!plugs)
            return fail("a plug could not be stored");
        CloudHomeStore homes(cloud->store());
        for (int g = 0; g < kGroups; ++g) {
            Value members = Value::array();
            for (std::size_t i = std::size_t(g); i < plugs->size(); i += kGroups)
                members.append((*plugs)[i]);
            if (!homes.createGroup(Value::dict({ { "name", "Plugs " + std::to_string(g) }, { "productId", "demo.plug" },
                    { "homeId", homeId }, { "devIds", members }, { "type", 0 } })))
                return fail("a group could not be stored");
        }
        return true;
    }

    bool startBroker()
    {
        DeviceSimBroker::Options options;
        options.workDir = dir / "broker-run";
        options.configFile = cloud->brokerAccess()->configFile();
        options.port = cloud->brokerAccess()->options().port;
        broker = std::make_unique<DeviceSimBroker>(options);
        if (auto started = broker->start(); !started)
            return fail("mosquitto: " + started.error().description());
        return true;
    }

    // The cloud's ready line, as the app reads it with --cloud.
    bool writeReady()
    {
        fs::path ca = dir / "cloud-ca.pem";
        testsupport::writeFile(ca, cloud->caCertificatePem());
        Value line = Value::dict({ { "port", int(cloud->port()) }, { "apiUrl", cloud->apiUrl() },
            { "address", "127.0.0.1" }, { "caFile", ca.string() },
            { "mqttPort", int(cloud->brokerAccess()->options().port) } });
        ready = dir / "ready.json";
        testsupport::writeFile(ready, line.toJSON());
        return true;
    }

    std::vector<std::string> appArguments(std::vector<std::string> more) const
    {
        std::vector<std::string> args { appProgram().string(), "--bundle", (sourceDir() / "app" / "bundle").string(),
            "--data-root", dataRoot().string(), "--cloud", ready.string(), "--headless" };
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The guide's sign-in, by a journey; the home it ends on is cached.
    bool signIn()
    {
        fs::path journey = dir / "sign-in.json";
        testsupport::writeFile(journey, R"({"steps": [
            {"waitFor": "start_login", "timeout": 30}, {"tap": "start_login"},
            {"waitFor": "login_account", "timeout": 10}, {"tap": "login_account"}, {"type": "demo@kalvor.test"},
            {"tap": "login_pw"}, {"type": "kalvor-demo"}, {"tap": "login_login"},
            {"waitFor": ")" + kFirstTile + R"(", "timeout": 60}]})");
        ChildProcess app(appArguments({ "--drive", journey.string() }), benchchild::Output::Discard, appLog());
        auto status = app.wait();
        if (!status || *status != 0)
            return fail("the sign-in journey failed:\n" + appLogTail());
        return true;
    }

    // The home cache's folders (Documents/home) under the data root.
    std::vector<fs::path> homeArchives() const
    {
        std::vector<fs::path> found;
        std::error_code e;
        for (auto it = fs::recursive_directory_iterator(dataRoot(), e); it != fs::recursive_directory_iterator(); it.increment(e))
            if (it->is_directory() && it->path().filename() == JVHomeCacheArchive::kFolder
                && it->path().parent_path().filename() == "Documents")
                found.push_back(it->path());
        return found;
    }

    // Seconds from before the exec to the mark; negative when there was none
    // or the app did not end cleanly.
    double launch()
    {
        double started = now();
        ChildProcess app(appArguments({ "--mark-shown", kFirstTile }), benchchild::Output::Read, appLog());
        std::string line = app.line();
        double shown = now();
        auto status = app.terminate();
        if (line != "shown" || !status || *status != 0) {
            lastFailure = "read \"" + line + "\", exit " + (status ? std::to_string(*status) : "by signal " + std::to_string(app.signal));
            return -1;
        }
        return shown - started;
    }
};

// Made by the first benchmark, gone before main returns (bench/BenchMain.h).
std::unique_ptr<World>& worldHolder()
{
    static std::unique_ptr<World> held;
    return held;
}

World& world()
{
    auto& held = worldHolder();
    if (!held)
        held = std::make_unique<World>();
    return *held;
}

void launches(benchmark::State& state, bool fromCloud)
{
    World& w = world();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    // One unmeasured launch: the cache as a launch leaves it, files warm.
    if (w.launch() < 0) {
        state.SkipWithError(("a launch did not reach the home (" + w.lastFailure + "):\n" + w.appLogTail()).c_str());
        return;
    }
    if (fromCloud && w.homeArchives().empty()) {
        state.SkipWithError("no home cache found to remove");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        if (fromCloud)
            for (const auto& folder : w.homeArchives())
                fs::remove_all(folder);
        state.ResumeTiming();
        double took = w.launch();
        if (took < 0) {
            state.SkipWithError(("a launch did not reach the home (" + w.lastFailure + "):\n" + w.appLogTail()).c_str());
            return;
        }
        times.push_back(took);
        state.SetIterationTime(took);
    }
    state.counters["p50_ms"] = percentile(times, 0.5) * 1000;
    state.counters["p95_ms"] = percentile(times, 0.95) * 1000;
}

void BM_LaunchToHome_Cached(benchmark::State& state)
{
    launches(state, false);
}
void BM_LaunchToHome_FromCloud(benchmark::State& state)
{
    launches(state, true);
}

BENCHMARK(BM_LaunchToHome_Cached)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);
BENCHMARK(BM_LaunchToHome_FromCloud)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { worldHolder().reset(); });
}
