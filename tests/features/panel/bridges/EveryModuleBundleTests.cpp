// A panel bundle of ours that reaches every native module and places every
// native component, opened as a real panel: the local cloud describes and
// serves it, the device kit speaks over mosquitto (TLS on loopback) to a
// simulated lamp, and the country list comes from the cloud. Each module's
// answers are checked as a table: what succeeds, what refuses its
// arguments, and that every call settles once.
#include <gtest/gtest.h>

#include <set>

#include "features/panel/bridges/JVRCTCountrySelectManager.h"
#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPanelViewController.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/NSBundle.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptViewManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/features/panel/script/CloudLampPanelFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudCountryCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/UIScreenJVNotch.h"
#include "tests/support/ClockWaits.h"

namespace {

class EveryModuleBundle : public CloudLampPanelFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        // The module framework starts before the app's bundle is in place:
        // this program links none of the app's modules that its list names.
        JVModule::moduleService();
        usePanelApp();
        ASSERT_NO_FATAL_FAILURE(putLamp({ "uid-probe", "Probe lamp", "test.allmodules", "allmodules",
                                            "tests/features/panel/bridges/bundles/allmodules_1.0.0" },
            Value::dict({ { "category", "dj" } })));
        CloudCountryCalls::setList(*cloud, "en", Value::array({ country("49", "DE", "Germany"), country("33", "FR", "France") }));
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        ASSERT_NO_FATAL_FAILURE(connectLamp("iOS_test_every_module"));
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) {
            std::lock_guard guard(fatalLock);
            fatals.push_back(e.message());
        });
        showWindow();
    }

    void TearDown() override
    {
        // Animations still under way (the load mask fading out) hold their
        // views until they end on the clock.
        clock->advance(2);
        NSRunLoop::runUntilIdle();
        if (panel && panel->presentedViewController())
            panel->dismissViewControllerAnimated(false);
        panel.reset();
        // Screens the app still holds keep the window alive: off screen, it
        // is no longer where the next test's panels open.
        if (window)
            window->setHidden(true);
        closeWindow();
        ScriptRuntime::setFatalErrorHandler(nullptr);
        EXPECT_TRUE(fatals.empty()) << fatals.front();
        stopLamp();
        jv_forgetNotchScreen();
        ApiCloudFixture::TearDown();
    }

    static Value country(const char* code, const char* abb, const char* name)
    {
        return Value::dict({ { "c", code }, { "a", abb }, { "n", name } });
    }

    void openPanel()
    {

        std::optional<std::optional<NSError>> answer;
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(cache->getDeviceInfoWithDevId("lamp1"), nullptr,
            Value(), Value(), [&](const std::optional<NSError>& error) { answer = error; });
        testsupport::waitMovingClock(*clock, [&] {
            panel = std::dynamic_pointer_cast<JVRCTPanelViewController>(nav->topViewController());
            return answer.has_value() && panel && panel->rootView() && panel->rootView()->hasContent();
        }, 0.05, kEventuallySeconds);
        ASSERT_TRUE(panel) << (answer ? (*answer ? (*answer)->message() : "answered") : "no answer") << " top "
                           << (nav->topViewController() ? nav->topViewController()->className() : "none");
        ASSERT_TRUE(answer.has_value() && !answer->has_value()) << (answer && *answer ? (*answer)->message() : "");
    }

    // The JSON of a script expression, read on the panel's bridge.
    Value probe(const std::string& expression)
    {
        std::string out;
        panel->bridge()->waitForIdle();
        panel->bridge()->performWithEngine(
            [&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        panel->bridge()->waitForIdle();
        auto value = Value::fromJSON(out);
        return value ? *value : Value();
    }

    void run(const std::string& code)
    {
        panel->bridge()->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        panel->bridge()->waitForIdle();
    }

    // Until `done`, moving the clock along (while no cloud answer is on its
    // way) for the panel's timed steps.
    bool until(const std::function<bool()>& done)
    {
        return testsupport::waitMovingClock(*clock, [&] {
            panel->bridge()->waitForIdle();
            return done();
        }, 0.05, kEventuallySeconds);
    }

    std::shared_ptr<JVRCTPanelViewController> panel;
    std::mutex fatalLock;
    std::vector<std::string> fatals;
};

// Keeps only `keys` of an object (the rest of it varies with the machine).
Value only(const Value& object, std::initializer_list<const char*> keys)
{
    Value kept = Value::dict();
    for (const char* key : keys)
        if (object.contains(key))
            kept.set(key, object[key]);
    return kept;
}

} // namespace

TEST_F(EveryModuleBundle, EveryModuleAnswersOnceAndEveryComponentIsPlaced)
{
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(panel->rootView()->hasContent()) << probe("typeof panelProbe").toJSON();

    // Every component the app registers is on the panel.
    std::map<std::string, std::string> placed = { { "JVRCTTopBar", "c_topbar" }, { "JVRCTNewTopBar", "c_newtopbar" },
        { "JVRCTCurveChartView", "c_curve" }, { "JVRCTLineChartView", "c_line" },
        { "JVRCTMultiLineChartView", "c_multiline" }, { "JVRCTConicGradientView", "c_gradient" },
        { "JVRCTHueCircleView", "c_hue" }, { "JVRCTSlider", "c_slider" }, { "JVRCTSwitch", "c_switch" },
        { "JVRCTPicker", "c_picker" }, { "Image", "c_image" }, { "JVRCTLaserMap", "c_lasermap" },
        { "JVRCTPointMap", "c_pointmap" }, { "JVRCTVisionMap", "c_visionmap" } };
    // The camera panels' views need a camera's world; their own tests place them.
    const std::set<std::string> cameraComponents = { "JVRCTCameraPlayer", "JVRCTJarvoCameraPlayer",
        "JVRCTCameraTimeLineView", "JVRCTAESImageView" };
    for (const auto& component : ScriptViewManagerRegistry::componentNames()) {
        if (cameraComponents.contains(component))
            continue;
        SCOPED_TRACE(component);
        ASSERT_TRUE(placed.contains(component)) << "the bundle does not place it";
        auto view = panel->rootView()->viewWithAccessibilityIdentifier(placed[component]);
        ASSERT_TRUE(view);
        auto made = ScriptViewManagerRegistry::managerForComponent(component)->view();
        EXPECT_EQ(std::string(view->className()), std::string(made->className()));
    }

    // Every module the app registers is called: all but the store-review
    // app's, the photo picker, the robot's map modules and the camera panels'
    // sealed-picture save and upload and camera module (they have tests of their own; the maps
    // need a robot's world, the camera modules a camera's) and this
    // program's convention probe.
    const std::set<std::string> notPanelModules = { "JVRCTReviewManager", "JVRCTMultiImagePickerManager",
        "JVRCTLaserManager", "JVRCTTypeMapManager", "JVRCTVisionManager", "JVRCTConventionProbeManager",
        "JVRCTEncryptImageDownloadManager", "JVRCTImageEncryptUploadManager", "JVRCTCameraManager" };
    run("panelProbe.run();");
    std::set<std::string> used;
    Value modulesUsed = probe("panelProbe.modulesUsed()");
    for (const auto& name : modulesUsed.arrayValue())
        used.insert(name.stringValue());
    // Scripts reach a module by its module name, which may differ from its class's.
    for (const auto& [name, factory] : ScriptModuleRegistry::modules())
        if (!notPanelModules.contains(name)) {
            EXPECT_TRUE(used.contains(factory()->moduleName())) << name << " is not called by the bundle";
        }

    // The country picker, up from the first request, answers the choice.
    std::shared_ptr<JXSelectCountryViewController> picker;
    ASSERT_TRUE(until([&] {
        auto module = panel->bridge()->moduleOfType<JVRCTCountrySelectManager>();
        picker = module ? module->picker() : nullptr;
        return picker && picker->allDataList().size() == 2;
    }));
    auto table = picker->tableView();
    table->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*table->cellForRowAtIndexPath({ 0, 0 })));
    ASSERT_TRUE(until([&] { return probe("panelProbe.answers['country.show']").count() == 1; }));
    ASSERT_TRUE(until([&] { return probe("panelProbe.answers['mqtt.sendMqttData']").count() == 1
                                   && probe("panelProbe.answers['panel.putDpData']").count() == 1; }));

    Value answers = probe("panelProbe.answers");
    auto ok = [](std::initializer_list<Value> values) {
        Value answer = Value::array({ "ok" });
        for (const auto& v : values)
            answer.append(v);
        return Value::array({ answer });
    };
    auto failed = [](const char* tag, Value error) { return Value::array({ Value::array({ tag, std::move(error) }) }); };
    Value none = Value::array();
    const std::pair<const char*, Value> expected[] = {
        { "panel.putDpData", ok({}) },
        { "panel.putDpData.noCommand", failed("err", err(1501, jvsdk_localizedStringForKey("system_error"))) },
        { "transfer.getMqttConnect", ok({ Value::dict({ { "isConnected", true } }) }) },
        { "transfer.subscribeDevice", none },
        { "group.getGroupDeviceNum.noGroup", failed("err", err(1501, "no group")) },
        { "group.getDeviceNumWithDpCode.noGroup", failed("err", err(1501, "no group")) },
        { "group.publishDpCodes.noGroup", failed("err", err(1501, "no group")) },
        { "nav.broadcastReceiverRegister", none },
        { "nav.broadcastMessage", none },
        { "nav.broadcastMessage.notText", none },
        { "zigbee.subscribe", none },
        { "scene.enableScene", failed("err", err(1501, "not available")) },
        { "music.getMusicList", ok({ Value::dict({ { "data", Value::array() } }) }) },
        { "public.is24Hour", ok({ jv_is24HourClock() }) },
        // The lamp is reached through the broker only: the machine's network decides.
        { "public.getNetworkType", ok({ Value::dict({ { "type", JV_NetworkReachable() ? "WIFI" : "NONE" } }) }) },
        { "public.getNetType", ok({ Value::dict({ { "type", JV_NetworkReachable() ? "mqtt" : "none" } }) }) },
        { "public.getWiFiSsid", ok({ Value::dict({ { "WIFI_SSID", "" } }) }) },  // no location permission asked
        { "public.jumpTo.notAllowed", failed("err", err(1501, "route not allowed")) },
        { "public.getCurrentscreenBrightness", Value::array({ Value::array({ "answer", UIScreen::mainScreen()->brightness() }) }) },
        { "mqtt.sendMqttData", ok({}) },
        { "mqtt.sendMqttData.notAllowed", failed("err", err(1501, "protocol not allowed")) },
        { "mqtt.receiverMqttData", none },
        { "homeDev.getDevListWithShared.noCategory", ok({ Value::array() }) },
        { "apm.event", none },
        { "apm.beginEvent", none },
        { "ble.subscribe", none },
        { "ble.startConnectBleDevice", none },
        { "bluetooth.getBluetoothState", ok({ Value::dict({ { "state", 4 } }) }) },
        { "mesh.jumpToMeshLocalGroup", failed("err", err(1501, "not available")) },
        { "country.show", ok({ Value::dict({ { "code", "33" }, { "abb", "FR" }, { "name", "France" } }) }) },
        { "country.show.again", ok({ Value::null() }) },
        { "storage.multiSet", ok({ Value::null() }) },
        { "storage.multiGet", ok({ Value::null(), Value::array({ Value::array({ "probe", "kept" }) }) }) },
        { "storage.multiRemove", ok({ Value::null() }) },
    };
    for (const auto& [name, answer] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(answers[name].isNil() ? Value::array() : answers[name], answer);
    }

    // Answers that carry the machine's or the cloud's facts: their shape.
    EXPECT_EQ(only(answers["panel.getDevInfo"][0][1], { "devId", "name" }),
        Value::dict({ { "devId", "lamp1" }, { "name", "Probe lamp" } }));
    EXPECT_EQ(answers["scene.getInititalExtraInfo"].count(), 1u);
    EXPECT_EQ(answers["scene.getInititalExtraInfo"][0][0], Value("ok"));
    EXPECT_EQ(answers["music.playMusic"][0][0], Value("err"));
    EXPECT_EQ(answers["public.getMobileInfo"][0][1].count(), 17u);
    Value listed = answers["homeDev.getDevListWithShared"];
    ASSERT_EQ(listed.count(), 1u);
    ASSERT_EQ(listed[0][1].count(), 1u);
    EXPECT_EQ(only(listed[0][1][0], { "devId", "category", "isShare" }),
        Value::dict({ { "devId", "lamp1" }, { "category", "dj" }, { "isShare", false } }));

    // Events: the broadcast came back to its own receiver; the lamp's data
    // channel reaches the panel as hex.
    ASSERT_TRUE(lamp->publishDataChannel(Bytes { 0x0A, 0xFF }));
    ASSERT_TRUE(until([&] { return probe("panelProbe.events").count() >= 2; }));
    EXPECT_EQ(probe("panelProbe.events"),
        Value::array({ Value::array({ "JVRCTNavManager:receiveBroadcast", Value::dict({ { "hello", 1 } }) }),
            Value::array({ "JVRCTTransferManager:transferData", Value::dict({ { "data", "0aff" } }) }) }));

    // Every call that took callbacks settled, and only once.
    Value cases = probe("panelProbe.cases()");
    ASSERT_GT(cases.count(), 30u);
    for (const auto& name : cases.arrayValue())
        EXPECT_LE(answers[name.stringValue()].count(), 1u) << name.stringValue();
    EXPECT_EQ(probe("__jvPendingCallbackCount()"), Value(0)) << "a call is still waiting for its answer";
}

TEST_F(EveryModuleBundle, ACountryPickerClosedWithoutAChoiceStillEndsItsRequest)
{
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    run("var picked = []; function ask(tag) { NativeModules.JVRCTCountrySelectManager.show(function (c) { picked.push([tag, c]); }); }"
        "ask('closed');");
    auto pickerUp = [&] {
        auto module = panel->bridge()->moduleOfType<JVRCTCountrySelectManager>();
        auto picker = module ? module->picker() : nullptr;
        return picker && picker->allDataList().size() == 2;
    };
    ASSERT_TRUE(until(pickerUp));
    panel->dismissViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return !panel->presentedViewController(); }));
    EXPECT_EQ(probe("picked"), Value::array()) << "nothing is answered while nobody asks again";

    run("ask('next');");
    ASSERT_TRUE(until(pickerUp));
    EXPECT_EQ(probe("picked"), Value::array({ Value::array({ "closed", Value::null() }) }));
    auto picker = panel->bridge()->moduleOfType<JVRCTCountrySelectManager>()->picker();
    // Chosen through the list's own selection: where the first row sits under
    // the sliding picker depends on how far its animation got.
    picker->tableView_didSelectRowAtIndexPath(*picker->tableView(), { 0, 0 });
    ASSERT_TRUE(until([&] { return probe("picked").count() == 2; }));
    EXPECT_EQ(probe("picked")[1], Value::array({ "next", Value::dict({ { "code", "33" }, { "abb", "FR" }, { "name", "France" } }) }));
}

TEST_F(EveryModuleBundle, AskingAgainWhileThePickerIsUpAnswersNullAndTheFirstRequestGetsTheChoice)
{
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    run("var picked = []; function ask(tag) { NativeModules.JVRCTCountrySelectManager.show(function (c) { picked.push([tag, c]); }); }"
        "ask('first');");
    auto countries = [&] { return panel->bridge()->moduleOfType<JVRCTCountrySelectManager>(); };
    ASSERT_TRUE(until([&] {
        auto picker = countries() ? countries()->picker() : nullptr;
        return picker && picker->allDataList().size() == 2;
    }));
    auto picker = countries()->picker();
    run("ask('second');");
    ASSERT_TRUE(until([&] { return probe("picked").count() == 1; }));
    EXPECT_EQ(probe("picked"), Value::array({ Value::array({ "second", Value::null() }) }))
        << "the first request waits for the choice";
    EXPECT_EQ(countries()->picker(), picker) << "one picker";
    picker->tableView_didSelectRowAtIndexPath(*picker->tableView(), { 0, 0 });
    ASSERT_TRUE(until([&] { return probe("picked").count() == 2; }));
    EXPECT_EQ(probe("picked")[1], Value::array({ "first", Value::dict({ { "code", "33" }, { "abb", "FR" }, { "name", "France" } }) }));
    ASSERT_TRUE(until([&] { return !panel->presentedViewController(); })) << "the picker goes";
}
