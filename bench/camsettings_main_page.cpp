// A camera's main settings page for a camera with 60 data points and every
// code the list reads: the page made as the setting manager makes it, its
// list built from the camera's record and laid out in a 375 x 667 window.
// The page's own cloud questions are asked but not waited for, as on the
// phone. The budget is 5 ms.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "bench/BenchMain.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Seeds the device cache with one camera record, then times making its settings page, pushing it
// and laying out its table. The rig is built once and keeps the window and navigation controller,
// and each pass pushes a new page and pops it again with the timer paused. The page finds its data
// only through the device id, so the record must be complete in the shared cache before the first
// push.
constexpr const char* kBenchCamera = "bench-camera";

struct CameraSettingsRig {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;

    CameraSettingsRig()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        Value dps = Value::Dictionary {};
        Value schema = Value::array();
        // The points the list reads first, then more up to 60.
        std::vector<std::string> ids { "105", "108", "192", "193", "189", "134", "139", "106", "152", "145", "165", "194",
            "195", "196", "110" };
        // The 15 ids above are filled up with 200 to 244, which makes 60. The three named points
        // added further down use 300 to 302 and so cannot collide with them.
        for (int id = 200; ids.size() < 60; ++id)
            ids.push_back(std::to_string(id));
        for (const auto& id : ids) {
            // Point 110 holds a number, while the others hold the string "1".
            dps.set(id, id == "110" ? Value(1) : Value("1"));
            schema.append(Value::dict({ { "id", std::stoi(id) }, { "code", "code_" + id }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "string" } }) } }));
        }
        // These three carry real codes in place of the made-up "code_" names, so that a lookup by
        // code can find them.
        for (const auto& [id, code] : { std::pair { 300, "ipc_wifi_switch" }, std::pair { 301, "ipc_preset_set" },
                 std::pair { 302, "device_restart" } }) {
            dps.set(std::to_string(id), "1");
            schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "string" } }) } }));
        }
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", kBenchCamera },
                                    { "name", "Hall camera" }, { "productId", "cam.p" }, { "isOnline", true },
                                    { "uiName", "commonCamera2" }, { "attribute", (1 << 13) | (1 << 28) },
                                    { "dps", dps }, { "schema", schema.toJSON() } })) },
            1);
        // The updates are drained first, so that the lookup below finds the camera; if it found
        // none, the block would be skipped without an error.
        cache->drain();
        // The record as the kit keeps it once the camera has reported them all.
        if (auto model = cache->getDeviceInfoWithDevId(kBenchCamera)) {
            model->setDps(dps);
            std::vector<JarvoSmartSchemaModel> schemas;
            for (const auto& point : schema.arrayValue()) {
                JarvoSmartSchemaModel s;
                // The id went into the schema as a number and is read back as text, the form used
                // for the keys of dps.
                s.dpId = point["id"].stringValue();
                s.code = point["code"].stringValue();
                schemas.push_back(s);
            }
            model->setSchemaArray(schemas);
        }
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        // The root controller is installed and the run loop emptied here, so the first timed push
        // does not pay for that work.
        window->setRootViewController(nav);
        NSRunLoop::runUntilIdle();
    }
};

std::unique_ptr<CameraSettingsRig>& cameraSettingsRig()
{
    static std::unique_ptr<CameraSettingsRig> rig;
    return rig;
}

void BM_MainSettingsPageBuiltAndLaidOut(benchmark::State& state)
{
    if (!cameraSettingsRig())
        cameraSettingsRig() = std::make_unique<CameraSettingsRig>();
    auto& rig = *cameraSettingsRig();
    std::size_t rows = 0;
    std::int64_t built = 0;
    for (auto _ : state) {
        auto page = std::make_shared<JarvoSmartCameraSettingViewController>();
        page->setDevId(kBenchCamera);
        rig.nav->pushViewController(page, false);
        // The page's view is laid out before its table, so the table has its final size when it
        // makes its visible cells.
        page->view()->layoutIfNeeded();
        page->tableView()->layoutIfNeeded();
        // Reset for each page, so the counter shows the rows of the last page and not a running
        // total.
        rows = 0;
        for (const auto& s : page->datas())
            rows += s->rowModels.size();
        // A page counts as built only if its model has rows and its table shows at least one cell,
        // so an empty page cannot pass as a fast one.
        built += rows > 0 && page->tableView()->visibleCells().size() > 0;
        // Popping back to the root happens off the clock and gives every pass the same stack
        // depth; without it the pages would pile up and stay alive. The idle run then clears what
        // the page left on the main queue.
        state.PauseTiming();
        rig.nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    benchDid(state, built, "pages");
}

} // namespace

// Each of the five repetitions builds 50 pages on the same rig, and only the aggregates are
// reported.
BENCHMARK(BM_MainSettingsPageBuiltAndLaidOut)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { cameraSettingsRig().reset(); });
}
