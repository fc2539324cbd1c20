// The home and room screens against the local cloud, opened by their
// routes and driven by taps: the home list with an invitation, a home's
// settings as its owner and as a member (rename, hand-over, leave), adding
// a home, the room list in edit mode, adding a room from a suggested name
// and filling a room. Reference images of each main screen.

#include "tests/features/family/FamilyPictures.h"
#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/room/JVAddRoomViewController.h"
#include "features/family/room/JVRoomProtocol.h"
#include "features/family/room/JVSHRoomCells.h"
#include "features/family/room/JVSmartRoomBiz.h"
#include "features/family/room/JVSHRoomManagementViewController.h"
#include "features/family/room/JVSHRoomSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/family/ui/JVAddFamilyViewController.h"
#include "features/family/ui/JVAddMemberViewController.h"
#include "features/family/ui/JVFamilyMemberInfoViewController.h"
#include "features/family/ui/JVFamilyModuleConfigProtocol.h"
#include "features/family/ui/JVFamilyOwnershipViewController.h"
#include "features/family/ui/JVFamilySettingCells.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "features/family/ui/JVFunctionTableViewCell.h"
#include "features/family/ui/JVHouseManagementViewController.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceManager.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/controls/UITextField.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

namespace {

// The analytics service as the screens reach it.
class FamilyRecordedEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(FamilyRecordedEvents, NSObject)
public:
    // Static because the service is registered by class name and the tests hold no instance to
    // ask. The list therefore outlives a test, and SetUp empties it.
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& eventId, const Value& attributes) override { events.emplace_back(eventId, attributes); }
};
JV_REGISTER_CLASS(FamilyRecordedEvents);

// A brand's choice of what the home screens hide; nullopt answers as a
// service that does not answer that question.
class FamilyHiddenElements : public NSObject, public JVFamilyModuleConfigProtocol {
    JV_CLASS(FamilyHiddenElements, NSObject)
public:
    // Static for the same reason as the recorded events. The values also outlive a test, so a test
    // sets the ones it depends on before the screen asks for them.
    static inline std::optional<bool> addFamily, addMember, removeFamily;
    std::optional<bool> hideAddFamilyElement() override { return addFamily; }
    std::optional<bool> hideAddFamilyMemberElement() override { return addMember; }
    std::optional<bool> hideRemoveFamilyElement() override { return removeFamily; }
};
JV_REGISTER_CLASS(FamilyHiddenElements);

// Adds an analytics service that records to the screen fixture, so that a test can compare which
// events a tap caused, in which order and with which attributes.
class FamilyScreensCloudTest : public FamilyScreenFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it resets the module framework, and the analytics
        // service below is to be registered in the fresh one.
        FamilyScreenFixture::SetUp();
        FamilyRecordedEvents::events.clear();
        JVModule::registService(FamilyRecordedEvents::kClassName, "JarvoSmartAPMEventProtocol");
    }
    // Builds an event in the form in which the service records it, so that a test can compare the
    // whole list with ==. A missing, extra or reordered event then fails as well as a wrong id.
    static std::pair<std::string, Value> memberEvent(const char* id, std::int64_t homeId, std::int64_t memberId)
    {
        return { id, Value::dict({ { "homeId", homeId }, { "memberId", memberId } }) };
    }

    // The home list, once its fetch answered.
    std::shared_ptr<JVHouseManagementViewController> openList()
    {
        // The checks here are not fatal, because googletest's fatal assertions cannot be used in a
        // function that returns a value. The caller must therefore test the returned pointer,
        // which is null when another screen is on top.
        EXPECT_TRUE(open("jvsh_house_manage"));
        auto list = top<JVHouseManagementViewController>();
        EXPECT_TRUE(list);
        // A home the cache took in on the way asks for the list once more.
        for (int round = 0; list && round < 3; ++round) {
            // A single wait could end between two fetches. Running the loop until idle lets a
            // queued fetch start, and the next round then waits for it; when none started, the
            // round ends at once. The clock stands still meanwhile, so the calls do not time out.
            EXPECT_TRUE(arrived([&] { return !list->isRefreshing(); }));
            NSRunLoop::runUntilIdle();
        }
        settle();
        return list;
    }
};

} // namespace

TEST_F(FamilyScreensCloudTest, LinkingAnAccountOpensWithTheMemberAlone)
{
    ASSERT_TRUE(open("jvsh_family_associate_member", Value::dict({ { "memberId", 9004 } })));
    auto link = top<JVAddMemberViewController>();
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isLinking());
    // Only the member id was passed, so the home id has to stay at 0 rather than be filled from
    // the homes the account has.
    EXPECT_EQ(link->homeId(), 0);
    // No home, no own record: the rows come all the same and nothing is said.
    ASSERT_TRUE(arrived([&] { return link->loaded(); }));
    settle();
    // The settling above moved the clock, so an alert raised by the load would be on the screen by
    // now and its first button would be found.
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("alert_0"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("addmember_account"));
}

TEST_F(FamilyScreensCloudTest, RoutesThatCannotOpenOpenNothing)
{
    // The home and room modules answer for their hosts even when nothing opens.
    EXPECT_TRUE(open("jvsh_family_setting"));
    // A true result means that a module took the route, not that a page came up. What opened has
    // to be read from the controllers, as the following checks do.
    EXPECT_TRUE(open("member_info", Value::dict({ { "memberId", 8003 } })));
    EXPECT_FALSE(top<JVFamilyMemberInfoViewController>()) << "the detail needs its home";
    EXPECT_TRUE(open("jvsh_room_setting", Value::dict({ { "homeId", homeId } })));
    EXPECT_TRUE(open("jvsh_room_manage", Value::dict({ { "homeId", 0 } })));
    // The stack still holds the root alone, so none of the four calls above pushed a page.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The same host opens once it has a usable home. Here the id comes in the route's own query,
    // as text and in the lower-case spelling, instead of in the parameters.
    EXPECT_TRUE(open("jvsh_room_manage?homeid=" + std::to_string(homeId)));
    EXPECT_TRUE(top<JVSHRoomManagementViewController>());
}

TEST_F(FamilyScreensCloudTest, TheHomeListAnswersAnInvitation)
{
    CloudHome cabin;
    cabin.ownerUid = "admin-uid";
    cabin.name = "Cabin";
    // The cabin belongs to another user, and the signed-in owner is entered as a member who has
    // not answered yet. Both go straight into the cloud's store, so the app learns of them only by
    // fetching.
    std::int64_t cabinId = *cloud->store().createHome(cabin);
    ASSERT_TRUE(store().putMember(cabinId, "owner-uid", CloudHomeStore::Role::Member, 1));
    // Fetched after the store was changed, so that the cache knows the cabin as well as the flat
    // when the list opens.
    loadHomes();

    auto list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(shows("Cabin") && shows("Waiting to join"));
    EXPECT_TRUE(shows("Flat"));
    EXPECT_TRUE(shows("Add home"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "home_list_invitation"));

    ASSERT_TRUE(tap("Cabin"));
    ASSERT_TRUE(shows("Join"));
    // The button is found by its title, which the last argument asks for. The clock stops as soon
    // as the cloud has the call, and the waits that follow leave it still while the answer is on
    // its way.
    ASSERT_TRUE(tapSending("Join", "jarvo.m.group.member.process", true));
    ASSERT_TRUE(arrived([&] { return store().roleOf(cabinId, "owner-uid") == CloudHomeStore::Role::Member; }));
    // Accepting fetches the list again; its rows follow the cache.
    for (int round = 0; round < 3; ++round) {
        // Both conditions are needed: the refresh may end before the rows have followed the cache.
        // The rounds repeat because running the loop may start a further fetch, which has to end
        // as well.
        ASSERT_TRUE(arrived([&] { return !list->isRefreshing() && !shows("Waiting to join"); }));
        NSRunLoop::runUntilIdle();
    }
    settle();

    // A joined home opens its settings.
    ASSERT_TRUE(tap("Flat"));
    auto settings = top<JVFamilySettingViewController>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->homeId(), homeId);
    // Lets the page's member list arrive before the test ends. The result is not checked, since
    // the test is about which page opened and for which home.
    arrived([&] { return !settings->memberList().empty(); });
}

// Refusing is the other answer: the home goes from the list once it is
// fetched again, without the list changing its rows by itself.
TEST_F(FamilyScreensCloudTest, TheHomeListRefusesAnInvitationAndFetchesItsRowsAgain)
{
    CloudHome cabin;
    cabin.ownerUid = "admin-uid";
    cabin.name = "Cabin";
    std::int64_t cabinId = *cloud->store().createHome(cabin);
    ASSERT_TRUE(store().putMember(cabinId, "owner-uid", CloudHomeStore::Role::Member, 1));
    loadHomes();
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tap("Cabin"));
    // Counted before the tap, so that the fetch that follows the answer is recognised however soon
    // it comes.
    std::size_t fetches = cloud->receivedCount("jarvo.m.location.list");
    ASSERT_TRUE(tapSending(jv_localized("invitation_refuse"), "jarvo.m.group.member.process", true));
    ASSERT_TRUE(arrived([&] { return store().roleOf(cabinId, "owner-uid") == CloudHomeStore::Role::None; }));
    // The list is also not refreshing before the new fetch begins, so that condition alone could
    // hold too early. The higher count proves that the fetch was sent, and the second condition
    // that it has ended.
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.location.list") > fetches && !list->isRefreshing(); }));
    settle();
    EXPECT_FALSE(shows("Cabin"));
    EXPECT_TRUE(shows("Flat"));
}

// A failed fetch says so and keeps what the list showed: the cached rows,
// or nothing at all (not even the add row) when the cache was empty; the
// next appearance asks again.
TEST_F(FamilyScreensCloudTest, AFailedHomeListFetchKeepsTheRowsAndTheNextAppearanceAsksAgain)
{
    struct Case {
        const char* what;
        bool emptyCache;
    } cases[] = { { "homes cached", false }, { "nothing cached", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stranger has no homes, which gives the empty cache. The owner is not signed in again
        // afterwards, so this case has to stay behind the one with cached homes.
        if (c.emptyCache)
            signInAs(stranger, "stranger-uid");
        loadHomes();
        ASSERT_EQ(JVSmartFamilyBiz::sharedInstance()->cachedHomes().empty(), c.emptyCache);
        // Injected after the homes were loaded, so that it meets the screen's own fetch and not
        // the one that fills the cache. The rest of the round counts on the fault being used up by
        // then: the fetch at the next appearance has to succeed.
        cloud->injectFault(CloudFault::serverError("jarvo.m.location.list", "SYSTEM_ERROR", "The homes could not be read"));
        auto list = openList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(shows("The homes could not be read"));
        EXPECT_EQ(shows("Flat"), !c.emptyCache);
        EXPECT_EQ(static_cast<bool>(UITestDriver::findViewWithAccessibilityIdentifier("family_add")), !c.emptyCache);
        EXPECT_FALSE(JVProgressHUD::HUDForView(list->view())) << "the loading indicator goes";
        ASSERT_TRUE(tapId("alert_0"));

        // Covering the list with another page and uncovering it again makes the same list appear a
        // second time, without opening a new one. Neither step is animated.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        std::size_t fetches = cloud->receivedCount("jarvo.m.location.list");
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.location.list") > fetches && !list->isRefreshing(); }));
        settle();
        // The add row is now there for the stranger too. An answer with no homes still shows it,
        // while a failed fetch on an empty cache showed nothing.
        EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("family_add"));
        EXPECT_EQ(shows("Flat"), !c.emptyCache);
        // Back to the root, so that the next case opens a list of its own instead of one on top of
        // this.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The action rows take the row's font and keep their title 32 points in
// from the right edge, arrow or none.
TEST_F(FamilyScreensCloudTest, TheActionRowsTakeTheirFontAndEndBeforeTheArrowsPlace)
{
    auto page = openSettings();
    ASSERT_TRUE(page);
    // Scrolled so that both rows are on the screen together; the search below goes through views,
    // and a row out of sight may have none.
    page->tableView()->setContentOffset(CGPoint { 0, 200 });
    settle();
    struct Case {
        const char* row;
        bool bold;
    } cases[] = { { "familyset_memberadd", true }, { "familyset_transfer", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Matching the type as well as the identifier makes the cast below certain to succeed,
        // even if another view carries the same identifier.
        auto found = UITestDriver::findViewsMatching([&](const UIView& v) {
            return v.accessibilityIdentifier() == c.row && dynamic_cast<const JVFunctionTableViewCell*>(&v);
        });
        ASSERT_FALSE(found.empty());
        auto cell = std::dynamic_pointer_cast<JVFunctionTableViewCell>(found.front());
        EXPECT_EQ(cell->titleLabel()->font()->isBold(), c.bold);
        EXPECT_EQ(cell->titleLabel()->font()->pointSize(), 16);
        CGRect title = cell->titleLabel()->frame();
        // The right edge of the title is its left edge plus its width. On a content view 375
        // points wide it has to lie at 343, give or take half a point.
        EXPECT_NEAR(title.origin.x + title.size.width, cell->contentView()->bounds().size.width - 32, 0.5);
    }
}

TEST_F(FamilyScreensCloudTest, TheOwnerRenamesAndHandsTheHomeOver)
{
    auto page = openSettings();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->roomListCount(), 2);
    for (const char* text : { "Flat", "2 rooms", "Mia", "Ada", "Cy", "Owner", "Administrator", "Add member" })
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "settings_owner"));

    // Rename: the name typed, trimmed, reaches the cloud and the row.
    ASSERT_TRUE(tapId("familyset_name"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("familyset_name_field"));
    // Four deletions empty the field of "Flat". The name is then typed with a space at its end,
    // and the cloud must receive "Loft" without it.
    for (int i = 0; i < 4; ++i)
        UITestDriver::deleteBackward();
    ASSERT_TRUE(UITestDriver::typeText("Loft "));
    settle();
    ASSERT_TRUE(tapSending("familyset_name_confirm", "jarvo.m.location.update"));
    // The store is checked before the row, so a failure tells whether the call or the screen's
    // update went wrong. Both waits leave the clock still.
    ASSERT_TRUE(arrived([&] { return cloud->store().home(homeId)->name == "Loft"; }));
    ASSERT_TRUE(arrived([&] { return shows("Loft"); }));
    settle();

    // Hand-over, below the members: the sheet offers the members who joined.
    FamilyRecordedEvents::events.clear();
    page->tableView()->setContentOffset(CGPoint { 0, 400 });
    settle();
    ASSERT_TRUE(tapId("familyset_transfer"));
    // The event is recorded by the tap that brings up the sheet, before a member is chosen.
    EXPECT_EQ(FamilyRecordedEvents::events,
        (std::vector { memberEvent(JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER, homeId, 0) })) << "the owner's own record has id 0";
    EXPECT_TRUE(shows("Mia") && shows("Ada") && shows("Cy"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "transfer_sheet"));
    // Cancelling the question leaves the sheet for another choice.
    ASSERT_TRUE(tap("Ada"));
    ASSERT_TRUE(tapId("jv_cancel"));
    auto sheet = page->ownershipSheet();
    // A controller has a presenting controller while it is presented, so this shows that
    // cancelling closed the question and not the sheet beneath it.
    ASSERT_TRUE(sheet && sheet->presentingViewController());
    ASSERT_TRUE(tap("Mia"));
    std::size_t fetches = cloud->receivedCount("jarvo.m.group.member.get");
    ASSERT_TRUE(tapSending("jv_alert_confirm", "jarvo.m.group.member.update"));
    ASSERT_TRUE(arrived([&] { return cloud->store().home(homeId)->ownerUid == "member-uid"; }));
    // The whole list is compared, so an event for Ada, whose question was cancelled, would fail
    // here. The confirmation carries the chosen member's id, while the opening event carries the
    // owner's own.
    EXPECT_EQ(FamilyRecordedEvents::events,
        (std::vector { memberEvent(JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER, homeId, 0),
            memberEvent(JV_EVENT_FAMILY_TRANSFER_FAMILY_OWNER_CONFIRM, homeId, kMemberNumber) }))
        << "a cancelled choice records nothing";
    // The page fetched again: its owner is now an administrator.
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.group.member.get") > fetches && page->ownRole() == 1; }));
    settle();
    EXPECT_FALSE(shows("Transfer home ownership"));
    // The sheet closes with an animation, so this wait moves the clock; one that held it still
    // would never see the sheet go.
    EXPECT_TRUE(until([&] { return !sheet->presentingViewController(); })) << "the sheet closes after the save";
}

// The hand-over sheet's title bar sits on its list, rounded at the top
// only, and its shadow draws a thin hard line where the list begins.
TEST_F(FamilyScreensCloudTest, TheTransferSheetsTitleBarEndsInAHardLineOnTheList)
{
    auto page = openSettings();
    ASSERT_TRUE(page);
    page->tableView()->setContentOffset(CGPoint { 0, 400 });
    settle();
    ASSERT_TRUE(tapId("familyset_transfer"));
    auto sheet = page->ownershipSheet();
    ASSERT_TRUE(sheet);
    // Being presented comes before having arrived: the sheet may still be sliding in, and settling
    // lets it reach its place before anything is measured.
    ASSERT_TRUE(until([&] { return sheet->presentingViewController() != nullptr; }));
    settle();
    auto list = sheet->tableView();
    // A null target view means window coordinates. The list and the bar have different parents, so
    // their frames can be compared only after both were converted to the same space.
    CGRect table = list->convertRect_toView(list->bounds(), nullptr);
    auto header = UITestDriver::findViewsMatching([](const UIView& v) { return dynamic_cast<const JVPopupTopView*>(&v) != nullptr; });
    ASSERT_EQ(header.size(), 1u);
    CGRect bar = header.front()->convertRect_toView(header.front()->bounds(), nullptr);
    EXPECT_NEAR(bar.origin.y + bar.size.height, table.origin.y, 0.5) << "the bar ends where the list begins";
    EXPECT_EQ(bar.size.height, 56);
    auto image = snapshot();
    ASSERT_TRUE(image);
    // Takes bits 8 to 15 of a pixel, which is one colour channel and enough to tell white from
    // grey: 0xFFFFFFFF gives 0xFF and 0xFFEEEEEE gives 0xEE.
    auto grey = [](std::uint32_t pixel) { return int((pixel >> 8) & 0xFF); };
    // The snapshot has scale 1 on a screen that starts at 0, 0, so points serve directly as pixel
    // positions. The samples lie in the middle column, away from the rounded corners: one on the
    // first row of the list and one 12 pixels to each side of it.
    int x = int(table.size.width / 2), top = int(table.origin.y);
    EXPECT_EQ(grey(image->pixelAt(x, top + 12)), 0xFF) << "the list is white below the line";
    EXPECT_LT(grey(image->pixelAt(x, top)), 0xFF) << "the bar's line lies over the list's first points";
    EXPECT_EQ(grey(image->pixelAt(x, top - 12)), 0xFF) << "the bar is white above it";
}

TEST_F(FamilyScreensCloudTest, TheOwnerRemovesTheHomeAndItIsRecordedAsTheirOwnAct)
{
    auto page = openSettings();
    ASSERT_TRUE(page);
    page->tableView()->setContentOffset(CGPoint { 0, 400 });
    settle();
    ASSERT_TRUE(tapId("familyset_remove"));
    // Cancelling first shows that the question alone neither removes the home nor records
    // anything, and that the row can be tapped again afterwards.
    ASSERT_TRUE(tapId("remove_cancel"));
    settle();
    EXPECT_TRUE(FamilyRecordedEvents::events.empty()) << "cancelling records nothing";
    ASSERT_TRUE(tapId("familyset_remove"));
    // For the owner this row dissolves the home for everyone. The same row and the same button
    // send jarvo.m.group.member.remove when a plain member uses them.
    ASSERT_TRUE(tapSending("dialog_delete", "jarvo.m.location.dismiss"));
    ASSERT_TRUE(arrived([&] { return !cloud->store().home(homeId); }));
    EXPECT_EQ(FamilyRecordedEvents::events, (std::vector { memberEvent(JV_EVENT_FAMILY_REMOVE_FAMILY, homeId, 0) }));
    // The flag tells a removal made by the user on this device from one that merely turns up in a
    // fetch.
    EXPECT_TRUE(JVSLKVOperator::boolValueForKey(JVFamilyNotifications::kIsPositiveRemove).boolValue());
    // Takes the flag out again, so that no later test finds it set.
    JVSLKVOperator::removeValueForKey(JVFamilyNotifications::kIsPositiveRemove);
}

TEST_F(FamilyScreensCloudTest, AMemberOnlyLooksAndLeaves)
{
    // The homes have to be loaded again after a change of account, because the page opens with
    // what the cache holds, and the member's role in the home differs from the owner's.
    signInAs(member, "member-uid");
    loadHomes();
    auto page = openSettings();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isAdmin());
    EXPECT_FALSE(shows("Transfer home ownership"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "settings_member"));
    // The name row does not open a rename for a member.
    ASSERT_TRUE(tapId("familyset_name"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("familyset_name_field"));

    // The leave row sits below the fold.
    page->tableView()->setContentOffset(CGPoint { 0, 400 });
    settle();
    ASSERT_TRUE(tapId("familyset_remove"));
    ASSERT_TRUE(tapSending("dialog_delete", "jarvo.m.group.member.remove"));
    ASSERT_TRUE(arrived([&] { return store().roleOf(homeId, "member-uid") == CloudHomeStore::Role::None; }));
    // Leaving notes the id of the home that was left, so the value is compared with the home's id
    // and not just with being set.
    EXPECT_EQ(JVSLKVOperator::longLongValueForKey(JVFamilyNotifications::kDefaultHomeRemove).intValue(), homeId);
}

// Every member's row leads to that member's detail, for every viewer, and
// shows its arrow so.
TEST_F(FamilyScreensCloudTest, EachMembersRowShowsItsArrowAndOpensTheirDetail)
{
    struct Case {
        const char* uid;
        const CloudSession* session;
    } cases[] = { { "owner-uid", &owner }, { "member-uid", &member } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        // Each round signs in and loads the homes anew, so that the page is built for that viewer
        // and not from the cache of the one before.
        signInAs(*c.session, c.uid);
        loadHomes();
        auto page = openSettings();
        ASSERT_TRUE(page);
        auto rows = UITestDriver::findViewsMatching([](const UIView& v) {
            return dynamic_cast<const JVFamilySettingMemberTableViewCell*>(&v) != nullptr;
        });
        // The search finds the cells that exist at the moment, so the equality holds only while
        // all the member rows fit on the screen. A fixture with many more members would need
        // scrolling here.
        ASSERT_EQ(rows.size(), page->memberList().size());
        for (const auto& view : rows) {
            auto cell = std::dynamic_pointer_cast<JVFamilySettingMemberTableViewCell>(view);
            SCOPED_TRACE(cell->titleLabel()->text());
            EXPECT_FALSE(cell->arrowImageView()->isHidden());
            CGRect arrow = cell->arrowImageView()->frame();
            // The arrow ends 16 points before the right edge, at 359 on a content view 375 points
            // wide.
            EXPECT_NEAR(arrow.origin.x + arrow.size.width, cell->contentView()->bounds().size.width - 16, 0.5);
        }
        ASSERT_TRUE(tap("Ada"));
        auto detail = top<JVFamilyMemberInfoViewController>();
        ASSERT_TRUE(detail) << "the row opens the member's detail";
        // The id is there at once, because the row hands it over. The name gets a wait, as the
        // detail may still be fetching it.
        EXPECT_EQ(detail->member().memberId, kAdminNumber);
        EXPECT_TRUE(arrived([&] { return detail->member().name == "Ada"; }));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// An administrator removed while the page is open loses its rows on the
// next refresh instead of keeping them until the page closes.
TEST_F(FamilyScreensCloudTest, AnAdministratorRemovedMeanwhileLosesTheirRowsOnTheNextRefresh)
{
    signInAs(admin, "admin-uid");
    loadHomes();
    auto page = openSettings();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isAdmin());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("familyset_memberadd"));

    // Removed directly in the store, behind the app's back, so the open page goes on showing an
    // administrator's rows until it asks the cloud again.
    ASSERT_TRUE(store().removeMember(homeId, "admin-uid"));
    std::size_t fetches = cloud->receivedCount("jarvo.m.group.member.get");
    // Covering and uncovering the page makes it appear again, which is what starts the refresh.
    // The count was taken before, so that fetch can be told from the first.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    // Waiting for the count alone would end when the cloud has the call, before the page has read
    // the answer. The role is therefore part of the condition.
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.group.member.get") > fetches && !page->isAdmin(); }));
    settle();
    EXPECT_EQ(page->ownRole(), 0);
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("familyset_memberadd"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("familyset_list")) << "the cloud shows this user no member";
}

// The add-home row shows unless a brand's service says to hide it; the
// home the cloud made for a new account, untouched, opens the add-home
// page to complete it.
TEST_F(FamilyScreensCloudTest, TheHomeListHidesAddingAtTheBrandsWordAndCompletesTheUntouchedHome)
{
    CloudHome fresh;
    fresh.ownerUid = "owner-uid";
    // Made with the app's own default name and with nothing added to it. The localized string is
    // used here and again for the tap below, so the two agree in whatever language the strings are
    // loaded.
    fresh.name = jv_localized("jv_home_default_home_name");
    std::int64_t freshId = *cloud->store().createHome(fresh);
    loadHomes();
    // Does its work in the destructor, so the service is gone even when a fatal assertion leaves
    // the test early. Otherwise it would go on hiding rows in later tests.
    struct Unregister {
        ~Unregister() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVFamilyModuleConfigProtocol::kProtocolName); }
    } unregister;
    // Only a plain true hides the row. No service, a service without an answer and a false all
    // leave it shown, so a missing answer must not be read as a yes.
    struct Case {
        const char* name;
        bool registered;
        std::optional<bool> hide;
        bool shown;
    };
    for (const Case& c : { Case { "no service", false, std::nullopt, true }, Case { "a service that does not answer", true, std::nullopt, true },
             Case { "a service that keeps it", true, false, true }, Case { "a service that hides it", true, true, false } }) {
        SCOPED_TRACE(c.name);
        // Taken out at the start of each round, so that the first case really has no service and
        // the later ones do not register over one another.
        JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVFamilyModuleConfigProtocol::kProtocolName);
        if (c.registered)
            JVModule::registService(FamilyHiddenElements::kClassName, JVFamilyModuleConfigProtocol::kProtocolName);
        // Set before the list opens, so that the list finds this round's answer when it asks.
        FamilyHiddenElements::addFamily = c.hide;
        auto list = openList();
        ASSERT_TRUE(list);
        EXPECT_EQ(static_cast<bool>(UITestDriver::findViewWithAccessibilityIdentifier("family_add")), c.shown);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }

    // The last case left its service registered, so this list still hides the add row. The homes
    // themselves have to stay reachable all the same.
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tap(jv_localized("jv_home_default_home_name")));
    settle();
    auto add = top<JVAddFamilyViewController>();
    ASSERT_TRUE(add) << "the untouched home opens the add-home page, not its settings";
    // The page gets the id of the existing home, so it completes that home; opened for a new one,
    // it would have 0.
    EXPECT_EQ(add->homeId(), freshId);
}

// The add-member row ends the members' section; a brand's service may hide
// it, or the bottom row.
TEST_F(FamilyScreensCloudTest, TheAddMemberRowEndsTheMembersAndABrandMayHideItOrTheBottomRow)
{
    struct Unregister {
        ~Unregister() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVFamilyModuleConfigProtocol::kProtocolName); }
    } unregister;
    auto page = openSettings();
    ASSERT_TRUE(page);
    // The identifier may sit on the cell itself or on a view inside it. In the second case the
    // walk goes up through the superviews to the first table cell. The result is nullopt when no
    // such view is on the screen or no cell surrounds it.
    auto indexOf = [&](const char* identifier) -> std::optional<NSIndexPath> {
        auto cell = std::dynamic_pointer_cast<UITableViewCell>(UITestDriver::findViewWithAccessibilityIdentifier(identifier));
        if (!cell) {
            for (UIView* v = UITestDriver::findViewWithAccessibilityIdentifier(identifier).get(); v && !cell; v = v->superviewPointer())
                if (auto* c = dynamic_cast<UITableViewCell*>(v))
                    return page->tableView()->indexPathForCell(*c);
            return std::nullopt;
        }
        return page->tableView()->indexPathForCell(*cell);
    };
    auto add = indexOf("familyset_memberadd");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->section(), 1) << "in the members' section";
    // Rows count from 0, so with three members the rows 0 to 2 are theirs and the add row is
    // number 3.
    EXPECT_EQ(add->row(), long(page->memberList().size())) << "after the last member";
    EXPECT_LT(add->section(), indexOf("familyset_transfer")->section()) << "above the hand-over";

    // Registered after the checks above, which therefore saw the page without a brand's service.
    JVModule::registService(FamilyHiddenElements::kClassName, JVFamilyModuleConfigProtocol::kProtocolName);
    struct Case {
        std::optional<bool> addMember, removeFamily;
        bool addShown, removeShown;
    };
    // The two questions are independent, so the cases cover no answer, one hidden row of each kind
    // and both. A false is the same as no answer: the row stays.
    for (const Case& c : { Case { std::nullopt, std::nullopt, true, true }, Case { true, std::nullopt, false, true },
             Case { false, true, true, false }, Case { true, true, false, false } }) {
        FamilyHiddenElements::addMember = c.addMember;
        FamilyHiddenElements::removeFamily = c.removeFamily;
        // Makes the open page ask the service again, so that one page serves all the cases without
        // being opened anew.
        page->loadData();
        settle();
        EXPECT_EQ(page->canShowAddMemberCell(), c.addShown);
        EXPECT_EQ(page->canShowRemoveFamilyCell(), c.removeShown);
        EXPECT_EQ(static_cast<bool>(UITestDriver::findViewWithAccessibilityIdentifier("familyset_memberadd")), c.addShown);
        // The bottom row lies below the fold and is found only after scrolling. The table goes
        // back to the top at the end of the round, because the next one looks for the add-member
        // row there first.
        page->tableView()->setContentOffset(CGPoint { 0, 400 });
        settle();
        EXPECT_EQ(static_cast<bool>(UITestDriver::findViewWithAccessibilityIdentifier("familyset_remove")), c.removeShown);
        page->tableView()->setContentOffset(CGPoint { 0, 0 });
        settle();
    }
}

TEST_F(FamilyScreensCloudTest, ANewHomeTakesItsNameAndTickedRooms)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    // The suggested rooms come some time after the page does, and the steps below need the first
    // of them.
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    // The suggested rooms alone are not enough: without a name the home cannot be saved.
    EXPECT_FALSE(page->canSave());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("familyset_name"));
    // The two leading spaces must not reach the cloud; the new home is looked for further down as
    // "Cabin".
    ASSERT_TRUE(UITestDriver::typeText("  Cabin"));
    settle();
    EXPECT_TRUE(page->canSave());
    // Untick the first suggested room.
    std::string first = page->defaultRooms()[0]["name"].stringValue();
    // Read before the tap and compared after it, so the check proves that the tick changed and
    // does not rest on the state in which the cloud offers the room.
    bool firstTicked = page->defaultRooms()[0]["sel"].boolValue();
    ASSERT_TRUE(tap(first));
    EXPECT_NE(page->defaultRooms()[0]["sel"].boolValue(), firstTicked);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "add_home"));
    // A room of its own, through the room module's page: named, handed back, not sent.
    const std::size_t adds = cloud->receivedCount("jarvo.m.room.add");
    ASSERT_TRUE(tapId("room_add"));
    auto addRoom = top<JVAddRoomViewController>();
    ASSERT_TRUE(addRoom);
    // This flag marks a page that hands the name back to its opener instead of sending it. The
    // room list opens the same page for an existing home, and there the name goes to the cloud.
    EXPECT_TRUE(addRoom->isNewAdd());
    settle();
    EXPECT_TRUE(addRoom->textField()->isFirstResponder()) << "the keyboard opens with the screen";
    ASSERT_TRUE(UITestDriver::typeText("Workshop")) << "typed straight away";
    settle();
    ASSERT_TRUE(tapId("addroom_save"));
    // Compared by pointer: the very page that was left has to be on top again, with its typed name
    // and ticks, and not a new one of the same kind.
    ASSERT_TRUE(arrived([&] { return top<JVAddFamilyViewController>() == page; }));
    // Gives up the test's own hold on the closed page, so that the test does not keep it alive
    // during the steps that follow.
    addRoom.reset();
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.room.add"), adds) << "the home does not exist yet";
    // The names in the order in which they will be sent, with the user's own room after the
    // suggested ones. They are kept to be compared with what the cloud stores.
    std::vector<std::string> chosen = page->rooms();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), "Workshop");

    ASSERT_TRUE(tapSending("familyset_save", "jarvo.m.location.add"));
    std::optional<CloudHome> made;
    // The owner already has the flat, so the new home is picked out by its name. The copy in made
    // is also what supplies the id for the checks below.
    ASSERT_TRUE(arrived([&] {
        for (const auto& home : cloud->store().homes("owner-uid"))
            if (home.name == "Cabin")
                made = home;
        return made.has_value();
    }));
    std::vector<std::string> rooms;
    for (const auto& room : store().roomsOf(made->homeId))
        rooms.push_back(room["name"].stringValue());
    // Compares the order as well as the names, and so also proves that an unticked room was not
    // created.
    EXPECT_EQ(rooms, chosen);
    // "View home" puts the new home's settings in its place.
    ASSERT_TRUE(arrived([&] { return shows("View home"); }));
    settle();
    // The button titled "View home" answers to the identifier dialog_cancel, so this tap leads on
    // to the settings instead of merely closing the dialog.
    ASSERT_TRUE(tapId("dialog_cancel"));
    auto settings = top<JVFamilySettingViewController>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->homeId(), made->homeId);
    arrived([&] { return !settings->memberList().empty(); });
}

TEST_F(FamilyScreensCloudTest, RoomsAreOrderedAddedAndFilled)
{
    ASSERT_TRUE(open("jvsh_room_manage", Value::dict({ { "homeId", homeId } })));
    auto list = top<JVSHRoomManagementViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return shows("Kitchen") && shows("Bedroom"); }));
    settle();
    EXPECT_TRUE(shows("1 device"));
    EXPECT_TRUE(list->canEdit());

    ASSERT_TRUE(tapId("room_edit"));
    EXPECT_TRUE(list->isEditingRooms());
    EXPECT_FALSE(shows("Add room")) << "the add row hides while editing";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "room_list_edit"));
    // Dragging is the table's; move the bedroom first as a drop would.
    auto manager = list->tableView()->manager();
    manager->replaceItemAtIndexPath_toIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0), NSIndexPath::indexPathForRow_inSection(0, 0));
    ASSERT_TRUE(tapSending("room_finish", "jarvo.m.room.sort"));
    // The order is read from the store, so this holds only once the cloud has applied the sort
    // call. Finishing the edit mode on the screen would not be enough.
    ASSERT_TRUE(arrived([&] { return store().roomsOf(homeId).front()["id"].intValue() == bedroom; }));
    NSRunLoop::runUntilIdle();

    // Add a room from a suggested name.
    std::size_t asked = cloud->receivedCount("jarvo.m.room.recommend.list");
    // Tapped through the driver and not with tapId, which settles afterwards. That would move the
    // clock while the new page's first calls are on their way and make them time out.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("room_add"));
    NSRunLoop::runUntilIdle();
    auto add = top<JVAddRoomViewController>();
    ASSERT_TRUE(add);
    ASSERT_TRUE(add->navigationController());
    EXPECT_EQ(add->navigationController()->viewControllers().size(), 1u) << "in a navigation controller of its own";
    EXPECT_TRUE(add->navigationController()->presentingViewController()) << "presented over the list";
    EXPECT_EQ(add->homeId(), homeId);
    EXPECT_EQ(add->rightTitle(), "Save");
    // The suggestions have to come from the page's own request: the count shows that the cloud was
    // asked, and the filled list that the answer was read.
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.room.recommend.list") > asked && !add->rooms().empty(); }));
    settle();
    // The name row's label shows its whole text, the field right after it.
    auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText("Room name"));
    ASSERT_TRUE(label);
    // Given practically unlimited width, sizeThatFits returns what the whole text needs, and a
    // narrower frame would cut it.
    EXPECT_GE(label->frame().size.width, label->sizeThatFits({ 1e6, 56 }).width) << "\"Room name\" is cut";
    // The field starts 20 points after the label and not at a fixed place: with a label ending at
    // 96 it would start at 116. A longer translation then pushes the field along.
    EXPECT_DOUBLE_EQ(add->textField()->frame().minX(), label->frame().maxX() + 20);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "add_room"));
    ASSERT_TRUE(tap("Study"));
    // Tapping a suggestion only fills in the name. Nothing is sent until the page is saved.
    EXPECT_EQ(add->name(), "Study");
    ASSERT_TRUE(tapSending("addroom_save", "jarvo.m.room.add"));
    // The fixture's two rooms and the new one, which joins at the end.
    ASSERT_TRUE(arrived([&] { return store().roomsOf(homeId).size() == 3; }));
    EXPECT_EQ(store().roomsOf(homeId).back()["name"].stringValue(), "Study");
    // The presented page leaves with its animation, on the clock.
    ASSERT_TRUE(until([&] { return top<JVSHRoomManagementViewController>() != nullptr; })) << "the page closes after the add";
    // Lets go of the closed page before the next screen opens.
    add.reset();
    settle();

    // Fill the bedroom with the lamp.
    ASSERT_TRUE(open("jvsh_room_setting", Value::dict({ { "homeId", homeId }, { "roomId", bedroom } })));
    auto room = top<JVSHRoomSettingViewController>();
    ASSERT_TRUE(room);
    settle();
    EXPECT_TRUE(room->roomContent().empty());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "room_settings"));
    // Section 1 holds the devices in the room and section 2 those that can be taken in. The
    // bedroom starts empty, so the lamp has to be looked for in section 2.
    auto out = room->tableView()->manager()->sectionAtIndex(2);
    ASSERT_TRUE(out);
    std::shared_ptr<JVTableViewCellItem> lamp;
    for (const auto& item : out->items())
        if (item->customData()["id"].stringValue() == kLamp)
            lamp = item;
    ASSERT_TRUE(lamp);
    // moveRow takes a row to the other of the two sections. It changes the page alone: the room's
    // content holds the lamp at once, while the cloud learns of it from the save below.
    room->moveRow(lamp);
    EXPECT_EQ(room->roomContent(), std::vector<std::string> { kLamp });
    EXPECT_TRUE(room->hasChanges());
    ASSERT_TRUE(tapSending("roomset_save", "jarvo.m.device.relations.selected.save"));
    ASSERT_TRUE(arrived([&] { return (*store().room(bedroom))["devIds"].count() == 1; }));
    EXPECT_EQ((*store().room(bedroom))["devIds"][0].stringValue(), kLamp);
    NSRunLoop::runUntilIdle();
}

// In edit mode a room is deleted at once and the screen stays editing;
// going back with a moved row asks, and "not save" puts the order back
// without sending it.
TEST_F(FamilyScreensCloudTest, EditingDeletesAtOnceAndBackWithoutSavingRestoresTheOrder)
{
    // Added in the store before the screen opens, to have a room to delete and still two left
    // whose order can change.
    CloudHomeStore(cloud->store()).createRoom(homeId, "Study");
    ASSERT_TRUE(open("jvsh_room_manage", Value::dict({ { "homeId", homeId } })));
    auto list = top<JVSHRoomManagementViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return shows("Kitchen") && shows("Bedroom") && shows("Study"); }));
    settle();
    // Reads the names from the table's model and not from the views, so rows out of sight count
    // too. A missing section gives an empty list.
    auto order = [&] {
        std::vector<std::string> names;
        auto rooms = list->tableView()->manager()->sectionAtIndex(0);
        for (const auto& item : rooms ? rooms->items() : std::vector<std::shared_ptr<JVTableViewCellItem>> {})
            names.push_back(item->customData()["name"].stringValue());
        return names;
    };
    const auto before = order();
    ASSERT_EQ(before.size(), 3u);

    ASSERT_TRUE(tapId("room_edit"));
    ASSERT_TRUE(list->isEditingRooms());
    settle();
    // The rows' delete and reorder controls, by the names UI tests know.
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("room_delete"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("room_sort"));
    auto table = list->tableView();
    const auto last = NSIndexPath::indexPathForRow_inSection(2, 0);
    // Calls the data source as the table does once a deletion is confirmed. The store loses the
    // room right away, without the edit mode being finished.
    table->dataSource()->tableView_commitEditingStyle_forRowAtIndexPath(*table, UITableViewCellEditingStyle::Delete, last);
    ASSERT_TRUE(arrived([&] { return store().roomsOf(homeId).size() == 2; }));
    settle();
    EXPECT_EQ(order().size(), 2u) << "the row goes";
    EXPECT_TRUE(list->isEditingRooms()) << "still editing";

    // A drag's drop, as the table reports it.
    table->dataSource()->tableView_moveRowAtIndexPath_toIndexPath(*table, NSIndexPath::indexPathForRow_inSection(1, 0),
        NSIndexPath::indexPathForRow_inSection(0, 0));
    // The first two names from before are the order that was left once the last row had gone.
    // Moving row 1 to row 0 swaps them, so the list must differ here and match again after "not
    // save".
    EXPECT_NE(order(), (std::vector<std::string>(before.begin(), before.begin() + 2)));
    const std::size_t sorts = cloud->receivedCount("jarvo.m.room.sort");
    // Goes back as the navigation bar's item does. Because a row has moved, the screen asks first
    // instead of leaving.
    jv_naviBackItemAction(*list, nullptr);
    settle();
    ASSERT_TRUE(tapId("room_order_backnotsave"));
    settle();
    EXPECT_FALSE(list->isEditingRooms());
    EXPECT_EQ(order(), (std::vector<std::string>(before.begin(), before.begin() + 2))) << "the dragged order is dropped";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.room.sort"), sorts) << "nothing sent";
    EXPECT_EQ(top<JVSHRoomManagementViewController>(), list) << "the screen stays";
    EXPECT_TRUE(shows("Edit"));
}

// A device taken in from another room says it will leave that one, in
// orange; back with such a change asks, and not saving changes nothing;
// a change undone asks nothing. The room's name is renamed in place.
TEST_F(FamilyScreensCloudTest, ARoomsSettingsWarnOfAMoveRemindOnLeavingAndRename)
{
    // Opens a new page each time, so the second one shows what the cloud holds and nothing that
    // was left unsaved in the first.
    auto openBedroom = [&] {
        EXPECT_TRUE(open("jvsh_room_setting", Value::dict({ { "homeId", homeId }, { "roomId", bedroom } })));
        settle();
        return top<JVSHRoomSettingViewController>();
    };
    auto room = openBedroom();
    ASSERT_TRUE(room);
    // Gives the plug's row in a section, or null when it is not there. A move takes the row to the
    // other section, so it is looked up again afterwards instead of being reused unseen.
    auto plugIn = [&](int section) -> std::shared_ptr<JVTableViewCellItem> {
        auto items = room->tableView()->manager()->sectionAtIndex(section);
        for (const auto& item : items ? items->items() : std::vector<std::shared_ptr<JVTableViewCellItem>> {})
            if (item->customData()["id"].stringValue() == kPlug)
                return item;
        return nullptr;
    };
    auto plug = plugIn(2);
    ASSERT_TRUE(plug) << "the kitchen's plug is offered";
    EXPECT_EQ(plug->customData()["subTitle"].stringValue(), "Kitchen");
    room->moveRow(plug);
    plug = plugIn(1);
    ASSERT_TRUE(plug);
    std::string warning = jv_localized("jv_will_remove");
    // Fills the translated sentence in as the page does; 2 is the length of the placeholder "%@".
    // A translation without it would make find return npos and replace throw.
    warning.replace(warning.find("%@"), 2, "Kitchen");
    EXPECT_EQ(plug->customData()["subTitle"].stringValue(), warning);
    EXPECT_EQ(plug->customData()["subTitleColor"].intValue(), 0xFF4800);
    EXPECT_TRUE(room->hasChanges());

    // Taken out again: as it was, so leaving asks nothing.
    room->moveRow(plug);
    // In and out again adds up to nothing, so changes are judged by the result against the start
    // and not by whether a row was ever moved.
    EXPECT_FALSE(room->hasChanges());
    room->moveRow(plugIn(2));
    ASSERT_TRUE(room->hasChanges());
    const std::size_t saves = cloud->receivedCount("jarvo.m.device.relations.selected.save");
    jv_naviBackItemAction(*room, nullptr);
    settle();
    ASSERT_TRUE(tapId("roomset_backnotsave"));
    // The page closes with an animation, so the wait has to move the clock.
    ASSERT_TRUE(until([&] { return top<JVSHRoomSettingViewController>() == nullptr; })) << "closed without saving";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.relations.selected.save"), saves);
    EXPECT_EQ((*store().room(kitchen))["devIds"].count(), 1u) << "the plug stays in the kitchen";

    room = openBedroom();
    ASSERT_TRUE(room);
    ASSERT_TRUE(tapId("roomset_name"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("roomset_name_field"));
    ASSERT_TRUE(field);
    // Sets the whole text at once in place of deleting and typing, so the old name's length does
    // not matter here.
    field->setText("Guest room");
    ASSERT_TRUE(tapSending("roomset_name_confirm", "jarvo.m.room.update"));
    ASSERT_TRUE(arrived([&] { return (*store().room(bedroom))["name"].stringValue() == "Guest room"; }));
    ASSERT_TRUE(arrived([&] { return shows("Guest room"); }));
    // The rename went to the cloud by itself and does not count as a change to be saved, so going
    // back closes the page directly.
    jv_naviBackItemAction(*room, nullptr);
    ASSERT_TRUE(until([&] { return top<JVSHRoomSettingViewController>() == nullptr; })) << "no change of devices: no question";
}

// A device draws as the list it was built in: in the room a square icon
// with the room's placeholder, elsewhere a rounded one with the kit's; a
// row taken into the room keeps its look.
TEST_F(FamilyScreensCloudTest, ARoomsDevicesShowThePlaceholderOfTheirList)
{
    // Each case names the room whose page opens, the section in which the plug is then looked for,
    // and whether it is first taken in from section 2. The last case expects the look of the
    // second and not of the first, though its row stands in section 1.
    struct Case {
        const char* what;
        bool kitchenPage;
        int section;
        const char* placeholder;
        bool rounded;
        bool moveIn;
    } cases[] = {
        { "in the kitchen", true, 1, "JVSmartRoomDefaultUISkin.bundle/images/jv_room_device_empty", false, false },
        { "seen from the bedroom", false, 2, "DURezadIviverirArovudeVir.bundle/jv_device_empty", true, false },
        { "taken into the bedroom", false, 1, "DURezadIviverirArovudeVir.bundle/jv_device_empty", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(open("jvsh_room_setting", Value::dict({ { "homeId", homeId }, { "roomId", c.kitchenPage ? kitchen : bedroom } })));
        settle();
        auto room = top<JVSHRoomSettingViewController>();
        ASSERT_TRUE(room);
        if (c.moveIn) {
            auto elsewhere = room->tableView()->manager()->sectionAtIndex(2);
            ASSERT_TRUE(elsewhere);
            // Loops over a copy, because moveRow takes the row out of this very section and would
            // invalidate the iteration over the section's own items.
            for (const auto& item : std::vector(elsewhere->items()))
                if (item->customData()["id"].stringValue() == kPlug)
                    room->moveRow(item);
            settle();
        }
        auto section = room->tableView()->manager()->sectionAtIndex(c.section);
        ASSERT_TRUE(section);
        // Stays empty when the plug is not in the section, which would otherwise pass for row 0.
        std::optional<std::size_t> row;
        for (std::size_t i = 0; i < section->items().size(); ++i)
            if (section->items()[i]->customData()["id"].stringValue() == kPlug)
                row = i;
        ASSERT_TRUE(row);
        auto cell = std::dynamic_pointer_cast<JVSHRoomDeviceTableViewCell>(
            room->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(*row, c.section)));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(familytest::showsPicture(cell->iconImageView()->image(), c.placeholder));
        // Rounded means a radius of 6 with the picture clipped to it. Clipping is checked on its
        // own below, because a radius alone does not cut off the image inside the view.
        EXPECT_EQ(cell->iconImageView()->layer()->cornerRadius(), c.rounded ? 6 : 0);
        EXPECT_EQ(cell->iconImageView()->clipsToBounds(), c.rounded);
        if (!c.rounded) {
            CGRect title = cell->titleLabel()->frame();
            // The middle of the title is its top edge plus half its height, and it has to meet
            // half the height of the row within one point.
            EXPECT_NEAR(title.origin.y + title.size.height / 2, cell->contentView()->bounds().size.height / 2, 1)
                << "the name in the middle of the row";
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// The rows' own controls, by the names UI tests know them by: the room's
// device goes out by its delete control and the delete button, another
// comes in by its insert control; the room's rows carry a sort handle.
TEST_F(FamilyScreensCloudTest, ARoomsRowsMoveByTheirOwnControls)
{
    ASSERT_TRUE(open("jvsh_room_setting", Value::dict({ { "homeId", homeId }, { "roomId", kitchen } })));
    settle();
    auto room = top<JVSHRoomSettingViewController>();
    ASSERT_TRUE(room);
    // The device ids of a section in their order, read from the model, or an empty list when there
    // is no such section.
    auto ids = [&](int section) {
        std::vector<std::string> out;
        auto items = room->tableView()->manager()->sectionAtIndex(section);
        for (const auto& item : items ? items->items() : std::vector<std::shared_ptr<JVTableViewCellItem>> {})
            out.push_back(item->customData()["id"].stringValue());
        return out;
    };
    ASSERT_EQ(ids(1), std::vector<std::string> { kPlug });
    ASSERT_FALSE(ids(2).empty());
    // Remembered before the plug moves out, because the plug then takes the first place in this
    // section.
    const std::string other = ids(2).front();
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("room_sort")) << "the room's row has its handle";

    // The control opens the row's delete button, and the second tap confirms it. The plug is the
    // room's one device, so the identifier can mean no other row.
    ASSERT_TRUE(tapId("room_delete"));
    ASSERT_TRUE(tap(jv_localized("jv_delete")));
    settle();
    EXPECT_TRUE(ids(1).empty()) << "the plug went out";
    EXPECT_EQ(ids(2).front(), kPlug) << "to the top of the rest";

    ASSERT_TRUE(tapId("roomset_outroom"));
    settle();
    // The device that comes in is the one remembered above, although the plug now stands first in
    // the list. No second tap confirms it, unlike the way out.
    EXPECT_EQ(ids(1), std::vector<std::string> { other }) << "one tap takes a device in";
}

TEST_F(FamilyScreensCloudTest, AMemberSeesRoomsWithoutEditing)
{
    signInAs(member, "member-uid");
    loadHomes();
    ASSERT_TRUE(open("jvsh_room_manage", Value::dict({ { "homeId", homeId } })));
    auto list = top<JVSHRoomManagementViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(arrived([&] { return shows("Kitchen"); }));
    settle();
    EXPECT_FALSE(list->canEdit());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("room_edit"));
    EXPECT_FALSE(shows("Add room"));
    // A member may still look into a room: the tap opens its settings, but without the save
    // button.
    ASSERT_TRUE(tap("Kitchen"));
    auto room = top<JVSHRoomSettingViewController>();
    ASSERT_TRUE(room);
    // A room's settings come up as a screen of their own.
    auto stack = room->navigationController();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(stack->presentingViewController());
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("roomset_save"));
}

TEST_F(FamilyScreensCloudTest, TheAddRoomPageComesFromTheRoomModuleOrNotAtAll)
{
    auto rooms = JVSmartRoomBiz::sharedInstance();
    // With the service gone the home screens have no way to reach the add-room page, and the call
    // has to do nothing.
    JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVRoomProtocol::kProtocolName);
    rooms->gotoAddRoomViewControllerWithHomeId(7);
    settle();
    EXPECT_FALSE(nav->presentedViewController()) << "no room module, no page";

    JVModuleManager::sharedInstance()->registServiceForImpl(roomModule);
    // The number only has to reach the page unchanged. It comes from the caller and not from the
    // cached homes.
    rooms->gotoAddRoomViewControllerWithHomeId(7);
    settle();
    auto add = top<JVAddRoomViewController>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->homeId(), 7);
    EXPECT_EQ(add->rightTitle(), "Save");
    ASSERT_TRUE(add->navigationController());
    EXPECT_EQ(add->navigationController()->viewControllers().size(), 1u);
    EXPECT_TRUE(add->navigationController()->presentingViewController());
}

// A home name over the limit is refused with the limit in words, and the
// dialog stays with what was typed; cancel then closes it. (The room page
// opens the same dialog with the same check.)
TEST_F(FamilyScreensCloudTest, AnOverlongHomeNameKeepsTheDialogAndItsText)
{
    const std::string tooLong(26, 'y');
    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(tapId("familyset_name"));
    settle();
    ASSERT_TRUE(tapId("familyset_name_field"));
    // More deletions than "Flat" has letters; the extra ones meet an empty field. The text that is
    // checked later can then be only what was typed here.
    for (int i = 0; i < 30; ++i)
        UITestDriver::deleteBackward();
    ASSERT_TRUE(UITestDriver::typeText(tooLong));
    settle();
    ASSERT_TRUE(tapId("familyset_name_confirm"));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "This name is too long");
    ASSERT_TRUE(JXProgressUtils::lastErrorAlert());
    // The error stands over the dialog and has to go before the cancel button beneath it can be
    // tapped.
    JXProgressUtils::lastErrorAlert()->dismiss();
    settle();
    // Looked up again after the refusal, since a closed dialog would no longer be found on the
    // screen.
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("familyset_name_field"));
    ASSERT_TRUE(field) << "the dialog closed";
    EXPECT_EQ(field->text(), tooLong);
    ASSERT_TRUE(tap(jv_localized("cancel")));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("familyset_name_field"));
    // The flat keeps its name, so neither the refused confirmation nor the cancel has changed it
    // in the cloud.
    EXPECT_EQ(cloud->store().home(homeId)->name, "Flat");
}
