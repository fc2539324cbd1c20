/*
 * Opens real panel screens on the fake device kit and checks what the user, the script and the
 * native services see of them. A test stores a script as a bundle, loads a screen on it, then
 * posts notifications, taps or moves the manual clock. Scripts run on their bridge's own queue and
 * native work on the main run loop, so checks wait for both, and delays pass only through the
 * clock. The current panel context, the warm bridge, the alerts and the main bundle are shared by
 * the process, so screens are released and the loop drained between cases.
 */
#include "tests/features/panel/script/PanelModuleFixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "features/panel/script/JVRCTPanelViewController.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/runtime/JarvoSmartAPMECrashProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "uikit/core/UIColorJVHex.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/alert/JVAlertView.h"

namespace fs = std::filesystem;

namespace {

class PanelScreenTest : public PanelModuleFixture {
protected:
    void SetUp() override
    {
        PanelModuleFixture::SetUp();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        auto lamp = kit->addDevice("demo-lamp-0001");
        lamp->setName("Living room lamp");
        // Point 1 is the lamp's switch. It starts on, which is why the demo panel reads "On" until
        // a test changes it.
        lamp->setDps(Value::dict({ { "1", true }, { "2", 500 } }));
    }
    void TearDown() override
    {
        // The removal and crash alerts some tests raise must not cover the next test's screens.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        // Work scheduled on the manual clock does not run by itself. One second lets short delays
        // run out while the screen still exists.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        screen.reset();
        // A removal or crash alert left up would take the next test's taps.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        // Context and warm bridge can outlive the screen, so they are dropped before the base
        // fixture takes away the kit and the error handler.
        JVRCTPanelContext::setCurrentPanelContext(nullptr);
        JVRCTPreloadBridge::clearWarmBridge();
        PanelModuleFixture::TearDown();
        NSBundle::setMainBundle(nullptr);
    }

    // Writes the code as main.jsbundle into one fixed panel folder and returns its path. Each call
    // overwrites the file, so a test with several cases has to finish with one script before it
    // stores the next.
    std::string store(const std::string& code)
    {
        fs::path folder = dir.path() / "panel" / "demo.lamp_1.0_biz";
        fs::create_directories(folder);
        std::ofstream(folder / "main.jsbundle") << code;
        return (folder / "main.jsbundle").string();
    }

    void openScreen(const std::string& bundlePath)
    {
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(kit->devices["demo-lamp-0001"]);
        // The true marks a business pack: it holds the panel's script alone and relies on a base
        // bundle that the bridge has already loaded.
        screen->setBundle(bundlePath, true);
        screen->setExtraInitialProps(Value::dict());
        // Asking for the view loads the screen, so device, bundle and properties have to be set
        // before this line.
        screen->view()->setFrame(CGRect::make(0, 0, 375, 667));
        screen->bridge()->waitForIdle();
    }

    std::string lampState()
    {
        auto label = std::dynamic_pointer_cast<UILabel>(screen->rootView()->viewWithAccessibilityIdentifier("lamp_state"));
        return label ? label->text() : "<none>";
    }

    std::shared_ptr<JVRCTPanelViewController> screen;
};

TEST_F(PanelScreenTest, ABusinessPackOpensOnAWarmBridgeAFullBundleOnANewOne)
{
    // The mode is the number the load events have to carry: 1 for a pack on the warm bridge, 0 for
    // a full bundle on a new one.
    struct Case {
        bool bizPack;
        bool warm;
        int mode;
    };
    for (const Case& c : { Case { true, true, 1 }, Case { false, false, 0 } }) {
        SCOPED_TRACE(c.bizPack ? "business pack" : "full bundle");
        tracker->events.clear();
        std::ifstream lamp(testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle");
        std::string code(std::istreambuf_iterator<char>(lamp), {});
        // A full bundle brings the base script along. It goes in front because the panel's script
        // uses what the base defines, and the newline keeps a last line that has no line end from
        // running into the panel's first line.
        if (!c.bizPack) {
            std::ifstream base(testsupport::sourceDir() / "app/bundle/ios.base.jsbundle");
            code = std::string(std::istreambuf_iterator<char>(base), {}) + "\n" + code;
        }
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(kit->devices["demo-lamp-0001"]);
        screen->setBundle(store(code), c.bizPack);
        screen->view()->setFrame(CGRect::make(0, 0, 375, 667));
        // This has to be checked before any waiting, since the first frame and a moving clock take
        // the mask away.
        ASSERT_TRUE(screen->animationMaskView()) << "covered until the first frame";
        screen->bridge()->waitForIdle();
        NSRunLoop::runUntilIdle();
        // The bridge's type tells the two ways of opening apart: only the pack may land on a
        // preloaded bridge.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<JVRCTPreloadBridge>(screen->bridge())), c.warm);
        EXPECT_EQ(JVRCTPanelContext::currentPanelContext(), screen->panelContext());
        EXPECT_EQ(screen->panelContext()->appRNVersion(), "5.23");
        Value props = screen->initialProperties();
        EXPECT_FALSE(props.contains("extraInfo")) << "no caller properties, no extraInfo";
        EXPECT_EQ(props["devInfo"]["isVDevice"], Value(false));
        EXPECT_FALSE(props["devInfo"].contains("schemaArray"));
        EXPECT_TRUE(screen->rootView()->hasContent());
        EXPECT_EQ(lampState(), "On");
        // The first frame takes the mask away and reports the load times.
        clock->advance(1);
        EXPECT_FALSE(screen->animationMaskView());
        // The tracker was emptied at the top of the round, so the three events belong to this one
        // opening.
        ASSERT_EQ(tracker->events.size(), 3u);
        for (const auto& event : tracker->events) {
            EXPECT_EQ(event["attributes"]["mode"], Value(c.mode));
            EXPECT_EQ(event["attributes"]["dId"], Value("demo-lamp-0001"));
        }
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(PanelScreenTest, ARemovalThePanelStartedItselfBringsNoAlert)
{
    std::ifstream lamp(testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle");
    for (bool byPanel : { true, false }) {
        SCOPED_TRACE(byPanel ? "removed by the panel" : "removed elsewhere");
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(kit->devices["demo-lamp-0001"]);
        screen->setDevId("demo-lamp-0001");
        screen->setGwId("demo-lamp-0001");
        screen->setBundle(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });"), true);
        screen->view()->setFrame(CGRect::make(0, 0, 375, 667));
        screen->bridge()->waitForIdle();
        // This flag is the only difference between the rounds. The same notification follows in
        // both, so whether the alert count is 0 or 1 depends on it alone, and it has to be set
        // before the post.
        screen->panelContext()->setIsActiveDelete(byPanel);
        NSNotificationCenter::defaultCenter().post(kNotificationGatewayRemoved,
            JVNotificationPayload::make(Value::dict({ { "gwId", "demo-lamp-0001" } })));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(screen->removalAlertCount(), byPanel ? 0 : 1);
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(PanelScreenTest, OnlyThisDevicesReportsReachThePanel)
{
    std::ifstream lamp(testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle");
    openScreen(store(std::string(std::istreambuf_iterator<char>(lamp), {})));
    // Sends a report for point 1 and waits until the script has taken it in, so lampState() reads
    // the label after the update and not before.
    auto post = [this](const char* devId, bool on) {
        NSNotificationCenter::defaultCenter().post(kNotificationDeviceDpsUpdate,
            JVNotificationPayload::make(Value::dict({ { "devId", devId }, { "dps", Value::dict({ { "1", on } }) } })));
        screen->bridge()->waitForIdle();
    };
    // The other device's report comes first and has to leave "On" standing. The same report under
    // the lamp's own id then gives "Off", which shows that the first was ignored because of its id
    // and that reports do get through.
    post("lamp2", false);
    EXPECT_EQ(lampState(), "On");
    post("demo-lamp-0001", false);
    EXPECT_EQ(lampState(), "Off");
}

// A group whose panel changed under the user stops the panel's data and
// offers to leave; other group changes refresh the panel.
TEST_F(PanelScreenTest, AGroupWhosePanelChangedStopsItsDataAndOffersToLeave)
{
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    auto nav = std::make_shared<UINavigationController>();
    // A plain controller lies below the panel so that leaving has somewhere to go: the stack holds
    // two controllers while the panel is up and one after the user confirms.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto group = std::make_shared<JarvoSmartGroupModel>();
    group->setGroupId("g1");
    group->setName("Lights");
    screen = std::make_shared<JVRCTPanelViewController>();
    screen->setDevice(kit->devices["demo-lamp-0001"]);
    screen->setGroupId("g1");
    screen->setGroup(group);
    // The script keeps point 1 of each data event and counts the change events, so the test can
    // later read from it how often the panel was refreshed.
    screen->setBundle(store("var data = []; var changes = 0;"
                            "DeviceEventEmitter.addListener('dpDataChange', function (d) { data.push(d['1']); });"
                            "DeviceEventEmitter.addListener('deviceChanged', function () { changes++; });"
                            "AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });"),
        true);
    nav->pushViewController(screen, false);
    screen->bridge()->waitForIdle();
    NSRunLoop::runUntilIdle();
    // probe() works on the fixture's bridge field, so the screen's bridge is lent to it for this
    // test.
    bridge = screen->bridge();
    auto groupUpdate = [](const char* groupId, bool panelChanged) {
        NSNotificationCenter::defaultCenter().post(kNotificationGroupUpdate,
            JVNotificationPayload::make(Value::dict({ { "groupId", groupId }, { "panelChanged", panelChanged } })));
        NSRunLoop::runUntilIdle();
    };
    groupUpdate("g1", false);
    // g2 is not this panel's group, so its changed panel does not stop this one. The post still
    // refreshes the panel like the one before, which makes two entries of true and two changes.
    groupUpdate("g2", true);
    screen->bridge()->waitForIdle();
    EXPECT_EQ(probe("data"), *Value::fromJSON("[true, true]")) << "each change refreshes the panel";
    EXPECT_EQ(probe("changes"), Value(2));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("group_dp_info_update")));

    groupUpdate("g1", true);
    // If the text were missing and the key came back in its place, the search below would look for
    // the key and could pass without a readable sentence on screen.
    EXPECT_NE(jv_localized("group_dp_info_update"), "group_dp_info_update") << "a sentence, not its key";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("group_dp_info_update")));
    // The same kind of update refreshed the panel a moment ago. Now neither it nor a report from
    // the lamp itself may add to the two entries.
    groupUpdate("g1", false);
    NSNotificationCenter::defaultCenter().post(kNotificationDeviceDpsUpdate,
        JVNotificationPayload::make(Value::dict({ { "devId", "demo-lamp-0001" }, { "dps", Value::dict({ { "1", false } }) } })));
    NSRunLoop::runUntilIdle();
    screen->bridge()->waitForIdle();
    EXPECT_EQ(probe("data"), *Value::fromJSON("[true, true]")) << "nothing reaches the changed panel";
    EXPECT_EQ(probe("changes"), Value(2));
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the user chooses when to leave";
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm")));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Giving the bridge back keeps the base TearDown from closing it; it belongs to the screen.
    bridge.reset();
}

TEST_F(PanelScreenTest, AThrowingPanelBringsTheCrashAlert)
{
    // The base fixture's handler is taken out first, so a handler found after opening must have
    // been put there while the screen opened.
    ScriptRuntime::setFatalErrorHandler(nullptr);
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    int errors = 0;
    // The observer needs an object to be registered under, and a shared int will do. It is
    // declared after the counter and so is released before the counter that the callback writes
    // to.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, "kNotificationPanelLoadError",
        [&errors](const NSNotification&) { ++errors; });
    // Loading and registering succeed here. The error comes only when the component runs and calls
    // a method on null, so this covers a failure while rendering, not a broken script file.
    openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function () { null.boom(); }; });"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(ScriptRuntime::fatalErrorHandler());
    EXPECT_NE(jv_localized("jv_device_crash_tips"), "jv_device_crash_tips") << "a sentence, not its key";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_device_crash_tips")));
    ScriptRuntime::setFatalErrorHandler(nullptr);
    UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm"));
    NSRunLoop::runUntilIdle();
}

// A refresh of a SIG mesh node's panel asks the node for its state half a
// second later; other devices are not asked.
TEST_F(PanelScreenTest, ARefreshedSigMeshPanelAsksItsNodeHalfASecondLater)
{
    for (std::uint64_t type : { std::uint64_t(12), std::uint64_t(0) }) {
        SCOPED_TRACE(type);
        kit->devices["demo-lamp-0001"]->setDeviceType(type);
        // The kit's call log runs on from round to round, so it is emptied to count the queries of
        // this round alone.
        kit->calls.clear();
        openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });"));
        // As the factory sets them.
        screen->setDevId("demo-lamp-0001");
        screen->setGwId("demo-lamp-0001");
        NSNotificationCenter::defaultCenter().post(kNotificationDeviceInfoUpdate,
            JVNotificationPayload::make(Value::dict({ { "devId", "demo-lamp-0001" } })));
        // An update for another device must not add a query: for type 12 the count below stays at
        // 1, not 2.
        NSNotificationCenter::defaultCenter().post(kNotificationDeviceInfoUpdate,
            JVNotificationPayload::make(Value::dict({ { "devId", "someone-else" } })));
        NSRunLoop::runUntilIdle();
        // The two steps enclose the half second: after 0.4 seconds nothing may have been asked,
        // and after 0.6 the query must be there.
        clock->advance(0.4);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(kit->callsOf("querySigMeshStatus").empty()) << "not before half a second";
        clock->advance(0.2);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(kit->callsOf("querySigMeshStatus").size(), type == 12 ? 1u : 0u);
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

// Records the script failures handed to the crash service.
class RecordingCrashService : public NSObject, public JarvoSmartAPMECrashProtocol {
    JV_CLASS(RecordingCrashService, NSObject)
public:
    // Declares the report method below as supported, in the manner of respondsToSelector in
    // Objective-C.
    bool respondsToReportReactNativeException() const override { return true; }
    void reportReactNativeException_jsStarkTrace(const std::string& reason, const std::vector<std::string>& stack) override
    {
        // The reason arrives as JSON text. It is parsed here so that a test can look up single
        // fields such as devId.
        reports.push_back({ *Value::fromJSON(reason), stack });
    }
    std::vector<std::pair<Value, std::vector<std::string>>> reports;
};

TEST_F(PanelScreenTest, OnlyAReleasedPanelsCrashGoesToTheCrashService)
{
    auto crash = std::make_shared<RecordingCrashService>();
    // With module mode off the mediator answers from its own registry, where the recording service
    // can be placed. The mediator is a singleton, so the end of the test removes the service and
    // turns the mode on again.
    JVPanelMediator::sharedInstance().setIsJVModule(false);
    JVPanelMediator::sharedInstance().registService(JarvoSmartAPMECrashProtocol::kProtocolName, crash);
    auto lamp = kit->devices["demo-lamp-0001"];
    // These values have to come back in the report, the product id under the name pId.
    lamp->setProductId("demo.lamp");
    lamp->setUiId("demolamp");
    lamp->setUiVersion("1.0");
    for (const char* phase : { "release", "preview" }) {
        SCOPED_TRACE(phase);
        crash->reports.clear();
        // The phase is set before the screen opens, and it is all that differs between the two
        // rounds.
        lamp->setUiPhase(phase);
        openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });"));
        // The load error is posted by hand with a fixed message and stack, so the report can be
        // compared exactly and no script has to fail.
        NSNotificationCenter::defaultCenter().post("kNotificationPanelLoadError",
            JVNotificationPayload::make(Value::dict({ { "devId", "demo-lamp-0001" },
                { "error", Value::dict({ { "domain", "Script" }, { "code", -1 }, { "message", "null is not an object" },
                               { "stack", "render@main.jsbundle:1:20\nJVRCTApp@main.jsbundle:1:5" } }) } })));
        NSRunLoop::runUntilIdle();
        if (std::string(phase) == "release") {
            ASSERT_EQ(crash->reports.size(), 1u);
            const auto& [reason, stack] = crash->reports.front();
            EXPECT_EQ(reason["devId"], Value("demo-lamp-0001"));
            EXPECT_EQ(reason["pId"], Value("demo.lamp"));
            EXPECT_EQ(reason["uiId"], Value("demolamp"));
            EXPECT_EQ(reason["uiVersion"], Value("1.0"));
            EXPECT_EQ(reason["rnReason"], Value("null is not an object"));
            EXPECT_EQ(reason["mode"], Value(1)) << "a business pack runs on the warm bridge";
            EXPECT_FALSE(reason["rnVersion"].stringValue().empty());
            // The stack was posted as one string; the service receives it cut at the line break,
            // one entry for each frame.
            EXPECT_EQ(stack, (std::vector<std::string> { "render@main.jsbundle:1:20", "JVRCTApp@main.jsbundle:1:5" }));
        } else {
            EXPECT_TRUE(crash->reports.empty()) << "a panel under development reports nothing";
        }
        // The user sees the alert in both phases. Only the report to the service depends on the
        // phase.
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_device_crash_tips")));
        // An alert left up would still be found in the next round and let its check pass without a
        // new alert.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
    JVPanelMediator::sharedInstance().unregistServiceOfProtocol(JarvoSmartAPMECrashProtocol::kProtocolName);
    JVPanelMediator::sharedInstance().setIsJVModule(true);
}

TEST_F(PanelScreenTest, AMeshNodeBackWithinTwoSecondsIsNeverReportedOffline)
{
    auto node = kit->devices["demo-lamp-0001"];
    node->setDeviceType(6);
    openScreen(store("var states = []; DeviceEventEmitter.addListener('deviceStateChange', function (b) { states.push(b.state); });"
                     "AppRegistry.registerComponent('JVRCTApp', function () { return function (p, root) { root.render(h('View', null)); }; });"));
    bridge = screen->bridge();
    node->setIsMeshBleOnline(false);
    // The node is reported offline at 0 seconds and online again at 1.5, inside the two-second
    // wait. The 5 seconds that follow would bring out an offline report still waiting, so a lone
    // true shows that it was dropped.
    screen->reportDeviceState();
    clock->advance(1.5);
    node->setIsMeshBleOnline(true);
    screen->reportDeviceState();
    clock->advance(5);
    EXPECT_EQ(probe("states"), *Value::fromJSON("[true]"));
    // Gone for good: reported once the two seconds pass.
    node->setIsMeshBleOnline(false);
    screen->reportDeviceState();
    // 1.9 seconds is just short of the wait and 2.1 just past it, so the report has to come
    // between these two checks.
    clock->advance(1.9);
    EXPECT_EQ(probe("states"), *Value::fromJSON("[true]"));
    clock->advance(0.2);
    EXPECT_EQ(probe("states"), *Value::fromJSON("[true, false]"));
    bridge.reset();
}

} // namespace

namespace {

// Linux keeps one directory under /proc/self/task for each live thread of the process, so counting
// the entries counts the threads.
std::size_t panelProcessThreadCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(PanelScreenTest, AClosedPanelEndsAScriptThatNeverReturns)
{
    // The script says it loops through a kit call the test sees, then spins.
    const std::string looping = "NativeModules.JVRCTPanelManager.renameTitle('looping', function () {}, function () {});"
                                "var junk; while (true) { junk = [junk, {}]; junk = null; }";
    std::size_t before = 0;
    // The first round sets the number to compare with. The five after it would raise the count if
    // a closed panel left its threads behind.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        kit->calls.clear();
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(kit->devices["demo-lamp-0001"]);
        screen->setBundle(store(looping), true);
        screen->view()->setFrame(CGRect::make(0, 0, 375, 667));
        // Waiting for the bridge to go idle would never end with this script. The rename call
        // arriving at the kit is the sign that the script has got as far as its loop.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !kit->callsOf("renameDevice").empty(); }));
        // The queue is fetched while the screen still exists and is kept beyond it, to see whether
        // it takes work again.
        auto queue = screen->bridge()->scriptQueue();
        screen.reset();
        // The engine goes on its queue once the loop has been stopped.
        auto drained = std::make_shared<std::atomic<bool>>(false);
        // This block gets its turn only when the endless script has let go of the queue. The flag
        // is shared with the block, so it stays valid even if the wait below gives up and the test
        // returns first.
        queue->async([drained] { *drained = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([drained] { return drained->load(); }));
        // The first round starts the engine's process-wide threads.
        if (round == 0)
            before = panelProcessThreadCount();
    }
    // Threads may need a moment to end after the queue is free, so the count is awaited. Fewer
    // threads than after the first round are fine too, hence not an exact match.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return panelProcessThreadCount() <= before; }))
        << panelProcessThreadCount() << " threads, " << before << " after the first panel";
}

} // namespace

TEST_F(PanelScreenTest, ThePanelsNetworkTypeReadsTheDeviceAndTheMachinesNetwork)
{
    struct Case {
        const char* what;
        std::uint64_t deviceType;
        bool localOnline;
        bool internet;
        const char* networkType;
    };
    // With type 0 the answer is WIFI when either the device is on the local network or the
    // internet is up, and NONE when neither holds. Type 12 gives BLE even with both missing.
    const Case cases[] = {
        { "cloud only, internet up", 0, false, true, "WIFI" },
        { "cloud only, internet down", 0, false, false, "NONE" },
        { "on the home network, internet down", 0, true, false, "WIFI" },
        { "SIG mesh node, internet down", 12, false, false, "BLE" },
    };
    auto network = std::make_shared<ManualReachabilitySource>();
    // The reachability source is shared by the process, so the manual one is taken out again after
    // the last case.
    Reachability::setSource(network);
    for (const auto& c : cases) {
        auto lamp = kit->devices["demo-lamp-0001"];
        lamp->setDeviceType(c.deviceType);
        lamp->setIsLocalOnline(c.localOnline);
        network->setState(c.internet ? NetworkState::viaWiFi() : NetworkState::notReachable());
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(lamp);
        // No view is loaded here: a screen that has only its device can already work out its
        // initial properties.
        EXPECT_EQ(screen->initialProperties()["devInfo"]["networkType"], Value(c.networkType)) << c.what;
    }
    Reachability::setSource(nullptr);
}

TEST_F(PanelScreenTest, APanelOpensOnWhatTheCacheHoldsNowNotOnTheRecordItWasGiven)
{
    std::ifstream lamp(testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle");
    const std::string code(std::istreambuf_iterator<char>(lamp), {});
    struct Case {
        const char* what;
        bool given;
        bool cached;
        const char* shown;
    };
    const Case cases[] = {
        { "switched off since the caller's record was made", true, false, "Off" },
        { "switched on since the caller's record was made", false, true, "On" },
    };
    for (const auto& c : cases) {
        auto live = kit->devices["demo-lamp-0001"];
        live->setDps(Value::dict({ { "1", c.cached }, { "2", 500 } }));
        // The copy is a record of its own. Changing its points leaves the cached lamp as it was,
        // so the two disagree, and the label shows which of them the panel opened on.
        auto given = live->copy();
        given->setDps(Value::dict({ { "1", c.given }, { "2", 500 } }));
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(given);
        screen->setBundle(store(code), true);
        screen->view()->setFrame(CGRect::make(0, 0, 375, 667));
        screen->bridge()->waitForIdle();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(lampState(), c.shown) << c.what;
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

// However its content and its push race, a panel opened as a tile opens it
// shows all of its content below the bar and takes taps there.
TEST_F(PanelScreenTest, APanelTakesTapsWhetherItsContentShowedBeforeOrAfterItsPush)
{
    std::ifstream lamp(testsupport::sourceDir() / "tools/cloud/bundles/demolamp_1.0.0/files/ios.busi.jsbundle");
    const std::string code(std::istreambuf_iterator<char>(lamp), {});
    struct Case {
        const char* what;
        bool waitsForContent;
    };
    const Case cases[] = { { "content shown before the push", true }, { "pushed before its content", false } };
    auto helper = JVRNPanelVCPushHelper::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit->calls.clear();
        auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        auto nav = std::make_shared<UINavigationController>();
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        NSRunLoop::runUntilIdle();
        // The helper calls this when it is time to push. It is a shared instance and the lambda
        // keeps the navigation controller alive, so the pusher is cleared at the end of each
        // round.
        helper->setPusher([nav](const std::shared_ptr<UIViewController>& s) { nav->pushViewController(s, true); });
        screen = std::make_shared<JVRCTPanelViewController>();
        screen->setDevice(kit->devices["demo-lamp-0001"]);
        screen->setBundle(store(code), true);
        JVRNPanelVCPushHelper::pushRNPanelVC(screen, c.waitsForContent, 0.2, 0.5, nullptr);
        // Twenty steps of 0.1 make 2 seconds on the clock. The small steps let the run loop, the
        // script and the timers take turns, and the bridge is left alone until the view has been
        // loaded.
        for (int i = 0; i < 20; ++i) {
            NSRunLoop::runUntilIdle();
            if (screen->isViewLoaded())
                screen->bridge()->waitForIdle();
            clock->advance(0.1);
        }
        ASSERT_EQ(nav->topViewController(), screen);
        // Its first line is not under the bar: a tap there reaches it.
        auto name = UITestDriver::tapViewWithAccessibilityIdentifier("lamp_name");
        EXPECT_TRUE(name) << (name ? "" : name.error().localizedDescription());
        // The button reads "Turn off" because the lamp starts on. One publishDps call at the kit
        // then shows that the tap reached the script and that its command came back to the native
        // side.
        auto tapped = UITestDriver::tapViewWithText("Turn off");
        EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().localizedDescription());
        screen->bridge()->waitForIdle();
        EXPECT_EQ(kit->callsOf("publishDps").size(), 1u);
        helper->setPusher(nullptr);
        // The window is hidden so that it does not take the taps meant for the next round's
        // window.
        window->setHidden(true);
        nav->popToRootViewControllerAnimated(false);
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

namespace {

// A panel that asks for its points once each time its script runs, and
// shows how many screens of it the script ran.
constexpr const char* kCountingPanel = R"JS(
NativeModules.JVRCTPanelManager.getDpsWithDevId('demo-lamp-0001', ['1'], function () {}, function () {});
var screens = 0;
AppRegistry.registerComponent('JVRCTApp', function () {
  screens += 1;
  var shown = screens;
  return function (props, root) { root.render(h('Text', { testID: 'lamp_state' }, 'screen ' + shown)); };
});
)JS";

TEST_F(PanelScreenTest, ADeveloperReloadRunsThePanelAgainHalfASecondAfterTheBaseBundle)
{
    openScreen(store(kCountingPanel));
    NSRunLoop::runUntilIdle();
    // Developer settings and reload() are used through the preloaded bridge's own type, so the
    // test stops here if the screen runs on another kind.
    auto warm = std::dynamic_pointer_cast<JVRCTPreloadBridge>(screen->bridge());
    ASSERT_TRUE(warm);
    ASSERT_EQ(kit->callsOf("queryDps").size(), 1u);
    ASSERT_EQ(lampState(), "screen 1");

    warm->devSettings().setIsDevModeEnabled(true);
    warm->reload();
    NSRunLoop::runUntilIdle();
    warm->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(warm->isLoaded()) << "the base bundle is in again";
    EXPECT_EQ(kit->callsOf("queryDps").size(), 1u) << "the panel's script waits";
    // Stops 0.1 seconds short of the delay, where the second query must still be missing. The next
    // 0.1 completes the delay and lets the panel's script run.
    clock->advance(JVRCTPreloadBridge::kReloadDelay - 0.1);
    warm->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kit->callsOf("queryDps").size(), 1u);
    clock->advance(0.1);
    // The reload starts on the run loop, runs on the script queue and shows its result on the run
    // loop again, so one round of waiting might look too early; two are made.
    warm->waitForIdle();
    NSRunLoop::runUntilIdle();
    warm->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kit->callsOf("queryDps").size(), 2u);
    // The second run sets screens back to 0 and counts one screen. "screen 2" would mean that the
    // component ran twice within one run of the script.
    EXPECT_EQ(lampState(), "screen 1") << "the fresh script shows its first screen again";
    EXPECT_TRUE(fatals.empty());

    // Without developer mode a reload does nothing.
    warm->devSettings().setIsDevModeEnabled(false);
    warm->reload();
    // A full second is longer than the reload delay, so a reload that had started would show up as
    // a third query.
    clock->advance(1);
    warm->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kit->callsOf("queryDps").size(), 2u);
}

TEST_F(PanelScreenTest, APanelScriptThatFailsToLoadStopsItsBridge)
{
    int failed = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptDidFailToLoadNotification,
        [&failed](const NSNotification&) { ++failed; });
    // The missing value is a syntax error, so the script already fails when it is parsed and
    // registers no component.
    openScreen(store("var broken = ;"));
    NSRunLoop::runUntilIdle();
    // The preloaded bridge has its base bundle in already, so the one failure counted is that of
    // the panel's script.
    ASSERT_TRUE(std::dynamic_pointer_cast<JVRCTPreloadBridge>(screen->bridge()));
    EXPECT_EQ(failed, 1);
    // Other errors may have been collected as well; one SyntaxError among them is enough.
    EXPECT_TRUE(std::ranges::any_of(fatals, [](const NSError& e) { return e.message().starts_with("SyntaxError"); }));
    EXPECT_FALSE(screen->bridge()->isValid());
}

TEST_F(PanelScreenTest, APanelFolderThatCannotBeLinkedIsReportedAndStillRuns)
{
    // This local bridge hides the fixture's field of the same name, so TearDown does not know it
    // and the test has to close it itself.
    auto bridge = JVRCTPreloadBridge::createPreloadBridge();
    bridge->waitForIdle();
    NSRunLoop::runUntilIdle();
    // A real folder where the link must go: the link cannot be made.
    fs::path folder = bridge->bridgeFolder();
    // The inner folder makes the obstacle one with content, and finding it again at the end proves
    // that nothing cleared it away.
    fs::create_directories(folder / "kept");
    int loaded = 0;
    auto owner = std::make_shared<int>(0);
    // Naming the bridge as the sender leaves out load notifications posted by other bridges.
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptDidLoadNotification,
        [&loaded](const NSNotification&) { ++loaded; }, bridge);
    tracker->events.clear();
    bridge->loadBizBundleURL("file://" + store(kCountingPanel));
    bridge->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(loaded, 1);
    std::vector<Value> linkEvents;
    // Only events that carry an error code are of interest here; any others are passed over.
    for (const auto& event : tracker->events)
        if (event["attributes"].contains("errorCode"))
            linkEvents.push_back(event["attributes"]["errorCode"]);
    // Something already stands at the link's path, so making the link fails with EEXIST. The event
    // joins the error domain and that number with a comma.
    EXPECT_EQ(linkEvents, (std::vector<Value> { Value("NSPOSIXErrorDomain," + std::to_string(EEXIST)) }));
    bridge->invalidate();
    bridge.reset();
    EXPECT_TRUE(fs::exists(folder / "kept")) << "a real folder is never removed as a link";
    // The bridge leaves the folder alone even when it closes, so the test has to clear it up.
    fs::remove_all(folder);
}

} // namespace

namespace {

TEST_F(PanelScreenTest, APanelsStatusBarRequestsReachTheScreenThatHostsIt)
{
    struct Case {
        const char* name;
        const char* script; // run after the panel's component is registered
        UIStatusBarStyle style;
        bool hidden;
    };
    const Case cases[] = {
        { "style and hidden by the runtime's module",
            "NativeModules.StatusBarManager.setStyle('light-content', true);"
            "NativeModules.StatusBarManager.setHidden(true, 'fade');",
            UIStatusBarStyle::LightContent, true },
        { "a number for the style", "NativeModules.StatusBarManager.setStyle(3, false);", UIStatusBarStyle::DarkContent,
            false },
        { "the top bar hidden with the panel on top", "", UIStatusBarStyle::Default, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty script marks the case that does not use StatusBarManager and hides the panel's
        // top bar instead.
        bool topBar = !*c.script;
        auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        auto nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        // The top bar hides once the panel is on top.
        std::string render = topBar ? "setTimeout(function () { root.render(h('JVRCTTopBar', { hidden: true })); }, 100);"
                                    : "root.render(h('Text', { testID: 'lamp_state' }, 'ok'));";
        // The case's script follows the registration at the top level, so its requests are made
        // while the bundle loads, before the screen is pushed. They still have to hold once it is
        // on the stack.
        openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { "
            + render + " }; });" + c.script));
        nav->pushViewController(screen, false);
        NSRunLoop::runUntilIdle();
        // The script's 100 ms timer hangs on the manual clock, so 0.2 seconds are enough to fire
        // it and have the top bar rendered after the push.
        clock->advance(0.2);
        screen->bridge()->waitForIdle();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(screen->statusBarStyle(), c.style);
        EXPECT_EQ(screen->statusBarHidden(), c.hidden);
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        screen.reset();
        NSRunLoop::runUntilIdle();
    }
}

// The panel gives itself a centre and a "more" item, so a script's top bar
// element names and tints them.
TEST_F(PanelScreenTest, AScriptsTopBarNamesAndTintsThePanelsOwnItems)
{
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    // The top bar element is rendered 100 ms late, so it arrives when the panel is already on the
    // navigation stack.
    openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { "
                     "setTimeout(function () { root.render(h('JVRCTTopBar', { centerText: 'Hall lamp', "
                     "centerTextColor: '#FF0000', rightTextColor: '#0000FF' })); }, 100); }; });"));
    nav->pushViewController(screen, false);
    NSRunLoop::runUntilIdle();
    clock->advance(0.2);
    screen->bridge()->waitForIdle();
    NSRunLoop::runUntilIdle();
    auto centre = jv_topBarCenterItem(*screen);
    ASSERT_TRUE(centre) << "the script's centre text reaches an item";
    EXPECT_EQ(centre->normalTitle(), std::optional<std::string>("Hall lamp"));
    ASSERT_TRUE(centre->normalTintColor());
    // The colour makes a round trip and comes back in small letters: the script's '#FF0000' reads
    // "#ff0000" here.
    EXPECT_EQ(jv_RGBHexString(*centre->normalTintColor()), "#ff0000");
    // The script gives the right side a colour but no text. The identifier shows that the tint
    // went to the panel's own item and not to a new one.
    auto more = jv_topBarRightItem(*screen);
    ASSERT_TRUE(more && more->normalTintColor());
    EXPECT_EQ(more->accessibilityIdentifier(), "panel_more");
    EXPECT_EQ(jv_RGBHexString(*more->normalTintColor()), "#0000ff");
    // The bar is laid out first, so the search below looks at views that already carry the new
    // title.
    window->layoutIfNeeded();
    EXPECT_TRUE(UITestDriver::findViewWithText("Hall lamp")) << UITestDriver::viewDump();
    nav->popToRootViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    screen.reset();
    NSRunLoop::runUntilIdle();
}

TEST_F(PanelScreenTest, AStatusBarRequestFromABridgeOfNoPanelChangesNoScreen)
{
    // The panel opens first and stays up, so there is a screen that a stray request could change.
    openScreen(store("AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) {"
                     " root.render(h('Text', { testID: 'lamp_state' }, 'ok')); }; });"));
    NSRunLoop::runUntilIdle();
    fs::path other = dir.path() / "other.js";
    std::ofstream(other) << "NativeModules.StatusBarManager.setHidden(true, 'none');";
    // This bridge is given no panel context, yet its script makes the same kind of request that
    // hides the bar when a panel's own script makes it.
    auto plain = ScriptBridge::make("file://" + other.string());
    plain->waitForIdle();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(screen->statusBarHidden());
    EXPECT_TRUE(fatals.empty()) << "the module is there on every bridge";
    // No field of the fixture holds this bridge, so it is closed here.
    plain->invalidate();
}

} // namespace
