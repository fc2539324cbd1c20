// The home tab in a window against the local cloud's demo account, and its
// quick switch against a simulated lamp over mosquitto: the tab loads the
// cached home, then the home list and detail, shows the demo lamp and plug
// with their live states, switches the lamp and follows its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "features/diagnostics/netdiag/beta/JVTestFlightImpl.h"
#include "features/family/ui/JVHouseManagementViewController.h"
#include "features/home/JVHomeEvents.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "modulekit/JVModuleServiceManager.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/actions/JVHomeDeviceSelectUtil.h"
#include "features/home/actions/JVJXHomeDeviceActionUtil.h"
#include "features/home/actions/JVQuickOpValueSliderView.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/switcher/JVHomeManageView.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/nohome/JVHomeIndexEmptyController.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudSigMeshDemo.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/home/tiles/JVHomeDeviceQuickControlView.h"
#include "features/home/tiles/JVHomeIndexDeviceNormalCellView.h"
#include "features/home/tiles/JVHomeIndexDeviceSimpleCellView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/services/JVNotificationBlock.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/features/home/HomeTabCloudFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tests/features/home/MqttHearing.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/webimage/JVWebImageAppSession.h"

namespace {

// Drives the home tab with touches, notifications and direct calls, then checks tile data, visible
// text, reference pictures, cloud call counts and the commands a simulated lamp received.
// HomeTabCloud signs the demo account in, swaps several process-wide settings and puts them back
// at tear-down. Services that the tab looks up by protocol are replaced by recorder classes with
// static logs, so a test clears a log before it relies on it. Answers come asynchronously: tests
// wait for a condition, let the run loop settle, and look a tile up again by name because a reload
// may have replaced its cell.
const char* const kReferences = "tests/features/home/reference";
// The same id names the record in the cloud's store, the simulated device on the broker and the
// app's device model. Store changes, reports and tile lookups meet through it.
constexpr const char* kLamp = "demo-lamp-0001";
constexpr const char* kPlug = "demo-plug-0001";

// Registered by class name below, so a test can install it as a service with a string. The test
// holds no instance of it, which is why the log is reached through a static function.
class HomeTabRecordedEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(HomeTabRecordedEvents, NSObject)
public:
    // One list serves every instance and lives until the process ends, so entries from an earlier
    // test are still there unless they are cleared.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> events;
        return events;
    }
    void event(const std::string& eventId, const Value& attributes) override
    {
        // The events are expected to carry an empty dictionary. An event with attributes fails the
        // test but is still logged, so the order check that follows stays meaningful.
        EXPECT_EQ(attributes, Value::dict()) << eventId;
        log().push_back(eventId);
    }
};

JV_REGISTER_CLASS(HomeTabRecordedEvents);

// The pairing module as the tab reaches it, by selector name: what the tab
// offered, whose completion the test runs.
class HomeTabRecordedPairing : public NSObject {
    JV_CLASS(HomeTabRecordedPairing, NSObject)
public:
    // The completion is kept and not run, so the test decides when the guide ends and with which
    // answer: true for seen, false for not seen.
    struct Offer {
        std::string screen;
        std::function<void(bool)> done;
    };
    static std::vector<Offer>& guides()
    {
        static std::vector<Offer> offers;
        return offers;
    }
    void showUserGuideInVC(const std::string& screen, std::function<void(bool)> done)
    {
        guides().push_back({ screen, std::move(done) });
    }
};

JV_REGISTER_CLASS(HomeTabRecordedPairing);
// The tab calls by selector text and doesn't know this class. The text and the parameters of the
// member function have to stay in step: a screen name, then a completion that takes a bool.
JV_REGISTER_SELECTOR(HomeTabRecordedPairing, "showUserGuideInVC:completion:", &HomeTabRecordedPairing::showUserGuideInVC);

// The panel service as the tab reaches it: the groups it was asked to open.
class HomeTabRecordedPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(HomeTabRecordedPanels, NSObject)
public:
    // An entry is the id of the group a panel was opened for, or an empty string when it was
    // opened without a group. A list holding one empty string therefore means exactly one panel
    // opened, for a single device.
    static std::vector<std::string>& openedGroups()
    {
        static std::vector<std::string> groups;
        return groups;
    }
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) override { }
    std::string panelRootDir() override { return ""; }
    void cleanPanelCache() override { }
    // This and the two overloads below end in the same record, so a test needn't know which entry
    // point the tab takes. The device is dropped, so the log can't tell the lamp's panel from the
    // plug's.
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&) override
    {
        record(g);
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&, const Value&) override
    {
        record(g);
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>&,
        const std::shared_ptr<JarvoSmartGroupModel>& g, const Value&, const Value&, bool, double, double) override
    {
        record(g);
    }
    void gotoAddGroupViewController(const std::shared_ptr<JarvoSmartGroupModel>&) override { }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return ""; }

private:
    static void record(const std::shared_ptr<JarvoSmartGroupModel>& g) { openedGroups().push_back(g ? g->groupId() : ""); }
};

JV_REGISTER_CLASS(HomeTabRecordedPanels);

// Counts the voice-assistant tip checks the home tab asks for.
class HomeTabRecordedTipChecks : public NSObject, public JVValueAddedServiceProtocol {
    JV_CLASS(HomeTabRecordedTipChecks, NSObject)
public:
    // The count is shared by all instances and carries over between tests, so the tip test sets it
    // to 0 before it shows the tab.
    static int& checks()
    {
        static int count = 0;
        return count;
    }
    // The interface demands this call, though no test here counts it. It fails at once, so a
    // caller isn't left waiting for an answer.
    void getThirdPartyInfoService(std::function<void(const Value&)>, std::function<void(const NSError&)> failure) override
    {
        failure(NSError("HomeTabRecordedTipChecks", 1, "unused"));
    }
    void checkIfNeedShowAlexaGuide() override { ++checks(); }
};

JV_REGISTER_CLASS(HomeTabRecordedTipChecks);

// Adds a broker, a channel and a simulated lamp to the signed-in home tab. The broker object
// exists in each test but is started only by connectLamp, so in tests without a lamp both the
// channel and the lamp stay null.
class HomeTabCloud : public HomeTabCloudFixture {
protected:
    void SetUp() override
    {
        // The steps are called one by one from the cloud fixture upwards, and tear-down mirrors
        // them by ending with the cloud fixture's tear-down and then restoreHomeProcess.
        ApiCloudFixture::SetUp();
        startHomeProcess();
        // The header's network tip follows the platform: keep it online.
        Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi()));
        showAppWindow();
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes the set-up
        // stop here as well, so it doesn't go on without a signed-in user.
        ASSERT_NO_FATAL_FAILURE(signInDemo());
        // Tile icons come from the cloud's pictures, as in the app.
        useCloudPictures();
    }

    // The order matters. Calls still running end first, then the lamp, the channel and the
    // window's controllers go, and the shared caches and the user are cleared last. Cleared
    // earlier, they could be filled again by a late answer.
    void TearDown() override
    {
        // A call still in flight (a publish's cloud road, the home's mesh
        // lists) answers first: an alert it raises goes with this test.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        lamp.reset();
        // Only tests that connected the lamp have a channel.
        if (channel)
            channel->close();
        // The device kit holds the channel globally, so the pointer is taken back before another
        // test could send through a closed one.
        jvSetDeviceKitChannel(nullptr);
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        // The closed channel fails a command still on its way (a quick
        // switch), and its error alert must not outlive the test either.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        // From here on process-wide settings go back to neutral values: resource paths, network
        // state, language, device kit, cached home and user. None of them belongs to the fixture
        // object, so none would go away with it.
        UIImage::setResourcePaths({});
        Reachability::setSource(nullptr);
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        devicekit::resetKit();
        JVSmartHouseHomeBiz::clearCacheHome();
        JarvoUser::clearUserInfo();
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        // The picture cache is emptied because the next test may count downloads. With the lamp's
        // icon still cached, a first load would not reach the cloud and its count would stay at 0.
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        ApiCloudFixture::TearDown();
        restoreHomeProcess();
    }

    // Makes a new module for each call and keeps it in the fixture, then shows that module's tab.
    // The result can be null, so callers assert on it before they use it.
    std::shared_ptr<JVHomeIndexViewController> showHomeTab()
    {
        module = std::make_shared<JVSmartHouseImpl>();
        return showModuleTab();
    }

    // The tab shown once the simulated lamp is connected and its tile, in
    // the list or the grid, is up.
    void showTabWithLamp(std::shared_ptr<JVHomeIndexViewController>& home)
    {
        // The lamp and the channel are up before the tab is made, so the tab's first load already
        // finds a live connection.
        connectLamp();
        home = showHomeTab();
        ASSERT_TRUE(home);
        // Three things have to hold together: a tile for the lamp is on screen, whether on or off,
        // the channel is connected, and the channel can look up the lamp's device information.
        // Without the last one a report could arrive for a device the channel doesn't know.
        ASSERT_TRUE(until([&] {
            return lampShownOn().has_value() && channel->isConnected() && !channel->devInfoForKey(kLamp).isNil();
        }));
        ASSERT_NO_FATAL_FAILURE(waitUntilTheAppHearsTheLamp());
    }

    // The home's own loads (its list, then its details and warnings, which
    // may be asked twice), the lamp coming online and the tiles' pictures
    // all rebuild or reload rows: a test of what one report redraws starts
    // once they have all happened. A detail answer is still on its way to
    // the list for a while after its call has ended.
    void waitUntilTheHomeHasLoaded(const JVHomeIndexViewController& home)
    {
        // The conditions are read in one pass because one of them alone can be true too early: no
        // picture may be loading simply because no tile has asked yet. A missing device or model
        // counts as not loaded.
        ASSERT_TRUE(until([&] {
            auto device = JarvoSmartDevice::deviceWithDeviceId(kLamp);
            auto model = device ? device->deviceModel() : nullptr;
            return !home.isLoading() && model && model->isOnline() && JarvoApi::callsInFlight() == 0
                && home.listHandler()->requestBiz()->homeDetailLoadsOnTheirWay() == 0
                && JVWebImageManager::sharedManager()->runningLoadCount() == 0;
        })) << "the home never finished loading";
    }

    // The report used as a probe repeats the lamp's present value of point 2, which is 500 after
    // connectLamp. It proves the way from lamp to app without changing a state that a test looks
    // at later.
    void waitUntilTheAppHearsTheLamp()
    {
        ASSERT_TRUE(hometest::waitUntilTheChannelHears(*channel, kLamp,
            [&] { return bool(lamp->publishReport(Value::dict({ { "2", lamp->dps()["2"] } }))); }))
            << "no report of the lamp reached the app";
        // The probe may itself reload the lamp's row, and that has to be over before a caller
        // keeps a pointer to a cell or presses on one.
        settle(0.5);
    }

    // Starts the parts in the order they depend on each other: the broker, the app's channel to
    // it, then the lamp. It asserts at several points, so callers wrap it or run it inside a
    // wrapped helper.
    void connectLamp()
    {
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        auto config = mqttAppConfig(broker, "iOS_test_home");
        channel->startConnectToHostWithMqttConfig(config);

        std::string localKey;
        Value devices = CloudDemo::deviceList(*cloud);
        // The lamp has to use the key that the cloud lists for its id, because the app works with
        // that same key. A key made up here would leave the two unable to read each other.
        for (const auto& entry : devices.arrayValue())
            if (entry["gwId"].stringValue() == kLamp)
                localKey = entry["localKey"].stringValue();
        // The lamp starts switched on (point 1) with brightness 500 (point 2). The slider test
        // counts from this: one step up must arrive as 501.
        lamp = devicekit::simulatedDevice(broker, kLamp, localKey, Value::dict({ { "1", true }, { "2", 500 } }));
        ASSERT_TRUE(lamp->start());
        // A started lamp is not yet a connected one, so the wait is for its ready state, with up
        // to 60 seconds for a slow machine.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return lamp->isReady(); }, 60.0));
    }

    // Taken once every picture the screen asked for has arrived or failed.
    UIImagePtr snapshot()
    {
        // A function that returns a value can't use the fatal assertions, so a timeout is only
        // noted here and the picture is taken anyway.
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 60.0));
        NSRunLoop::runUntilIdle();
        // Pictures that arrived last may have changed rows that have not been laid out again.
        // Forcing the layout keeps the result equal from run to run.
        window->layoutIfNeeded();
        return ViewRenderer::snapshot(*window, 2);
    }

    // A press held on the plug's tile while the home loads again from the
    // cloud still opens the plug's panel when it lifts: `inPlace` refreshes
    // the list (as when the MQTT link comes up), else it is shown anew (as
    // after the home list's first load).
    // The panels recorded, the tab loaded, and a press held on the plug's
    // tile, left of its middle, away from its switch.
    void pressThePlugsTile(std::shared_ptr<JVHomeIndexViewController>& home, std::shared_ptr<UITouch>& touch)
    {
        // Registered before the tab is shown, so a panel opened from then on goes to the recorder.
        // The tests that use this helper unregister the service at their end.
        JVModule::registService("HomeTabRecordedPanels", JVPanelProtocol::kProtocolName);
        HomeTabRecordedPanels::openedGroups().clear();
        ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
        ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(waitUntilTheHomeHasLoaded(*home));
        auto plug = tileNamed(*home, "Kitchen plug");
        // The point is 40 from the tile's left edge at half its height, turned into window
        // coordinates. The touch is thus tied to a place on screen and not to a cell that a reload
        // may replace.
        CGPoint point = plug->convertPoint_toView({ 40, plug->bounds().size.height / 2 }, nullptr);
        auto pressed = UITestDriver::touchDown(point);
        ASSERT_TRUE(pressed) << pressed.error().message();
        // The touch is handed out still down. The caller has to lift it with touchUp, since
        // lifting it is what should open the panel.
        touch = *pressed;
    }

    // Presses first, reloads the home under the finger and lifts afterwards. The log has to be
    // empty before the lift and hold one entry after it, so a panel opened too early, twice or not
    // at all fails.
    void pressOutlivesTheHomesReload(bool inPlace)
    {
        std::shared_ptr<JVHomeIndexViewController> home;
        std::shared_ptr<UITouch> touch;
        ASSERT_NO_FATAL_FAILURE(pressThePlugsTile(home, touch));

        bool loaded = false;
        // The helper waits for the reload's own completion. That puts the whole reload between
        // pressing and lifting, where a fixed pause might end before the cloud has answered.
        home->reloadListIsRefresh(inPlace, [&] { loaded = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded; }, 60.0));
        settle(0.5);
        EXPECT_TRUE(HomeTabRecordedPanels::openedGroups().empty()) << "nothing opens before the press lifts";
        UITestDriver::touchUp(touch);
        settle(0.5);
        // The single empty string stands for one panel opened without a group.
        EXPECT_EQ(HomeTabRecordedPanels::openedGroups(), (std::vector<std::string> { "" })) << "the plug's panel opened";
        JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
    }

    // Whether the lamp's tile, list or grid, shows it on.
    static std::optional<bool> lampShownOn()
    {
        auto name = UITestDriver::findViewWithText("Living room lamp");
        // Climbs from the name label through its superviews until it meets a list cell or a grid
        // cell that has data. That makes one lookup serve both layouts. No value means that no
        // such tile was found, which is different from a lamp that is shown off.
        for (UIView* v = name.get(); v; v = v->superviewPointer()) {
            if (auto* listed = dynamic_cast<JVHomeIndexDeviceNormalCellView*>(v); listed && listed->cellData())
                return listed->cellData()->isOpen;
            if (auto* gridded = dynamic_cast<JVHomeIndexDeviceSimpleCellView*>(v); gridded && gridded->cellData())
                return gridded->cellData()->isOpen;
        }
        return std::nullopt;
    }

    // A press on the lamp's name held while the lamp's own report reloads
    // its row still opens the lamp's panel when it lifts, as a user's tap
    // that a report overtakes.
    void pressOnTheLampsNameOutlivesItsReport(bool grid)
    {
        // The choice is stored before the tab is made, because the tab reads it when it builds its
        // rows. 1 selects the grid; with nothing stored the list is used.
        if (grid)
            JVSLKVOperator::setNumberValue(Value(1), JVHomeListHandler::kSortTypeKey);
        JVModule::registService("HomeTabRecordedPanels", JVPanelProtocol::kProtocolName);
        HomeTabRecordedPanels::openedGroups().clear();
        std::shared_ptr<JVHomeIndexViewController> home;
        ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
        ASSERT_TRUE(until([&] { return lampShownOn().has_value(); }));
        ASSERT_NO_FATAL_FAILURE(waitUntilTheHomeHasLoaded(*home));
        ASSERT_EQ(lampShownOn(), std::optional<bool>(true));
        auto name = UITestDriver::findViewWithText("Living room lamp");
        ASSERT_TRUE(name);
        // The touch goes down on the label itself. That is the harder case, since the label
        // belongs to the very row the report is about to reload.
        auto pressed = UITestDriver::touchDown(name->convertPoint_toView(name->bounds().center(), nullptr));
        ASSERT_TRUE(pressed) << pressed.error().message();

        ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
        // Layout is forced in each pass so that the reloaded row is really built under the finger.
        // The tile showing off proves that the report arrived while the press was held.
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return lampShownOn() == std::optional<bool>(false);
        }, 60.0));
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        EXPECT_TRUE(HomeTabRecordedPanels::openedGroups().empty()) << "nothing opens before the press lifts";
        UITestDriver::touchUp(*pressed);
        settle(0.5);
        EXPECT_EQ(HomeTabRecordedPanels::openedGroups(), (std::vector<std::string> { "" })) << "the lamp's panel opened";
        JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
    }

    // Members are destroyed in reverse order, so the lamp and the channel go before the broker
    // they are connected to.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
};

// Covers the plain first load: states, switches, fold rows, icons and the unfolded card. The lamp
// is on and the plug is off in the demo data, so a tile that mixed up the two would show.
TEST_F(HomeTabCloud, TheHomeTabShowsTheDemoHomesLampAndPlugWithTheirStates)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") && tileNamed(*home, "Kitchen plug"); }));
    auto lampTile = tileNamed(*home, "Living room lamp");
    auto plugTile = tileNamed(*home, "Kitchen plug");
    EXPECT_TRUE(lampTile->cellData()->isOpen) << "the lamp is on in the cloud";
    EXPECT_FALSE(plugTile->cellData()->isOpen);
    EXPECT_FALSE(lampTile->quickSwitchButton()->isHidden());
    EXPECT_TRUE(lampTile->quickSwitchButton()->isSelected());
    EXPECT_FALSE(plugTile->quickSwitchButton()->isSelected());
    EXPECT_FALSE(lampTile->foldRow()->isHidden()) << "the lamp offers its brightness as a quick item";
    EXPECT_TRUE(plugTile->foldRow()->isHidden());
    // The home that was loaded is also stored as the cached one. The cache outlives the tab, which
    // is why tear-down clears it.
    EXPECT_EQ(JVSmartHouseHomeBiz::cachedHomeId(), home->homeBiz()->currentHome()->homeId());
    EXPECT_FALSE(home->isLoading());
    EXPECT_TRUE(UITestDriver::findViewWithText("Demo home")) << "the top bar names the home";

    // Each tile's icon arrives from the cloud in place of the placeholder.
    ASSERT_TRUE(until([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }));
    for (auto [name, picture] : { std::pair { "Living room lamp", "device_lamp.png" }, { "Kitchen plug", "device_plug.png" } }) {
        SCOPED_TRACE(name);
        auto tile = tileNamed(*home, name);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->cellData()->iconUrl, cloud->url(std::string("/pictures/") + picture));
        // The address set on the image view is checked apart from the pixels below. An address can
        // be right while the placeholder is still on show.
        EXPECT_EQ(jv_imageURL(*tile->iconImageView()), tile->cellData()->iconUrl);
        auto served = CloudPictures::picture(picture);
        ASSERT_TRUE(served);
        auto expected = UIImage::imageWithData(*served);
        ASSERT_TRUE(expected);
        auto shown = tile->iconImageView()->image();
        ASSERT_TRUE(shown);
        // Sampled points are compared with the served picture after both went through the same
        // decoder, so a placeholder or the other device's icon would differ.
        for (auto [x, y] : { std::pair { 48, 40 }, { 48, 74 }, { 10, 10 } })
            EXPECT_EQ(shown->pixelAt(x, y), expected->pixelAt(x, y)) << x << "," << y;
    }
    // The count is kept to compare with later. At least one download is asked for here, and after
    // the redraw the number must be unchanged.
    const std::size_t downloads = cloud->receivedCount("/pictures/device_lamp.png");
    EXPECT_GE(downloads, 1u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_list"));

    // The fold row opens the quick panel inside the card and the row grows.
    lampTile = tileNamed(*home, "Living room lamp");
    ASSERT_TRUE(lampTile);
    ASSERT_TRUE(UITestDriver::tapView(*lampTile->foldRow()));
    settle();
    // The tap rebuilds the row, so the tile is looked up again; the earlier pointer may belong to
    // a cell no longer on screen.
    lampTile = tileNamed(*home, "Living room lamp");
    ASSERT_TRUE(lampTile);
    EXPECT_TRUE(lampTile->cellData()->showQuickControlView);
    // 204 is the height of the whole card with its quick panel open. A change to the card's layout
    // has to update this number together with the unfolded reference picture.
    EXPECT_EQ(lampTile->frame().size.height, 204);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_list_unfolded"));
    EXPECT_EQ(cloud->receivedCount("/pictures/device_lamp.png"), downloads) << "the redrawn tiles' icons come from the cache";
}

TEST_F(HomeTabCloud, APullToRefreshLoadsTheHomeAgainAndEndsItsAnimation)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    ASSERT_FALSE(tileNamed(*home, "Kitchen plug")->cellData()->isOpen);
    // The plug is switched on in the store alone, without a report from a device. The tile can
    // therefore learn of it only by loading the home again.
    auto plug = cloud->store().device(kPlug);
    plug->dps = Value::dict({ { "1", true } });
    ASSERT_TRUE(cloud->store().putDevice(*plug));

    auto page = home->currentPage();
    page->beginRefreshing();
    // The pull asks for the home about 0.3 s after it began, so half a second is enough for the
    // request to be on its way.
    settle(0.5);
    ASSERT_TRUE(until([&] {
        auto tile = tileNamed(*home, "Kitchen plug");
        return tile && tile->cellData()->isOpen;
    }));
    settle(2);
    // The page is fetched again because a load may have put a new one in place of the page that
    // was pulled.
    EXPECT_FALSE(home->currentPage()->isRefreshing());
    EXPECT_FALSE(home->isLoading()) << "a pull shows no full-screen indicator";
}

// A lamp the cloud has found gone shows offline, whether the app hears the
// verdict as it is pushed (the lamp's last word through the broker) or
// only asks the cloud again (a pull after the push was missed).
TEST_F(HomeTabCloud, ATileFollowsTheCloudsOfflineVerdictPushedOrRefreshed)
{
    // Both ways run the whole scene from a new tab and a new lamp, so the second round doesn't
    // profit from what the first one learned.
    for (bool pushed : { false, true }) {
        SCOPED_TRACE(pushed ? "pushed" : "refreshed");
        std::shared_ptr<JVHomeIndexViewController> home;
        ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
        // A missing tile gives no value, which equals neither true nor false. Both checks below
        // therefore need a tile that is really on screen.
        auto lampOnline = [&] {
            auto tile = tileNamed(*home, "Living room lamp");
            return tile ? std::optional(tile->cellData()->isOnline) : std::nullopt;
        };
        ASSERT_EQ(lampOnline(), true);
        // The store is changed before anything is pushed. If the cloud still said online, a home
        // load that followed the push could bring the tile back.
        auto record = cloud->store().device(kLamp);
        record->online = false;
        ASSERT_TRUE(cloud->store().putDevice(*record));
        if (pushed)
            ASSERT_TRUE(lamp->publishOnline(false));
        else
            home->currentPage()->beginRefreshing(), settle(0.5);
        EXPECT_TRUE(until([&] { return lampOnline() == false; })) << "the tile still shows the lamp online";
        settle(2);
        EXPECT_FALSE(home->currentPage()->isRefreshing());

        // Back again: the cloud's word brings the tile back too.
        record->online = true;
        ASSERT_TRUE(cloud->store().putDevice(*record));
        ASSERT_TRUE(lamp->publishOnline(true));
        EXPECT_TRUE(until([&] { return lampOnline() == true; }));
        // The next round connects another lamp under the same id, so this lamp, its channel and
        // the tab on the window have to go first.
        lamp.reset();
        channel->close();
        window->setRootViewController(nullptr);
        settle(1);
    }
}

// A pull started while the cloud is down ends with what the tab had: its
// tiles stay and the header closes within seconds.
TEST_F(HomeTabCloud, APullWhileTheCloudIsDownEndsWithTheHomeItHad)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    // The whole server stops, so the pull meets a failing connection, unlike the next test, where
    // the request is accepted and held.
    cloud->stop();
    auto page = home->currentPage();
    page->beginRefreshing();
    ASSERT_TRUE(page->isRefreshing());
    // Up to 30 steps of half a second give the header 15 seconds to close. The loop leaves early
    // once it has.
    for (int i = 0; i < 30 && home->currentPage()->isRefreshing(); ++i)
        settle(0.5);
    EXPECT_FALSE(home->currentPage()->isRefreshing()) << "the pull's header is still spinning";
    EXPECT_TRUE(tileNamed(*home, "Kitchen plug")) << "the tab keeps the home it had";
}

// A pull the cloud takes in but never answers (a frozen cloud) closes its
// header as failed within seconds, the tiles it had still shown; the pull
// after the cloud has come back loads.
TEST_F(HomeTabCloud, APullAFrozenCloudNeverAnswersEndsWithinSeconds)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    ASSERT_FALSE(tileNamed(*home, "Kitchen plug")->cellData()->isOpen);
    // A held call is taken in and left unanswered. The count of 100 is far more than one pull
    // needs, so repeated requests are held too and can't slip through with an answer.
    auto fault = CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::Hold);
    fault.times = 100;
    cloud->injectFault(fault);
    home->currentPage()->beginRefreshing();
    // Counts in whole seconds how long the header spins and gives up at 120, so a header that
    // never closes fails the check below instead of hanging the test.
    double waited = 0;
    for (; waited < 120 && home->currentPage()->isRefreshing(); waited += 1)
        settle(1);
    // The one second added covers the step size: the header may close just after a step began, and
    // the whole step is counted.
    EXPECT_LE(waited, JVHomeIndexContentViewController::kPullAnswerWait + 1) << "the header spun " << waited << " s";
    EXPECT_TRUE(tileNamed(*home, "Kitchen plug")) << "the tab keeps the home it had";

    // Back: the held answer and the next pull both carry the plug's change.
    auto plug = cloud->store().device(kPlug);
    plug->dps = Value::dict({ { "1", true } });
    ASSERT_TRUE(cloud->store().putDevice(*plug));
    // The fault is cleared before the held answers are released, so a call made in reply to one of
    // them is not held in turn.
    cloud->clearFaults();
    cloud->releaseHeld();
    // The late answers and any alert they raise are dealt with before the next pull. The open tile
    // at the end then belongs to a tab at rest that was pulled again.
    NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 30.0);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(1);
    home->currentPage()->beginRefreshing();
    settle(0.5);
    EXPECT_TRUE(until([&] {
        auto tile = tileNamed(*home, "Kitchen plug");
        return tile && tile->cellData()->isOpen;
    })) << "the pull after the cloud came back loads";
}

// The tab left for a device's page while its pull runs, another load of
// the home asked at once beside the pull's own (an update from the
// cloud), both answered while the tab is covered, then back: the header
// has closed and the list rests at its top. Each load ends in its own
// answer; a later one once took an earlier one's place, and the pull's
// answer then never ended the header.
TEST_F(HomeTabCloud, APullOverlappedByAnotherLoadWhileCoveredClosesItsHeader)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    auto page = home->currentPage();
    auto table = std::dynamic_pointer_cast<UIScrollView>(page->itemScrollView());
    ASSERT_TRUE(table);
    // A scroll view at its top has an offset equal to its negative top inset: with an inset of 50
    // it rests at -50. The value is taken before the pull, because an open header changes the
    // inset.
    double restingTop = -table->adjustedContentInset().top;
    double insetTop = table->contentInset().top;
    int answers = 0;
    // The page's own reload is replaced so that the pull starts two loads whose answers can be
    // counted. The block holds the tab weakly, as a page that owned the tab through its block
    // would keep both alive.
    page->setReloadBlock([&, weak = std::weak_ptr<JVHomeIndexViewController>(home)] {
        auto tab = weak.lock();
        if (!tab)
            return;
        // One load refreshes in place and the other shows the home anew, started back to back.
        // Each has its own completion, so the expected count is 2; a lost completion would leave
        // it at 1.
        tab->reloadListIsRefresh(true, [&] { ++answers; });
        tab->reloadListIsRefresh(false, [&] { ++answers; });
    });
    page->beginRefreshing();
    ASSERT_TRUE(page->isRefreshing());
    auto device = std::make_shared<UIViewController>();
    home->navigationController()->pushViewController(device, true);
    // The pull asks for the home 0.3 s after it began, under the device's page.
    settle(0.4);
    ASSERT_TRUE(until([&] { return answers == 2; })) << "each load ends in its own answer: " << answers;
    settle(3);
    home->navigationController()->popViewControllerAnimated(true);
    settle(2);
    // Checked again after several seconds of settling, so a completion that ran a second time
    // would show as 3.
    EXPECT_EQ(answers, 2) << "and only once";
    auto shown = home->currentPage();
    ASSERT_TRUE(shown);
    // The page shown now and the page that was pulled are both checked. The load that shows the
    // home anew may have made a new page, and a closed header there would say nothing about the
    // old one.
    EXPECT_FALSE(shown->isRefreshing());
    EXPECT_FALSE(page->isRefreshing()) << "the page that was pulled";
    EXPECT_DOUBLE_EQ(table->contentInset().top, insetTop) << "the header's room is gone";
    EXPECT_DOUBLE_EQ(table->contentOffset().y, restingTop) << "the list rests at its top";
}

TEST_F(HomeTabCloud, AHomeChangeFromTheMessageCentreRunsItsBlockOnceTheHomeHasLoaded)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    int runs = 0;
    bool tilesWhenRun = false;
    // The block notes whether the plug's tile was on screen at the moment it ran. That shows the
    // order of load and block, which a count alone can't.
    auto block = JVNotificationBlock::make([&] {
        ++runs;
        tilesWhenRun = tileNamed(*home, "Kitchen plug") != nullptr;
    });
    NSNotificationCenter::defaultCenter().post(kJVMCNotificationHomeIdDidChanged, nullptr,
        Value::dict({ { "block", Value(block) } }));
    // Posting runs the observers before it returns, so 0 here means the tab kept the block for
    // later and did not run it on the spot.
    EXPECT_EQ(runs, 0) << "not before the home has loaded";
    ASSERT_TRUE(until([&] { return runs > 0; }));
    settle(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tilesWhenRun);

    // Without a block the home still reloads; the tab strip's shadow goes
    // with the home it was under.
    ASSERT_TRUE(home->hoverShadowView());
    // The shadow is made visible by hand first. Otherwise it might have been hidden all along, and
    // the check after the post would prove nothing.
    home->hoverShadowView()->setHidden(false);
    NSNotificationCenter::defaultCenter().post(kJVMCNotificationHomeIdDidChanged);
    // Read straight after the post with no settling between, so the load has to start within the
    // notification itself.
    EXPECT_TRUE(home->isLoading());
    EXPECT_TRUE(home->hoverShadowView()->isHidden());
    EXPECT_TRUE(until([&] { return !home->isLoading(); }));
    // The block belonged to the first notification. A tab that kept it would run it again after
    // this load and raise the count to 2.
    EXPECT_EQ(runs, 1);
}

// The tip is asked for after the tab's first home list and after a change
// of home, never after a later plain load of the list; a change heard while
// the tab is covered waits for it to show.
TEST_F(HomeTabCloud, TheAssistantTipIsCheckedAfterAHomeChangeOnceTheTabShows)
{
    // The recorder has to be in place before the tab is made, because the first check comes with
    // the first home list. The count then goes 1 after that list, 1 after a plain load, 2 after a
    // change, 2 while covered and 3 once uncovered.
    JVModule::registService("HomeTabRecordedTipChecks", JVValueAddedServiceProtocol::kProtocolName);
    HomeTabRecordedTipChecks::checks() = 0;
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 1) << "the first home list asks once";
    // Loads the home list again without announcing a change of home, which is the case that must
    // not ask for the tip.
    home->reloadHomeManageFromNetwork();
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 1) << "a later load of the list asks nothing";

    NSNotificationCenter::defaultCenter().post(kJVMCNotificationHomeIdDidChanged);
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 2);

    // A page on top covers the tab, so the next change arrives while the tab can't show a tip. The
    // home still loads, and only the check waits.
    home->navigationController()->pushViewController(std::make_shared<UIViewController>(), false);
    settle(0.5);
    NSNotificationCenter::defaultCenter().post(kJVMCNotificationHomeIdDidChanged);
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 2) << "not while covered";
    home->navigationController()->popViewControllerAnimated(false);
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 3) << "owed to the next appearance";
    // The tab is covered and uncovered once more with no change in between. A debt that was not
    // crossed off at the first return would make the count 4.
    home->navigationController()->pushViewController(std::make_shared<UIViewController>(), false);
    settle(0.5);
    home->navigationController()->popViewControllerAnimated(false);
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedTipChecks::checks(), 3) << "and only once";
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVValueAddedServiceProtocol::kProtocolName);
}

TEST_F(HomeTabCloud, AJoinedHomeTakesTheHomeManagementPageOffTheStack)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    auto nav = home->navigationController();
    ASSERT_TRUE(nav);
    // The page is pushed over the tab so that the stack holds two controllers. The notification
    // must take off the upper one and leave the tab itself at the front.
    auto management = std::make_shared<JVHouseManagementViewController>();
    nav->pushViewController(management, false);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);

    NSNotificationCenter::defaultCenter().post("kNotificationHomeAcceptAdd");
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 1u) << "the home list is dropped, the home tab stays";
    EXPECT_EQ(nav->viewControllers().front(), home);
    // Joining a home also loads the tab again, and the test waits for the end of that load so it
    // doesn't run on into tear-down.
    EXPECT_TRUE(until([&] { return !home->isLoading(); }));
}

TEST_F(HomeTabCloud, ANewGroupsPanelOpensHalfASecondAfterItIsAnnounced)
{
    CloudHomeStore homes(cloud->store());
    // The group is written to the cloud before the tab is shown, so the tab's first load brings it
    // along and the app can find its model.
    auto made = homes.createGroup(Value::dict({ { "name", "Reading lights" }, { "productId", "demo.lamp" },
        { "homeId", cloud->store().device(kLamp)->homeId }, { "devIds", Value::array({ kLamp }) } }));
    ASSERT_TRUE(made);
    JVModule::registService("HomeTabRecordedPanels", JVPanelProtocol::kProtocolName);
    HomeTabRecordedPanels::openedGroups().clear();
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // The group, and the home it is in loaded: a group whose home is still
    // loading reads as empty.
    ASSERT_TRUE(until([&] {
        auto group = JarvoSmartGroup::groupWithGroupId(*made);
        return group && group->groupModel() && !home->isLoading();
    }));

    // All three notices are posted at the same moment. The first two name no group that can be
    // opened, so they must pass without a panel, and the log must end with just the id of the new
    // group.
    struct Case {
        const char* what;
        Value payload;
    } cases[] = {
        { "no group named", Value::dict() },
        { "a group the home does not have", Value::dict({ { "group", "no-such-group" } }) },
        { "the new group", Value::dict({ { "group", *made } }) },
    };
    for (const auto& c : cases)
        NSNotificationCenter::defaultCenter().post("kCreateGroupComplete", JVNotificationPayload::make(c.payload));
    // The clock is moved by hand to either side of the delay. With half a second that means 0.4 s,
    // where nothing may be open yet, and then 0.6 s, where the panel is due.
    clock->advance(JVHomeIndexViewController::kGroupPanelDelay - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(HomeTabRecordedPanels::openedGroups().empty()) << "not before the pages are back";
    clock->advance(0.2);
    // Opening a panel may still ask the cloud for the group's product.
    NSRunLoop::runUntil([] { return !HomeTabRecordedPanels::openedGroups().empty(); }, 30);
    NSRunLoop::runUntilIdle();
    // The list is compared as a whole, so a panel opened for one of the two useless notices would
    // appear as an extra entry.
    EXPECT_EQ(HomeTabRecordedPanels::openedGroups(), (std::vector<std::string> { *made }));
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
}

TEST_F(HomeTabCloud, AnAdministratorDismissesAnEmptyGroupInTheCloudBehindTheLoadingIndicator)
{
    // Counts the loading indicators on screen by class. A number tells one indicator from two
    // stacked ones and makes 0 a proof that none is left.
    auto loadingIndicators = [] {
        return UITestDriver::findViewsMatching([](const UIView& v) { return v.isKindOfClass(JVProgressHUD::kClassName); }).size();
    };
    CloudHomeStore homes(cloud->store());
    // The group has an empty device list from the start. That is what makes selecting it offer the
    // dismissal and not a panel.
    auto made = homes.createGroup(Value::dict({ { "name", "Empty lights" }, { "productId", "demo.lamp" },
        { "homeId", cloud->store().device(kLamp)->homeId }, { "devIds", Value::array() } }));
    ASSERT_TRUE(made);
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // Waits for the group's model and for the end of the home's load, since a group whose home is
    // still loading also reads as empty.
    ASSERT_TRUE(until([&] {
        auto group = JarvoSmartGroup::groupWithGroupId(*made);
        return group && group->groupModel() && !home->isLoading();
    }));
    auto model = JarvoSmartGroup::groupWithGroupId(*made)->groupModel();
    ASSERT_EQ(model->deviceNum(), 0);

    // The selection is made through the shared helper directly, without a tile and with null as
    // its first argument. The test is about what follows a selection, not about the tap.
    JVHomeDeviceSelectUtil::sharedInstance()->didSelectRowWithModel(nullptr, model);
    settle();
    // Two steps are needed before the cloud is asked: this offer, then the confirmation dialog. No
    // indicator may show until the dialog is confirmed.
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("group_no_device_dismiss")));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("group_dismiss_dialog_title")));
    ASSERT_EQ(loadingIndicators(), 0u);
    // Held, so the indicator is seen while the cloud works.
    auto hold = CloudFault::make("s.m.dev.group.dismiss", CloudFault::Kind::Hold);
    cloud->injectFault(hold);
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("Confirm")));
    // One held call means the request has arrived and is waiting. The indicator can then be
    // counted without racing the answer.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    EXPECT_EQ(loadingIndicators(), 1u);
    cloud->clearFaults();
    cloud->releaseHeld();
    // The group has to be gone from the store and the app's calls finished. The store changes
    // before the app has its answer, so the first condition alone would come too early for the
    // indicator check.
    ASSERT_TRUE(until([&] { return !homes.group(*made).has_value() && JarvoApi::callsInFlight() == 0; }));
    settle();
    EXPECT_EQ(loadingIndicators(), 0u) << "the indicator goes with the answer";
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());
}

TEST_F(HomeTabCloud, TheStoredGridChoiceShowsTwoTilesARow)
{
    // Stored before the tab is made, so the very first rows are already built as a grid.
    JVSLKVOperator::setNumberValue(Value(1), JVHomeListHandler::kSortTypeKey);
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] {
        auto page = home->currentPage();
        return page && !page->rows().empty() && page->rows().front().item->viewIndentify == "JVSHDeviceSimpleCellIViewComponent";
    }));
    // Rows are counted, not tiles: two devices at two to a row give one row, where the list would
    // give two.
    EXPECT_EQ(home->currentPage()->rows().size(), 1u) << "lamp and plug share one row";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_grid"));
}

TEST_F(HomeTabCloud, AnOfflinePlugIsMaskedAndTheLampsWarningIsReadByATap)
{
    auto plug = cloud->store().device(kPlug);
    ASSERT_TRUE(plug);
    plug->online = false;
    ASSERT_TRUE(cloud->store().putDevice(*plug));
    // The warning is stored for the lamp before the tab loads, so it arrives with the home's
    // details and shows up as a status entry on the tile.
    CloudDeviceWarning warning;
    warning.devId = kLamp;
    warning.dpId = 1;
    warning.warnLevel = 3;
    warning.latestWarnTime = 1'700'000'000'000.0;
    cloud->homeScreen().addWarning(warning);
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // After the module is made: it connects the tile actions of the app.
    int opened = 0;
    // The handler is a static of the controller and captures a local counter by reference. It
    // therefore has to be taken off at the end of the test, before that counter goes out of scope.
    JVHomeIndexViewController::setTileActionHandler([&](const JVHomeTileAction& action) {
        if (action.kind == JVHomeTileAction::Kind::Tap && action.device && action.device->devId() == kLamp)
            opened++;
    });
    // The offline mask and the warning may come with different answers, so the wait asks for both
    // before either tile is examined.
    ASSERT_TRUE(until([&] {
        auto lampTile = tileNamed(*home, "Living room lamp");
        auto plugTile = tileNamed(*home, "Kitchen plug");
        return lampTile && plugTile && !lampTile->cellData()->statusData.empty() && plugTile->cellData()->showIconMask;
    }));
    auto lampTile = tileNamed(*home, "Living room lamp");
    auto plugTile = tileNamed(*home, "Kitchen plug");
    EXPECT_TRUE(lampTile->cellData()->statusData.front().isWarning);
    EXPECT_FALSE(lampTile->statusView()->isHidden());
    EXPECT_TRUE(lampTile->quickSwitchButton()->isHidden()) << "a badge and the switch never show together";
    EXPECT_TRUE(plugTile->quickSwitchButton()->isHidden()) << "a masked tile has no switch";
    EXPECT_EQ(plugTile->containerView()->alpha(), 0.5);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_offline_warning"));

    ASSERT_TRUE(UITestDriver::tapView(*lampTile->containerView()));
    settle();
    EXPECT_EQ(opened, 1) << "the tap goes to the panel opener with the lamp";
    // Tapping marks the warning as seen, and the tile loses its badge without a pull. The store is
    // read afterwards to make sure that the cloud was told too.
    ASSERT_TRUE(until([&] {
        auto now = tileNamed(*home, "Living room lamp");
        return now && now->cellData()->statusData.empty();
    }));
    EXPECT_TRUE(cloud->homeScreen().warnings().front().read) << "the cloud heard the warning was seen";
    JVHomeIndexViewController::setTileActionHandler(nullptr);
}

TEST_F(HomeTabCloud, RoomsGetPagesAndADeviceSharedByAnotherAccountEndsTheWholeHomePage)
{
    auto demoHome = cloud->store().device(kLamp)->homeId;
    CloudHomeStore homes(cloud->store());
    // One room gets the lamp and the other stays empty. The empty one is used at the end to show
    // what a page without devices offers.
    auto living = homes.createRoom(demoHome, "Living room");
    ASSERT_TRUE(living);
    ASSERT_TRUE(homes.createRoom(demoHome, "Attic"));
    auto room = homes.room(*living);
    room->set("devIds", Value::array({ kLamp }));
    ASSERT_TRUE(homes.putRoom(*room));
    // A second account has to own the fan. Only a device from another account's home can be listed
    // as shared with the demo user.
    CloudAccount neighbour;
    neighbour.uid = "uid-neighbour";
    neighbour.email = "neighbour@example.com";
    neighbour.countryCode = "1";
    ASSERT_TRUE(cloud->createAccount(neighbour, "Pw-neighbour-1"));
    CloudHome theirs;
    theirs.ownerUid = neighbour.uid;
    theirs.name = "Next door";
    auto theirHome = cloud->store().createHome(theirs);
    ASSERT_TRUE(theirHome);
    CloudDevice fan;
    fan.devId = "neighbour-fan";
    fan.homeId = *theirHome;
    fan.name = "Neighbour's fan";
    fan.productId = "demo.plug";
    fan.localKey = "fedcba9876543210";
    ASSERT_TRUE(cloud->store().putDevice(fan));
    ASSERT_TRUE(homes.shareDevice(fan.devId, account.uid));

    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // Three pages are the whole home plus the two rooms. The fan's tile is waited for as well,
    // because shared devices may come later than the rooms.
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Neighbour's fan") && home->listHandler()->pageCount() == 3; }));
    EXPECT_EQ(home->listHandler()->roomNames(), (std::vector<std::string> { "All devices", "Living room", "Attic" }));
    auto rows = home->currentPage()->rows();
    // The four rows are the lamp, the plug, the heading of the shared section and the fan.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].item->viewIndentify, "JVSHDeviceShareTipCellIViewComponent") << "the shared section comes last";
    EXPECT_EQ(rows[3].item->viewIndentify, "JVHomeShareIdentify");
    EXPECT_TRUE(UITestDriver::findViewWithText("Shared with me"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_shared"));

    // Page 0 is the whole home and page 1 the living room, so index 2 is the attic, which has no
    // devices.
    home->pagingView()->jumpToItemWithIndex_animated(2, false);
    ASSERT_TRUE(until([&] {
        auto page = home->currentPage();
        // An empty page still has one row, the one with the tip. The kind of row has to be
        // checked, since a page with a single device would also have the size 1.
        return page && page->rows().size() == 1 && page->rows().front().item->viewIndentify == "JVSHDeviceListEmptyTipViewComponent";
    }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Add device")) << "the owner is offered to add one";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_room_empty"));
}

// The cloud's configuration switches the camera entry on from two cameras:
// the top bar offers it once the home holds the second.
TEST_F(HomeTabCloud, TheTopBarOffersTheCameraGridOnceTheHomeHoldsTwoCameras)
{
    auto demoHome = cloud->store().device(kLamp)->homeId;
    CloudHomeStore homes(cloud->store());
    // The product is stored before the devices that name it. Its category is what marks them as
    // cameras; the device records carry only the product's id.
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "test.camera" }, { "name", "Camera" }, { "category", "sp" },
        { "categoryCode", "sp" } })));
    auto putCamera = [&](const char* devId, const char* name) {
        CloudDevice camera;
        camera.devId = devId;
        camera.homeId = demoHome;
        camera.name = name;
        camera.productId = "test.camera";
        camera.localKey = "0011223344556677";
        return static_cast<bool>(cloud->store().putDevice(camera));
    };
    ASSERT_TRUE(putCamera("cam-porch", "Porch camera"));
    // An entry that is missing and one that is hidden both count as not offered.
    auto entry = [] {
        auto view = UITestDriver::findViewWithAccessibilityIdentifier("homepage_ipc");
        return view && !view->isHidden();
    };

    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Porch camera") != nullptr; }));
    // The threshold comes from the cloud's configuration and is nil until that answer has been
    // stored. Checking the entry earlier would find it hidden for the wrong reason.
    ASSERT_TRUE(until([&] { return !JVSLKVOperator::intValueForKey("JVSmartIsipcThreshold").isNil(); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.client.conf.get"), 1u);
    EXPECT_EQ(JVSLKVOperator::intValueForKey("JVSmartIsipcThreshold").intValue(), 2);
    // With a threshold of 2 and one camera the entry stays away; the second camera below brings
    // the count up to 2.
    EXPECT_FALSE(entry()) << "one camera is not enough";

    ASSERT_TRUE(putCamera("cam-garden", "Garden camera"));
    home->reloadListIsRefresh(true);
    // The tile and the entry are waited for together, because the top bar may be updated a little
    // after the list.
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Garden camera") != nullptr && entry(); }));
    EXPECT_TRUE(entry());
}

// An account without a home gets the no-home screen pushed over the tab,
// with the screen it covers blurred behind it.
TEST_F(HomeTabCloud, AnAccountWithoutAHomeGetsTheNoHomeScreenOverASnapshotOfTheTab)
{
    // A newly created account has no home of its own, unlike the demo account that the set-up
    // signed in. Signing in with it replaces that session.
    CloudAccount fresh;
    fresh.username = "nohome@example.com";
    fresh.email = "nohome@example.com";
    fresh.nickname = "Nell";
    auto created = cloud->createAccount(fresh, "Pw-nell-123");
    ASSERT_TRUE(created);
    auto session = cloud->openSession(created->uid, kAppKey);
    ASSERT_TRUE(session);
    JarvoUser::resetWithUserInfo(cloud->loginResult(*created, *session), 6);
    // The screen stays up: the default home it makes at once is refused.
    cloud->injectFault(CloudFault::serverError("jarvo.m.location.add", "SERVER_BUSY").repeat(5));
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    auto nav = home->navigationController();
    ASSERT_TRUE(nav);
    // The home list has to be answered first, because only an answer without homes leads to the
    // no-home screen. The delay before it comes up starts after that.
    ASSERT_TRUE(until([&] { return !home->isLoading() && JarvoApi::callsInFlight() == 0; }));
    // Half a second on, the screen comes without animation.
    settle(1);
    auto empty = std::dynamic_pointer_cast<JVHomeIndexEmptyController>(nav->topViewController());
    ASSERT_TRUE(empty) << nav->topViewController()->className();
    auto back = empty->backImageView();
    ASSERT_TRUE(back && back->image()) << "a snapshot of the window behind";
    // The picture has the size of the whole window, so it includes the bars around the tab and not
    // just the tab's own view.
    EXPECT_EQ(back->image()->size(), window->bounds().size);
    // The blur is a view laid over the picture and not part of its pixels, so it is looked for
    // among the subviews.
    bool blurred = false;
    for (const auto& sub : back->subviews())
        blurred = blurred || std::dynamic_pointer_cast<UIVisualEffectView>(sub) != nullptr;
    EXPECT_TRUE(blurred);
    // The fault was set for five calls and some may be left, so it is cleared. Alerts raised by
    // the refused default home are removed too.
    cloud->clearFaults();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// Each time the tab shows again it seeks its home's SIG mesh proxy, so a
// proxy lost while another screen was up is found without a new load.
TEST_F(HomeTabCloud, TheTabSeeksItsHomesMeshProxyEachTimeItAppears)
{
    // The mesh has to be in the cloud before the tab loads, so that the home is found to have one.
    ASSERT_TRUE(CloudSigMeshDemo::seed(*cloud));
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr && JarvoApi::callsInFlight() == 0; }));
    auto current = home->homeBiz()->currentHome();
    ASSERT_TRUE(current);
    auto sig = JVBleMeshHomeLists::sigMeshModel(current->homeId());
    // The tab's own load may not have fetched the mesh list, so the test asks for it if needed.
    // Success and failure both end the wait; whether a mesh was really found is decided by the
    // assertion after it.
    if (!sig) {
        bool listed = false;
        JVBleMeshHomeLists::getSIGMeshList(current->homeId(), [&](const auto&) { listed = true; },
            [&](const NSError&) { listed = true; });
        ASSERT_TRUE(until([&] { return listed; }));
        sig = JVBleMeshHomeLists::sigMeshModel(current->homeId());
    }
    ASSERT_TRUE(sig) << "the demo home has a SIG mesh";
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    // Another screen ran a scan of its own meanwhile.
    manager->startScanWithScanType(2, sig);
    // The manager is shared, so the other scan's type 2 replaces whatever the tab had set. From
    // this known state a later 1 can only come from the tab showing again.
    ASSERT_EQ(manager->scanType(), 2u);
    auto nav = home->navigationController();
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    // Covering the tab must leave the running scan alone. The change belongs to the return, not to
    // the departure.
    EXPECT_EQ(manager->scanType(), 2u);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(manager->scanType(), 1u) << "back on the tab, it seeks the proxy";
    // The shared manager would carry its scan type and mesh into the next test, so it is thrown
    // away.
    JarvoSmartSIGMeshManager::resetShared();
}

TEST_F(HomeTabCloud, AFailedHomeListWithoutAHomeShowsThePlaceholderAndItsRetryLoads)
{
    // Signing out makes the home list fail, and with no home loaded the tab has nothing else to
    // show.
    JarvoUser::clearUserInfo();
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // The placeholder must sit in a view hierarchy as well as exist, since a view that was made
    // but not added would not be seen.
    ASSERT_TRUE(until([&] { return home->errorView() && home->errorView()->superview(); }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_error"));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The account signs in again while the placeholder is up. The failed list is loaded again by
    // the tap on the placeholder.
    auto session = cloud->openSession(account.uid, kAppKey);
    ASSERT_TRUE(session);
    JarvoUser::resetWithUserInfo(cloud->loginResult(account, *session), 6);
    ASSERT_TRUE(UITestDriver::tapView(*home->errorView()->continerView()));
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") != nullptr; }));
    // The placeholder is dropped and not merely hidden, so the accessor gives null after a good
    // load.
    EXPECT_FALSE(home->errorView()) << "a good list takes the placeholder away";
}

TEST_F(HomeTabCloud, TheHomeTabAsksTheCloudForTheBetaEachTimeItSetsUp)
{
    JVModuleManager::sharedInstance()->registServiceForImpl(std::make_shared<JVTestFlightImpl>());
    ASSERT_TRUE(JVModule::serviceOfProtocol<JVTestFlightProtocol>());
    // The count is taken before the tab exists, so the check measures the increase and doesn't
    // depend on calls made during set-up.
    std::size_t before = cloud->receivedCount("jarvo.m.app.test.flight");
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Living room lamp") != nullptr; }));
    // Waiting for more than the old count catches the first request, and the settling after it
    // gives a second one time to appear. Only then does the exact number prove once.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.app.test.flight") > before; }));
    testsupport::settleWork();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.test.flight"), before + 1) << "once per set-up";
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVTestFlightProtocol::kProtocolName);
}

TEST_F(HomeTabCloud, AnAccountAwaitingItsDataUpgradeSeesTheOverlayUntilTheUpgradeSucceeds)
{
    // Not asked on this road: the beta waits for the next set-up.
    JVModuleManager::sharedInstance()->registServiceForImpl(std::make_shared<JVTestFlightImpl>());
    std::size_t betaChecks = cloud->receivedCount("jarvo.m.app.test.flight");
    // Version 0 is written to the stored account first and a new session is opened from it. The
    // app learns that an upgrade is due from the login result, so changing the store alone would
    // not be enough.
    auto stored = cloud->store().account(account.uid);
    ASSERT_TRUE(stored);
    stored->dataVersion = 0;
    ASSERT_TRUE(cloud->store().updateAccount(*stored));
    auto session = cloud->openSession(account.uid, kAppKey);
    ASSERT_TRUE(session);
    JarvoUser::resetWithUserInfo(cloud->loginResult(*stored, *session), 6);
    // The fault answers one call, so the first upgrade fails and the retry further down gets
    // through.
    cloud->injectFault(CloudFault::serverError("jarvo.m.user.data.upgrade", "SYSTEM_ERROR", "busy"));

    auto home = showHomeTab();
    ASSERT_TRUE(home);
    auto overlay = home->updateView();
    EXPECT_EQ(overlay->superview(), window) << "the overlay covers the whole window";
    ASSERT_TRUE(until([&] { return overlay->type() == JVHomeUpdateView::Failed; }));
    EXPECT_EQ(overlay->superview(), window);
    // A null paging view shows that the failed upgrade stopped the tab before it built a page for
    // a home.
    EXPECT_FALSE(home->pagingView()) << "no home is loaded before the upgrade";
    EXPECT_EQ(cloud->store().account(account.uid)->dataVersion, 0);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(0.1);

    // "Reload" shows the updating state at once and tries again 2 s later.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Reload"));
    // Checked directly after the tap, as the state changes before the request goes out.
    EXPECT_EQ(overlay->type(), JVHomeUpdateView::Updating);
    EXPECT_TRUE(UITestDriver::findViewWithText("Updating your data"));
    // 2.1 seconds is just past the 2 seconds that the retry waits.
    settle(2.1);
    ASSERT_TRUE(until([&] { return !overlay->superview() && tileNamed(*home, "Living room lamp"); }));
    EXPECT_EQ(cloud->store().account(account.uid)->dataVersion, 1) << "the cloud holds the upgraded account";
    EXPECT_FALSE(JarvoSmartSDK::sharedInstance()->checkVersionUpgrade());
    EXPECT_TRUE(UITestDriver::findViewWithText("Demo home"));
    testsupport::settleWork();
    // The whole run, including the retry that succeeded, leaves the count of beta checks where it
    // was.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.app.test.flight"), betaChecks);
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVTestFlightProtocol::kProtocolName);
}

TEST_F(HomeTabCloud, TheQuickSwitchTurnsTheSimulatedLampOffAndTheTileFollowsItsReports)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    auto tile = tileNamed(*home, "Living room lamp");
    ASSERT_TRUE(tile->quickSwitchButton()->isSelected());

    // The tap goes the full way: tile, channel, broker and lamp, then the lamp's report back to
    // the tile. Each stage is waited for in turn, so a failure shows which part broke.
    ASSERT_TRUE(UITestDriver::tapView(*tile->quickSwitchButton()));
    ASSERT_TRUE(until([&] { return !lamp->commands().empty(); }));
    EXPECT_EQ(lamp->commands().front().protocol, 5);
    // The tile's data and then its switch follow the report.
    ASSERT_TRUE(until([&] {
        auto now = tileNamed(*home, "Living room lamp");
        return now && !now->cellData()->isOpen && !now->quickSwitchButton()->isSelected();
    }));
    // The lamp's own state is read too, because a tile that merely switched its display would pass
    // the check before.
    EXPECT_EQ(lamp->dps()["1"], Value(false));

    // Switched on at the lamp itself: the tile follows; a brightness report
    // alone is a quick point and redraws too, but publishes nothing.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(until([&] {
        auto now = tileNamed(*home, "Living room lamp");
        return now && now->cellData()->isOpen;
    }));
    // Still the one command from the tap: following a report must not send anything back, or lamp
    // and app could answer each other without end.
    EXPECT_EQ(lamp->commands().size(), 1u);
}

// A tab covered by a device's page shows a report heard meanwhile when it
// is uncovered, and its quick switch acts from what the report said.
TEST_F(HomeTabCloud, AReportHeardWhileTheTabIsCoveredShowsWhenItIsUncovered)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    ASSERT_TRUE(tileNamed(*home, "Living room lamp")->cellData()->isOpen);
    // The lamp is switched off first, so the report heard under the other page is a real change
    // from off to on.
    ASSERT_TRUE(UITestDriver::tapView(*tileNamed(*home, "Living room lamp")->quickSwitchButton()));
    ASSERT_TRUE(until([&] {
        auto tile = tileNamed(*home, "Living room lamp");
        return tile && !tile->cellData()->isOpen && !tile->quickSwitchButton()->isSelected();
    }));

    // Asks the app's device model and not a tile, because a covered tab may not redraw. This shows
    // that the report was heard before the tab is uncovered.
    auto lampIsOn = [] {
        auto device = JarvoSmartDevice::deviceWithDeviceId(kLamp);
        auto model = device ? device->deviceModel() : nullptr;
        return model && model->dps()["1"] == Value(true);
    };
    home->navigationController()->pushViewController(std::make_shared<UIViewController>(), false);
    settle(0.5);
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(until(lampIsOn)) << "the app heard the lamp while covered";
    settle(0.5);
    home->navigationController()->popViewControllerAnimated(false);
    settle(0.5);
    auto tile = tileNamed(*home, "Living room lamp");
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->cellData()->isOpen);
    EXPECT_TRUE(tile->quickSwitchButton()->isSelected());

    // The switch turns off what the lamp said is on.
    std::size_t before = lamp->commands().size();
    ASSERT_TRUE(UITestDriver::tapView(*tile->quickSwitchButton()));
    ASSERT_TRUE(until([&] { return lamp->commands().size() > before; }));
    // The result depends on the state the switch started from. Had the tile still believed the
    // lamp was off, the tap would have sent on, and the lamp would not read false.
    EXPECT_EQ(lamp->dps()["1"], Value(false));
}

// The lamp's report reloads the lamp's row alone: the plug's row keeps its
// view and the data it drew. A change of the home's devices rebuilds the
// list, so the plug's row gets its data made again.
TEST_F(HomeTabCloud, ALampsReportReloadsOnlyItsRowAndAHomeChangeRebuildsTheList)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    ASSERT_TRUE(until([&] { return tileNamed(*home, "Kitchen plug") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(waitUntilTheHomeHasLoaded(*home));
    // The cells and their data are kept as shared pointers and compared by identity. An equal but
    // newly made object therefore counts as reloaded, and holding them keeps an address from being
    // used again.
    auto plug = tileNamed(*home, "Kitchen plug");
    auto plugData = plug->cellData();
    auto lampData = tileNamed(*home, "Living room lamp")->cellData();
    ASSERT_TRUE(lampData->isOpen);

    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(until([&] {
        auto tile = tileNamed(*home, "Living room lamp");
        return tile && !tile->cellData()->isOpen && !tile->quickSwitchButton()->isSelected();
    }));
    // The lamp's tile has new data while the plug's has not, so the report touched one row.
    EXPECT_NE(tileNamed(*home, "Living room lamp")->cellData(), lampData);
    EXPECT_EQ(tileNamed(*home, "Kitchen plug"), plug) << "the plug's cell is the same instance";
    EXPECT_EQ(tileNamed(*home, "Kitchen plug")->cellData(), plugData) << "the plug's row was not reloaded";

    // This notification stands for a change in the home's devices. It rebuilds the list, so the
    // plug's data must now be a new object, and the lamp must still be off from its last report.
    NSNotificationCenter::defaultCenter().post(JVHomeListHandler::kNeedRefresh);
    settle(0.5);
    ASSERT_TRUE(tileNamed(*home, "Kitchen plug"));
    EXPECT_NE(tileNamed(*home, "Kitchen plug")->cellData(), plugData) << "a rebuild maps every tile again";
    EXPECT_FALSE(tileNamed(*home, "Living room lamp")->cellData()->isOpen);
}

// A press on the plug's tile held while the lamp's report reloads the
// lamp's row still opens the plug's panel when it lifts.
TEST_F(HomeTabCloud, APressOnOneTileOutlivesAReportThatReloadsAnothersRow)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    std::shared_ptr<UITouch> touch;
    ASSERT_NO_FATAL_FAILURE(pressThePlugsTile(home, touch));
    // Kept to prove below that the plug's row was not remade. Without that proof the test could
    // not say that the press outlived a reload of the other row.
    auto plugData = tileNamed(*home, "Kitchen plug")->cellData();

    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    // Layout runs in each pass so that the lamp's row is really replaced on screen while the
    // finger is still down on the plug.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        window->layoutIfNeeded();
        auto tile = tileNamed(*home, "Living room lamp");
        return tile && !tile->cellData()->isOpen;
    }, 60.0));
    NSRunLoop::runUntilIdle();
    window->layoutIfNeeded();
    ASSERT_EQ(tileNamed(*home, "Kitchen plug")->cellData(), plugData) << "the plug's row was left as it was";
    EXPECT_TRUE(HomeTabRecordedPanels::openedGroups().empty()) << "nothing opens before the press lifts";
    UITestDriver::touchUp(touch);
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedPanels::openedGroups(), (std::vector<std::string> { "" })) << "the plug's panel opened";
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
}

// A press on the plug's tile held while the header is placed again (an item
// came or went and its height changed) still opens the plug's panel.
TEST_F(HomeTabCloud, APressOnATileOutlivesTheHeaderPlacedAgain)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    std::shared_ptr<UITouch> touch;
    ASSERT_NO_FATAL_FAILURE(pressThePlugsTile(home, touch));
    auto paging = home->pagingView();
    ASSERT_TRUE(paging && paging->headerView());
    // Setting the same header and hover view again makes the paging view place them anew without
    // needing an item that really comes or goes.
    paging->setHeaderView(paging->headerView());
    paging->setHoverView(paging->hoverView());
    NSRunLoop::runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_TRUE(HomeTabRecordedPanels::openedGroups().empty()) << "nothing opens before the press lifts";
    UITestDriver::touchUp(touch);
    settle(0.5);
    EXPECT_EQ(HomeTabRecordedPanels::openedGroups(), (std::vector<std::string> { "" })) << "the plug's panel opened";
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVPanelProtocol::kProtocolName);
}

TEST_F(HomeTabCloud, APressOnATilesNameOutlivesItsOwnReportInTheList)
{
    // False leaves the stored layout alone, so the press happens in the list, where the lamp has a
    // row to itself.
    pressOnTheLampsNameOutlivesItsReport(false);
}

TEST_F(HomeTabCloud, APressOnATilesNameOutlivesItsOwnReportInTheGrid)
{
    // True stores the grid choice first. Lamp and plug then share one row, so the report reloads a
    // row holding both tiles.
    pressOnTheLampsNameOutlivesItsReport(true);
}

TEST_F(HomeTabCloud, APressOnATileOutlivesTheHomesRefreshFromTheCloud)
{
    // Refreshing in place keeps the list and updates it under the finger.
    pressOutlivesTheHomesReload(true);
}

TEST_F(HomeTabCloud, APressOnATileOutlivesTheHomeShownAnewFromTheCloud)
{
    // Showing the home anew may replace the page under the finger, which is harder on the press
    // than a refresh.
    pressOutlivesTheHomesReload(false);
}

TEST_F(HomeTabCloud, HoldingTheLampsBrightnessItemOpensItsSliderWhosePlusReachesTheSimulatedLamp)
{
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    // A home still loading rebuilds its tiles, which would cancel the held touch.
    ASSERT_NO_FATAL_FAILURE(waitUntilTheHomeHasLoaded(*home));
    settle();
    {
        // Unfolds the card so that its quick items exist to be pressed. On failure the view dump
        // shows what was covering the row.
        auto tapped = UITestDriver::tapView(*tileNamed(*home, "Living room lamp")->foldRow());
        ASSERT_TRUE(tapped) << tapped.error().description() << "\n" << UITestDriver::viewDump();
    }
    settle();
    auto tile = tileNamed(*home, "Living room lamp");
    ASSERT_TRUE(tile && tile->cellData()->showQuickControlView);
    auto items = tile->moreControlView()->itemViews();
    // The lamp offers a single quick item, its brightness, so index 0 below is that one.
    ASSERT_EQ(items.size(), 1u);

    // A tap would open the value dialog; a press held half a second opens
    // the compact slider instead. A late report may still rebuild the tile
    // under the held finger, which cancels the press: then press again on
    // the new tile.
    auto actions = JVJXHomeDeviceActionUtil::sharedInstance();
    std::shared_ptr<JVQuickOpValueSliderView> slider;
    // At most three presses. A press is repeated only if the tile was replaced while the finger
    // was down; if the same tile gave no slider, the loop ends and the assertion below reports it.
    for (int attempt = 0; attempt < 3 && !slider; ++attempt) {
        tile = tileNamed(*home, "Living room lamp");
        ASSERT_TRUE(tile && tile->cellData()->showQuickControlView);
        items = tile->moreControlView()->itemViews();
        ASSERT_EQ(items.size(), 1u);
        CGRect frame = items[0]->convertRect_toView(items[0]->bounds(), nullptr);
        auto touch = UITestDriver::touchDown(frame.center());
        ASSERT_TRUE(touch);
        // 0.6 s is just over the half second that makes a press count as held.
        UITestDriver::advanceClock(0.6);
        // Compared before the finger lifts, because lifting may itself change the tile and would
        // then look like a late report.
        bool rebuilt = tileNamed(*home, "Living room lamp") != tile;
        UITestDriver::touchUp(*touch);
        settle(0.5);
        slider = std::dynamic_pointer_cast<JVQuickOpValueSliderView>(actions->contentView());
        if (!rebuilt)
            break;
    }
    ASSERT_TRUE(slider) << "a value point gets the slider";
    // The dialog belongs to a short tap. Its absence shows that lifting after a long press was not
    // taken for a tap as well.
    EXPECT_FALSE(actions->manager()) << "no value dialog opened as well";
    EXPECT_EQ(slider->dpValue(), Value(500)) << "it starts from the lamp's value";
    EXPECT_TRUE(slider->window()) << "it is on screen, in an alert";
    EXPECT_TRUE(UITestDriver::findViewWithText("Brightness"));
    ASSERT_TRUE(until([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }));
    // The whole screen is taken, not the tab's window, so the alert that carries the slider is in
    // the picture.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(2), kReferences, "home_quickop_slider"));

    ASSERT_TRUE(UITestDriver::tapView(*slider->addButton()));
    ASSERT_TRUE(until([&] { return !lamp->commands().empty(); }));
    EXPECT_EQ(lamp->commands().front().protocol, 5);
    // The lamp's own value went from 500 to 501, so the step was counted from the reported value
    // and reached the device.
    ASSERT_TRUE(until([&] { return lamp->dps()["2"] == Value(501); })) << "plus published one step up";

    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_FALSE(actions->contentView()) << "closing the alert frees the slot";
    // Cancelling closes the alert without sending anything more, neither the old value nor the new
    // one again.
    EXPECT_EQ(lamp->commands().size(), 1u);
}


TEST_F(HomeTabCloud, ItsTapsRecordTheirUsageEventsAfterActingAndTheLayoutToggleBefore)
{
    JVModule::registService("HomeTabRecordedEvents", "JarvoSmartAPMEventProtocol");
    // With the simulated lamp on the broker the quick switch succeeds, so no
    // failure toast outlives the test.
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    ASSERT_TRUE(home->pagingView());
    auto& events = HomeTabRecordedEvents::log();
    UIView& from = *home->view();
    auto lampTile = tileNamed(*home, "Living room lamp")->cellData();
    std::string storedLayout;
    struct Case {
        const char* name;
        std::function<void()> tap;
        // The expected events in the order they must be recorded; the lists are compared element
        // by element, so swapped events fail.
        std::vector<std::string> recorded;
    };
    const Case cases[] = {
        { "the room strip's menu", [&] { home->viewComponentTriggerShowMoreOptionAction(from); },
            { JV_EVENT_CLICK_HOME_SHOW_POP_OPTIONS } },
        { "the layout toggle", [&] {
             // The toggle stores the other layout, and the value is read back at once inside the
             // same step. The check after the loop uses it to show that a choice was really
             // written.
             home->viewComponentTriggerSortTypeDeviceAction(from);
             storedLayout = JVSLKVOperator::integerValueForKey(JVHomeListHandler::kSortTypeKey).toJSON();
         },
            { JV_EVENT_CLICK_HOME_POP_CELL_TYPE, JV_EVENT_10000087 } },
        { "all rooms", [&] { home->viewComponentTriggerAllRoomsAction(from); }, { JV_EVENT_10000088 } },
        { "the weather", [&] { home->viewComponentTriggerShowWeatherInfoAction(from); },
            { JV_EVENT_10000086, JV_EVENT_CLICK_HOME_WEATHER } },
        { "the home title", [&] {
             home->viewComponentTriggerHomeSelectAction(from);
             // The switcher lives on beyond this test; it must not cover the next one.
             if (auto shown = JVHomeDataManager::sharedInstance()->homeManageView())
                 shown->removeFromSuperview();
         },
            { JV_EVENT_10000080, JV_EVENT_CLICK_HOME_POP_HOME_MANAGER } },
        { "a quick switch", [&] { home->deviceCell_quickSwitchAction(lampTile, true); },
            { JV_EVENT_10000090, JV_EVENT_CLICK_HOME_DEVICE_ITEM_SWITCH } },
        { "a fold", [&] { home->deviceCell_quickFoldAction(lampTile, true); },
            { JV_EVENT_10000091, JV_EVENT_CLICK_HOME_UNFOLD_DEVICE_ACTION } },
        { "a scene card", [&] { home->viewComponent_didTappedSceneItem(from, JVHISceneItemEntity {}); },
            { JV_EVENT_10000093, JV_EVENT_CLICK_HOME_SCENE_ITEM } },
        { "the empty list's add button", [&] { home->viewComponentTriggerDeviceListEmptyAction(nullptr); },
            { JV_EVENT_10000085 } },
        { "the voice button", [&] { home->viewComponentTriggerVoiceControlAction(from); },
            { JV_EVENT_10000083, JV_EVENT_CLICK_HOME_VOICE } },
    };
    for (const auto& c : cases) {
        events.clear();
        c.tap();
        // Compared straight after the call with no settling, so an event recorded later would be
        // missed here and would make this row fail.
        EXPECT_EQ(events, c.recorded) << c.name;
    }
    EXPECT_NE(storedLayout, "null") << "the toggle still acted after recording";
    // The switch row only proved that its events were recorded. This waits for the command at the
    // lamp, which also lets the switch end before the test does.
    ASSERT_TRUE(until([&] { return !lamp->commands().empty(); })) << "the quick switch reached the lamp";
    events.clear();
    // The layout choice and the fold outlive the window; later tests start from neither.
    JVSLKVOperator::removeValueForKey(JVHomeListHandler::kSortTypeKey);
    // The fold state is held by a shared object, so the lamp's card would start unfolded in a
    // later test.
    JVJXHomeDeviceTempDataUtil::sharedInstance()->removeAllStatus();
}

} // namespace

namespace {

TEST_F(HomeTabCloud, AMembersAdministratorTapsMeetTheHomesRefusalAndRecordOnlyTheAllRoomsEvent)
{
    JVModule::registService("HomeTabRecordedEvents", "JarvoSmartAPMEventProtocol");
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return !home->isLoading() && home->pagingView(); }));
    // The id of the loaded home is used to find its model, so the member's version below replaces
    // the home that the tab is showing.
    auto current = JVSmartHouseHomeBiz::cachedHomeId();
    ASSERT_TRUE(current);
    auto owned = JarvoSmartHome::homeWithHomeId(*current)->homeModel();
    ASSERT_TRUE(owned);
    // The same home as a member holds it.
    auto member = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", owned->homeId() }, { "name", owned->name() },
        { "geoName", owned->geoName() }, { "lon", owned->longitude() }, { "lat", owned->latitude() },
        { "dealStatus", owned->dealStatus() }, { "role", 0 }, { "admin", false } }));
    // The cached home is replaced by the copy with role 0, and the cache's pending work is
    // finished before the role is read back. The taps below must not meet the old owner role.
    JVHomeCacheService::sharedInstance()->updateHomeInfo(member);
    JVHomeCacheService::sharedInstance()->drain();
    ASSERT_EQ(JarvoSmartHome::homeWithHomeId(*current)->homeModel()->role(), 0);

    auto& events = HomeTabRecordedEvents::log();
    UIView& from = *home->view();
    struct Case {
        const char* name;
        std::function<void()> tap;
        std::vector<std::string> recorded;
    };
    // Only the all-rooms tap records an event although it is refused. The other three expect an
    // empty list, so an event recorded ahead of the administrator check would fail.
    const Case cases[] = {
        { "add device", [&] { home->viewComponentTriggerAddDeviceAction(from); }, {} },
        { "all rooms", [&] { home->viewComponentTriggerAllRoomsAction(from); }, { JV_EVENT_10000088 } },
        { "device order", [&] { home->viewComponentTriggerSortDeviceGroupAction(from); }, {} },
        { "the empty list's add button", [&] { home->viewComponentTriggerDeviceListEmptyAction(nullptr); }, {} },
    };
    for (const auto& c : cases) {
        events.clear();
        c.tap();
        settle();
        EXPECT_EQ(events, c.recorded) << c.name;
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_member_not_operate"))) << c.name;
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_contact_manager"))) << c.name;
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("got_it"))) << c.name;
        // The refusal has to be gone before the next tap. If it stayed, its texts would still be
        // found and the next row would pass without an alert of its own.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // One controller is the tab itself, so none of the four refused taps pushed its page.
    EXPECT_EQ(home->navigationController()->viewControllers().size(), 1u) << "no page opened for the member";
    events.clear();
}

TEST_F(HomeTabCloud, AnEmptyHomeOffersTheAddDeviceGuideUntilTheUserHasSeenIt)
{
    JVModule::registService("HomeTabRecordedPairing", "JVActivatorProtocol");
    auto& offers = HomeTabRecordedPairing::guides();
    offers.clear();
    // The flag that remembers the guide is kept in the app's key-value store, so one left by an
    // earlier run would suppress the offer.
    JVSLKVOperator::removeValueForKey("userActivatorShow");
    auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    CloudHome empty;
    empty.ownerUid = account->uid;
    empty.name = "Empty flat";
    auto emptyId = cloud->store().createHome(empty);
    ASSERT_TRUE(emptyId);
    // The empty home is made the current one before the tab exists. Otherwise the tab could load
    // the demo home, whose devices rule the guide out.
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(*emptyId);
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return !offers.empty(); })) << "the empty home offers the guide";
    EXPECT_EQ(offers.front().screen, "JVHomeIndexViewController");
    // Not seen (switched off): offered again at the next load.
    offers.front().done(false);
    // The log is emptied after the completion has run, because the completion lives in the entry
    // that is removed here.
    offers.clear();
    home->reloadListIsRefresh(true);
    ASSERT_TRUE(until([&] { return !offers.empty(); }));
    offers.front().done(true);
    // Answering true stores 1 in the flag. After the answer false above, the guide had come back,
    // so it is the answer that decides and not the showing.
    EXPECT_EQ(JVSLKVOperator::integerValueForKey_defaultValue("userActivatorShow", Value(0)).intValue(), 1);
    offers.clear();
    home->reloadListIsRefresh(true);
    // Something that should not happen can't be waited for, so the load gets two seconds in which
    // a wrong offer would appear.
    settle(2);
    EXPECT_TRUE(offers.empty()) << "seen once is enough";
    JVSLKVOperator::removeValueForKey("userActivatorShow");
}

TEST_F(HomeTabCloud, AHomeWithDevicesNeverOffersTheAddDeviceGuide)
{
    JVModule::registService("HomeTabRecordedPairing", "JVActivatorProtocol");
    auto& offers = HomeTabRecordedPairing::guides();
    offers.clear();
    // With the flag removed the guide would be allowed, so its absence is due to the home's
    // devices and not to an earlier answer.
    JVSLKVOperator::removeValueForKey("userActivatorShow");
    std::shared_ptr<JVHomeIndexViewController> home;
    ASSERT_NO_FATAL_FAILURE(showTabWithLamp(home));
    // A second load gives the tab another chance to offer the guide, so the empty log covers the
    // first load and a refresh.
    home->reloadListIsRefresh(true);
    settle(2);
    EXPECT_TRUE(offers.empty());
}

} // namespace
