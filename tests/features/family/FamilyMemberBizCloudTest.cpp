// The home facade's member operations against the local cloud: lookups
// that end in one answer also when the member is missing, the link guard
// on the platform clock, the panel results posted only for the panel page
// that opened the screen, and the records the rights pages and the member
// detail read.

#include "tests/features/family/FamilyCloudFixture.h"

#include "features/family/biz/JVFamilyErrors.h"

namespace {

// Each cloud test sends facade calls through wait(), which supplies a done and a failed callback
// and returns an Answer with the counts and the error. Payloads leave the callbacks through shared
// pointers, because Answer is read here only for its counts, error and thread. The guard on
// linking outlives a single call, so it is reset around each test, and the tests move the
// fixture's clock to close or open it. Outcomes are then checked in the Answer, in the posted
// notifications or directly in the cloud's store. The record tests at the end are plain tests that
// parse or compare values without a cloud.
class FamilyMemberBizCloudTest : public FamilyCloudFixture {
protected:
    void SetUp() override
    {
        FamilyCloudFixture::SetUp();
        // A link made by an earlier test could otherwise still hold the guard closed and drop the
        // first link made here.
        biz()->resetLinkGuard();
    }
    void TearDown() override
    {
        biz()->resetLinkGuard();
        FamilyCloudFixture::TearDown();
    }

    // Links with role -1. An empty panelPage means app mode, in which no result is posted. The
    // success payload is dropped, so callers judge the link by the Answer or by the store.
    Answer link(std::int64_t memberId, const std::string& account, const std::string& panelPage = "")
    {
        return wait([&](auto done, auto failed) {
            biz()->associateAccountWithMemberId(memberId, "86", account, -1, panelPage, [done](const Value&) { done(); },
                failed);
        });
    }

    // Adds a member by name only (role 0) and returns its number.
    std::int64_t addByName(const std::string& name)
    {
        // Shared rather than a plain local: the callback keeps its own reference, so the number
        // stays valid however long the callback is held.
        auto number = std::make_shared<std::int64_t>(0);
        Answer a = wait([&](auto done, auto failed) {
            biz()->addHomeMemberWithName(name, std::nullopt, homeId, "86", "", 0, "",
                [number, done](const Value& r) {
                    *number = r["memberId"].intValue();
                    done();
                },
                failed);
        });
        // An ASSERT cannot be used in a function that returns a value. After a failed add the
        // number stays 0, which is why callers that depend on it check for a number above 0.
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->description() : "");
        return *number;
    }
};

TEST_F(FamilyMemberBizCloudTest, LookupsAnswerOnceAlsoWhenTheMemberIsMissing)
{
    struct Case {
        const char* what;
        std::int64_t memberId;
        std::optional<std::string> name;
        long code;
    } cases[] = {
        { "a listed member", kCustomNumber, "Cy", 0 },
        { "a number the list lacks", 4242, std::nullopt, JVFamilyErrors::kNoSuchMember },
    };
    for (const auto& c : cases) {
        auto found = std::make_shared<std::string>();
        Answer a = wait([&](auto done, auto failed) {
            biz()->fetchHomeMemberModelWithHomeId(homeId, c.memberId,
                [found, done](const JVSmartFamilyBiz::Member& m) {
                    *found = m.name;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.calls(), 1) << c.what;
        EXPECT_TRUE(a.onMain) << c.what;
        // A row with a name expects success and compares the name; a row without one compares the
        // error code. The 0 in the first row's code is therefore never read.
        if (c.name)
            EXPECT_EQ(*found, *c.name) << c.what;
        else
            EXPECT_EQ(a.error ? a.error->code() : 0, c.code) << c.what;
    }

    // The own record: the admin finds itself; someone outside the home
    // hears the cloud's refusal of the list.
    struct Own {
        // A null error means the lookup should succeed. The stranger's -1 is a filler, since a row
        // with an error skips the comparison of numbers. The owner's own record is expected under
        // number 0.
        const CloudSession* session;
        const char* uid;
        std::int64_t memberId;
        const char* error;
    } owns[] = {
        { &admin, "admin-uid", kAdminNumber, nullptr },
        { &owner, "owner-uid", 0, nullptr },
        { &stranger, "stranger-uid", -1, "NOT_EXISTS" },
    };
    for (const auto& o : owns) {
        // The lookup takes no account, only the home, so the signed-in session decides whose
        // record comes back and must be switched before each call.
        signInAs(*o.session, o.uid);
        auto found = std::make_shared<JVSmartFamilyBiz::Member>();
        Answer a = wait([&](auto done, auto failed) {
            biz()->fetchLoginedHomeMemberInfoWithHomeId(homeId,
                [found, done](const JVSmartFamilyBiz::Member& m) {
                    *found = m;
                    done();
                },
                failed);
        });
        EXPECT_EQ(a.calls(), 1) << o.uid;
        if (o.error) {
            // With no error the text "ok" is compared instead, so an unexpected success fails with
            // a readable difference.
            EXPECT_EQ(a.error ? a.error->stringCode() : "ok", o.error) << o.uid;
        } else {
            EXPECT_EQ(found->memberId, o.memberId) << o.uid;
            EXPECT_EQ(found->uid, o.uid);
        }
    }
}

TEST_F(FamilyMemberBizCloudTest, ASecondLinkWithinHalfASecondEndsWithAnErrorAndSendsNothing)
{
    // Two members are made so that the second link aims at one not yet linked. Its refusal then
    // comes from the time passed and not from the state of the first member.
    std::int64_t first = addByName("First");
    std::int64_t second = addByName("Second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    Answer sent = link(first, "stranger-uid@example.com");
    EXPECT_EQ(sent.successes, 1) << (sent.error ? sent.error->description() : "");
    clock->advance(0.3);
    // Only 0.3 s have passed since the first link, less than the half second. The domain and code
    // checked below are the facade's own, not a string code from the cloud.
    Answer dropped = link(second, "far-away@example.com");
    ASSERT_EQ(dropped.calls(), 1);
    ASSERT_TRUE(dropped.error);
    EXPECT_EQ(dropped.error->domain(), JVFamilyErrors::kDomain);
    EXPECT_EQ(dropped.error->code(), JVFamilyErrors::kDebounced);
    // This makes 0.6 s since the link that was sent but only 0.3 s since the dropped one. The next
    // link getting through shows that a dropped attempt does not start the wait again.
    clock->advance(0.3);
    // 0.6 s after the first the guard is open again and the cloud answers.
    Answer later = link(second, "nobody@example.com");
    ASSERT_TRUE(later.error);
    EXPECT_EQ(later.error->stringCode(), "USER_NOT_EXISTS");

    // An empty account is refused before anything is sent, once.
    clock->advance(1);
    // The clock moved a full second first, so the guard is open and the empty account alone
    // accounts for the error.
    Answer empty = link(second, "");
    ASSERT_EQ(empty.calls(), 1);
    EXPECT_EQ(empty.error ? empty.error->code() : 0, JVFamilyErrors::kAccountEmpty);
    // The account sits on the member first added by name, under that member's number, and the
    // three later attempts have not moved it.
    EXPECT_EQ((*store().memberRecord(homeId, "stranger-uid"))["id"].intValue(), first);
}

TEST_F(FamilyMemberBizCloudTest, PanelResultsArePostedOnlyInPanelModeAndNameThePageThatAsked)
{
    // Both recorders must exist before the calls, since they can collect only what is posted while
    // they listen.
    Recorder added(JVSmartFamilyBiz::kNotificationSendAddMemberInfo);
    Recorder linked(JVSmartFamilyBiz::kNotificationSendLinkMemberInfo);

    struct Case {
        const char* what;
        std::string account;
        std::string panelPage;
        bool fails;
    } cases[] = {
        { "an app-mode add", "", "", false },
        { "an app-mode add that fails", "nobody@example.com", "", true },
        { "a panel-mode add", "stranger-uid@example.com", "page-7", false },
        { "a panel-mode add that fails", "nobody@example.com", "page-8", true },
    };
    // Two of the four rows name a panel page, one succeeding and one failing, so two posts are
    // expected in row order: page-7, then page-8.
    for (const auto& c : cases) {
        Answer a = wait([&](auto done, auto failed) {
            biz()->addHomeMemberWithName("Pat", std::nullopt, homeId, "86", c.account, -1, c.panelPage,
                [done](const Value&) { done(); }, failed);
        });
        EXPECT_EQ(a.calls(), 1) << c.what;
        EXPECT_EQ(a.failures, c.fails ? 1 : 0) << c.what;
    }
    auto posts = added.all();
    // Stops the test here on a wrong count, because the lines below index both posts.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]["panelPage"].stringValue(), "page-7");
    EXPECT_EQ(posts[0]["nickName"].stringValue(), "Pat");
    EXPECT_EQ(posts[0]["role"].intValue(), -1);
    EXPECT_EQ(posts[0]["account"].stringValue(), "stranger-uid@example.com");
    EXPECT_EQ(posts[0]["homeId"].intValue(), homeId);
    EXPECT_GT(posts[0]["memberId"].intValue(), 0);
    // The presence of "error" is what tells the two results apart: a successful post lacks the
    // key, a failed one carries a text that is not empty.
    EXPECT_FALSE(posts[0].contains("error"));
    EXPECT_EQ(posts[1]["panelPage"].stringValue(), "page-8");
    EXPECT_FALSE(posts[1]["error"].stringValue().empty());

    std::int64_t gran = addByName("Gran");
    // This account already belongs to a member of the home, so the cloud refuses it, and that
    // refusal is what gets posted for page-9.
    Answer a = link(gran, "member-uid@example.com", "page-9");
    EXPECT_EQ(a.error ? a.error->stringCode() : "ok", "IS_EXISTS");
    // Moves past the half second, so that the next link is refused for its empty account and not
    // for coming too soon.
    clock->advance(1);
    link(gran, "", "page-9");
    auto links = linked.all();
    // The refused empty account sends nothing and posts nothing.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["panelPage"].stringValue(), "page-9");
    EXPECT_FALSE(links[0]["error"].stringValue().empty());
}

TEST_F(FamilyMemberBizCloudTest, RightsRoundTripThroughTheFacade)
{
    Answer saved = wait([&](auto done, auto failed) {
        biz()->saveRoomsJurisdictionResultWithHomeID(homeId, kCustomNumber, { bedroom }, done, failed);
    });
    ASSERT_EQ(saved.successes, 1);
    auto rooms = std::make_shared<std::vector<JVSmartMemberAuthRoomModel>>();
    Answer listed = wait([&](auto done, auto failed) {
        biz()->getRoomsJurisdictionListWithHomeID(homeId, kCustomNumber,
            [rooms, done](const auto& list) {
                *rooms = list;
                done();
            },
            failed);
    });
    ASSERT_EQ(listed.successes, 1);
    // The list may also hold rooms without a grant, marked by their auth field, so it is reduced
    // to the granted numbers before comparing.
    EXPECT_EQ(JVSmartMemberRights::grantedRoomIds(*rooms), std::vector<std::int64_t> { bedroom });
    // An empty choice empties the grants.
    Answer emptied = wait([&](auto done, auto failed) {
        // Saving replaces the whole set and does not add to it: after { bedroom }, an empty list
        // leaves no room granted.
        biz()->saveRoomsJurisdictionResultWithHomeID(homeId, kCustomNumber, {}, done, failed);
    });
    ASSERT_EQ(emptied.successes, 1);
    // Read from the cloud's store and not through the facade, so this proves the stored grants are
    // gone.
    EXPECT_TRUE(store().roomsGranted(homeId, "custom-uid").empty());
}

TEST(FamilyMemberRecordsTest, LinkedDeviceGroupsDropEmptyTypesAndTitleOnlySecurityProducts)
{
    auto device = [](const char* id) {
        return Value::dict({ { "devId", id }, { "deviceName", id }, { "room", "Hall" }, { "relation", true }, { "icon", "" } });
    };
    // "jjaf" has two devices and "zz" none, so one group comes back. That group has a productType,
    // while the "dj" group parsed further down has none.
    auto groups = JVSmartMemberLinkDeviceListModel::groupsFromJSON(
        Value::dict({ { "jjaf", Value::array({ device("a"), device("b") }) }, { "zz", Value::array() } }));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].productType.has_value());
    EXPECT_EQ(groups[0].deviceList.size(), 2u);
    EXPECT_TRUE(groups[0].deviceList[1].relation);

    groups = JVSmartMemberLinkDeviceListModel::groupsFromJSON(Value::dict({ { "dj", Value::array({ device("c") }) } }));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FALSE(groups[0].productType.has_value());

    // The text "12" must parse to the number 12. The entry of type 2 is left out although it has
    // auth set, and the one kept has no auth key, which must read as false.
    auto rooms = JVSmartMemberAuthRoomModel::listFromJSON(Value::array({ Value::dict({ { "roomId", "12" }, { "type", 1 } }),
                                                              Value::dict({ { "roomId", 13 }, { "type", 2 }, { "auth", true } }) }),
        true);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].roomId, 12);
    EXPECT_FALSE(rooms[0].auth);
}

TEST(FamilyMemberRecordsTest, SelectionsCompareAsSets)
{
    struct Case {
        std::vector<std::string> baseline, now;
        bool same;
    } cases[] = {
        { {}, {}, true },
        { { "a", "b" }, { "b", "a" }, true },
        { { "a" }, { "b" }, false },          // swapped: same count, another set
        { { "a" }, { "a", "b" }, false },
        { { "a", "b" }, { "a" }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSmartMemberRights::sameIds(c.baseline, c.now), c.same) << c.baseline.size() << "/" << c.now.size();
    // The same comparison for numeric ids: {3, 1} equals {1, 3}, while {3} and {1} differ despite
    // their equal size.
    EXPECT_TRUE(JVSmartMemberRights::sameIds(std::vector<std::int64_t> { 3, 1 }, std::vector<std::int64_t> { 1, 3 }));
    EXPECT_FALSE(JVSmartMemberRights::sameIds(std::vector<std::int64_t> { 3 }, std::vector<std::int64_t> { 1 }));
}

} // namespace
