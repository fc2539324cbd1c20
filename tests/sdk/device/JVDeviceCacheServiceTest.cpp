// Reported state into cached records: sub-device matching by node id, the
// gateway's online state and its children, group points.

#include <gtest/gtest.h>

#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "sdk/device/Service/JVReportedDps.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

using devicekit::NotificationRecorder;

namespace {

// Mesh node 1a as the cloud lists it.
Value meshNodeJSON(const Value& dps)
{
    Value node = devicekit::deviceJSON("node");
    node.set("capability", 2048); // bit 11: a mesh node, kind 6
    node.set("nodeId", "1a");     // read as hex: 26
    node.set("meshCategory", "0201,x");
    node.set("dps", dps);
    return node;
}

class DeviceCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        Value node = meshNodeJSON(Value::dict({ { "1", false }, { "2", 100 } }));
        Value pinned = node;
        pinned.set("devId", "pinned");
        pinned.set("nodeId", "1b");
        pinned.set("meshCategory", "0408");
        Value zigbee = devicekit::deviceJSON("zig");
        zigbee.set("nodeId", "1a");
        zigbee.set("parentId", "gw");
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(node), JarvoSmartDeviceModel::fromJSON(pinned),
                                    JarvoSmartDeviceModel::fromJSON(zigbee), devicekit::device("gw") },
            1);
        cache->drain();
    }
    void TearDown() override { devicekit::resetKit(); }
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JVDeviceCacheService> service = JVDeviceCacheService::sharedInstance();
};

} // namespace

TEST_F(DeviceCacheTest, NodeIdsMatchByKind)
{
    auto node = cache->getDeviceInfoWithDevId("node");
    EXPECT_EQ(node->deviceType(), 6u);
    EXPECT_EQ(node->nodeId(), "26");
    EXPECT_TRUE(JVDeviceCacheService::nodeIdMatches("1a", *node));
    EXPECT_FALSE(JVDeviceCacheService::nodeIdMatches("26", *node));
    auto zig = cache->getDeviceInfoWithDevId("zig");
    EXPECT_TRUE(JVDeviceCacheService::nodeIdMatches("1a", *zig));
    EXPECT_FALSE(JVDeviceCacheService::nodeIdMatches("26", *zig));
}

TEST_F(DeviceCacheTest, SubDevicePointsMergeOnlyWhatTheNodeHas)
{
    NotificationRecorder recorder({ kNotificationMeshDeviceDpsChange });
    service->updateSubDeviceDpsList(
        Value::array({ Value::dict({ { "cid", "1a" }, { "dps", Value::dict({ { "2", 7 }, { "5", true } }) } }) }), 1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cache->getDeviceInfoWithDevId("node")->dps(), Value::dict({ { "1", false }, { "2", 7 } }));
    ASSERT_EQ(recorder.count(kNotificationMeshDeviceDpsChange), 2u) << "the mesh node and the zigbee node 1a";
    EXPECT_EQ(recorder.events[0].payload["dps"].count() + recorder.events[1].payload["dps"].count(), 1u)
        << "only point 2, and only on the node that had it";
}

// The gateway relays node 1a's report while a home load is on its way: the
// cloud's copy, asked for before the report, keeps the reported point and
// takes the rest; a copy asked for after the report is taken whole.
TEST_F(DeviceCacheTest, ANodesRelayedReportOutlivesACopyAskedForBeforeIt)
{
    auto askedBefore = JVReportedDps::shared().mark();
    service->updateSubDeviceDpsList(
        Value::array({ Value::dict({ { "cid", "1a" }, { "dps", Value::dict({ { "2", 7 } }) } }) }), 1);
    NSRunLoop::runUntilIdle();
    auto askedAfter = JVReportedDps::shared().mark();
    auto load = [&](JVReportedDps::Mark askedAt, const Value& cloudDps) {
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(meshNodeJSON(cloudDps)) }, 1, askedAt);
        cache->drain();
        return cache->getDeviceInfoWithDevId("node")->dps();
    };
    EXPECT_EQ(load(askedBefore, Value::dict({ { "1", true }, { "2", 100 } })), Value::dict({ { "1", true }, { "2", 7 } }))
        << "the relayed point stays, the cloud's other point is taken";
    EXPECT_EQ(load(askedAfter, Value::dict({ { "1", false }, { "2", 50 } })), Value::dict({ { "1", false }, { "2", 50 } }))
        << "a copy asked for after the report is the newer";
}

TEST_F(DeviceCacheTest, OnlineReportsSkipPinnedNodesAndOfflineWins)
{
    cache->getDeviceInfoWithDevId("pinned")->setIsOnline(true);
    service->updateSubDeviceOnlineInfo(Value::dict({ { "devId", "gw" }, { "online", Value::array({ "1a", "1b" }) },
                                           { "offline", Value::array({ "1a", "1b" }) } }),
        1);
    EXPECT_FALSE(cache->getDeviceInfoWithDevId("node")->storedOnline()) << "listed under both: ends offline";
    EXPECT_TRUE(cache->getDeviceInfoWithDevId("pinned")->storedOnline()) << "pcc with 08 at index 2 keeps its state";
    EXPECT_EQ(JVMeshOnlineStatus::sharedInstance()->entriesForKey("1a").size(), 1u);
    NSRunLoop::runUntilIdle();
}

TEST_F(DeviceCacheTest, AGatewayGoingOfflineNotifiesItsChildrenThenItself)
{
    NotificationRecorder recorder({ kNotificationGatewayInfoUpdate });
    service->updateGatewayOnline("gw", false);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].payload["gwId"], Value("zig"));
    EXPECT_EQ(recorder.events[1].payload["gwId"], Value("gw"));
    EXPECT_FALSE(cache->getDeviceInfoWithDevId("zig")->isOnline()) << "follows its gateway";
    recorder.events.clear();
    service->updateGatewayOnline("gw", true);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_TRUE(cache->getDeviceInfoWithDevId("zig")->isOnline());
}

TEST_F(DeviceCacheTest, GroupPointsAndUnknownRecords)
{
    NotificationRecorder recorder({ kNotificationGroupDpsUpdate, kNotificationDeviceDpsUpdate });
    service->updateGroupDpsWithGroupId_dps(404, Value::dict({ { "1", true } }));
    EXPECT_FALSE(service->updateDeviceDpsToLocal("nobody", "nobody", Value::dict({ { "1", true } }), true));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder.count(kNotificationGroupDpsUpdate), 1u) << "posted for a group the cache does not hold";
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 0u);
}

// Points go to an ordinary group, codes to a standard one; each road leaves
// the other kind alone and tells only of what it stored.
TEST_F(DeviceCacheTest, GroupPointsAndCodesReachOnlyTheirKindOfGroup)
{
    auto group = [](std::int64_t id, bool standard) {
        return JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "standard", standard },
            { "dps", Value::dict({ { "1", false }, { "2", 10 } }) },
            { "dpCodes", Value::dict({ { "switch", false }, { "bright", 10 } }) } }));
    };
    struct Case {
        const char* what;
        bool standard;
        bool byCode;
        Value dps;
        Value dpCodes;
        std::vector<std::string> told;
    };
    const Value oldDps = Value::dict({ { "1", false }, { "2", 10 } });
    const Value oldCodes = Value::dict({ { "switch", false }, { "bright", 10 } });
    const Case cases[] = {
        { "points of an ordinary group", false, false, Value::dict({ { "1", true }, { "2", 10 } }), oldCodes,
            { kNotificationGroupDpsUpdate } },
        { "points of a standard group", true, false, oldDps, oldCodes, {} },
        { "codes of a standard group", true, true, oldDps, Value::dict({ { "switch", true }, { "bright", 10 } }),
            { kNotificationGroupDpCodesUpdate } },
        { "codes of an ordinary group", false, true, oldDps, oldCodes, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache->updateGroupList({ group(7, c.standard) }, 1);
        cache->drain();
        NotificationRecorder recorder({ kNotificationGroupDpsUpdate, kNotificationGroupDpCodesUpdate });
        if (c.byCode)
            service->updateGroupDpsWithGroupId_dpsCode(7, Value::dict({ { "switch", true } }));
        else
            service->updateGroupDpsWithGroupId_dps(7, Value::dict({ { "1", true } }));
        NSRunLoop::runUntilIdle();
        auto held = cache->getGroupInfoWithGroupId(7);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->dps(), c.dps);
        EXPECT_EQ(held->dpCodes(), c.dpCodes);
        std::vector<std::string> told;
        for (const auto& event : recorder.events) {
            told.push_back(event.name);
            EXPECT_EQ(event.payload["groupId"], Value("7")) << "the id as text";
            EXPECT_EQ(event.payload[c.byCode ? "dpCodes" : "dps"],
                c.byCode ? Value::dict({ { "switch", true } }) : Value::dict({ { "1", true } }))
                << "what was reported, not the merged whole";
        }
        EXPECT_EQ(told, c.told);
    }
    NotificationRecorder recorder({ kNotificationGroupDpCodesUpdate });
    service->updateGroupDpsWithGroupId_dpsCode(404, Value::dict({ { "switch", true } }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder.events.empty()) << "codes for a group the cache does not hold";
}

// A name or icon left empty keeps the record's own; the device is told of
// either way, on a later turn of the main queue.
TEST_F(DeviceCacheTest, ANameOrIconReplacesOnlyWhatWasGiven)
{
    auto gw = cache->getDeviceInfoWithDevId("gw");
    gw->setName("Hub");
    gw->setIconUrl("https://icons.test/hub.png");
    NotificationRecorder recorder({ kNotificationGatewayInfoUpdate });
    service->updateDeviceNameIconWithDevId("gw", "Hall hub", "");
    EXPECT_TRUE(recorder.events.empty()) << "told on a later turn, not at once";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(gw->name(), "Hall hub");
    EXPECT_EQ(gw->iconUrl(), "https://icons.test/hub.png");
    service->updateDeviceNameIconWithDevId("gw", "", "https://icons.test/new.png");
    service->updateDeviceNameIconWithDevId("gw", "", "");
    service->updateDeviceNameIconWithDevId("nobody", "Ghost", "");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(gw->name(), "Hall hub");
    EXPECT_EQ(gw->iconUrl(), "https://icons.test/new.png");
    ASSERT_EQ(recorder.events.size(), 3u) << "once a change, also for none; never for an unknown device";
    for (const auto& event : recorder.events)
        EXPECT_EQ(event.payload["gwId"], Value("gw"));
}

// Node 1a (the kind-6 "node", node id 26) seen by two gateways: it is online
// only while a gateway that is itself online reports it so. A loaded table
// tells of the home's kind-6 nodes it names; a gateway not yet listed for
// the node adds nothing.
TEST_F(DeviceCacheTest, TheMeshTableAsksTheGatewaysThatSeeANode)
{
    auto mesh = JVMeshOnlineStatus::sharedInstance();
    cache->addDeviceModel(devicekit::device("gwB"), 1);
    cache->drain();
    auto gwA = cache->getDeviceInfoWithDevId("gw");
    auto gwB = cache->getDeviceInfoWithDevId("gwB");
    ASSERT_TRUE(gwA && gwB);
    gwA->setIsOnline(false);
    gwB->setIsOnline(true);
    NotificationRecorder recorder({ kNotificationGatewayInfoUpdate });
    mesh->updateMeshOnlineStatus(
        Value::dict({ { "gw", Value::array({ Value::dict({ { "nodeId", "1a" }, { "isOnline", true } }) }) },
            { "gwB", Value::array({ Value::dict({ { "nodeId", "1a" }, { "isOnline", false } }) }) } }),
        1);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder.events.size(), 1u) << "only the kind-6 node the table names";
    EXPECT_EQ(recorder.events[0].payload["gwId"], Value("node"));
    auto node = cache->getDeviceInfoWithDevId("node");
    EXPECT_FALSE(mesh->isOnline("26")) << "online only at an offline gateway";
    EXPECT_FALSE(node->isOnline());

    mesh->updateMeshOnlineStatusWithNodeIdArr({ "1a" }, "gwC", true);
    EXPECT_EQ(mesh->entriesForKey("1a").size(), 2u) << "a third gateway is not added";
    mesh->updateMeshOnlineStatusWithNodeIdArr({ "1a" }, "gw", true);
    ASSERT_EQ(mesh->entriesForKey("1a").size(), 2u);
    EXPECT_EQ(mesh->entriesForKey("1a").back()["gatewayDevId"], Value("gw")) << "the changed entry goes last";
    EXPECT_FALSE(mesh->isOnline("26"));
    mesh->updateMeshOnlineStatusWithNodeIdArr({ "1a" }, "gwB", true);
    EXPECT_TRUE(mesh->isOnline("26")) << "now reported online by the online gateway";
    EXPECT_TRUE(node->isOnline());

    mesh->updateMeshOnlineStatus(Value::dict(), 1);
    EXPECT_EQ(mesh->count(), 0u) << "a load replaces the whole table";
    EXPECT_FALSE(mesh->isOnline("26"));
    NSRunLoop::runUntilIdle();
}
