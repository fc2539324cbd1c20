// Home members against the local cloud: an added account is invited until
// it accepts, and only the owner and admins change who belongs.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

namespace {

// Helpers for reading the member list back from the cloud. Both tests switch accounts, and list()
// answers for whichever account is signed in at that moment.
class JarvoSmartHomeMemberTest : public DeviceCloudFixture {
protected:
    std::vector<JarvoSmartHomeMemberModel> list()
    {
        std::vector<JarvoSmartHomeMemberModel> out;
        Answer a = wait([&](auto done, auto failed) {
            members->getHomeMemberListWithHomeId(homeId, [&out, done](const auto& l) { out = l; done(); }, failed);
        });
        EXPECT_EQ(a.successes, 1);
        return out;
    }
    // The pointer leads into the vector that was passed in, so it is good only as long as that
    // vector. find(list(), ...) may be used within one expression; a pointer kept for later needs
    // a named list.
    const JarvoSmartHomeMemberModel* find(const std::vector<JarvoSmartHomeMemberModel>& l, const std::string& uid)
    {
        for (const auto& m : l)
            if (m.uid == uid)
                return &m;
        return nullptr;
    }

    std::shared_ptr<JarvoSmartHomeMember> members = std::make_shared<JarvoSmartHomeMember>();
};

// Refused and accepted invitations first, then the invited account's acceptance. The member number
// is compared across the two stages.
TEST_F(JarvoSmartHomeMemberTest, AnAddedAccountIsInvitedUntilItAccepts)
{
    // The session is kept because this account has to come back later to accept the invitation.
    CloudSession third = signIn("third-uid");
    signInAs(owner, "owner-uid");

    // An empty code means the invitation should succeed; otherwise it is the error's string code.
    // The account that asks is given as its session and its uid.
    struct Case {
        const char* name;
        const CloudSession* as;
        std::string asUid;
        std::string account;
        bool admin;
        std::string code;
    };
    // The order matters: the last case is refused only because the one before it has added the
    // same account.
    const Case cases[] = {
        { "an ordinary member may not add", &member, "member-uid", "third-uid@example.com", false, "PERMISSION_DENIED" },
        { "an unknown account", &owner, "owner-uid", "nobody@example.com", false, "USER_NOT_EXISTS" },
        { "the owner adds", &owner, "owner-uid", "third-uid@example.com", false, "" },
        { "twice is refused", &owner, "owner-uid", "third-uid@example.com", false, "IS_EXISTS" },
    };
    for (const auto& c : cases) {
        signInAs(*c.as, c.asUid);
        Answer a = wait([&](auto done, auto failed) {
            // This overload takes country code, account and name in that order, and its success
            // callback has no arguments.
            members->addHomeMemberWithHomeId(homeId, "86", c.account, "Third", c.admin, done, failed);
        });
        EXPECT_EQ(a.calls(), 1) << c.name;
        if (c.code.empty()) {
            EXPECT_EQ(a.successes, 1) << c.name;
        } else {
            ASSERT_TRUE(a.error) << c.name;
            EXPECT_EQ(a.error->stringCode(), c.code) << c.name;
        }
    }

    signInAs(owner, "owner-uid");
    auto before = list();
    // The owner, the ordinary member and one invited account. A fourth entry would mean that a
    // refused case had left a member behind.
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(find(before, "third-uid"));
    // Status 1 stands until the account accepts; the same field reads 2 after the join below.
    EXPECT_EQ(find(before, "third-uid")->dealStatus, 1);
    EXPECT_EQ(find(before, "third-uid")->name, "Third");
    EXPECT_TRUE(find(before, "owner-uid")->isAdmin);
    std::int64_t thirdId = find(before, "third-uid")->memberId;

    signInAs(third, "third-uid");
    Answer joined = wait([&](auto done, auto failed) {
        // The join is made by the invited account itself, through a home object for the same id.
        // The result flag is dropped here, since the list shows the outcome.
        JarvoSmartHome::homeWithHomeId(homeId)->joinFamilyWithAccept(true, [done](bool) { done(); }, failed);
    });
    EXPECT_EQ(joined.successes, 1);
    auto after = list();
    ASSERT_TRUE(find(after, "third-uid"));
    EXPECT_EQ(find(after, "third-uid")->dealStatus, 2);
    EXPECT_EQ(find(after, "third-uid")->memberId, thirdId) << "accepting keeps the member's number";
}

// A third account is the target while the session moves between the ordinary member and the owner.
// The same requests are refused for one and accepted for the other.
TEST_F(JarvoSmartHomeMemberTest, OnlyTheOwnerMakesAdminsAndMembersLeave)
{
    // Asks the cloud anew at each use, twice when the uid is listed, so it gives the number as it
    // stands now. An unlisted uid gives -1, which the check for a number above 0 catches.
    auto memberId = [&](const std::string& uid) { return find(list(), uid) ? find(list(), uid)->memberId : -1; };
    CloudSession third = signIn("third-uid");
    signInAs(owner, "owner-uid");
    ASSERT_EQ(wait([&](auto done, auto failed) {
        members->addHomeMemberWithHomeId(homeId, "86", "third-uid@example.com", "Third", false, done, failed);
    }).successes, 1);
    std::int64_t thirdId = memberId("third-uid");
    ASSERT_GT(thirdId, 0);

    signInAs(member, "member-uid");
    Answer notAdmin = wait([&](auto done, auto failed) { members->updateHomeMemberAdminWithMemberId(thirdId, true, done, failed); });
    ASSERT_TRUE(notAdmin.error);
    EXPECT_EQ(notAdmin.error->stringCode(), "PERMISSION_DENIED");
    Answer notRemoved = wait([&](auto done, auto failed) { members->removeHomeMemberWithMemberId(thirdId, done, failed); });
    ASSERT_TRUE(notRemoved.error);
    EXPECT_EQ(notRemoved.error->stringCode(), "PERMISSION_DENIED");

    signInAs(owner, "owner-uid");
    Answer made = wait([&](auto done, auto failed) { members->updateHomeMemberAdminWithMemberId(thirdId, true, done, failed); });
    EXPECT_EQ(made.successes, 1);
    EXPECT_TRUE(find(list(), "third-uid")->isAdmin);
    // Id 0 is answered with the error for something that does not exist, not with a refusal of
    // rights, although the owner is the one asking.
    Answer theOwner = wait([&](auto done, auto failed) { members->removeHomeMemberWithMemberId(0, done, failed); });
    ASSERT_TRUE(theOwner.error) << "the owner is no removable member";
    EXPECT_EQ(theOwner.error->code(), JVSDKErrorNotExists);

    // The number is looked up while the owner is still signed in, then used by the member to
    // remove itself. The same call was refused a moment ago for somebody else's number.
    std::int64_t ordinary = memberId("member-uid");
    signInAs(member, "member-uid");
    Answer left = wait([&](auto done, auto failed) { members->removeHomeMemberWithMemberId(ordinary, done, failed); });
    EXPECT_EQ(left.successes, 1) << "a member may leave";
    // Back to the owner, because the member no longer belongs to the home whose list is read.
    signInAs(owner, "owner-uid");
    EXPECT_FALSE(find(list(), "member-uid"));
}

} // namespace
