/*
 * Loads packed panel scripts into script bridges and checks, through labels, recorded kit calls
 * and reference pictures, what the panel shows and asks for. The lamp tests share one path: SetUp
 * puts a device in the kit, openLamp stores the script, loads it and mounts a root view, and the
 * test then taps controls and reads the labels back. Script work runs behind the bridge, so
 * waitForIdle has to stand between a tap or an event and the check that depends on it. The two
 * recording classes keep what they were asked in static lists, which outlive a test and are
 * cleared by the tests that read them. The last tests drive the bridges directly, without
 * openLamp.
 */
#include "tests/features/panel/script/PanelModuleFixture.h"

#include <filesystem>

#include "features/panel/bridges/JVGroupHandleProtocol.h"
#include "features/panel/bridges/JVRCTZigbeeEventManager.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "tests/support/ReferenceImage.h"

namespace fs = std::filesystem;

namespace lamp_panel_test {

// The group pages as the app's group module would be asked for them.
class RecordingLocalGroupPages : public NSObject, public JVGroupHandleProtocol {
    JV_CLASS(RecordingLocalGroupPages, NSObject)
public:
    // The service is registered by class name, so the test holds no instance to ask. A static list
    // lets it read the queries all the same, and it has to be cleared before use because it is
    // shared by the whole process.
    static std::vector<Value>& asked()
    {
        static std::vector<Value> queries;
        return queries;
    }
    void presentMeshLocalGroupWithQueryData(const Value& queryData, bool) override { asked().push_back(queryData); }
};

// The pair page's route as the group module would hear it.
class RecordingPairRoute : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(RecordingPairRoute, NSObject)
public:
    static inline std::vector<Value> opened;
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        // Unroute in the partners test takes the route off again by this same string, so the two
        // must change together.
        return std::vector<std::string> { "zigbee_pair" };
    }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&, const std::string&,
        const Value& params) override
    {
        // Only the parameters are kept; scheme and the other strings are ignored, so a test can
        // check what was asked for but not how the address was split.
        opened.push_back(params);
        return true;
    }
};

} // namespace lamp_panel_test

JV_REGISTER_CLASS(lamp_panel_test::RecordingLocalGroupPages);
JV_REGISTER_CLASS(lamp_panel_test::RecordingPairRoute);

namespace {

// Fixture with one lamp already in the kit. The bridge, context, root, module, kit and fatals that
// the tests use are members of the base fixture, and openLamp fills in the first four.
class LampPanelTest : public PanelModuleFixture {
protected:
    void SetUp() override
    {
        PanelModuleFixture::SetUp();
        // The main bundle is shared by the process, so TearDown sets it back to null.
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        auto lamp = kit->addDevice("demo-lamp-0001");
        lamp->setName("Living room lamp");
        // The first frame is checked against these values: point "1" true reads "On", and point
        // "2" at 500 reads "Brightness 500".
        lamp->setDps(Value::dict({ { "1", true }, { "2", 500 } }));
        // The demo product's points (tools/cloud/CloudDemo.cpp).
        lamp->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(*Value::fromJSON(R"([
            {"id": 1, "code": "switch_led", "mode": "rw", "type": "obj", "property": {"type": "bool"}},
            {"id": 2, "code": "bright_value", "mode": "rw", "type": "obj",
             "property": {"type": "value", "min": 10, "max": 1000, "scale": 0, "step": 1}}])")));
    }
    void TearDown() override
    {
        // The preload keeps its bridge in static state. Dropping it here stops a bridge warmed
        // under this test's fixture from being handed to the next test.
        JVRCTPreloadBridge::clearWarmBridge();
        PanelModuleFixture::TearDown();
        NSBundle::setMainBundle(nullptr);
    }

    // The lamp's script stored as a business pack in a store folder of its own.
    std::string storeLampPanel(const std::string& folderName, const std::string& bundle = "demolamp_1.0.0")
    {
        // The folder name matters beyond storage, because the bridge's own folder is a link to it.
        // "panel0_1.0_biz" gives panel/panel0_1.0_biz/main.jsbundle under the test's directory,
        // returned as a file address.
        fs::path folder = dir.path() / "panel" / folderName;
        fs::create_directories(folder);
        // Overwriting is needed because one folder can be stored twice in a test: the partners
        // test opens demo-gw-0001-1b once for each device type, and copy_file would otherwise fail
        // on the second pass.
        fs::copy_file(testsupport::sourceDir() / "tools/cloud/bundles" / bundle / "files/ios.busi.jsbundle",
            folder / "main.jsbundle", fs::copy_options::overwrite_existing);
        return "file://" + (folder / "main.jsbundle").string();
    }

    // The device must be in the kit before this call, since its model is dereferenced for the mesh
    // flag and for devInfo. It may be called again within a test; the members then point at the
    // newest panel.
    void openLamp(const std::string& devId = "demo-lamp-0001", const std::string& bundle = "demolamp_1.0.0")
    {
        auto preload = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        bridge = preload;
        preload->loadBizBundleURL(storeLampPanel(devId + "_1.0_biz", bundle));
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(devId);
        context->setGwId(devId);
        // Type 6 is what marks a mesh device here, and the mesh light tests pass 6 when they add
        // their light.
        context->setIsMeshDevice(kit->devices[devId]->deviceType() == 6);
        Value props = Value::dict({ { "devInfo", JVRCTPanelManager::getDevInfoFromDeviceModel(kit->devices[devId]) } });
        root = ScriptRootView::make(bridge, "JVRCTApp", props);
        root->setFrame(CGRect::make(0, 0, 375, 667));
        bridge->setRootView(root);
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        // The root view and the context are both attached before this wait, so that when it
        // returns the first frame is drawn for the right device and a test can check labels at
        // once.
        bridge->waitForIdle();
        module = bridge->moduleOfType<JVRCTPanelManager>();
    }

    std::string textOf(const char* id)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier(id));
        return label ? label->text() : "<none>";
    }
};

TEST_F(LampPanelTest, FirstFrameShowsTheLampAsReported)
{
    openLamp();
    ASSERT_TRUE(root->hasContent());
    EXPECT_EQ(textOf("lamp_name"), "Living room lamp");
    EXPECT_EQ(textOf("lamp_state"), "On");
    EXPECT_EQ(textOf("lamp_level"), "Brightness 500");
    // Scale 1 keeps the picture at 375 by 667, the frame openLamp gives the root view. Changing
    // that frame means new reference pictures.
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*root, 1), "tests/features/panel/script/reference",
        "lamp_panel_on"));
    EXPECT_TRUE(fatals.empty());
}

TEST_F(LampPanelTest, ATapSendsTheCommandAndTheReportRedraws)
{
    openLamp();
    auto power = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(power);
    power->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    auto sends = kit->callsOf("publishDps");
    ASSERT_EQ(sends.size(), 1u);
    // The lamp was on, so the tap asks for false. Only the switched point is sent; brightness
    // stays out of the command.
    EXPECT_EQ(sends[0]["dps"], Value::dict({ { "1", false } }));
    EXPECT_EQ(kit->sounds, 1);
    // Nothing changes until the lamp reports.
    EXPECT_EQ(textOf("lamp_state"), "On");
    // Plays the lamp's report by sending the event straight to the script through the context.
    context->eventDispatcher("dpDataChange", Value::dict({ { "1", false } }));
    bridge->waitForIdle();
    EXPECT_EQ(textOf("lamp_state"), "Off");
    // The report named point "1" only, so 500 has to survive: the panel merges a report into what
    // it knows instead of replacing it.
    EXPECT_EQ(textOf("lamp_level"), "Brightness 500");
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*root, 1), "tests/features/panel/script/reference",
        "lamp_panel_off"));
}

TEST_F(LampPanelTest, TimersOpensTheTimerListWithThePowerPoint)
{
    openLamp();
    auto timers = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_timers"));
    ASSERT_TRUE(timers);
    timers->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    auto opened = kit->callsOf("openScreen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["screen"].stringValue(), "timerList");
    const Value& params = opened[0]["params"];
    EXPECT_EQ(params["devId"].stringValue(), "demo-lamp-0001");
    ASSERT_EQ(params["config"].count(), 1u);
    // The point's id travels as text, "1", though the schema has it as the number 1.
    EXPECT_EQ(params["config"][0]["dpId"].stringValue(), "1");
    EXPECT_EQ(params["config"][0]["rangeValues"], Value::array({ "On", "Off" }));
}

TEST_F(LampPanelTest, SchedulesOpensTheCategoryTimerListOfTheLamp)
{
    openLamp();
    auto schedules = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_schedules"));
    ASSERT_TRUE(schedules);
    schedules->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    auto opened = kit->callsOf("openScreen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["screen"].stringValue(), "dpTimer");
    const Value& params = opened[0]["params"];
    EXPECT_EQ(params["devId"].stringValue(), "demo-lamp-0001");
    EXPECT_FALSE(params["isGroup"].boolValue());
    // Here config is a dictionary with its points under data, unlike the timerList screen, whose
    // config is itself the array of points.
    const Value& config = params["config"];
    EXPECT_EQ(config["category"].stringValue(), "schedule");
    ASSERT_EQ(config["data"].count(), 1u);
    // The keys are the raw values the point takes, true before false, where the timer list test
    // checks the words shown for them.
    EXPECT_EQ(config["data"][0]["rangeKeys"], Value::array({ true, false }));
    EXPECT_EQ(config["timerConfig"]["background"].stringValue(), "#F5B400");
}

// The demo mesh light's panel speaks the mesh light codec's points: its
// slider sends brightness "3" (one byte) to the node, never the Wi-Fi
// lamp's "2", which the mesh would take for its time point.
TEST_F(LampPanelTest, TheMeshLightsSliderSendsTheLightCodecsBrightnessToItsNode)
{
    auto light = kit->addDevice("vmeshdemo-hall", "", 6);
    // The node id is hexadecimal text. It comes back below as the address the commands go to.
    light->setNodeId("02");
    light->setName("Hall light");
    light->setDps(Value::dict({ { "1", true }, { "3", 0 } }));
    light->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(*Value::fromJSON(R"([
        {"id": 1, "code": "switch_led", "mode": "rw", "type": "obj", "property": {"type": "bool"}},
        {"id": 3, "code": "bright_value", "mode": "rw", "type": "obj",
         "property": {"type": "value", "min": 0, "max": 255, "scale": 0, "step": 1}}])")));
    openLamp("vmeshdemo-hall", "demomeshlamp_1.0.0");
    ASSERT_TRUE(root->hasContent());
    EXPECT_EQ(textOf("lamp_name"), "Hall light");
    EXPECT_EQ(textOf("lamp_level"), "Brightness 0");

    struct Case {
        float slider;
        std::int64_t sent;
    };
    // The two ends pass unchanged, 127.6 must be sent as the whole number 128, and 300 and -5 lie
    // outside the slider's range and must arrive as its ends, 255 and 0.
    const Case cases[] = { { 0, 0 }, { 255, 255 }, { 127.6f, 128 }, { 300, 255 }, { -5, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        // Looked up again in each pass, so that no pass leans on a view that a redraw may have
        // replaced.
        auto slider = std::dynamic_pointer_cast<UISlider>(root->viewWithAccessibilityIdentifier("lamp_brightness"));
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->maximumValue(), 255.0f);
        // Earlier passes recorded calls too; without clearing them the count of one below would
        // fail from the second pass on.
        kit->calls.clear();
        slider->setValue(c.slider);
        slider->sendActionsForControlEvents(UIControlEventTouchUpInside);
        bridge->waitForIdle();
        auto sends = kit->callsOf("publishMeshNodeDps");
        ASSERT_EQ(sends.size(), 1u);
        // Node id "02" is 2, and 2 times 256 is 512, or 0x0200. The address is sent as decimal
        // text.
        EXPECT_EQ(sends[0]["address"], Value("512")) << "node 2's address";
        EXPECT_EQ(sends[0]["dps"], Value::dict({ { "3", c.sent } }));
        // The ordinary device road must stay unused, or the same change would go out twice.
        EXPECT_TRUE(kit->callsOf("publishDps").empty());
    }

    context->eventDispatcher("dpDataChange", Value::dict({ { "1", true }, { "3", 128 } }));
    bridge->waitForIdle();
    // The label shows the raw point value, 128, and not a share of 255.
    EXPECT_EQ(textOf("lamp_level"), "Brightness 128");
    auto power = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(power);
    kit->calls.clear();
    power->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    auto sends = kit->callsOf("publishMeshNodeDps");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]["dps"], Value::dict({ { "1", false } }));
    EXPECT_TRUE(fatals.empty());
}

// The shipped mesh light's panel is the way to the app's local group page:
// its group button names the panel's group address and the light's own
// mesh category, and a missing page is said on the panel.
TEST_F(LampPanelTest, TheMeshLightsGroupButtonOpensTheLocalGroupPageForItsCategory)
{
    using lamp_panel_test::RecordingLocalGroupPages;
    auto light = kit->addDevice("vmeshdemo-hall", "", 6);
    light->setNodeId("02");
    light->setName("Hall light");
    // This category has to come back as vendorIds in the query checked at the end.
    light->setPcc("1001");
    light->setDps(Value::dict({ { "1", true }, { "3", 10 } }));
    openLamp("vmeshdemo-hall", "demomeshlamp_1.0.0");
    ASSERT_TRUE(root->hasContent());
    // An ASSERT inside a lambda returns from the lambda only, so when the button is missing the
    // test still goes on to the checks after the call.
    auto tapGroup = [&] {
        auto button = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_group"));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        bridge->waitForIdle();
    };

    // Taking the service off first makes sure the first tap finds no page, whatever was registered
    // before.
    JVModule::moduleService()->unregistServiceOfProtocol(JVGroupHandleProtocol::kProtocolName);
    tapGroup();
    EXPECT_EQ(textOf("lamp_problem"), "not available");

    RecordingLocalGroupPages::asked().clear();
    JVModule::registService(RecordingLocalGroupPages::kClassName, JVGroupHandleProtocol::kProtocolName);
    // The destructor also runs when an ASSERT leaves the test early, so the recording service
    // cannot reach a later test.
    struct Unserve {
        ~Unserve() { JVModule::moduleService()->unregistServiceOfProtocol(JVGroupHandleProtocol::kProtocolName); }
    } unserve;
    tapGroup();
    ASSERT_EQ(RecordingLocalGroupPages::asked().size(), 1u);
    EXPECT_EQ(RecordingLocalGroupPages::asked()[0],
        Value::dict({ { "localId", "8010" }, { "vendorIds", "1001" }, { "devId", "vmeshdemo-hall" } }));
    EXPECT_EQ(textOf("lamp_problem"), "<none>") << "an answered open clears the panel's problem line";
    EXPECT_TRUE(fatals.empty());
}

// A Zigbee bulb behind a gateway offers its partners: the pair page of its
// own local group in that gateway; the panel hears when the page saved.
// A lamp of its own offers none.
TEST_F(LampPanelTest, AZigbeeBulbsPartnersOpenItsPairPageAndTheSaveIsHeard)
{
    using lamp_panel_test::RecordingPairRoute;
    auto modules = JVModuleManager::sharedInstance();
    modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
    auto routes = std::make_shared<RecordingPairRoute>();
    modules->registRouteForImpl(routes);
    RecordingPairRoute::opened.clear();
    // Undoes the setup in reverse on every way out of the test: the route goes first, while the
    // route service can still be found, and the service after it. The service may be absent, hence
    // the check.
    struct Unroute {
        ~Unroute()
        {
            if (auto r = JVModule::routeService())
                r->unregistRoute("zigbee_pair");
            JVModule::moduleService()->unregistServiceOfProtocol(JVModuleRouteBlueprint::kProtocolName);
        }
    } unroute;

    openLamp();
    EXPECT_FALSE(root->viewWithAccessibilityIdentifier("lamp_partners")) << "a lamp behind no gateway";

    // Both device types must offer the button and ask for the same page, so the list is cleared at
    // the start of each pass.
    for (std::uint64_t kind : { 5u, 10u }) {
        SCOPED_TRACE(kind);
        RecordingPairRoute::opened.clear();
        auto bulb = kit->addDevice("demo-gw-0001-1b", "demo-gw-0001", kind);
        bulb->setNodeId("1b");
        bulb->setName("Zigbee bulb 2");
        openLamp("demo-gw-0001-1b");
        auto partners = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_partners"));
        ASSERT_TRUE(partners);
        partners->sendActionsForControlEvents(UIControlEventTouchUpInside);
        bridge->waitForIdle();
        ASSERT_EQ(RecordingPairRoute::opened.size(), 1u);
        Value asked = RecordingPairRoute::opened[0];
        EXPECT_EQ(asked["devId"].stringValue(), "demo-gw-0001-1b");
        // Node id "1b" is 27 in decimal, and 0x8000 is 32768, so the expected text is "32795".
        EXPECT_EQ(asked["localId"].stringValue(), std::to_string(0x8000 + 0x1b));
        EXPECT_EQ(asked["categoryCode"].stringValue(), "");
        EXPECT_EQ(asked["jv_routeOrigin"].stringValue(), "external") << "a panel's route comes from outside the app";
    }

    // With the line known to be absent before the post, its later text can only be due to the
    // notification.
    EXPECT_EQ(textOf("lamp_partners_saved"), "<none>");
    NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
    bridge->waitForIdle();
    EXPECT_EQ(textOf("lamp_partners_saved"), "Partners saved");
    EXPECT_TRUE(fatals.empty());
}

// Other modules reach the open panel through the panel service.
TEST_F(LampPanelTest, TheServicesEventsReachTheOpenPanelOnly)
{
    openLamp();
    JVPanelProtocolImpl service;
    // Cleared by hand so that the first dispatch has no target, whatever opening the panel left as
    // the current one.
    JVRCTPanelContext::setCurrentPanelContext(nullptr);
    service.dispatchEventName("dpDataChange", Value::dict({ { "1", false } }));
    bridge->waitForIdle();
    EXPECT_EQ(textOf("lamp_state"), "On") << "no panel is the open one";
    JVRCTPanelContext::setCurrentPanelContext(context);
    service.dispatchEventName("dpDataChange", Value::dict({ { "1", false } }));
    bridge->waitForIdle();
    EXPECT_EQ(textOf("lamp_state"), "Off");
    // The current context is static state, so it is put back to none for the tests that follow.
    JVRCTPanelContext::setCurrentPanelContext(nullptr);
}

TEST_F(LampPanelTest, AFailedCommandIsShown)
{
    // The device is reported offline before the panel opens, so the command fails while the panel
    // still draws from the stored points.
    kit->offline.insert("demo-lamp-0001");
    openLamp();
    auto power = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(power);
    power->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bridge->waitForIdle();
    EXPECT_EQ(textOf("lamp_problem"), "device offline");
    // A refused command leaves the shown state alone, as point "1" is still true.
    EXPECT_EQ(textOf("lamp_state"), "On");
}

TEST_F(LampPanelTest, WarmBridgesEachKeepAFolderOfTheirOwn)
{
    std::vector<std::shared_ptr<JVRCTPreloadBridge>> taken;
    // A set drops duplicates, so a size of five proves that no two bridges share a folder.
    std::set<std::string> folders;
    for (int i = 0; i < 5; ++i) {
        // This local hides the fixture's bridge member, so the test has to invalidate these
        // bridges itself at its end.
        auto bridge = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        bridge->loadBizBundleURL(storeLampPanel("panel" + std::to_string(i) + "_1.0_biz"));
        bridge->waitForIdle();
        folders.insert(bridge->bridgeFolder());
        taken.push_back(bridge);
    }
    EXPECT_EQ(folders.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        fs::path link = taken[i]->bridgeFolder();
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link).filename(), "panel" + std::to_string(i) + "_1.0_biz");
        EXPECT_TRUE(taken[i]->isLoaded());
    }
    // The path is copied out first, because the bridge that knows it is released two steps later.
    fs::path first = taken[0]->bridgeFolder();
    taken[0]->invalidate();
    taken[0].reset();
    NSRunLoop::runUntilIdle();
    // symlink_status looks at the link itself. A plain exists would follow it to the store folder,
    // which is not what is being checked.
    EXPECT_FALSE(fs::exists(fs::symlink_status(first)));
    EXPECT_TRUE(fs::is_symlink(taken[1]->bridgeFolder()));
    // The first entry was reset above and is null here.
    for (auto& b : taken)
        if (b)
            b->invalidate();
    EXPECT_TRUE(fatals.empty());
}

TEST_F(LampPanelTest, APlainBridgeIsToldTheSharedBaseLocation)
{
    auto plain = std::make_shared<ScriptBridge>();
    // Only the address is compared; the test puts no file there and loads nothing.
    EXPECT_EQ(JVRCTPanelBridgeDelegate::sharedInstance()->bundleURLForBridge(*plain),
        "file://" + documentsDirectory() + "/__current_panel__/ios.base.jsbundle");
}

TEST_F(LampPanelTest, ABrokenPanelScriptReachesTheFatalHook)
{
    fs::path folder = dir.path() / "panel" / "broken_1.0_biz";
    fs::create_directories(folder);
    // Loading this script merely registers the component; the error is thrown when the root view
    // runs it. That separates a failed load from a failed run.
    std::ofstream(folder / "main.jsbundle") << "AppRegistry.registerComponent('JVRCTApp', function () { throw new Error('broken panel'); });";
    auto preload = JVRCTPreloadBridge::getPreloadBaseJsBridge();
    bridge = preload;
    int failedLoads = 0;
    // Declared after failedLoads, which the observer holds by reference, so owner is destroyed
    // before the counter is.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kScriptDidFailToLoadNotification,
        [&failedLoads](const NSNotification&) { ++failedLoads; });
    preload->loadBizBundleURL("file://" + (folder / "main.jsbundle").string());
    root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
    bridge->waitForIdle();
    // The script loads; running the component throws.
    EXPECT_EQ(failedLoads, 0);
    ASSERT_EQ(fatals.size(), 1u);
    EXPECT_NE(fatals.front().message().find("broken panel"), std::string::npos);
    preload->loadBizBundleURL("file://" + (folder / "missing.jsbundle").string());
    bridge->waitForIdle();
    // A missing file counts as a failed load and reaches the fatal hook as well, so the fatals go
    // from one to two.
    EXPECT_EQ(failedLoads, 1);
    EXPECT_EQ(fatals.size(), 2u);
}

} // namespace
