// The public, MQTT pass-through and home device modules.
#include <fstream>

#include "features/panel/bridges/JVRCTPublicManager.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/BatteryGauge.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "uikit/iconfont/JVIconfontService.h"
#include "uikit/permission/JVLocationItem.h"

namespace {

class SharingKit : public FakeBridgeKit {
public:
    // One entry per call, and an empty item list still counts, so a test can tell an empty sheet
    // from no sheet at all.
    std::vector<Value::Array> shared;
    // Records the items and reports success without presenting anything.
    bool presentShareSheet(const Value::Array& items) override
    {
        shared.push_back(items);
        return true;
    }
};

class PublicModule : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        // As with any kit swap here, the base set-up comes first, and the handle and the shared
        // instance are then pointed at the same object before a panel opens.
        BridgeModuleFixture::SetUp();
        sharing = std::make_shared<SharingKit>();
        bridgeKit = sharing;
        JVRCTBridgeKit::setShared(sharing);
    }
    std::shared_ptr<SharingKit> sharing;
};

} // namespace

TEST_F(PublicModule, TheMeterMapsAveragePowerToVolume)
{
    struct Case {
        float decibels;
        int volume;
    };
    // The curve is flat at both ends, with -10 from -120 dB down and 100 from 0 dB up, and is not
    // linear between them: -100 to -80 gains 18, while the 5 dB from -10 to -5 gain 12. The -30 dB
    // point is used again by the level meter test.
    for (auto c : { Case { -160, -10 }, Case { -120, -10 }, Case { -100, -2 }, Case { -80, 16 }, Case { -30, 55 },
             Case { -10, 75 }, Case { -5, 87 }, Case { 0, 100 }, Case { 20, 100 } })
        EXPECT_EQ(JVRCTPublicManager::volumeForAveragePower(c.decibels), c.volume) << c.decibels;
}

TEST_F(PublicModule, NetworkTypesFollowTheDeviceAndTheNetwork)
{
    kit->addDevice("ble1")->setDeviceType(12);
    // The lamps differ only in local reach. lamp1 depends on the network, so it reads NONE once
    // that is gone, while lamp2 still reads WIFI and local without it.
    kit->devices["lamp1"]->setIsLocalOnline(false);
    kit->devices["lamp2"]->setIsLocalOnline(true);
    // The order of opening fixes the panel numbers in the table: 0 is lamp1, 1 is lamp2, 2 is ble1
    // and 3 is ghost, an id with no device behind it.
    open("lamp1");
    open("lamp2");
    open("ble1");
    open("ghost");
    struct Case {
        std::size_t panel;
        bool reachable;
        const char* networkType;
        const char* netType;
    };
    for (auto c : { Case { 0, true, "WIFI", "mqtt" }, Case { 0, false, "NONE", "none" }, Case { 1, false, "WIFI", "local" },
             Case { 2, true, "BLE", "mqtt" }, Case { 3, false, "WIFI", "local" } }) {
        // Set on the kit before the script asks, with the panels already open, so the answer has
        // to follow the current state.
        bridgeKit->reachable = c.reachable;
        run("NativeModules.JVRCTPublicManager.getNetworkType(rec('a')); NativeModules.JVRCTPublicManager.getNetType(rec('b'));", c.panel);
        Value expected = row({ row({ "a", Value::dict({ { "type", c.networkType } }) }), row({ "b", Value::dict({ { "type", c.netType } }) }) });
        // Without a connected channel "mqtt" reads as its fallback.
        if (std::string(c.netType) == "mqtt")
            expected = row({ row({ "a", Value::dict({ { "type", c.networkType } }) }), row({ "b", Value::dict({ { "type", "none" } }) }) });
        EXPECT_EQ(takeLog(c.panel), expected) << "panel " << c.panel << " reachable " << c.reachable;
    }
}

TEST_F(PublicModule, RoutesAndSharedFilesStayWithinWhatThePanelMayReach)
{
    open("lamp1");
    auto bundleDir = std::filesystem::path(panel().bridge->bundleURL().substr(panel().bridge->bundleURL().starts_with("file://") ? 7 : 0)).parent_path();
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // script shares them.
    std::ofstream(bundleDir / "shot.png") << "PNG!";
    // A file outside the bundle's folder, reached by climbing out of it.
    testsupport::TempDir outside;
    std::ofstream(outside / "secret.txt") << "secret";
    // Two routes pass, with and without the scheme prefix. The other two are refused, and their
    // callbacks get error 1501 while nothing is added to the routes.
    run("var P = NativeModules.JVRCTPublicManager;"
        "P.jumpTo('helpCenter?x=1', rec('err')); P.jumpTo('jarvoSmart://messageCenter'); P.jumpTo('jv_signout', rec('err'));"
        "P.jumpTo('browser?url=http://evil', rec('err'));");
    EXPECT_EQ(bridgeKit->routes, (std::vector<std::string> { "helpCenter?x=1", "jarvoSmart://messageCenter" }));
    EXPECT_EQ(takeLog(), row({ row({ "err", err(1501, "route not allowed") }), row({ "err", err(1501, "route not allowed") }) }));

    std::string inside = (bundleDir / "shot.png").string();
    // The path begins with the bundle's folder, so comparing prefixes would let it through. It
    // leads outside only once the ".." is resolved.
    std::string climbing = (bundleDir / ".." / outside.path().filename() / "secret.txt").string();
    // Shows that the file can be reached by this path, so the empty share below cannot be put down
    // to a missing file.
    ASSERT_TRUE(std::filesystem::exists(climbing));
    run("NativeModules.JVRCTPublicManager.shareMsg({text: 'hi', imagePath: '" + inside + "', url: 'https://x.test'});"
        "NativeModules.JVRCTPublicManager.shareMsg({imagePath: '" + climbing + "'});"
        "NativeModules.JVRCTPublicManager.shareMsg({imagePath: '/etc/passwd'});");
    // A sheet opens for all three calls, also when the only item was an image that may not be
    // shared.
    ASSERT_EQ(sharing->shared.size(), 3u);
    // The items go out as text, image, link, and the image as the file's bytes, not as its path.
    EXPECT_EQ(Value(sharing->shared[0]), Value::array({ "hi", Value(Bytes { 'P', 'N', 'G', '!' }), "https://x.test" }));
    EXPECT_EQ(Value(sharing->shared[1]), Value::array());
    EXPECT_EQ(Value(sharing->shared[2]), Value::array());
    EXPECT_FALSE(JVRCTPublicManager::isInsideFolders(bundleDir.string(), { bundleDir.string() })) << "the folder itself is no file";
}

TEST_F(PublicModule, PhoneFactsCarryAPositionOnlyWithPermission)
{
    // A machine without a battery, whatever this one has.
    testsupport::TempDir noBattery;
    BatteryGauge::setRoot(noBattery.path());
    // A position is stored during both readings, so the empty texts under Denied come from the
    // permission and not from a lack of data.
    JVLocationItem::setLocationInfo(Value::dict({ { "latitude", "52.5" }, { "longitude", "13.4" } }));
    open("lamp1");
    // Each log entry is a row of the callback's tag and its argument, so [0][1] is the facts
    // dictionary.
    auto info = [this] {
        run("NativeModules.JVRCTPublicManager.getMobileInfo(rec('info'));");
        return takeLog()[0][1];
    };
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    Value denied = info();
    EXPECT_EQ(denied["lat"], Value(""));
    EXPECT_EQ(denied["lon"], Value(""));
    // Without permission the keys stay and just their values are empty, so a script finds the same
    // 17 entries either way.
    EXPECT_EQ(denied.count(), 17u);
    EXPECT_EQ(denied["ele"], Value("-100"));
    EXPECT_EQ(denied["os"], Value("iOS"));
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    Value allowed = info();
    EXPECT_EQ(allowed["lat"], Value("52.5"));
    EXPECT_EQ(allowed["lon"], Value("13.4"));
    // Permission, position and battery root are static state, so they are reset for the tests that
    // follow.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    JVLocationItem::clearLocationInfo();
    BatteryGauge::setRoot({});
}

TEST_F(PublicModule, BatteryAndChargingFollowTheMachinesBattery)
{
    struct Case {
        // Null stands for a machine without a battery, which answers -100 and not charging.
        const char* status;
        const char* capacity;
        Value battery;
        Value charging;
    } cases[] = {
        { "Charging", "41", Value("41"), Value(true) },
        { "Full", "100", Value("100"), Value(true) },
        { "Discharging", "7", Value("7"), Value(false) },
        { nullptr, nullptr, Value("-100"), Value(false) }, // no battery
    };
    // One panel serves all the cases while the battery root changes under it, so the level has to
    // be read again on every call.
    open("lamp1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "no battery");
        // A fresh folder per case, so the BAT0 of one case cannot show up in the next, least of
        // all in the one without a battery.
        testsupport::TempDir root;
        std::filesystem::create_directories(root / "supplies");
        if (c.status) {
            // The values are written with a line break, which must not reach the script: a
            // capacity of "41\n" is answered as the text "41".
            testsupport::writeFile(root / "supplies" / "BAT0" / "type", "Battery\n");
            testsupport::writeFile(root / "supplies" / "BAT0" / "capacity", std::string(c.capacity) + "\n");
            testsupport::writeFile(root / "supplies" / "BAT0" / "status", std::string(c.status) + "\n");
        }
        BatteryGauge::setRoot(root / "supplies");
        // The level is answered as text and the charging state as a boolean. "Full" counts as
        // charging.
        run("NativeModules.JVRCTPublicManager.battery(rec('level'));"
            "NativeModules.JVRCTPublicManager.deviceIsCharging(rec('charging'));");
        auto log = takeLog();
        ASSERT_EQ(log.count(), 2u) << log.toJSON(false);
        EXPECT_EQ(log[0][1], c.battery);
        EXPECT_EQ(log[1][1], c.charging);
    }
    BatteryGauge::setRoot({});
}

// A network source that has joined one Wi-Fi network.
class JoinedWifi : public ReachabilitySource {
public:
    // The network is joined whatever the permission, so an empty name in the test below can only
    // come from the permission check.
    NetworkState currentState() override { return NetworkState::viaWiFi(WifiNetwork { "HomeNet", "aa:bb:cc:dd:ee:ff" }); }
    // No change is ever reported, so the callback is dropped.
    void startMonitoring(std::function<void()>) override { }
    void stopMonitoring() override { }
};

TEST_F(PublicModule, TheWifiNameGoesOutOnlyWithLocationPermission)
{
    Reachability::setSource(std::make_shared<JoinedWifi>());
    open("lamp1");
    struct Case {
        CLAuthorizationStatus status;
        const char* ssid;
    };
    // Without permission the WIFI_SSID key is still sent, with an empty text as its value.
    for (auto c : { Case { CLAuthorizationStatus::NotDetermined, "" }, Case { CLAuthorizationStatus::Denied, "" },
             Case { CLAuthorizationStatus::AuthorizedWhenInUse, "HomeNet" }, Case { CLAuthorizationStatus::AuthorizedAlways, "HomeNet" } }) {
        CLLocationManager::setAuthorizationStatus(c.status);
        run("NativeModules.JVRCTPublicManager.getWiFiSsid(rec('wifi'));");
        EXPECT_EQ(takeLog(), row({ row({ "wifi", Value::dict({ { "WIFI_SSID", c.ssid } }) }) })) << int(c.status);
    }
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    Reachability::setSource(nullptr);
}

TEST_F(PublicModule, TheLevelMeterReportsEveryFiftyMillisecondsUntilStopped)
{
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    // Filled in when the factory runs. It stays null until the module asks for a microphone, which
    // the assertion after the start relies on.
    std::shared_ptr<JVFileAudioSource> source;
    JVWavFile loud;
    // One second of a constant level. 20 times the base-10 logarithm of 0.0316228 is -30 dB,
    // whichever part is averaged, and the curve maps that to a volume of 55.
    loud.sampleRate = 44100;
    loud.channels.assign(1, std::vector<float>(44100, 0.0316228f));  // -30 dB
    JVAudioSources::setMicrophoneFactory([&](double, int) { return source = JVFileAudioSource::fromSamples(loud, 512); });
    open("lamp1");
    // The script listens for the module's event and for the app-wide one, so a single report can
    // log two entries. Starting twice must not fail or need a matching number of stops.
    run("listen('JVRCTPublicManager', ['audioRecorderChange']); listenApp(['audioRecorderChange']);"
        "NativeModules.JVRCTPublicManager.startListening(); NativeModules.JVRCTPublicManager.startListening();");
    ASSERT_TRUE(source);
    for (int i = 0; i < 3; ++i) {
        // Moves one 50 ms interval on, runs the timer's work, then waits on the source's queue so
        // that pending audio work is done before the next step.
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
        source->queue()->sync([] {});
    }
    Value log = takeLog();
    // A lower bound, not an exact count. The value is checked on the last entry, by which time
    // samples have been measured.
    ASSERT_GE(log.count(), 4u) << log.toJSON();
    EXPECT_EQ(log.arrayValue().back()[1], Value::dict({ { "volume", 55 } }));
    run("NativeModules.JVRCTPublicManager.stopListening(); NativeModules.JVRCTPublicManager.stopListening();");
    EXPECT_FALSE(module<JVRCTPublicManager>()->isMetering());
    // Four more intervals pass in silence, which shows that the timer has stopped as well as the
    // flag.
    clock->advance(0.2);
    EXPECT_EQ(takeLog(), Value::array());
    // The factory holds a reference to the local source, so it must be removed before this
    // function returns.
    JVAudioSources::setMicrophoneFactory(nullptr);
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
}

using MqttModule = BridgeModuleFixture;

TEST_F(MqttModule, SendsAllowedProtocolsToItsOwnDeviceAndForwardsWhatItListensTo)
{
    open("lamp1");
    open("ghost");
    struct Case {
        std::size_t panel;
        const char* call;
        Value answer;
    };
    // Protocol 23 may be sent and 5 may not. The page without a device is refused even with 23, so
    // both checks have to pass.
    for (auto& c : { Case { 0, "Q.sendMqttData(23, {reqType: 'sigQry'}, rec('ok'), rec('err'))", row({ row({ "ok" }) }) },
             Case { 0, "Q.sendMqttData(5, {dps: {'1': true}}, rec('ok'), rec('err'))", row({ row({ "err", err(1501, "protocol not allowed") }) }) },
             Case { 1, "Q.sendMqttData(23, {}, rec('ok'), rec('err'))", row({ row({ "err", err(1501, "no device") }) }) } }) {
        run(std::string("var Q = NativeModules.JVRCTMqttManager; ") + c.call, c.panel);
        EXPECT_EQ(takeLog(c.panel), c.answer) << c.call;
    }
    // One publish for three calls: the refused ones did not reach the kit, and the one that did
    // carries the page's own device id, which the script did not supply.
    ASSERT_EQ(kit->callsOf("publishCustomMessage").size(), 1u);
    EXPECT_EQ(kit->callsOf("publishCustomMessage")[0]["devId"], Value("lamp1"));

    // Two steps are needed: listen subscribes the script to the event, and receiverMqttData names
    // the protocol to forward.
    run("listen('JVRCTMqttManager', ['receiveMqttData']); NativeModules.JVRCTMqttManager.receiverMqttData(23);");
    auto post = [](const std::string& devId, std::int64_t protocol) {
        JarvoSmartResponseMessageModel m;
        m.setDevId(devId);
        m.setProtocol(protocol);
        m.setMessage(Value::dict({ { "signal", 70 } }));
        NSNotificationCenter::defaultCenter().post(kNotificationMQTTMessage, std::make_shared<JVMQTTMessageObject>(m));
    };
    // The first message matches in device and protocol. The second fails on the protocol and the
    // third on the device, so one entry is expected.
    post("lamp1", 23);
    post("lamp1", 43);
    post("lamp2", 23);
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTMqttManager:receiveMqttData",
                                    Value::dict({ { "protocol", 23 }, { "data", Value::dict({ { "signal", 70 } }) } }) }) }));
}

using HomeDevModule = BridgeModuleFixture;

TEST_F(HomeDevModule, ListsTheShortEntriesOfOneCategory)
{
    for (auto& [id, d] : kit->devices)
        d->setCategory("dj");
    // Being shared moves lamp2 behind the home's own devices, which the order of the second list
    // shows.
    kit->devices["lamp2"]->setIsShare(true);
    auto gw = kit->addDevice("gw1");
    gw->setCategory("wg");
    // sub1 has the wanted category but sits behind gw1, so whether it is listed depends on the
    // gateway and not on its own data.
    auto sub = kit->addDevice("sub1", "gw1", 8);
    sub->setCategory("dj");
    auto plug = kit->addDevice("plug1");
    plug->setCategory("cz");
    open("lamp1");
    // An empty category and an unknown one both answer ok with an empty list. The empty text does
    // not mean all categories.
    run("var H = NativeModules.JVRCTHomeDevManager; H.getDevListWithShared('dj', rec('ok'), rec('err'));"
        "H.getDevListWithShared('', rec('ok'), rec('err')); H.getDevListWithShared('zz', rec('ok'));");
    Value log = takeLog();
    ASSERT_EQ(log.count(), 3u);
    Value list = log[0][1];
    ASSERT_EQ(list.count(), 2u) << "the gated sub-device is left out: " << list.toJSON();
    EXPECT_EQ(list[0]["devId"], Value("lamp1"));
    EXPECT_EQ(list[1]["devId"], Value("lamp2")) << "shared devices come last";
    // Collects the entry's exact keys, so a field added to or dropped from the short form fails
    // here. There is no meshId because lamp1 sits behind no gateway.
    std::vector<std::string> keys;
    for (const auto& [k, v] : list[0].dictionaryValue())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string> { "capability", "category", "devId", "iconUrl", "isOnline", "isShare", "name",
                        "nodeId", "pcc", "roomId" }));
    EXPECT_EQ(log[1], row({ "ok", Value::array() }));
    EXPECT_EQ(log[2], row({ "ok", Value::array() }));

    // Bit 25 of the gateway's attribute opens the gate. Nothing on sub1 changes, yet the same
    // query now returns three devices: lamp1, sub1, lamp2.
    gw->setAttribute(std::uint64_t(1) << 25);
    run("NativeModules.JVRCTHomeDevManager.getDevListWithShared('dj', rec('ok'));");
    Value withSub = takeLog()[0][1];
    ASSERT_EQ(withSub.count(), 3u);
    EXPECT_EQ(withSub[1]["meshId"], Value("gw1")) << "own devices in the home's order, then shared ones";
    EXPECT_EQ(withSub[2]["devId"], Value("lamp2"));
}

TEST_F(PublicModule, TheBrightnessIsTheMainScreensAndOnlyANumberSetsIt)
{
    struct Case {
        const char* argument; // a script expression
        double after;
    };
    // The order matters, as each case starts from the brightness the one before it left. The three
    // refused values expect 1.0 because "2" was clamped to that just before.
    const Case cases[] = {
        { "0.8", 0.8 },
        { "2", 1.0 },      // clamped
        { "'0.1'", 1.0 },  // a text changes nothing
        { "null", 1.0 },
        { "true", 1.0 },
        { "0", 0.0 },
    };
    int told = 0;
    // Serves only as the observer's identity, so that the subscription can be removed by its
    // address.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, UIScreenBrightnessDidChangeNotification,
        [&](const NSNotification&) { ++told; });
    open("lamp1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        run(std::string("NativeModules.JVRCTPublicManager.screenBrightness(") + c.argument + ");"
            "NativeModules.JVRCTPublicManager.getCurrentscreenBrightness(rec('now'));");
        EXPECT_DOUBLE_EQ(UIScreen::mainScreen()->brightness(), c.after);
        EXPECT_EQ(takeLog(), Value::array({ Value::array({ "now", c.after }) }));
    }
    // The three changes are to 0.8, to 1.0 and to 0.0. The refused values leave the screen as it
    // was and send no notice.
    EXPECT_EQ(told, 3) << "one notice per real change";
    // Removed before the brightness is restored, as that would send another notice, and before the
    // counter the closure refers to goes out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    UIScreen::mainScreen()->setBrightness(UIScreen::kDefaultBrightness);
}

TEST_F(PublicModule, PhoneFactsCarryTheIconFontsNameMap)
{
    const std::string map = R"({"lamp":"e601","plug":"e602"})";
    // Stored before the panel opens, so the map is there whenever the module gathers its facts.
    JVSLKVOperator::setStringValue_forKey(map, JVIconfontService::kNameMapKey);
    open("lamp1");
    run("NativeModules.JVRCTPublicManager.getMobileInfo(rec('info'));");
    Value log = takeLog();
    // Cleared before the assertions, because a failed ASSERT returns at once and would leave the
    // map in the store for other tests.
    JVSLKVOperator::removeValueForKey(JVIconfontService::kNameMapKey);
    ASSERT_EQ(log.count(), 1u);
    // The map is handed on as the stored text, not as a parsed dictionary.
    EXPECT_EQ(log[0][1]["iconfontNameMap"], Value(map));
}
