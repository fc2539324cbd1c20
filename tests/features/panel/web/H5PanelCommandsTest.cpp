// The web panel's device, phone and screen commands on the real engine,
// against a simulated plug over mosquitto: each command answered once,
// a missing parameter a failure, and sends only ever to the panel's own
// device whatever the page names.
#include <gtest/gtest.h>

#include "features/panel/web/JVH5PanelViewController.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/features/panel/script/FakePanelDeviceKit.h"
#include "tests/features/panel/web/PlugPanelFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "sdk/device/Model/JarvoSmartDeviceInfo.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/dialog/JVAlertPickrView.h"

namespace {

// The page is the tests' recorder. Answers and events are appended as they arrive, so an answer's
// index is its place in time. Undefined event data is stored as null so that it survives the trip
// through JSON, and the title turns to "ready" once the ready event has come in from the native
// side.
constexpr const char* kCommandsPage = "<html><head><title>panel</title><script>"
                              "window.answers = []; window.events = [];"
                              "window.JarvoWebView = {"
                              " onSuccess: function(id, o) { answers.push({id: id, ok: true, o: o}); },"
                              " onFailure: function(id, o) { answers.push({id: id, ok: false, o: o}); },"
                              " fireEvent: function(name, data) { events.push([name, data === undefined ? null : data]);"
                              "  if (name === 'JarvoWebViewReady') document.title = 'ready'; } };"
                              "function send(u) { location.href = u; }"
                              "</script></head><body>panel</body></html>";

// The parameters travel as one JSON text in place of key and value pairs. They are encoded so that
// a character such as & or # inside a value cannot cut the address.
std::string commandQuery(const Value& parameters) { return "?" + jv_urlEncode(parameters.toJSON()); }

// Opens one panel on the simulated plug, inside a navigation controller, and lets tests talk to it
// as a page would: a command goes out as a navigation, and its answer is read back from the page's
// own list. The fake device kit records sounds and opened screens.
struct H5PanelCommandsTest : webtest::PlugPanelTest {
    // Goes through SetUpPanel so that the group fixture can reuse the same steps with a group.
    void SetUp() override { SetUpPanel(nullptr); }

    // A device panel, or a group panel when given the group.
    void SetUpPanel(std::shared_ptr<JarvoSmartGroupModel> group)
    {
        AlertTest::SetUp();
        // The kit is in place before the panel is created, since the panel's commands work through
        // it.
        JVRCTPanelDeviceKit::setShared(kit);
        // "other" exists so that a page can name a real second device and still have its command
        // go to plug1.
        startPlugWorld("iOS_test_webcommands", { "plug1", "other" });
        // A fatal assertion leaves only the function it stands in, so a failed start of the plug
        // world has to be caught here before its parts are used.
        if (HasFatalFailure())
            return;

        JVSLKVOperator::createKVInstance();
        // A value other than 0 is stored before the panel opens, so that the 0 read in the dialogs
        // test can only have been written later.
        JVSLKVOperator::setNumberValue(Value(7), "WebKitCacheModelPreferenceKey");
        testsupport::writeFile(temp / "bundle/index.html", kCommandsPage);
        testsupport::writeFile(temp / "bundle/second.html", kCommandsPage);
        std::filesystem::copy_file(testsupport::sourceDir() / "app/bundle/jv_list_empty.png", temp / "bundle/logo.png");
        // Lies one level above the bundle, so "../secret.png" names a file that really exists and
        // its refusal is not that of a missing file.
        testsupport::writeFile(temp / "secret.png", "not in the bundle");
        panel = std::make_shared<JVH5PanelViewController>();
        panel->setDevId("plug1");
        panel->setGwId("plug1");
        panel->setDevice(cache->getDeviceInfoWithDevId("plug1"));
        panel->setUrl((temp / "bundle/index.html").string());
        // A group panel keeps its device as well: the device id still decides where MQTT and local
        // sends go.
        if (group) {
            panel->setGroupId(group->groupId());
            panel->setGroup(group);
        }
        nav = std::make_shared<UINavigationController>();
        // A plain screen lies below the panel so that going back has somewhere to land; the stack
        // then shrinks from two to one.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        nav->pushViewController(panel, false);
        window->setRootViewController(nav);
        settle();
        ASSERT_TRUE(panel->webView());
        // The title changes when the ready event reaches the page, so tests begin with a page that
        // can already receive native calls.
        ASSERT_TRUE(eventually([&] { return panel->webView()->title() == "ready"; }));
    }

    // The screen is taken off the window and released before the kit and then the plug world go,
    // so the panel does not outlive what it talks to. The battery folder is process-wide and would
    // otherwise still point into this test's temporary directory.
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        nav.reset();
        panel.reset();
        JVRCTPanelDeviceKit::setShared(nullptr);
        BatteryGauge::setRoot({});
        PlugPanelTest::TearDown();
    }

    std::int64_t answerCount() { return run("answers.length").intValue(); }
    // The 4 after "panel:" is the id that comes back with the answer. A "sid" among the parameters
    // takes its place, as the picker test shows with 31.
    void post(const std::string& name, const Value& parameters)
    {
        run("send(" + Value("hybrid://panel:4/" + name + commandQuery(parameters)).toJSON() + "), 1");
    }
    // Sends one command and waits for its one answer.
    Value command(const std::string& name, const Value& parameters)
    {
        // The count taken before sending is also the index of the new answer: with three answers
        // in the list, the next one is answers[3]. A late answer to an earlier command would be
        // taken for this one, so commands go one at a time.
        std::int64_t before = answerCount();
        post(name, parameters);
        EXPECT_TRUE(eventually([&] {
            // The run loop is drained between looks so that work queued on the main thread can
            // produce the answer.
            NSRunLoop::runUntilIdle();
            return answerCount() > before;
        })) << name << " not answered";
        return run("answers")[std::size_t(before)];
    }
    // Returns the payloads of the events with this name in order of arrival, so count() tells how
    // often it was fired.
    Value events(const std::string& name)
    {
        return run("events.filter(function(e) { return e[0] === " + Value(name).toJSON() + "; }).map(function(e) { return e[1]; })");
    }
    bool hudShown() { return !JVProgressHUD::allHUDForView(JXProgressUtils::getKeyWindow()).empty(); }

    testsupport::TempDir temp;
    std::shared_ptr<FakePanelDeviceKit> kit = std::make_shared<FakePanelDeviceKit>();
    std::shared_ptr<UINavigationController> nav;
};

// The page gets the whole record the cloud sent, as script panels do, and
// never the local key.
TEST_F(H5PanelCommandsTest, TheDeviceInformationIsTheWholeRecordWithoutItsSecrets)
{
    auto record = cache->getDeviceInfoWithDevId("plug1");
    ASSERT_TRUE(record);
    const Value& origin = record->originJson();
    ASSERT_TRUE(origin.isDictionary());
    // The local key has to be in the cloud's record to begin with; otherwise its absence from the
    // answer would prove nothing.
    ASSERT_TRUE(origin.contains("localKey") && origin.contains("pv")) << origin.toJSON();
    Value info = command("getDevInfo", Value::dict())["o"];
    // Goes through the keys the cloud really sent, so a new one is covered without a change here.
    // Three are withheld from the page. dps and isOnline are left out of the comparison because
    // they can change after the record was sent; isOnline is compared with the live record below.
    for (const auto& [key, value] : origin.dictionaryValue()) {
        if (key == "localKey" || key == "schemaArray" || key == "moduleMap") {
            EXPECT_FALSE(info.contains(key)) << key;
        } else if (key != "dps" && key != "isOnline") {
            // The expected value is the record's panel form and not the raw one, since some values
            // may be written differently for panels.
            EXPECT_EQ(info[key], JarvoSmartDeviceInfo::panelForm(*record)[key]) << key;
        }
    }
    EXPECT_EQ(info["pv"], origin["pv"]);
    EXPECT_EQ(info["capability"], origin["capability"]);
    EXPECT_EQ(info["homeId"], Value(record->homeId()));
    EXPECT_EQ(info["isVDevice"], Value(false));
    EXPECT_EQ(info["isOnline"], Value(record->isOnline()));
}

TEST_F(H5PanelCommandsTest, DataPointSendsGoToThePanelsOwnDeviceOnTheirRoad)
{
    struct Case {
        const char* name;
        const char* command;
        Value parameters;
        bool ok;
        // The relay the plug holds afterwards (nil: not sent).
        Value relay;
        int sounds;
    };
    // The rows share one plug and build on each other: the ones that send ask for on, off and on
    // again, so a command that had no effect cannot pass on the relay's earlier state. Refused
    // rows in between leave the relay as it was.
    const Case cases[] = {
        { "the cloud road switches the plug", "putMqttDpData", Value::dict({ { "command", Value::dict({ { "1", true } }) } }),
            true, Value(true), 0 },
        { "another device named by the page is ignored", "putMqttDpData",
            Value::dict({ { "command", Value::dict({ { "1", false } }) }, { "devId", "other" }, { "gwId", "other" },
                { "option", 2 } }),
            true, Value(false), 1 },
        { "no command", "putMqttDpData", Value::dict({ { "option", 2 } }), false, Value(), 0 },
        { "an empty command", "putMqttDpData", Value::dict({ { "command", Value::dict() } }), false, Value(), 0 },
        { "the plug has no local link", "putLocalDpData", Value::dict({ { "command", Value::dict({ { "1", true } }) } }),
            false, Value(), 0 },
        { "no local command", "putLocalDpData", Value::dict(), false, Value(), 0 },
        { "sound only for options 2 and 3", "putDpData",
            Value::dict({ { "command", Value::dict({ { "1", true } }) }, { "option", 3 } }), true, Value(true), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counts are taken afresh for each row, so a row is judged by what it added and not
        // by the total so far.
        std::size_t sent = plug->commands().size();
        int sounds = kit->sounds;
        Value answer = command(c.command, c.parameters);
        EXPECT_EQ(answer["ok"].boolValue(), c.ok) << answer.toJSON();
        EXPECT_EQ(answer["id"].intValue(), 4);
        // Option 2 sounds once when there is a command to send, but the same option without a
        // command stays silent.
        EXPECT_EQ(kit->sounds - sounds, c.sounds);
        if (c.ok) {
            EXPECT_EQ(answer["o"], Value::dict({ { "ret", "JV_SUCCESS" } }));
            // The answer says that the send succeeded; the plug acts on it in its own time, so its
            // state is awaited separately. For the row naming "other", the relay of plug1 has to
            // change.
            ASSERT_TRUE(eventually([&] {
                NSRunLoop::runUntilIdle();
                return plug->commands().size() > sent && plug->dps()["1"] == c.relay;
            }));
        } else {
            // A failure still carries a non-empty "ret", so the page has a reason to show.
            EXPECT_FALSE(answer["o"]["ret"].stringValue().empty()) << answer.toJSON();
            EXPECT_EQ(plug->commands().size(), sent) << "nothing reached the plug";
        }
    }
    // Compares the panel's own counter with what the page received, which would show a command
    // answered twice or an answer that got lost.
    EXPECT_EQ(std::int64_t(panel->answeredCommands()), answerCount()) << "one answer per command";
}

TEST_F(H5PanelCommandsTest, PhoneAndNetworkReadings)
{
    // A mains supply lies beside the battery, so the reading has to go by the type file and not
    // take the first folder it finds.
    testsupport::writeFile(temp / "power/AC/type", "Mains\n");
    testsupport::writeFile(temp / "power/BAT0/type", "Battery\n");
    testsupport::writeFile(temp / "power/BAT0/capacity", "83\n");
    const std::string bssid = "a0:b1:c2:d3:e4:f5";
    struct Case {
        const char* name;
        NetworkState network;
        const char* command;
        const char* key;
        Value expected;
    };
    // For the network type, Wi-Fi gives "WIFI" and Edge gives "GPRS"; LTE and WCDMA give "NONE",
    // the same as no network. A missing Wi-Fi name is an empty text in a successful answer, not a
    // failure.
    const Case cases[] = {
        { "the joined Wi-Fi", NetworkState::viaWiFi(WifiNetwork { "Home Net", bssid }), "getWiFiSsid", "WIFI_SSID",
            Value("Home Net") },
        { "Wi-Fi without a known name", NetworkState::viaWiFi(), "getWiFiSsid", "WIFI_SSID", Value("") },
        { "no network", NetworkState::notReachable(), "getWiFiSsid", "WIFI_SSID", Value("") },
        { "cellular has no Wi-Fi", NetworkState::viaWWAN(kRadioAccessTechnologyLTE), "getWiFiSsid", "WIFI_SSID", Value("") },
        { "Wi-Fi", NetworkState::viaWiFi(), "getNetworkType", "type", Value("WIFI") },
        { "2G", NetworkState::viaWWAN(kRadioAccessTechnologyEdge), "getNetworkType", "type", Value("GPRS") },
        { "4G", NetworkState::viaWWAN(kRadioAccessTechnologyLTE), "getNetworkType", "type", Value("NONE") },
        { "3G", NetworkState::viaWWAN(kRadioAccessTechnologyWCDMA), "getNetworkType", "type", Value("NONE") },
        { "none", NetworkState::notReachable(), "getNetworkType", "type", Value("NONE") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The network changes while the panel stays open, so a command has to read the current
        // state and not one kept from the opening.
        network->setState(c.network);
        Value answer = command(c.command, Value::dict());
        EXPECT_TRUE(answer["ok"].boolValue());
        EXPECT_EQ(answer["o"][c.key], c.expected) << answer.toJSON();
    }

    BatteryGauge::setRoot(temp / "power");
    Value info = command("getMobileInfo", Value::dict())["o"];
    // Each fact must be text, the battery level included; a number would fail here.
    for (const char* key : { "os", "appVersion", "osSystem", "lat", "lon", "lang", "ele", "platform", "ttid", "service",
             "countryCode", "phoneCode" })
        EXPECT_TRUE(info[key].isString()) << key << " " << info.toJSON();
    EXPECT_EQ(info.count(), 13u) << "twelve facts and ret";
    EXPECT_EQ(info["os"], Value("iOS"));
    EXPECT_EQ(info["ttid"], Value("appstore"));
    // The level comes from the capacity file without its line end: "83\n" becomes "83".
    EXPECT_EQ(info["ele"], Value("83"));
    BatteryGauge::setRoot(temp / "no-battery");
    // The -1 goes through the same step from fraction to percent as a real level, so the page sees
    // -1 times 100.
    EXPECT_EQ(command("getMobileInfo", Value::dict())["o"]["ele"], Value("-100")) << "no battery reads as -1";
}

TEST_F(H5PanelCommandsTest, ScreenCommandsChangeTheBarAndTheLoadingIndicator)
{
    command("showLoading", Value::dict({ { "title", "Wait" } }));
    EXPECT_TRUE(hudShown());
    command("hideLoading", Value::dict());
    // The indicator is checked only after the window has settled, since hiding it may take a
    // moment longer than the answer.
    settle();
    EXPECT_FALSE(hudShown());

    // Colours are lists of red, green, blue and alpha, the first three out of 255. Numbers and
    // numeric texts mix freely: "128" gives 128 / 255, about 0.5.
    Value bar = command("setTopBar", Value::dict({ { "backgroundColor", Value::array({ 255, "128", 0, 1 }) },
                                          { "textColor", Value::array({ 0, 0, 255, 0.5 }) },
                                          { "subTextColor", Value::array({ 0, 255, 0, "1" }) } }));
    EXPECT_TRUE(bar["ok"].boolValue());
    auto background = jv_topBarBackgroundColor(*panel);
    ASSERT_TRUE(background);
    EXPECT_DOUBLE_EQ(background->red(), 1.0);
    EXPECT_DOUBLE_EQ(background->green(), 128 / 255.0);
    EXPECT_DOUBLE_EQ(background->alpha(), 1.0);
    ASSERT_TRUE(jv_topBarCenterItem(*panel) && jv_topBarCenterItem(*panel)->normalTintColor());
    EXPECT_DOUBLE_EQ(jv_topBarCenterItem(*panel)->normalTintColor()->alpha(), 0.0) << "a fraction of alpha is transparent";
    command("setWebViewTitle", Value::dict({ { "titleName", "Desk plug" } }));
    EXPECT_EQ(panel->title(), "Desk plug");
    // The title command changes the text of the item that setTopBar tinted, so the two commands
    // have to work on the same bar item.
    EXPECT_EQ(jv_topBarCenterItem(*panel)->normalTitle(), "Desk plug") << "the tinted title item follows the title";
    ASSERT_TRUE(jv_topBarBackItem(*panel)->normalTintColor());
    // subTextColor goes to the back item, while textColor went to the title in the centre.
    EXPECT_DOUBLE_EQ(jv_topBarBackItem(*panel)->normalTintColor()->green(), 1.0);

    // Measures the web view's top edge in window coordinates, so offsets of the views between them
    // count too.
    auto topInWindow = [&] { return panel->webView()->convertRect_toView(panel->webView()->bounds(), window.get()).minY(); };
    EXPECT_DOUBLE_EQ(topInWindow(), JV_NaviBarHeight()) << "the page starts below the bar";
    command("setFullScreen", Value::dict({ { "isShow", true } }));
    EXPECT_TRUE(jv_topBarHidden(*panel));
    EXPECT_TRUE(panel->statusBarHidden());
    // With the bar hidden the page has to move up to the window's edge; showing the bar again must
    // bring it back down below.
    EXPECT_DOUBLE_EQ(topInWindow(), 0.0);
    command("setFullScreen", Value::dict({ { "isShow", false } }));
    EXPECT_FALSE(jv_topBarHidden(*panel));
    EXPECT_TRUE(panel->statusBarHidden()) << "the status bar stays hidden";
    EXPECT_DOUBLE_EQ(topInWindow(), JV_NaviBarHeight());

    struct Logo {
        const char* name;
        bool ok;
    };
    for (const Logo& logo : { Logo { "logo.png", true }, Logo { "../secret.png", false }, Logo { "missing.png", false },
             Logo { "", false } }) {
        SCOPED_TRACE(logo.name);
        // The centre item is cleared before each name, so an image set by the row before cannot
        // pass for this one.
        setJv_topBarCenterItem(*panel, nullptr);
        Value answer = command("setWebViewLogo", Value::dict({ { "logoName", logo.name } }));
        EXPECT_EQ(answer["ok"].boolValue(), logo.ok) << answer.toJSON();
        auto centre = jv_topBarCenterItem(*panel);
        // The bar shows an image exactly when the answer was a success; a refused name must leave
        // no picture behind.
        EXPECT_EQ(centre && centre->normalImage(), logo.ok);
    }
    EXPECT_EQ(std::int64_t(panel->answeredCommands()), answerCount());
}

TEST_F(H5PanelCommandsTest, ThePickerAnswersWhenItClosesAndOnlyOnce)
{
    // "selected" counts from zero, so 1 preselects the second entry. Confirming without turning
    // the wheel then answers with its key "high", not with the shown text "High".
    Value bean = Value::dict({ { "rangeKeys", Value::array({ "low", "high" }) }, { "rangeValues", Value::array({ "Low", "High" }) },
        { "selected", 1 }, { "title", "Mode" }, { "cancelText", "Cancel" }, { "confirmText", "OK" } });
    EXPECT_FALSE(command("alertPickerView", Value::dict())["ok"].boolValue()) << "no alertPickBean";

    struct Case {
        const char* name;
        std::function<void(H5AlertPickerViewController&)> close;
        Value key;
    };
    // Closing without a choice still answers, with an empty key, so a page waiting on the picker
    // is not left hanging. The tapped point lies on the panel but outside the picker.
    const Case cases[] = {
        { "confirm", [](H5AlertPickerViewController& p) { p.confirmButtonTap(); }, Value("high") },
        { "cancel", [](H5AlertPickerViewController& p) { p.cancelButtonTap(); }, Value("") },
        { "a tap beside it", [](H5AlertPickerViewController&) { ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 200 })); },
            Value("") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t before = answerCount();
        // Uses post and not command, because the answer comes only when the picker closes and
        // command would wait for it in vain.
        post("alertPickerView", Value::dict({ { "alertPickBean", bean }, { "sid", 31 } }));
        ASSERT_TRUE(eventually([&] {
            NSRunLoop::runUntilIdle();
            return panel->alertPickerViewController() != nullptr;
        }));
        auto picker = panel->alertPickerViewController();
        settle();
        // The picker is laid into the panel's own view, not presented over the window.
        EXPECT_EQ(picker->view()->superview().get(), panel->view().get());
        EXPECT_EQ(answerCount(), before) << "no answer while the picker is open";
        c.close(*picker);
        // Closing a second time imitates a double tap; it must not send the page a second answer.
        c.close(*picker);
        settle();
        ASSERT_TRUE(eventually([&] { return answerCount() > before; }));
        Value answer = run("answers")[std::size_t(before)];
        // The id is the "sid" given as a parameter, not the 4 in the address.
        EXPECT_EQ(answer["id"].intValue(), 31);
        EXPECT_EQ(answer["o"]["selectedKey"], c.key) << answer.toJSON();
        // viewIfLoaded is asked first because view() would load a view that is no longer there.
        EXPECT_FALSE(picker->viewIfLoaded() && picker->view()->superview()) << "closed";
        // Gives a second answer time to arrive before the count is compared.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answerCount(), before + 1) << "answered once";
    }
}

TEST_F(H5PanelCommandsTest, AlarmPagesAndRoutesOpenForThePanelsDevice)
{
    struct Case {
        const char* name;
        const char* command;
        Value parameters;
        bool ok;
        Value opened;
    };
    // A nil "opened" means that no screen may open. The first row names "other" as its device, yet
    // the screen gets plug1: the ids come from the panel, and only the config is taken from the
    // page. Without a config the key is left out.
    const Case cases[] = {
        { "alarm list", "goToAlarmListActivity", Value::dict({ { "config", Value::array({ "1" }) }, { "devId", "other" } }),
            true,
            Value::dict({ { "screen", "timerList" }, { "params", Value::dict({ { "gwId", "plug1" }, { "devId", "plug1" },
                                                           { "config", Value::array({ "1" }) } }) } }) },
        { "data-point alarm without config", "gotoDpAlarm", Value::dict(), true,
            Value::dict({ { "screen", "dpTimer" },
                { "params", Value::dict({ { "gwId", "plug1" }, { "devId", "plug1" }, { "isGroup", 0 } }) } }) },
        { "no url", "handlerUrl", Value::dict({ { "url", "" } }), false, Value() },
        { "a route nothing answers", "handlerUrl", Value::dict({ { "url", "jarvoSmart://noSuchRoute" } }), false, Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kit keeps its calls across rows, so the number before the command tells whether this
        // row opened something.
        std::size_t calls = kit->callsOf("openScreen").size();
        Value answer = command(c.command, c.parameters);
        EXPECT_EQ(answer["ok"].boolValue(), c.ok) << answer.toJSON();
        auto opened = kit->callsOf("openScreen");
        if (c.opened.isNil()) {
            EXPECT_EQ(opened.size(), calls);
            continue;
        }
        // Asserted and not just expected, because the lines below read the last call.
        ASSERT_EQ(opened.size(), calls + 1);
        EXPECT_EQ(opened.back()["screen"], c.opened["screen"]);
        EXPECT_EQ(opened.back()["params"], c.opened["params"]) << opened.back().toJSON();
    }
}

TEST_F(H5PanelCommandsTest, PageDialogsBecomeAlertsAndBackWalksThePagesHistoryFirst)
{
    EXPECT_EQ(JVSLKVOperator::intValueForKey("WebKitCacheModelPreferenceKey").intValue(), 0) << "stored after the page finished";
    struct Case {
        const char* name;
        const char* script;
        std::size_t buttons;
        std::size_t tapped;
        const char* result;
    };
    // In the two-button alerts, action 0 cancels and action 1 confirms. An untouched prompt
    // answers with an empty text, so the default 'name' is not handed back as if typed. A
    // cancelled prompt gives null, which String() turns into "null" so that the two can be told
    // apart.
    const Case cases[] = {
        { "alert", "alert('hello'), 'done'", 1, 0, "done" },
        { "confirm", "confirm('hello') ? 'yes' : 'no'", 2, 1, "yes" },
        { "confirm cancelled", "confirm('hello') ? 'yes' : 'no'", 2, 0, "no" },
        { "text input confirmed untouched", "String(prompt('hello', 'name'))", 2, 1, "" },
        { "text input cancelled", "String(prompt('hello', 'name'))", 2, 0, "null" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Value> result;
        // The script stands still inside its dialog until a button is pressed, so it is started
        // with a callback; waiting for its result here would leave nobody to press the button.
        panel->webView()->evaluateJavaScript(c.script, [&](Result<Value> r) { result = r.value_or(Value()); });
        std::shared_ptr<UIAlertController> alert;
        ASSERT_TRUE(eventually([&] {
            alert = std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
            return alert != nullptr;
        }));
        settle();
        ASSERT_EQ(alert->actions().size(), c.buttons);
        alert->performAction(alert->actions()[c.tapped]);
        settle();
        ASSERT_TRUE(eventually([&] { return result.has_value(); }));
        EXPECT_EQ(result->stringValue(), c.result);
        EXPECT_FALSE(nav->presentedViewController());
    }

    run("location.href = 'second.html', 1");
    // The first page had the title "ready" too, so the address has to be checked along with it.
    ASSERT_TRUE(eventually([&] { return panel->webView()->URL().ends_with("second.html") && panel->webView()->title() == "ready"; }));
    panel->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(eventually([&] { return panel->webView()->URL().ends_with("index.html"); }));
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the page went back, the screen stayed";
    // The address can change before the history does; a back step taken too early would walk the
    // page again instead of leaving the screen.
    ASSERT_TRUE(eventually([&] { return !panel->webView()->canGoBack(); })) << panel->webView()->URL();
    panel->jv_naviBackItemAction(nullptr);
    settle(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "no history left: the screen is left";
}

// Runs the same fixture with a group. The group is built first because SetUpPanel hands it to the
// panel before the page loads.
struct H5GroupPanelCommandsTest : H5PanelCommandsTest {
    void SetUp() override
    {
        group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 77 }, { "name", "Hall plugs" } }));
        group->setGroupId("77");
        group->setName("Hall plugs");
        SetUpPanel(group);
    }
    std::shared_ptr<JarvoSmartGroupModel> group;
};

TEST_F(H5GroupPanelCommandsTest, AGroupPanelShowsTheGroupAndStillAddressesTheDeviceOnLocalAndMqttRoads)
{
    // The answer mixes two sources: the name is the group's, while the device id stays that of the
    // plug.
    Value info = command("getDevInfo", Value::dict())["o"];
    EXPECT_EQ(info["name"], Value("Hall plugs"));
    EXPECT_EQ(info["isOnline"], Value(true));
    EXPECT_EQ(info["devId"], Value("plug1"));

    // The same parameters are sent twice over different roads: putDpData follows the group and
    // fails, while putMqttDpData goes straight to the plug.
    Value viaGroup = command("putDpData", Value::dict({ { "command", Value::dict({ { "1", true } }) } }));
    EXPECT_FALSE(viaGroup["ok"].boolValue()) << "the group road, and this group is not cached: " << viaGroup.toJSON();
    EXPECT_TRUE(plug->commands().empty());
    Value viaMqtt = command("putMqttDpData", Value::dict({ { "command", Value::dict({ { "1", true } }) } }));
    EXPECT_TRUE(viaMqtt["ok"].boolValue()) << viaMqtt.toJSON();
    // Waiting for the plug's event here also keeps it out of the cases below, which clear the list
    // and count exactly what follows.
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return plug->dps()["1"] == Value(true) && events("JV.Event.DP.dataChange").count() > 0;
    })) << "the plug switched and its report reached the page";

    struct Case {
        const char* name;
        Value payload;
        bool dataAndState;
        bool deviceChange;
    };
    // Only a panel change of this very group is held back. The same group without that flag, or
    // the flag with another group's id, fires the events.
    const Case cases[] = {
        { "this group's panel changed", Value::dict({ { "groupId", "77" }, { "panelChanged", true } }), false, false },
        { "this group otherwise", Value::dict({ { "groupId", "77" } }), true, true },
        { "another group's panel changed", Value::dict({ { "groupId", "78" }, { "panelChanged", true } }), true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the page's list so that each case counts from zero.
        run("events = [], 1");
        panel->groupUpdate(c.payload);
        panel->jsGroupChange(c.payload);
        NSRunLoop::runUntilIdle();
        // groupUpdate fires three events when it fires at all and jsGroupChange one, so the middle
        // case expects 3 + 1 = 4. For the first case 0 is already true at the start, which is why
        // the run loop is drained beforehand.
        ASSERT_TRUE(eventually([&] { return run("events.length").intValue() == (c.dataAndState ? 3 : 0) + (c.deviceChange ? 1 : 0); }))
            << run("JSON.stringify(events)").stringValue();
        EXPECT_EQ(events("JV.Event.DP.dataChange").count(), c.dataAndState ? 1u : 0u);
        EXPECT_EQ(events("JV.Event.device.state").count(), c.dataAndState ? 1u : 0u);
        EXPECT_EQ(events("JV.Event.deviceChange").count(), c.deviceChange ? 1u : 0u);
    }
}

} // namespace
