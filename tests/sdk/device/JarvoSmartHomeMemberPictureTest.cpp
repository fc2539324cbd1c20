// Members with pictures and roles against the local cloud: the home's three
// invitation forms, the member facade's picture and record updates, and a
// picture the storage refuses, which fails once and sends no member call.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudFault.h"

namespace {

// Every upload in these tests sends these bytes. The first test expects the stored name to contain
// .png and the stored object to equal them byte for byte, so a change here has to keep both true.
const Bytes kPicture { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0x01 };

// Adds three accounts to the shared cloud fixture and wraps the two things the tests keep doing:
// waiting for a call that answers with a value, and reading one member back from the cloud's list.
class JarvoSmartHomeMemberPictureTest : public DeviceCloudFixture {
protected:
    // The base set-up comes first because the sign-ins need what it prepares. The three accounts
    // are signed in so that the tests can invite them, and the last line leaves the owner as the
    // account each test starts with.
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        for (const char* uid : { "third-uid", "fourth-uid", "fifth-uid" })
            signIn(uid);
        signInAs(owner, "owner-uid");
    }

    // Runs one asynchronous call to its answer and returns both the value and the answer record. T
    // is named by the caller, Start is deduced. After a failure the optional is empty, so a caller
    // checks it, or the success count, before reading the value.
    template<class T, class Start> std::pair<std::optional<T>, Answer> get(Start start)
    {
        std::optional<T> value;
        Answer a = wait([&](auto done, auto failed) {
            // The value is stored before done() reports the answer, so it is already there when
            // the wait ends.
            start([&value, done](const T& v) { value = v; done(); }, failed);
        });
        return { value, a };
    }

    // Fetches the member list of the current home and picks one uid from it, so it shows what the
    // cloud holds now and not what an update call returned. The home member must already stand for
    // homeId. A uid that is not listed gives nullopt, and so does a failed list, which is also
    // recorded as a test failure.
    std::optional<JarvoSmartHomeMemberModel> listed(const std::string& uid)
    {
        auto [list, a] = get<std::vector<JarvoSmartHomeMemberModel>>(
            [&](auto ok, auto failed) { home->getHomeMemberListWithSuccess(ok, failed); });
        EXPECT_EQ(a.successes, 1);
        // The fallback vector lets the loop run over nothing when the list call failed. The
        // temporary lives as long as the loop does.
        for (const auto& m : list.value_or(std::vector<JarvoSmartHomeMemberModel> {}))
            if (m.uid == uid)
                return m;
        return std::nullopt;
    }

    // Holds id 0 until a test puts in an object for homeId. Tests that call listed() have to do
    // that first; the rights test works through the member facade alone and never touches it.
    std::shared_ptr<JarvoSmartHome> home = JarvoSmartHome::homeWithHomeId(0);
    std::shared_ptr<JarvoSmartHomeMember> members = std::make_shared<JarvoSmartHomeMember>();
};

// Each form is sent for a different account, then checked in three places: the parameters the
// cloud received, the value the call returned and the member as the cloud lists it afterwards.
TEST_F(JarvoSmartHomeMemberPictureTest, TheThreeInvitationFormsReachTheCloudAsTheyShould)
{
    home = JarvoSmartHome::homeWithHomeId(homeId);
    using Invite = std::function<void(JarvoSmartHome::InvitationSuccess, JarvoSmartHome::FailureBlock)>;
    // One invitation form with what it should lead to. The version is the API version of the
    // request, and role and dealStatus are read from the member list, not from the request.
    struct Case {
        const char* name;
        Invite invite;
        const char* version;
        std::string uid;
        bool picture;
        std::int64_t role;
        std::int64_t dealStatus;
        // Keys that must be missing from the request altogether; an empty value under such a key
        // would fail the check too.
        std::vector<std::string> absentKeys;
    };
    // No name, role or picture is set here, so the request has to leave name and headPic out and
    // the member ends with role 0. autoAccept is what makes its dealStatus 2 where the other two
    // forms give 1.
    JarvoSmartHomeAddMemberRequestModel byRecord;
    byRecord.account = "fifth-uid@example.com";
    byRecord.countryCode = "86";
    byRecord.autoAccept = true;
    // The three forms use three API versions: 3.0 carries the admin flag, 3.2 the role, 4.0 the
    // record. The lambdas capture by reference, so they use the home object assigned at the top of
    // the test.
    const Case cases[] = {
        { "administrator form with a picture",
            [&](auto ok, auto failed) {
                // The admin flag turns into role 1 in the member list although the request carries
                // no role key.
                home->addHomeMemberWithName_headPic_countryCode_userAccount_isAdmin("Third", kPicture, "86",
                    "third-uid@example.com", true, ok, failed);
            },
            "3.0", "third-uid", true, 1, 1, { "role" } },
        { "role form without a picture",
            [&](auto ok, auto failed) {
                // A missing picture is passed as nullopt and leaves no headPic key. Role -1 goes
                // through as it is and comes back as -1 in the list.
                home->addHomeMemberWithName_headPic_countryCode_userAccount_role("Fourth", std::nullopt, "86",
                    "fourth-uid@example.com", -1, ok, failed);
            },
            "3.2", "fourth-uid", false, -1, 1, { "admin", "headPic" } },
        { "record form, accepted at once, without a name",
            [&](auto ok, auto failed) { home->addHomeMemberWithAddMemeberRequestModel(byRecord, ok, failed); },
            "4.0", "fifth-uid", false, 0, 2, { "name", "headPic", "admin" } },
    };
    // Members added by one pass stay in the home for the next. Each case therefore needs an
    // account of its own, since a second invitation of the same account would be refused.
    for (const auto& c : cases) {
        auto [result, a] = get<Value>(c.invite);
        ASSERT_EQ(a.successes, 1) << c.name << ": " << (a.error ? a.error->message() : "");
        EXPECT_EQ(a.calls(), 1) << c.name;
        // The call has succeeded by this point, so the last add the cloud received belongs to this
        // case.
        auto sent = cloud->receivedCalls("jarvo.m.group.member.add").back();
        EXPECT_EQ(sent.version, c.version) << c.name;
        EXPECT_EQ(sent.params["groupId"], Value(homeId)) << c.name;
        for (const auto& key : c.absentKeys)
            EXPECT_FALSE(sent.params.contains(key)) << c.name << " sends no " << key;
        auto member = listed(c.uid);
        ASSERT_TRUE(member) << c.name;
        EXPECT_EQ((*result)["memberId"], Value(std::to_string(member->memberId))) << c.name << ": the number as text";
        EXPECT_EQ(member->role, c.role) << c.name;
        EXPECT_EQ(member->dealStatus, c.dealStatus) << c.name;
        // With a picture, the bare stored name links the four checks: it is what the call returns,
        // what the request carries, a part of the member's listed headPic, and the object's name
        // below memberavatar/ in the storage.
        if (c.picture) {
            std::string stored = (*result)["headPic"].stringValue();
            EXPECT_NE(stored.find(".png"), std::string::npos) << stored;
            EXPECT_EQ(sent.params["headPic"], Value(stored)) << "the stored name goes to the cloud";
            EXPECT_NE(member->headPic.find(stored), std::string::npos) << member->headPic;
            EXPECT_EQ(cloud->storedObject("memberavatar/" + stored), kPicture);
        } else {
            // Without a picture the result still has a headPic entry, and it is the empty string.
            EXPECT_EQ((*result)["headPic"], Value("")) << c.name;
        }
    }
}

// Three ways of sending a picture are tried under each refused status: the home's invitation, the
// facade's invitation and the facade's picture change. The upload comes before the member call, so
// a failed upload has to end the whole operation with one failure.
TEST_F(JarvoSmartHomeMemberPictureTest, AStorageRefusalFailsOnceAndSendsNoMemberCall)
{
    home = JarvoSmartHome::homeWithHomeId(homeId);
    // A 201 or 204 is no proof the picture was kept: only a 200 is.
    struct Case {
        const char* what;
        CloudFault fault;
    };
    // The last two statuses count as success in HTTP at large. They are listed so that a check for
    // the whole 2xx range would fail this test.
    const Case refusals[] = {
        { "500 from the storage", CloudFault::httpStatus("/storage/", 500, "full") },
        { "201 from the storage", CloudFault::httpStatus("/storage/", 201, "") },
        { "204 from the storage", CloudFault::httpStatus("/storage/", 204, "") },
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        // The fault of the pass before is set to keep firing, so it must be taken out or it would
        // stand beside the new one and blur which status was tested.
        cloud->clearFaults();
        // The table entry is const, so the repeat count is set on a copy.
        CloudFault fault = c.fault;
        // Three uploads follow in this pass and each of them has to be refused. A fault that fired
        // once would let the second and third picture through.
        fault.times = -1;
        cloud->injectFault(fault);
        // The counts are taken before the calls and compared after them, so the checks hold
        // whatever number of member calls the cloud has seen so far.
        std::size_t adds = cloud->receivedCount("jarvo.m.group.member.add");
        std::size_t updates = cloud->receivedCount("jarvo.m.group.member.update");
        // The invitation answers with a value while the waiting helper expects a callback without
        // arguments, so the small lambda drops the value. The same is done for the facade's
        // invitation below.
        Answer invited = wait([&](auto done, auto failed) {
            home->addHomeMemberWithName_headPic_countryCode_userAccount_isAdmin("Third", kPicture, "86",
                "third-uid@example.com", false, [done](const Value&) { done(); }, failed);
        });
        Answer added = wait([&](auto done, auto failed) {
            members->addHomeMemberWithHomeId(homeId, "Third", kPicture, "86", "third-uid@example.com", false,
                [done](const Value&) { done(); }, failed);
        });
        // The picture change needs no such wrapper, because its success callback takes no
        // arguments.
        Answer changed = wait([&](auto done, auto failed) {
            members->updateHomeMemberHeadPicWithMemberId(8001, kPicture, false, done, failed);
        });
        // All three answers have to look alike: one failure, no success beside it, and delivery on
        // the main side.
        for (const Answer* a : { &invited, &added, &changed }) {
            EXPECT_EQ(a->failures, 1) << "an HTTP status other than 200 is no stored picture";
            EXPECT_EQ(a->calls(), 1);
            EXPECT_TRUE(a->onMain);
        }
        // Equal counts show that neither an add nor an update went out after the refused upload.
        EXPECT_EQ(cloud->receivedCount("jarvo.m.group.member.add"), adds);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.group.member.update"), updates);
    }
    // The last case's fault would otherwise go on firing after the loop.
    cloud->clearFaults();
}

// Goes through the facade's updates in order on one member, 8001, whose uid is member-uid. State
// carries over from step to step, and the final step gives the home away, so new steps belong
// before it.
TEST_F(JarvoSmartHomeMemberPictureTest, TheMemberFacadeSendsPicturesAndRecordChanges)
{
    home = JarvoSmartHome::homeWithHomeId(homeId);
    // The picture form of the facade's invitation takes name, picture, country code, account. The
    // form without a picture, used in the member test, takes country code, account, name, so the
    // arguments cannot be carried over by position.
    auto [added, a] = get<Value>([&](auto ok, auto failed) {
        members->addHomeMemberWithHomeId(homeId, "Third", kPicture, "86", "third-uid@example.com", false, ok, failed);
    });
    ASSERT_TRUE(added) << (a.error ? a.error->message() : "");
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.group.member.add").back().version, "3.0");
    EXPECT_GT((*added)["memberId"].intValue(), 0);
    EXPECT_FALSE((*added)["headPic"].stringValue().empty());

    // A picture uploaded on its own, then named; a name never uploaded is refused.
    auto [stored, up] = get<std::string>([&](auto ok, auto failed) { members->uploadImage(kPicture, ok, failed); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find('/'), std::string::npos) << "the last component of the stored path";
    // The upload alone changes no member. Only this update, which sends the stored name, ties the
    // picture to member 8001, and the next line reads it back from the list.
    ASSERT_EQ(wait([&](auto d, auto f) { members->updateHomeMemberInfoWithMemberId(8001, "Member", *stored, false, d, f); }).successes, 1);
    EXPECT_NE(listed("member-uid")->headPic.find(*stored), std::string::npos);
    Answer unknown = wait([&](auto d, auto f) { members->updateHomeMemberInfoWithMemberId(8001, "Member", "nope.png", false, d, f); });
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->stringCode(), "PARAM_ERROR");
    // The remark name is written through the same update API and shows up as the member's name in
    // the list.
    ASSERT_EQ(wait([&](auto d, auto f) { members->updateHomeMemberRemarkNameWithMemberId(8001, "Remark", false, d, f); }).successes, 1);
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.group.member.update").back().version, "3.0");
    EXPECT_EQ(listed("member-uid")->name, "Remark");

    // The record form sends what is set; roles outside -1..2 stay out.
    struct Case {
        // One record and the exact set of keys it should send. An empty refusal means the call has
        // to succeed.
        const char* name;
        JarvoSmartHomeMemberRequestModel change;
        std::vector<std::string> keys;
        std::string refusal;
    };
    // Builds a change for member 8001. A nullopt name and a false picture flag leave their fields
    // unset, while the role is always assigned, so a case without a role change passes a number
    // outside -1..2.
    auto with = [](std::optional<std::string> name, std::int64_t role, bool picture) {
        JarvoSmartHomeMemberRequestModel m;
        m.memberId = 8001;
        m.name = std::move(name);
        m.role = role;
        if (picture)
            m.headPic = kPicture;
        return m;
    };
    // The cases build on each other. Role goes from -1 back to 0 in the third and fourth, and role
    // 2 has to stay last because the home has another owner after it.
    const Case cases[] = {
        { "the member id alone", with(std::nullopt, -999, false), { "id" }, "" },
        { "a name and role 3", with("Renamed", 3, false), { "id", "name" }, "" },
        { "custom member", with(std::nullopt, -1, false), { "id", "role" }, "" },
        { "ordinary again, with a picture", with(std::nullopt, 0, true), { "headPic", "id", "role" }, "" },
        // Role 2 hands the home to the member (docs/protocols.md 24.4).
        { "role 2 is sent and hands the home over", with(std::nullopt, 2, false), { "id", "role" }, "" },
    };
    for (const auto& c : cases) {
        Answer done = wait([&](auto d, auto f) { members->updateHomeMemberInfoWithMemberRequestModel(c.change, d, f); });
        EXPECT_EQ(done.calls(), 1) << c.name;
        auto sent = cloud->receivedCalls("jarvo.m.group.member.update").back();
        EXPECT_EQ(sent.version, "3.2") << c.name;
        // The keys are compared in the order the dictionary gives them, which is why the table
        // lists them alphabetically, headPic before id before role.
        std::vector<std::string> keys;
        for (const auto& [key, value] : sent.params.dictionaryValue())
            keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.refusal.empty())
            EXPECT_EQ(done.successes, 1) << c.name << ": " << (done.error ? done.error->message() : "");
        else
            EXPECT_EQ(done.error ? done.error->stringCode() : "", c.refusal) << c.name;
        // Checked inside the loop because the next case changes the role again. The name set by
        // the second case is still Renamed although the third and fourth sent none, so an unset
        // field leaves the cloud's value alone, and the role is back from -1 to 0.
        if (std::string(c.name) == "ordinary again, with a picture") {
            auto before = listed("member-uid");
            EXPECT_EQ(before->name, "Renamed");
            EXPECT_EQ(before->role, 0);
        }
    }
    // Role 2 shows in both places: the member's own record and the home's ownerUid.
    auto member = listed("member-uid");
    EXPECT_EQ(member->role, 2);
    EXPECT_EQ(cloud->store().home(homeId)->ownerUid, "member-uid");
}

// The first half saves and reads grants as the owner, the second half reads them as the member.
// The lamp's place in the hall and the grants left by the last save decide what the member sees at
// the end.
TEST_F(JarvoSmartHomeMemberPictureTest, RightsAreSavedByManagersAndReadByTheMemberItself)
{
    // Rooms are made in the cloud's store directly, so no request of the kit is involved in the
    // preparation.
    CloudHomeStore homes(cloud->store());
    std::int64_t hall = *homes.createRoom(homeId, "Hall");
    std::int64_t attic = *homes.createRoom(homeId, "Attic");
    Value room = *homes.room(hall);
    // The hall holds the lamp, the attic nothing, and the plug is placed in no room here. The rule
    // device list at the end rests on this.
    room.set("devIds", Value::array({ kLamp }));
    ASSERT_TRUE(homes.putRoom(room));
    CloudHome other;
    // The other home has the same owner, so the later refusal of its room can only come from the
    // room lying outside homeId.
    other.ownerUid = "owner-uid";
    std::int64_t elsewhere = *homes.createRoom(*cloud->store().createHome(other), "Elsewhere");

    // Reads the grants of member 8001 as whichever account is signed in. The word "rooms" asks for
    // rooms, any other word for scenes, and a failed call gives an empty Value.
    auto list = [&](const char* which) {
        auto [rooms, a] = get<Value>([&](auto ok, auto failed) {
            if (std::string(which) == "rooms")
                members->getAuthRoomListWithHomeId(homeId, 8001, ok, failed);
            else
                members->getAuthSceneListWithHomeID(homeId, 8001, ok, failed);
        });
        EXPECT_EQ(a.calls(), 1);
        return rooms ? *rooms : Value();
    };
    auto saveRooms = [&](std::vector<std::int64_t> ids) {
        return wait([&](auto d, auto f) { members->saveAuthRoomListWithHomeId(homeId, 8001, ids, [d](const Value&) { d(); }, f); });
    };

    EXPECT_EQ(saveRooms({ hall }).successes, 1);
    // The home's id travels under the key ownerId, and the rooms travel as text and not as an
    // array.
    auto sent = cloud->receivedCalls("jarvo.m.auth.room.save").back().params;
    EXPECT_EQ(sent["ownerId"], Value(homeId));
    EXPECT_NE(sent["rooms"].stringValue().find('\n'), std::string::npos) << "pretty-printed JSON text";
    Value rooms = list("rooms");
    ASSERT_EQ(rooms.count(), 2u);
    // Both rooms of the home come back, not only the granted one: the hall with auth true, the
    // attic with auth false.
    for (const auto& r : rooms.arrayValue())
        EXPECT_EQ(r["auth"].boolValue(), r["roomId"].intValue() == hall) << r.toJSON();
    Answer foreign = saveRooms({ elsewhere });
    ASSERT_TRUE(foreign.error);
    EXPECT_EQ(foreign.error->stringCode(), "PARAM_ERROR");
    // An empty list is a valid save. It is sent as the text of an empty array; the key is not left
    // out.
    EXPECT_EQ(saveRooms({}).successes, 1);
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.auth.room.save").back().params["rooms"], Value(Value::array().toJSON(true)));
    // Leaves both rooms granted, which the member's view further down depends on.
    ASSERT_EQ(saveRooms({ hall, attic }).successes, 1);

    // Rules are granted by id among the home's own rules.
    for (const char* id : { "rule-1", "rule-2", "rule-3" })
        ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, id,
            Value::dict({ { "id", id }, { "homeId", homeId }, { "name", id }, { "conditions", Value::array() }, { "order", 1 } })));
    ASSERT_EQ(wait([&](auto d, auto f) {
        members->saveAuthSceneListWithHomeId(homeId, 8001, { "rule-1", "rule-2" }, [d](const Value&) { d(); }, f);
    }).successes, 1);
    Value scenes = list("scenes");
    EXPECT_EQ(scenes.count(), 3u) << "every rule of the home, with its grant";
    // Two of the three rules were saved, so two should carry auth true and the third is listed
    // without a grant.
    std::size_t granted = 0;
    for (const auto& rule : scenes.arrayValue())
        granted += rule["auth"].boolValue() ? 1 : 0;
    EXPECT_EQ(granted, 2u);
    // Member 0 is the offer to a member not yet added: nothing granted.
    auto offer = std::make_shared<Value>();
    // The result is held by a shared pointer that the callback copies, so the callback writes to
    // memory it owns a share of.
    Answer owner0 = wait([&](auto d, auto f) {
        members->getAuthRoomListWithHomeId(homeId, 0, [d, offer](const Value& v) { *offer = v; d(); }, f);
    });
    ASSERT_EQ(owner0.successes, 1);
    for (const auto& room : offer->arrayValue())
        EXPECT_FALSE(room["auth"].boolValue()) << room.toJSON();

    // The member reads its own rights, may not change them; as a custom
    // member its rule devices are those of its rooms.
    signInAs(member, "member-uid");
    EXPECT_EQ(list("rooms").count(), 2u);
    // Even a grant it already has cannot be saved by the member: the refusal depends on who asks,
    // not on what is asked.
    Answer selfSave = saveRooms({ hall });
    ASSERT_TRUE(selfSave.error);
    EXPECT_EQ(selfSave.error->stringCode(), "PERMISSION_DENIED");
    // The role change is made by the owner, and the session then returns to the member, so that
    // the next two requests are answered from the custom member's view.
    signInAs(owner, "owner-uid");
    JarvoSmartHomeMemberRequestModel custom;
    custom.memberId = 8001;
    custom.role = -1;
    ASSERT_EQ(wait([&](auto d, auto f) { members->updateHomeMemberInfoWithMemberRequestModel(custom, d, f); }).successes, 1);
    signInAs(member, "member-uid");
    auto request = std::make_shared<JarvoSmartRequest>();
    // This form of the request passes the home's id in a dictionary of its own, apart from the
    // parameters, which are empty.
    auto [ruleDevices, got] = get<Value>([&](auto ok, auto failed) {
        request->requestWithApiName("jarvo.m.my.rule.device.list", Value::dict(), Value::dict({ { "gid", homeId } }),
            "1.0", ok, failed);
    });
    ASSERT_TRUE(ruleDevices);
    // Both rooms are granted, yet only the hall holds a device. The lamp is therefore the one
    // entry, and the plug, which is in neither room, is missing.
    ASSERT_EQ(ruleDevices->count(), 1u);
    EXPECT_EQ((*ruleDevices)[0]["devId"], Value(kLamp));
    auto [homesList, listedHomes] = get<Value>([&](auto ok, auto failed) {
        request->requestWithApiName("jarvo.m.location.list", Value::dict(), "3.0", ok, failed);
    });
    // The second home made above belongs to the owner alone, so the member's list has a single
    // entry.
    ASSERT_TRUE(homesList && homesList->count() == 1u);
    EXPECT_EQ((*homesList)[0]["role"], Value(-1)) << "a custom member reads its role";
}

} // namespace
