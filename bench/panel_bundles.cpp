// Panel bundles: a 2 MB, 200-file bundle fetched from the local cloud over
// HTTPS, its digests checked and unpacked into the store (goal: under
// 200 ms), and the presence check that verifies every stored file (goal:
// under 15 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/BenchCloudSdk.h"
#include "features/panel/bundles/JVPanelDownloader.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/session/JarvoUser.h"
#include "tools/cloud/CloudPanelArchive.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace fs = std::filesystem;

namespace {

// A process-wide world holds a local cloud with an account, a home, a device and a product, whose
// panel bundle is packed and hosted once. The benchmarks then time the full fetch and unpack, the
// descriptor call alone, and the check of the stored files. They share the store on disk, so a
// bundle stored by one is found by the next. The UI id and version must agree between hosting,
// fetching, storing and checking.
constexpr const char* kAppKey = "benchappkey";
constexpr const char* kSecret = "benchsecret";
constexpr const char* kBundleId = "com.kalvor.smart";
constexpr const char* kUiId = "benchpanel";

// 200 files of about 10 KiB of random bytes: about 2 MB that gzip cannot shrink.
std::vector<CloudPanelArchive::Entry> bigBundle()
{
    // The fixed seed gives the same bytes, and so the same archive content, in each run.
    std::mt19937 random(7);
    std::vector<CloudPanelArchive::Entry> entries;
    for (int i = 0; i < 200; ++i) {
        std::string content(10 * 1024, '\0');
        for (char& c : content)
            c = static_cast<char>(random());
        // File 0 is the script at the root. The others go by twenties: files 1 to 19 into part0,
        // 20 to 39 into part1, and file 199 into part9.
        std::string name = i == 0 ? "main.jsbundle" : "assets/part" + std::to_string(i / 20) + "/file" + std::to_string(i) + ".bin";
        entries.push_back(CloudPanelArchive::Entry { CloudPanelArchive::Entry::Kind::File, name, bytesFromString(content), {} });
    }
    return entries;
}

// Members are destroyed in reverse order, so the downloader and the store are released before the
// cloud stops existing.
struct PanelWorld {
    LocalCloud cloud;
    // The process id keeps two runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("jv-bench-panel-" + std::to_string(::getpid()));
    std::shared_ptr<JVPanelPersistentStore> store;
    std::shared_ptr<JVPanelDownloader> downloader = std::make_shared<JVPanelDownloader>();

    PanelWorld()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JVSLKVOperator::createKVInstance();
        // Setup failures abort the process, as no benchmark here could measure anything without
        // the cloud, the login or the hosted bundle.
        if (!cloud.start() || !cloud.registerApp(kAppKey, kSecret, kBundleId))
            std::abort();
        benchcloud::pointSdkAtCloud(cloud, kAppKey, kSecret, kBundleId);
        JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(cloud.apiHost(), true);

        CloudAccount account;
        account.uid = "bench";
        account.username = "bench@example.com";
        account.regionCode = "EU";
        auto created = cloud.createAccount(account, "password");
        auto session = cloud.openSession("bench", kAppKey);
        if (!created || !session)
            std::abort();
        JarvoUser::resetWithUserInfo(cloud.loginResult(*created, *session), 6);
        auto home = cloud.store().createHome(CloudHome { 0, "bench", "Home", "", 0, 0 });
        (void)cloud.store().putDevice(CloudDevice { "dev-bench", *home, "Bench", "p-bench", "k", true, Value::dict() });
        // The product links the device's product id, p-bench, to the UI id under which the bundle
        // is hosted just below, at the same version.
        CloudPanelCalls::putProduct(cloud, CloudPanelProduct { "p-bench", kUiId, "1.0.0", "release", "RN", Value::dict(), 1, {} });
        auto archive = CloudPanelArchive::pack(bigBundle());
        if (!archive || !CloudPanelCalls::hostBundle(cloud, kUiId, "1.0.0", "RN", false, *archive))
            std::abort();
        fs::create_directories(dir);
        store = std::make_shared<JVPanelPersistentStore>((dir / "panel").string());
        downloader->setCacheDirectory((dir / "Caches").string());
    }
    ~PanelWorld()
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One fetch, check and unpack; false when any step failed.
    bool fetchAndStore()
    {
        bool done = false, ok = false;
        downloader->downloadPanelBundleWithUIId(kUiId, "release", "RN", DispatchQueue::global(), nullptr,
            [&](const std::optional<std::string>& file, int type, const std::optional<NSError>& error) {
                // The file is tested first, so an empty optional is never dereferenced, and the
                // store is not touched after an error.
                ok = file && !error && store->storePanelWithTarFile(*file, kUiId, "RN", "1.0.0", type == 1);
                // The downloaded archive is deleted whether or not the store accepted it, so
                // repeated rounds do not pile up archives.
                if (file) {
                    std::error_code ec;
                    fs::remove(*file, ec);
                }
                // Set last, so the measured time includes the unpacking and the delete.
                done = true;
            });
        return NSRunLoop::runUntil([&] { return done; }, 60) && ok;
    }
};

PanelWorld& world()
{
    // Built on first use by whichever benchmark runs first, and kept until the process exits, so
    // setup is paid once and outside the timed loops.
    static PanelWorld shared;
    return shared;
}

void BM_PanelBundleFetchCheckUnpack(benchmark::State& state)
{
    auto& w = world();
    for (auto _ : state)
        if (!w.fetchAndStore())
            state.SkipWithError("the bundle did not arrive whole");
}
BENCHMARK(BM_PanelBundleFetchCheckUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The share of the first step: the descriptor call alone.
void BM_PanelDescriptorCall(benchmark::State& state)
{
    auto& w = world();
    // One request object serves all rounds, which keeps its construction out of the time.
    auto request = std::make_shared<JarvoSmartRequest>();
    for (auto _ : state) {
        bool done = false;
        request->requestWithApiName("s.m.ui.upgrade",
            Value::dict({ { "uiId", kUiId }, { "uiPhase", "release" }, { "uiType", "RN" } }), "2.0",
            [&](const Value&) { done = true; }, [&](const NSError&) { done = true; });
        if (!NSRunLoop::runUntil([&] { return done; }, 60))
            state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_PanelDescriptorCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanelPresenceCheckOfEveryFile(benchmark::State& state)
{
    auto& w = world();
    // A bundle left by the fetch benchmark is reused. When this benchmark runs alone, the bundle
    // is fetched here, before timing starts.
    if (!w.store->rnPanelExistWithUiId(kUiId, "1.0.0", false) && !w.fetchAndStore())
        state.SkipWithError("no stored bundle");
    for (auto _ : state)
        if (!w.store->rnPanelExistWithUiId(kUiId, "1.0.0", false))
            state.SkipWithError("the stored bundle does not verify");
}
BENCHMARK(BM_PanelPresenceCheckOfEveryFile)->Unit(benchmark::kMillisecond);

} // namespace
