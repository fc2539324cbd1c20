// The home manager, home and room objects against the local cloud: the
// home list, creation and order, the home's detail batch into the cache,
// changes with the cloud's refusals, invitations, rooms, and the home
// delegate's view of what the cache announces.

#include <algorithm>
#include <map>

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVRoomService.h"
#include "tools/cloud/CloudFault.h"

namespace {

// Writes each delegate call as one short text, so a test can compare both the kind and the order
// of the calls with a plain list. A call that arrives twice or too early shows up as a different
// list.
class HomeLog : public JarvoSmartHomeDelegate {
public:
    void homeDidUpdateInfo(JarvoSmartHome&) override { events.push_back("info"); }
    void homeDidUpdateSharedInfo(JarvoSmartHome&) override { events.push_back("shared"); }
    void homeDidUpdateRoomInfo(JarvoSmartHome&) override { events.push_back("rooms"); }
    void home_didAddRoom(JarvoSmartHome&, const Room& room) override { events.push_back("room+ " + room->name()); }
    void home_didRemoveRoom(JarvoSmartHome&, std::int64_t) override { events.push_back("room-"); }
    // A missing room is written as a question mark, so an update without a room fails the
    // comparison and does not crash the test.
    void home_roomRelationUpdate(JarvoSmartHome&, const Room& room) override
    {
        events.push_back("relation " + (room ? room->name() : std::string("?")));
    }
    void home_didAddDeivice(JarvoSmartHome&, const Device& d) override { events.push_back("device+ " + d->devId()); }
    void home_didRemoveDeivice(JarvoSmartHome&, const std::string& id) override { events.push_back("device- " + id); }
    void home_device_dpsUpdate(JarvoSmartHome&, const Device& d, const Value&) override { events.push_back("dps " + d->devId()); }
    void home_device_upgradeStatus(JarvoSmartHome&, const Device& d, std::int64_t s) override
    {
        events.push_back("upgrade " + d->devId() + " " + std::to_string(s));
    }
    void home_didAddGroup(JarvoSmartHome&, const Group& g) override { events.push_back("group+ " + g->name()); }
    void home_didRemoveGroup(JarvoSmartHome&, const std::string& id) override { events.push_back("group- " + id); }
    std::vector<std::string> events;
};

// The same kind of log for the home manager. A removed home is written with its id, since the call
// hands over no model to take a name from.
class ManagerLog : public JarvoSmartHomeManagerDelegate {
public:
    void homeManager_didAddHome(JarvoSmartHomeManager&, const std::shared_ptr<JarvoSmartHomeModel>& home) override
    {
        events.push_back("added " + (home ? home->name() : std::string("?")));
    }
    void homeManager_didRemoveHome(JarvoSmartHomeManager&, std::int64_t homeId) override
    {
        events.push_back("removed " + std::to_string(homeId));
    }
    std::vector<std::string> events;
};

// Two waiting helpers used throughout: one for calls whose success callback carries values, one
// for the work that follows an answer.
class JarvoSmartHomeTest : public DeviceCloudFixture {
protected:
    // Takes a success callback with arguments of whatever number and type and drops them, so calls
    // that return a record, a list or a flag can be waited for like those that return nothing.
    template<class Start> Answer waitValue(Start start)
    {
        return wait([&](auto done, auto failed) { start([done](auto&&...) { done(); }, failed); });
    }

    // An answer can arrive before the cache and the delegates have caught up, so tests call this
    // before reading either. The cache is drained first and the run loop second, so that what the
    // draining hands to the loop still runs.
    void settle()
    {
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }
};

// Creates a home, lists both, reverses them and lists again. The cache, the archive and the cloud
// are each asked for the result.
TEST_F(JarvoSmartHomeTest, TheManagerListsCreatesAndOrdersHomes)
{
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    auto log = std::make_shared<ManagerLog>();
    manager->setDelegate(log);

    std::int64_t created = 0;
    Answer add = wait([&](auto done, auto failed) {
        // The place is empty and both coordinates are 0, which stands for no place at all: the
        // request below carries neither geoName nor lat.
        manager->addHomeWithName("Cabin", "", { "Porch", "Loft" }, 0, 0, [&created, done](std::int64_t id) { created = id; done(); },
            failed);
    });
    ASSERT_EQ(add.successes, 1);
    auto calls = cloud->receivedCalls("jarvo.m.location.add");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].params.contains("geoName"));
    EXPECT_FALSE(calls[0].params.contains("lat"));
    // Porch and Loft went out with the home and now exist in the cloud as rooms, without a room
    // request from the test.
    EXPECT_EQ(CloudHomeStore(cloud->store()).roomsOf(created).size(), 2u);
    settle();
    // A home one has created needs no acceptance, so it stands at 2 from the start, while an
    // invitation waits at 1.
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(created)->dealStatus(), 2);
    EXPECT_EQ(log->events, std::vector<std::string> { "added Cabin" });

    std::vector<std::shared_ptr<JarvoSmartHomeModel>> homes;
    Answer list = wait([&](auto done, auto failed) {
        manager->getHomeListWithSuccess([&homes, done](const auto& h) { homes = h; done(); }, failed);
    });
    ASSERT_EQ(homes.size(), 2u);
    EXPECT_EQ(homes[0]->homeId(), homeId);
    EXPECT_EQ(homes[1]->name(), "Cabin");
    // The archive is written some time after the list has arrived, so the test waits up to 20
    // seconds for the file before it counts the entries.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JVHomeCacheArchive::readHomeList(devicekit::archiveAccount()).has_value(); }, 20.0));
    EXPECT_EQ(JVHomeCacheArchive::readHomeList(devicekit::archiveAccount())->count(), 2u);

    // The list held the flat first and the cabin second; passing them the other way round should
    // put the cabin first in the cache and in the next list.
    Answer sorted = wait([&](auto done, auto failed) { manager->sortHomeList({ homes[1], homes[0] }, done, failed); });
    ASSERT_EQ(sorted.successes, 1);
    settle();
    auto cached = manager->homes();
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0]->homeId(), created);
    // The same vector is filled again, so the check after it sees what the cloud lists now and not
    // the order passed to the sort.
    Answer again = wait([&](auto done, auto failed) {
        manager->getHomeListWithSuccess([&homes, done](const auto& h) { homes = h; done(); }, failed);
    });
    EXPECT_EQ(homes[0]->homeId(), created) << "the cloud keeps the order";
}

// The cached list follows the cloud's answer to a sort, not the list the caller passed in.
TEST_F(JarvoSmartHomeTest, AnOrderKeepsOnlyTheHomesTheCloudListsBack)
{
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    std::int64_t cabin = 0;
    Answer add = wait([&](auto done, auto failed) {
        manager->addHomeWithName("Cabin", "", {}, 0, 0, [&cabin, done](std::int64_t id) { cabin = id; done(); }, failed);
    });
    ASSERT_EQ(add.successes, 1);
    settle();
    ASSERT_EQ(manager->homes().size(), 2u);

    // Only the cabin, and a home of nobody's: the cloud answers with the cabin alone.
    auto stranger = JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 987654 }, { "name", "Stranger" } }));
    // The cabin comes from the cache, the stranger is made up on the spot. The flat is left out on
    // purpose, to see what becomes of a home that is not mentioned.
    Answer sorted = wait([&](auto done, auto failed) {
        manager->sortHomeList({ JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(cabin), stranger }, done, failed);
    });
    ASSERT_EQ(sorted.successes, 1) << (sorted.error ? sorted.error->description() : "");
    auto calls = cloud->receivedCalls("jarvo.m.location.sort");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params["gids"], Value::array({ cabin, 987654 })) << "the ids in the given order";
    settle();
    auto cached = manager->homes();
    // The cache held the flat and the cabin. The answer names the cabin alone, so the flat leaves
    // the list, and the stranger does not enter it.
    ASSERT_EQ(cached.size(), 1u) << "a home the answer does not list leaves the cached list";
    EXPECT_EQ(cached[0]->homeId(), cabin);
    // The remaining home gets the place from the answer, 0.
    EXPECT_EQ(cached[0]->displayOrder(), 0);
}

// A home with one room, one group and two devices is prepared in the cloud, then loaded with a
// single detail call. The checks go through the cached home, its devices, its room, its group and
// finally the archive.
TEST_F(JarvoSmartHomeTest, TheDetailBatchFillsTheCache)
{
    CloudHomeStore homes(cloud->store());
    auto roomId = homes.createRoom(homeId, "Kitchen");
    ASSERT_TRUE(roomId);
    Value room = *homes.room(*roomId);
    // The plug goes into the room and the lamp into the group, so the two relations can be told
    // apart afterwards.
    room.set("devIds", Value::array({ kPlug }));
    ASSERT_TRUE(homes.putRoom(room));
    auto groupId = homes.createGroup(Value::dict({ { "name", "Lights" }, { "productId", "lamp.p" }, { "homeId", homeId },
        { "devIds", Value::array({ kLamp }) }, { "type", 0 } }));
    ASSERT_TRUE(groupId);
    // The kit is reset and the record of calls emptied, so that the objects found later come from
    // this load and the counts belong to it.
    devicekit::resetKit();
    cloud->clearReceived();

    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    // The home object can be made for an id the cache does not know. Until the load it has no
    // model and an empty device list.
    EXPECT_FALSE(home->homeModel());
    EXPECT_TRUE(home->deviceList().empty());
    std::shared_ptr<JarvoSmartHomeModel> record;
    Answer a = wait([&](auto done, auto failed) {
        home->getHomeDetailWithSuccess([&record, done](const auto& r) { record = r; done(); }, failed);
    });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name(), "Flat");
    // The parts of the load travel in one batch. The cloud also counts them under their own names,
    // which is what the next check relies on.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.api.batch.invoke"), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.my.rule.device.list"), 0u) << "only a custom member asks for rule devices";
    EXPECT_EQ(home->deviceList().size(), 2u);
    for (const auto& device : home->deviceList())
        EXPECT_FALSE(device->schemaArray().empty()) << device->devId();
    ASSERT_EQ(home->roomList().size(), 1u);
    // The room object is built only after the load, since an id the cache does not hold gives no
    // room.
    auto kitchen = JarvoSmartRoom::roomWithRoomId(*roomId, homeId);
    ASSERT_TRUE(kitchen);
    ASSERT_EQ(kitchen->deviceList().size(), 1u);
    EXPECT_EQ(kitchen->deviceList()[0]->devId(), kPlug);
    ASSERT_EQ(home->groupList().size(), 1u);
    // The cloud gives the group's id as text, while the cache asks for a number. The one device is
    // the lamp.
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(std::stoll(*groupId)).size(), 1u);
    auto archived = JVHomeCacheArchive::readHomeDetail(devicekit::archiveAccount());
    // The archive follows the answer with some delay, hence the wait; the home is then found under
    // its id written as text.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return JVHomeCacheArchive::readHomeDetail(devicekit::archiveAccount()).has_value(); }, 20.0));
    EXPECT_TRUE(JVHomeCacheArchive::readHomeDetail(devicekit::archiveAccount())->contains(std::to_string(homeId)));
}

// A load may work with a service of its own, but it must not push out the one the caller has set,
// which the caller may still be using.
TEST_F(JarvoSmartHomeTest, ADetailLoadKeepsTheHomeServiceTheCallerSet)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto chosen = std::make_shared<JVHomeService>();
    home->setHomeService(chosen);
    cloud->clearReceived();
    // Two loads, because a service replaced at the end of the first would be noticed only before
    // or during the second.
    for (int load = 0; load < 2; ++load) {
        // The success callback carries the home's record, which is of no interest here.
        Answer a = waitValue([&](auto done, auto failed) { home->getHomeDetailWithSuccess(done, failed); });
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        EXPECT_EQ(home->homeService(), chosen) << "load " << load;
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.m.api.batch.invoke"), 2u);

    // Without a service of the caller's, each load has a fresh one.
    home->setHomeService(nullptr);
    // Holding the old service keeps it alive. Without that, a new one could be given the same
    // address and the comparison below would mean nothing.
    auto before = home->homeService();
    Answer a = waitValue([&](auto done, auto failed) { home->getHomeDetailWithSuccess(done, failed); });
    ASSERT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    EXPECT_NE(home->homeService(), before);
    EXPECT_NE(home->homeService(), chosen);
}

// A room service the caller set carries the room adds (so the caller can
// watch or cancel them); without one, the home makes its own.
TEST_F(JarvoSmartHomeTest, ARoomAddGoesThroughTheRoomServiceTheCallerSet)
{
    // The request is held in the cloud, so the test can look at the chosen service while the call
    // is still running, and only then let the answer through.
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto chosen = std::make_shared<JVRoomService>();
    home->setRoomService(chosen);
    EXPECT_EQ(home->roomService(), chosen);
    // A held request stays unanswered until it is released. Without the hold the call could be
    // over before its service is looked at.
    cloud->injectFault(CloudFault::make("jarvo.m.room.add", CloudFault::Kind::Hold));
    // The usual waiting helper would block here, as no answer comes before the release further
    // down. The callbacks therefore write to a shared record that stays valid however late they
    // run.
    auto answer = std::make_shared<Answer>();
    home->addHomeRoomWithName("Den", [answer] { answer->successes++; }, [answer](const NSError& e) {
        answer->failures++;
        answer->error = e;
    });
    // Waits until the request has reached the cloud, so the count on the next line is taken while
    // the call is under way.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    EXPECT_EQ(chosen->runningCallCount(), 1u) << "the add is the chosen service's call";
    cloud->releaseHeld();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answer->calls() > 0; }, 20.0));
    ASSERT_EQ(answer->successes, 1) << (answer->error ? answer->error->message() : "");
    settle();
    ASSERT_EQ(home->roomList().size(), 1u);
    EXPECT_EQ(home->roomList()[0]->name(), "Den");

    // Clearing the service makes the home create one when asked, and a second question has to
    // return the same object.
    home->setRoomService(nullptr);
    auto own = home->roomService();
    ASSERT_TRUE(own);
    EXPECT_NE(own, chosen);
    EXPECT_EQ(home->roomService(), own) << "made once, then kept";
}

// The role that decides is the one in the cache before the load. The signed-in account stays the
// same through all five cases, and only the cached role changes.
TEST_F(JarvoSmartHomeTest, OnlyACustomMembersLoadAsksForRuleDevices)
{
    struct Case {
        const char* what;
        std::optional<std::int64_t> cachedRole; // none: the home is not cached
        std::size_t ruleCalls;
    };
    const Case cases[] = {
        { "custom member", -1, 1 },
        { "member", 0, 0 },
        { "admin", 1, 0 },
        { "owner", 2, 0 },
        { "not cached", std::nullopt, 0 },
    };
    // The kit is reset for each case, so the role of the case before cannot remain in the cache.
    // For the last case nothing is put in, which counts as not being a custom member.
    for (const Case& c : cases) {
        devicekit::resetKit();
        if (c.cachedRole)
            JVHomeCacheService::sharedInstance()->updateHomesList({ JarvoSmartHomeModel::fromJSON(
                Value::dict({ { "gid", homeId }, { "name", "Flat" }, { "role", *c.cachedRole } })) });
        // The home has to be in the cache before the load begins, because the load reads the role
        // from there.
        JVHomeCacheService::sharedInstance()->drain();
        cloud->clearReceived();
        auto home = JarvoSmartHome::homeWithHomeId(homeId);
        Answer a = waitValue([&](auto done, auto failed) { home->getHomeDetailWithSuccess(done, failed); });
        ASSERT_EQ(a.successes, 1) << c.what << ": " << (a.error ? a.error->message() : "");
        auto batches = cloud->receivedCalls("jarvo.m.api.batch.invoke");
        ASSERT_EQ(batches.size(), 1u) << c.what;
        // For role -1 the batch holds one rule device request, for 0, 1, 2 and an uncached home
        // none. The requests for the home's devices and the shared ones go out in each case.
        EXPECT_EQ(cloud->receivedCount("jarvo.m.my.rule.device.list"), c.ruleCalls) << c.what;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.my.group.device.list"), 1u) << c.what;
        EXPECT_EQ(cloud->receivedCount("jarvo.m.my.shared.device.list"), 1u) << c.what;
        // Whether rule devices are asked for makes no difference to the home's own two devices.
        EXPECT_EQ(home->deviceList().size(), 2u) << c.what;
    }
}

// Each of the faults fails the load once. Only a batch that fails as a whole also posts the
// notification for the gateway list.
TEST_F(JarvoSmartHomeTest, AFailedBatchTellsTheGatewayListItFailed)
{
    struct Case {
        const char* what;
        CloudFault fault;
        bool posted;
    };
    // In the third case the batch itself is answered and a single result inside it is an error.
    // The caller still gets a failure, but nothing is posted.
    const Case cases[] = {
        { "the connection drops", CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::DropConnection), true },
        { "the cloud refuses the batch", CloudFault::serverError("jarvo.m.api.batch.invoke", "SYSTEM_ERROR", "down"), true },
        { "one result inside fails", CloudFault::serverError("jarvo.m.my.group.device.sort.list", "SYSTEM_ERROR", "no"),
            false },
    };
    for (const Case& c : cases) {
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        // The recorder is made before the load, so it cannot miss the post, and anew for each
        // case, so its count starts at 0.
        devicekit::NotificationRecorder failedPosts({ kNotificationGatewayListRefreshedFailed });
        auto home = JarvoSmartHome::homeWithHomeId(homeId);
        Answer a = waitValue([&](auto done, auto failed) { home->getHomeDetailWithSuccess(done, failed); });
        EXPECT_EQ(a.failures, 1) << c.what;
        EXPECT_EQ(a.calls(), 1) << c.what;
        // The notification may come after the caller's answer; the loop is run until idle before
        // counting, which also gives an unwanted post the chance to appear.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(failedPosts.count(kNotificationGatewayListRefreshedFailed), c.posted ? 1u : 0u) << c.what;
    }
    cloud->clearFaults();
}

// The home exists in the cloud, but belongs to someone else and the signed-in account is no member
// of it. The answer is the same as for a home that does not exist.
TEST_F(JarvoSmartHomeTest, TheDetailOfAHomeThatIsNotOursFails)
{
    CloudHome other;
    other.ownerUid = "stranger";
    std::int64_t theirs = *cloud->store().createHome(other);
    auto home = JarvoSmartHome::homeWithHomeId(theirs);
    Answer a = waitValue([&](auto done, auto failed) { home->getHomeDetailWithSuccess(done, failed); });
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.calls(), 1);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(a.error->code(), JVSDKErrorNotExists);
}

// The same kinds of change are tried as an ordinary member, where nothing may happen in the cloud
// or at the delegate, and then as the owner, where the events are compared.
TEST_F(JarvoSmartHomeTest, ChangesNeedTheOwnerOrAnAdmin)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto log = std::make_shared<HomeLog>();
    // The same delegate is set twice in a row. It must still hear each event once, which the list
    // at the end of the test would show.
    home->setDelegate(log);
    home->setDelegate(log);
    // Sorting needs a room with an id, so the hall is made in the cloud and put into the cache by
    // hand, without asking through the home object.
    auto hall = std::make_shared<JarvoSmartRoomModel>();
    hall->setRoomId(*CloudHomeStore(cloud->store()).createRoom(homeId, "Hall"));
    JVHomeCacheService::sharedInstance()->updateRoomModel(hall, homeId);
    settle();

    signInAs(member, "member-uid");
    struct Case {
        const char* name;
        std::function<void(JarvoSmartHome::SuccessBlock, JarvoSmartHome::FailureBlock)> start;
    };
    // Each entry starts one change through the same home object. The first three would alter the
    // home itself or its rooms, the last only their order, and the cloud's refusal is the same.
    const Case refused[] = {
        { "rename", [&](auto done, auto failed) { home->updateHomeInfoWithName("Mine", "", 0, 0, done, failed); } },
        { "add a room", [&](auto done, auto failed) { home->addHomeRoomWithName("Den", done, failed); } },
        { "dismiss", [&](auto done, auto failed) { home->dismissHomeWithSuccess(done, failed); } },
        { "sort the rooms", [&](auto done, auto failed) { home->sortRoomList({ hall }, done, failed); } },
    };
    for (const auto& c : refused) {
        // The case's function takes the two callbacks itself, so it can be handed to the waiting
        // helper as it is.
        Answer a = wait(c.start);
        ASSERT_TRUE(a.error) << c.name;
        EXPECT_EQ(a.error->stringCode(), "PERMISSION_DENIED") << c.name;
        EXPECT_EQ(a.calls(), 1) << c.name;
    }
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(cloud->store().home(homeId)->name, "Flat");

    signInAs(owner, "owner-uid");
    // A coordinate of 0 is a real place as long as the other one is not 0, so this pair has to be
    // sent. Only 0 and 0 together count as no place.
    Answer renamed = wait([&](auto done, auto failed) { home->updateHomeInfoWithName("Flat 2", "Oslo", 0, 10.75, done, failed); });
    EXPECT_EQ(renamed.successes, 1);
    EXPECT_EQ(cloud->store().home(homeId)->name, "Flat 2");
    EXPECT_DOUBLE_EQ(cloud->store().home(homeId)->lon, 10.75) << "latitude 0 with a longitude sends both";
    // The cloud's store has the new name at once; the cached model is read only after the cache
    // has settled.
    settle();
    EXPECT_EQ(home->homeModel()->name(), "Flat 2");
    EXPECT_DOUBLE_EQ(home->homeModel()->longitude(), 10.75);
    Answer room = wait([&](auto done, auto failed) { home->addHomeRoomWithName("Den", done, failed); });
    EXPECT_EQ(room.successes, 1);
    // The rename gives info, the new room gives rooms and then its own entry. The four refused
    // changes have left no trace in the list.
    EXPECT_EQ(log->events, (std::vector<std::string> { "info", "rooms", "room+ Den" }));
}

// The long form of the update also takes room names. The flag decides whether they join the rooms
// the home has or take their place.
TEST_F(JarvoSmartHomeTest, TheLongUpdateAddsRoomsOrReplacesThem)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto log = std::make_shared<HomeLog>();
    home->setDelegate(log);
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.createRoom(homeId, "Kitchen"));
    // Read from the cloud's store and sorted, so the comparison does not depend on the order in
    // which the rooms are kept.
    auto roomNames = [&] {
        std::vector<std::string> names;
        for (const auto& room : homes.roomsOf(homeId))
            names.push_back(room["name"].stringValue());
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Case {
        bool overWrite;
        const char* options;
        std::vector<std::string> roomsAfter;
    };
    // Both cases start with the kitchen alone and pass Den. Without overwriting the home ends with
    // both, with overwriting the kitchen is gone.
    const Case cases[] = {
        { false, "{\"overWriteRoom\":false}", { "Den", "Kitchen" } },
        { true, "{\"overWriteRoom\":true}", { "Den" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // Takes out the room the case before has left, so the second case again starts with the
        // kitchen alone and the room found afterwards is one that this update made.
        for (const auto& room : homes.roomsOf(homeId)) {
            if (room["name"].stringValue() == "Den") {
                ASSERT_TRUE(homes.removeRoom(room["id"].intValue()));
            }
        }
        cloud->clearReceived();
        log->events.clear();
        Answer a = wait([&](auto done, auto failed) {
            home->updateHomeInfoWithName("Flat", "Oslo", 0, 0, { "Den" }, c.overWrite, done, failed);
        });
        ASSERT_EQ(a.successes, 1) << (a.error ? a.error->description() : "");
        auto calls = cloud->receivedCalls("jarvo.m.location.update");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].version, "3.0");
        EXPECT_EQ(calls[0].params["rooms"], Value::array({ "Den" }));
        EXPECT_EQ(calls[0].params["options"], Value(c.options)) << "always sent, as JSON text";
        EXPECT_FALSE(calls[0].params.contains("lat")) << "a place at 0, 0 is not sent";
        EXPECT_EQ(roomNames(), c.roomsAfter);
        settle();
        EXPECT_EQ(home->homeModel()->geoName(), "Oslo");
        // Only the first event is fixed here; what the delegate hears about the rooms after it is
        // left open.
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.front(), "info");
    }
}

// Follows one room from its creation to its removal, with a single log of what the home's delegate
// hears on the way.
TEST_F(JarvoSmartHomeTest, RoomsHoldDevicesAndTellTheHome)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto log = std::make_shared<HomeLog>();
    home->setDelegate(log);
    Answer made = wait([&](auto done, auto failed) { home->addHomeRoomWithName("Hall", done, failed); });
    ASSERT_EQ(made.successes, 1);
    settle();
    ASSERT_EQ(home->roomList().size(), 1u);
    auto room = JarvoSmartRoom::roomWithRoomId(home->roomList()[0]->roomId(), homeId);
    ASSERT_TRUE(room);
    // No object is made for id 0, nor for an id the cache does not hold; one above the only room's
    // id is such an id.
    EXPECT_FALSE(JarvoSmartRoom::roomWithRoomId(0, homeId));
    EXPECT_FALSE(JarvoSmartRoom::roomWithRoomId(room->roomId() + 1, homeId));

    Answer added = wait([&](auto done, auto failed) { room->addDeviceWithDeviceId(kLamp, done, failed); });
    EXPECT_EQ(added.successes, 1);
    ASSERT_EQ(room->deviceList().size(), 1u);
    Answer renamed = wait([&](auto done, auto failed) { room->updateRoomName("Entry", done, failed); });
    EXPECT_EQ(renamed.successes, 1);
    EXPECT_EQ(room->roomModel()->name(), "Entry");

    // The second home has the same owner, so the device is refused for lying in another home and
    // not for want of rights.
    CloudHome other;
    other.ownerUid = "owner-uid";
    std::int64_t cabin = *cloud->store().createHome(other);
    CloudDevice far;
    far.devId = "far-1";
    far.homeId = cabin;
    far.productId = "lamp.p";
    ASSERT_TRUE(cloud->store().putDevice(far));
    Answer foreign = wait([&](auto done, auto failed) { room->addDeviceWithDeviceId("far-1", done, failed); });
    ASSERT_TRUE(foreign.error);
    EXPECT_EQ(foreign.error->stringCode(), "PARAM_ERROR") << "a device of another home";

    // The batch sets the room's devices as a whole. The lamp was in the room and is not in the
    // list, so it goes; the plug takes its place; the unknown id is passed over without failing
    // the call.
    Answer batch = wait([&](auto done, auto failed) { room->saveBatchRoomRelationWithDeviceGroupList({ kPlug, "ghost" }, done, failed); });
    EXPECT_EQ(batch.successes, 1);
    settle();
    ASSERT_EQ(room->deviceList().size(), 1u);
    EXPECT_EQ(room->deviceList()[0]->devId(), kPlug);

    Answer removed = wait([&](auto done, auto failed) { home->removeHomeRoomWithRoomId(room->roomId(), done, failed); });
    EXPECT_EQ(removed.successes, 1);
    settle();
    EXPECT_TRUE(home->roomList().empty());
    // Creation and removal each give the general entry first and the room's own after it. The
    // rename, the refused device and the batch all follow the first relation entry, yet only one
    // further relation is heard, already under the new name.
    const std::vector<std::string> expected { "rooms", "room+ Hall", "relation Hall", "relation Entry", "rooms", "room-" };
    EXPECT_EQ(log->events, expected);
}

// The order the cloud gives back is the cache's: a room the cache does not
// hold yet (made in the cloud meanwhile) is left out of it, not made up.
TEST_F(JarvoSmartHomeTest, SortedRoomsTakeTheCloudsOrderIntoTheCache)
{
    // Three rooms are known to both sides, a fourth only to the cloud. The sort names all four,
    // and the cache has to take the order without inventing the one it lacks.
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    for (const char* name : { "Kitchen", "Hall", "Den" }) {
        Answer made = wait([&](auto done, auto failed) { home->addHomeRoomWithName(name, done, failed); });
        ASSERT_EQ(made.successes, 1) << name;
    }
    settle();
    // The models are kept by name, so the sort below can be written in the intended order whatever
    // order the cache lists them in.
    std::map<std::string, std::shared_ptr<JarvoSmartRoomModel>> byName;
    for (const auto& room : home->roomList())
        byName[room->name()] = room;
    ASSERT_EQ(byName.size(), 3u);
    // This room is made behind the kit's back, and its model holds nothing but the id. The next
    // one is the opposite: a name without an id.
    auto attic = std::make_shared<JarvoSmartRoomModel>();
    attic->setRoomId(*CloudHomeStore(cloud->store()).createRoom(homeId, "Attic"));
    auto unsaved = std::make_shared<JarvoSmartRoomModel>();
    unsaved->setName("Unsaved");

    // The delegate is set only now, so the three rooms made above do not appear in its log.
    auto log = std::make_shared<HomeLog>();
    home->setDelegate(log);
    cloud->clearReceived();
    Answer sorted = wait([&](auto done, auto failed) {
        // Six elements go in. The null pointer and the room without an id fall out, which leaves
        // four ids to send, in the order given.
        home->sortRoomList({ byName["Den"], unsaved, nullptr, attic, byName["Kitchen"], byName["Hall"] }, done, failed);
    });
    ASSERT_EQ(sorted.successes, 1) << (sorted.error ? sorted.error->description() : "");
    EXPECT_EQ(sorted.calls(), 1);
    auto calls = cloud->receivedCalls("jarvo.m.room.sort");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, "1.0");
    EXPECT_EQ(calls[0].params["ids"],
        Value::array({ byName["Den"]->roomId(), attic->roomId(), byName["Kitchen"]->roomId(), byName["Hall"]->roomId() }))
        << "a missing element and one without an id are left out";
    settle();
    std::vector<std::pair<std::string, std::int64_t>> cached;
    for (const auto& room : home->roomList())
        cached.emplace_back(room->name(), room->displayOrder());
    // The cloud numbers four rooms from 0: Den 0, Attic 1, Kitchen 2, Hall 3. The cache lacks the
    // attic, so 1 stays free and the later rooms keep 2 and 3.
    const std::vector<std::pair<std::string, std::int64_t>> expected { { "Den", 0 }, { "Kitchen", 2 }, { "Hall", 3 } };
    EXPECT_EQ(cached, expected) << "the cloud's order numbers, the attic only in the cloud";
    EXPECT_FALSE(JarvoSmartRoom::roomWithRoomId(attic->roomId(), homeId));
    // A sort is announced once for the home and not once for each room.
    EXPECT_EQ(log->events, std::vector<std::string> { "rooms" });
}

// An invitation is placed in the cloud, brought into the cache by a list, accepted, and accepted
// again.
TEST_F(JarvoSmartHomeTest, AnInvitationIsAnsweredOnce)
{
    CloudHomeStore homes(cloud->store());
    CloudHome other;
    other.ownerUid = "friend";
    other.name = "Friend's";
    std::int64_t theirs = *cloud->store().createHome(other);
    // The last argument is the invitation's status: 1 is pending. The owner of the test home is an
    // ordinary member here, since the home belongs to someone else.
    ASSERT_TRUE(homes.putMember(theirs, "owner-uid", CloudHomeStore::Role::Member, 1));
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    // Listing the homes is what brings the invited home into the cache, so that the change from 1
    // to 2 can be seen there.
    Answer list = waitValue([&](auto done, auto failed) { manager->getHomeListWithSuccess(done, failed); });
    ASSERT_EQ(list.successes, 1);
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(theirs)->dealStatus(), 1);

    bool accepted = false;
    Answer joined = wait([&](auto done, auto failed) {
        // The callback's flag tells what was answered, here true for accepted; it is separate from
        // the call having succeeded.
        manager->joinFamilyWithHomeId(theirs, true, [&accepted, done](bool r) { accepted = r; done(); }, failed);
    });
    EXPECT_EQ(joined.successes, 1);
    EXPECT_TRUE(accepted);
    settle();
    // Acceptance has to show on both sides, in the cached home and in the cloud's member record.
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(theirs)->dealStatus(), 2);
    EXPECT_EQ((*homes.memberRecord(theirs, "owner-uid"))["dealStatus"].intValue(), 2);

    Answer twice = waitValue([&](auto done, auto failed) { manager->joinFamilyWithHomeId(theirs, true, done, failed); });
    ASSERT_TRUE(twice.error);
    EXPECT_EQ(twice.error->code(), JVSDKErrorNotExists) << "no invitation is pending any more";
}

// The home object starts the removal and the manager's delegate hears of it, although the manager
// itself was not called.
TEST_F(JarvoSmartHomeTest, DismissingRemovesTheHomeEverywhere)
{
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    auto log = std::make_shared<ManagerLog>();
    manager->setDelegate(log);
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    Answer a = wait([&](auto done, auto failed) { home->dismissHomeWithSuccess(done, failed); });
    EXPECT_EQ(a.successes, 1);
    settle();
    // The cloud has dropped the home and the lamp that was in it, and the cached model is gone, so
    // the home object has nothing left to return.
    EXPECT_FALSE(cloud->store().home(homeId));
    EXPECT_FALSE(cloud->store().device(kLamp));
    EXPECT_FALSE(home->homeModel());
    EXPECT_EQ(log->events, std::vector<std::string> { "removed " + std::to_string(homeId) });
}

// Ten notifications are posted and six reach the delegate. Which ones do depends on the kind:
// updates pass for shared devices too, additions only for the home's own.
TEST_F(JarvoSmartHomeTest, TheDelegateHearsItsHomeAndSharedThings)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // The lent device is marked as shared and sits under home 99; the other one is not shared and
    // sits under home 98. Neither belongs to the home under test.
    auto lent = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lent-1" }, { "productId", "p" }, { "homeId", 99 } }));
    lent->setIsShare(true);
    auto elsewhere = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "far-1" }, { "productId", "p" } }));
    cache->addDeviceModel(lent, 99);
    cache->addDeviceModel(elsewhere, 98);
    // Adding devices to the cache may be announced as well, so this is finished before the
    // delegate is set and cannot reach its log.
    settle();

    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    auto log = std::make_shared<HomeLog>();
    home->setDelegate(log);
    auto post = [](const char* name, Value o) {
        NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(std::move(o)));
    };
    // Of the three updates, the lamp's passes because it is in this home and the lent device's
    // because it is shared. The last device is neither, so its update is dropped.
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", kLamp } }));
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", "lent-1" } }));
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", "far-1" } }));
    // Being shared does not help here: the lent device is not reported as added to this home,
    // while the plug is.
    post(kNotificationGatewayListAdded, Value::dict({ { "gwId", "lent-1" } }));
    post(kNotificationGatewayListAdded, Value::dict({ { "gwId", kPlug } }));
    // A removed device can no longer be looked up, so the home's id in the notification decides,
    // written as text. The device x is not in the cache at all and is still reported; y names home
    // 98 and is not.
    post(kNotificationGatewayRemoved, Value::dict({ { "gwId", "x" }, { "homeId", std::to_string(homeId) } }));
    post(kNotificationGatewayRemoved, Value::dict({ { "gwId", "y" }, { "homeId", "98" } }));
    post(kNotificationFirmwareUpgrade, Value::dict({ { "gwId", kLamp }, { "devId", kLamp }, { "status", 2 } }));
    // The same device with an empty gateway id and status 3. It gives no entry in the log and
    // leaves the upgrade begun by status 2 standing.
    post(kNotificationFirmwareUpgrade, Value::dict({ { "gwId", "" }, { "devId", kLamp }, { "status", 3 } }));
    // Carries no id, so it is not tied to a particular home.
    post(kNotificationSharedListUpdate, Value::dict());
    const std::vector<std::string> expected { "dps lamp-1", "dps lent-1", "device+ plug-1", "device- x",
        "upgrade lamp-1 2", "shared" };
    EXPECT_EQ(log->events, expected);
    EXPECT_TRUE(cache->getDeviceInfoWithDevId(kLamp)->upgrading()) << "an empty gateway id names no device";
}

} // namespace

namespace {

// The cloud answers a saved order with the home's new placement; the cache
// takes it only for a caller that wants to hear of it.
TEST_F(JarvoSmartHomeTest, ASavedOrderReachesTheCacheOnlyForACallerWithASuccessBlock)
{
    // The same order is saved twice, first without and then with a success block. Only the second
    // time may the cached places change, although the cloud receives the order both times.
    auto cache = JVHomeCacheService::sharedInstance();
    // Reads the place afresh from the cache at each use. A higher number stands for a place
    // further up.
    auto place = [&](const char* devId) { return cache->getDeviceInfoWithDevId(devId)->homeDisplayOrder(); };
    ASSERT_GT(place(kPlug), place(kLamp)) << "the plug above the lamp to begin with";
    // The highest place first: the lamp above the plug.
    const Value order = Value::array({ Value::dict({ { "bizId", kLamp }, { "bizType", "6" } }),
        Value::dict({ { "bizId", kPlug }, { "bizType", "6" } }) });
    auto service = std::make_shared<JVHomeService>();
    // Shared with the callback, so it stays valid even if a failure should arrive late.
    auto failures = std::make_shared<int>(0);
    // Without a success block there is nothing that reports the end of the call, so the failure
    // count and the wait for answered calls take its place.
    service->updateDeviceAndGroupOrder(order, homeId, nullptr, [failures](const NSError&) { ++*failures; });
    ASSERT_TRUE(callsAnswered());
    settle();
    EXPECT_EQ(*failures, 0);
    // The cloud has received the order, so the unchanged cache below is not the result of a
    // request that never went out.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.my.group.device.sort.list.update"), 1u);
    EXPECT_GT(place(kPlug), place(kLamp)) << "no success block, no change";

    // Now with a block, the lamp has to move above the plug, the reverse of where they stood at
    // the start.
    Answer saved = wait([&](auto done, auto failed) { service->updateDeviceAndGroupOrder(order, homeId, done, failed); });
    ASSERT_EQ(saved.successes, 1) << (saved.error ? saved.error->message() : "");
    settle();
    EXPECT_GT(place(kLamp), place(kPlug));
}

} // namespace
