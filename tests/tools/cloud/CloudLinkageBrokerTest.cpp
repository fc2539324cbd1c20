// The cloud carries out multi-control groups and sync pairs against a real
// broker and simulated switches: a simulated key's report switches the
// linked key of the other switch through the cloud's own broker client,
// and a disabled group, a key outside the group or the follower's own
// answer sends nothing more.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudLinkageTestSupport.h"
#include "tools/cloud/CloudLinkageRunner.h"

namespace lt = linkagetest;

namespace {

class CloudLinkageBrokerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        CloudBrokerTestFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seedSwitches(cloud));
        lt::clearLinks(cloud);
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        homeId = lt::demoHomeId(cloud, demo.uid);
        login();
    }

    void TearDown() override
    {
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    std::unique_ptr<DeviceSimMqttDevice> startSim(const std::string& devId)
    {
        auto sim = startDevice(devId, access().deviceLogin(devId));
        if (auto* device = sim.get()) {
            EXPECT_TRUE(eventually([device] { return device->isReady(); })) << broker->log();
        }
        return sim;
    }

    Value call(const std::string& api, Value params)
    {
        Value reply = lt::call(*client, api, "1.0", std::move(params), homeId);
        EXPECT_TRUE(reply["success"].boolValue()) << api << ": " << reply.toJSON();
        return reply["result"];
    }

    // Reports and waits until the cloud stored it and every send it caused ended.
    void report(DeviceSimMqttDevice& sim, const std::string& devId, const Value& dps)
    {
        std::size_t heard = cloud.linkage().heardCount(devId);
        ASSERT_TRUE(sim.publishReport(dps));
        ASSERT_TRUE(eventually([&] { return cloud.linkage().heardCount(devId) > heard; })) << devId;
        ASSERT_TRUE(cloud.linkage().waitIdle());
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudLinkageBrokerTest, AKeyReportSwitchesTheLinkedKeyAndNotOnceDisabled)
{
    auto hall = startSim(lt::kHall);
    auto stairs = startSim(lt::kStairs);
    ASSERT_TRUE(hall && stairs);
    Value group = call("jarvo.m.linkage.multi.control.save",
        lt::groupExpr(Value::array({ lt::key(lt::kHall, 1), lt::key(lt::kStairs, 2) })));

    report(*hall, lt::kHall, Value::dict({ { "1", true } }));
    ASSERT_TRUE(eventually([&] { return stairs->commands().size() == 1; }));
    EXPECT_EQ(stairs->commands()[0].body["dps"], Value::dict({ { "2", true } }));
    EXPECT_TRUE(stairs->dps()["2"].boolValue());
    ASSERT_TRUE(eventually([&] { return cloud.store().device(lt::kStairs)->dps["2"].boolValue(); }));
    ASSERT_TRUE(cloud.linkage().waitIdle());
    // The stairs switch's answer holds what the hall has: no echo back.
    EXPECT_TRUE(hall->commands().empty());
    auto log = cloud.linkage().runLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], Value::dict({ { "from", lt::kHall }, { "devId", lt::kStairs }, { "dps", Value::dict({ { "2", true } }) }, { "outcome", "ok" } }));

    // The other way round, the hall follows the stairs.
    report(*stairs, lt::kStairs, Value::dict({ { "2", false } }));
    ASSERT_TRUE(eventually([&] { return hall->commands().size() == 1; }));
    EXPECT_EQ(hall->commands()[0].body["dps"], Value::dict({ { "1", false } }));
    ASSERT_TRUE(cloud.linkage().waitIdle());

    // A key outside the group moves nothing.
    report(*hall, lt::kHall, Value::dict({ { "2", true } }));
    // Disabled: a report of the key sends nothing.
    call("jarvo.m.linkage.multi.control.disable", Value::dict({ { "multiControlId", std::to_string(group["id"].intValue()) } }));
    report(*hall, lt::kHall, Value::dict({ { "1", true } }));
    EXPECT_EQ(stairs->commands().size(), 1u);
    EXPECT_EQ(hall->commands().size(), 1u);
    EXPECT_FALSE(cloud.store().device(lt::kStairs)->dps["2"].boolValue()) << "as the stairs switch reported it last";
}

TEST_F(CloudLinkageBrokerTest, ASyncPairIsCarriedOutAndAnOfflineFollowerIsLogged)
{
    auto hall = startSim(lt::kHall);
    auto bedroom = startSim(lt::kBedroom);
    ASSERT_TRUE(hall && bedroom);
    call("jarvo.m.linkage.dev.sync.save", Value::dict({ { "devId", lt::kHall }, { "entityIds", lt::kBedroom } }));
    call("jarvo.m.linkage.dev.sync.dp.save",
        Value::dict({ { "devId", lt::kHall }, { "entityId", lt::kBedroom }, { "dpJSON", "{\"16\":\"16\",\"1\":\"2\"}" } }));

    // The main's backlight goes off: the linked one follows (it was off
    // already in the cloud, so switch it on first from the linked side).
    report(*bedroom, lt::kBedroom, Value::dict({ { "16", true } }));
    EXPECT_TRUE(hall->commands().empty()) << "the hall's backlight is on already";
    report(*hall, lt::kHall, Value::dict({ { "16", false } }));
    ASSERT_TRUE(eventually([&] { return bedroom->commands().size() == 1; }));
    EXPECT_EQ(bedroom->commands()[0].body["dps"], Value::dict({ { "16", false } }));
    // The hall's second key drives the bedroom's only one.
    report(*hall, lt::kHall, Value::dict({ { "2", true } }));
    ASSERT_TRUE(eventually([&] { return bedroom->commands().size() == 2; }));
    EXPECT_EQ(bedroom->commands()[1].body["dps"], Value::dict({ { "1", true } }));
    ASSERT_TRUE(cloud.linkage().waitIdle());

    // An offline follower is not commanded.
    auto stored = cloud.store().device(lt::kBedroom);
    stored->online = false;
    ASSERT_TRUE(cloud.store().putDevice(*stored));
    report(*hall, lt::kHall, Value::dict({ { "2", false } }));
    EXPECT_EQ(bedroom->commands().size(), 2u);
    EXPECT_EQ(cloud.linkage().runLog().back()["outcome"].stringValue(), "GW_OFFLINE");
}
