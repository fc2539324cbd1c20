// Device and group sharing against the local cloud: only the home's owner or
// an admin shares, never with an unknown account or with itself; the
// receiver sees what was shared until either side removes it. And the share
// records decoded from replies with missing and wrongly typed fields.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <algorithm>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Objects/JarvoSmartHomeDeviceShare.h"
#include "sdk/device/Service/JVDeviceService.h"

namespace {

// Fixture for the sharing tests: a test body starts signed in as the owner, with the friend's
// session already open. Tests switch sides with signInAs, and the helpers below turn callback
// calls into plain return values. They act for whichever account is signed in when they are
// called, so the switch has to come first.
class JarvoSmartHomeDeviceShareTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        // The friend's session is opened before the owner signs in, so a test starts as the owner
        // whichever account signIn leaves current.
        friendSession = signIn("friend-uid");
        signInAs(owner, "owner-uid");
    }

    // Runs an operation whose success takes one value; the value and how it ended.
    template<class T, class Start> std::pair<std::optional<T>, Answer> get(Start start)
    {
        // Stays empty when the success callback never ran, which lets a caller tell a failure from
        // a success that carried a default value. T appears only in the result, so it can't be
        // deduced and callers have to name it.
        std::optional<T> value;
        Answer a = wait([&](auto done, auto failed) {
            // The value is stored before done() reports the end, so it is in place once wait
            // returns. It is held by reference, so the operation must have ended by then.
            start([&value, done](const T& v) { value = v; done(); }, failed);
        });
        return { value, a };
    }

    // A failed call also gives an empty list, so the check on successes is what makes a later "is
    // empty" assertion mean something. It is an EXPECT because ASSERT macros need a function that
    // returns void.
    std::vector<JarvoSmartShareMemberModel> receivedList()
    {
        auto [list, a] = get<std::vector<JarvoSmartShareMemberModel>>(
            [&](auto ok, auto failed) { share->getReceiveMemberListWithSuccess(ok, failed); });
        EXPECT_EQ(a.successes, 1);
        return list.value_or(std::vector<JarvoSmartShareMemberModel> {});
    }

    // The devices the signed-in account's shared list holds, as the kit loads it.
    std::vector<std::string> sharedDeviceIds()
    {
        // The ids are read from the process-wide home cache and not from the reply, so a test sees
        // what the load left there. Each call loads again, so the answer follows the account
        // signed in now.
        auto service = std::make_shared<JVDeviceService>();
        EXPECT_EQ(wait([&](auto done, auto failed) { service->getSharedDeviceList(done, failed); }).successes, 1);
        // The cache is drained between the load and the read, so that the loop below does not run
        // ahead of cache work still pending.
        JVHomeCacheService::sharedInstance()->drain();
        std::vector<std::string> ids;
        for (const auto& d : JVHomeCacheService::sharedInstance()->getSharedDeviceList())
            ids.push_back(d->devId());
        return ids;
    }

    // Shares the lamp as the signed-in account and returns the relation id that the later calls of
    // a test work on. A failure gives 0 and does not stop the test, which is why callers assert
    // that the id is above 0.
    std::int64_t shareLampWithFriend()
    {
        auto [member, a] = get<JarvoSmartShareMemberModel>([&](auto ok, auto failed) {
            share->addDeviceShareWithHomeId(homeId, "86", "friend-uid@example.com", kLamp, ok, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return member ? member->memberId : 0;
    }

    CloudSession friendSession;
    // One object serves both sides of a share. The account a call acts for comes from the current
    // sign-in and not from this object.
    std::shared_ptr<JarvoSmartHomeDeviceShare> share = std::make_shared<JarvoSmartHomeDeviceShare>();
};

TEST_F(JarvoSmartHomeDeviceShareTest, OnlyManagersShareAndOnlyWithAnotherKnownAccount)
{
    // A second home with the same owner. The refusal of its device below therefore comes from the
    // device lying outside homeId, not from the owner having no right to it.
    CloudHome elsewhere;
    elsewhere.ownerUid = "owner-uid";
    CloudDevice foreign;
    foreign.devId = "other-home-dev";
    foreign.homeId = *cloud->store().createHome(elsewhere);
    ASSERT_TRUE(cloud->store().putDevice(foreign));

    // An empty code means the share must succeed; any other text is the error code expected.
    // asMember picks the ordinary member's session over the owner's.
    struct Case {
        const char* name;
        bool asMember;
        std::string account;
        std::vector<std::string> devIds;
        std::string code;
    };
    // The one successful case stands last, because the request check after the loop reads the most
    // recent call. The other-home case mixes a valid lamp with the foreign device, and the whole
    // request is refused, not just the foreign part.
    const Case cases[] = {
        { "an ordinary member may not share", true, "friend-uid@example.com", { kLamp }, "PERMISSION_DENIED" },
        { "an unknown account", false, "nobody@example.com", { kLamp }, "USER_NOT_EXISTS" },
        { "oneself", false, "owner-uid@example.com", { kLamp }, "SHARE_TO_SELF" },
        { "a device of another home", false, "friend-uid@example.com", { kLamp, foreign.devId }, "PARAM_ERROR" },
        { "the owner shares", false, "friend-uid@example.com", { kLamp, kPlug }, "" },
    };
    for (const auto& c : cases) {
        if (c.asMember)
            signInAs(member, "member-uid");
        else
            signInAs(owner, "owner-uid");
        auto [added, a] = get<JarvoSmartShareMemberModel>([&](auto ok, auto failed) {
            share->addShareWithHomeId(homeId, "86", c.account, c.devIds, ok, failed);
        });
        // Exactly one callback, success or failure, may run; a call that reported both ways would
        // count two.
        EXPECT_EQ(a.calls(), 1) << c.name;
        EXPECT_TRUE(a.onMain) << c.name;
        if (c.code.empty()) {
            ASSERT_TRUE(added) << c.name << ": " << (a.error ? a.error->message() : "");
            EXPECT_GT(added->memberId, 0);
            EXPECT_EQ(added->nickName, "friend-uid@example.com") << "the receiver's name as the cloud gives it";
            EXPECT_EQ(added->userName, c.account) << "the account as typed";
        } else {
            ASSERT_TRUE(a.error) << c.name;
            EXPECT_EQ(a.error->stringCode(), c.code) << c.name;
        }
    }
    auto sent = cloud->receivedCalls("jarvo.m.sharing.member.add").back().params;
    EXPECT_EQ(sent["groupId"], Value(homeId)) << "the home id travels as a number";
    // The caller passed only device ids, yet the request still carries an empty group list and an
    // explicit false for automatic sharing.
    EXPECT_EQ(sent["devGroupIds"], Value::array());
    EXPECT_EQ(sent["autoSharing"], Value(false));

    signInAs(friendSession, "friend-uid");
    auto ids = sharedDeviceIds();
    // The order of the cached list is not part of what is tested, so the ids are sorted before the
    // comparison. A foreign device let through by an earlier case would show up here as a third
    // id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string> { kLamp, kPlug })) << "only the successful share took effect";
}

// One relation is followed through its whole life, so the steps depend on each other: share,
// rename, read from both sides, drop, share again, remove. Moving a step changes what the later
// ones should find.
TEST_F(JarvoSmartHomeDeviceShareTest, TheReceiverSeesASharedDeviceUntilEitherSideRemovesIt)
{
    std::int64_t relation = shareLampWithFriend();
    ASSERT_GT(relation, 0);
    // Sharing a single device still sends a list, here with one element.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sharing.device.account.add").back().params["devIds"],
        Value::array({ kLamp }));

    // The sharer's view: the person, what is shared with it, a remark name.
    auto [people, listed] = get<std::vector<JarvoSmartShareMemberModel>>(
        [&](auto ok, auto failed) { share->getShareMemberListWithHomeId(homeId, ok, failed); });
    // The pointer-like check comes first, so size() is not reached when the call failed and left
    // the optional empty.
    ASSERT_TRUE(people && people->size() == 1u);
    EXPECT_EQ((*people)[0].memberId, relation);
    ASSERT_EQ(wait([&](auto d, auto f) { share->renameShareMemberNameWithMemberId(relation, "Neighbour", d, f); }).successes, 1);
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sharing.member.name.update").back().params["relationId"],
        Value(std::to_string(relation))) << "the member id travels as text";
    auto [detail, detailed] = get<JarvoSmartShareMemberDetailModel>(
        [&](auto ok, auto failed) { share->getShareMemberDetailWithMemberId(relation, ok, failed); });
    ASSERT_TRUE(detail);
    // The remark and the account's own name are kept apart: renaming sets remarkName and leaves
    // name as it was. The list entries have one nickName for both, and the remark wins there, as
    // the check on the lamp's holders shows.
    EXPECT_EQ(detail->remarkName, "Neighbour");
    EXPECT_EQ(detail->name, "friend-uid@example.com");
    EXPECT_EQ(detail->mobile, "friend-uid@example.com") << "an account with neither phone nor e-mail is shown by its user name";
    // The detail also lists a device that is not shared: the lamp comes with share set and the
    // plug with it unset. Being in this list is therefore no sign that the person can see the
    // device.
    ASSERT_EQ(detail->devices.size(), 2u);
    for (const auto& d : detail->devices)
        EXPECT_EQ(d.share, d.devId == kLamp) << d.devId;
    auto [holders, held] = get<std::vector<JarvoSmartShareMemberModel>>(
        [&](auto ok, auto failed) { share->getDeviceShareMemberListWithDevId(kLamp, ok, failed); });
    ASSERT_TRUE(holders && holders->size() == 1u);
    EXPECT_EQ((*holders)[0].nickName, "Neighbour");

    // The receiver's view: who shares, what, and the owner of the lamp.
    signInAs(friendSession, "friend-uid");
    EXPECT_EQ(sharedDeviceIds(), std::vector<std::string> { kLamp });
    auto sharers = receivedList();
    ASSERT_EQ(sharers.size(), 1u);
    // Both sides know the relation by the same id, so the sharer's memberId also works in the
    // receiver's calls.
    EXPECT_EQ(sharers[0].memberId, relation);
    EXPECT_FALSE(cloud->receivedCalls("jarvo.m.sharing.sharer.list").back().common.contains("postData"))
        << "the receiver's list sends no parameters";
    auto [owned, found] = get<JarvoSmartReceivedShareUserModel>(
        [&](auto ok, auto failed) { share->getShareInfoWithDevId(kLamp, ok, failed); });
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->name, "owner-uid@example.com");
    auto [received, got] = get<JarvoSmartReceiveMemberDetailModel>(
        [&](auto ok, auto failed) { share->getReceiveMemberDetailWithMemberId(relation, ok, failed); });
    ASSERT_TRUE(received && received->devices.size() == 1u);
    EXPECT_EQ(received->devices[0].devId, kLamp);
    EXPECT_EQ(received->mobile, "owner-uid@example.com") << "the page's \"Shared by\" is never blank";
    // The receiver cannot act for the sharer: it is no member of that home.
    Answer notTheirs = wait([&](auto d, auto f) { share->removeShareMemberWithMemberId(relation, d, f); });
    ASSERT_TRUE(notTheirs.error);
    // An account outside the home is told that the relation does not exist, while an ordinary
    // member of the home gets PERMISSION_DENIED for sharer-side calls.
    EXPECT_EQ(notTheirs.error->stringCode(), "NOT_EXISTS");

    // The receiver drops the lamp: gone from its list; dropping it twice fails.
    ASSERT_EQ(wait([&](auto d, auto f) { share->removeReceiveDeviceShareWithDevId(kLamp, d, f); }).successes, 1);
    EXPECT_TRUE(sharedDeviceIds().empty());
    Answer twice = wait([&](auto d, auto f) { share->removeReceiveDeviceShareWithDevId(kLamp, d, f); });
    ASSERT_TRUE(twice.error);
    EXPECT_EQ(twice.error->stringCode(), "NOT_EXISTS");

    // The sharer shares the plug into the same relation, then takes it back,
    // then removes the person.
    signInAs(owner, "owner-uid");
    // The relation outlives its last device. The friend has just dropped the lamp, so nothing is
    // shared through it, yet the same id still accepts the plug.
    ASSERT_EQ(wait([&](auto d, auto f) { share->addShareWithMemberId(relation, { kPlug }, d, f); }).successes, 1);
    signInAs(friendSession, "friend-uid");
    // Only the plug appears: adding to the relation does not bring back the lamp the receiver
    // dropped.
    EXPECT_EQ(sharedDeviceIds(), std::vector<std::string> { kPlug });
    signInAs(owner, "owner-uid");
    ASSERT_EQ(wait([&](auto d, auto f) { share->removeDeviceShareWithMemberId(relation, kPlug, d, f); }).successes, 1);
    ASSERT_EQ(wait([&](auto d, auto f) { share->removeShareMemberWithMemberId(relation, d, f); }).successes, 1);
    signInAs(friendSession, "friend-uid");
    EXPECT_TRUE(sharedDeviceIds().empty());
    EXPECT_TRUE(receivedList().empty());
}

// Both detail pages name the other side by its phone number, else its
// e-mail, else its user name: each case's three names differ, so only the
// right one can match.
TEST_F(JarvoSmartHomeDeviceShareTest, ADetailShowsThePhoneElseTheEmailElseTheUserName)
{
    std::int64_t relation = shareLampWithFriend();
    ASSERT_GT(relation, 0);
    struct Case {
        const char* name;
        std::string mobile, email;
        const char* shown; // "mobile", "email" or "username"
    } cases[] = {
        { "a phone and an e-mail", "1380000000", "@mail.example.org", "mobile" },
        { "a phone only", "1390000000", "", "mobile" },
        { "an e-mail only", "", "@mail.example.org", "email" },
        { "neither", "", "", "username" },
    };
    // Gives an account the contact data of one case. Empty fields are written as well, so nothing
    // from the case before is left over.
    auto store = [&](const std::string& uid, const Case& c) {
        auto account = cloud->store().account(uid);
        ASSERT_TRUE(account);
        // The last digit keeps the two accounts apart: 1380000000 becomes 13800000001 for the
        // owner and 13800000002 for the friend. A page that showed the reader's own number would
        // not match.
        account->mobile = c.mobile.empty() ? "" : c.mobile + (uid == "owner-uid" ? "1" : "2");
        account->email = c.email.empty() ? "" : uid + c.email;
        ASSERT_TRUE(cloud->store().updateAccount(*account));
    };
    auto expected = [&](const std::string& uid, const Case& c) {
        auto account = cloud->store().account(uid);
        // Copied into a std::string so that the comparisons below compare text and not the
        // addresses of literals.
        const std::string shown = c.shown;
        return shown == "mobile" ? account->mobile : shown == "email" ? account->email : account->username;
    };
    // The relation was made before these changes and serves all four cases, so the pages have to
    // follow the accounts as they are now, not as they were when the lamp was shared.
    for (const auto& c : cases) {
        store("owner-uid", c);
        store("friend-uid", c);
        // A failed ASSERT inside the lambda returns from the lambda only, so the test has to ask
        // for it here and stop by itself.
        if (HasFatalFailure())
            return;
        signInAs(owner, "owner-uid");
        auto [member, m] = get<JarvoSmartShareMemberDetailModel>(
            [&](auto ok, auto failed) { share->getShareMemberDetailWithMemberId(relation, ok, failed); });
        ASSERT_TRUE(member) << c.name;
        EXPECT_EQ(member->mobile, expected("friend-uid", c)) << "the sharer's page, " << c.name;
        signInAs(friendSession, "friend-uid");
        auto [received, r] = get<JarvoSmartReceiveMemberDetailModel>(
            [&](auto ok, auto failed) { share->getReceiveMemberDetailWithMemberId(relation, ok, failed); });
        ASSERT_TRUE(received) << c.name;
        EXPECT_EQ(received->mobile, expected("owner-uid", c)) << "the receiver's page, " << c.name;
    }
}

TEST_F(JarvoSmartHomeDeviceShareTest, GroupsAreSharedAndRemovedFromBothSides)
{
    // The group is made straight in the cloud's store, without an SDK call, so the test covers
    // only the sharing of it.
    CloudHomeStore homes(cloud->store());
    auto groupId = homes.createGroup(Value::dict({ { "name", "Lights" }, { "homeId", homeId }, { "productId", "lamp.p" },
        { "devIds", Value::array({ kLamp }) } }));
    ASSERT_TRUE(groupId);

    signInAs(member, "member-uid");
    Answer refused = wait([&](auto d, auto f) {
        share->addGroupShareToMemberWithHomeId(homeId, "86", "friend-uid@example.com", *groupId,
            [d](const Value&) { d(); }, f);
    });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");

    signInAs(owner, "owner-uid");
    auto [reply, added] = get<Value>([&](auto ok, auto failed) {
        share->addGroupShareToMemberWithHomeId(homeId, "86", "friend-uid@example.com", *groupId, ok, failed);
    });
    ASSERT_TRUE(reply);
    // Sharing a group hands back the raw reply and not a member record, so the relation id is
    // taken from its relationId field.
    std::int64_t relation = (*reply)["relationId"].intValue();
    auto [holders, listed] = get<std::vector<JarvoSmartShareMemberModel>>(
        [&](auto ok, auto failed) { share->getGroupShareMemberListWithGroupId(*groupId, ok, failed); });
    ASSERT_TRUE(holders && holders->size() == 1u);
    EXPECT_EQ((*holders)[0].memberId, relation);

    signInAs(friendSession, "friend-uid");
    auto [sharer, found] = get<Value>([&](auto ok, auto failed) { share->getShareGroupFromInfoWithGroupId(*groupId, ok, failed); });
    ASSERT_TRUE(sharer);
    EXPECT_EQ((*sharer)["name"], Value("owner-uid@example.com"));
    // The owner lookup names the kind of resource by text, unlike the invitation request, which
    // sends a number.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sharing.sharer.resowner.find").back().params["resType"], Value("device_group"));
    ASSERT_EQ(wait([&](auto d, auto f) { share->removeShareGroupWithGroupId(*groupId, [d](const Value&) { d(); }, f); }).successes, 1);
    Answer gone = wait([&](auto d, auto f) { share->getShareGroupFromInfoWithGroupId(*groupId, [d](const Value&) { d(); }, f); });
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.error->stringCode(), "NOT_EXISTS");

    signInAs(owner, "owner-uid");
    // The refusal concerns the group and not the caller: the owner may do this, but the receiver's
    // own removal has already taken the group out of the relation.
    Answer notHeld = wait([&](auto d, auto f) { share->removeGroupShareWithRelationId(relation, *groupId, d, f); });
    ASSERT_TRUE(notHeld.error) << "the receiver already dropped it";
    EXPECT_EQ(notHeld.error->stringCode(), "NOT_EXISTS");
}

// An invitation differs from a direct share in that it grants nothing until the invited account
// accepts it. The id it returns is a 32-bit share id, passed to the confirm call.
TEST_F(JarvoSmartHomeDeviceShareTest, AnInvitationTakesEffectWhenTheInvitedAccountConfirmsIt)
{
    CloudSession third = signIn("third-uid");
    signInAs(owner, "owner-uid");
    auto [shareId, invited] = get<std::int32_t>([&](auto ok, auto failed) {
        share->inviteShareWithCountryCode("86", "friend-uid@example.com", kLamp, ok, failed);
    });
    ASSERT_TRUE(shareId) << (invited.error ? invited.error->message() : "");
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sharing.invite").back().params["resType"], Value(1));

    signInAs(third, "third-uid");
    // The stranger tries before the friend does, so the friend's later success also shows that a
    // refused confirmation does not use up the invitation.
    Answer notInvited = wait([&](auto d, auto f) { share->confirmInviteShareWithShareId(*shareId, d, f); });
    ASSERT_TRUE(notInvited.error);
    EXPECT_EQ(notInvited.error->stringCode(), "NOT_EXISTS");

    signInAs(friendSession, "friend-uid");
    EXPECT_TRUE(sharedDeviceIds().empty()) << "nothing is shared before the yes";
    ASSERT_EQ(wait([&](auto d, auto f) { share->confirmInviteShareWithShareId(*shareId, d, f); }).successes, 1);
    EXPECT_EQ(sharedDeviceIds(), std::vector<std::string> { kLamp });
    Answer again = wait([&](auto d, auto f) { share->confirmInviteShareWithShareId(*shareId, d, f); });
    EXPECT_TRUE(again.error) << "an invitation is taken once";
}

TEST_F(JarvoSmartHomeDeviceShareTest, TheReceiverNamesAndLeavesARelationAndNobodyElseActsOnIt)
{
    std::int64_t relation = shareLampWithFriend();
    ASSERT_GT(relation, 0);
    CloudSession third = signIn("third-uid");

    // Who may not do what: an ordinary member of the home on the sharer's
    // side, an account outside the relation on the receiver's side.
    using Call = std::function<void(JarvoSmartHomeDeviceShare::SuccessBlock, JarvoSmartHomeDeviceShare::FailureBlock)>;
    // Wraps a callback without arguments so that it takes and ignores one value of any type. This
    // lets calls that return data share the table with calls that return none.
    auto ignoreValue = [](auto done) { return [done](const auto&) { done(); }; };
    struct Case {
        const char* name;
        // Points at a session of the fixture or of this test, so those must outlive the table. It
        // has to belong to the account in uid, since both go to signInAs together.
        const CloudSession* as;
        std::string uid;
        Call call;
        std::string code;
    };
    // Nothing runs while the table is built. Each lambda is called in the loop after the sign-in,
    // so it acts for the account of its own row.
    const Case cases[] = {
        { "a member lists the home's shares", &member, "member-uid",
            [&](auto d, auto f) { share->getShareMemberListWithHomeId(homeId, ignoreValue(d), f); }, "PERMISSION_DENIED" },
        { "a member adds to the relation", &member, "member-uid",
            [&](auto d, auto f) { share->addShareWithMemberId(relation, { kPlug }, d, f); }, "PERMISSION_DENIED" },
        { "the owner adds another home's device", &owner, "owner-uid",
            [&](auto d, auto f) { share->addShareWithMemberId(relation, { "nowhere" }, d, f); }, "PARAM_ERROR" },
        { "a stranger reads the receiver's detail", &third, "third-uid",
            [&](auto d, auto f) { share->getReceiveMemberDetailWithMemberId(relation, ignoreValue(d), f); }, "NOT_EXISTS" },
        { "a stranger renames the sharer", &third, "third-uid",
            [&](auto d, auto f) { share->renameReceiveShareMemberNameWithMemberId(relation, "x", d, f); }, "NOT_EXISTS" },
        { "a stranger leaves the relation", &third, "third-uid",
            [&](auto d, auto f) { share->removeReceiveShareMemberWithMemberId(relation, d, f); }, "NOT_EXISTS" },
        { "the owner asks who owns its own lamp", &owner, "owner-uid",
            [&](auto d, auto f) { share->getShareInfoWithDevId(kLamp, ignoreValue(d), f); }, "NOT_EXISTS" },
    };
    for (const auto& c : cases) {
        signInAs(*c.as, c.uid);
        Answer a = wait([&](auto done, auto failed) { c.call(done, failed); });
        EXPECT_EQ(a.calls(), 1) << c.name;
        ASSERT_TRUE(a.error) << c.name;
        EXPECT_EQ(a.error->stringCode(), c.code) << c.name;
    }

    // The receiver names the sharer for itself, then leaves.
    signInAs(friendSession, "friend-uid");
    ASSERT_EQ(wait([&](auto d, auto f) { share->renameReceiveShareMemberNameWithMemberId(relation, "Landlord", d, f); }).successes, 1);
    auto sharers = receivedList();
    // Still one sharer: the stranger's attempts to rename and to leave were refused and also left
    // the relation as it was.
    ASSERT_EQ(sharers.size(), 1u);
    EXPECT_EQ(sharers[0].nickName, "Landlord");
    // Leaving ends the whole relation from the receiver's side. It disappears from both the
    // friend's lists and, as checked below, from the owner's list of people too.
    ASSERT_EQ(wait([&](auto d, auto f) { share->removeReceiveShareMemberWithMemberId(relation, d, f); }).successes, 1);
    EXPECT_TRUE(receivedList().empty());
    EXPECT_TRUE(sharedDeviceIds().empty());
    signInAs(owner, "owner-uid");
    auto [people, listed] = get<std::vector<JarvoSmartShareMemberModel>>(
        [&](auto ok, auto failed) { share->getShareMemberListWithHomeId(homeId, ok, failed); });
    ASSERT_TRUE(people);
    EXPECT_TRUE(people->empty()) << "the sharer's list no longer has the person";
}

// Needs no cloud and no sign-in: the decoders work on parsed JSON alone. A field of the wrong kind
// falls back to its default, while a record that is no dictionary gives no model.
TEST(JarvoSmartShareModelTest, RecordsDecodeMissingAndWronglyTypedFieldsToDefaults)
{
    struct Case {
        const char* name;
        const char* json;
        std::int64_t memberId;
        std::string nickName;
        std::string userName;
    };
    // Numbers and text convert both ways where they can: id "42" gives 42 and username 7 gives
    // "7". An id such as {"x": 1} or "forty" becomes 0. The nickname is receivedName, else
    // memberName, and null counts as missing, so the third case gives "B".
    const Case members[] = {
        { "all fields", R"({"id": 42, "receivedName": "A", "memberName": "B", "username": "u", "headPic": "p"})", 42, "A", "u" },
        { "memberName without receivedName", R"({"id": "42", "memberName": "B"})", 42, "B", "" },
        { "null receivedName", R"({"receivedName": null, "memberName": "B"})", 0, "B", "" },
        { "wrong kinds", R"({"id": {"x": 1}, "receivedName": [1], "username": 7})", 0, "", "7" },
        { "non-numeric id text", R"({"id": "forty"})", 0, "", "" },
    };
    for (const auto& c : members) {
        auto m = JarvoSmartShareMemberModel::fromJSON(*Value::fromJSON(c.json));
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->memberId, c.memberId) << c.name;
        EXPECT_EQ(m->nickName, c.nickName) << c.name;
        EXPECT_EQ(m->userName, c.userName) << c.name;
    }
    EXPECT_FALSE(JarvoSmartShareMemberModel::fromJSON(Value("text")));
    // A list has to come from an array. A dictionary gives no list at all, which is not the same
    // as an empty one.
    EXPECT_FALSE(JarvoSmartShareMemberModel::listFromJSON(Value::dict()));
    auto list = JarvoSmartShareMemberModel::listFromJSON(*Value::fromJSON(R"([{"id": 1}, "junk", {"id": 2}])"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u) << "elements that are no dictionary are left out";
    // The text between the two records is skipped and the rest move up, so index 1 holds id 2.
    EXPECT_EQ((*list)[1].memberId, 2);

    // Mixes good and odd fields in one record. Of the three devices the bare 3 is dropped; share 1
    // counts as true and "yes" as false. The number 123 becomes text, name is read from
    // nameWithoutRemark, and a null remark becomes empty.
    auto detail = JarvoSmartShareMemberDetailModel::fromJSON(*Value::fromJSON(R"({
        "devices": [{"id": "d1", "name": "Lamp", "share": 1, "room": "Hall", "homeName": "Flat"},
                    {"id": 5, "share": "yes"}, 3],
        "mobile": 123, "nameWithoutRemark": "N", "remarkName": null, "autoSharing": true})"));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->devices.size(), 2u);
    // The values follow the order of the struct's fields. The third is empty because the JSON has
    // no entry for it, so a missing field ends up as an empty string.
    EXPECT_EQ(detail->devices[0], (JarvoSmartShareDeviceModel { "d1", "Lamp", "", true, "Hall", "Flat" }));
    EXPECT_EQ(detail->devices[1].devId, "5");
    EXPECT_FALSE(detail->devices[1].share) << "a text is no flag";
    EXPECT_EQ(detail->mobile, "123");
    EXPECT_EQ(detail->name, "N");
    EXPECT_EQ(detail->remarkName, "");
    EXPECT_TRUE(detail->autoSharing);
    auto changed = detail->devices[0];
    // Only the flag is changed, which shows that comparing two devices takes share into account
    // and not just the id.
    changed.share = false;
    EXPECT_NE(changed, detail->devices[0]);

    auto receive = JarvoSmartReceiveMemberDetailModel::fromJSON(*Value::fromJSON(R"({"devices": "none"})"));
    ASSERT_TRUE(receive);
    // A devices field that is no array gives an empty list, and the rest of the record still
    // decodes.
    EXPECT_TRUE(receive->devices.empty());
    auto resOwner = JarvoSmartReceivedShareUserModel::fromJSON(*Value::fromJSON(R"({"name": "O", "email": ["e"]})"));
    ASSERT_TRUE(resOwner);
    EXPECT_EQ(resOwner->name, "O");
    EXPECT_EQ(resOwner->mobile, "");
    // The list under email is not turned into text; it ends up empty, just like mobile, which is
    // missing altogether.
    EXPECT_EQ(resOwner->email, "");
    EXPECT_FALSE(JarvoSmartReceivedShareUserModel::fromJSON(Value::array()));
}

} // namespace
