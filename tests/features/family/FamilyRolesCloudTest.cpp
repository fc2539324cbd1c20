// Who may do what to a home and its rooms, through the home and room
// facades against the local cloud: every operation of the settings and
// room screens by the owner, an admin, an ordinary member, a custom member
// and a stranger. The cache holds the home (loaded as its owner), so every
// call reaches the cloud, which alone decides; a refusal reaches the
// caller as the cloud's error, once, and changes nothing.

#include "tests/features/family/FamilyCloudFixture.h"

#include <ostream>

namespace {

enum Who { Owner, Admin, Member, Custom, Stranger };
constexpr const char* kWhoNames[] = { "owner", "admin", "member", "custom", "stranger" };

class FamilyRolesCloudTest;
using Start = std::function<void(FamilyRolesCloudTest&, std::function<void()>, std::function<void(const NSError&)>)>;
using Changed = std::function<bool(FamilyRolesCloudTest&)>;

struct Operation {
    const char* name;
    Start start;
    Changed changed;
};

struct RoleCase {
    const char* operation;
    Who who;
    // "ok" or the cloud's error code.
    const char* expected;
};

void PrintTo(const RoleCase& c, std::ostream* os)
{
    *os << c.operation << " by " << kWhoNames[c.who];
}

class FamilyRolesCloudTest : public FamilyCloudFixture, public ::testing::WithParamInterface<RoleCase> {
public:
    static const Operation& operation(const std::string& name);

    void as(Who who)
    {
        const CloudSession* sessions[] = { &owner, &admin, &member, &custom, &stranger };
        const char* uids[] = { "owner-uid", "admin-uid", "member-uid", "custom-uid", "stranger-uid" };
        signInAs(*sessions[who], uids[who]);
    }

    std::int64_t ownNumber(Who who)
    {
        const std::int64_t numbers[] = { 0, kAdminNumber, kMemberNumber, kCustomNumber, kMemberNumber };
        return numbers[who];
    }

    std::string roomName(std::int64_t roomId) { return store().room(roomId).value_or(Value::dict())["name"].stringValue(); }
    Who actor { Owner };
};

const Operation& FamilyRolesCloudTest::operation(const std::string& name)
{
    using F = FamilyRolesCloudTest;
    static const Operation operations[] = {
        { "rename home",
            [](F& t, auto done, auto failed) {
                t.biz()->renameHomeWithHomeId(t.homeId, " Renamed ", [done](const std::string&) { done(); }, failed);
            },
            [](F& t) { return t.cloud->store().home(t.homeId)->name == "Renamed"; } },
        { "place home",
            [](F& t, auto done, auto failed) { t.biz()->updateHomeLocationWithHomeId(t.homeId, "Berlin", 52.52, 13.4, done, failed); },
            [](F& t) { return t.cloud->store().home(t.homeId)->geoName == "Berlin"; } },
        { "add room",
            [](F& t, auto done, auto failed) { t.rooms()->addHomeRoomWithName(t.homeId, "Den", done, failed); },
            [](F& t) { return t.store().roomsOf(t.homeId).size() == 3; } },
        { "rename room",
            [](F& t, auto done, auto failed) {
                t.rooms()->updateRoomName(t.homeId, t.kitchen, "Galley", [done](const std::string&) { done(); }, failed);
            },
            [](F& t) { return t.roomName(t.kitchen) == "Galley"; } },
        { "delete room",
            [](F& t, auto done, auto failed) { t.rooms()->removeHomeRoomWithRoomId(t.homeId, t.bedroom, done, failed); },
            [](F& t) { return !t.store().room(t.bedroom); } },
        { "sort rooms",
            [](F& t, auto done, auto failed) {
                auto list = JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(t.homeId);
                std::reverse(list.begin(), list.end());
                t.rooms()->sortRoomList(t.homeId, list, done, failed);
            },
            [](F& t) { return t.store().roomsOf(t.homeId).front()["id"].intValue() == t.bedroom; } },
        { "fill room",
            [](F& t, auto done, auto failed) {
                t.rooms()->saveBatchRoomRelationWithDeviceGroupList({ kLamp, kPlug }, t.bedroom, t.homeId, done, failed);
            },
            [](F& t) { return (*t.store().room(t.bedroom))["devIds"].count() == 2; } },
        { "hand over",
            [](F& t, auto done, auto failed) { t.biz()->updateHomeMemberRoleWithMemberId(kMemberNumber, 2, done, failed); },
            [](F& t) { return t.cloud->store().home(t.homeId)->ownerUid == "member-uid"; } },
        { "remove home",
            [](F& t, auto done, auto failed) { t.biz()->dismissFamilyWithMemberId(0, t.homeId, done, failed); },
            [](F& t) { return !t.cloud->store().home(t.homeId); } },
        { "leave",
            [](F& t, auto done, auto failed) { t.biz()->leaveFamilyWithMemberId(t.ownNumber(t.actor), t.homeId, done, failed); },
            [](F& t) {
                const char* uids[] = { "owner-uid", "admin-uid", "member-uid", "custom-uid", "stranger-uid" };
                return t.store().roleOf(t.homeId, uids[t.actor]) == CloudHomeStore::Role::None && t.actor != Stranger;
            } },
    };
    for (const auto& op : operations)
        if (name == op.name)
            return op;
    throw std::out_of_range(name);
}

TEST_P(FamilyRolesCloudTest, TheCloudDecides)
{
    const RoleCase& c = GetParam();
    const Operation& op = operation(c.operation);
    actor = c.who;
    as(c.who);
    Answer a = wait([&](auto done, auto failed) { op.start(*this, done, failed); });
    EXPECT_EQ(a.calls(), 1);
    EXPECT_TRUE(a.onMain);
    std::string got = a.successes ? "ok" : a.error ? a.error->stringCode() : "?";
    EXPECT_EQ(got, c.expected) << (a.error ? a.error->description() : "");
    EXPECT_EQ(op.changed(*this), std::string(c.expected) == "ok");
    // The mark that keeps the "you were removed" alert away is cleared
    // again when leaving or removing failed.
    if (std::string(c.operation) == "leave" || std::string(c.operation) == "remove home") {
        EXPECT_EQ(JVSLKVOperator::longLongValueForKey(JVFamilyNotifications::kDefaultHomeRemove).intValue(),
            a.successes ? homeId : 0);
    }
}

// Every change but leaving needs the owner or an admin; handing over and
// removing the home need the owner; a stranger is told the home does not exist.
std::vector<RoleCase> cases()
{
    std::vector<RoleCase> list;
    for (const char* managed : { "rename home", "place home", "add room", "rename room", "delete room", "sort rooms", "fill room" }) {
        list.push_back({ managed, Owner, "ok" });
        list.push_back({ managed, Admin, "ok" });
        list.push_back({ managed, Member, "PERMISSION_DENIED" });
        list.push_back({ managed, Custom, "PERMISSION_DENIED" });
        list.push_back({ managed, Stranger, "NOT_EXISTS" });
    }
    for (const char* ownerOnly : { "hand over", "remove home" }) {
        list.push_back({ ownerOnly, Owner, "ok" });
        list.push_back({ ownerOnly, Admin, "PERMISSION_DENIED" });
        list.push_back({ ownerOnly, Member, "PERMISSION_DENIED" });
        list.push_back({ ownerOnly, Custom, "PERMISSION_DENIED" });
        list.push_back({ ownerOnly, Stranger, "NOT_EXISTS" });
    }
    list.push_back({ "leave", Admin, "ok" });
    list.push_back({ "leave", Member, "ok" });
    list.push_back({ "leave", Custom, "ok" });
    // The owner has no member number to leave by (it removes the home);
    // a stranger cannot remove someone else.
    list.push_back({ "leave", Owner, "NOT_EXISTS" });
    list.push_back({ "leave", Stranger, "NOT_EXISTS" });
    return list;
}

INSTANTIATE_TEST_SUITE_P(RoleByOperation, FamilyRolesCloudTest, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<RoleCase>& info) {
        std::string name = std::string(info.param.operation) + "_by_" + kWhoNames[info.param.who];
        for (auto& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace
