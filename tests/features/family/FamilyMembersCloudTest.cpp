// Members the home names before they have an account, and linking one to
// them later; accounts of another region; the rights lists the member
// screens read (every room and every scene rule with its grant, member 0
// as the offer to a member not yet added); the devices linked to a member;
// and a custom member's home as its own app loads it before and after the
// owner changes its rights. All against the local cloud, as the signed-in
// accounts.

#include "tests/features/family/FamilyCloudFixture.h"

#include <algorithm>

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tools/cloud/CloudSceneRules.h"

namespace {

class FamilyMembersCloudTest : public FamilyCloudFixture {
protected:
    void SetUp() override
    {
        FamilyCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        CloudAccount far;
        far.uid = "far-uid";
        far.username = "far@example.com";
        far.regionCode = "AZ";
        ASSERT_TRUE(cloud->createAccount(far, "password"));
    }

    // Adds a member as the signed-in account the way the add screen does
    // (4.0); the answer, or the cloud's error code.
    std::pair<Value, std::string> add(const std::string& name, const std::string& account, std::int64_t role)
    {
        JarvoSmartHomeAddMemberRequestModel request;
        request.name = name;
        request.countryCode = "86";
        request.account = account;
        request.role = role;
        auto result = std::make_shared<Value>();
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartHome::homeWithHomeId(homeId)->addHomeMemberWithAddMemeberRequestModel(request,
                [done, result](const Value& r) {
                    *result = r;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.calls(), 1);
        return { *result, a.error ? a.error->stringCode() : "ok" };
    }

    std::string link(std::int64_t memberId, const std::string& account, std::int64_t role)
    {
        Outcome o = call("jarvo.m.group.member.account.add",
            Value::dict({ { "id", memberId }, { "countryCode", "86" }, { "userAccount", account }, { "role", role } }),
            Value(), "1.1");
        EXPECT_EQ(o.calls, 1);
        return o.error ? o.error->stringCode() : "ok";
    }

    // The listed member of that number.
    std::optional<JarvoSmartHomeMemberModel> listed(std::int64_t memberId)
    {
        std::vector<JarvoSmartHomeMemberModel> members;
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartHomeMember().getHomeMemberListWithHomeId(homeId,
                [&members, done](const auto& list) {
                    members = list;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->description() : "");
        for (const auto& m : members)
            if (m.memberId == memberId)
                return m;
        return std::nullopt;
    }

    Value rights(const char* api, std::int64_t memberId, std::string* code = nullptr)
    {
        Outcome o = call(api, Value::dict({ { "ownerId", homeId }, { "memberId", memberId } }));
        if (code)
            *code = o.error ? o.error->stringCode() : "ok";
        return o.result.value_or(Value());
    }

    // "name:auth" of each entry, in order.
    static std::string entries(const Value& list, const char* nameKey = "name")
    {
        std::string out;
        for (const auto& e : list.arrayValue())
            out += (out.empty() ? "" : " ") + e[nameKey].stringValue() + ":" + (e["auth"].boolValue() ? "1" : "0");
        return out;
    }

    void putRule(const std::string& id, const std::string& name, bool automation, std::int64_t order,
        std::int64_t home = 0)
    {
        Value conditions = automation ? Value::array({ Value::dict({ { "id", "cond-" + id }, { "entityType", 3 } }) })
                                      : Value::array();
        ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, id,
            Value::dict({ { "id", id }, { "homeId", home ? home : homeId }, { "name", name }, { "conditions", conditions },
                { "actions", Value::array() }, { "order", order }, { "displayColor", "FF8800" },
                { "background", "https://pictures.kalvor.test/" + id + ".png" } })));
    }

    // The devices of the home in the signed-in account's cache after its
    // app loaded the home.
    std::string devicesSeen()
    {
        loadHome();
        std::vector<std::string> ids;
        for (const auto& d : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId))
            ids.push_back(d->devId());
        std::sort(ids.begin(), ids.end());
        std::string out;
        for (const auto& id : ids)
            out += (out.empty() ? "" : " ") + id;
        return out;
    }
};

TEST_F(FamilyMembersCloudTest, AMemberAddedByNameOnlyIsLinkedLaterKeepingItsNumberNameAndRights)
{
    auto [added, code] = add("Gran", "", 0);
    ASSERT_EQ(code, "ok");
    std::int64_t gran = added["memberId"].intValue();
    ASSERT_GT(gran, 0);
    EXPECT_EQ(added["headPic"].stringValue(), "");
    auto record = listed(gran);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Gran");
    EXPECT_EQ(record->uid, "");
    EXPECT_EQ(record->dealStatus, 2);

    // Rooms granted before the link stay with the member.
    Answer granted = wait([&](auto done, auto failed) {
        JarvoSmartHomeMember().saveAuthRoomListWithHomeId(homeId, gran, { kitchen }, [done](const Value&) { done(); }, failed);
    });
    ASSERT_EQ(granted.successes, 1);

    // A blank name without an account names nobody.
    EXPECT_EQ(add("   ", "", 0).second, "PARAM_ERROR");

    struct Case {
        const char* what;
        std::string account;
        std::int64_t role;
        const char* expected;
    } refusals[] = {
        { "an unknown account", "nobody@example.com", -1, "USER_NOT_EXISTS" },
        { "an account of another region", "far@example.com", -1, "USER_DIFFIENT_COUNTRY_URL" },
        { "an account already a member", "member-uid@example.com", -1, "IS_EXISTS" },
        { "a role out of range", "stranger-uid@example.com", 2, "PERMISSION_DENIED" },
    };
    for (const auto& c : refusals)
        EXPECT_EQ(link(gran, c.account, c.role), c.expected) << c.what;
    // An admin does not link anyone as admin.
    signInAs(admin, "admin-uid");
    EXPECT_EQ(link(gran, "stranger-uid@example.com", 1), "PERMISSION_DENIED");
    EXPECT_EQ(listed(gran)->uid, "");

    EXPECT_EQ(link(gran, "stranger-uid@example.com", -1), "ok");
    record = listed(gran);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->uid, "stranger-uid");
    EXPECT_EQ(record->name, "Gran");
    EXPECT_EQ(record->role, -1);
    EXPECT_EQ(record->dealStatus, 1);
    EXPECT_EQ(store().roomsGranted(homeId, "stranger-uid"), std::vector<std::int64_t> { kitchen });
    // Linked once; the number no longer names a person without an account.
    EXPECT_EQ(link(gran, "stranger-uid@example.com", -1), "IS_EXISTS");

    // Once it accepts, the account is the custom member of its rooms.
    signInAs(stranger, "stranger-uid");
    EXPECT_FALSE(call("jarvo.m.group.member.process", Value::dict({ { "gid", homeId }, { "action", true } })).error);
    EXPECT_EQ(devicesSeen(), kPlug);
    EXPECT_EQ(listed(gran)->memberId, gran);
}

TEST_F(FamilyMembersCloudTest, AnAccountOfAnotherRegionIsRefusedByItsOwnCodeAndNothingIsStored)
{
    auto before = cloud->store().documents("member").size();
    EXPECT_EQ(add("Far", "far@example.com", 0).second, "USER_DIFFIENT_COUNTRY_URL");
    signInAs(admin, "admin-uid");
    EXPECT_EQ(add("Far", "far@example.com", -1).second, "USER_DIFFIENT_COUNTRY_URL");
    EXPECT_EQ(cloud->store().documents("member").size(), before);
    EXPECT_FALSE(store().memberRecord(homeId, "far-uid"));
    // The same region's account is added.
    EXPECT_EQ(add("Stranger", "stranger-uid@example.com", -1).second, "ok");
}

TEST_F(FamilyMembersCloudTest, RightsListsOfferEveryRoomAndRuleWithItsGrantAndNameAndGenre)
{
    putRule("rule-movie", "Movie", false, 1);
    putRule("rule-dusk", "Dusk", true, 2);
    putRule("rule-other", "Elsewhere", false, 1, homeId + 1000);

    // Member 0: what the add screen offers, nothing granted.
    signInAs(admin, "admin-uid");
    EXPECT_EQ(entries(rights("jarvo.m.auth.room.list", 0)), "Kitchen:0 Bedroom:0");
    Value rules = rights("jarvo.m.auth.rule.list", 0);
    EXPECT_EQ(entries(rules), "Movie:0 Dusk:0");
    ASSERT_EQ(rules.count(), 2u);
    EXPECT_EQ(rules[0]["ruleGenre"].intValue(), 1);
    EXPECT_EQ(rules[1]["ruleGenre"].intValue(), 2);
    EXPECT_EQ(rules[0]["displayColor"].stringValue(), "FF8800");
    EXPECT_EQ(rules[1]["background"].stringValue(), "https://pictures.kalvor.test/rule-dusk.png");
    Value offered = rights("jarvo.m.auth.room.list", 0);
    for (const auto& room : offered.arrayValue())
        EXPECT_EQ(room["type"].intValue(), 1);
    signInAs(member, "member-uid");
    std::string code;
    rights("jarvo.m.auth.room.list", 0, &code);
    EXPECT_EQ(code, "PERMISSION_DENIED");

    signInAs(admin, "admin-uid");
    struct Save {
        const char* what;
        const char* ruleIds;
        const char* expected;
    } saves[] = {
        { "a rule of another home", "[\"rule-other\"]", "PARAM_ERROR" },
        { "no such rule", "[\"rule-nope\"]", "PARAM_ERROR" },
        { "not an array", "\"rule-movie\"", "PARAM_ERROR" },
        { "the home's scene", "[\"rule-movie\"]", "ok" },
    };
    for (const auto& s : saves) {
        Outcome o = call("jarvo.m.auth.rule.save",
            Value::dict({ { "ownerId", homeId }, { "memberId", kCustomNumber }, { "ruleIds", s.ruleIds } }));
        EXPECT_EQ(o.error ? o.error->stringCode() : "ok", s.expected) << s.what;
    }
    EXPECT_EQ(entries(rights("jarvo.m.auth.rule.list", kCustomNumber)), "Movie:1 Dusk:0");
    // The custom member reads its own, the ordinary member not someone else's.
    signInAs(custom, "custom-uid");
    EXPECT_EQ(entries(rights("jarvo.m.auth.rule.list", kCustomNumber)), "Movie:1 Dusk:0");
    signInAs(member, "member-uid");
    rights("jarvo.m.auth.rule.list", kCustomNumber, &code);
    EXPECT_EQ(code, "PERMISSION_DENIED");
}

TEST_F(FamilyMembersCloudTest, AMembersLinkedDevicesComeByProductTypeWithTheirRoomAndBinding)
{
    CloudHomeStore homes = store();
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "lock.p" }, { "name", "Lock" }, { "category", "jjaf" } })));
    addCloudDevice("lock-1", "lock.p", true, Value::dict({ { "boundMemberIds", Value::array({ kCustomNumber }) } }));
    Value bedroomRecord = *homes.room(bedroom);
    bedroomRecord.set("devIds", Value::array({ "lock-1" }));
    ASSERT_TRUE(homes.putRoom(bedroomRecord));
    ASSERT_TRUE(cloud->store().putDocument(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, "custom-uid"),
        Value::dict({ { "rooms", Value::array({ kitchen }) }, { "ruleIds", Value::array() } })));

    auto listOf = [&](std::int64_t memberId, std::string* code = nullptr) {
        Outcome o = call("jarvo.m.group.member.device.list", Value::dict({ { "relationId", memberId } }));
        if (code)
            *code = o.error ? o.error->stringCode() : "ok";
        return o.result.value_or(Value());
    };
    // The custom member: its granted plug and the lock bound to it,
    // though the lock's room is not granted.
    Value list = listOf(kCustomNumber);
    ASSERT_EQ(list["jjaf"].count(), 1u) << list.toJSON();
    EXPECT_EQ(list["jjaf"][0]["devId"].stringValue(), "lock-1");
    EXPECT_EQ(list["jjaf"][0]["room"].stringValue(), "Bedroom");
    EXPECT_TRUE(list["jjaf"][0]["relation"].boolValue());
    ASSERT_EQ(list["other"].count(), 1u) << list.toJSON();
    EXPECT_EQ(list["other"][0]["devId"].stringValue(), kPlug);
    EXPECT_EQ(list["other"][0]["room"].stringValue(), "Kitchen");
    EXPECT_FALSE(list["other"][0]["relation"].boolValue());

    // An ordinary member sees every device; none is bound to it.
    list = listOf(kMemberNumber);
    EXPECT_EQ(list["other"].count() + list["jjaf"].count(), 3u) << list.toJSON();

    struct Who {
        const CloudSession* session;
        const char* uid;
        std::int64_t memberId;
        const char* expected;
    } askers[] = {
        { &member, "member-uid", kMemberNumber, "ok" },
        { &member, "member-uid", kCustomNumber, "PERMISSION_DENIED" },
        { &stranger, "stranger-uid", kCustomNumber, "NOT_EXISTS" },
        { &admin, "admin-uid", kCustomNumber, "ok" },
    };
    for (const auto& w : askers) {
        signInAs(*w.session, w.uid);
        std::string code;
        listOf(w.memberId, &code);
        EXPECT_EQ(code, w.expected) << w.uid << " asking for " << w.memberId;
    }
}

// What a custom member's own app loads follows its rights at once: no
// room, then the kitchen with the plug; a command to the lamp is refused.
TEST_F(FamilyMembersCloudTest, ACustomMembersOwnAppSeesOnlyWhatItsRightsGrant)
{
    signInAs(custom, "custom-uid");
    EXPECT_EQ(devicesSeen(), "");

    signInAs(owner, "owner-uid");
    Answer granted = wait([&](auto done, auto failed) {
        JarvoSmartHomeMember().saveAuthRoomListWithHomeId(homeId, kCustomNumber, { kitchen }, [done](const Value&) { done(); },
            failed);
    });
    ASSERT_EQ(granted.successes, 1);

    signInAs(custom, "custom-uid");
    EXPECT_EQ(devicesSeen(), kPlug);
    auto rooms = JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(homeId);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]->name(), "Kitchen");
    Outcome refused = call("jarvo.m.device.dp.publish",
        Value::dict({ { "devId", kLamp }, { "dps", Value::dict({ { "1", true } }) } }));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "NOT_EXISTS");

    // Made an ordinary member, it sees the whole home again.
    signInAs(owner, "owner-uid");
    Answer ordinary = wait([&](auto done, auto failed) {
        JarvoSmartHomeMemberRequestModel change;
        change.memberId = kCustomNumber;
        change.role = 0;
        JarvoSmartHomeMember().updateHomeMemberInfoWithMemberRequestModel(change, done, failed);
    });
    ASSERT_EQ(ordinary.successes, 1);
    signInAs(custom, "custom-uid");
    EXPECT_EQ(devicesSeen(), std::string(kLamp) + " " + kPlug);
}

} // namespace
