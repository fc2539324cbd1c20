// Who may change whom among a home's members, asked of the local cloud by
// each signed-in account through the device kit's member object, as the
// member screens do: the owner manages everyone, an admin ordinary and
// custom members only, the others nobody but themselves (a new name,
// leaving). A refusal answers once, with the cloud's error, and changes
// nothing in the cloud's records.

#include "tests/features/family/FamilyCloudFixture.h"

#include <ostream>

namespace memberrights {

enum Who { Owner, Admin, Member, Custom, Stranger };
constexpr const char* kWhoNames[] = { "owner", "admin", "member", "custom", "stranger" };
const char* const kUids[] = { "owner-uid", "admin-uid", "member-uid", "custom-uid", "stranger-uid" };

// The members acted on: a second admin, the ordinary member, the custom one.
enum Target { SecondAdmin, OrdinaryMember, CustomMember };
constexpr const char* kTargetNames[] = { "second_admin", "member", "custom" };

enum Op { Rename, Flip, Promote, Remove, Grant };
constexpr const char* kOpNames[] = { "rename", "change_role", "make_admin", "remove", "grant_rooms" };

struct WhomCase {
    Who who;
    Target target;
    Op op;
    // "ok" or the cloud's error code.
    const char* expected;
};

void PrintTo(const WhomCase& c, std::ostream* os)
{
    *os << kOpNames[c.op] << " of " << kTargetNames[c.target] << " by " << kWhoNames[c.who];
}

class FamilyMemberRightsCloudTest : public FamilyCloudFixture, public ::testing::WithParamInterface<WhomCase> {
protected:
    static constexpr std::int64_t kSecondAdminNumber = 8004;

    void SetUp() override
    {
        FamilyCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cloud->createAccount(account("admin2-uid"), "password"));
        CloudHomeStore homes = store();
        ASSERT_TRUE(homes.putMember(homeId, "admin2-uid", CloudHomeStore::Role::Admin));
        Value record = *homes.memberRecord(homeId, "admin2-uid");
        record.set("id", kSecondAdminNumber);
        record.set("name", "Abe");
        ASSERT_TRUE(cloud->store().putDocument("member", std::to_string(homeId) + "/admin2-uid", record));
    }

    static CloudAccount account(const std::string& uid)
    {
        CloudAccount a;
        a.uid = uid;
        a.username = uid + "@example.com";
        a.regionCode = "EU";
        return a;
    }

    void as(Who who)
    {
        const CloudSession* sessions[] = { &owner, &admin, &member, &custom, &stranger };
        signInAs(*sessions[who], kUids[who]);
    }

    static std::int64_t number(Target t)
    {
        const std::int64_t numbers[] = { kSecondAdminNumber, kMemberNumber, kCustomNumber };
        return numbers[t];
    }
    static const char* uidOf(Target t)
    {
        const char* uids[] = { "admin2-uid", "member-uid", "custom-uid" };
        return uids[t];
    }
    // The role a role change gives: an admin and a custom member become
    // ordinary, an ordinary member custom.
    static std::int64_t flipped(Target t) { return t == OrdinaryMember ? -1 : 0; }

    std::optional<Value> record(Target t) { return store().memberRecord(homeId, uidOf(t)); }

    JarvoSmartHomeMember kit;
};

TEST_P(FamilyMemberRightsCloudTest, TheOwnerManagesEveryoneAnAdminOnlyOrdinaryAndCustomMembers)
{
    const WhomCase& c = GetParam();
    Value before = *record(c.target);
    as(c.who);
    Answer a = wait([&](auto done, auto failed) {
        JarvoSmartHomeMemberRequestModel change;
        change.memberId = number(c.target);
        switch (c.op) {
        case Rename:
            change.name = "Renamed";
            change.role = before["role"].intValue();
            return kit.updateHomeMemberInfoWithMemberRequestModel(change, done, failed);
        case Flip:
            change.role = flipped(c.target);
            return kit.updateHomeMemberInfoWithMemberRequestModel(change, done, failed);
        case Promote:
            change.role = 1;
            return kit.updateHomeMemberInfoWithMemberRequestModel(change, done, failed);
        case Remove:
            return kit.removeHomeMemberWithMemberId(number(c.target), done, failed);
        case Grant:
            return kit.saveAuthRoomListWithHomeId(homeId, number(c.target), { kitchen }, [done](const Value&) { done(); },
                failed);
        }
    });
    EXPECT_EQ(a.calls(), 1);
    EXPECT_TRUE(a.onMain);
    std::string got = a.successes ? "ok" : a.error ? a.error->stringCode() : "?";
    EXPECT_EQ(got, c.expected) << (a.error ? a.error->description() : "");

    bool ok = std::string(c.expected) == "ok";
    auto after = record(c.target);
    switch (c.op) {
    case Rename:
        ASSERT_TRUE(after);
        EXPECT_EQ((*after)["name"].stringValue(), ok ? "Renamed" : before["name"].stringValue());
        EXPECT_EQ((*after)["role"].intValue(), before["role"].intValue());
        break;
    case Flip:
    case Promote:
        ASSERT_TRUE(after);
        EXPECT_EQ((*after)["role"].intValue(), ok ? (c.op == Flip ? flipped(c.target) : 1) : before["role"].intValue());
        break;
    case Remove:
        EXPECT_EQ(after.has_value(), !ok);
        break;
    case Grant:
        EXPECT_EQ(store().roomsGranted(homeId, uidOf(c.target)), ok ? std::vector<std::int64_t> { kitchen } : std::vector<std::int64_t> {});
        break;
    }
}

// Written out by hand rather than derived: this is the rule the member
// screens rely on. A member acting on itself may take a new name and leave.
std::vector<WhomCase> whomCases()
{
    const char* OK = "ok";
    const char* PD = "PERMISSION_DENIED";
    struct Row {
        Who who;
        Target target;
        const char* rename;
        const char* flip;
        const char* promote; // nullptr: the target is an admin already
        const char* remove;
        const char* grant;
    };
    const Row rows[] = {
        { Owner, SecondAdmin, OK, OK, nullptr, OK, OK },
        { Owner, OrdinaryMember, OK, OK, OK, OK, OK },
        { Owner, CustomMember, OK, OK, OK, OK, OK },
        { Admin, SecondAdmin, PD, PD, nullptr, PD, PD },
        { Admin, OrdinaryMember, OK, OK, PD, OK, OK },
        { Admin, CustomMember, OK, OK, PD, OK, OK },
        { Member, SecondAdmin, PD, PD, nullptr, PD, PD },
        { Member, OrdinaryMember, OK, PD, PD, OK, PD },
        { Member, CustomMember, PD, PD, PD, PD, PD },
        { Custom, SecondAdmin, PD, PD, nullptr, PD, PD },
        { Custom, OrdinaryMember, PD, PD, PD, PD, PD },
        { Custom, CustomMember, OK, PD, PD, OK, PD },
    };
    std::vector<WhomCase> list;
    for (const Row& r : rows) {
        list.push_back({ r.who, r.target, Rename, r.rename });
        list.push_back({ r.who, r.target, Flip, r.flip });
        if (r.promote)
            list.push_back({ r.who, r.target, Promote, r.promote });
        list.push_back({ r.who, r.target, Remove, r.remove });
        list.push_back({ r.who, r.target, Grant, r.grant });
    }
    // Someone outside the home is told the member does not exist.
    for (Target t : { SecondAdmin, CustomMember })
        for (Op op : { Rename, Flip, Remove, Grant })
            list.push_back({ Stranger, t, op, "NOT_EXISTS" });
    return list;
}

INSTANTIATE_TEST_SUITE_P(WhoMayChangeWhom, FamilyMemberRightsCloudTest, ::testing::ValuesIn(whomCases()),
    [](const ::testing::TestParamInfo<WhomCase>& info) {
        return std::string(kOpNames[info.param.op]) + "_of_" + kTargetNames[info.param.target] + "_by_"
            + kWhoNames[info.param.who];
    });

// Roles stay within -1 to 2; 2 is the owner's to give, to a member who
// joined with an account, as a hand-over.
TEST_F(FamilyMemberRightsCloudTest, RolesStayInRangeAndTheHomeGoesOnlyToAJoinedAccount)
{
    ASSERT_TRUE(cloud->createAccount(account("invited-uid"), "password"));
    CloudHomeStore homes = store();
    ASSERT_TRUE(homes.putMember(homeId, "invited-uid", CloudHomeStore::Role::Member, 1));
    Value invited = *homes.memberRecord(homeId, "invited-uid");
    invited.set("id", 8005);
    ASSERT_TRUE(cloud->store().putDocument("member", std::to_string(homeId) + "/invited-uid", invited));

    struct Case {
        Who who;
        std::int64_t memberId;
        std::int64_t role;
        const char* expected;
    } cases[] = {
        { Owner, kMemberNumber, 3, "PARAM_ERROR" },
        { Owner, kMemberNumber, -2, "PARAM_ERROR" },
        { Owner, 8005, 2, "PARAM_ERROR" },            // invited, not joined
        { Admin, kMemberNumber, 2, "PERMISSION_DENIED" },
        { Member, kMemberNumber, 2, "PERMISSION_DENIED" }, // not even to itself
        { Custom, kCustomNumber, 0, "PERMISSION_DENIED" }, // no way out of its own limits
    };
    for (const auto& c : cases) {
        as(c.who);
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartHomeMemberRequestModel change;
            change.memberId = c.memberId;
            change.role = c.role;
            kit.updateHomeMemberInfoWithMemberRequestModel(change, done, failed);
        });
        // The kit leaves a role outside -1..2 out of the call; the cloud
        // refuses it when sent raw.
        if (c.role < -1 || c.role > 2) {
            Outcome raw = call("jarvo.m.group.member.update", Value::dict({ { "id", c.memberId }, { "role", c.role } }),
                Value(), "3.2");
            EXPECT_EQ(raw.error ? raw.error->stringCode() : "ok", c.expected) << kWhoNames[c.who] << " role " << c.role;
            continue;
        }
        EXPECT_EQ(a.calls(), 1);
        EXPECT_EQ(a.error ? a.error->stringCode() : "ok", c.expected) << kWhoNames[c.who] << " role " << c.role;
    }
    EXPECT_EQ(cloud->store().home(homeId)->ownerUid, "owner-uid");
    EXPECT_EQ((*store().memberRecord(homeId, "custom-uid"))["role"].intValue(), -1);
}

} // namespace memberrights
