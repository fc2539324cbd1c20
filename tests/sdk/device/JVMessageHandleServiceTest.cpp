// The dispatcher over every protocol it handles, fed decoded messages
// directly; the broker test drives the same road through mosquitto.

#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/mqtt/MqttFakeSession.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

using devicekit::NotificationRecorder;

namespace {

// Answers the dispatcher's refreshes from a table of device records.
class FakeCloud : public JVMessageHandleCloud {
public:
    // Keyed by the id that is asked for. The record stored under it may name a different device,
    // which one test uses on purpose.
    std::map<std::string, Value> devices;
    // Requests in the order they came, each as a kind and an id, so a test can check both what was
    // fetched and that nothing else was.
    std::vector<std::string> calls;

    // An id missing from the table is noted but gets no answer: the success block is simply not
    // called, like a refresh that never comes back.
    void updateGatewayDataFromCloud(const std::string& devId, JSONBlock success) override
    {
        calls.push_back("device:" + devId);
        if (devices.contains(devId))
            success(devices[devId]);
    }
    // Answers with an empty list, so a gateway refresh ends without bringing new sub-devices into
    // the cache.
    void getGatewaySubDeviceListWithGwId(const std::string& gwId, JSONBlock success) override
    {
        calls.push_back("subdevices:" + gwId);
        success(Value::array());
    }
    // Builds the record from the ids asked for, so any sub-device can be added without filling the
    // table first. It carries no name or key.
    void getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId, JSONBlock success) override
    {
        calls.push_back("subdevice:" + gwId + "/" + devId);
        success(Value::dict({ { "devId", devId }, { "parentId", gwId }, { "nodeId", "n9" } }));
    }
    void getSharedDeviceList(DoneBlock success) override
    {
        calls.push_back("shared devices");
        success();
    }
    void getSharedGroupList(DoneBlock success) override
    {
        calls.push_back("shared groups");
        success();
    }
    // The same name and product for any id, which is enough for a message about the uncached group
    // 30 to lead to a created group.
    void getGroupInfoWithGroupId(const std::string& groupId, JSONBlock success) override
    {
        calls.push_back("group:" + groupId);
        success(Value::dict({ { "name", "New group" }, { "productId", "gp" } }));
    }
    void getGroupProductInfoWithProductId(const std::string& productId, DoneBlock success) override
    {
        calls.push_back("product:" + productId);
        success();
    }
    // There is no block to answer, so the fake notes the call and the home's details do not
    // arrive.
    void getHomeDetailsWithHomeId(std::int64_t homeId) override { calls.push_back("home:" + std::to_string(homeId)); }
    // One member is checked and one is not. A refreshed group should therefore hold dev1 and leave
    // sub1 out.
    void getGroupDevList(const std::string& groupId, bool, const std::string&, JSONBlock success, DoneBlock) override
    {
        calls.push_back("members:" + groupId);
        success(Value::array({ Value::dict({ { "devId", "dev1" }, { "checked", true } }),
            Value::dict({ { "devId", "sub1" }, { "checked", false } }) }));
    }
};

// The service and the cache are shared instances, so each test starts from a reset kit and a known
// set of records, and hands back the fake cloud and the LAN probe at the end.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        cloud = std::make_shared<FakeCloud>();
        service->setCloud(cloud);
        // Without a probe no device has a LAN link as far as these tests are concerned. The one
        // test that needs a link sets its own.
        service->setTcpProbe(nullptr);
        populate();
    }
    void TearDown() override
    {
        // The service outlives the test, so it must let go of the fake and of any probe before the
        // next test starts.
        service->setCloud(nullptr);
        service->setTcpProbe(nullptr);
        devicekit::resetKit();
    }

    // Fills the cache with one home, five devices, one mesh and two groups. Expected values across
    // the tests depend on these ids, so a change here reaches far.
    void populate()
    {
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        auto gw = devicekit::device("gw1");
        auto sub = devicekit::device("sub1");
        // Parent and node id together let a message from gw1 that speaks of "n5" be traced to
        // sub1. Without them the cid cases would have no device to find.
        sub->setParentId("gw1");
        sub->setNodeId("n5");
        // "old" is given version 2.1 so that its reports take the older duplicate filter; the
        // others keep the helper's default version.
        cache->updateDeviceList({ devicekit::device("dev1"), devicekit::device("dev2"), devicekit::device("old", 2.1),
                                    gw, sub },
            1);
        auto mesh = JarvoSmartBleMeshModel::fromJSON(Value::dict({ { "meshId", "mesh1" }, { "ownerId", 1 } }));
        cache->updateMeshModel(mesh);
        // Group 20 is of type 0 and group 21 of type 1, the mesh kind. The dispatcher treats
        // updates of the two differently.
        cache->updateGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 20 }, { "type", 0 } })),
                                   JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 21 }, { "type", 1 } })) },
            1);
        // The cache works on a queue of its own, so the records are waited for before a message
        // can look them up.
        cache->drain();
    }

    // Hands one decoded message to the service and returns once its effects have settled. An s of
    // -1 stands for a report without a counter.
    void dispatch(std::int64_t protocol, const std::string& topic, Value body, const std::string& type = {},
        const std::string& devId = {}, std::int64_t s = -1)
    {
        JarvoSmartResponseMessageModel message;
        message.setProtocol(protocol);
        message.setMessage(std::move(body));
        message.setType(type);
        message.setDevId(devId);
        message.setResponseS(s);
        service->handleMessage(message, topic);
        // Two rounds are needed because the work goes back and forth: cache work can post to the
        // run loop, and what runs there can queue cache work again. After a single round a late
        // notification could be missed.
        cache->drain();
        NSRunLoop::runUntilIdle();
        cache->drain();
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<JVMessageHandleService> service = JVMessageHandleService::sharedInstance();
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<FakeCloud> cloud;
};

// A recorder sees just the names it was given, so a notification missing from this list would go
// unnoticed in the table test. Add new ones here when the dispatcher learns to post them.
const std::vector<std::string> kWatched { kNotificationGatewayInfoUpdate, kNotificationDeviceDpsUpdate,
    kNotificationMQTTDataChannel, kNotificationMQTTMessage, kNotificationFirmwareUpgrade,
    kNotificationFirmwareUpgradeProgress, kNotificationCustomMessage, kNotificationMeshDeviceRawData,
    kNotificationMeshDeviceDpsUpdate, kNotificationMeshDeviceDpsChange, kNotificationGroupRemoved,
    kNotificationGroupUpdate, kNotificationGroupDpsUpdate, kNotificationHomeRemoved, kNotificationHomeInfoUpdate,
    kNotificationMQTTMessageNotification, kNotificationMessagePush, kNotificationProductWarning,
    kNotificationZigbeeLocalGroup, kNotificationAutoSceneUpdate, kNotificationSpeakerMqttEvent,
    kNotificationSecurityMessageCenter, JarvoSmartUserNotificationUserSessionInvalid, kNotificationZigbeeAddDevice,
    kNotificationSharedListUpdate, kNotificationGatewayRemoved, kNotificationGatewayListAdded,
    KNotificationCreateGroup };

// One message and the notifications it should cause. The list in posted is compared as a sorted
// list, so repeats count but order does not.
struct ProtocolCase {
    const char* name;
    std::int64_t protocol;
    std::string topic;
    Value body;
    std::string type;
    std::string devId;
    // What is posted, the fallback (kNotificationMQTTMessage) included.
    std::vector<std::string> posted;
};

} // namespace

TEST_F(DispatchTest, EveryProtocolPostsWhatItShould)
{
    const std::string dev = "smart/mb/in/dev1";
    const std::string home = "m/ug/1";
    Value dict = Value::dict({ { "k", "v" } });
    // Some rows look odd but are meant. "0 del" posts two removals, because sub1 goes together
    // with its gateway gw1. A body of the wrong shape posts nothing, not even the fallback. An
    // update of the mesh group 21 also leaves the fallback out, while the same update of group 20
    // posts it.
    const ProtocolCase cases[] = {
        { "data channel, any protocol", 4, "m/m/i/dev1", dict, "", "dev1", { kNotificationMQTTDataChannel } },
        { "raw body", 4, dev, Value(Bytes { 1, 2 }), "", "dev1", {} },
        { "0 on the user topic", 0, "smart/mb/uid1", dict, "", "", { kNotificationSharedListUpdate, kNotificationMQTTMessage } },
        { "0 add", 0, home, dict, "add", "newdev", { kNotificationGatewayListAdded, kNotificationMQTTMessage } },
        { "0 del", 0, home, dict, "del", "gw1", { kNotificationGatewayRemoved, kNotificationGatewayRemoved, kNotificationMQTTMessage } },
        { "1 online", 1, dev, Value::dict({ { "online", false } }), "", "dev1", { kNotificationGatewayInfoUpdate } },
        { "1 name", 1, dev, Value::dict({ { "name", "Desk" } }), "", "dev1", { kNotificationGatewayInfoUpdate } },
        { "3 neither: refresh", 3, dev, dict, "", "dev1", { kNotificationGatewayListAdded, kNotificationMQTTMessage } },
        { "1 not a dictionary", 1, dev, Value::array(), "", "dev1", {} },
        { "4 report", 4, dev, Value::dict({ { "dps", Value::dict({ { "1", true } }) } }), "", "dev1",
            { kNotificationDeviceDpsUpdate, kNotificationMQTTMessage } },
        { "4 without dps", 4, dev, dict, "", "dev1", {} },
        { "9", 9, dev, dict, "", "dev1", { kNotificationFirmwareUpgrade, kNotificationMQTTMessage } },
        { "16", 16, "smart/mb/in/gw1", Value::dict({ { "cid", "n5" } }), "", "gw1",
            { kNotificationFirmwareUpgradeProgress, kNotificationMQTTMessage } },
        { "23", 23, dev, dict, "", "dev1", { kNotificationCustomMessage, kNotificationMQTTMessage } },
        { "25", 25, "smart/mb/in/gw1", Value::dict({ { "devId", "gw1" }, { "offline", Value::array({ "n5" }) } }), "",
            "gw1", { kNotificationGatewayInfoUpdate, kNotificationMQTTMessage } },
        { "29", 29, "smart/mb/in/mesh1", dict, "", "mesh1", { kNotificationMeshDeviceRawData, kNotificationMQTTMessage } },
        { "30", 30, "smart/mb/in/gw1", Value::array({ Value::dict({ { "cid", "n5" }, { "dps", Value::dict({ { "1", true } }) } }) }),
            "", "gw1", { kNotificationMeshDeviceDpsChange, kNotificationMQTTMessage } },
        { "33 add", 33, "smart/mb/in/gw1", Value::dict({ { "devId", "sub9" } }), "add", "gw1",
            { kNotificationZigbeeAddDevice, kNotificationMQTTMessage } },
        { "33 del", 33, "smart/mb/in/gw1", Value::dict({ { "devId", "sub1" } }), "del", "gw1",
            { kNotificationGatewayRemoved, kNotificationMQTTMessage } },
        { "34 update", 34, "smart/mb/in/gw1", Value::dict({ { "devId", "sub1" }, { "name", "S" } }), "update", "gw1",
            { kNotificationGatewayInfoUpdate, kNotificationMQTTMessage } },
        { "37 add", 37, home, Value::dict({ { "id", 30 } }), "add", "", { KNotificationCreateGroup, kNotificationMQTTMessage } },
        { "37 update of kind 1", 37, home, Value::dict({ { "id", 21 }, { "name", "M" } }), "update", "", { kNotificationGroupUpdate } },
        { "37 update of kind 0", 37, home, Value::dict({ { "id", 20 }, { "name", "N" } }), "update", "",
            { kNotificationMQTTMessage, kNotificationGroupUpdate } },
        { "37 del", 37, home, Value::dict({ { "id", 20 } }), "del", "", { kNotificationGroupRemoved, kNotificationMQTTMessage } },
        { "39 add", 39, home, Value::dict({ { "id", 2 } }), "add", "", { kNotificationMQTTMessage } },
        { "39 del", 39, home, Value::dict({ { "id", 1 } }), "del", "", { kNotificationHomeRemoved, kNotificationMQTTMessage } },
        { "40 update", 40, home, Value::dict({ { "id", 1 }, { "name", "Cabin" } }), "update", "",
            { kNotificationHomeInfoUpdate, kNotificationMQTTMessage } },
        { "43", 43, dev, dict, "", "dev1", { kNotificationMQTTMessageNotification, kNotificationMQTTMessage } },
        { "43 not a dictionary", 43, dev, Value::array(), "", "dev1", {} },
        { "44", 44, dev, dict, "", "dev1", { kNotificationGatewayListAdded, kNotificationMQTTMessage } },
        { "47", 47, "m/dg/20", Value::dict({ { "dps", Value::dict({ { "1", true } }) } }), "", "20",
            { kNotificationGroupDpsUpdate, kNotificationMQTTMessage } },
        { "50", 50, dev, Value::dict({ { "eventType", "DP_NAME_UPDATE" }, { "devId", "dev1" }, { "dpId", 1 }, { "name", "Power" } }),
            "", "dev1", { kNotificationGatewayInfoUpdate, kNotificationMQTTMessage } },
        { "52", 52, "smart/mb/uid1", dict, "", "", { kNotificationMessagePush, kNotificationMQTTMessage } },
        { "53", 53, "m/dg/20", Value::dict({ { "gid", "20" }, { "dpId", 1 }, { "name", "P" } }), "", "20",
            { kNotificationGroupUpdate, kNotificationMQTTMessage } },
        { "54 without cids", 54, "smart/mb/in/gw1", dict, "", "gw1", {} },
        { "54", 54, "smart/mb/in/gw1", Value::dict({ { "cids", "n5,n7" } }), "", "gw1",
            { kNotificationGatewayInfoUpdate, kNotificationMQTTMessage } },
        { "56", 56, dev, dict, "", "dev1", { kNotificationProductWarning, kNotificationMQTTMessage } },
        { "203", 203, "smart/mb/in/gw1", dict, "", "gw1", { kNotificationZigbeeLocalGroup, kNotificationMQTTMessage } },
        { "401", 401, "smart/mb/uid1", dict, "update", "", { kNotificationAutoSceneUpdate, kNotificationMQTTMessage } },
        { "501", 501, dev, dict, "", "dev1", { kNotificationSpeakerMqttEvent, kNotificationMQTTMessage } },
        { "802", 802, "smart/mb/uid1", Value::dict({ { "bizType", "securityMsg" } }), "", "",
            { kNotificationSecurityMessageCenter, kNotificationMQTTMessage } },
        { "unlisted", 999, dev, dict, "", "dev1", { kNotificationMQTTMessage } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows delete gw1, sub1, group 20 and home 1, so the kit is rebuilt each time. Otherwise a
        // row's result would depend on the rows before it.
        devicekit::resetKit();
        populate();
        // "newdev" is unknown to the cache and has to come from the cloud for "0 add"; dev1 is
        // there for the rows that refresh a known device, such as 3 and 44.
        cloud->devices = { { "newdev", devicekit::deviceJSON("newdev") }, { "dev1", devicekit::deviceJSON("dev1") } };
        NotificationRecorder recorder(kWatched);
        dispatch(c.protocol, c.topic, c.body, c.type, c.devId);
        std::vector<std::string> posted;
        for (const auto& e : recorder.events)
            posted.push_back(e.name);
        // The order in which notifications arrive is not part of the check. Sorting both sides
        // keeps duplicates, so the two removals of "0 del" still have to be two.
        std::sort(posted.begin(), posted.end());
        std::vector<std::string> expected = c.posted;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(posted, expected);
    }
}

TEST_F(DispatchTest, PayloadsCarryTheirKeys)
{
    NotificationRecorder recorder(kWatched);
    dispatch(9, "smart/mb/in/dev1", Value::dict({ { "status", 2 } }), "", "dev1");
    // The body is passed on with the sender added as gwId; the status it came with is kept.
    EXPECT_EQ(recorder.last(kNotificationFirmwareUpgrade)->payload, Value::dict({ { "status", 2 }, { "gwId", "dev1" } }));
    dispatch(16, "smart/mb/in/gw1", Value::dict({ { "cid", "n5" } }), "", "gw1");
    // The message came from gw1 about cid n5, and the payload names sub1, the device that this
    // node belongs to.
    EXPECT_EQ(recorder.last(kNotificationFirmwareUpgradeProgress)->payload["gwId"], Value("sub1"));
    dispatch(23, "smart/mb/in/dev1", Value::dict({ { "reqType", "sigQry" } }), "", "dev1");
    // For custom messages the device id travels in userInfo, beside the payload, so a listener has
    // to look there for the sender.
    EXPECT_EQ(recorder.last(kNotificationCustomMessage)->userInfo, Value::dict({ { "devId", "dev1" } }));
    dispatch(40, "m/ug/1", Value::dict({ { "id", 1 }, { "name", "Cabin" } }), "update");
    // Listeners get the home's id alone and read the new name from the cache, which therefore must
    // be updated as well.
    EXPECT_EQ(recorder.last(kNotificationHomeInfoUpdate)->payload, Value::dict({ { "homeId", 1 } }));
    EXPECT_EQ(cache->getHomeInfoWithHomeId(1)->name(), "Cabin");
    dispatch(50, "smart/mb/in/dev1",
        Value::dict({ { "eventType", "DP_NAME_UPDATE" }, { "devId", "dev1" }, { "dpId", 1 }, { "name", "Power" } }), "",
        "dev1");
    // The message holds dpId as the number 1, but the names are stored under the text "1".
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->dpName(), Value::dict({ { "1", "Power" } }));
    dispatch(47, "m/dg/20", Value::dict({ { "dps", Value::dict({ { "1", true } }) } }), "", "20");
    // The group id is the message's own devId, "20", and stays text in the payload, while the
    // cache is asked with the number 20.
    EXPECT_EQ(recorder.last(kNotificationGroupDpsUpdate)->payload,
        Value::dict({ { "groupId", "20" }, { "dps", Value::dict({ { "1", true } }) } }));
    EXPECT_EQ(cache->getGroupInfoWithGroupId(20)->dps(), Value::dict({ { "1", true } }));
    dispatch(37, "m/ug/1", Value::dict({ { "id", 20 }, { "name", "N" } }), "update");
    EXPECT_EQ(cache->getGroupInfoWithGroupId(20)->name(), "N");
    // Not of kind 2: the members are fetched again and the plain update posted.
    EXPECT_EQ(recorder.last(kNotificationGroupUpdate)->payload, Value::dict({ { "groupId", "20" } }));
    auto members = cache->getDeviceListWithGroupId(20);
    // The fake cloud returned dev1 checked and sub1 unchecked, so one member remains.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->devId(), "dev1");
}

TEST_F(DispatchTest, AMeshGroupTakesTheProductItsFirstMemberGaveIt)
{
    NotificationRecorder recorder({ kNotificationGroupUpdate });
    // The pointer is kept through the test. The later checks read the same object, so they also
    // show that updates change the cached group in place and do not replace it.
    auto group = cache->getGroupInfoWithGroupId(21);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->productId(), "") << "a mesh group is made without members or product";
    dispatch(37, "m/ug/1", Value::dict({ { "id", 21 }, { "name", "M" }, { "productId", "gp" } }), "update");
    EXPECT_EQ(group->productId(), "gp");
    // The whole call list is compared, so a member fetch as well as a second product fetch would
    // fail here.
    EXPECT_EQ(cloud->calls, std::vector<std::string> { "product:gp" }) << "its product's points, not the members again";
    ASSERT_EQ(recorder.count(kNotificationGroupUpdate), 1u) << "announced once the product is known";
    // panelChanged is sent because the product went from empty to "gp"; a listener can tell this
    // from a mere change of name.
    EXPECT_EQ(recorder.last(kNotificationGroupUpdate)->payload,
        Value::dict({ { "groupId", "21" }, { "panelChanged", true } }));

    // The same product again, or none, changes nothing of it.
    dispatch(37, "m/ug/1", Value::dict({ { "id", 21 }, { "name", "M2" }, { "productId", "gp" } }), "update");
    // This message has no productId at all. A missing key must leave the known product alone and
    // not reset it to empty.
    dispatch(37, "m/ug/1", Value::dict({ { "id", 21 }, { "name", "M3" } }), "update");
    EXPECT_EQ(group->productId(), "gp");
    EXPECT_EQ(group->name(), "M3");
    EXPECT_EQ(cloud->calls.size(), 1u);
    // Each of the three updates is announced, but the last payload has no panelChanged, since the
    // product stayed the same.
    EXPECT_EQ(recorder.count(kNotificationGroupUpdate), 3u);
    EXPECT_EQ(recorder.last(kNotificationGroupUpdate)->payload, Value::dict({ { "groupId", "21" } }));
}

TEST_F(DispatchTest, AReportReachesOnlyTheDeviceItNames)
{
    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate, kNotificationMQTTMessage });
    // Data point 1 is in the schema of the test devices and 9 is not, so one report shows both the
    // merge and the filtering.
    Value report = Value::dict({ { "dps", Value::dict({ { "1", true }, { "9", 5 } }) } });
    dispatch(4, "smart/mb/in/dev2", report, "", "dev2", 1);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev2")->dps(), Value::dict({ { "1", true } })) << "9 is not in the schema";
    // dev1 still has its starting value, so the report was not spread to a neighbour with the same
    // schema.
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->dps(), Value::dict({ { "1", false } }));
    ASSERT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 1u);
    // The payload carries the filtered points, not the raw report: 9 is missing here too.
    EXPECT_EQ(recorder.last(kNotificationDeviceDpsUpdate)->payload,
        Value::dict({ { "gwId", "dev2" }, { "devId", "dev2" }, { "dps", Value::dict({ { "1", true } }) } }));

    // dev2's topic, dev2's key, but naming dev1: dropped whole.
    dispatch(4, "smart/mb/in/dev2", Value::dict({ { "dps", Value::dict({ { "1", false } }) } }), "", "dev1", 2);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->dps(), Value::dict({ { "1", false } }));
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev2")->dps(), Value::dict({ { "1", true } }));
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 1u);
    // The count stays at the one fallback of the first report. A message whose topic and device
    // disagree does not even get the fallback, unlike a replay.
    EXPECT_EQ(recorder.count(kNotificationMQTTMessage), 1u);
}

TEST_F(DispatchTest, ReportChecksByVersionAndCounter)
{
    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate, kNotificationMQTTMessage });
    auto on = Value::dict({ { "dps", Value::dict({ { "1", true } }) } });
    auto off = Value::dict({ { "dps", Value::dict({ { "1", false } }) } });
    // 2.2: a repeated s is a replay.
    dispatch(4, "smart/mb/in/dev1", on, "", "dev1", 5);
    // Same counter, opposite value. If this report got through, the lamp state would turn false,
    // so the true below proves that it was dropped.
    dispatch(4, "smart/mb/in/dev1", off, "", "dev1", 5);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->dps()["1"], Value(true));
    // 2.1: the duplicate filter.
    dispatch(4, "smart/mb/in/old", on, "", "old", 7);
    dispatch(4, "smart/mb/in/old", off, "", "old", 7);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("old")->dps()["1"], Value(true));
    // Four reports were sent and two were merged, one for each device.
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 2u);
    EXPECT_EQ(recorder.count(kNotificationMQTTMessage), 4u) << "the fallback whether merged or dropped";

    // No counter: the same content twice is one report.
    dispatch(4, "smart/mb/in/dev2", on, "", "dev2", -1);
    dispatch(4, "smart/mb/in/dev2", on, "", "dev2", -1);
    // The count goes from 2 to 3 for two identical reports. Without a counter, repeated content is
    // the only sign of a duplicate.
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 3u);
    dispatch(4, "smart/mb/in/dev2", off, "", "dev2", -1);
    // Different content passes, taking the count to 4 and leaving dev2 at false for the next step.
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 4u);

    // No counter, and the gateway has a LAN link: the LAN road has it.
    service->setTcpProbe([](const std::string& devId) { return devId == "dev2"; });
    dispatch(4, "smart/mb/in/dev2", on, "", "dev2", -1);
    // Still false from the step before, although the report said true.
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev2")->dps()["1"], Value(false));
    // Four fallbacks from the counted reports and four from the ones without a counter, the
    // suppressed ones included: 4 + 4 = 8.
    EXPECT_EQ(recorder.count(kNotificationMQTTMessage), 8u);
}

TEST_F(DispatchTest, ARefreshNeverTakesAKeyFromAnotherDevice)
{
    // The cloud's answer for dev1 lacks its key: dev1 keeps its own.
    Value noKey = devicekit::deviceJSON("dev1");
    noKey.remove("localKey");
    // The new name shows that the answer was really merged. Without it, an ignored refresh would
    // also leave the key unchanged and the test would pass for the wrong reason.
    noKey.set("name", "Renamed");
    // A new device without a key gets none, whatever its neighbours hold.
    Value fresh = devicekit::deviceJSON("fresh");
    fresh.remove("localKey");
    // An answer naming another device than the one asked for is ignored.
    cloud->devices = { { "dev1", noKey }, { "fresh", fresh }, { "liar", devicekit::deviceJSON("dev2", 2.2, "stolen") } };
    // A key different from the helper's default, so dev1's own key cannot be confused with one
    // copied from a neighbour.
    cache->getDeviceInfoWithDevId("dev1")->setLocalKey("dev1-own-key");
    // Protocol 0 with type "add" makes the dispatcher fetch the named device from the cloud, and
    // that is the refresh under test.
    dispatch(0, "m/ug/1", Value::dict(), "add", "dev1");
    dispatch(0, "m/ug/1", Value::dict(), "add", "fresh");
    dispatch(0, "m/ug/1", Value::dict(), "add", "liar");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->name(), "Renamed");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->localKey(), "dev1-own-key");
    // An empty key is the right result here: the device is cached, but no key is made up or
    // borrowed for it.
    EXPECT_EQ(cache->getDeviceInfoWithDevId("fresh")->localKey(), "");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev2")->localKey(), "0123456789abcdef");
    // Nothing is cached under the requested id either, so the mismatched answer is dropped as a
    // whole.
    EXPECT_EQ(cache->getDeviceInfoWithDevId("liar"), nullptr);
}

// A session-invalid message signs the user out only on the account's own
// topic: a device, a home, a group or another account cannot.
TEST_F(DispatchTest, OnlyTheAccountsOwnTopicEndsItsSession)
{
    // signedIn is the state before the message and signedOut whether the message should end it.
    // The row that starts signed out has both false, since there is no session to end.
    struct Case {
        const char* name;
        std::string topic;
        std::string type;
        const char* invalid;
        bool signedIn;
        bool signedOut;
        std::vector<std::string> posted;
    };
    // Made from the partner identity and the uid of the record below: brandx, then mb, then
    // uid-ann. Both outer parts must match, as the rows with another account and another brand
    // show.
    const std::string own = "brandx/mb/uid-ann";
    // A foreign topic posts nothing at all. On the own topic, a type other than "update" still
    // posts the fallback but leaves the session alone.
    const Case cases[] = {
        { "own topic, all sessions", own, "update", "sessionInvalidAll", true, true,
            { JarvoSmartUserNotificationUserSessionInvalid, kNotificationMQTTMessage } },
        { "own topic, other sessions", own, "update", "sessionInvalidOther", true, true,
            { JarvoSmartUserNotificationUserSessionInvalid, kNotificationMQTTMessage } },
        { "own topic, not an update", own, "add", "sessionInvalidAll", true, false, { kNotificationMQTTMessage } },
        { "a device's topic", "smart/mb/in/dev1", "update", "sessionInvalidAll", true, false, {} },
        { "a home's topic", "m/ug/1", "update", "sessionInvalidAll", true, false, {} },
        { "a group's topic", "m/dg/20", "update", "sessionInvalidAll", true, false, {} },
        { "another account's topic", "brandx/mb/uid-bob", "update", "sessionInvalidAll", true, false, {} },
        { "another brand's topic", "smart/mb/uid-ann", "update", "sessionInvalidAll", true, false, {} },
        { "signed out already", own, "update", "sessionInvalidAll", false, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts signed out, because the row before may have left its user signed in.
        JarvoUser::clearUserInfo();
        if (c.signedIn)
            JarvoUser::resetWithUserInfo(
                Value::dict({ { "sid", "sid-ann" }, { "uid", "uid-ann" }, { "partnerIdentity", "brandx" } }), 6);
        // Notifications from the sign-out and sign-in just done are delivered before the recorder
        // exists, so they cannot be counted as results of the message.
        NSRunLoop::runUntilIdle();
        NotificationRecorder recorder({ JarvoSmartUserNotificationUserSessionInvalid, kNotificationMQTTMessage });
        // For the device topic the message also names dev1. The row then fails on the topic's kind
        // and not because topic and device disagree.
        dispatch(66, c.topic, Value::dict({ { "type", c.invalid } }), c.type, c.topic == "smart/mb/in/dev1" ? "dev1" : "");
        std::vector<std::string> posted;
        for (const auto& e : recorder.events)
            posted.push_back(e.name);
        std::sort(posted.begin(), posted.end());
        std::vector<std::string> expected = c.posted;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(posted, expected);
        // The session itself is checked as well as the notification: a refused message must leave
        // the user signed in.
        EXPECT_EQ(JarvoUser::isLogin(), c.signedIn && !c.signedOut);
    }
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
}

TEST_F(DispatchTest, LogoutClearsEveryTableOfTheAccount)
{
    // Each table gets at least one entry first. A table that was empty from the start would pass
    // the checks after logout without having been cleared.
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId("ble1", true);
    JVMeshOnlineStatus::sharedInstance()->updateMeshOnlineStatusWithNodeIdArr({ "0a" }, "gw1", true);
    // dev1 and old have different versions, so these two reports fill two different tables: the
    // replay counters and the command filter.
    dispatch(4, "smart/mb/in/dev1", Value::dict({ { "dps", Value::dict({ { "1", true } }) } }), "", "dev1", 5);
    dispatch(4, "smart/mb/in/old", Value::dict({ { "dps", Value::dict({ { "1", true } }) } }), "", "old", 5);
    // The archive is written under a signed-in session, since it is stored by account and has to
    // belong to the one that logs out.
    JVSessionTag session = devicekit::signInSession("dispatch-uid");
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeList(session, Value::array({ Value::dict({ { "gid", 1 } }) })));
    EXPECT_GT(JVAntiReplayService::sharedInstance()->trackedDeviceCount(), 0u);
    EXPECT_GT(JVCommandFilterService::sharedInstance()->trackedDeviceCount(), 0u);

    // Called while the user is still signed in; the session ends at the close of the test. The
    // archive can therefore be found by its account and removed.
    cache->logoutAction();
    EXPECT_TRUE(cache->getAllDeviceList().empty());
    EXPECT_TRUE(cache->getHomeList().empty());
    EXPECT_TRUE(cache->getAllMeshList().empty());
    EXPECT_EQ(JVBLEOnlineStatus::sharedInstance()->count(), 0u);
    EXPECT_EQ(JVMeshOnlineStatus::sharedInstance()->count(), 0u);
    EXPECT_EQ(JVAntiReplayService::sharedInstance()->trackedDeviceCount(), 0u);
    EXPECT_EQ(JVCommandFilterService::sharedInstance()->trackedDeviceCount(), 0u);
    // Read by the account noted before the logout. No value at all is expected, which is different
    // from an archived empty list.
    EXPECT_FALSE(JVHomeCacheArchive::readHomeList(session.account()).has_value());
    devicekit::signOutSession();
}

TEST_F(DispatchTest, OnlineTables)
{
    NotificationRecorder recorder({ kNotificationGatewayInfoUpdate });
    auto ble = JVBLEOnlineStatus::sharedInstance();
    ble->updateBLEOnlineStatusWithDevId("dev1", true);
    // The second call repeats the state on purpose; the count of 1 below covers both calls.
    ble->updateBLEOnlineStatusWithDevId("dev1", true);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder.count(kNotificationGatewayInfoUpdate), 1u) << "an unchanged state posts nothing";
    EXPECT_TRUE(ble->isOnline("dev1"));
    // An id without an entry reads as offline.
    EXPECT_FALSE(ble->isOnline("never"));
    // A virtual device never heard over Bluetooth still counts as reachable.
    auto stand = devicekit::device("virtual1");
    // Type "v" marks the virtual device. Setting it back further down turns the answer to false,
    // so the type is looked up at each question and not remembered in the table.
    stand->setGwType("v");
    cache->addDeviceModel(stand, 1);
    EXPECT_TRUE(ble->isOnline("virtual1"));
    stand->setGwType("");
    EXPECT_FALSE(ble->isOnline("virtual1"));
    // Reachable through the cloud, whatever the Bluetooth table says.
    auto dev1 = cache->getDeviceInfoWithDevId("dev1");
    dev1->setIsOnline(true);
    // This question is about the cloud state, so it follows the cached device's online flag even
    // though the Bluetooth table lists dev1 as online throughout.
    EXPECT_TRUE(ble->isBLECloudOnline("dev1"));
    dev1->setIsOnline(false);
    EXPECT_FALSE(ble->isBLECloudOnline("dev1")) << "online over Bluetooth only";
    EXPECT_FALSE(ble->isBLECloudOnline("never"));

    auto mesh = JVMeshOnlineStatus::sharedInstance();
    // Node ids are asked for in decimal and stored as two hexadecimal digits: 10 becomes "0a".
    EXPECT_EQ(JVMeshOnlineStatus::keyForNodeId("10"), "0a");
    // The gateway goes offline before the node is reported, so the node's entry exists but has no
    // reachable way in.
    cache->getDeviceInfoWithDevId("gw1")->setIsOnline(false);
    mesh->updateMeshOnlineStatusWithNodeIdArr({ "0a" }, "gw1", true);
    // A second gateway reports the same node as offline. The node is already listed under gw1, so
    // this neither adds an entry nor changes the first.
    mesh->updateMeshOnlineStatusWithNodeIdArr({ "0a" }, "dev1", false);
    EXPECT_FALSE(mesh->isOnline("10")) << "online only at an offline gateway";
    EXPECT_EQ(mesh->entriesForKey("0a").size(), 1u) << "a second gateway is not added to a listed node";
    cache->getDeviceInfoWithDevId("gw1")->setIsOnline(true);
    // Nothing was written to the table since the last check. The gateway's state alone changed the
    // answer, which shows it is read at the time of the question.
    EXPECT_TRUE(mesh->isOnline("10"));
}

TEST_F(DispatchTest, ASubscribeAllNeedsASignedInUserAndNamesEverythingCached)
{
    MqttFakeSessions sessions;
    auto channel = JarvoSmartMQTTChannel::create();
    // The resolver has no address for any name, and the fake sessions open no socket, so the test
    // depends on no network.
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
        [](const std::string&) {}, [](const std::string&) {} });
    channel->setSessionFactory(sessions.factory());
    jvSetDeviceKitChannel(channel);
    JarvoSmartMQTTConfigModel config;
    config.setClientId("iOS_topics");
    config.setMbHost("broker.test");
    config.setPort(1883);
    channel->startConnectToHostWithMqttConfig(config);
    // The channel creates its session asynchronously. last() may be used only after one exists.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return sessions.count() == 1; }));
    // The fake does not connect by itself; this event reports a successful connection, and only
    // then does the channel count as connected.
    sessions.last()->emit(0, std::nullopt);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return channel->isConnected(); }));

    // First run without a user. A silent result is hard to wait for, so the marker subscription
    // below gives the test a point at which it can look.
    cache->subscribeAllTopic();
    // The channel takes subscriptions in order: once this one is answered,
    // any made before it would be in.
    std::optional<bool> marker;
    // The block writes to a local by reference, which works because the test waits here for the
    // answer before going on.
    channel->subscribeToTopic("m/ug/999999", Value::dict(), [&] { marker = true; }, [&](const NSError&) { marker = false; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return marker.has_value(); }));
    EXPECT_EQ(sessions.last()->subscribed(), std::vector<std::string> { "m/ug/999999" }) << "signed out: nothing";

    JarvoUser::resetWithUserInfo(Value::dict({ { "uid", "topics-uid" }, { "sid", "sid-topics" } }), 0);
    cache->subscribeAllTopic();
    // Written in sorted order to match the sorted topics below: two groups, one home, five devices
    // and the mesh, nine in all.
    const std::vector<std::string> expected = { "m/dg/20", "m/dg/21", "m/ug/1", "smart/mb/in/dev1", "smart/mb/in/dev2",
        "smart/mb/in/gw1", "smart/mb/in/mesh1", "smart/mb/in/old", "smart/mb/in/sub1" };
    // The extra two are the earlier marker and the user's own topic, so the wait is for 9 + 2 = 11
    // topics.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return sessions.last()->subscribed().size() >= expected.size() + 2; }));
    // The wait ends as soon as enough topics are there. Running the loop once more lets surplus
    // ones arrive, so a duplicate would show in the comparison.
    NSRunLoop::runUntilIdle();
    std::vector<std::string> topics, user;
    // The user's topic begins with a brand part that this test does not set, so it is recognised
    // by its ending and counted apart.
    for (const auto& topic : sessions.last()->subscribed())
        if (topic != "m/ug/999999")
            (topic.ends_with("/mb/topics-uid") ? user : topics).push_back(topic);
    std::sort(topics.begin(), topics.end());
    EXPECT_EQ(topics, expected) << "every home, group, device and mesh once";
    EXPECT_EQ(user.size(), 1u) << "and the user's own topic";

    // The channel is closed and taken out of the kit here, as the fixture's TearDown does not do
    // it.
    channel->close();
    jvSetDeviceKitChannel(nullptr);
    devicekit::signOutSession();
}

TEST_F(DispatchTest, TheClientIdNamesThePhoneAndDigestsTheSession)
{
    // An empty phone id would let the comparison below pass with the phone part missing, so it is
    // ruled out first.
    const std::string phone = JarvoSmartSDK::sharedInstance()->uuid().value_or("");
    ASSERT_FALSE(phone.empty());
    // MD5 of the session id followed by the broker's salt.
    struct Case {
        const char* sid;
        const char* digest;
    };
    // The digests are written out and not computed, so a change in how the digest is made cannot
    // also change the expectation.
    const Case cases[] = {
        { "sid-a", "815961005674ee806f91afeaf3a8a5ea" },
        { "sid-b", "9c78fb4155d02d83de74fa375260812a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid);
        // A new channel for each row, so the options noted belong to this session id and not to a
        // connection left from the previous row.
        auto channel = JarvoSmartMQTTChannel::create();
        std::vector<JVMQTTClientSession::Options> opened;
        channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
            [](const std::string&) {}, [](const std::string&) {} });
        channel->setSessionFactory([&](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            // Copied before the move on the next line, which leaves the original options without
            // dependable content.
            opened.push_back(options);
            return std::make_shared<MqttFakeSession>(std::move(options), std::move(queue));
        });
        jvSetDeviceKitChannel(channel);
        // The session id comes from the user record, so the record has to be in place before
        // loginAction() builds the client id.
        JarvoUser::resetWithUserInfo(Value::dict({ { "uid", "client-uid" }, { "sid", c.sid } }), 0);
        service->loginAction();
        // It is enough that a session was opened. The client id is fixed by then, and the fake
        // never has to report a connection.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !opened.empty(); }));
        // The phone part is equal in both rows and the digest differs, so two logins on one phone
        // get different client ids.
        EXPECT_EQ(opened.front().clientId, "iOS_" + phone + "_" + c.digest);
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::signOutSession();
    }
}

TEST_F(DispatchTest, TheSessionConnectsToTheBrokerItsRecordNames)
{
    // domain goes into the login record as it stands, and host is the name that the session should
    // then be opened with.
    struct Case {
        const char* name;
        Value domain;
        const char* host;
    };
    // With both names present the TLS name wins. The plain name is taken when it is the only one.
    const Case cases[] = {
        { "TLS broker", Value::dict({ { "mobileMqttsUrl", "mqtts.other.test" }, { "mobileMqttUrl", "mqtt.other.test" } }),
            "mqtts.other.test" },
        { "plain name only", Value::dict({ { "mobileMqttUrl", "mqtt.other.test" } }), "mqtt.other.test" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto channel = JarvoSmartMQTTChannel::create();
        std::vector<JVMQTTClientSession::Options> opened;
        channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
            [](const std::string&) {}, [](const std::string&) {} });
        channel->setSessionFactory([&](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            opened.push_back(options);
            return std::make_shared<MqttFakeSession>(std::move(options), std::move(queue));
        });
        jvSetDeviceKitChannel(channel);
        JarvoUser::resetWithUserInfo(
            Value::dict({ { "uid", "broker-uid" }, { "sid", "sid-broker" }, { "domain", c.domain } }), 0);
        // The same entry point the sign-in uses; the test gives the channel no configuration
        // itself, so the host must come from the record.
        service->loginAction();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !opened.empty(); }));
        EXPECT_EQ(opened.front().host, c.host);
        // Port and TLS are compared with what the user object reports and not with constants,
        // since the record in these rows names hosts only.
        EXPECT_EQ(opened.front().port, JarvoSmartUser::sharedInstance()->port());
        EXPECT_EQ(opened.front().useTLS, JarvoSmartUser::sharedInstance()->useSSL());
        // Closed and signed out within the loop, so that the second row's record is not read
        // alongside the first row's session.
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        devicekit::signOutSession();
    }
}
