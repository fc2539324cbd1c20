/*
 * Checks that notifications from the device side reach an open panel's script as events, both
 * globally and on the module's own emitter. A test opens a panel, attaches recording listeners,
 * posts through the notification centre and then reads the script's log back with probe. Listeners
 * have to be attached before the post, because the log holds only what they heard. The last tests
 * stand apart and check the colour and hexadecimal conversions for lights.
 */
#include "tests/features/panel/script/PanelModuleFixture.h"

#include "features/panel/script/JVLightColorUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

class PanelManagerEventTest : public PanelModuleFixture {
protected:
    // Gives every event name two listeners, so one event leaves two log entries with the prefixes
    // "global:" and "module:". Call it after open and before post; an event missing from this list
    // would go unnoticed.
    void listen()
    {
        run(R"JS(
          ['dpDataChange', 'subDevAddOrRemove', 'subDevInfoUpdate', 'bluetoothChange', 'speakerMqttEventData',
           'linkageTimeUpdate'].forEach(function (name) {
            DeviceEventEmitter.addListener(name, rec('global:' + name));
            new NativeEventEmitter(M).addListener(name, rec('module:' + name));
          });
        )JS");
    }
    void post(const char* name, const Value& payload)
    {
        // The value is wrapped in a payload object, and the wait lets the script's listeners run
        // before the caller reads the log.
        NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(payload));
        bridge->waitForIdle();
    }
};

struct EventCase {
    const char* name;
    // The group id handed to open, left empty for a panel opened on the device alone.
    const char* group;
    const char* notification;
    const char* payload;
    // An empty list asserts that the panel heard nothing.
    const char* expected; // the events' bodies, each on both channels
};

TEST_F(PanelManagerEventTest, DeviceKitNotificationsBecomePanelEvents)
{
    kit->addDevice("other-sub", "lamp2");
    const EventCase cases[] = {
        { "a group report naming the group", "33", kNotificationGroupDpsUpdate, R"({"groupId": "33", "dps": {"1": true}})",
            R"([["dpDataChange", {"1": true}]])" },
        { "a group report naming the gateway", "33", kNotificationGroupDpsUpdate, R"({"gwId": "lamp1", "dps": {"2": 7}})",
            R"([["dpDataChange", {"2": 7}]])" },
        { "another group's report", "33", kNotificationGroupDpsUpdate, R"({"groupId": "34", "dps": {"1": true}})", "[]" },
        { "a child added under this gateway", "", kNotificationZigbeeAddDevice, R"({"devId": "sub1"})",
            R"([["subDevAddOrRemove", "sub1", "add"]])" },
        { "a child added under another gateway", "", kNotificationZigbeeAddDevice, R"({"devId": "other-sub"})", "[]" },
        { "a child of this gateway removed", "", kNotificationGatewayRemoved, R"({"gwId": "sub1"})",
            R"([["subDevAddOrRemove", "sub1", "rm"]])" },
        // The cache forgets a removed device before it says so: no parent to check.
        { "a child of another gateway removed", "", kNotificationGatewayRemoved, R"({"gwId": "other-sub"})",
            R"([["subDevAddOrRemove", "other-sub", "rm"]])" },
        { "a device the cache has dropped removed", "", kNotificationGatewayRemoved, R"({"gwId": "gone"})",
            R"([["subDevAddOrRemove", "gone", "rm"]])" },
        { "a child's information changed", "", kNotificationGatewayInfoUpdate, R"({"gwId": "sub1"})",
            R"([["subDevInfoUpdate", "sub1"]])" },
        { "Bluetooth switched off", "", "kNotificationUpdateBluetoothState", "false",
            R"([["bluetoothChange", {"state": false}]])" },
        { "a speaker message for this device", "", kNotificationSpeakerMqttEvent, R"({"devId": "lamp1", "x": 1})",
            R"([["speakerMqttEventData", {"devId": "lamp1", "x": 1}]])" },
        { "a speaker message for another", "", kNotificationSpeakerMqttEvent, R"({"devId": "lamp2", "x": 1})", "[]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("lamp1", c.group);
        listen();
        post(c.notification, *Value::fromJSON(c.payload));
        // Shrinks each entry to what the table can state. The action test comes first, so an added
        // or removed child keeps its "add" or "rm"; a body with devInfo is cut to its devId, and
        // other bodies are compared whole.
        Value got = probe(R"(log.map(function (e) {
            var body = e[1];
            if (body && body.action) return [e[0], body.devId, body.action];
            if (body && body.devInfo) return [e[0], body.devId];
            return [e[0], body];
        }))");
        Value expected = Value::array();
        Value events = *Value::fromJSON(c.expected);
        // Each expected event is doubled in the order the listeners were attached: "dpDataChange"
        // becomes "global:dpDataChange" and then "module:dpDataChange", with the same body.
        for (const auto& event : events.arrayValue())
            for (const char* channel : { "global:", "module:" }) {
                Value item = event;
                item.asArray()->at(0) = Value(channel + event[0].stringValue());
                expected.append(item);
            }
        EXPECT_EQ(got, expected);
        // Each row needs a panel and a log of its own, so the fixture is cycled by hand. Ending on
        // SetUp leaves something for the framework's own TearDown to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(PanelManagerEventTest, SubDevicePairingReportsBecomeEventsWhileThePanelLives)
{
    open("lamp1");
    run(R"JS(
      DeviceEventEmitter.addListener('activatorDidReceiveDevice', rec('global'));
      new NativeEventEmitter(M).addListener('activatorDidReceiveDevice', rec('module'));
      M.activeSubDeviceWithGwId('lamp1', rec('ok'), rec('err'));
    )JS");
    bridge->waitForIdle();
    ASSERT_EQ(kit->callsOf("startSubDevicePairing").size(), 1u);
    EXPECT_EQ(kit->callsOf("startSubDevicePairing")[0]["timeout"], Value(JVRCTPanelManager::kSubDevicePairingTime));
    ASSERT_TRUE(kit->pairingReport);
    // One pairing run can report many times: first a device without an error, then no device with
    // error 1512.
    kit->pairingReport(kit->devices["sub1"], std::nullopt);
    kit->pairingReport(nullptr, NSError("JarvoSmartErrorDomain", 1512, "time out"));
    bridge->waitForIdle();
    // The data object is read without a check, so a failed report has to carry one too, just
    // without a devId.
    Value got = probe(R"(log.map(function (e) {
        return [e[0], e[1].data.devId || null, e[1].error ? e[1].error.code : null];
    }))");
    EXPECT_EQ(got, *Value::fromJSON(R"([["global", "sub1", null], ["module", "sub1", null],
        ["global", null, 1512], ["module", null, 1512]])")) << got.toJSON();

    // A closed panel's run still reports: nobody hears it, nothing breaks.
    auto report = kit->pairingReport;
    TearDown();
    // Drops the test's own hold on the module, which would otherwise keep it alive past the
    // teardown.
    module.reset();
    report(kit->devices["sub1"], std::nullopt);
    NSRunLoop::runUntilIdle();
    // Brings the fixture back so that the framework's TearDown finds it set up.
    SetUp();
}

TEST_F(PanelManagerEventTest, AChangedGroupPanelHearsNoMoreDataPoints)
{
    open("lamp1", "33");
    listen();
    // The same kind of report for group 33 is heard by an unchanged panel, as the table above
    // shows, so the empty log is due to this flag.
    module->setPanelChanged(true);
    post(kNotificationGroupDpsUpdate, Value::dict({ { "groupId", "33" }, { "dps", Value::dict({ { "1", true } }) } }));
    EXPECT_EQ(probe("log.length"), Value(0));
}

TEST_F(PanelManagerEventTest, AModuleMadeAfterTheContextIsBoundToo)
{
    open("lamp1");
    EXPECT_EQ(module->smartDevice(), kit->devices["lamp1"]);
    // A reload makes new modules; the context's bridge names them.
    bridge->invalidate();
    bridge->setUp();
    bridge->waitForIdle();
    auto fresh = bridge->moduleOfType<JVRCTPanelManager>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, module);
    EXPECT_EQ(fresh->smartDevice(), kit->devices["lamp1"]);
}

struct ColourCase {
    int brightness, temperature;
    float r, g, b;
};

TEST(JVLightColorUtilsTest, WhiteLightColours)
{
    int r, g, b;
    int r10, g10, b10;
    // Input is held between 10 and 400, so 5 must give the colour of 10, and 1000 that of 400.
    CalculateImageColorTemperature(5, r, g, b);
    CalculateImageColorTemperature(10, r10, g10, b10);
    EXPECT_EQ(std::tie(r, g, b), std::tie(r10, g10, b10));
    CalculateImageColorTemperature(1000, r, g, b);
    CalculateImageColorTemperature(400, r10, g10, b10);
    EXPECT_EQ(std::tie(r, g, b), std::tie(r10, g10, b10));
    // With saturation 0 the hue of 123 has no effect and the result is grey: 0.5 times 255 is
    // 127.5, cut to 127 and not rounded up.
    HSVToRGB(r, g, b, 123, 0, 0.5);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(127, 127, 127));
    double h, s, v;
    RGBToHSV(255, 0, 0, h, s, v);
    EXPECT_EQ(std::make_tuple(h, s, v), std::make_tuple(0.0, 1.0, 1.0));
    // Hue is in degrees, with red at 0 and blue at 240, while saturation and value run from 0 to
    // 1.
    RGBToHSV(0, 0, 255, h, s, v);
    EXPECT_EQ(h, 240.0);
    // Full brightness at the coldest setting is the 11,700 K white: blue full.
    auto cold = JVLightColorUtils::calculateColor(255, 255);
    EXPECT_EQ(cold.blue, 255.f);
    EXPECT_LT(cold.red, 255.f);
    // Warmest at half brightness: 1,700 K, red full, no blue.
    auto warm = JVLightColorUtils::calculateColor(128, 0);
    // Red stays at 255 even at brightness 128, so brightness is not a plain factor on all three
    // channels.
    EXPECT_EQ(warm.red, 255.f);
    EXPECT_EQ(warm.blue, 0.f);
    EXPECT_GT(warm.green, 0.f);
    // Brightness 0 darkens everything.
    auto dark = JVLightColorUtils::calculateColor(0, 128);
    EXPECT_EQ(std::make_tuple(dark.red, dark.green, dark.blue), std::make_tuple(0.f, 0.f, 0.f));
}

TEST(JVLightColorUtilsTest, HexForms)
{
    // Values are padded to four digits but never cut: 65536 needs five and keeps them.
    EXPECT_EQ(JVLightColorUtils::convertToHardwareValue(255), "00ff");
    EXPECT_EQ(JVLightColorUtils::convertToHardwareValue(65536), "10000");
    // The text is read in groups of four digits: 00ff is 255 and 0a00 is 2560.
    EXPECT_EQ(JVLightColorUtils::convertToSoftwareValue("00ff0a00"), (std::vector<int> { 255, 2560 }));
    EXPECT_EQ(JVLightColorUtils::convertToSoftwareValue("0000"), (std::vector<int> { 0 }));
    // Empty text is valid and gives an empty list, unlike malformed text, which gives no list at
    // all.
    EXPECT_EQ(JVLightColorUtils::convertToSoftwareValue(""), (std::vector<int> {}));
    // Three digits do not fill a group of four, and in the next case "zz" is not hexadecimal; one
    // bad group rejects the whole text.
    EXPECT_EQ(JVLightColorUtils::convertToSoftwareValue("abc"), std::nullopt);
    EXPECT_EQ(JVLightColorUtils::convertToSoftwareValue("zz00"), std::nullopt);
}

} // namespace
