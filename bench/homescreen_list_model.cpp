// The home screen's device pages for a home of 500 devices, 50 groups and
// 20 rooms, from the device kit's cache: building every page's tiles (the
// whole home and each room), the same plus drawing the first screen of
// list tiles, and what one device report costs: a switch report rebuilds
// every page, a report of a point no tile shows rebuilds nothing.

#include <benchmark/benchmark.h>

#include "bench/BenchWorkCheck.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

// Fills the home cache with one joined home and builds a JVHomeListHandler over it, once for the
// whole program. Two benchmarks call fetchLocalData themselves and read page 0; the other two pass
// a device report straight to the handler and watch the rebuild counter. All of them share the
// same handler, cache and counter, so what one leaves behind is there for the next.
constexpr std::int64_t kHomeId = 900;
constexpr int kDevices = 500, kGroups = 50, kRooms = 20;
// Six tiles of 104 points take 624 of the screen's 667 points in height.
constexpr int kFirstScreenTiles = 6;

// What the benchmarks share. The lamp is the cache's own record of dev0, the device whose reports
// are played.
struct BigHome {
    std::shared_ptr<JVSmartHouseHomeBiz> biz;
    std::shared_ptr<JVHomeListHandler> handler;
    std::shared_ptr<JarvoSmartHome> home;
    std::shared_ptr<JarvoSmartDeviceModel> lamp;
    // Raised by the handler's local data callback and never set back, so the checks below compare
    // it with the value read at their start.
    unsigned rebuilds { 0 };
};

// Builds the fixture on the first call. The steps depend on one another: the data root is set
// before the key-value store is created, the home is in the cache before its rooms, devices and
// groups, and the current home is chosen before the handler is made.
BigHome& bigHome()
{
    static BigHome big = [] {
        BigHome b;
        NSRunLoop::adoptCurrentThreadAsMain();
        ProcessInfo::processInfo()->setDataRoot("/tmp/jv-bench-homescreen");
        JVSLKVOperator::createKVInstance();
        // The data root is a fixed folder, so a sort order saved by an earlier run could still be
        // there and change the pages being measured.
        JVSLKVOperator::removeValueForKey(JVHomeListHandler::kSortTypeKey);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        auto cache = JVHomeCacheService::sharedInstance();
        auto model = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", kHomeId }, { "name", "Big home" }, { "role", 2 } }));
        model->setDealStatus(JVSmartHouseHomeBiz::kJoined);
        cache->updateHomesList({ model });
        std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms;
        for (int r = 0; r < kRooms; ++r)
            rooms.push_back(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 5000 + r }, { "name", "Room " + std::to_string(r) } })));
        cache->updateRoomList(rooms, kHomeId);
        // Point 1 is a switch and points 2 to 6 are numbers. The shortcut given to each device
        // below names only points 1, 2 and 3.
        Value schema = Value::array();
        for (int dp = 1; dp <= 6; ++dp)
            schema.append(Value::dict({ { "id", dp }, { "code", "dp" + std::to_string(dp) }, { "mode", "rw" }, { "type", "obj" },
                { "property", dp == 1 ? Value::dict({ { "type", "bool" } })
                                       : Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 1000 } }) } }));
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (int i = 0; i < kDevices; ++i)
            devices.push_back(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev" + std::to_string(i) },
                { "name", "Device " + std::to_string(i) }, { "homeId", kHomeId }, { "homeDisplayOrder", i },
                { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", true } }) } }) },
                { "schema", schema.toJSON() }, { "dps", Value::dict({ { "1", i % 2 == 0 }, { "2", 10 * i } }) },
                { "shortcut", Value::dict({ { "switchDp", "1" }, { "quickOpDps", Value::array({ 2, 3 }) } }) } })));
        cache->updateDeviceList(devices, kHomeId);
        std::vector<std::shared_ptr<JarvoSmartGroupModel>> groups;
        for (int g = 0; g < kGroups; ++g)
            groups.push_back(JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", std::to_string(7000 + g) },
                { "name", "Group " + std::to_string(g) }, { "homeId", kHomeId } })));
        cache->updateGroupList(groups, kHomeId);
        // Spreads the devices evenly, 25 to a room: dev237 goes to room 5017, since 237 % 20 = 17.
        // The ids must match those of the rooms made above.
        for (int i = 0; i < kDevices; ++i)
            cache->addRoomDeviceRelationWithDeviceId("dev" + std::to_string(i), kHomeId, 5000 + i % kRooms);
        // The cached home id is set first, so that it is in place when the new biz works out its
        // current index.
        JVSmartHouseHomeBiz::updateCacheHomeId(kHomeId);
        b.biz = std::make_shared<JVSmartHouseHomeBiz>();
        b.biz->updateCurrentIndex();
        b.handler = JVHomeListHandler::initWithHomeBiz(b.biz);
        b.handler->setLocalDataUpdate([](unsigned) { bigHome().rebuilds++; });
        // Builds the pages once here, because the two report benchmarks do not call fetchLocalData
        // themselves.
        b.handler->fetchLocalData();
        b.home = JarvoSmartHome::homeWithHomeId(kHomeId);
        b.lamp = cache->getDeviceInfoWithDevId("dev0");
        return b;
    }();
    return big;
}

// One fetchLocalData call rebuilds the pages; fetching page 0 afterwards gives a result to count
// and keeps the work from being optimised away.
void BM_BuildAllPages(benchmark::State& state)
{
    auto& big = bigHome();
    std::int64_t done = 0;
    for (auto _ : state) {
        big.handler->fetchLocalData();
        auto result = big.handler->getViewModelDelegateWithIndex(0);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    state.counters["pages"] = double(big.handler->pageCount());
    benchDid(state, done, "results");
}
BENCHMARK(BM_BuildAllPages)->Unit(benchmark::kMillisecond);

// The tiles are made once, outside the loop, so an iteration pays for rebuilding the pages,
// refilling existing tiles and drawing, but not for creating views.
void BM_BuildPagesAndDrawFirstScreen(benchmark::State& state)
{
    auto& big = bigHome();
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    std::vector<std::shared_ptr<JVHomeIndexDeviceNormalCellView>> tiles;
    for (int i = 0; i < kFirstScreenTiles; ++i) {
        // static_pointer_cast checks nothing at run time, so getComponentView must go on returning
        // a view of this class.
        auto tile = std::static_pointer_cast<JVHomeIndexDeviceNormalCellView>(JVHomeIndexDeviceNormalCellView::getComponentView());
        tile->setFrame(CGRectMake(0, 104.0 * i, 375, 104));
        screen->addSubview(tile);
        tiles.push_back(tile);
    }
    std::int64_t done = 0;
    for (auto _ : state) {
        big.handler->fetchLocalData();
        auto page = big.handler->getViewModelDelegateWithIndex(0);
        // Only rows of the normal device cell kind are asked for, as the tiles can show no other.
        // The loop below also stops at rows.size(), so a short page leaves the remaining tiles as
        // they were.
        auto rows = page->getGroupViewData("JVSHDeviceNormalCellData", "");
        for (int i = 0; i < kFirstScreenTiles && i < int(rows.size()); ++i)
            tiles[std::size_t(i)]->refreshWithData(rows[std::size_t(i)]);
        auto result = ViewRenderer::snapshot(*screen, 1);
        benchmark::DoNotOptimize(result);
        done += benchProduced(result);
    }
    benchDid(state, done, "results");
}
BENCHMARK(BM_BuildPagesAndDrawFirstScreen)->Unit(benchmark::kMillisecond);

// Calls the handler's report method directly, so neither transport nor decoding is in the figure.
// The switch value alternates false, true, false from one iteration to the next.
void BM_SwitchReportRebuilds(benchmark::State& state)
{
    auto& big = bigHome();
    bool on = false;
    unsigned before = big.rebuilds;
    for (auto _ : state) {
        big.handler->home_device_dpsUpdate(*big.home, big.lamp, Value::dict({ { "1", on } }));
        on = !on;
    }
    state.counters["rebuilds"] = double(big.rebuilds);
    benchDid(state, std::int64_t(big.rebuilds - before), "rebuilt");
}
BENCHMARK(BM_SwitchReportRebuilds)->Unit(benchmark::kMillisecond);

// Point 6 is in the schema, but neither switchDp nor quickOpDps names it. Adding it to the
// shortcut would make this benchmark fail with the error below.
void BM_UnshownPointReportIsSkipped(benchmark::State& state)
{
    auto& big = bigHome();
    unsigned before = big.rebuilds;
    for (auto _ : state)
        big.handler->home_device_dpsUpdate(*big.home, big.lamp, Value::dict({ { "6", 1 } }));
    state.counters["rebuilds"] = double(big.rebuilds - before);
    // Its work is to rebuild nothing.
    if (big.rebuilds != before)
        state.SkipWithError("a report of an unshown point rebuilt the pages");
}
BENCHMARK(BM_UnshownPointReportIsSkipped)->Unit(benchmark::kMicrosecond);

} // namespace
