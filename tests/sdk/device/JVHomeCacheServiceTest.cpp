// The home cache: its maps on their own queue read from the main queue, its
// relations and removals with their notifications, mesh addresses, and the
// two archives replayed at login.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "foundation/crypto/JVInstallKey.h"
#include "foundation/sdk/JVSDKFile.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheTopics.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

using devicekit::NotificationRecorder;

namespace {

class HomeCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devicekit::resetKit();
        session = devicekit::signInSession("archive-uid");
    }
    void TearDown() override
    {
        devicekit::signOutSession();
        devicekit::resetKit();
    }
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    JVSessionTag session;
};

std::shared_ptr<JarvoSmartGroupModel> group(const std::string& id, std::int64_t time = 0, bool share = false)
{
    return JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", "G" + id }, { "time", time },
        { "isShare", share }, { "localKey", "groupkey12345678" }, { "pv", 2.2 } }));
}

std::shared_ptr<JarvoSmartHomeModel> home(std::int64_t id, std::int64_t order)
{
    return JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", id }, { "name", "H" + std::to_string(id) },
        { "displayOrder", order } }));
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    std::vector<std::string> out;
    for (const auto& d : devices)
        out.push_back(d->devId());
    return out;
}

} // namespace

TEST_F(HomeCacheTest, UpdatesFromManyThreadsAreSeenByTheMainQueueInOrder)
{
    // Writers on other threads; the main thread reads between and after.
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                auto d = devicekit::device("t" + std::to_string(t) + "_" + std::to_string(i));
                d->setActiveTime(t * 100 + i);
                cache->addDeviceModel(d, 7);
            }
        });
    for (int i = 0; i < 20; ++i)
        (void)cache->getDeviceListWithHomeId(7);
    for (auto& w : writers)
        w.join();
    auto devices = cache->getDeviceListWithHomeId(7);
    ASSERT_EQ(devices.size(), 200u);
    EXPECT_EQ(devices.front()->devId(), "t3_49") << "most recently activated first";
    EXPECT_EQ(devices.back()->devId(), "t0_0");
    EXPECT_EQ(devices.front()->homeId(), 7);
    NSRunLoop::runUntilIdle();
}

TEST_F(HomeCacheTest, ListsSortAndRemovalsPostTheirNotifications)
{
    NotificationRecorder recorder({ kNotificationGatewayRemoved, kNotificationGroupRemoved, kNotificationHomeRemoved,
        kNotificationHomeAdded, kNotificationGatewayListAdded, KNotificationCreateGroup });
    cache->updateHomesList({ home(2, 5), home(1, 9) });
    cache->addHomeInfo(home(3, 1));
    cache->addHomeInfo(home(2, 0)) /* already held: ignored */;
    auto homes = cache->getHomeList();
    ASSERT_EQ(homes.size(), 3u);
    EXPECT_EQ(homes[0]->homeId(), 3);
    EXPECT_EQ(homes[2]->homeId(), 1);

    cache->addDeviceModel(devicekit::device("a"), 1);
    cache->addDeviceModel(devicekit::device("a"), 1);
    cache->addGroupModel(group("10", 1), 1);
    cache->addGroupModel(group("11", 2), 1);
    EXPECT_EQ(cache->getDeviceListWithHomeId(1).size(), 1u) << "one entry for a device added twice";
    auto groups = cache->getGroupListWithHomeId(1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->groupId(), "11");

    cache->removeDeviceWithDevId("a");
    cache->removeDeviceWithDevId("nobody");
    cache->removeGroupWithGroupId(10);
    cache->updateSharedDeviceList({ [] {
        auto d = devicekit::device("shared");
        d->setIsShare(true);
        return d;
    }() });
    cache->removeHome(1);
    cache->removeHome(99);
    cache->drain();
    NSRunLoop::runUntilIdle();

    EXPECT_EQ(recorder.count(kNotificationHomeAdded), 1u);
    EXPECT_EQ(recorder.last(kNotificationHomeAdded)->payload["homeId"], Value("3"));
    EXPECT_EQ(recorder.count(kNotificationGatewayListAdded), 2u);
    EXPECT_EQ(recorder.count(KNotificationCreateGroup), 2u);
    ASSERT_EQ(recorder.count(kNotificationGatewayRemoved), 1u);
    EXPECT_EQ(recorder.last(kNotificationGatewayRemoved)->payload,
        Value::dict({ { "gwId", "a" }, { "homeId", "1" } }));
    EXPECT_EQ(recorder.last(kNotificationGroupRemoved)->payload,
        Value::dict({ { "groupId", "10" }, { "homeId", "1" } }));
    ASSERT_EQ(recorder.count(kNotificationHomeRemoved), 1u);
    EXPECT_EQ(recorder.last(kNotificationHomeRemoved)->payload["homeId"], Value(1)) << "a number, not a text";
    EXPECT_EQ(cache->getHomeInfoWithHomeId(1), nullptr);
    EXPECT_EQ(cache->getGroupInfoWithGroupId(11), nullptr);
    EXPECT_NE(cache->getDeviceInfoWithDevId("shared"), nullptr) << "shared devices outlive a home";
}

TEST_F(HomeCacheTest, ANewSharedListDropsTheOldSharesAHomeDoesNotHold)
{
    cache->updateHomesList({ home(1, 0) });
    auto inHome = devicekit::device("s-home");
    cache->updateDeviceList({ inHome }, 1);
    inHome->setIsShare(true);
    cache->updateSharedDeviceList({ [] {
        auto d = devicekit::device("s-away");
        d->setIsShare(true);
        return d;
    }() });
    cache->updateGroupList({ group("31") }, 1);
    cache->updateSharedGroupList({ group("30") });
    cache->drain();
    ASSERT_TRUE(cache->getDeviceInfoWithDevId("s-away"));
    ASSERT_TRUE(cache->getGroupInfoWithGroupId(30)->isShare()) << "a shared group is marked so";

    cache->updateSharedDeviceList({});
    cache->updateSharedGroupList({ group("32") });
    cache->drain();
    EXPECT_FALSE(cache->getDeviceInfoWithDevId("s-away")) << "shared, in no home: gone";
    ASSERT_TRUE(cache->getDeviceInfoWithDevId("s-home")) << "a home lists it: kept";
    EXPECT_FALSE(cache->getDeviceInfoWithDevId("s-home")->isShare());
    EXPECT_FALSE(cache->getGroupInfoWithGroupId(30));
    ASSERT_TRUE(cache->getGroupInfoWithGroupId(31)) << "the home's own group stays";
    EXPECT_FALSE(cache->getGroupInfoWithGroupId(31)->isShare());
    ASSERT_TRUE(cache->getGroupInfoWithGroupId(32));
    EXPECT_TRUE(cache->getGroupInfoWithGroupId(32)->isShare());
    EXPECT_EQ(cache->getSharedGroupList().size(), 1u);
}

TEST_F(HomeCacheTest, ARemovedHomeComesBackOnlyThroughAListOrAnAdditionNotALateDetail)
{
    struct Case {
        const char* way;
        std::function<void(JVHomeCacheService&)> afterRemoval;
        bool homeBack;
    };
    const Case cases[] = {
        { "a detail load answered before the removal", [](JVHomeCacheService& c) {
             c.updateHomeInfo(home(1, 0));
             c.updateRoomList({ JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 70 }, { "name", "Hall" } })) }, 1);
             c.updateDeviceList({ devicekit::device("late") }, 1);
             c.updateGroupList({ group("30") }, 1);
         }, false },
        { "a fresh home list that holds it", [](JVHomeCacheService& c) { c.updateHomesList({ home(1, 0), home(2, 1) }); }, true },
        { "the cloud announcing it again", [](JVHomeCacheService& c) { c.addHomeInfo(home(1, 0)); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        cache->updateHomesList({ home(1, 0), home(2, 1) });
        cache->updateDeviceList({ devicekit::device("kept") }, 1);
        cache->removeHome(1);
        c.afterRemoval(*cache);
        cache->drain();
        EXPECT_EQ(cache->getHomeInfoWithHomeId(1) != nullptr, c.homeBack);
        EXPECT_EQ(cache->getHomeList().size(), c.homeBack ? 2u : 1u);
        if (!c.homeBack) {
            EXPECT_TRUE(cache->getDeviceListWithHomeId(1).empty()) << "its devices stay gone";
            EXPECT_EQ(cache->getDeviceInfoWithDevId("late"), nullptr);
            EXPECT_EQ(cache->getGroupInfoWithGroupId(30), nullptr);
            EXPECT_TRUE(cache->getRoomListWithHomeId(1).empty());
        }
        // Back in the list, its detail is taken again.
        cache->updateHomesList({ home(1, 0), home(2, 1) });
        cache->updateDeviceList({ devicekit::device("again") }, 1);
        cache->drain();
        EXPECT_NE(cache->getDeviceInfoWithDevId("again"), nullptr);
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(HomeCacheTest, RelationsOrderAndRooms)
{
    cache->updateDeviceList({ devicekit::device("d1"), devicekit::device("d2") }, 5);
    cache->updateGroupList({ group("20"), group("21") }, 5);
    cache->updateRelations(Value::dict({
                               { "2", Value::array({ Value::dict({ { "id", 5 },
                                          { "children", Value::dict({ { "4", Value::array({ Value::dict({ { "id", 100 } }),
                                                                              Value::dict({ { "id", "101" } }) }) } }) } }) }) },
                               { "5", Value::array({ Value::dict({ { "id", 20 },
                                          { "children", Value::dict({ { "6", Value::array({ Value::dict({ { "id", "d2" } }) }) } }) } }) }) },
                               { "3", Value::array({ Value::dict({ { "id", "mesh1" },
                                          { "children", Value::dict({ { "5", Value::array({ Value::dict({ { "id", 21 },
                                                                                  { "localId", "8003" }, { "meshId", "mesh1" } }) }) } }) } }) }) },
                           }),
        5);
    cache->updateRoomList({ JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 100 }, { "displayOrder", 2 } })),
                              JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 101 }, { "displayOrder", 1 } })) },
        5);
    cache->updateDeviceOrGroupOrder(Value::array({
                                        Value::dict({ { "bizId", "d1" }, { "bizType", 6 }, { "roomId", 100 },
                                            { "displayOrder", 3 }, { "homeDisplayOrder", 4 } }),
                                        Value::dict({ { "bizId", 20 }, { "bizType", 5 }, { "roomId", "101" } }),
                                    }),
        5);
    EXPECT_EQ(ids(cache->getDeviceListWithGroupId(20)), std::vector<std::string> { "d2" });
    EXPECT_EQ(cache->getGroupInfoWithGroupId(21)->localId(), "32771");
    EXPECT_EQ(cache->getMeshGroupCountFromLocalWithMeshId("mesh1"), 1u);
    auto rooms = cache->getRoomListWithHomeId(5);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->roomId(), 101);
    EXPECT_EQ(ids(cache->getDeviceListWithRoomId(100)), std::vector<std::string> { "d1" });
    EXPECT_EQ(cache->getDeviceInfoWithDevId("d1")->homeDisplayOrder(), 4);
    EXPECT_EQ(cache->getGroupListWithRoomId(101).size(), 1u);

    // A device stands in one room at most.
    cache->addRoomDeviceRelationWithDeviceId("d1", 5, 101);
    EXPECT_TRUE(cache->getDeviceListWithRoomId(100).empty());
    EXPECT_EQ(cache->getDeviceInfoWithDevId("d1")->roomId(), 101);
    // A placement with only groups empties the device list, roomIds stay.
    cache->updateRoomRelationWithDeviceGroupList(Value::array({ Value::dict({ { "type", 5 }, { "id", 21 } }) }), 101);
    EXPECT_TRUE(cache->getDeviceListWithRoomId(101).empty());
    EXPECT_EQ(cache->getDeviceInfoWithDevId("d1")->roomId(), 101);
    EXPECT_EQ(cache->getGroupInfoWithGroupId(20)->roomId(), 0);
}

// Taken out of its room, a device's or group's record no longer names the
// room: pages read the room from the record.
TEST_F(HomeCacheTest, TakenOutOfItsRoomTheRecordNamesNoRoom)
{
    cache->updateDeviceList({ devicekit::device("d1"), devicekit::device("d2") }, 5);
    cache->updateGroupList({ group("20") }, 5);
    cache->addRoomDeviceRelationWithDeviceId("d1", 5, 100);
    cache->addRoomDeviceRelationWithDeviceId("d2", 5, 100);
    cache->addRoomGroupRelationWithGroupId(20, 5, 100);
    cache->removeRoomDeviceRelationWithDevId("d1", 100);
    cache->removeRoomGroupRelationWithGroupId(20, 100);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("d1")->roomId(), 0);
    EXPECT_EQ(cache->getGroupInfoWithGroupId(20)->roomId(), 0);
    EXPECT_EQ(ids(cache->getDeviceListWithRoomId(100)), std::vector<std::string> { "d2" });
    EXPECT_TRUE(cache->getGroupListWithRoomId(100).empty());
    EXPECT_EQ(cache->getDeviceInfoWithDevId("d2")->roomId(), 100) << "the others stay";
}

TEST_F(HomeCacheTest, MeshGroupAddresses)
{
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x8001);
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x8002);
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x8003);
    cache->removeMeshGroupWithAddress(0x8002, "m");
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x8002);
    for (int i = 0; i < 5; ++i)
        cache->getMeshGroupAddressFromLocalWithMeshId("m");
    EXPECT_EQ(cache->getMeshGroupCountFromLocalWithMeshId("m"), 8u);
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x8009) << "all eight taken";
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x800A) << "nine: 0x8001 + n, not recorded";
    EXPECT_EQ(cache->getMeshGroupAddressFromLocalWithMeshId("m"), 0x800A);
    EXPECT_EQ(cache->getMeshGroupCountFromLocalWithMeshId("m"), 9u);
}

namespace {

Value result(const char* api, Value body, bool success = true)
{
    return Value::dict({ { "a", api }, { "success", success }, { "result", std::move(body) }, { "t", 1 } });
}

Value product()
{
    // A product entry that carries a key of its own must not lend it.
    return Value::dict({ { "id", "p1" }, { "schema", devicekit::schemaJSON().toJSON() }, { "localKey", "product-key" } });
}

Value batch(std::int64_t homeId)
{
    Value noKey = devicekit::deviceJSON("nokey", 2.2, "");
    noKey.remove("localKey");
    return Value::array({
        result("jarvo.m.location.get", Value::dict({ { "gid", homeId }, { "name", "Home" },
            { "rooms", Value::array({ Value::dict({ { "id", 300 }, { "name", "Kitchen" } }) }) } })),
        result("jarvo.m.my.group.device.list", Value::array({ devicekit::deviceJSON("dev1"), noKey })),
        result("jarvo.m.my.rule.device.list", Value::array({ devicekit::deviceJSON("rule1") })),
        result("jarvo.m.my.group.mesh.list", Value("not a dictionary")),
        result("jarvo.m.device.ref.info.my.list", Value::array({ product() })),
        Value("a corrupt entry"),
        result("jarvo.m.my.group.device.group.list", Value::array({ Value::dict({ { "id", 77 } }) }), false),
        result("jarvo.m.my.shared.device.list", Value::array({ devicekit::deviceJSON("shared1") })),
        result("jarvo.m.my.group.mesh.list",
            Value::dict({ { "mesh", Value::array({ Value::dict({ { "meshId", "mesh9" }, { "localKey", "mk" } }) }) } })),
    });
}

} // namespace

TEST_F(HomeCacheTest, ArchivesReplayAtLoginSkippingBadEntries)
{
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeList(session, Value::array({ Value::dict({ { "gid", 41 }, { "name", "A" } }),
        Value::dict({ { "gid", 42 }, { "name", "B" } }) })));
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeDetail(session, 42, batch(42)));

    // Encrypted: neither a name nor a device key reads in the clear.
    auto raw = NSFileManager::defaultManager()->contentsAtPath(*JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(
        JVHomeCacheArchive::accountFolder(session.account()) + "/" + JVHomeCacheArchive::kHomeDetailFile));
    ASSERT_TRUE(raw);
    std::string bytes(raw->begin(), raw->end());
    EXPECT_EQ(bytes.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(bytes.find("Kitchen"), std::string::npos);

    cache->initLocalCacheData();
    EXPECT_EQ(cache->getHomeList().size(), 2u);
    EXPECT_EQ(cache->getHomeInfoWithHomeId(42)->name(), "Home");
    EXPECT_EQ(cache->getRoomListWithHomeId(42).size(), 1u);
    EXPECT_EQ(ids(cache->getDeviceListWithHomeId(42)).size(), 3u) << "rule1, dev1, nokey";
    EXPECT_EQ(cache->getDeviceInfoWithDevId("rule1")->homeId(), 42);
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->localKey(), "0123456789abcdef");
    EXPECT_EQ(cache->getDeviceInfoWithDevId("nokey")->localKey(), "") << "never the product's key";
    EXPECT_EQ(cache->getDeviceInfoWithDevId("dev1")->dps(), Value::dict({ { "1", false } }));
    EXPECT_TRUE(cache->getDeviceInfoWithDevId("shared1")->isShare());
    EXPECT_EQ(cache->getGroupInfoWithGroupId(77), nullptr) << "a failed result is skipped";
    ASSERT_NE(cache->getMeshModelWithMeshId("mesh9"), nullptr) << "the replay went on past the bad mesh result";
    EXPECT_EQ(cache->getMeshModelWithMeshId("mesh9")->homeId(), 42);

    // Under another installation's key the archives do not open: the
    // replay finds nothing.
    cache->reset();
    std::filesystem::remove(std::filesystem::path(JVInstallKey::defaultDirectory()) / "device-cache.key");
    cache->initLocalCacheData();
    EXPECT_TRUE(cache->getHomeList().empty());
}

TEST_F(HomeCacheTest, TheReplayJoinsDevicesOnlyWithProductsItHasReadSoFar)
{
    Value otherProduct = devicekit::deviceJSON("p2dev");
    otherProduct.set("productId", "p2");
    Value spare = product();
    spare.set("id", "p3");
    Value sharedGroup = Value::dict({ { "id", 88 }, { "name", "Shared" }, { "productId", "p1" } });
    struct Case {
        const char* what;
        Value results;
        std::vector<std::string> cached, absent;
    };
    const Case cases[] = {
        { "shared devices before the products",
            Value::array({ result("jarvo.m.my.shared.device.list", Value::array({ devicekit::deviceJSON("shared1") })),
                result("jarvo.m.my.group.device.list", Value::array({ devicekit::deviceJSON("dev1") })),
                result("jarvo.m.device.ref.info.my.list", Value::array({ product() })) }),
            { "dev1" }, { "shared1" } },
        { "a device whose product is not listed",
            Value::array({ result("jarvo.m.my.group.device.list", Value::array({ devicekit::deviceJSON("dev1"), otherProduct })),
                result("jarvo.m.device.ref.info.my.list", Value::array({ product(), spare })),
                result("jarvo.m.my.shared.device.list", Value::array({ devicekit::deviceJSON("shared1") })),
                result("jarvo.m.my.shared.device.group.list", Value::array({ sharedGroup })) }),
            { "dev1", "shared1" }, { "p2dev" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache->reset();
        ASSERT_TRUE(JVHomeCacheArchive::writeHomeDetail(session, 42, c.results));
        cache->initLocalCacheData();
        for (const auto& id : c.cached)
            EXPECT_TRUE(cache->getDeviceInfoWithDevId(id)) << id;
        for (const auto& id : c.absent)
            EXPECT_FALSE(cache->getDeviceInfoWithDevId(id)) << id;
    }
    // The shared group's product is kept; a product no group uses is not.
    EXPECT_EQ(cache->getGroupProductWithProductId("p1")["id"], Value("p1"));
    EXPECT_TRUE(cache->getGroupProductWithProductId("p3").isNil());
}

TEST_F(HomeCacheTest, ACorruptFileIsSkippedAndTheOtherStillReplays)
{
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeDetail(session, 42, batch(42)));
    auto listPath = *JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(
        JVHomeCacheArchive::accountFolder(session.account()) + "/" + JVHomeCacheArchive::kHomeListFile);
    ASSERT_TRUE(NSFileManager::writeAtomically(listPath, Bytes { 1, 2, 3, 4, 5 }));
    cache->initLocalCacheData();
    EXPECT_TRUE(cache->getHomeList().size() == 1u) << "only the detail's own home";
    EXPECT_NE(cache->getDeviceInfoWithDevId("dev1"), nullptr);
}

TEST_F(HomeCacheTest, RemovingOneHomeKeepsAnotherHomesDetail)
{
    ASSERT_TRUE(JVHomeCacheArchive::writeHomeDetail(session, 42, batch(42)));
    EXPECT_FALSE(JVHomeCacheArchive::removeDetailOfHome(session.account(), 41));
    EXPECT_TRUE(JVHomeCacheArchive::readHomeDetail(session.account()).has_value());
    EXPECT_FALSE(JVHomeCacheArchive::removeDetailOfHome("another-uid", 42)) << "another account's detail is its own";
    EXPECT_TRUE(JVHomeCacheArchive::readHomeDetail(session.account()).has_value());
    EXPECT_TRUE(JVHomeCacheArchive::removeDetailOfHome(session.account(), 42));
    EXPECT_FALSE(JVHomeCacheArchive::readHomeDetail(session.account()).has_value());
}

TEST_F(HomeCacheTest, RuleDevicesMergeFirstAndOnce)
{
    Value merged = JVHomeCacheArchive::deviceDictsMergeRuleDevicesToDevices(Value::dict({
        { "devices", Value::array({ Value::dict({ { "devId", "a" }, { "v", 1 } }) }) },
        { "ruleDevices", Value::array({ Value::dict({ { "devId", "a" }, { "v", 2 } }), Value::dict({ { "devId", "r" } }) }) },
    }));
    ASSERT_EQ(merged.count(), 2u);
    EXPECT_EQ(merged[0]["devId"], Value("r"));
    EXPECT_EQ(merged[1]["v"], Value(1));
}

TEST_F(HomeCacheTest, TopicsAndTheirDeviceInformation)
{
    auto withoutKey = devicekit::device("nokey", 2.2, "");
    EXPECT_EQ(JVHomeCacheTopics::deviceInfo(*withoutKey), Value::dict({ { "gwId", "nokey" }, { "pv", 2.2 } }))
        << "no localKey entry at all";
    EXPECT_EQ(JVHomeCacheTopics::deviceInfo(*devicekit::device("k"))["localKey"], Value("0123456789abcdef"));
    auto mesh = JarvoSmartBleMeshModel::fromJSON(Value::dict({ { "meshId", "m1" }, { "localKey", "mk" }, { "pv", "1.1" } }));
    EXPECT_EQ(JVHomeCacheTopics::meshInfo(*mesh), Value::dict({ { "gwId", "m1" }, { "localKey", "mk" }, { "pv", 1.1 } }));
    EXPECT_EQ(JVHomeCacheTopics::homeTopic(42), "m/ug/42");
    EXPECT_EQ(JVHomeCacheTopics::groupTopic("20"), "m/dg/20");

    // Not one of the maker's own app keys: the partner identity leads.
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s" }, { "uid", "u7" }, { "partnerIdentity", "brandx" } }), 0);
    EXPECT_FALSE(JVHomeCacheService::isJarvoApp());
    EXPECT_EQ(JVHomeCacheTopics::userTopic(), "brandx/mb/u7");
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    // Signed out (a home load's last step can meet a sign-out): no topic, and no account's read.
    EXPECT_EQ(JVHomeCacheTopics::userTopic(), "");
}
