// A group's points follow its members' reports: the demo's one-lamp group
// goes off when its lamp is switched off at its own tile, on the cloud's
// road or the LAN's (the lamp then reports over MQTT), tells its apps so on
// the group's topic, and is still off after the cloud starts again. A group
// whose members disagree keeps its point.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"

#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisher.h"

namespace {

constexpr const char* kGroupedLamp = "demo-lamp-0001";

class CloudGroupStateTest : public CloudBrokerTestFixture {
protected:
    CloudGroupStateTest()
        : CloudBrokerTestFixture(true, true)
    {
    }

    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        // Where the demo's "Demo lights" group is made, as the program does.
        ASSERT_TRUE(CloudDemo::publishSharing(cloud, demo));
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        homeId = cloud.store().homes(demo.uid)[0].homeId;
    }

    void TearDown() override
    {
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    Value call(const std::string& api, const Value& params)
    {
        CloudTestRequest request = client->make(api, "1.0", params);
        request.common.set("gid", std::to_string(homeId));
        return client->send(request).envelope;
    }

    std::string demoGroupId()
    {
        for (const auto& group : CloudHomeStore(cloud.store()).groupsOf(homeId))
            if (group["name"].stringValue() == CloudDemo::kDemoGroup)
                return group["id"].stringValue();
        return {};
    }

    // What the app heard on a group's topic, from `from` on.
    static std::vector<std::string> groupReports(const AppConnection& app, const std::string& topic, std::size_t from)
    {
        std::vector<std::string> lines;
        const auto& messages = app.delegate->messages;
        for (std::size_t i = from; i < messages.size(); ++i)
            if (messages[i].topic == topic)
                lines.push_back(std::to_string(messages[i].model.protocol()) + " " + messages[i].model.message().toJSON());
        return lines;
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudGroupStateTest, TheDemoGroupFollowsItsLampSwitchedAtItsOwnTileAndKeepsItAcrossARestart)
{
    std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value user = login();
    awaitReload(*broker, reloads);
    auto appSide = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(appSide->delegate->states.front(), 2) << broker->log();
    auto lamp = startDevice(kGroupedLamp, access().deviceLogin(kGroupedLamp));
    ASSERT_TRUE(lamp);
    ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();

    std::string groupId = demoGroupId();
    ASSERT_FALSE(groupId.empty());
    CloudHomeStore homes(cloud.store());
    std::string topic = "m/dg/" + groupId;
    subscribe(*appSide->channel, topic,
        Value::dict({ { "gwId", groupId }, { "localKey", (*homes.group(groupId))["localKey"] }, { "pv", 2.2 } }));

    // A group of two whose other lamp stays on.
    CloudDevice other { .devId = "pair-lamp", .homeId = homeId, .name = "Pair lamp", .productId = "demo.lamp",
        .localKey = "0123456789abcdef", .online = false, .dps = Value::dict({ { "1", true } }) };
    ASSERT_TRUE(cloud.store().putDevice(other));
    auto pair = homes.createGroup(Value::dict({ { "name", "Pair" }, { "productId", "demo.lamp" }, { "homeId", homeId },
        { "devIds", Value::array({ kGroupedLamp, "pair-lamp" }) }, { "dps", Value::dict({ { "1", true } }) } }));
    ASSERT_TRUE(pair);

    struct Case {
        const char* road;
        std::function<void()> switchOff;
    };
    const Case cases[] = {
        { "the cloud's road", [&] {
             Value answer = call("jarvo.m.device.dp.publish",
                 Value::dict({ { "gwId", kGroupedLamp }, { "devId", kGroupedLamp }, { "dps", "{\"1\":false}" } }));
             EXPECT_TRUE(answer["success"].boolValue()) << answer.toJSON();
         } },
        // The app's LAN command: the lamp switches and reports on MQTT.
        { "the LAN", [&] { ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } }))); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Value on = call("s.m.dev.group.dp.publish", Value::dict({ { "groupId", groupId }, { "dps", "{\"1\":true}" } }));
        ASSERT_TRUE(on["success"].boolValue()) << on.toJSON();
        ASSERT_TRUE(eventually([&] { return !groupReports(*appSide, topic, 0).empty(); }));
        ASSERT_TRUE((*homes.group(groupId))["dps"]["1"].boolValue());
        ASSERT_TRUE(eventually([&] { return groupReports(*appSide, topic, 0).back() == "47 {\"dps\":{\"1\":true}}"; }));
        std::size_t before = appSide->delegate->messages.size();

        c.switchOff();
        EXPECT_TRUE(eventually([&] { return (*homes.group(groupId))["dps"]["1"] == Value(false); }))
            << (*homes.group(groupId)).toJSON();
        EXPECT_TRUE(eventually([&] { return !groupReports(*appSide, topic, before).empty(); }));
        EXPECT_EQ(groupReports(*appSide, topic, before), std::vector<std::string> { "47 {\"dps\":{\"1\":false}}" })
            << "the group's tile is told once";
        EXPECT_EQ((*homes.group(*pair))["dps"]["1"], Value(true)) << "its other lamp is still on";
    }

    lamp.reset();
    appSide.reset();
    cloud.stop();
    LocalCloud again(withTestCosts(cloudOptions()));
    ASSERT_TRUE(again.start());
    auto kept = CloudHomeStore(again.store()).group(groupId);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["dps"]["1"], Value(false)) << kept->toJSON();
    again.stop();
}
