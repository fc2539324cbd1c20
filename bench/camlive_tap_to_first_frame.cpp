// The live page from the tap on a camera's tile to its first picture: the
// panel factory makes the page for "commonCamera2", it is pushed, connects
// to camsim on loopback (its rendezvous, the SD stream at 640 x 360) and
// previews until the renderer has drawn its first picture. The
// camera's configuration comes as the cloud gives it, without the round
// trip. Counters: median and 95th percentile in ms (budget p50 <= 400 ms,
// p95 <= 700 ms, release).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "bench/BenchChildProcess.h"
#include "bench/BenchMain.h"
#include "bench/BenchTiming.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Starts camsim as a child process, seeds the device cache and the camera configuration to match
// it, and then opens the live page again and again, timing each opening until a picture is on
// screen. The rig with camsim and the window is shared by all passes, while the navigation
// controller, page and observer are made anew for each one. The constants below tie both sides
// together: camsim's files and the app's cached device and configuration must agree on them.
constexpr const char* kCamera = "bench-live-01";
constexpr const char* kKey = "bench-rendezvous-key";

class FirstFrame : public JarvoSmartCameraObserver {
public:
    int frames { 0 };
    void camera_didReceiveFirstFrame(JarvoSmartCamera&, const UIImagePtr&) override { ++frames; }
};

struct Rig {
    // The process id in the name keeps two runs at the same time from sharing, and then deleting,
    // one folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-camlive-" + std::to_string(::getpid()));
    std::unique_ptr<benchchild::ChildProcess> camsim;
    std::uint16_t rendezvous { 0 };
    std::shared_ptr<UIWindow> window;

    Rig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "key") << kKey << "\n";
        // The id, p2p id, password and local key written here are repeated in the cached device
        // and the fetched configuration further down; change them together.
        std::ofstream(dir / "cameras.json") << R"([{"devId":")" << kCamera << R"(","name":"Bench PTZ","kind":"ptz",)"
                                               R"("p2pType":2,"p2pId":"KVBENCH-000001","password":"pw-bench",)"
                                               R"("localKey":"0123456789abcdef","width":640,"height":360,"fps":15}])";
        camsim = std::make_unique<benchchild::ChildProcess>(std::vector<std::string> { benchchild::builtTool("camsim", "camsim"),
            "--cameras", (dir / "cameras.json").string(), "--rendezvous-key-file", (dir / "key").string() });
        // camsim reports its port as a line of JSON. The benchmark reads a port of 0 as a failed
        // start.
        rendezvous = std::uint16_t(Value::fromJSON(camsim->line()).value_or(Value())["rendezvous"].intValue());
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        Value json = devicekit::deviceJSON(kCamera, 2.2, "0123456789abcdef");
        json.set("name", "Bench PTZ");
        json.set("isOnline", true);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 1);
        // The cache's pending updates are drained before a page can ask for the camera.
        cache->drain();
        std::uint16_t port = rendezvous;
        // The port is copied into the lambda, so the fetcher held by JarvoSmartCamera does not
        // refer back to the rig. It answers at once, which keeps the cloud's delay out of the
        // measured time.
        JarvoSmartCamera::setConfigFetcher([port](const std::string& devId, const std::string&, auto done) {
            done(Value::dict({ { "id", devId }, { "p2pId", "KVBENCH-000001" }, { "password", "pw-bench" },
                { "p2pSpecifiedType", 2 }, { "vedioClarity", 2 },
                { "p2pConfig", Value::dict({ { "initStr", "127.0.0.1," + std::to_string(port) }, { "p2pKey", kKey } }) } }));
        });
        // The gesture guide shows once per install, not per tap.
        JVSLKVOperator::setNumberValue(Value(true), "jv_camera_show_guide");
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    // The fetcher and the window go while camsim still runs, and the folder goes last because it
    // holds the files camsim was started with.
    ~Rig()
    {
        JarvoSmartCamera::setConfigFetcher(nullptr);
        window.reset();
        camsim.reset();
        std::filesystem::remove_all(dir);
    }
};

std::unique_ptr<Rig>& rig()
{
    static std::unique_ptr<Rig> held;
    return held;
}

void BM_TapToFirstFrame(benchmark::State& state)
{
    if (!rig())
        rig() = std::make_unique<Rig>();
    Rig& r = *rig();
    if (r.rendezvous == 0) {
        state.SkipWithError("camsim did not start");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        auto nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        r.window->setRootViewController(nav);
        NSRunLoop::runUntilIdle();
        auto observer = std::make_shared<FirstFrame>();
        // The clock starts after the navigation controller is in place and idle, so the counters
        // cover making the page, pushing it, connecting and drawing. The library's own time per
        // iteration also includes the preparation above.
        double began = benchtiming::now();
        auto page = std::dynamic_pointer_cast<JVCameraViewController>(
            JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera2"));
        if (!page || !page->presenter()->camera()) {
            state.SkipWithError("no live page");
            break;
        }
        // The observer is added before the push, so a frame that arrives early is still counted.
        page->presenter()->camera()->addObserver(observer);
        nav->pushViewController(page, false);
        // Decoded is not yet shown: the time runs until the renderer drew it.
        auto drawn = [&] {
            if (observer->frames == 0)
                return false;
            auto video = page->presenter()->camera()->videoView();
            auto renderer = video && !video->subviews().empty()
                ? std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front())
                : nullptr;
            auto shown = renderer ? renderer->presentedImage() : nullptr;
            return shown && shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2) != 0xff000000u;
        };
        if (!NSRunLoop::runUntil(drawn, 20)) {
            state.SkipWithError("no first frame on screen");
            break;
        }
        times.push_back(benchtiming::now() - began);
        // Taking the page down is left out of the library's time; the counters have already
        // stopped their own clock.
        state.PauseTiming();
        page->presenter()->disConnect();
        page->presenter()->destoryCamera();
        r.window->setRootViewController(nullptr);
        page.reset();
        nav.reset();
        // The condition is never true, so the run loop turns for the full 0.2, letting work left
        // over from the closed page finish before the next tap.
        NSRunLoop::runUntil([] { return false; }, 0.2);
        state.ResumeTiming();
    }
    // The samples are in seconds, and the factor of 1000 gives milliseconds: 0.25 becomes 250.
    state.counters["median_ms"] = benchtiming::percentile(times, 0.5) * 1000;
    state.counters["p95_ms"] = benchtiming::percentile(times, 0.95) * 1000;
}

} // namespace

BENCHMARK(BM_TapToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { rig().reset(); });
}
