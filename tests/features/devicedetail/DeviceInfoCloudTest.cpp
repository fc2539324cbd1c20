// The information page against the local cloud: a SIG mesh light is read
// through its mesh, a Wi-Fi lamp through its own id and its live signal
// comes from the simulator on a test broker (MQTT 22, answer on 23); the
// copy button; the call each kind of device makes.
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include "features/devicedetail/model/JVDeviceInfoService.h"
#include "features/panel/JVDeviceDetailProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

using Line = JVDeviceInfoViewController::Line;

constexpr const char* kInfoMeshLight = "sig-light-1";
constexpr const char* kInfoMesh = "sigmesh-info";

class DeviceInfoCloudTest : public DeviceDetailScreenFixture {
protected:
    // The simulated lamp goes first, then the app's channel is closed, then the global channel is
    // unset so that later tests do not find a closed one. The pasteboard is shared by the whole
    // program, so it is emptied too.
    void TearDown() override
    {
        lamp.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        UIPasteboard::generalPasteboard().setString("");
        DeviceDetailScreenFixture::TearDown();
    }

    // Opens the page through the JVDeviceDetailProtocol service and returns it once it reports
    // loaded, which it also does when the cloud refuses the device. The checks are EXPECTs because
    // a fatal ASSERT works only in a function that returns void. If another page is on top, null
    // comes back, and the callers assert on it.
    std::shared_ptr<JVDeviceInfoViewController> openInfo(const std::string& devId, bool camera = false)
    {
        auto service = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
        EXPECT_TRUE(service && service->gotoDeviceInfoViewControllerWithDeviceId(devId, camera));
        settle();
        auto info = std::dynamic_pointer_cast<JVDeviceInfoViewController>(nav->topViewController());
        EXPECT_TRUE(info);
        if (info) {
            EXPECT_TRUE(arrived([&] { return info->loaded(); }));
        }
        settle();
        return info;
    }

    // Gives the first line with this title, or nullopt when there is none, so that a missing line
    // and a line with an empty value can be told apart.
    std::optional<std::string> lineOf(const JVDeviceInfoViewController& info, const std::string& key)
    {
        for (const auto& l : info.lines())
            if (l.titleKey == key)
                return l.value;
        return std::nullopt;
    }

    // The signal test starts it itself. Declared first of the three, it is destroyed last, after
    // the channel and the lamp that connect to it.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
};

} // namespace

TEST_F(DeviceInfoCloudTest, ASigMeshLightIsReadThroughItsMesh)
{
    addCloudDevice(kInfoMeshLight, "meshlamp.p", true,
        Value::dict({ { "deviceType", 12 }, { "capability", 1 << 15 }, { "attribute", 1 << 12 }, { "meshId", kInfoMesh }, { "parentId", kInfoMesh },
            { "nodeId", "0100" }, { "mac", "dc:23:4d:00:01:00" }, { "timezoneId", "Europe/Berlin" } }));
    loadAs(owner, "owner-uid");
    sync(kInfoMeshLight);
    auto info = openInfo(kInfoMeshLight);
    ASSERT_TRUE(info);
    auto calls = cloud->receivedCalls("jarvo.m.device.sub.get");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, "1.1");
    // The whole parameter set is compared, so an extra key fails too. The light is named by its
    // own id together with its mesh's.
    EXPECT_EQ(calls[0].params, Value::dict({ { "meshId", kInfoMesh }, { "devId", kInfoMeshLight } }));
    EXPECT_EQ(calls[0].outcome, "success");
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
    EXPECT_EQ(lineOf(*info, "virtual_dev_id"), kInfoMeshLight);
    EXPECT_EQ(lineOf(*info, "jv_mac_addr"), "dc:23:4d:00:01:00");
    EXPECT_EQ(lineOf(*info, "jv_panel_device_tz"), "Europe/Berlin");
    EXPECT_EQ(lineOf(*info, "jv_device_detail_mesh_online"), "Online through the gateway");
    EXPECT_TRUE(shows(jv_localized("virtual_dev_id") + ":  " + kInfoMeshLight));
}

TEST_F(DeviceInfoCloudTest, ALightTheCacheHangsOffAnotherMeshIsRefusedAndThePageStaysEmpty)
{
    addCloudDevice(kInfoMeshLight, "meshlamp.p", true,
        Value::dict({ { "deviceType", 12 }, { "capability", 1 << 15 }, { "meshId", kInfoMesh }, { "parentId", kInfoMesh } }));
    loadAs(owner, "owner-uid");
    sync(kInfoMeshLight);
    auto cached = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kInfoMeshLight);
    ASSERT_TRUE(cached);
    // The parent is changed in the cache alone; the cloud still has the light under sigmesh-info.
    // The page takes the mesh from the cached parent, so it asks for sig-light-1 in sigmesh-other
    // and gets NOT_EXISTS.
    cached->setParentId("sigmesh-other");
    auto info = openInfo(kInfoMeshLight);
    ASSERT_TRUE(info);
    auto calls = cloud->receivedCalls("jarvo.m.device.sub.get");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].outcome, "NOT_EXISTS") << calls[0].params.toJSON();
    // A refusal must not leave a half-filled page: there are no lines, not even the id, and an
    // error text is shown.
    EXPECT_TRUE(info->lines().empty());
    EXPECT_NE(JXProgressUtils::shownErrorText(), "");
}

TEST_F(DeviceInfoCloudTest, TheLampsOwnSignalIsAddedAndRenewedAsALastLine)
{
    // The cloud's strength of -48 differs from the -55 the lamp reports below, so the two lines
    // cannot be taken for one another.
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp,
        Value::dict({ { "ip", "192.0.2.10" }, { "extProperties", Value::dict({ { "netStrength", "-48" } }) } })));
    // The order matters: the broker has to run before the app's channel and the simulated lamp can
    // connect, and the lamp has to be ready with its signal set before the page opens.
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
    ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_info", kLamp));
    lamp = devicekit::simulatedDevice(broker, kLamp, kKey, Value::dict());
    ASSERT_TRUE(lamp->start());
    ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));
    lamp->setSignal(-55);
    auto info = openInfo(kLamp);
    ASSERT_TRUE(info);
    // loaded does not cover the live signal, which comes over the broker and not with the cloud's
    // data, so it is waited for on its own.
    ASSERT_TRUE(until([&] { return lineOf(*info, "wifi_signal_strength").has_value(); }));
    EXPECT_EQ(info->lines().back(), (Line { "wifi_signal_strength", "-55dBm" }));
    // The cloud's strength is a line of its own.
    EXPECT_EQ(lineOf(*info, "jv_wifi_strength"), "-48");
    // The lamp does not hang off a mesh, so the mesh call must not have been made.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.sub.get"), 0u);
    // The new row shows once the table has laid out its cells again.
    EXPECT_TRUE(until([&] { return shows(jv_localized("wifi_signal_strength") + ":  -55dBm"); }));
}

TEST_F(DeviceInfoCloudTest, CopyPutsExactlyTheIdOnThePasteboard)
{
    auto info = openInfo(kLamp);
    ASSERT_TRUE(info);
    ASSERT_TRUE(tapId("info_copy"));
    // Just the id, without the title, colon and spaces that a row shows before its value.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), kLamp);
    EXPECT_TRUE(shows("Device ID copied"));
    // The toast goes on its own time; none outlives the test.
    settle(3);
    EXPECT_FALSE(shows(jv_localized("devid_copy_success")));
}

TEST_F(DeviceInfoCloudTest, ACameraShowsItsOwnerOnTopAndNoWifiFacts)
{
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp,
        Value::dict({ { "ip", "192.0.2.10" }, { "mac", "aa:bb" }, { "extProperties", Value::dict({ { "netStrength", "-48" } }) } })));
    // The flag is what makes this a camera's page; the device is the same lamp as in the other
    // tests.
    auto info = openInfo(kLamp, true);
    ASSERT_TRUE(info);
    ASSERT_FALSE(info->lines().empty());
    EXPECT_EQ(info->lines().front().titleKey, "pps_owner");
    EXPECT_FALSE(info->lines().front().value.empty());
    // The record does hold a strength and a MAC, so their absence comes from the camera page
    // leaving them out. The IP address stays.
    EXPECT_FALSE(lineOf(*info, "jv_wifi_strength").has_value());
    EXPECT_FALSE(lineOf(*info, "jv_mac_addr").has_value());
    EXPECT_EQ(lineOf(*info, "jv_ip_addr"), "192.0.2.10");
}

// Every call of the pages' service, as the local cloud receives it: the
// names, versions and exact parameters the cloud relies on.
TEST_F(DeviceInfoCloudTest, EachServiceCallReachesTheCloudWithItsParameters)
{
    auto service = std::make_shared<JVDeviceInfoService>();
    struct Case {
        const char* api;
        const char* version;
        std::function<void(std::function<void()> done)> send;
        Value params;
    };
    // Makes the success and the failure handler do the same thing: say that an answer came. The
    // cases are about what is sent, so a refusal counts as much as a success.
    auto answered = [](std::function<void()> done) {
        return std::pair { [done](const Value&) { done(); }, [done](const NSError&) { done(); } };
    };
    // The three update cases show how the icon is passed: a full address is cut to its last part,
    // lamp.png; a bare file name goes as it is; an empty icon is left out. An empty name, by
    // contrast, is sent as an empty string.
    const Case cases[] = {
        { "jarvo.m.linkage.quick.function.switch", "1.0",
            [&](auto done) { auto [ok, failed] = answered(done); service->setOfflineNotification_withDevId(false, "", ok, failed); },
            Value::dict({ { "enable", false }, { "devId", "" }, { "dpId", 0 }, { "functionType", 2 } }) },
        { "jarvo.m.linkage.quick.function.list", "1.0",
            [&](auto done) { auto [ok, failed] = answered(done); service->getOfflineNotificationStatusWithDevId(kLamp, ok, failed); },
            Value::dict({ { "devId", kLamp }, { "functionType", 2 } }) },
        { "jarvo.m.linkage.dynamic.configuration", "1.0",
            [&](auto done) { auto [ok, failed] = answered(done); service->getOfflineSupportStatusWithProductId(kLamp, ok, failed); },
            Value::dict({ { "entityType", 1 }, { "entityId", kLamp } }) },
        { "jarvo.m.device.rssi.info.query", "1.0",
            [&](auto done) { auto [ok, failed] = answered(done); service->getRsidThresholdWithDevId("", ok, failed); },
            Value::dict({ { "devId", "" }, { "type", 1 } }) },
        { "jarvo.proxy.bind.status.check", "1.0",
            [&](auto done) { auto [ok, failed] = answered(done); service->getGoogleFlipStatusWithSuccess(ok, failed); },
            Value::dict({ { "skillType", "direct_action" } }) },
        { "jarvo.m.device.update", "1.1",
            [&](auto done) { service->updateDeviceIcon("https://cdn.test/icons/lamp.png", kLamp, "Lamp", done, [done](const NSError&) { done(); }); },
            Value::dict({ { "devId", kLamp }, { "icon", "lamp.png" }, { "name", "Lamp" } }) },
        { "jarvo.m.device.update", "1.1",
            [&](auto done) { service->updateDeviceIcon("lamp.png", kLamp, "", done, [done](const NSError&) { done(); }); },
            Value::dict({ { "devId", kLamp }, { "icon", "lamp.png" }, { "name", "" } }) },
        { "jarvo.m.device.update", "1.1",
            [&](auto done) { service->updateDeviceIcon("", kLamp, "Lamp", done, [done](const NSError&) { done(); }); },
            Value::dict({ { "devId", kLamp }, { "name", "Lamp" } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api + std::string(" ") + c.params.toJSON());
        // Counted before sending, because several cases use the same api. The count must go up by
        // exactly one, and the last call received is then this case's own.
        std::size_t before = cloud->receivedCount(c.api);
        int answers = 0;
        c.send([&] { ++answers; });
        ASSERT_TRUE(arrived([&] { return answers > 0; }));
        ASSERT_EQ(cloud->receivedCount(c.api), before + 1);
        auto received = cloud->receivedCalls(c.api).back();
        EXPECT_EQ(received.version, c.version);
        // The parameters listed in the case are compared one by one, so others may be sent along
        // unnoticed. The icon is the exception: its presence is checked below, since leaving it
        // out is part of what is tested.
        for (const auto& [key, value] : c.params.dictionaryValue())
            EXPECT_EQ(received.params[key], value) << key;
        EXPECT_EQ(received.params.contains("icon"), c.params.contains("icon"));
        // One call gives one answer: success and failure must not both have run.
        EXPECT_EQ(answers, 1);
    }
}

TEST(DeviceInfoCallTest, EachKindOfDeviceIsReadByItsOwnCall)
{
    struct Case {
        std::uint64_t type;
        const char *parent, *currentMesh, *api, *version, *idKey, *idValue;
    };
    // Types 0 and 4 are read by their own id as gwId; the parent zgw and the current mesh9 of the
    // second play no part. Types 12 and 6 go through a mesh: 12 takes its parent sig1 although
    // mesh9 is current, while 6 takes the current mesh9 and falls back to its parent old when
    // there is none.
    for (const auto& c : {
             Case { 0, "", "", "jarvo.m.device.get", "1.0", "gwId", "d1" },
             Case { 4, "zgw", "mesh9", "jarvo.m.device.get", "1.0", "gwId", "d1" },
             Case { 12, "sig1", "mesh9", "jarvo.m.device.sub.get", "1.1", "meshId", "sig1" },
             Case { 6, "old", "mesh9", "jarvo.m.device.sub.get", "1.1", "meshId", "mesh9" },
             Case { 6, "old", "", "jarvo.m.device.sub.get", "1.1", "meshId", "old" },
         }) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + c.parent + "/" + c.currentMesh);
        auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "d1" }, { "deviceType", c.type } }));
        ASSERT_TRUE(device);
        device->setParentId(c.parent);
        auto call = JVDeviceInfoService::hardwareCall(*device, c.currentMesh);
        EXPECT_EQ(call.api, c.api);
        EXPECT_EQ(call.version, c.version);
        EXPECT_EQ(call.params[c.idKey].stringValue(), c.idValue);
        EXPECT_EQ(call.params["devId"].stringValue(), "d1");
        // A call through a mesh must not carry a gwId beside its meshId.
        EXPECT_EQ(call.params.contains("gwId"), std::string(c.idKey) == "gwId");
    }
}

TEST(DeviceInfoLinesTest, SignalReportsReplaceTheLastSignalLine)
{
    std::vector<Line> base { { "virtual_dev_id", "d1" }, { "jv_ip_addr", "192.0.2.1" } };
    struct Case {
        std::vector<const char*> reports;
        std::optional<const char*> last;
    };
    // -55 is shown as -55dBm and 75 as 75%. A later report replaces the line, so -55 and then 60
    // leaves 60%. A 99 takes the line away, while an empty report changes nothing and -55dBm
    // stays.
    for (const auto& c : { Case { { "-55" }, "-55dBm" }, Case { { "75" }, "75%" }, Case { { "-55", "99" }, std::nullopt },
             Case { { "-55", "60" }, "60%" }, Case { { "-55", "" }, "-55dBm" } }) {
        auto lines = base;
        for (const char* r : c.reports)
            lines = JVDeviceInfoViewController::withSignal(lines, r);
        // Counting shows that the old line was really replaced: adding without removing would
        // leave 2 lines after the reports -55 and 60.
        long signals = std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.titleKey == "wifi_signal_strength"; });
        EXPECT_EQ(signals, c.last ? 1 : 0);
        if (c.last) {
            EXPECT_EQ(lines.back(), (Line { "wifi_signal_strength", *c.last }));
        }
        EXPECT_EQ(lines[0], base[0]);
    }
}
