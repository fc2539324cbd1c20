#pragma once
// The home and room facades against the local cloud: the device kit's
// fixture (an owner and an ordinary member, a home "Flat" with a lamp and
// a plug) plus an admin, a custom member and a stranger, rooms "Kitchen"
// (holding the plug) and "Bedroom", the cache filled from the cloud as the
// owner, and a key-value store of its own. Members carry numbers 8001
// (member), 8002 (admin), 8003 (custom).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "features/family/biz/JVFamilyNotifications.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/TestSupport.h"

class FamilyCloudFixture : public DeviceCloudFixture {
protected:
    static constexpr std::int64_t kMemberNumber = 8001, kAdminNumber = 8002, kCustomNumber = 8003;

    void SetUp() override
    {
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::setNumberValue(Value(0), JVFamilyNotifications::kDefaultHomeRemove);
        DeviceCloudFixture::SetUp();
        JVSmartRoomBiz::sharedInstance()->resetAddRoomGuard();
        if (HasFatalFailure())
            return;
        admin = signIn("admin-uid");
        custom = signIn("custom-uid");
        stranger = signIn("stranger-uid");
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putMember(homeId, "admin-uid", CloudHomeStore::Role::Admin));
        ASSERT_TRUE(homes.putMember(homeId, "custom-uid", CloudHomeStore::Role::Member));
        for (auto [uid, number, role, name] : { std::tuple { "admin-uid", kAdminNumber, 1, "Ada" },
                 std::tuple { "custom-uid", kCustomNumber, -1, "Cy" }, std::tuple { "member-uid", kMemberNumber, 0, "Mia" } }) {
            Value record = *homes.memberRecord(homeId, uid);
            record.set("id", number);
            record.set("role", role);
            record.set("name", name);
            ASSERT_TRUE(cloud->store().putDocument("member", std::to_string(homeId) + "/" + uid, record));
        }
        kitchen = *homes.createRoom(homeId, "Kitchen");
        bedroom = *homes.createRoom(homeId, "Bedroom");
        Value room = *homes.room(kitchen);
        room.set("devIds", Value::array({ kPlug }));
        ASSERT_TRUE(homes.putRoom(room));
        signInAs(owner, "owner-uid");
        loadHome();
    }

    void TearDown() override
    {
        JVSmartRoomBiz::sharedInstance()->resetAddRoomGuard();
        JVSmartFamilyBiz::sharedInstance()->setFamilyManagementDelegate({});
        JVSmartFamilyBiz::sharedInstance()->setHomeManagementDelegate({});
        DeviceCloudFixture::TearDown();
        JVSLKVOperator::setNumberValue(Value(0), JVFamilyNotifications::kDefaultHomeRemove);
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // The home's detail (rooms, devices, relations) into the cache, as the
    // signed-in account.
    void loadHome()
    {
        auto answer = std::make_shared<int>(0);
        JVSmartRoomBiz::sharedInstance()->getHomeDetailWithHomeId(homeId,
            [answer](const auto&) { ++*answer; }, [](const NSError& e) { ADD_FAILURE() << e.description(); });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return *answer > 0; }, 20.0));
        settle();
    }

    void settle()
    {
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }

    CloudHomeStore store() { return CloudHomeStore(cloud->store()); }

    std::shared_ptr<JVSmartFamilyBiz> biz() { return JVSmartFamilyBiz::sharedInstance(); }
    std::shared_ptr<JVSmartRoomBiz> rooms() { return JVSmartRoomBiz::sharedInstance(); }

    testsupport::TempDir dir;
    std::string previousRoot;
    CloudSession admin, custom, stranger;
    std::int64_t kitchen { 0 }, bedroom { 0 };
};
