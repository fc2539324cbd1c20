// A member's app follows the rooms its home's owner changes on another
// phone, against the local cloud and its mosquitto: the app signed in as
// the ordinary member on its own session, its kit's channel connected with
// the login the cloud hands out; the owner's calls come from a client of
// their own session. Each change reaches the member's kit over MQTT, and
// the room list shows it when it comes back into view, without a fetch of
// its own.

#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/room/JVSHRoomManagementViewController.h"
#include "features/family/room/JVSHRoomSettingViewController.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/home/MqttHearing.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudPublisher.h"

namespace {

constexpr const char* kMemberUid = "member-uid";

class FamilyRoomsFollowCloudTest : public FamilyScreenFixture {
protected:
    void configureCloud(LocalCloudOptions& options) override
    {
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
    }

    void SetUp() override
    {
        FamilyScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The app's accounts carry its brand's identity, which names the
        // topic each app hears its account's news on.
        for (const char* uid : { "owner-uid", kMemberUid }) {
            auto account = *cloud->store().account(uid);
            account.partnerIdentity = "kalvor";
            ASSERT_TRUE(cloud->store().updateAccount(account));
        }
        ASSERT_TRUE(cloud->brokerAccess()->refresh());
        // Every session's broker login is in the files from the start.
        broker = startCloudBroker(*cloud->brokerAccess(), dir / "broker-run", brokerOptions.port);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->publisher() && cloud->publisher()->isConnected(); }, 60.0))
            << broker->log();
        ownerPhone = std::make_unique<CloudTestClient>(*cloud, *cloud->store().app(kAppKey));
        ownerPhone->setSession(owner.sid, owner.ecode);

        // The member's app: a fresh kit, its homes and the home's detail.
        devicekit::resetKit();
        signInAs(member, kMemberUid);
        ASSERT_NO_FATAL_FAILURE(loadHomes());
        ASSERT_NO_FATAL_FAILURE(loadHome());
        JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
        ASSERT_NO_FATAL_FAILURE(connectMembersChannel());
    }

    void TearDown() override
    {
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JVMessageHandleService::sharedInstance()->setCloud(nullptr);
        NSRunLoop::runUntilIdle();
        ownerPhone.reset();
        FamilyScreenFixture::TearDown();
        broker.reset();
    }

    // The kit's channel as the app connects it after the member's sign-in,
    // once the member's own topic carries messages to it.
    void connectMembersChannel()
    {
        Value user = cloud->loginResult(*cloud->store().account(kMemberUid), member);
        channel = devicekit::connectChannel(user,
            { cloud->caCertificatePem(), brokerOptions.address, brokerOptions.port,
                cloudMqttLogin(*cloud->store().app(kAppKey), user), "iOS_family_member" },
            JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return channel->isConnected(); }, 60.0)) << broker->log();
        // A protocol the kit does not read, until one arrives.
        ASSERT_TRUE(hometest::waitUntilTheChannelHears(*channel, "/" + std::string(kMemberUid), [&] {
            cloud->publisher()->publishToAccount(kMemberUid, 9999, "probe", Value::dict());
            return true;
        })) << "nothing on the member's topic reached the app\n" << broker->log();
    }

    // A call of the owner's phone; the cloud's answer.
    Value ownerCalls(const std::string& api, const std::string& version, Value params)
    {
        auto reply = ownerPhone->call(api, version, std::move(params));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << api << ": " << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    // The member's kit's rooms of the home, in its order.
    static std::vector<std::string> kitRooms(std::int64_t homeId)
    {
        std::vector<std::string> names;
        if (auto home = JarvoSmartHome::homeWithHomeId(homeId))
            for (const auto& room : home->roomList())
                names.push_back(room->name());
        return names;
    }

    bool kitShows(std::int64_t homeId, const std::vector<std::string>& names)
    {
        return NSRunLoop::runUntil([&] {
            JVHomeCacheService::sharedInstance()->drain();
            return kitRooms(homeId) == names;
        }, 30.0);
    }

    std::size_t memberLoadsOfHome()
    {
        std::size_t count = 0;
        for (const auto& call : cloud->receivedCalls("jarvo.m.location.get"))
            if (call.common["sid"].stringValue() == member.sid)
                ++count;
        return count;
    }

    static std::string joined(const std::vector<std::string>& names)
    {
        std::string text;
        for (const auto& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    }

    CloudBrokerOptions brokerOptions;
    std::unique_ptr<DeviceSimBroker> broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<CloudTestClient> ownerPhone;
};

} // namespace

TEST_F(FamilyRoomsFollowCloudTest, EachRoomChangeOfTheOwnerReachesTheMembersKit)
{
    ASSERT_EQ(kitRooms(homeId), (std::vector<std::string> { "Kitchen", "Bedroom" }));
    std::int64_t den = 0;
    struct Case {
        const char* name;
        std::string api;
        std::string version;
        std::function<Value()> params;
        std::vector<std::string> rooms;
    };
    const Case cases[] = {
        { "a room added", "jarvo.m.room.add", "2.0", [&] { return Value::dict({ { "gid", homeId }, { "name", "Den" } }); },
            { "Kitchen", "Bedroom", "Den" } },
        { "a room renamed", "jarvo.m.room.update", "1.0",
            [&] { return Value::dict({ { "roomId", kitchen }, { "name", "Pantry" } }); }, { "Pantry", "Bedroom", "Den" } },
        { "rooms ordered", "jarvo.m.room.sort", "1.0",
            [&] { return Value::dict({ { "ids", Value::array({ den, bedroom, kitchen }) } }); }, { "Den", "Bedroom", "Pantry" } },
        { "a room removed", "jarvo.m.room.dismiss", "2.0", [&] { return Value::dict({ { "roomId", bedroom } }); },
            { "Den", "Pantry" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t loads = memberLoadsOfHome();
        Value result = ownerCalls(c.api, c.version, c.params());
        if (c.api == "jarvo.m.room.add")
            den = result["id"].intValue();
        EXPECT_TRUE(kitShows(homeId, c.rooms)) << "the kit holds " << joined(kitRooms(homeId));
        EXPECT_EQ(memberLoadsOfHome(), loads + 1) << "one load of the home for each change heard";
    }
}

TEST_F(FamilyRoomsFollowCloudTest, TheRoomListShowsWhatTheKitHeardOnceItIsBackInView)
{
    ASSERT_TRUE(open("jvsh_room_manage", Value::dict({ { "homeId", homeId } })));
    auto list = top<JVSHRoomManagementViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return shows("Kitchen") && shows("Bedroom"); }));
    settle();
    EXPECT_FALSE(list->canEdit()) << "an ordinary member only looks";
    ASSERT_TRUE(tap("Bedroom"));
    auto room = top<JVSHRoomSettingViewController>();
    ASSERT_TRUE(room);

    // While the member looks at the bedroom, the owner adds a room and
    // renames the kitchen.
    ownerCalls("jarvo.m.room.add", "2.0", Value::dict({ { "gid", homeId }, { "name", "Den" } }));
    ASSERT_TRUE(kitShows(homeId, { "Kitchen", "Bedroom", "Den" })) << joined(kitRooms(homeId));
    ownerCalls("jarvo.m.room.update", "1.0", Value::dict({ { "roomId", kitchen }, { "name", "Pantry" } }));
    ASSERT_TRUE(kitShows(homeId, { "Pantry", "Bedroom", "Den" })) << joined(kitRooms(homeId));
    settle();

    std::size_t loads = memberLoadsOfHome();
    room->jv_naviBackItemAction(nullptr);
    room.reset();
    ASSERT_TRUE(until([&] { return top<JVSHRoomManagementViewController>() == list; }));
    settle();
    EXPECT_TRUE(shows("Pantry")) << UITestDriver::viewDump();
    EXPECT_TRUE(shows("Den"));
    EXPECT_TRUE(shows("Bedroom"));
    EXPECT_FALSE(shows("Kitchen")) << "the old name is gone";
    EXPECT_EQ(memberLoadsOfHome(), loads) << "the list rebuilt from the kit, without a fetch";
}
