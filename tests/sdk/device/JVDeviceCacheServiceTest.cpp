// Reported state into cached records: sub-device matching by node id, the
// gateway's online state and its children, group points.

#include <gtest/gtest.h>

#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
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
