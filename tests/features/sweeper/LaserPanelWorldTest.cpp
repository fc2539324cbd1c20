#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/point/JVRCTPointMap.h"
#include "features/sweeper/vision/JVRCTVisionMap.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/support/TestSupport.h"
#include "tools/devicesim/DeviceSimRobotFloor.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSBundle.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"
#include "tests/sdk/sweeper/RobotWorldFixture.h"
#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudPictures.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "uikit/webimage/JVWebImageAppSession.h"

namespace {

// The robot's world with a panel bridge of the robot whose script records
// the laser module's events and answers, and fetches announced map files.
class LaserPanelWorld : public RobotWorldFixture {
protected:
    void SetUp() override
    {
        RobotWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string path = scriptPath();
        if (path.empty()) {
        path = (dir / "laser-panel.js").string();
        std::ofstream(path) << R"JS(
            var log = [];
            var L = NativeModules.JVRCTLaserManager;
            function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
            DeviceEventEmitter.addListener('laserMqttEventData', rec('app'));
            var bucket = null;
            new NativeEventEmitter(L).addListener('laserMqttEventData', function (notice) {
              log.push(['module', notice]);
              if (Number(notice.mapType) !== 0 || !bucket) return;
              L.getCloudFileUrl(bucket, notice.mapPath, function (url) {
                fetch(url).then(function (r) { log.push(['fetched', r.status, r.contentType, r.base64]); },
                                function (e) { log.push(['fetchError', e.code]); });
              }, rec('urlError'));
            });
            AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });
        )JS";
        }
        bridge = makeBridge(path);
        bridge->waitForIdle();
        root = ScriptRootView::make(bridge, "JVRCTApp", initialProps());
        root->setFrame(CGRect::make(0, 0, 375, 667));
        bridge->setRootView(root);
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(kRobot);
        context->setGwId(kRobot);
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        settle();
    }

    // The panel's script; empty for the recording one above.
    virtual std::string scriptPath() { return {}; }
    virtual Value initialProps() { return Value::dict(); }
    virtual std::shared_ptr<JVRCTBridge> makeBridge(const std::string& path) { return JVRCTBridge::make(path); }

    void TearDown() override
    {
        if (bridge) {
            root.reset();
            bridge->invalidate();
            settle();
        }
        RobotWorldFixture::TearDown();
    }

    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            bridge->waitForIdle();
            if (NSRunLoop::runUntilIdle() == 0 && round > 1)
                return;
        }
    }

    void run(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        settle();
    }

    Value probe(const std::string& expression)
    {
        std::string out;
        settle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        settle();
        return Value::fromJSON(out).value_or(Value());
    }

    std::vector<Value> entries(const std::string& tag)
    {
        std::vector<Value> out;
        Value log = probe("log");
        for (const auto& e : log.arrayValue())
            if (e[0].stringValue() == tag)
                out.push_back(e);
        return out;
    }

    // Settling runs the script thread dry. Done after every main-queue task
    // while the robot streams its files, it took a third of the program's
    // time, so the condition is looked at every 20 ms of the wait.
    bool waitFor(const std::function<bool()>& done)
    {
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now();
        bool met = eventually([&] {
            if (Clock::now() < next)
                return false;
            settle();
            next = Clock::now() + std::chrono::milliseconds(20);
            return done();
        });
        return met || (settle(), done());
    }

    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
};

TEST_F(LaserPanelWorld, ARobotsNoticeReachesItsPanelTwiceAndItsFileIsFetched)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    run(std::string("L.updateCloudConfig('") + kRobot + "', function (b) { bucket = b; log.push(['bucket', b]); }, rec('configError'));");
    ASSERT_TRUE(waitFor([&] { return !entries("bucket").empty() || !entries("configError").empty(); }));
    ASSERT_EQ(entries("bucket").size(), 1u) << probe("log").toJSON();
    EXPECT_EQ(entries("bucket")[0][1].stringValue(), "kalvor-robot");
    // Only the robot's own store may be fetched from.
    run("fetch('" + cloud.apiUrl() + "').then(function (r) { log.push(['wrongHost', r.status]); }, "
        "function (e) { log.push(['refused', e.code, e.domain]); });");
    ASSERT_TRUE(waitFor([&] { return !entries("refused").empty() || !entries("wrongHost").empty(); }));
    ASSERT_EQ(entries("refused").size(), 1u) << probe("log").toJSON();
    EXPECT_EQ(entries("refused")[0][1].intValue(), 1);

    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] { return !entries("fetched").empty() || !entries("fetchError").empty(); }))
        << probe("log").toJSON();
    auto app = entries("app"), module = entries("module");
    ASSERT_FALSE(app.empty());
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(app[0][1], module[0][1]) << "both roads carry the same body";
    EXPECT_EQ(app[0][1]["gwId"].stringValue(), kRobot);
    EXPECT_TRUE(app[0][1].contains("mapPath"));
    ASSERT_EQ(entries("fetched").size() >= 1, true) << probe("log").toJSON();
    auto fetched = entries("fetched")[0];
    EXPECT_EQ(fetched[1].intValue(), 200);
    auto bytes = base64Decode(fetched[3].stringValue());
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 28u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "KVLM");
}

} // namespace

namespace {

// The demo robot's own panel against the simulated robot: its live map.
class RobotLiveMapWorld : public LaserPanelWorld {
protected:
    std::string scriptPath() override
    {
        return (testsupport::sourceDir() / "tools/cloud/bundles/demorobot_1.0.0/files/ios.busi.jsbundle").string();
    }
    // Panels run on the base bundle of the app's runtime, with their own after it.
    std::shared_ptr<JVRCTBridge> makeBridge(const std::string& path) override
    {
        // The cloud's pictures load as the app loads them, none from an
        // earlier test's cache.
        JVWebImageAppSession::install();
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        // The panel's commands go through the app's device kit, to the robot.
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        auto preload = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        preload->loadBizBundleURL("file://" + path);
        return preload;
    }
    void TearDown() override
    {
        LaserPanelWorld::TearDown();
        JVRCTPreloadBridge::clearWarmBridge();
        JVRCTPanelDeviceKit::setShared(nullptr);
        NSBundle::setMainBundle(nullptr);
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
    }
    Value initialProps() override
    {
        // As the app hands it: the device's icon, on the cloud, among the robot's.
        return Value::dict({ { "devInfo", Value::dict({ { "devId", kRobot }, { "name", CloudRobotDemo::kName },
                                              { "iconUrl", CloudPictures::url(cloud, "device_robot.png") } }) } });
    }
    std::string problemText() const
    {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier("robot_problem"));
        return label ? label->text() : "";
    }
    std::shared_ptr<JVRCTLaserMap> laserMap() const
    {
        return std::dynamic_pointer_cast<JVRCTLaserMap>(root->viewWithAccessibilityIdentifier("robot_laser_map"));
    }
    // Switches the panel to the points style and waits until its cells are drawn.
    void showDrawnPointMap(std::shared_ptr<JVRCTPointMap>& points)
    {
        ASSERT_NO_FATAL_FAILURE(press("robot_style_point"));
        ASSERT_TRUE(waitFor([&] {
            points = std::dynamic_pointer_cast<JVRCTPointMap>(root->viewWithAccessibilityIdentifier("robot_point_map"));
            return points && !points->contentView()->dataLayer()->sublayers().empty()
                && points->contentView()->renderingsInFlight() == 0;
        }));
    }
    // The robot cleans until the panel's laser map shows a route.
    void startCleaningUntilTheMapHasARoute()
    {
        ASSERT_NO_FATAL_FAILURE(startRobot());
        ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
        ASSERT_TRUE(waitFor([&] {
            auto map = laserMap();
            return map && map->contentView()->mapLayer()->rendered()
                && map->contentView()->pathLayer()->pathPoints().count() > 3;
        }));
    }
    void press(const char* id)
    {
        auto control = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(control) << id;
        control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    // The panel closes and opens again with what the device list holds.
    void reopenPanel()
    {
        root.reset();
        settle();
        Value dps = JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps();
        root = ScriptRootView::make(bridge, "JVRCTApp",
            Value::dict({ { "devInfo", Value::dict({ { "devId", kRobot }, { "name", CloudRobotDemo::kName }, { "dps", dps } }) } }));
        root->setFrame(CGRect::make(0, 0, 375, 667));
        bridge->setRootView(root);
        context->setRootView(root);
        settle();
    }
};

TEST_F(RobotLiveMapWorld, ThePanelDrawsTheRobotsMapRouteAndCharger)
{
    // The robot announces its files as it cleans; wait for a map with a route.
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    auto map = laserMap();
    auto content = map->contentView();
    // 48 × 32 cells of 6 pixels, the origin in the middle, never enlarged.
    EXPECT_EQ(content->mapLayer()->mapModel()->mapSize, (CGSize { 288, 192 }));
    EXPECT_EQ(content->mapLayer()->origin(), (CGPoint { 144, 96 }));
    EXPECT_DOUBLE_EQ(content->mapLayer()->mapScale(), 1);
    // The robot stands on the route's last point; the charger where the file puts it.
    const Value& points = content->pathLayer()->pathPoints();
    Value last = points[points.count() - 1];
    EXPECT_FALSE(content->markerImage()->isHidden());
    EXPECT_EQ(content->markerImage()->center(), content->mapPointScaleWithPoint(JVRCTConvertPointFromDic(last)));
    EXPECT_FALSE(content->pileImage()->isHidden());
    // The route starts at the charger, and the cell under it is known floor.
    Value first = points[0];
    EXPECT_EQ(content->pileImage()->center(), content->mapPointScaleWithPoint(JVRCTConvertPointFromDic(first)));
    CGPoint cell = JVRCTConvertPointFromDic(first) + content->mapLayer()->mapModel()->originPoint;
    auto value = content->mapLayer()->pointMapping().at(unsigned(cell.x), unsigned(cell.y));
    ASSERT_TRUE(value);
    EXPECT_NE(*value, 0) << "the charger's cell is seen";
    EXPECT_NE(*value, 0xFF4A5568) << "and is no wall";
}

} // namespace

namespace {

TEST_F(RobotLiveMapWorld, TheHistoryListsTheRunsAndShowsARunsMapInPlaceOfTheLiveOne)
{
    // The run keeps out of a zone and a wall, which its map shows too.
    ASSERT_NO_FATAL_FAILURE(startRobot());
    const std::string kept = R"({"zones":[[30,4,35,9]],"walls":[[10,2,10,8]]})";
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", kept } })));
    // As the robot reports it took them (the app's record already holds what it sent).
    ASSERT_TRUE(waitFor([&] {
        auto record = cloud.store().device(kRobot);
        return record && record->dps["20"].stringValue() == kept;
    }));
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered() && map->contentView()->pathLayer()->pathPoints().count() > 3;
    }));
    // Docking ends the run: the robot stores its record.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    auto text = [&](const char* id) {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier(id));
        return label ? label->text() : std::string();
    };
    // The texts a row shows, one after another.
    auto rowText = [&](const char* id) {
        std::string out;
        std::function<void(const UIView&)> collect = [&](const UIView& view) {
            if (auto* label = dynamic_cast<const UILabel*>(&view))
                out += label->text() + "|";
            for (const auto& child : view.subviews())
                collect(*child);
        };
        if (auto row = root->viewWithAccessibilityIdentifier(id))
            collect(*row);
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return root->viewWithAccessibilityIdentifier("robot_history") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(press("robot_history"));
    // The robot stores its record once the run's route is stored: until
    // then the list is asked again, as a user taps "All runs" again.
    auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([&] {
        if (text("robot_history_state") == "No runs yet" && std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(300)) {
            asked = std::chrono::steady_clock::now();
            press("robot_history_all");
        }
        return text("robot_history_state") == "1 run in all";
    })) << text("robot_history_state") << " " << text("robot_history_problem");
    // The form with a time range: the run lies in the last hour, not before it.
    long long now = static_cast<long long>(clock->wallNow());
    run("var ranges = []; [[" + std::to_string(now - 3600) + ", " + std::to_string(now + 60) + "], [1, "
        + std::to_string(now - 3600) + "]].forEach(function (r) {"
          " NativeModules.JVRCTLaserManager.getSweeperHistoryDataWithTime('" + std::string(kRobot) + "', 10, 0, r[0], r[1],"
          " function (got) { ranges.push([r[0], got.totalCount, got.datas.length]); },"
          " function (e) { ranges.push([r[0], 'error', e.message]); }); });");
    ASSERT_TRUE(waitFor([&] { return probe("ranges").count() == 2; }));
    Value ranges = probe("ranges");
    for (const Value& answer : ranges.arrayValue()) {
        bool lastHour = answer[0].intValue() != 1;
        EXPECT_EQ(answer[1].intValue(), lastHour ? 1 : 0) << ranges.toJSON();
        EXPECT_EQ(answer[2].intValue(), lastHour ? 1 : 0) << ranges.toJSON();
    }
    EXPECT_FALSE(laserMap()) << "the live map gives way";
    EXPECT_NE(rowText("robot_run_0").find("Run 1"), std::string::npos) << rowText("robot_run_0");
    EXPECT_NE(rowText("robot_run_0").find(" m² in "), std::string::npos);
    // The record keeps the run's seconds, so the row need not round a
    // short run down to "0 min": a run of a minute or more in whole minutes.
    run("var told = null; NativeModules.JVRCTLaserManager.getSweeperHistoryData('" + std::string(kRobot)
        + "', 10, 0, function (got) { told = JSON.parse(got.datas[0].extend); }, function (e) { told = e.message; });");
    ASSERT_TRUE(waitFor([&] { return probe("told").isDictionary(); })) << probe("told").toJSON();
    Value told = probe("told");
    ASSERT_TRUE(told["seconds"].isNumber()) << told.toJSON();
    EXPECT_EQ(told["forbidden"].stringValue(), kept) << told.toJSON();
    std::int64_t seconds = told["seconds"].intValue();
    EXPECT_EQ(told["minutes"].intValue(), seconds / 60) << told.toJSON();
    std::string took = seconds >= 60 ? std::to_string(seconds / 60) + " min|" : std::to_string(seconds) + " s|";
    EXPECT_NE(rowText("robot_run_0").find(" m² in " + took), std::string::npos) << rowText("robot_run_0") << " " << took;
    ASSERT_NO_FATAL_FAILURE(press("robot_run_0"));
    std::shared_ptr<JVRCTLaserMap> runMap;
    ASSERT_TRUE(waitFor([&] {
        runMap = std::dynamic_pointer_cast<JVRCTLaserMap>(root->viewWithAccessibilityIdentifier("robot_history_map"));
        return runMap && runMap->contentView()->mapLayer()->rendered();
    })) << text("robot_history_problem");
    // Whole in its box, outer walls and all: the known cells, as large as fit.
    CGSize size = runMap->contentView()->mapLayer()->mapModel()->mapSize;
    EXPECT_LE(size.width, 300) << size.width << " x " << size.height;
    EXPECT_LE(size.height, 180) << size.width << " x " << size.height;
    EXPECT_GE(size.width, 200) << size.width << " x " << size.height;
    // Its route, the zone and the wall it kept out of.
    ASSERT_TRUE(waitFor([&] { return runMap->contentView()->pathLayer()->pathPoints().count() > 3; }));
    EXPECT_EQ(runMap->contentView()->zones().size(), 1u);
    EXPECT_EQ(runMap->contentView()->walls().size(), 1u);
    // The route lies on the map: its points fall inside the bitmap.
    CGPoint origin = runMap->contentView()->mapLayer()->mapModel()->originPoint;
    for (const Value& point : runMap->contentView()->pathLayer()->pathPoints().arrayValue()) {
        CGPoint p = JVRCTConvertPointFromDic(point) + origin;
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height) << p.x << "," << p.y;
    }
    EXPECT_NE(text("robot_history_rooms").find("Run 1: Hallway "), std::string::npos) << text("robot_history_rooms");
    runMap.reset();
    // Back to the live map, made anew: it is the map that edits again.
    ASSERT_NO_FATAL_FAILURE(press("robot_history_close"));
    // The panel makes the live map on its next timer turn.
    settle();
    clock->advance(0.05);
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered();
    }));
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_history_map"));
    EXPECT_TRUE(laserMap()->contentView()->mainMap());
}

// Room names: a typed map whose records are the robot's rooms; the room
// chosen by name is marked on it through the type-map module.
TEST_F(RobotLiveMapWorld, RoomNamesLieOnTheirRoomsAndTheChosenOneIsMarked)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    ASSERT_NO_FATAL_FAILURE(press("robot_names"));
    auto content = laserMap()->contentView();
    auto room = [&](const char* id) { return std::dynamic_pointer_cast<JVRCTSweeperCropView>(content->areaViewWithId(id)); };
    ASSERT_TRUE(waitFor([&] { return room("room-1") && room("room-2") && room("room-3"); }));
    EXPECT_TRUE(JVRCTSweeperMapStateManager::sharedManager().hasTypeMap());
    struct Name {
        const char* id;
        const char* name;
    };
    for (Name n : { Name { "room-1", "Hallway" }, Name { "room-2", "Kitchen" }, Name { "room-3", "Living room" } }) {
        ASSERT_TRUE(room(n.id)->contentLabel()) << n.id;
        EXPECT_EQ(room(n.id)->contentLabel()->text(), n.name);
        EXPECT_FALSE(room(n.id)->selectView()) << n.id;
    }
    // The hallway's zone covers the robot's charger, which lies in it.
    CGRect hallway = room("room-1")->frame();
    EXPECT_TRUE(hallway.contains(content->pileImage()->center())) << "the room's zone lies over its cells";
    ASSERT_NO_FATAL_FAILURE(press("robot_room_1"));
    ASSERT_TRUE(waitFor([&] { return room("room-2") && room("room-2")->selectView(); }));
    EXPECT_FALSE(room("room-1")->selectView());
    EXPECT_EQ(room("room-2")->contentLabel()->text(), "Kitchen") << "marking keeps the name";
    // A tap on a room on the map chooses it as its tile does; a second one unchooses it.
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    auto tapRoom = [&](const char* id) {
        auto zone = room(id);
        ASSERT_TRUE(zone) << id;
        ASSERT_TRUE(UITestDriver::tapAtPoint(content->convertPoint_toView(zone->center(), nullptr)));
        // A single tap counts once no second one can follow.
        clock->advance(0.5);
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(tapRoom("room-3"));
    ASSERT_TRUE(waitFor([&] { return room("room-3") && room("room-3")->selectView(); }));
    EXPECT_TRUE(room("room-2")->selectView());
    auto cleanButton = [&] {
        auto button = root->viewWithAccessibilityIdentifier("robot_clean_rooms");
        auto label = button ? button->subviews().empty() ? nullptr : std::dynamic_pointer_cast<UILabel>(button->subviews()[0]) : nullptr;
        return label ? label->text() : std::string();
    };
    EXPECT_EQ(cleanButton(), "Clean 2 rooms");
    ASSERT_NO_FATAL_FAILURE(tapRoom("room-2"));
    ASSERT_TRUE(waitFor([&] { return room("room-2") && !room("room-2")->selectView(); }));
    EXPECT_EQ(cleanButton(), "Clean Living room");
    // "Clean" sends the room picked on the map, which the robot cleans.
    ASSERT_TRUE(waitFor([&] {
        std::string status = JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps()["5"].stringValue();
        return status == "charging" || status == "standby";
    }));
    context->eventDispatcher("dpDataChange", JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps());
    settle();
    ASSERT_NO_FATAL_FAILURE(press("robot_clean_rooms"));
    ASSERT_TRUE(waitFor([&] {
        auto dps = JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps();
        return dps["21"].stringValue() == R"(["Living room"])" && dps["5"].stringValue() == "cleaning";
    })) << JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps().toJSON();
    root->removeFromSuperview();
    ASSERT_NO_FATAL_FAILURE(press("robot_names"));
    ASSERT_TRUE(waitFor([&] { return !room("room-1") && !room("room-2") && !room("room-3"); }));
    EXPECT_FALSE(JVRCTSweeperMapStateManager::sharedManager().hasTypeMap());
}

TEST_F(RobotLiveMapWorld, ASavedNoGoZoneIsNamedOnTheNamedMapAndTheRobotKeepsTheName)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    auto robotDps = [&] { return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps(); };
    const std::string zones = R"({"zones":[[30,4,35,9]],"walls":[]})";
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", zones } })));
    ASSERT_TRUE(waitFor([&] { return robotDps()["20"].stringValue() == zones; })) << robotDps().toJSON();
    context->eventDispatcher("dpDataChange", robotDps());
    settle();
    ASSERT_NO_FATAL_FAILURE(press("robot_names"));
    auto content = laserMap()->contentView();
    auto zone = [&] { return std::dynamic_pointer_cast<JVRCTSweeperCropView>(content->areaViewWithId("nogo-0")); };
    auto label = [&] { return zone() && zone()->contentLabel() ? zone()->contentLabel()->text() : std::string(); };
    ASSERT_TRUE(waitFor([&] { return label() == "No-go zone 1"; })) << label();
    // The saved zone shows once, as the named record, not again from the panel's list.
    auto noGoZones = [&] {
        return std::count_if(content->zones().begin(), content->zones().end(),
            [](const auto& z) { return z->type() == JVRCTSweeperAreaInfo::VirtualArea && !z->isHidden(); });
    };
    EXPECT_EQ(noGoZones(), 1);
    // A tap on it offers names; one picked shows on the map at once and goes to the robot.
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    ASSERT_TRUE(UITestDriver::tapAtPoint(content->convertPoint_toView(zone()->center(), nullptr)));
    clock->advance(0.5);
    settle();
    ASSERT_TRUE(waitFor([&] { return root->viewWithAccessibilityIdentifier("robot_zone_name_0") != nullptr; }));
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_room_0")) << "the names stand in for the room tiles";
    ASSERT_NO_FATAL_FAILURE(press("robot_zone_name_0"));
    settle();
    EXPECT_EQ(label(), "Rug");
    Value kept;
    ASSERT_TRUE(waitFor([&] {
        kept = Value::fromJSON(robotDps()["20"].stringValue()).value_or(Value());
        return kept["names"].count() == 1;
    })) << robotDps().toJSON();
    EXPECT_EQ(kept["names"][0].stringValue(), "Rug");
    EXPECT_EQ(kept["zones"].toJSON(), "[[30,4,35,9]]") << "the zone keeps its cells";
    context->eventDispatcher("dpDataChange", robotDps());
    settle();
    auto noticeLabel = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier("robot_notice"));
    ASSERT_TRUE(noticeLabel);
    EXPECT_EQ(noticeLabel->text(), "The no-go zone is named Rug");
    // Names off and on again: the map draws the name the robot keeps.
    ASSERT_NO_FATAL_FAILURE(press("robot_names"));
    ASSERT_TRUE(waitFor([&] { return !zone(); }));
    ASSERT_NO_FATAL_FAILURE(press("robot_names"));
    ASSERT_TRUE(waitFor([&] { return label() == "Rug"; })) << label();
    root->removeFromSuperview();
}

// Early in a slow run the robot knows a corner of the floor only: the map
// shows that corner, centred in its box and as large as fits, with known
// floor at each of its edges, the robot and its charger on it.
TEST_F(RobotLiveMapWorld, TheKnownFloorSitsCentredInTheMapsBoxAndFillsIt)
{
    ASSERT_NO_FATAL_FAILURE(startRobot({}, 1));
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered()
            && map->contentView()->pathLayer()->pathPoints().count() > 1;
    })) << problemText();
    settle();
    auto map = laserMap();
    auto content = map->contentView();
    CGSize box = map->bounds().size;
    ASSERT_EQ(box, (CGSize { 300, 220 }));
    CGSize size = content->mapLayer()->mapModel()->mapSize;
    // The bitmap in the map view's own visible box.
    CGRect bitmap = content->convertRect_toView(content->mapLayer()->frame(), map.get());
    bitmap.origin = bitmap.origin - map->contentOffset();
    EXPECT_NEAR(bitmap.origin.x + bitmap.size.width / 2, box.width / 2, 1) << "centred across";
    EXPECT_NEAR(bitmap.origin.y + bitmap.size.height / 2, box.height / 2, 1) << "centred down";
    EXPECT_LE(bitmap.size.width, box.width);
    EXPECT_LE(bitmap.size.height, box.height);
    // The floor's 48 × 32 cells would be 288 × 192 pixels; the known part
    // is drawn larger, each cell as many whole pixels as fit: one more
    // would take one side past the box.
    double cell = 0.1 / content->rnAttribute().factorInfo["factor"].doubleValue();
    EXPECT_GT(cell, 6) << "a corner of the floor is drawn larger than the whole";
    double across = size.width / cell, down = size.height / cell;
    EXPECT_TRUE((cell + 1) * across > box.width || (cell + 1) * down > box.height)
        << across << " x " << down << " cells at " << cell;
    // Known floor or wall lies one cell in from every edge (the bounds keep a
    // cell of margin).
    const auto& pixels = content->mapLayer()->pointMapping();
    auto knownAlong = [&](bool column, unsigned at) {
        unsigned n = unsigned(column ? size.height : size.width);
        for (unsigned i = 0; i < n; ++i) {
            auto v = column ? pixels.at(at, i) : pixels.at(i, at);
            if (v && *v != 0)
                return true;
        }
        return false;
    };
    unsigned in = unsigned(cell * 1.5);
    EXPECT_TRUE(knownAlong(true, in)) << "left";
    EXPECT_TRUE(knownAlong(true, unsigned(size.width) - 1 - in)) << "right";
    EXPECT_TRUE(knownAlong(false, in)) << "top";
    EXPECT_TRUE(knownAlong(false, unsigned(size.height) - 1 - in)) << "bottom";
    // The robot and its charger stand on the map.
    for (auto mark : { content->markerImage(), content->pileImage() }) {
        CGPoint at = content->convertPoint_toView(mark->center(), map.get()) - map->contentOffset();
        EXPECT_TRUE(bitmap.contains(at)) << at.x << "," << at.y;
    }
    // The points style shows the same cells as large, centred to a cell.
    std::shared_ptr<JVRCTPointMap> points;
    ASSERT_NO_FATAL_FAILURE(showDrawnPointMap(points));
    auto drawn = points->contentView();
    double pitch = points->convertMapPoint(1, 0) - points->convertMapPoint(0, 0);
    EXPECT_GT(pitch, 6);
    EXPECT_NEAR((drawn->minX() + drawn->maxX() + 1) * pitch / 2, box.width / 2, pitch);
    EXPECT_NEAR((drawn->minY() + drawn->maxY() + 1) * pitch / 2, box.height / 2, pitch);
    // And the vision style opens on them, as large, the charger in view.
    ASSERT_NO_FATAL_FAILURE(press("robot_style_vision"));
    std::shared_ptr<JVRCTVisionMap> vision;
    ASSERT_TRUE(waitFor([&] {
        vision = std::dynamic_pointer_cast<JVRCTVisionMap>(root->viewWithAccessibilityIdentifier("robot_vision_map"));
        return vision && vision->contentView()->globalLayer()->didRendered();
    }));
    settle();
    auto seen = vision->contentView();
    EXPECT_GT(seen->mapPointScaleWithPoint({ 1, 0 }).x - seen->mapPointScaleWithPoint({ 0, 0 }).x, 6);
    CGPoint pile = seen->convertPoint_toView(seen->pileImage()->center(), vision.get()) - vision->contentOffset();
    EXPECT_TRUE((CGRect { 0, 0, 300, 220 }).contains(pile)) << pile.x << "," << pile.y;
}

// A voice pack ordered from the panel: the robot loads it from its store
// and the panel follows its reports, to the end or to the failure. Each
// pack's button tells its state, and a panel opened again learns the pack
// in use from the cloud's record of the robot's last load.
TEST_F(RobotLiveMapWorld, AVoicePackLoadsOnTheRobotAsThePanelFollows)
{
    struct Case {
        std::vector<std::string> faults;
        int pack; // the pack ordered: 0 "Calm voice", 1 "Bright voice"
        const char* loading;
        const char* last;
        const char* button; // the ordered pack's button once the robot is done
        const char* other; // the other pack's button then
    };
    // The second load fails, and the robot keeps the pack the first gave it.
    for (const Case& c :
        { Case { {}, 0, "Loading Calm voice: 25 %", "Calm voice is loaded on the robot", "In use", "Load" },
            Case { { "voice-fail" }, 1, "Loading Bright voice: 25 %", "Bright voice could not be loaded", "Try again",
                "In use" } }) {
        SCOPED_TRACE(c.last);
        robot.reset();
        ASSERT_NO_FATAL_FAILURE(startRobot(c.faults));
        auto text = [&](const std::string& id) {
            auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier(id));
            return label ? label->text() : std::string();
        };
        std::string ordered = "robot_voice_button_" + std::to_string(c.pack);
        std::string other = "robot_voice_button_" + std::to_string(1 - c.pack);
        ASSERT_NO_FATAL_FAILURE(press("robot_voice"));
        ASSERT_TRUE(waitFor([&] { return root->viewWithAccessibilityIdentifier("robot_voice_load_1") != nullptr; }))
            << text("robot_voice_problem");
        settle();
        EXPECT_EQ(text(ordered), "Load");
        ASSERT_NO_FATAL_FAILURE(press(("robot_voice_load_" + std::to_string(c.pack)).c_str()));
        std::vector<std::string> seen, buttons;
        // While the state line shows, nothing below it moves: a button's
        // longer text does not rewrap its pack's description.
        std::set<double> doneTops;
        std::set<std::string> cutTexts;
        std::set<double> textWidths;
        bool buttonFits = true;
        ASSERT_TRUE(waitFor([&] {
            std::string now = text("robot_voice_state"), button = text(ordered);
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
            if (buttons.empty() || buttons.back() != button)
                buttons.push_back(button);
            if (auto done = root->viewWithAccessibilityIdentifier("robot_voice_close"); done && !now.empty())
                doneTops.insert(std::round(done->convertRect_toView(done->bounds(), root.get()).origin.y * 2) / 2);
            if (auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier(ordered)))
                buttonFits = buttonFits && label->intrinsicContentSize().width <= label->frame().size.width + 0.01;
            std::function<void(UIView&)> everyText = [&](UIView& v) {
                if (auto* label = dynamic_cast<UILabel*>(&v); label && !label->text().empty()
                    && label->accessibilityIdentifier() != ordered) {
                    const CGRect tall { CGPoint {}, CGSize { label->frame().size.width, 1000 } };
                    if (label->textRectForBounds(tall, 0).size.height > label->frame().size.height + 0.5)
                        cutTexts.insert(label->text());
                    textWidths.insert(std::round(label->frame().size.width * 2) / 2);
                }
                for (const auto& sub : v.subviews())
                    everyText(*sub);
            };
            if (auto row = root->viewWithAccessibilityIdentifier("robot_voice_pack_" + std::to_string(c.pack)))
                everyText(*row);
            return now == c.last;
        })) << text("robot_voice_state") << " " << text("robot_voice_problem");
        EXPECT_EQ(doneTops.size(), 1u) << "\"Done\" moved";
        EXPECT_TRUE(buttonFits) << "a button's text was cut";
        EXPECT_TRUE(cutTexts.empty()) << "cut: " << (cutTexts.empty() ? "" : *cutTexts.begin());
        EXPECT_LE(textWidths.size(), 2u) << "the pack's name and description keep their width whatever its button says";
        EXPECT_NE(std::find(seen.begin(), seen.end(), c.loading), seen.end()) << "the share loaded shows on the way";
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Loading 25 %"), buttons.end())
            << "the pack's own button shows the share too";
        settle();
        EXPECT_EQ(text(ordered), c.button);
        EXPECT_EQ(text(other), c.other);
        ASSERT_NO_FATAL_FAILURE(press("robot_voice_close"));
        settle();
        EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_voice_load_0"));
        // A panel opened anew knows only what the cloud kept of the load.
        root.reset();
        settle();
        root = ScriptRootView::make(bridge, "JVRCTApp",
            Value::dict({ { "devInfo", Value::dict({ { "devId", kRobot }, { "name", CloudRobotDemo::kName } }) } }));
        root->setFrame(CGRect::make(0, 0, 375, 667));
        bridge->setRootView(root);
        context->setRootView(root);
        settle();
        ASSERT_NO_FATAL_FAILURE(press("robot_voice"));
        ASSERT_TRUE(waitFor([&] { return text(ordered) == c.button; }))
            << text(ordered) << " " << text("robot_voice_problem");
        ASSERT_NO_FATAL_FAILURE(press("robot_voice_close"));
        settle();
    }
}

// The vision style's "Save picture": the map's walls and cleaned floor
// drawn from the layers' cells into one picture in the photo library.
TEST_F(RobotLiveMapWorld, TheVisionMapsPictureIsSavedToPhotos)
{
    testsupport::TempDir pictures;
    PHPhotoLibrary::setPicturesDirectory(pictures.path());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    ASSERT_NO_FATAL_FAILURE(press("robot_style_vision"));
    std::shared_ptr<JVRCTVisionMap> vision;
    ASSERT_TRUE(waitFor([&] {
        vision = std::dynamic_pointer_cast<JVRCTVisionMap>(root->viewWithAccessibilityIdentifier("robot_vision_map"));
        return vision && vision->contentView()->globalLayer()->didRendered();
    }));
    ASSERT_NO_FATAL_FAILURE(press("robot_vision_picture"));
    auto notice = [&] {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier("robot_notice"));
        return label ? label->text() : std::string();
    };
    ASSERT_TRUE(waitFor([&] { return notice() == "Map picture saved to Photos"; })) << problemText();
    auto files = PHPhotoLibrary::pictureFiles();
    ASSERT_EQ(files.size(), 1u);
    auto picture = UIImage::imageWithContentsOfFile(files[0].string());
    ASSERT_TRUE(picture);
    CGSize layer = vision->contentView()->globalLayer()->bounds().size;
    EXPECT_GT(picture->size().width, 0);
    EXPECT_NEAR(picture->size().width / picture->size().height, layer.width / layer.height, 0.05);
    // Without access to the photos nothing is written, and the panel says so.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
    ASSERT_NO_FATAL_FAILURE(press("robot_vision_picture"));
    ASSERT_TRUE(waitFor([&] { return problemText() == "no access to the photos"; })) << problemText();
    EXPECT_EQ(PHPhotoLibrary::pictureFiles().size(), 1u);
    PHPhotoLibrary::setPicturesDirectory({});
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
}

TEST_F(RobotLiveMapWorld, ANoGoZoneSavedOnTheMapKeepsTheNextRunOut)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered();
    }));
    ASSERT_NO_FATAL_FAILURE(press("robot_zone"));
    settle();
    auto content = laserMap()->contentView();
    ASSERT_TRUE(waitFor([&] { return content->zones().size() == 1; }));
    // 120 screen points at zoom 1 are 20 cells of 100 mm.
    ASSERT_TRUE(content->zones()[0]->factorLabel());
    EXPECT_EQ(content->zones()[0]->factorLabel()->text(), "2.0m x 2.0m");
    // The cells of the zone: each edge goes to the nearest cell border, so
    // 120 points stay 20 cells.
    auto corners = content->zones()[0]->corners();
    CGPoint a = content->mapPointReScaleWithPoint(corners[0]), b = content->mapPointReScaleWithPoint(corners[2]);
    DeviceSimRobotFloor::Cells zone { int(std::lround(a.x / 6)), int(std::lround(a.y / 6)), int(std::lround(b.x / 6)) - 1,
        int(std::lround(b.y / 6)) - 1 };
    ASSERT_EQ(zone.x1 - zone.x0 + 1, 20);
    ASSERT_EQ(zone.y1 - zone.y0 + 1, 20);
    ASSERT_NO_FATAL_FAILURE(press("robot_save"));
    settle();
    // The robot takes the point and says so.
    ASSERT_TRUE(waitFor([&] {
        auto device = JarvoSmartDevice::deviceWithDeviceId(kRobot);
        return device && device->deviceModel() && device->deviceModel()->dps()["20"].isString();
    })) << problemText() << " " << JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps().toJSON();
    Value saved = Value::fromJSON(JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps()["20"].stringValue())
                      .value_or(Value());
    ASSERT_EQ(saved["zones"].count(), 1u) << saved.toJSON();
    std::string drawnCells = Value::array({ zone.x0, zone.y0, zone.x1, zone.y1 }).toJSON();
    EXPECT_EQ(saved["zones"][0].toJSON(), drawnCells);
    // Once the report reaches the panel it says what the robot took.
    auto notice = [&] {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier("robot_notice"));
        return label ? label->text() : "";
    };
    EXPECT_EQ(notice(), "");
    context->eventDispatcher("dpDataChange", JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps());
    settle();
    EXPECT_EQ(notice(), "Saved: 1 no-go zone, 0 virtual walls");
    // Read back, edited again and saved untouched, it keeps its size.
    ASSERT_NO_FATAL_FAILURE(press("robot_zone"));
    settle();
    ASSERT_TRUE(waitFor([&] { return content->zones().size() == 2; }));
    auto restored = content->zones()[0]->areaId().empty() ? content->zones()[1] : content->zones()[0];
    ASSERT_TRUE(restored->factorLabel());
    EXPECT_EQ(restored->factorLabel()->text(), "2.0m x 2.0m");
    ASSERT_NO_FATAL_FAILURE(press("robot_save"));
    ASSERT_TRUE(waitFor([&] {
        saved = Value::fromJSON(JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps()["20"].stringValue())
                    .value_or(Value());
        return saved["zones"].count() == 2;
    })) << saved.toJSON();
    EXPECT_EQ(saved["zones"][0].toJSON(), drawnCells) << "the second save grew it";
    // Back to the dock, then a new run: its route, as the panel draws it,
    // stays out of the zone.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    auto status = [&] { return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel()->dps()["5"].stringValue(); };
    ASSERT_TRUE(waitFor([&] { return status() == "charging" || status() == "standby"; })) << status();
    std::size_t before = content->pathLayer()->pathPoints().count();
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    bool restarted = false;
    ASSERT_TRUE(waitFor([&] {
        std::size_t now = content->pathLayer()->pathPoints().count();
        restarted = restarted || now < before;
        return restarted && now > 60;
    }));
    // Without the zone the same stretch of the run would have entered it.
    DeviceSimRobotFloor free(7);
    free.startRun();
    for (std::size_t i = 1; i < content->pathLayer()->pathPoints().count(); ++i)
        free.step();
    ASSERT_TRUE(std::any_of(free.route().begin(), free.route().end(), [&](const auto& p) {
        return p.x >= zone.x0 && p.x <= zone.x1 && p.y >= zone.y0 && p.y <= zone.y1;
    })) << "the zone lies where the robot would not have gone anyway";
    CGPoint origin = content->mapLayer()->mapModel()->originPoint;
    for (const Value& point : content->pathLayer()->pathPoints().arrayValue()) {
        CGPoint p = JVRCTConvertPointFromDic(point) + origin;
        int x = int(std::floor(p.x / 6)), y = int(std::floor(p.y / 6));
        EXPECT_FALSE(x >= zone.x0 && x <= zone.x1 && y >= zone.y0 && y <= zone.y1) << x << "," << y;
    }
}

// A zone dragged so its edges lie inside cells is saved on the cell
// borders nearest them: its size in cells as drawn, each edge rounded.
TEST_F(RobotLiveMapWorld, AZoneDraggedBetweenCellBordersIsSavedOnTheNearestOnes)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    auto device = [&] { return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel(); };
    // The whole run, so the map shows the whole floor at its fixed size.
    ASSERT_TRUE(waitFor([&] {
        std::string status = device()->dps()["5"].stringValue();
        return device()->dps()["1"].isBool() && !device()->dps()["1"].boolValue()
            && (status == "charging" || status == "standby" || status == "docking");
    })) << device()->dps().toJSON();
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered();
    }));
    // Touches reach only views in a window.
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    ASSERT_NO_FATAL_FAILURE(press("robot_zone"));
    auto content = laserMap()->contentView();
    ASSERT_TRUE(waitFor([&] { return content->zones().size() == 1; }));
    auto zone = content->zones()[0];
    // A cell is `cell` content points: 100 mm, 6 pixels of the floor.
    double cell = content->mapPointScaleWithPoint({ 6, 0 }).x - content->mapPointScaleWithPoint({ 0, 0 }).x;
    ASSERT_GT(cell, 1);
    auto onScreen = [&](CGPoint p) { return content->convertPoint_toView(p, nullptr); };
    // About three cells towards the map's middle (the zone keeps within
    // the map), so its left edge lies a third of a cell past a border and
    // its top edge two thirds.
    CGPoint middle = onScreen({ content->bounds().size.width / 2, content->bounds().size.height / 2 });
    CGPoint from = onScreen(zone->center());
    CGPoint start = content->mapPointReScaleWithPoint(zone->corners()[0]);
    auto shift = [&](double edge, double towards, double part) {
        double cells = edge / 6;
        return (std::floor(cells) + (towards < 0 ? -3 : 3) + part - cells) * cell;
    };
    double dx = shift(start.x, middle.x - from.x, 1.0 / 3), dy = shift(start.y, middle.y - from.y, 2.0 / 3);
    CGPoint before = zone->center();
    ASSERT_TRUE(UITestDriver::drag(from, { from.x + dx, from.y + dy }, 10, 0.3));
    settle();
    ASSERT_NEAR(zone->center().x - before.x, dx, 1e-6) << "the drag moved the zone by its whole length";
    ASSERT_NEAR(zone->center().y - before.y, dy, 1e-6);
    auto corners = zone->corners();
    CGPoint a = content->mapPointReScaleWithPoint(corners[0]), b = content->mapPointReScaleWithPoint(corners[2]);
    // Both edges of each side lie inside a cell now.
    for (double edge : { a.x, a.y, b.x, b.y }) {
        double inCell = edge / 6 - std::floor(edge / 6);
        EXPECT_GT(std::min(inCell, 1 - inCell), 0.2) << edge;
    }
    ASSERT_NO_FATAL_FAILURE(press("robot_save"));
    Value saved;
    ASSERT_TRUE(waitFor([&] {
        saved = Value::fromJSON(device()->dps()["20"].stringValue()).value_or(Value());
        return saved["zones"].count() == 1;
    })) << device()->dps()["20"].toJSON() << " " << problemText();
    Value nearest = Value::array({ std::lround(a.x / 6), std::lround(a.y / 6), std::lround(b.x / 6) - 1, std::lround(b.y / 6) - 1 });
    EXPECT_EQ(saved["zones"][0].toJSON(), nearest.toJSON());
    EXPECT_EQ(saved["zones"][0][2].intValue() - saved["zones"][0][0].intValue() + 1, 20) << "as wide as drawn";
    EXPECT_EQ(saved["zones"][0][3].intValue() - saved["zones"][0][1].intValue() + 1, 20) << "as tall as drawn";
    root->removeFromSuperview();
}

} // namespace

namespace {

TEST_F(RobotLiveMapWorld, ThePointsStyleShowsTheSameCellsWithRobotAndCharger)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    auto laser = laserMap()->contentView();
    std::shared_ptr<JVRCTPointMap> points;
    ASSERT_NO_FATAL_FAILURE(showDrawnPointMap(points));
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_laser_map")) << "one style at a time";
    auto content = points->contentView();
    // The known cells at the laser map's pitch, within the 300 × 220 box
    // and centred in it to the nearest cell.
    double pitch = points->convertMapPoint(1, 0) - points->convertMapPoint(0, 0);
    double cell = 0.1 / laser->rnAttribute().factorInfo["factor"].doubleValue();
    EXPECT_DOUBLE_EQ(pitch, cell);
    EXPECT_GE(content->minX(), 0);
    EXPECT_GE(content->minY(), 0);
    EXPECT_LE((content->maxX() + 1) * pitch, 300);
    EXPECT_LE((content->maxY() + 1) * pitch, 220);
    EXPECT_NEAR((content->minX() + content->maxX() + 1) * pitch / 2, 150, pitch);
    EXPECT_NEAR((content->minY() + content->maxY() + 1) * pitch / 2, 110, pitch);
    EXPECT_GT(content->borderSegments(), 0u) << "the outline is drawn";
    // The charger stands on a cell's middle among them.
    EXPECT_FALSE(content->pileImage()->isHidden());
    CGPoint pile = content->pileImage()->center();
    double column = (pile.x - points->convertMapPoint(0, 300)) / pitch, row = (pile.y - points->convertMapPoint(0, 220)) / pitch;
    EXPECT_DOUBLE_EQ(column, std::round(column));
    EXPECT_DOUBLE_EQ(row, std::round(row));
    EXPECT_GE(column, content->minX());
    EXPECT_LE(column, content->maxX());
    EXPECT_FALSE(content->markerImage()->isHidden());
    // The charger's cell is known floor on the screen too: neither wall nor nothing.
    content->pileImage()->setHidden(true);
    content->markerImage()->setHidden(true);
    auto image = ViewRenderer::snapshot(*points, 1);
    ASSERT_TRUE(image);
    CGPoint at = content->convertPoint_toView(content->pileImage()->center(), points.get()) - points->contentOffset();
    std::uint32_t pixel = image->pixelAt(int(at.x), int(at.y));
    EXPECT_TRUE(pixel == 0xFFE2E8F0u || pixel == 0xFFBEE3F8u) << std::hex << pixel;
    ASSERT_NO_FATAL_FAILURE(press("robot_style_laser"));
    ASSERT_TRUE(waitFor([&] { return laserMap() != nullptr; }));
}

} // namespace

#include "features/sweeper/vision/JVRCTVisionMap.h"

namespace {

TEST_F(RobotLiveMapWorld, TheVisionStyleDrawsTheRouteAndPutsTheRobotAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    ASSERT_NO_FATAL_FAILURE(press("robot_style_vision"));
    std::shared_ptr<JVRCTVisionMap> vision;
    ASSERT_TRUE(waitFor([&] {
        vision = std::dynamic_pointer_cast<JVRCTVisionMap>(root->viewWithAccessibilityIdentifier("robot_vision_map"));
        return vision && vision->contentView()->historyLayer()->didRendered()
            && vision->contentView()->pathLayer()->path() && !vision->contentView()->pathLayer()->path()->isEmpty();
    }));
    auto content = vision->contentView();
    EXPECT_GT(content->historyLayer()->segments(), 4u) << "the known floor is outlined";
    // The route as the path layer holds it ends where the robot stands.
    const Value& route = content->pathLayer()->rn_pointData();
    ASSERT_GT(route.count(), 1u);
    Value last = route[route.count() - 1];
    EXPECT_FALSE(content->markerImage()->isHidden());
    EXPECT_EQ(content->markerImage()->center(), content->mapPointScaleWithPoint(JVRCTConvertPointFromDic(last)));
    EXPECT_FALSE(content->pileImage()->isHidden());
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_laser_map"));
    // The robot and the charger show as the cloud's pictures, not as marks of no size.
    ASSERT_TRUE(waitFor([&] {
        return content->markerImage()->imageView()->image() && content->pileImage()->imageView()->image();
    }));
    EXPECT_GT(content->markerImage()->bounds().size.width, 10);
    // The whole known floor shows in the view: every cell the map was
    // given lies inside what the scroll view shows.
    ASSERT_TRUE(waitFor([&] { return !vision->isZooming() && !vision->isDecelerating(); }));
    NSRunLoop::runUntilIdle();
    double zoom = vision->zoomScale();
    CGRect shown = CGRect::make(vision->contentOffset().x / zoom, vision->contentOffset().y / zoom,
        vision->bounds().size.width / zoom, vision->bounds().size.height / zoom);
    const Value& cells = content->historyLayer()->rn_pointData();
    ASSERT_GT(cells.count(), 10u);
    std::size_t outside = 0;
    for (const auto& cell : cells.arrayValue()) {
        CGPoint at = content->mapPointScaleWithPoint(JVRCTConvertPointFromDic(cell));
        outside += shown.contains(at) ? 0 : 1;
    }
    EXPECT_EQ(outside, 0u) << "of " << cells.count() << " cells, shown " << shown.origin.x << "," << shown.origin.y << " "
                           << shown.size.width << "x" << shown.size.height;
}

} // namespace

namespace {

// A map the robot announces while the panel still waits for the store's
// credentials is fetched once they come: the wait is no problem to show.
TEST_F(RobotLiveMapWorld, AMapAnnouncedBeforeTheStoresCredentialsIsLoadedOnceTheyCome)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    run("var heardMaps = 0; DeviceEventEmitter.addListener('laserMqttEventData', "
        "function (n) { if (Number(n.mapType) === 0) heardMaps++; });");
    cloud.injectFault(CloudFault::make(JVSweeperDeviceService::kStorageConfigApi, CloudFault::Kind::Hold));
    ASSERT_NO_FATAL_FAILURE(reopenPanel());
    ASSERT_TRUE(waitFor([&] { return cloud.heldCount() == 1; }));
    // The robot cleans and announces its map as it goes.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] { return probe("heardMaps").intValue() >= 1; }));
    EXPECT_FALSE(laserMap() && laserMap()->contentView()->mapLayer()->rendered()) << "no map without the credentials";
    EXPECT_TRUE(problemText().empty()) << problemText();
    cloud.clearFaults();
    cloud.releaseHeld();
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered() && map->contentView()->pathLayer()->pathPoints().count() > 3;
    })) << problemText();
    EXPECT_TRUE(problemText().empty()) << problemText();
}

TEST_F(RobotLiveMapWorld, AReopenedPanelLoadsTheLastMapAndDrawsTheSavedZonesAndWalls)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    // What an earlier visit saved, as the robot took it.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", R"({"zones":[[30,4,35,9]],"walls":[[10,2,10,8]]})" } })));
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    auto device = [&] { return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel(); };
    ASSERT_TRUE(waitFor([&] {
        std::string status = device()->dps()["5"].stringValue();
        return device()->dps()["20"].isString() && (status == "charging" || status == "standby");
    })) << device()->dps().toJSON();
    // The panel closes and opens again with what the device list holds; the
    // robot announces nothing while it stands.
    reopenPanel();
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered() && map->contentView()->walls().size() == 1
            && map->contentView()->zones().size() == 1;
    })) << problemText();
    auto content = laserMap()->contentView();
    EXPECT_GT(content->pathLayer()->pathPoints().count(), 3u) << "the last route too";
    // Drawn on the same cells: saving them again gives the same point.
    auto cell = [&](CGPoint view) {
        CGPoint p = content->mapPointReScaleWithPoint(view);
        return std::pair { int(std::floor(p.x / 6)), int(std::floor(p.y / 6)) };
    };
    auto corners = content->zones()[0]->corners();
    EXPECT_EQ(cell(corners[0]), (std::pair { 30, 4 }));
    EXPECT_EQ(cell(corners[2]), (std::pair { 35, 9 }));
    EXPECT_EQ(cell(content->walls()[0]->startPoint()), (std::pair { 10, 2 }));
    EXPECT_EQ(cell(content->walls()[0]->endPoint()), (std::pair { 10, 8 }));
    EXPECT_TRUE(problemText().empty()) << problemText();
    // The other styles show them too: the vision map as its own shapes, in cells.
    ASSERT_NO_FATAL_FAILURE(press("robot_style_vision"));
    std::shared_ptr<JVRCTVisionMap> vision;
    ASSERT_TRUE(waitFor([&] {
        vision = std::dynamic_pointer_cast<JVRCTVisionMap>(root->viewWithAccessibilityIdentifier("robot_vision_map"));
        return vision && vision->contentView()->zones().size() == 1 && vision->contentView()->walls().size() == 1;
    })) << problemText();
    auto v = vision->contentView();
    EXPECT_EQ(v->zones()[0]->center(), v->mapPointScaleWithPoint({ 32.5, 6.5 })) << "cells 30 to 35, 4 to 9";
    EXPECT_EQ(v->walls()[0]->startPoint(), v->mapPointScaleWithPoint({ 10, 2 }));
    EXPECT_EQ(v->walls()[0]->endPoint(), v->mapPointScaleWithPoint({ 10, 8 }));
    // The point map colours the cells under them.
    std::shared_ptr<JVRCTPointMap> points;
    ASSERT_NO_FATAL_FAILURE(showDrawnPointMap(points));
    std::vector<std::uint32_t> fills;
    for (const auto& layer : points->contentView()->dataLayer()->sublayers())
        if (auto shape = std::dynamic_pointer_cast<CAShapeLayer>(layer); shape && shape->fillColor())
            fills.push_back(shape->fillColor()->argb());
    EXPECT_NE(std::find(fills.begin(), fills.end(), 0xFFF6AD55u), fills.end()) << "zone cells";
    EXPECT_NE(std::find(fills.begin(), fills.end(), 0xFFC53030u), fills.end()) << "wall cells";
}

} // namespace

#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// The cell under a point of the laser map's content.
std::pair<int, int> cellOf(JVRCTLaserMapContentView& content, CGPoint view)
{
    CGPoint p = content.mapPointReScaleWithPoint(view);
    return { int(std::floor(p.x / 6)), int(std::floor(p.y / 6)) };
}

TEST_F(RobotLiveMapWorld, SavedShapesTheUserMovesStayWhereTheyAreLeftAcrossKindsAndAreSavedThere)
{
    ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
    // Saved on an earlier visit; the panel opens on what the device list holds.
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", R"({"zones":[[2,20,6,24]],"walls":[[10,2,10,8]]})" } })));
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
    auto device = [&] { return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel(); };
    ASSERT_TRUE(waitFor([&] {
        std::string status = device()->dps()["5"].stringValue();
        return device()->dps()["20"].isString() && (status == "charging" || status == "standby");
    })) << device()->dps().toJSON();
    reopenPanel();
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        return map && map->contentView()->mapLayer()->rendered() && map->contentView()->zones().size() == 1
            && map->contentView()->walls().size() == 1;
    })) << problemText();
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    auto content = laserMap()->contentView();
    auto onScreen = [&](CGPoint p) { return content->convertPoint_toView(p, nullptr); };
    auto restored = content->zones()[0];

    // Editing zones adds one more; the saved one is dragged five cells down.
    ASSERT_NO_FATAL_FAILURE(press("robot_zone"));
    ASSERT_TRUE(waitFor([&] { return content->zones().size() == 2; }));
    restored = content->zones()[0]->areaId().empty() ? content->zones()[1] : content->zones()[0];
    auto added = restored == content->zones()[0] ? content->zones()[1] : content->zones()[0];
    CGPoint from = onScreen(restored->center());
    ASSERT_FALSE(added->frame().contains(restored->center())) << "the drag starts on the saved zone";
    ASSERT_TRUE(UITestDriver::drag(from, { from.x, from.y + 30 }, 10, 0.3));
    settle();
    EXPECT_EQ(cellOf(*content, restored->corners()[0]), (std::pair { 2, 25 }));

    // Walls next: the zones are drawn again, the moved one where it was left.
    ASSERT_NO_FATAL_FAILURE(press("robot_wall"));
    settle();
    ASSERT_EQ(content->zones().size(), 2u);
    auto zoneAt = [&](std::pair<int, int> corner) {
        return std::any_of(content->zones().begin(), content->zones().end(),
            [&](const auto& z) { return cellOf(*content, z->corners()[0]) == corner; });
    };
    EXPECT_TRUE(zoneAt({ 2, 25 })) << "the moved zone went back";
    EXPECT_FALSE(zoneAt({ 2, 20 }));
    // A first stroke draws a wall; then the saved one goes two cells right by its band.
    ASSERT_EQ(content->walls().size(), 1u);
    auto wall = content->walls()[0];
    // (Map units count from the map's middle, 144 × 96 pixels.)
    CGPoint strokeFrom = onScreen(content->mapPointScaleWithPoint({ 57 - 144, 57 - 96 }));
    CGPoint strokeTo = onScreen(content->mapPointScaleWithPoint({ 105 - 144, 57 - 96 }));
    ASSERT_TRUE(UITestDriver::drag(strokeFrom, strokeTo, 10, 0.3));
    settle();
    ASSERT_EQ(content->walls().size(), 2u);
    auto drawn = content->walls()[0] == wall ? content->walls()[1] : content->walls()[0];
    auto drawnFrom = cellOf(*content, drawn->startPoint()), drawnTo = cellOf(*content, drawn->endPoint());
    EXPECT_EQ(drawnTo, (std::pair { 17, 9 }));
    CGPoint a = wall->startPoint(), b = wall->endPoint();
    CGPoint middle = onScreen({ (a.x + b.x) / 2, (a.y + b.y) / 2 });
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 12, middle.y }, 10, 0.3));
    settle();
    EXPECT_EQ(cellOf(*content, wall->startPoint()), (std::pair { 12, 2 }));
    auto wallAt = [&](std::pair<int, int> start, std::pair<int, int> end) {
        return std::any_of(content->walls().begin(), content->walls().end(), [&](const auto& w) {
            return cellOf(*content, w->startPoint()) == start && cellOf(*content, w->endPoint()) == end;
        });
    };

    // Back to zones, the wall stays; Save sends every shape where it stands.
    ASSERT_NO_FATAL_FAILURE(press("robot_zone"));
    settle();
    ASSERT_EQ(content->walls().size(), 2u);
    EXPECT_TRUE(wallAt({ 12, 2 }, { 12, 8 })) << "the moved wall went back";
    EXPECT_TRUE(wallAt(drawnFrom, drawnTo)) << "the drawn one is kept";
    EXPECT_TRUE(zoneAt({ 2, 25 }));
    // A look at the points style makes the laser map anew, from the panel's lists.
    ASSERT_NO_FATAL_FAILURE(press("robot_style_point"));
    ASSERT_TRUE(waitFor([&] { return root->viewWithAccessibilityIdentifier("robot_point_map") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(press("robot_style_laser"));
    ASSERT_TRUE(waitFor([&] {
        auto map = laserMap();
        // The saved zone and the two the taps on "No-go zone" added.
        return map && map->contentView()->mapLayer()->rendered() && map->contentView()->zones().size() == 3;
    }));
    content = laserMap()->contentView();
    EXPECT_TRUE(zoneAt({ 2, 25 })) << "the moved zone went back";
    EXPECT_TRUE(wallAt({ 12, 2 }, { 12, 8 })) << "the moved wall went back";
    EXPECT_TRUE(wallAt(drawnFrom, drawnTo)) << "the drawn wall is kept";
    ASSERT_NO_FATAL_FAILURE(press("robot_save"));
    Value saved;
    ASSERT_TRUE(waitFor([&] {
        saved = Value::fromJSON(device()->dps()["20"].stringValue()).value_or(Value());
        return saved["walls"].count() == 2;
    })) << device()->dps()["20"].toJSON() << " " << problemText();
    EXPECT_EQ(saved["walls"][0].toJSON(), "[12,2,12,8]");
    EXPECT_EQ(saved["walls"][1].toJSON(), Value::array({ drawnFrom.first, drawnFrom.second, 17, 9 }).toJSON());
    ASSERT_EQ(saved["zones"].count(), 3u) << saved.toJSON();
    EXPECT_EQ(saved["zones"][0].toJSON(), "[2,25,6,29]");
    // The robot's report, as the panel's page passes it on, is drawn once: no shape twice.
    context->eventDispatcher("dpDataChange", device()->dps());
    settle();
    ASSERT_TRUE(waitFor([&] { return content->zones().size() == 3 && content->walls().size() == 2; }))
        << content->zones().size() << " zones, " << content->walls().size() << " walls";
    root->removeFromSuperview();
}

} // namespace

namespace {

// The text a control or label shows: its own, or its first label's.
std::string shownText(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return "";
    if (auto label = std::dynamic_pointer_cast<UILabel>(view))
        return label->text();
    for (const auto& sub : view->subviews())
        if (std::string text = shownText(sub); !text.empty())
            return text;
    return "";
}

class RobotChosenCleanWorld : public RobotLiveMapWorld {
protected:
    std::shared_ptr<JarvoSmartDeviceModel> device() const
    {
        return JarvoSmartDevice::deviceWithDeviceId(kRobot)->deviceModel();
    }
    std::string shown(const char* id) const { return shownText(root->viewWithAccessibilityIdentifier(id)); }
    // The robot's reports, as the panel's page passes them on.
    void passReports()
    {
        context->eventDispatcher("dpDataChange", device()->dps());
        settle();
    }
    // A first run draws the map and its rooms; the robot is back on its charger after it.
    void mapThenDock()
    {
        ASSERT_NO_FATAL_FAILURE(startCleaningUntilTheMapHasARoute());
        ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "3", true } })));
        ASSERT_TRUE(waitFor([&] {
            std::string status = device()->dps()["5"].stringValue();
            return status == "charging" || status == "standby";
        })) << device()->dps().toJSON();
        passReports();
        ASSERT_TRUE(waitFor([&] { return shown("robot_room_1") == "Kitchen"; })) << shown("robot_room_1");
    }
    int coverage(int room) const { return std::atoi(shown(("robot_room_coverage_" + std::to_string(room)).c_str()).c_str()); }
};

TEST_F(RobotChosenCleanWorld, BackOnItsChargerTheRobotIsDrawnThere)
{
    ASSERT_NO_FATAL_FAILURE(mapThenDock());
    // The route announced on arrival ends on the charger, where the robot is drawn.
    auto content = laserMap()->contentView();
    ASSERT_TRUE(waitFor([&] {
        return !content->markerImage()->isHidden() && content->markerImage()->center() == content->pileImage()->center();
    })) << content->markerImage()->center().x << "," << content->markerImage()->center().y << " charger "
        << content->pileImage()->center().x << "," << content->pileImage()->center().y;
}

TEST_F(RobotChosenCleanWorld, ARoomChosenByNameIsCleanedAndNoOther)
{
    ASSERT_NO_FATAL_FAILURE(mapThenDock());
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_clean_rooms")) << "nothing chosen yet";
    // Chosen and unchosen again, then the kitchen alone.
    ASSERT_NO_FATAL_FAILURE(press("robot_room_0"));
    settle();
    EXPECT_EQ(shown("robot_clean_rooms"), "Clean Hallway");
    ASSERT_NO_FATAL_FAILURE(press("robot_room_1"));
    settle();
    EXPECT_EQ(shown("robot_clean_rooms"), "Clean 2 rooms");
    ASSERT_NO_FATAL_FAILURE(press("robot_room_0"));
    settle();
    EXPECT_EQ(shown("robot_clean_rooms"), "Clean Kitchen");
    ASSERT_NO_FATAL_FAILURE(press("robot_clean_rooms"));
    settle();
    ASSERT_TRUE(waitFor([&] {
        return device()->dps()["21"].stringValue() == R"(["Kitchen"])" && device()->dps()["5"].stringValue() == "cleaning";
    })) << device()->dps().toJSON() << " " << problemText();
    passReports();
    EXPECT_EQ(shown("robot_task"), "Cleaning Kitchen");
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_clean_rooms")) << "the choice was used";
    // The run ends after the kitchen: back on the charger, its last map
    // shows the kitchen cleaned and the living room not.
    ASSERT_TRUE(waitFor([&] {
        std::string status = device()->dps()["5"].stringValue();
        return status == "charging" || status == "standby";
    })) << device()->dps().toJSON();
    ASSERT_TRUE(waitFor([&] { return coverage(1) >= 60; })) << shown("robot_room_coverage_1");
    EXPECT_LT(coverage(2), 15) << shown("robot_room_coverage_2");
}

TEST_F(RobotChosenCleanWorld, ASpotPinnedOnTheMapIsCleanedThere)
{
    ASSERT_NO_FATAL_FAILURE(mapThenDock());
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    // Without a pin there is nothing to clean, and the panel says what to do.
    ASSERT_NO_FATAL_FAILURE(press("robot_spot"));
    settle();
    ASSERT_NO_FATAL_FAILURE(press("robot_spot_go"));
    settle();
    EXPECT_EQ(shown("robot_notice"), "Tap the map where the robot should clean");
    EXPECT_TRUE(device()->dps()["22"].isNil() || device()->dps()["22"].stringValue().empty());
    // A tap in the middle of the kitchen puts the pin there.
    auto content = laserMap()->contentView();
    DeviceSimRobotFloor plan(7);
    const auto& kitchen = plan.rooms()[1];
    std::pair<int, int> spot { (kitchen.x0 + kitchen.x1) / 2, (kitchen.y0 + kitchen.y1) / 2 };
    CGPoint inMap = content->mapPointScaleWithPoint(CGPoint { spot.first * 6.0 + 3, spot.second * 6.0 + 3 }
        - content->mapLayer()->mapModel()->originPoint);
    ASSERT_TRUE(UITestDriver::tapAtPoint(content->convertPoint_toView(inMap, nullptr)));
    // A single tap counts once no second one can follow.
    clock->advance(0.5);
    settle();
    ASSERT_TRUE(waitFor([&] {
        auto pin = root->viewWithAccessibilityIdentifier("sweeper_appoint");
        return pin && !pin->isHidden();
    }));
    ASSERT_NO_FATAL_FAILURE(press("robot_spot_go"));
    settle();
    Value sent;
    ASSERT_TRUE(waitFor([&] {
        sent = Value::fromJSON(device()->dps()["22"].stringValue()).value_or(Value());
        return sent.isDictionary() && device()->dps()["5"].stringValue() == "cleaning";
    })) << device()->dps().toJSON() << " " << problemText();
    EXPECT_LE(std::abs(int(sent["x"].intValue()) - spot.first), 1) << sent.toJSON();
    EXPECT_LE(std::abs(int(sent["y"].intValue()) - spot.second), 1) << sent.toJSON();
    passReports();
    EXPECT_EQ(shown("robot_task"), "Cleaning a spot");
    // The route the run announces reaches the spot.
    CGPoint origin = content->mapLayer()->mapModel()->originPoint;
    ASSERT_TRUE(waitFor([&] {
        content = laserMap()->contentView();
        for (const Value& point : content->pathLayer()->pathPoints().arrayValue()) {
            CGPoint p = JVRCTConvertPointFromDic(point) + origin;
            if (std::abs(int(p.x / 6) - spot.first) <= 1 && std::abs(int(p.y / 6) - spot.second) <= 1)
                return true;
        }
        return false;
    })) << content->pathLayer()->pathPoints().count() << " route points";
    // Once the run is over, the area it cleaned (about a square metre) shows.
    ASSERT_TRUE(waitFor([&] {
        std::string status = device()->dps()["5"].stringValue();
        return status == "charging" || status == "standby";
    })) << device()->dps().toJSON();
    passReports();
    int tenths = int(device()->dps()["6"].intValue());
    EXPECT_GE(tenths, 3) << device()->dps().toJSON();
    EXPECT_LE(tenths, 20) << device()->dps().toJSON();
    EXPECT_EQ(shown("robot_area"),
        "Cleaned " + (tenths >= 10 ? std::to_string(tenths / 10) : "0." + std::to_string(tenths)) + " m²");
    root->removeFromSuperview();
}

TEST_F(RobotChosenCleanWorld, ASpotBehindClosedDoorwaysIsRefusedAndThePanelSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(mapThenDock());
    auto window = std::make_shared<UIWindow>();
    window->setFrame(CGRect::make(0, 0, 375, 667));
    window->addSubview(root);
    window->makeKeyAndVisible();
    settle();
    std::string cleanedBefore = shown("robot_area");
    // A no-go zone over the wall between the hallway and the other rooms,
    // doorways and all: the robot on its charger in the hallway cannot get out.
    DeviceSimRobotFloor plan(7);
    const auto& kitchen = plan.rooms()[1];
    std::string zones = Value::dict({ { "zones",
                                          Value::array({ Value::array({ kitchen.x0 - 1, 1, kitchen.x0 - 1,
                                              plan.height() - 2 }) }) } })
                            .toJSON();
    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "20", zones } })));
    ASSERT_TRUE(waitFor([&] { return device()->dps()["20"].stringValue() == zones; })) << device()->dps().toJSON();
    passReports();
    ASSERT_NO_FATAL_FAILURE(press("robot_spot"));
    settle();
    auto content = laserMap()->contentView();
    std::pair<int, int> spot { (kitchen.x0 + kitchen.x1) / 2, (kitchen.y0 + kitchen.y1) / 2 };
    CGPoint inMap = content->mapPointScaleWithPoint(CGPoint { spot.first * 6.0 + 3, spot.second * 6.0 + 3 }
        - content->mapLayer()->mapModel()->originPoint);
    ASSERT_TRUE(UITestDriver::tapAtPoint(content->convertPoint_toView(inMap, nullptr)));
    clock->advance(0.5);
    settle();
    ASSERT_NO_FATAL_FAILURE(press("robot_spot_go"));
    settle();
    ASSERT_TRUE(waitFor([&] { return device()->dps()["25"].stringValue().find("unreachable") != std::string::npos; }))
        << device()->dps().toJSON();
    passReports();
    EXPECT_EQ(shown("robot_refused"), "The robot cannot reach that spot: a no-go zone or a virtual wall is in the way");
    // Nothing started: the state, the last run's area and what it cleans stay.
    EXPECT_TRUE(shown("robot_state") == "Ready" || shown("robot_state") == "Charging") << shown("robot_state");
    EXPECT_EQ(shown("robot_area"), cleanedBefore);
    EXPECT_EQ(shown("robot_task"), "");
    // The next order starts afresh: the reason goes.
    ASSERT_NO_FATAL_FAILURE(press("robot_spot"));
    settle();
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("robot_refused"));
    root->removeFromSuperview();
}

} // namespace
