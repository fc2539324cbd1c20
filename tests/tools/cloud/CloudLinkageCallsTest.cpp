// The local cloud's multi-control and data-point sync calls on the demo
// home's wall switches: what they keep, what they answer and the limits
// they refuse, whoever asks.

#include <gtest/gtest.h>

#include "tests/tools/cloud/CloudLinkageTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "tools/cloud/CloudSceneRules.h"

namespace lt = linkagetest;

namespace {

class CloudLinkageCallsTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        auto demo = CloudDemo::seed(cloud);
        ASSERT_TRUE(demo);
        ASSERT_TRUE(CloudDemo::seedSwitches(cloud));
        lt::clearLinks(cloud);
        uid = demo->uid;
        homeId = lt::demoHomeId(cloud, uid);
        ASSERT_NE(homeId, 0);
        auto session = cloud.openSession(uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
    }

    Value call(const std::string& api, const std::string& version, Value params, bool withHome = true)
    {
        return lt::call(*client, api, version, std::move(params), withHome ? homeId : 0);
    }

    // Saves hall key 1 with stairs key 2; the saved group.
    Value savedHallStairs()
    {
        Value reply = call("jarvo.m.linkage.multi.control.save", "1.0",
            lt::groupExpr(Value::array({ lt::key(lt::kHall, 1), lt::key(lt::kStairs, 2) })));
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return reply["result"];
    }

    std::string uid;
    std::int64_t homeId { 0 };
};

} // namespace

TEST(CloudLinkageSwitchKeyRule, CodesThatCountAsKeys)
{
    struct Case {
        const char* code;
        bool meshNode;
        bool key;
    } cases[] = {
        { "switch_1", false, true },
        { "switch_led", false, true },
        { "switch_all", false, false },
        { "master_switch_all", false, false },
        { "switch", false, false },
        { "backlight_switch", false, false },
        { "sub_switch_1", true, true },
        { "switch_1", true, false },
        { "sub_switch_all", true, true },
        { "sub_switch_2", false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudLinkageStore::isSwitchKey(c.code, c.meshNode), c.key) << c.code << " mesh " << c.meshNode;
}

TEST_F(CloudLinkageCallsTest, ASavedGroupIsListedForEachOfItsKeysAndKeepsMemberIdsOnResave)
{
    Value saved = savedHallStairs();
    std::int64_t id = saved["id"].intValue();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(saved["enabled"].boolValue());
    ASSERT_EQ(saved["groupDetail"].count(), 2u);
    EXPECT_EQ(saved["groupDetail"][1]["dpId"].stringValue(), "2");
    EXPECT_EQ(saved["groupDetail"][1]["dpName"].stringValue(), "Key 2");

    for (auto [devId, dp] : { std::pair { lt::kHall, 1 }, std::pair { lt::kStairs, 2 } }) {
        Value listed = call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", devId }, { "dpId", std::to_string(dp) } }));
        ASSERT_TRUE(listed["success"].boolValue()) << listed.toJSON();
        EXPECT_EQ(listed["result"]["multiGroup"]["id"].intValue(), id);
        EXPECT_EQ(listed["result"]["multiGroup"]["groupName"].stringValue(), "Hall and stairs");
        EXPECT_EQ(listed["result"]["parentRules"], Value::array());
    }
    // Another key of the same device is in no group.
    Value other = call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", lt::kHall }, { "dpId", "2" } }));
    EXPECT_FALSE(other["result"].contains("multiGroup")) << other.toJSON();

    // A third key joins; the saved two keep their member ids.
    Value keys = Value::array({ lt::key(lt::kHall, 1, saved["groupDetail"][0]["id"]), lt::key(lt::kStairs, 2, saved["groupDetail"][1]["id"]),
        lt::key(lt::kBedroom, 1) });
    Value resaved = call("jarvo.m.linkage.multi.control.save", "1.0", lt::groupExpr(keys, id, "Three"));
    ASSERT_TRUE(resaved["success"].boolValue()) << resaved.toJSON();
    EXPECT_EQ(resaved["result"]["id"].intValue(), id);
    EXPECT_EQ(resaved["result"]["groupDetail"][0]["id"], saved["groupDetail"][0]["id"]);
    EXPECT_EQ(resaved["result"]["groupDetail"][1]["id"], saved["groupDetail"][1]["id"]);
    EXPECT_NE(resaved["result"]["groupDetail"][2]["id"], saved["groupDetail"][1]["id"]);

    // An empty key list dissolves it.
    Value dissolved = call("jarvo.m.linkage.multi.control.save", "1.0", lt::groupExpr(Value::array(), id, "Three"));
    ASSERT_TRUE(dissolved["success"].boolValue()) << dissolved.toJSON();
    EXPECT_EQ(dissolved["result"]["groupDetail"], Value::array());
    EXPECT_FALSE(CloudLinkageStore(cloud.store()).group(id));
    // A new group never takes a dissolved one's id.
    Value next = call("jarvo.m.linkage.multi.control.save", "1.0", lt::groupExpr(Value::array({ lt::key(lt::kHall, 1), lt::key(lt::kStairs, 2) })));
    EXPECT_GT(next["result"]["id"].intValue(), id) << next.toJSON();
}

TEST_F(CloudLinkageCallsTest, TheCloudRefusesWhatBreaksAGroupsLimits)
{
    CloudHomeStore homes(cloud.store());
    CloudDevice far;
    far.devId = "holiday-switch-0001";
    far.productId = "demo.switch2";
    far.localKey = "0123456789abcdef";
    for (const auto& home : cloud.store().homes(uid))
        if (home.name == CloudDemo::kSecondHome)
            far.homeId = home.homeId;
    ASSERT_TRUE(cloud.store().putDevice(far));
    Value saved = savedHallStairs();

    struct Case {
        const char* what;
        Value keys;
        const char* code;
    } cases[] = {
        { "five keys", Value::array({ lt::key(lt::kHall, 2), lt::key(lt::kStairs, 1), lt::key(lt::kBedroom, 1), lt::key(lt::kLamp, 1), lt::key(lt::kPlug, 1) }),
            "MULTI_CONTROL_LIMIT" },
        { "one key", Value::array({ lt::key(lt::kHall, 2) }), "MULTI_CONTROL_TOO_FEW" },
        { "the all-keys point", Value::array({ lt::key(lt::kHall, 7), lt::key(lt::kBedroom, 1) }), "MULTI_CONTROL_NOT_SWITCH" },
        { "a backlight", Value::array({ lt::key(lt::kHall, 16), lt::key(lt::kBedroom, 1) }), "MULTI_CONTROL_NOT_SWITCH" },
        { "a point the product lacks", Value::array({ lt::key(lt::kBedroom, 2), lt::key(lt::kHall, 2) }), "MULTI_CONTROL_NOT_SWITCH" },
        { "a device of another home", Value::array({ lt::key(far.devId, 1), lt::key(lt::kBedroom, 1) }), "MULTI_CONTROL_OTHER_HOME" },
        { "a key of another group", Value::array({ lt::key(lt::kStairs, 2), lt::key(lt::kBedroom, 1) }), "MULTI_CONTROL_KEY_TAKEN" },
        { "one key twice", Value::array({ lt::key(lt::kBedroom, 1), lt::key(lt::kBedroom, 1) }), "PARAM_ERROR" },
        { "an unknown device", Value::array({ lt::key("nobody-0001", 1), lt::key(lt::kBedroom, 1) }), "NOT_EXISTS" },
    };
    for (const auto& c : cases) {
        Value reply = call("jarvo.m.linkage.multi.control.save", "1.0", lt::groupExpr(c.keys));
        EXPECT_FALSE(reply["success"].boolValue()) << c.what;
        EXPECT_EQ(reply["errorCode"].stringValue(), c.code) << c.what << ": " << reply.toJSON();
    }
    // Nothing refused was kept; four keys are fine.
    EXPECT_EQ(CloudLinkageStore(cloud.store()).groupsOf(homeId).size(), 1u);
    Value four = call("jarvo.m.linkage.multi.control.save", "1.0",
        lt::groupExpr(Value::array({ lt::key(lt::kHall, 2), lt::key(lt::kStairs, 1), lt::key(lt::kBedroom, 1), lt::key(lt::kLamp, 1) })));
    EXPECT_TRUE(four["success"].boolValue()) << four.toJSON();

    // No home, or a home the caller is not in: nothing is kept.
    Value noHome = call("jarvo.m.linkage.multi.control.save", "1.0", lt::groupExpr(Value::array({ lt::key(lt::kPlug, 1), lt::key(lt::kHall, 2) })), false);
    EXPECT_EQ(noHome["errorCode"].stringValue(), "PARAM_ERROR") << noHome.toJSON();
    EXPECT_EQ(call("jarvo.m.linkage.dev.list", "3.0", Value::dict({ { "sourceType", "multiControlGroup" } }), false)["errorCode"].stringValue(),
        "PARAM_ERROR");
    (void)saved;
}

TEST_F(CloudLinkageCallsTest, EnableAndDisableAreWhatInfoAndListReport)
{
    Value saved = savedHallStairs();
    std::string id = std::to_string(saved["id"].intValue());
    auto info = [&] { return call("jarvo.m.linkage.multi.control.dev.info", "1.0", Value::dict({ { "devId", lt::kStairs } }), false)["result"]; };
    EXPECT_EQ(info(), Value::dict({ { "enable", true }, { "multiControlId", id } }));

    ASSERT_TRUE(call("jarvo.m.linkage.multi.control.disable", "1.0", Value::dict({ { "multiControlId", id } }))["result"].boolValue());
    EXPECT_FALSE(info()["enable"].boolValue());
    Value listed = call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", lt::kHall }, { "dpId", "1" } }));
    EXPECT_FALSE(listed["result"]["multiGroup"]["enabled"].boolValue());
    ASSERT_TRUE(call("jarvo.m.linkage.multi.control.enable", "1.0", Value::dict({ { "multiControlId", id } }))["result"].boolValue());
    EXPECT_TRUE(info()["enable"].boolValue());
    ASSERT_TRUE(call("jarvo.m.linkage.multi.control.enable.status", "1.0", Value::dict({ { "enable", false }, { "multiControlId", saved["id"] } }), false)["result"].boolValue());
    EXPECT_FALSE(info()["enable"].boolValue());

    // A device in no group; a group that does not exist.
    EXPECT_EQ(call("jarvo.m.linkage.multi.control.dev.info", "1.0", Value::dict({ { "devId", lt::kBedroom } }), false)["result"],
        Value::dict({ { "enable", false }, { "multiControlId", "" } }));
    EXPECT_EQ(call("jarvo.m.linkage.multi.control.enable", "1.0", Value::dict({ { "multiControlId", "424242" } }))["errorCode"].stringValue(), "NOT_EXISTS");
    EXPECT_EQ(call("jarvo.m.linkage.multi.control.enable", "1.0", Value::dict({ { "multiControlId", "" } }))["errorCode"].stringValue(), "PARAM_ERROR");
}

TEST_F(CloudLinkageCallsTest, TheChooserListMovesADeviceBetweenGroupsAndPairsTwoFreeOnes)
{
    Value saved = savedHallStairs();
    std::int64_t id = saved["id"].intValue();
    Value listed = call("jarvo.m.linkage.multi.control.list", "2.0", Value::dict({ { "devId", lt::kHall } }))["result"];
    ASSERT_EQ(listed["mcGroups"].count(), 1u) << listed.toJSON();
    EXPECT_TRUE(listed["mcGroups"][0]["currentGroup"].boolValue());
    EXPECT_EQ(listed["mcGroups"][0]["multiControlId"].intValue(), id);
    EXPECT_EQ(listed["mcGroups"][0]["groupDetail"].count(), 2u);
    std::vector<std::string> free;
    for (const Value& d : listed["deviceList"].arrayValue())
        free.push_back(d["devId"].stringValue());
    // Every device with a key that is in no group: the lamp's "switch_led" counts.
    EXPECT_EQ(free, (std::vector<std::string> { lt::kLamp, lt::kPlug, lt::kBedroom }));

    // The bedroom switch joins with its free key.
    auto change = [&](const std::string& devIds, std::int64_t from, std::int64_t to) {
        return call("jarvo.m.linkage.mc.group.change", "1.0", Value::dict({ { "devIds", devIds }, { "fromMcId", from }, { "toMcId", to } }));
    };
    ASSERT_TRUE(change(lt::kBedroom, 0, id)["success"].boolValue());
    CloudLinkageStore links(cloud.store());
    EXPECT_TRUE(links.groupWithKey(lt::kBedroom, "1"));
    // The hall switch leaves: the group keeps stairs and bedroom.
    ASSERT_TRUE(change(lt::kHall, id, 0)["success"].boolValue());
    EXPECT_FALSE(links.groupWithKey(lt::kHall, "1"));
    EXPECT_EQ(links.group(id).value_or(Value())["groupDetail"].count(), 2u);
    // Two free devices make a new group; the stairs switch leaving ends the old one.
    ASSERT_TRUE(change(std::string(lt::kHall) + "," + lt::kPlug, 0, 0)["success"].boolValue());
    auto paired = links.groupWithKey(lt::kPlug, "1");
    ASSERT_TRUE(paired);
    EXPECT_TRUE(links.groupWithKey(lt::kHall, "1"));
    ASSERT_TRUE(change(lt::kStairs, id, 0)["success"].boolValue());
    EXPECT_FALSE(links.group(id));
    // A group that is not of the home.
    EXPECT_EQ(change(lt::kLamp, 0, 777)["errorCode"].stringValue(), "NOT_EXISTS");
}

TEST_F(CloudLinkageCallsTest, TheKeyListNamesTheDeviceOfEachUsedKeyAndTheAutomationsUsingIt)
{
    savedHallStairs();
    // An automation that reads the stairs switch's second key.
    Value rule = Value::dict({ { "id", "rule-1" }, { "homeId", homeId }, { "name", "Stairs light" }, { "enabled", true },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", lt::kStairs }, { "entitySubIds", "1" } }) }) },
        { "actions", Value::array() } });
    ASSERT_TRUE(cloud.store().putDocument(CloudSceneRules::kRuleKind, "rule-1", rule));

    Value answer = call("jarvo.m.linkage.device.multi.datapoint", "1.0", Value::dict({ { "devId", lt::kStairs } }))["result"];
    ASSERT_EQ(answer["datapoints"].count(), 4u) << answer.toJSON();
    EXPECT_EQ(answer["datapoints"][1], Value::dict({ { "dpId", "2" }, { "code", "switch_2" }, { "name", "Key 2" } }));
    ASSERT_EQ(answer["mcGroups"].count(), 1u);
    // The group's keys carry their devices: the hall's key 1 is not the stairs' key 1.
    const Value& detail = answer["mcGroups"][0]["groupDetail"];
    EXPECT_EQ(detail[0]["devId"].stringValue(), lt::kHall);
    EXPECT_EQ(detail[0]["dpId"].stringValue(), "1");
    ASSERT_EQ(answer["parentRules"].count(), 1u);
    EXPECT_EQ(answer["parentRules"][0]["name"].stringValue(), "Stairs light");
    EXPECT_EQ(answer["parentRules"][0]["dpList"][0]["dpId"].stringValue(), "1");

    Value listed = call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", lt::kStairs }, { "dpId", "1" } }))["result"];
    EXPECT_EQ(listed["parentRules"].count(), 1u);

    Value devices = call("jarvo.m.linkage.dev.list", "3.0", Value::dict({ { "sourceType", "multiControlGroup" }, { "gid", homeId } }))["result"];
    std::vector<std::string> ids;
    for (const Value& d : devices.arrayValue())
        ids.push_back(d["devId"].stringValue());
    EXPECT_EQ(ids, (std::vector<std::string> { lt::kLamp, lt::kPlug, lt::kHall, lt::kStairs, lt::kBedroom }));
}

TEST_F(CloudLinkageCallsTest, SyncLinksHoldThreeDevicesAPairMapAndTheirRules)
{
    // Every save within one instant: the links still keep the order they were made in.
    auto clock = ManualClock::install();
    auto save = [&](const std::string& main, const std::string& ids) {
        return call("jarvo.m.linkage.dev.sync.save", "1.0", Value::dict({ { "devId", main }, { "entityIds", ids } }));
    };
    ASSERT_TRUE(save(lt::kHall, std::string(lt::kStairs) + "," + lt::kBedroom)["result"].boolValue());
    ASSERT_TRUE(save(lt::kHall, lt::kLamp)["result"].boolValue());
    struct Case {
        const char* what;
        std::string main, ids;
        const char* code;
    } cases[] = {
        { "a fourth device", lt::kHall, lt::kPlug, "SYNC_LIMIT" },
        { "a device linked already", lt::kPlug, lt::kStairs, "SYNC_DEVICE_TAKEN" },
        { "a main device as linked", lt::kPlug, lt::kHall, "SYNC_DEVICE_TAKEN" },
        { "a linked device as main", lt::kLamp, lt::kPlug, "SYNC_MAIN_IS_LINKED" },
        { "itself", lt::kPlug, lt::kPlug, "PARAM_ERROR" },
        { "nothing", lt::kPlug, "", "PARAM_ERROR" },
        { "an unknown device", lt::kPlug, "nobody-0001", "NOT_EXISTS" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(save(c.main, c.ids)["errorCode"].stringValue(), c.code) << c.what;

    // The query of main or linked device gives the main's links in order.
    for (const char* asked : { lt::kHall, lt::kBedroom }) {
        Value links = call("jarvo.m.linkage.dev.sync.query", "1.0", Value::dict({ { "devId", asked } }))["result"];
        ASSERT_EQ(links.count(), 3u) << asked;
        EXPECT_EQ(links[0], Value::dict({ { "devId", lt::kStairs }, { "parentId", lt::kHall } }));
        EXPECT_EQ(links[2]["devId"].stringValue(), lt::kLamp);
    }
    Value candidates = call("jarvo.m.linkage.dev.sync.list", "1.0", Value::dict({ { "devId", lt::kHall } }))["result"];
    for (const Value& c : candidates.arrayValue())
        EXPECT_EQ(c["isRelate"].boolValue(), c["devId"].stringValue() != lt::kPlug) << c.toJSON();

    // Pairs: offered points on both sides, as texts.
    Value points = call("jarvo.m.linkage.dev.sync.dp.query", "1.0", Value::dict({ { "devId", lt::kHall }, { "entityId", lt::kBedroom } }))["result"];
    EXPECT_EQ(points, Value::dict({ { "dpIds", "1,2,7,16" }, { "subDpIds", "1,16" }, { "dpIdMap", "{}" } }));
    auto pairs = [&](const std::string& json) {
        return call("jarvo.m.linkage.dev.sync.dp.save", "1.0", Value::dict({ { "devId", lt::kHall }, { "entityId", lt::kBedroom }, { "dpJSON", json } }));
    };
    for (const char* bad : { "{\"16\":16}", "{\"2\":\"1\"}", "{\"16\":\"3\"}", "{\"1\":\"2\",\"16\":\"2\"}", "[1]", "not json" })
        EXPECT_FALSE(pairs(bad)["success"].boolValue()) << bad;
    ASSERT_TRUE(pairs("{\"16\":\"16\",\"1\":\"2\"}")["result"].boolValue());
    Value stored = call("jarvo.m.linkage.dev.sync.dp.query", "1.0", Value::dict({ { "devId", lt::kHall }, { "entityId", lt::kBedroom } }))["result"];
    EXPECT_EQ(Value::fromJSON(stored["dpIdMap"].stringValue()).value_or(Value()), Value::dict({ { "16", "16" }, { "1", "2" } }));
    // A pair query of devices that are not linked.
    EXPECT_EQ(call("jarvo.m.linkage.dev.sync.dp.query", "1.0", Value::dict({ { "devId", lt::kPlug }, { "entityId", lt::kBedroom } }))["errorCode"].stringValue(),
        "NOT_EXISTS");

    // Deleting frees a place.
    ASSERT_TRUE(call("jarvo.m.linkage.dev.sync.del", "1.0", Value::dict({ { "devIds", std::string(lt::kLamp) + "," + lt::kStairs } }))["result"].boolValue());
    EXPECT_EQ(call("jarvo.m.linkage.dev.sync.query", "1.0", Value::dict({ { "devId", lt::kHall } }))["result"].count(), 1u);
    EXPECT_TRUE(save(lt::kHall, lt::kPlug)["result"].boolValue());
    EXPECT_EQ(call("jarvo.m.linkage.dev.sync.del", "1.0", Value::dict({ { "devIds", lt::kLamp } }))["errorCode"].stringValue(), "NOT_EXISTS");
    // Without a home the sync calls send nothing back but the refusal.
    EXPECT_EQ(call("jarvo.m.linkage.dev.sync.query", "1.0", Value::dict({ { "devId", lt::kHall } }), false)["errorCode"].stringValue(), "PARAM_ERROR");
}

TEST_F(CloudLinkageCallsTest, AStrangerSeesNoGroupAndChangesNone)
{
    Value saved = savedHallStairs();
    signIn();
    Value stranger = call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", lt::kHall }, { "dpId", "1" } }));
    EXPECT_FALSE(stranger["success"].boolValue());
    EXPECT_EQ(call("jarvo.m.linkage.multi.control.disable", "1.0", Value::dict({ { "multiControlId", saved["id"] } }))["errorCode"].stringValue(),
        "NOT_EXISTS");
    EXPECT_TRUE(CloudLinkageStore(cloud.store()).group(saved["id"].intValue()).value_or(Value())["enabled"].boolValue());
}

TEST_F(CloudLinkageCallsTest, TheRunnerPlansLinkedValuesOnlyForEnabledGroupsAndDevicesThatLackThem)
{
    Value saved = savedHallStairs();
    auto& runner = cloud.linkage();
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "1", true } })), Value::dict({ { lt::kStairs, Value::dict({ { "2", true } }) } }));
    // The stairs switch holds false already: nothing to send.
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "1", false } })), Value::dict());
    // A key outside the group, or a non-boolean value, moves nothing.
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "2", true } })), Value::dict());
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "1", 1 } })), Value::dict());
    ASSERT_TRUE(call("jarvo.m.linkage.multi.control.disable", "1.0", Value::dict({ { "multiControlId", saved["id"] } }))["success"].boolValue());
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "1", true } })), Value::dict());

    // A sync pair moves both ways.
    ASSERT_TRUE(call("jarvo.m.linkage.dev.sync.save", "1.0", Value::dict({ { "devId", lt::kHall }, { "entityIds", lt::kBedroom } }))["success"].boolValue());
    ASSERT_TRUE(call("jarvo.m.linkage.dev.sync.dp.save", "1.0",
        Value::dict({ { "devId", lt::kHall }, { "entityId", lt::kBedroom }, { "dpJSON", "{\"16\":\"16\"}" } }))["success"].boolValue());
    // Hall's backlight is on, bedroom's off (the demo's points).
    EXPECT_EQ(runner.plannedFor(lt::kBedroom, Value::dict({ { "16", true } })), Value::dict());
    EXPECT_EQ(runner.plannedFor(lt::kBedroom, Value::dict({ { "16", false } })), Value::dict({ { lt::kHall, Value::dict({ { "16", false } }) } }));
    EXPECT_EQ(runner.plannedFor(lt::kHall, Value::dict({ { "16", true } })), Value::dict({ { lt::kBedroom, Value::dict({ { "16", true } }) } }));
}

TEST_F(CloudLinkageCallsTest, ASharedDevicesGuestSeesItsPointsButNotTheOwnersGroupsOrRules)
{
    savedHallStairs();
    Value rule = Value::dict({ { "id", "rule-1" }, { "homeId", homeId }, { "name", "Stairs light" }, { "enabled", true },
        { "conditions", Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", lt::kStairs }, { "entitySubIds", "1" } }) }) },
        { "actions", Value::array() } });
    ASSERT_TRUE(cloud.store().putDocument(CloudSceneRules::kRuleKind, "rule-1", rule));
    auto guest = signIn();
    ASSERT_TRUE(CloudHomeStore(cloud.store()).shareDevice(lt::kStairs, guest.uid));

    Value answer = call("jarvo.m.linkage.device.multi.datapoint", "1.0", Value::dict({ { "devId", lt::kStairs } }), false);
    ASSERT_TRUE(answer["success"].boolValue()) << answer.toJSON();
    EXPECT_EQ(answer["result"]["datapoints"].count(), 4u);
    EXPECT_EQ(answer["result"]["mcGroups"].count(), 0u) << answer.toJSON();
    EXPECT_EQ(answer["result"]["parentRules"].count(), 0u) << answer.toJSON();
    Value info = call("jarvo.m.linkage.multi.control.dev.info", "1.0", Value::dict({ { "devId", lt::kStairs } }), false);
    EXPECT_EQ(info["result"], Value::dict({ { "enable", false }, { "multiControlId", "" } })) << info.toJSON();
}
