// The home and room facades' own answers against the local cloud: what
// they refuse before any call (names, homes and rooms the cache lacks,
// unknown devices, a double tap), the leave and removal questions and the
// mark the home screen reads, invitations and their notifications, the
// default and recommended rooms, and the settings page's joined fetch
// answered late or never.

#include "tests/features/family/FamilyCloudFixture.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilySettingLoader.h"
#include "features/family/room/JVSmartRoomRequestBiz.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tools/cloud/CloudFault.h"

namespace {

// The suite adds nothing to the fixture. It only gives these tests their own name, and they all
// use the fixture's local cloud, clock, facades and seeded home.
class FamilyBizCloudTest : public FamilyCloudFixture { };

// Stands in for the settings page. Each question is kept as one string with verb, member number
// and home id, so a test can compare kind, arguments and number of questions in a single check.
class Questions : public JVSmartFamilyBizFamilyManagementProtocol {
public:
    void showLeaveFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId, std::int64_t homeId) override
    {
        asked.push_back("leave " + std::to_string(memberId) + " " + std::to_string(homeId));
    }
    void showDismissFamilyAlertActionSheetWithMemberId_homeId(std::int64_t memberId, std::int64_t homeId) override
    {
        asked.push_back("remove " + std::to_string(memberId) + " " + std::to_string(homeId));
    }
    std::vector<std::string> asked;
};

// Counts refresh requests only. Tests compare the count before and after a call, because one
// action may ask for more than one refresh.
class ListRefreshes : public JVSmartFamilyBizHomeManagementProtocol {
public:
    void homeManagementListShouldRefresh() override { ++count; }
    int count { 0 };
};

// Fills only the two fields the leave question depends on: the uid to match the signed-in user
// against, and the number that is passed on in the question.
JarvoSmartHomeMemberModel memberOf(const std::string& uid, std::int64_t number)
{
    JarvoSmartHomeMemberModel m;
    m.uid = uid;
    m.memberId = number;
    return m;
}

} // namespace

TEST_F(FamilyBizCloudTest, RefusalsOfItsOwnSendNothingAndAnswerOnce)
{
    // One string of 26 characters serves both the home name and the room name case, so both are
    // expected to refuse that length.
    const std::string tooLong(26, 'x');
    // Gives calls with different success signatures one shape. Where a facade passes a value on
    // success, the row wraps done in a lambda that drops it, so the loop below can treat all rows
    // alike.
    struct Case {
        const char* name;
        std::function<void(std::function<void()>, std::function<void(const NSError&)>)> start;
        long code;
    };
    // The rows use ids 99 above the seeded ones as ids the cache does not hold. Names such as "
    // \n" and "   " are not empty strings, so they are refused only if the emptiness check looks
    // at the trimmed text. Room 0 gets the same error as a room that is not cached.
    const Case cases[] = {
        { "blank home name", [&](auto done, auto failed) { biz()->renameHomeWithHomeId(homeId, " \n", [done](auto&) { done(); }, failed); },
            JVFamilyErrors::kNameEmpty },
        { "long home name", [&](auto done, auto failed) { biz()->renameHomeWithHomeId(homeId, tooLong, [done](auto&) { done(); }, failed); },
            JVFamilyErrors::kNameTooLong },
        { "new home, long room name",
            [&](auto done, auto failed) { biz()->addHomeWithName("Cabin", "", { "Hall", tooLong }, 0, 0, [done](std::int64_t) { done(); }, failed); },
            JVFamilyErrors::kNameTooLong },
        { "rename a home never fetched",
            [&](auto done, auto failed) { biz()->renameHomeWithHomeId(homeId + 99, "Other", [done](auto&) { done(); }, failed); },
            JVFamilyErrors::kHomeNotLoaded },
        { "place a home never fetched",
            [&](auto done, auto failed) { biz()->updateHomeLocationWithHomeId(homeId + 99, "Oslo", 59.9, 10.7, done, failed); },
            JVFamilyErrors::kHomeNotLoaded },
        { "room of a home never fetched", [&](auto done, auto failed) { rooms()->addHomeRoomWithName(homeId + 99, "Den", done, failed); },
            JVFamilyErrors::kHomeNotLoaded },
        { "blank room name", [&](auto done, auto failed) { rooms()->addHomeRoomWithName(homeId, "   ", done, failed); },
            JVFamilyErrors::kNameEmpty },
        { "rename a room not cached",
            [&](auto done, auto failed) { rooms()->updateRoomName(homeId, bedroom + 99, "Den", [done](auto&) { done(); }, failed); },
            JVFamilyErrors::kRoomNotLoaded },
        { "rename room 0", [&](auto done, auto failed) { rooms()->updateRoomName(homeId, 0, "Den", [done](auto&) { done(); }, failed); },
            JVFamilyErrors::kRoomNotLoaded },
        { "delete a room not cached", [&](auto done, auto failed) { rooms()->removeHomeRoomWithRoomId(homeId, bedroom + 99, done, failed); },
            JVFamilyErrors::kRoomNotLoaded },
        { "fill a room not cached",
            [&](auto done, auto failed) { rooms()->saveBatchRoomRelationWithDeviceGroupList({ kLamp }, 0, homeId, done, failed); },
            JVFamilyErrors::kRoomNotLoaded },
        { "fill a room with an unknown id",
            [&](auto done, auto failed) { rooms()->saveBatchRoomRelationWithDeviceGroupList({ kLamp, "ghost" }, bedroom, homeId, done, failed); },
            JVFamilyErrors::kUnknownRelation },
        { "fill a room with a device of another home",
            [&](auto done, auto failed) { rooms()->saveBatchRoomRelationWithDeviceGroupList({ kLamp }, bedroom, homeId + 99, done, failed); },
            JVFamilyErrors::kRoomNotLoaded },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = wait(c.start);
        // Checked before the error itself, so a refusal that also reports success, or reports
        // twice, does not pass.
        EXPECT_EQ(a.calls(), 1);
        EXPECT_TRUE(a.onMain);
        // The error is dereferenced below, so its absence has to end the test here.
        ASSERT_TRUE(a.error);
        EXPECT_EQ(a.error->domain(), JVFamilyErrors::kDomain);
        EXPECT_EQ(a.error->code(), c.code);
    }
    // Nothing reached the cloud.
    EXPECT_EQ(cloud->store().home(homeId)->name, "Flat");
    // Still the two seeded rooms: no refused row has added or deleted one.
    EXPECT_EQ(store().roomsOf(homeId).size(), 2u);
    // One row pairs the known lamp with the unknown "ghost". An empty device list shows that the
    // batch is refused as a whole and the valid lamp is not stored on its own.
    EXPECT_EQ((*store().room(bedroom))["devIds"].count(), 0u);
}

// Trimmed, and rid of the bidi controls that would show them reversed.
TEST_F(FamilyBizCloudTest, NamesAreTrimmedBeforeTheyLeave)
{
    Answer home = wait([&](auto done, auto failed) {
        biz()->renameHomeWithHomeId(homeId, "  Sea \u202Eview\n", [done](const std::string& kept) {
            EXPECT_EQ(kept, "Sea view");
            done();
        }, failed);
    });
    EXPECT_EQ(home.successes, 1);
    EXPECT_EQ(cloud->store().home(homeId)->name, "Sea view");
    // The cloud's record is read directly above, while the next line reads the client's cached
    // model, which is checked only after pending work has been let through.
    settle();
    EXPECT_EQ(JarvoSmartHome::homeWithHomeId(homeId)->homeModel()->name(), "Sea view");

    // Here the controls lie between the whitespace and the letters. Both layers have to go on both
    // sides for "Den" to remain.
    Answer room = wait([&](auto done, auto failed) { rooms()->addHomeRoomWithName(homeId, "\t\u2067Den\u2069 ", done, failed); });
    EXPECT_EQ(room.successes, 1);
    EXPECT_EQ(store().roomsOf(homeId).back()["name"].stringValue(), "Den");
}

TEST_F(FamilyBizCloudTest, ASecondRoomWithinASecondIsADoubleTap)
{
    // The delay is counted from the previous step, not from the start of the test.
    struct Step {
        double after;
        const char* name;
        bool accepted;
    };
    // The steps fall at 0, 0.5, 1.1 and 2.09 seconds. "Attic" comes 1.1 after the accepted "Den"
    // but only 0.6 after the refused tap, so a refusal must not restart the window. "Cellar" comes
    // 0.99 after "Attic" and is refused. The names all differ, so the window does not depend on
    // the name.
    const Step steps[] = { { 0, "Den", true }, { 0.5, "Den again", false }, { 0.6, "Attic", true }, { 0.99, "Cellar", false } };
    // Starts at the two seeded rooms and grows only on accepted steps, ending at 4.
    std::size_t expectedRooms = 2;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clock->advance(step.after);
        Answer a = wait([&](auto done, auto failed) { rooms()->addHomeRoomWithName(homeId, step.name, done, failed); });
        EXPECT_EQ(a.calls(), 1);
        if (step.accepted) {
            EXPECT_EQ(a.successes, 1);
            ++expectedRooms;
        } else {
            ASSERT_TRUE(a.error);
            EXPECT_EQ(a.error->code(), JVFamilyErrors::kDebounced);
        }
        EXPECT_EQ(store().roomsOf(homeId).size(), expectedRooms);
    }
}

TEST_F(FamilyBizCloudTest, LeavingAsksTheSettingsPageByRole)
{
    auto questions = std::make_shared<Questions>();
    biz()->setFamilyManagementDelegate(questions);
    // The signed-in uid appears twice, with numbers 0 and 77. The questions expected below carry
    // 0, so the first match wins, and a member number of 0 counts as found rather than missing.
    const std::vector<JarvoSmartHomeMemberModel> list = { memberOf("member-uid", 8001), memberOf("owner-uid", 0),
        memberOf("owner-uid", 77) };
    struct Case {
        std::vector<JarvoSmartHomeMemberModel> members;
        std::int64_t role;
        std::string asked; // "" when refused
    };
    // Of these roles only 2 leads to the removal question; 1, 0 and -1 all ask to leave. The last
    // row shows that role 2 does not bypass the search for the user's own entry.
    const Case cases[] = {
        { list, 2, "remove 0 " + std::to_string(homeId) },
        { list, 1, "leave 0 " + std::to_string(homeId) },
        { list, 0, "leave 0 " + std::to_string(homeId) },
        { list, -1, "leave 0 " + std::to_string(homeId) },
        // Not in the list: no question, an error.
        { { memberOf("member-uid", 8001) }, 0, "" },
        { {}, 2, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << ", " << c.members.size() << " members");
        // One recorder serves all rows, so the previous row's question must go first.
        questions->asked.clear();
        std::optional<NSError> error;
        biz()->leaveFamilyWithFamilyMemberList(c.members, c.role, homeId, [&](const NSError& e) { error = e; });
        // Lets queued work finish, so that a question or an error delivered late is seen before
        // either is judged absent.
        NSRunLoop::runUntilIdle();
        if (c.asked.empty()) {
            EXPECT_TRUE(questions->asked.empty());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), JVFamilyErrors::kNoOwnMember);
        } else {
            EXPECT_FALSE(error);
            // Comparing the whole list also rules out a second question.
            EXPECT_EQ(questions->asked, std::vector<std::string> { c.asked });
        }
    }
}

TEST_F(FamilyBizCloudTest, LeavingMarksTheHomeAndTellsOnceDone)
{
    // Leaving is tried as the plain member. The admin's number used first is therefore somebody
    // else's, and only the second call passes the user's own.
    signInAs(member, "member-uid");
    int finished = 0;
    // The integer's value is never used; the object only serves as the observer's identity. The
    // same pointer is needed to remove it at the end, as the block refers to locals of this test.
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, JVFamilyNotifications::kFinishRemoveHomeDismiss,
        [&](const NSNotification&) { ++finished; });

    // A wrong number fails: the mark goes again, nothing is told.
    JVSLKVOperator::setNumberValue(Value(0), JVFamilyNotifications::kDefaultHomeRemove);
    Answer refused = wait([&](auto done, auto failed) { biz()->leaveFamilyWithMemberId(kAdminNumber, homeId, done, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");
    EXPECT_EQ(JVSLKVOperator::longLongValueForKey(JVFamilyNotifications::kDefaultHomeRemove).intValue(), 0);
    EXPECT_EQ(finished, 0);

    // With the user's own number the same call goes through. The notification count goes from 0 to
    // 1, so it belongs to this call and not to the refused one.
    Answer left = wait([&](auto done, auto failed) { biz()->leaveFamilyWithMemberId(kMemberNumber, homeId, done, failed); });
    EXPECT_EQ(left.successes, 1);
    EXPECT_EQ(left.calls(), 1);
    EXPECT_EQ(finished, 1);
    // The home screen clears it once it heard of the removal.
    EXPECT_EQ(JVSLKVOperator::longLongValueForKey(JVFamilyNotifications::kDefaultHomeRemove).intValue(), homeId);
    EXPECT_EQ(store().roleOf(homeId, "member-uid"), CloudHomeStore::Role::None);
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
}

TEST_F(FamilyBizCloudTest, InvitationsTellTheHomeScreenAndTheList)
{
    CloudHomeStore homes(cloud->store());
    CloudHome other;
    // Both homes belong to somebody else, which lets the signed-in owner of the seeded home be the
    // invited one here.
    other.ownerUid = "admin-uid";
    other.name = "Cabin";
    std::int64_t cabin = *cloud->store().createHome(other);
    CloudHome third = other;
    third.name = "Boat";
    std::int64_t boat = *cloud->store().createHome(third);
    // Two separate records, one to accept and one to refuse, keep the two answers from affecting
    // each other.
    ASSERT_TRUE(homes.putMember(cabin, "owner-uid", CloudHomeStore::Role::Member, 1));
    ASSERT_TRUE(homes.putMember(boat, "owner-uid", CloudHomeStore::Role::Member, 1));

    auto list = std::make_shared<ListRefreshes>();
    biz()->setHomeManagementDelegate(list);
    std::vector<std::string> order;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, JVFamilyNotifications::kAcceptFamily,
        [&](const NSNotification&) { order.push_back("accepted"); });

    Answer accepted = wait([&](auto done, auto failed) {
        // The success block notes its own turn in the same list as the observer, which makes the
        // order testable: the notification has to be posted before the caller hears of success.
        biz()->acceptFamilyInvitationWithHomeId(cabin, [&, done] { order.push_back("success"); done(); }, failed);
    });
    EXPECT_EQ(accepted.successes, 1);
    EXPECT_EQ(order, (std::vector<std::string> { "accepted", "success" }));
    EXPECT_EQ(homes.roleOf(cabin, "owner-uid"), CloudHomeStore::Role::Member);
    // The exact number of refreshes is left open. It is remembered so that the refusal below can
    // be shown to add at least one more.
    int refreshes = list->count;
    EXPECT_GE(refreshes, 1);

    order.clear();
    Answer refused = wait([&](auto done, auto failed) { biz()->refuseFamilyInvitationWithHomeId(boat, done, failed); });
    EXPECT_EQ(refused.successes, 1);
    EXPECT_TRUE(order.empty()) << "refusing posts nothing";
    EXPECT_GT(list->count, refreshes);
    // Refusing deletes the record altogether, which is why accepting the same home next finds
    // nothing.
    EXPECT_FALSE(homes.memberRecord(boat, "owner-uid"));

    // An invitation that is no longer there fails, once.
    Answer again = wait([&](auto done, auto failed) { biz()->acceptFamilyInvitationWithHomeId(boat, done, failed); });
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->stringCode(), "NOT_EXISTS");
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
}

TEST_F(FamilyBizCloudTest, DefaultRoomsToggleAndMakeTheNewHome)
{
    Value defaults;
    Answer loaded = wait([&](auto done, auto failed) {
        // The done callback is captured by copy because it is a parameter of the outer lambda,
        // which may have returned when the answer arrives. The list outlives the wait, so a
        // reference is enough for it.
        biz()->getDefaultRoomInfoWithSuccess([&, done](const Value& list) { defaults = list; done(); }, failed);
    });
    ASSERT_EQ(loaded.successes, 1);
    ASSERT_TRUE(defaults.isArray());
    ASSERT_GE(defaults.count(), 2u);

    // A list made by hand, so the names and starting states are known: Hall selected, Attic
    // without a state, Cellar explicitly unselected.
    Value rooms = Value::array({ Value::dict({ { "name", "Hall" }, { "sel", 1 } }), Value::dict({ { "name", "Attic" } }),
        Value::dict({ { "name", "Cellar" }, { "sel", 0 } }) });
    struct Toggle {
        std::size_t index;
        std::vector<std::string> selected;
    };
    // The rows build on each other, since each toggle changes the same list. Index 0 first clears
    // Hall, leaving nothing; 1 and 2 add Attic and Cellar; 0 again brings Hall back in front, so
    // names follow list order and not tap order. Index 7 is out of range and leaves the selection
    // as it was.
    const Toggle toggles[] = {
        { 0, {} },
        // No "sel" counts as unselected.
        { 1, { "Attic" } },
        { 2, { "Attic", "Cellar" } },
        { 0, { "Hall", "Attic", "Cellar" } },
        { 7, { "Hall", "Attic", "Cellar" } },
    };
    // Declared outside the loop because the last selection, all three names, becomes the room list
    // of the new home.
    std::vector<std::string> chosen;
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.index);
        chosen = JVSmartFamilyBiz::selectDefaultRoomSel(t.index, rooms);
        EXPECT_EQ(chosen, t.selected);
    }

    std::int64_t made = 0;
    Answer added = wait([&](auto done, auto failed) {
        biz()->addHomeWithName(" Cabin ", "Oslo", chosen, 59.91, 10.75, [&, done](std::int64_t id) { made = id; done(); }, failed);
    });
    ASSERT_EQ(added.successes, 1);
    auto home = cloud->store().home(made);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->name, "Cabin");
    std::vector<std::string> names;
    for (const auto& room : store().roomsOf(made))
        names.push_back(room["name"].stringValue());
    // The comparison covers order as well as names: the rooms are stored in the order they were
    // passed.
    EXPECT_EQ(names, chosen);

    // Completing it replaces its rooms.
    Answer completed = wait([&](auto done, auto failed) {
        biz()->updateFamilyWithHomeId(made, "Cabin", "Oslo", 59.91, 10.75, { "Sauna" }, done, failed);
    });
    EXPECT_EQ(completed.successes, 1);
    ASSERT_EQ(store().roomsOf(made).size(), 1u);
    EXPECT_EQ(store().roomsOf(made)[0]["name"].stringValue(), "Sauna");

    // Starts false, so a true at the end can only come from the answer.
    bool custom = false;
    Answer status = wait([&](auto done, auto failed) {
        biz()->getFamilyCustomRoleStatusWithSuccess([&, done](bool on) { custom = on; done(); }, failed);
    });
    EXPECT_EQ(status.successes, 1);
    EXPECT_TRUE(custom);

    Value recommended;
    bool answered = false;
    // This call has a single block for list and error rather than a success and failure pair, so
    // the test waits by hand. The flag ends the wait and also catches a second call made
    // meanwhile.
    JVSmartRoomRequestBiz::sharedInstance()->getRecommendRoomInfo([&](const Value& list, const std::optional<NSError>& error) {
        EXPECT_FALSE(error);
        EXPECT_FALSE(answered);
        answered = true;
        recommended = list;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered; }, 20.0));
    EXPECT_TRUE(recommended.isArray());
    EXPECT_FALSE(recommended.arrayValue().empty());
}

TEST_F(FamilyBizCloudTest, ABadDefaultRoomListIsAnError)
{
    // The answer has a "rooms" field, but it holds a number instead of a list. That must reach the
    // failure block and not pass as an empty list.
    cloud->injectFault(CloudFault::overrideResult("jarvo.m.room.default.list", Value::dict({ { "rooms", 1 } })));
    Answer a = wait([&](auto done, auto failed) { biz()->getDefaultRoomInfoWithSuccess([done](const Value&) { done(); }, failed); });
    EXPECT_EQ(a.failures, 1);
    EXPECT_EQ(a.calls(), 1);
}

TEST_F(FamilyBizCloudTest, TheSettingsFetchJoinsBothAnswers)
{
    auto loader = std::make_shared<JVFamilySettingLoader>(biz());
    std::vector<JVFamilySettingLoader::Outcome> outcomes;
    loader->load(homeId, [&](const JVFamilySettingLoader::Outcome& o) { outcomes.push_back(o); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !outcomes.empty(); }, 20.0));
    // Gives a second report the chance to arrive before the count is checked.
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].roomCount, 2);
    ASSERT_TRUE(outcomes[0].members);
    EXPECT_EQ(outcomes[0].members->size(), 4u) << "owner, member, admin, custom";
    // The limit passing later changes nothing.
    clock->advance(JVFamilySettingLoader::kTimeLimit + 1);
    EXPECT_EQ(outcomes.size(), 1u);

    // One of them refused: the other is kept, the error told, once.
    cloud->injectFault(CloudFault::serverError("jarvo.m.group.member.get", "PERMISSION_DENIED"));
    // The wait below ends as soon as the list is not empty, so the first outcome must be cleared.
    // The same loader is used again, which also covers a second load after a finished one.
    outcomes.clear();
    loader->load(homeId, [&](const JVFamilySettingLoader::Outcome& o) { outcomes.push_back(o); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !outcomes.empty(); }, 20.0));
    clock->advance(JVFamilySettingLoader::kTimeLimit + 1);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->stringCode(), "PERMISSION_DENIED");
    EXPECT_EQ(outcomes[0].roomCount, 2);
    // Members stay unset after the failure, which differs from an empty list; the room count of 2
    // above is kept.
    EXPECT_FALSE(outcomes[0].members);
}

TEST_F(FamilyBizCloudTest, TheSettingsFetchEndsAtItsLimitWhenAnAnswerNeverComes)
{
    cloud->injectFault(CloudFault::make("jarvo.m.location.get", CloudFault::Kind::Hold));
    // A short limit of its own, 3 seconds, in place of the default used in the test above.
    auto loader = std::make_shared<JVFamilySettingLoader>(biz(), 3.0);
    std::vector<JVFamilySettingLoader::Outcome> outcomes;
    loader->load(homeId, [&](const JVFamilySettingLoader::Outcome& o) { outcomes.push_back(o); });
    // The clock may only move once the request is really being held; otherwise the limit could
    // pass before the situation under test exists.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() > 0; }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(outcomes.empty()) << "waits for both";
    // Half a second past the limit of 3. The outcome is expected directly after this, without
    // running the loop again.
    clock->advance(3.5);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].error);
    // The room answer is the held one, so the count stays 0 while the error tells that the fetch
    // was cut short.
    EXPECT_EQ(outcomes[0].roomCount, 0);
    // Answered late: dropped. A later call's answer comes after it.
    cloud->releaseHeld();
    // Serves as a marker: once this newer request has been answered, the released one has had its
    // turn, and the outcome count below can be trusted to include any late report.
    Answer later = wait([&](auto done, auto failed) { biz()->fetchRoomCountWithHomeId(homeId, [done](const Value&) { done(); }, failed); });
    EXPECT_EQ(later.successes, 1);
    clock->advance(1);
    EXPECT_EQ(outcomes.size(), 1u);
}
