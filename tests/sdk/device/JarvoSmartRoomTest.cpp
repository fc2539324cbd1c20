// The room object against the local cloud: devices and groups put in and
// taken out, each change mirrored in the cache and announced with the room's
// ids as numbers, and a refused rename that changes nothing.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tools/cloud/CloudFault.h"

namespace {

class JarvoSmartRoomTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        CloudHomeStore homes(cloud->store());
        auto room = homes.createRoom(homeId, "Hall");
        ASSERT_TRUE(room);
        roomId = *room;
        auto group = homes.createGroup(Value::dict({ { "name", "Lights" }, { "productId", "lamp.p" },
            { "homeId", homeId }, { "devIds", Value::array({ kLamp }) }, { "type", 0 } }));
        ASSERT_TRUE(group);
        groupId = *group;
        auto home = JarvoSmartHome::homeWithHomeId(homeId);
        Answer loaded = wait([&](auto done, auto failed) {
            home->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
        });
        ASSERT_EQ(loaded.successes, 1) << (loaded.error ? loaded.error->message() : "");
        settle();
    }

    void settle()
    {
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }

    std::vector<std::string> deviceIds(JarvoSmartRoom& room)
    {
        std::vector<std::string> ids;
        for (const auto& d : room.deviceList())
            ids.push_back(d->devId());
        return ids;
    }

    std::vector<std::string> groupIds(JarvoSmartRoom& room)
    {
        std::vector<std::string> ids;
        for (const auto& g : room.groupList())
            ids.push_back(g->groupId());
        return ids;
    }

    std::int64_t roomId = 0;
    std::string groupId;
};

TEST_F(JarvoSmartRoomTest, DevicesAndGroupsGoInAndOutAndEveryChangeIsAnnounced)
{
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    ASSERT_TRUE(room);
    using Ids = std::vector<std::string>;
    using Op = std::function<void(JarvoSmartRoom&, std::function<void()>, std::function<void(const NSError&)>)>;
    struct Case {
        const char* what;
        Op op;
        const char* api;
        std::int64_t bizType;
        std::string bizId;
        Ids devices;
        Ids groups;
    };
    const Case cases[] = {
        { "a device in", [](auto& r, auto d, auto f) { r.addDeviceWithDeviceId(kPlug, d, f); },
            "jarvo.m.device.relation.save", 6, kPlug, { kPlug }, {} },
        { "a group in", [this](auto& r, auto d, auto f) { r.addGroupWithGroupId(groupId, d, f); },
            "jarvo.m.device.relation.save", 5, groupId, { kPlug }, { groupId } },
        { "the device out", [](auto& r, auto d, auto f) { r.removeDeviceWithDeviceId(kPlug, d, f); },
            "jarvo.m.device.relation.delete", 6, kPlug, {}, { groupId } },
        { "the group out", [this](auto& r, auto d, auto f) { r.removeGroupWithGroupId(groupId, d, f); },
            "jarvo.m.device.relation.delete", 5, groupId, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devicekit::NotificationRecorder seen({ kNotificationRoomRelation });
        Answer a = wait([&](auto done, auto failed) { c.op(*room, done, failed); });
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        EXPECT_EQ(a.calls(), 1);
        settle();
        auto sent = cloud->receivedCalls(c.api);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().version, "1.0");
        EXPECT_EQ(sent.back().params["parentId"], Value(roomId));
        EXPECT_EQ(sent.back().params["parentType"], Value(4));
        EXPECT_EQ(sent.back().params["bizType"], Value(c.bizType));
        EXPECT_EQ(sent.back().params["bizId"], Value(c.bizId)) << "the id text goes as it was given";
        EXPECT_EQ(deviceIds(*room), c.devices);
        EXPECT_EQ(groupIds(*room), c.groups);
        ASSERT_EQ(seen.count(kNotificationRoomRelation), 1u);
        EXPECT_EQ(seen.last(kNotificationRoomRelation)->payload,
            Value::dict({ { "roomId", roomId }, { "homeId", homeId } }))
            << "both ids as numbers";
    }
}

TEST_F(JarvoSmartRoomTest, ARenameTheCloudRefusesKeepsTheNameAndTellsNobody)
{
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    ASSERT_TRUE(room);
    devicekit::NotificationRecorder seen({ kNotificationRoomRename });
    cloud->injectFault(CloudFault::serverError("jarvo.m.room.update", "SYSTEM_ERROR", "down"));
    Answer refused = wait([&](auto done, auto failed) { room->updateRoomName("Entry", done, failed); });
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.calls(), 1);
    settle();
    EXPECT_EQ(room->roomModel()->name(), "Hall");
    EXPECT_EQ(seen.count(kNotificationRoomRename), 0u);

    cloud->clearFaults();
    Answer renamed = wait([&](auto done, auto failed) { room->updateRoomName("Entry", done, failed); });
    ASSERT_EQ(renamed.successes, 1);
    settle();
    EXPECT_EQ(room->roomModel()->name(), "Entry");
    ASSERT_EQ(seen.count(kNotificationRoomRename), 1u);
    EXPECT_EQ(seen.last(kNotificationRoomRename)->payload, Value::dict({ { "roomId", roomId }, { "homeId", homeId } }));
}

// Ids that name no device or group are dropped before the cloud hears of
// them; the room's content is still saved, as empty.
TEST_F(JarvoSmartRoomTest, SavingOnlyUnknownIdsSavesAnEmptyRoom)
{
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    ASSERT_TRUE(room);
    Answer put = wait([&](auto done, auto failed) { room->addDeviceWithDeviceId(kPlug, done, failed); });
    ASSERT_EQ(put.successes, 1);
    settle();
    ASSERT_EQ(deviceIds(*room), std::vector<std::string> { kPlug });
    devicekit::NotificationRecorder seen({ kNotificationRoomRelation });
    Answer saved = wait([&](auto done, auto failed) {
        room->saveBatchRoomRelationWithDeviceGroupList({ "ghost", "404" }, done, failed);
    });
    ASSERT_EQ(saved.successes, 1) << (saved.error ? saved.error->message() : "");
    settle();
    auto calls = cloud->receivedCalls("jarvo.m.device.relations.selected.save");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, "2.0");
    EXPECT_EQ(calls[0].params["bizs"], Value("[]"));
    EXPECT_EQ(calls[0].params["onlyParent"], Value(true));
    EXPECT_EQ(calls[0].params["parentType"], Value(4));
    EXPECT_TRUE(deviceIds(*room).empty()) << "the cloud's answer, an empty room, is what the cache takes";
    EXPECT_EQ(seen.count(kNotificationRoomRelation), 1u);
}

} // namespace
