// A group's data points reach its members through the cloud's own broker
// client: each online member, a gateway's sub-devices through their
// gateway naming their node, none that is offline. A gateway's own group
// keeps only that gateway's sub-devices.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include <future>
#include <map>

#include "tools/cloud/CloudGroupDemo.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/devicesim/DeviceSimProfile.h"

namespace {

constexpr const char* kLamp = "demo-lamp-0001";
constexpr const char* kGateway = "grp-gw-0001";
constexpr const char* kOtherGateway = "grp-gw-0002";

class CloudGroupBrokerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        login();
    }

    void TearDown() override
    {
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    void putDevice(const std::string& devId, bool online, const std::string& parent = {}, const std::string& node = {})
    {
        CloudDevice device { .devId = devId, .homeId = homeId, .name = devId, .productId = "demo.lamp",
            .localKey = "0123456789abcdef", .online = online, .dps = Value::dict({ { "1", false } }) };
        ASSERT_TRUE(cloud.store().putDevice(device));
        if (!parent.empty()) {
            ASSERT_TRUE(CloudHomeStore(cloud.store()).putDeviceExtras(devId,
                Value::dict({ { "parentId", parent }, { "nodeId", node } })));
        }
    }

    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId,
        std::vector<DeviceSimProfile::SubDevice> subs = {})
    {
        auto sim = startDevice(devId, access().deviceLogin(devId), std::move(subs));
        if (auto* device = sim.get()) {
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return sim;
    }

    Value call(const std::string& api, const std::string& version, const Value& params)
    {
        CloudTestRequest request = client->make(api, version, params);
        request.common.set("gid", std::to_string(homeId));
        return client->send(request).envelope;
    }

    std::future<Value> callInBackground(const std::string& api, const std::string& version, const Value& params)
    {
        CloudTestRequest request = client->make(api, version, params);
        request.common.set("gid", std::to_string(homeId));
        return std::async(std::launch::async, [this, request] { return client->sendFromAnyThread(request).envelope; });
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudGroupBrokerTest, AGroupsPointsReachEveryOnlineMemberAndNoOneElse)
{
    ASSERT_NO_FATAL_FAILURE(putDevice("demo-lamp-0002", true));
    ASSERT_NO_FATAL_FAILURE(putDevice("demo-lamp-0003", false));
    ASSERT_NO_FATAL_FAILURE(putDevice(kGateway, true));
    ASSERT_NO_FATAL_FAILURE(putDevice("grp-sub-1", true, kGateway, "1a"));
    ASSERT_NO_FATAL_FAILURE(putDevice("grp-sub-2", true, kGateway, "1b"));
    auto lamp = startSim(kLamp);
    auto lamp2 = startSim("demo-lamp-0002");
    auto lamp3 = startSim("demo-lamp-0003");
    auto hub = startSim(kGateway, { { "grp-sub-1", "1a", Value::dict({ { "1", false } }) },
                                      { "grp-sub-2", "1b", Value::dict({ { "1", false } }) },
                                      { "grp-sub-3", "1c", Value::dict({ { "1", false } }) } });
    ASSERT_TRUE(lamp && lamp2 && lamp3 && hub);

    Value made = call("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "Lights" }, { "productId", "demo.lamp" },
            { "devIds", Value::array({ kLamp, "demo-lamp-0002", "demo-lamp-0003", "grp-sub-1", "grp-sub-2" }) } }));
    ASSERT_TRUE(made["success"].boolValue()) << made.toJSON();
    std::string groupId = made["result"]["id"].stringValue();

    Value published = call("s.m.dev.group.dp.publish", "1.0",
        Value::dict({ { "groupId", groupId }, { "dps", Value::dict({ { "1", true } }).toJSON() } }));
    ASSERT_TRUE(published["success"].boolValue()) << published.toJSON();
    ASSERT_TRUE(eventually([&] {
        return lamp->dps()["1"].boolValue() && lamp2->dps()["1"].boolValue() && hub->subDeviceDps("1a")["1"].boolValue()
            && hub->subDeviceDps("1b")["1"].boolValue();
    })) << "every online member switched";
    // The members' reports keep what they now hold.
    EXPECT_TRUE(eventually([&] { return cloud.store().device("grp-sub-2")->dps["1"].boolValue(); }));

    EXPECT_TRUE(lamp3->commands().empty()) << "an offline member is not commanded";
    EXPECT_FALSE(hub->subDeviceDps("1c")["1"].boolValue()) << "the gateway's other node is not a member";
    auto hubCommands = hub->commands();
    ASSERT_EQ(hubCommands.size(), 2u);
    for (const auto& command : hubCommands) {
        EXPECT_EQ(command.protocol, 5);
        EXPECT_EQ(command.body["ctype"].intValue(), 0);
        EXPECT_EQ(command.body["dps"], Value::dict({ { "1", true } }));
    }
    EXPECT_TRUE(hub->dps().isEmpty() || !hub->dps()["1"].boolValue()) << "the gateway itself stays as it was";
}

// A member that does not take the points (online as far as the cloud
// knows, but silent: its broker link died with it) keeps the group from
// being recorded as switched, and the answer names it; a group none of
// whose members is online is refused before anything is sent.
TEST_F(CloudGroupBrokerTest, AGroupIsKeptSwitchedOnlyWhenItsMembersTookThePoints)
{
    ASSERT_NO_FATAL_FAILURE(putDevice("silent-lamp", true));
    ASSERT_NO_FATAL_FAILURE(putDevice("off-lamp", false));
    auto lamp = startSim(kLamp);
    ASSERT_TRUE(lamp);
    Value made = call("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "Lights" }, { "productId", "demo.lamp" },
            { "devIds", Value::array({ kLamp, "silent-lamp" }) } }));
    ASSERT_TRUE(made["success"].boolValue()) << made.toJSON();
    std::string groupId = made["result"]["id"].stringValue();
    CloudHomeStore homes(cloud.store());

    auto clock = ManualClock::install();
    auto pending = callInBackground("s.m.dev.group.dp.publish", "1.0",
        Value::dict({ { "groupId", groupId }, { "dps", Value::dict({ { "1", true } }).toJSON() } }));
    ASSERT_TRUE(eventually([&] { return lamp->dps()["1"].boolValue(); })) << "the live member switched";
    // Its report answered its command; the silent one's, which the broker
    // took, still waits.
    ASSERT_TRUE(eventually([&] {
        return cloud.publisher()->waitingCommandCount(kLamp) == 0
            && cloud.publisher()->waitingTakenCommandCount("silent-lamp") == 1;
    }));
    clock->advance(cloud.publisher()->options().commandTimeout);
    Value published = pending.get();
    EXPECT_FALSE(published["success"].boolValue());
    EXPECT_EQ(published["errorCode"].stringValue(), "DEVICE_NO_RESPONSE");
    EXPECT_EQ(published["errorMsg"].stringValue(), "silent-lamp did not answer in time: it may be switched off or "
                                                   "out of Wi-Fi range, and the group was not switched");
    EXPECT_FALSE((*homes.group(groupId))["dps"]["1"].boolValue()) << "the group is not recorded as on";
    EXPECT_FALSE(cloud.store().device("silent-lamp")->dps["1"].boolValue());
    EXPECT_TRUE(eventually([&] { return cloud.store().device(kLamp)->dps["1"].boolValue(); }))
        << "the member that took it is kept as it reported";

    Value dark = call("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "Dark" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ "off-lamp" }) } }));
    ASSERT_TRUE(dark["success"].boolValue()) << dark.toJSON();
    Value refused = call("s.m.dev.group.dp.publish", "1.0",
        Value::dict({ { "groupId", dark["result"]["id"].stringValue() }, { "dps", Value::dict({ { "1", true } }).toJSON() } }));
    EXPECT_EQ(refused["errorCode"].stringValue(), "GW_OFFLINE") << refused.toJSON();
    EXPECT_FALSE((*homes.group(dark["result"]["id"].stringValue()))["dps"]["1"].boolValue());
}

TEST_F(CloudGroupBrokerTest, AGatewaysOwnGroupTakesOnlyThatGatewaysSubDevices)
{
    ASSERT_NO_FATAL_FAILURE(putDevice(kGateway, true));
    ASSERT_NO_FATAL_FAILURE(putDevice(kOtherGateway, true));
    ASSERT_NO_FATAL_FAILURE(putDevice("grp-sub-1", true, kGateway, "1a"));
    ASSERT_NO_FATAL_FAILURE(putDevice("grp-sub-2", true, kGateway, "1b"));
    ASSERT_NO_FATAL_FAILURE(putDevice("grp-sub-9", true, kOtherGateway, "1a"));
    Value made = call("jarvo.m.device.group.add.zigbee", "1.1",
        Value::dict({ { "name", "Hub lights" }, { "parentId", kGateway }, { "parentType", 3 }, { "productId", "demo.lamp" } }));
    ASSERT_TRUE(made["success"].boolValue()) << made.toJSON();
    std::string groupId = made["result"]["id"].stringValue();

    struct Case {
        const char* name;
        Value devIds;
        bool accepted;
    };
    const Case cases[] = {
        { "two nodes of the gateway", Value::array({ "grp-sub-1", "grp-sub-2" }), true },
        { "a node of another gateway", Value::array({ "grp-sub-1", "grp-sub-9" }), false },
        { "the gateway itself", Value::array({ kGateway }), false },
        { "a Wi-Fi lamp", Value::array({ kLamp }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value reply = call("s.m.dev.group.relations.save", "3.0", Value::dict({ { "groupId", groupId }, { "devIds", c.devIds } }));
        EXPECT_EQ(reply["success"].boolValue(), c.accepted) << reply.toJSON();
        if (!c.accepted) {
            EXPECT_EQ(reply["errorCode"].stringValue(), "PARAM_ERROR");
        }
    }
    EXPECT_EQ((*CloudHomeStore(cloud.store()).group(groupId))["devIds"].toJSON(), R"(["grp-sub-1","grp-sub-2"])");
}

namespace {

class CloudGroupDemoTest : public CloudTestFixture { };

} // namespace

TEST_F(CloudGroupDemoTest, TheGroupDemoAddsLampsAndAGatewayWhoseBulbsTheSimulatorPlaysBehindIt)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_EQ(CloudDemo::deviceList(cloud).count(), 2u);
    // Twice: a store that holds them keeps them.
    ASSERT_TRUE(CloudGroupDemo::seed(cloud));
    ASSERT_TRUE(CloudGroupDemo::seed(cloud));

    Value list = CloudDemo::deviceList(cloud);
    std::map<std::string, Value> byId;
    for (const auto& entry : list.arrayValue())
        byId[entry["gwId"].stringValue()] = entry;
    EXPECT_EQ(byId.size(), 5u) << list.toJSON();
    for (const char* devId : { "demo-lamp-0001", "demo-lamp-0002", "demo-lamp-0003", "demo-plug-0001", CloudGroupDemo::kGateway })
        EXPECT_TRUE(byId.contains(devId)) << devId;
    const Value& gateway = byId[CloudGroupDemo::kGateway];
    ASSERT_EQ(gateway["subDevices"].count(), 3u) << gateway.toJSON();
    std::vector<std::string> nodes;
    for (const auto& sub : gateway["subDevices"].arrayValue())
        nodes.push_back(sub["nodeId"].stringValue());
    EXPECT_EQ(nodes, (std::vector<std::string> { "1a", "1b", "1c" }));
    auto profiles = DeviceSimProfile::listFromJSON(list.toJSON());
    ASSERT_TRUE(profiles) << "the simulator reads the list";

    CloudHomeStore homes(cloud.store());
    for (const char* devId : { "demo-lamp-0001", "demo-lamp-0002", "demo-lamp-0003" }) {
        auto device = cloud.store().device(devId);
        ASSERT_TRUE(device) << devId;
        EXPECT_EQ(device->productId, "demo.lamp");
        EXPECT_TRUE(homes.deviceJSON(*device)["supportGroup"].boolValue()) << devId << ": the settings page offers a group";
    }
    // The bulbs open the lamp's panel, which offers a Zigbee sub-device its
    // partners: the record names the panel, the gateway and the node.
    for (const char* node : { "1a", "1b", "1c" }) {
        auto bulb = cloud.store().device(std::string(CloudGroupDemo::kGateway) + "-" + node);
        ASSERT_TRUE(bulb) << node;
        Value record = homes.deviceJSON(*bulb);
        EXPECT_EQ(record["uiId"].stringValue(), "demolamp") << record.toJSON();
        EXPECT_EQ(record["uiType"].stringValue(), "RN");
        EXPECT_EQ(record["parentId"].stringValue(), CloudGroupDemo::kGateway);
        EXPECT_EQ(record["nodeId"].stringValue(), node);
        EXPECT_EQ(record["capability"].intValue(), 1 << 12) << "a Zigbee sub-device";
    }
}

// A hung broker holds what the cloud sent; the call ends DEVICE_NO_RESPONSE
// at its time-out, and the broker hands the command on when it runs again.
// The device must then leave it undone: the app already said it failed.
TEST_F(CloudGroupBrokerTest, ACommandCalledFailedWhileTheBrokerHungIsNotCarriedOutWhenItResumes)
{
    auto lamp = startSim(kLamp);
    ASSERT_TRUE(lamp);
    Value made = call("s.m.dev.group.add", "2.1",
        Value::dict({ { "name", "Lights" }, { "productId", "demo.lamp" }, { "devIds", Value::array({ kLamp }) } }));
    ASSERT_TRUE(made["success"].boolValue()) << made.toJSON();
    std::string groupId = made["result"]["id"].stringValue();
    struct Case {
        const char* name;
        std::string api;
        Value params;
        // The cause named is the broker, not the lamp (which may well be
        // on and in range).
        std::string message;
    };
    std::string lampName = cloud.store().device(kLamp)->name;
    const Case cases[] = {
        { "the lamp's own publish", "jarvo.m.device.dp.publish",
            Value::dict({ { "gwId", kLamp }, { "devId", kLamp }, { "dps", "{\"1\":true}" } }),
            "The device could not be reached: the cloud's message broker did not take the command in time" },
        { "its group's publish", "s.m.dev.group.dp.publish",
            Value::dict({ { "groupId", groupId }, { "dps", "{\"1\":true}" } }),
            lampName + " could not be reached: the cloud's message broker did not take the command in "
                                 "time, and the group was not switched" },
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(lamp->dps()["1"].boolValue()) << c.name;
        std::size_t heard = lamp->commands().size();
        Value stored = cloud.store().device(kLamp)->dps["1"];
        auto clock = ManualClock::install();
        broker->freeze();
        auto pending = callInBackground(c.api, "1.0", c.params);
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->waitingCommandCount(kLamp) == 1; })) << c.name;
        clock->advance(cloud.publisher()->options().commandTimeout);
        Value answer = pending.get();
        EXPECT_EQ(answer["errorCode"].stringValue(), "DEVICE_NO_RESPONSE") << c.name << ": " << answer.toJSON();
        EXPECT_EQ(answer["errorMsg"].stringValue(), c.message) << c.name;

        broker->resume();
        ASSERT_TRUE(eventually([&] { return lamp->expiredCount() + lamp->commands().size() > heard; }))
            << c.name << ": the held command reached the lamp\n" << broker->log();
        EXPECT_EQ(lamp->commands().size(), heard) << c.name << ": it was not acted on";
        EXPECT_FALSE(lamp->dps()["1"].boolValue()) << c.name << ": the lamp stayed off";
        EXPECT_EQ(cloud.store().device(kLamp)->dps["1"], stored) << c.name << ": no report changed the record";
    }

    // A command in time is still carried out.
    Value published = call("s.m.dev.group.dp.publish", "1.0",
        Value::dict({ { "groupId", groupId }, { "dps", "{\"1\":true}" } }));
    EXPECT_TRUE(published["success"].boolValue()) << published.toJSON();
    EXPECT_TRUE(lamp->dps()["1"].boolValue());
}
