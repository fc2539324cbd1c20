// The message centre's red points and first tab from the local cloud's
// unread messages, select-all deletion with its toast, a source whose
// detail page was emptied leaving the alarm tab, the pull that reloads,
// and the notice the centre posts as it goes (the me tab renews its dot).

#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/features/messages/MessageScreensFixture.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshHeader.h"
#include "uikit/table/JVTableView.h"

namespace {

using RedPoints = JVMessageCenterViewController::RedPoints;

// Fixture for the centre's unread state. Messages are put into the local cloud before a screen is
// shown, and the screens then read them from there. `top` and `detailOnTop` look up the controller
// in front at the moment of the call, so tests poll them while a push is under way.
// `redPointShown` looks at the drawn dot, whereas `centre->redPoints()` gives the state behind it;
// the tests compare both.
class MessageCenterUnread : public MessageCenterScreens {
protected:
    // Only a home message unread.
    void onlyAHomeMessageUnread()
    {
        // Clears first, so that no unread message put there by the base fixture can light another
        // tab. The last argument of `addMessage` is the unread flag, set here for the type 2
        // message alone.
        cloud->messages().clearMessages(kUid);
        addMessage("a1", 1, "dev-door", "Door opened", "Door: contact", 1'700'000'000 - 1'800, false);
        addMessage("h1", 2, "", "Ann joined Flat", "A new member", 1'700'000'000 - 7'200, true);
        addMessage("n1", 3, "", "Version 2.0", "A new version is out", 1'700'000'000 - 600, false);
    }

    std::shared_ptr<JVMessageCenterViewController> top()
    {
        // Null while another kind of controller is in front, which lets a wait test it before
        // using it.
        return std::dynamic_pointer_cast<JVMessageCenterViewController>(JV_TopViewController());
    }

    // A source's alarms, pushed from the alarm tab.
    std::shared_ptr<JVMessageCenterContentViewController> detailOnTop()
    {
        return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController());
    }

    bool redPointShown(int tab)
    {
        // A dot that is missing and one that is hidden both read as not shown.
        auto point = UITestDriver::findViewWithAccessibilityIdentifier("message_tab_" + std::to_string(tab) + "_dot");
        return point && !point->isHidden();
    }
};

} // namespace

TEST(MessageCenterFirstTab, TheAskedTabWinsElseTheFirstRedPointElseAlarms)
{
    struct Case {
        int category;
        RedPoints points;
        int tab;
    };
    // Categories 1 and 2 win even where their own point is off: category 1 with points on 0 and 2
    // still gives 1. -1, 3 and 7 name no tab, so the first lit point decides: {false, true, true}
    // gives 1, and with no point lit the answer is 0.
    for (const auto& c : { Case { 1, { true, false, true }, 1 }, Case { 2, {}, 2 }, Case { -1, { false, true, true }, 1 },
             Case { 7, { false, false, true }, 2 }, Case { -1, {}, 0 }, Case { 3, { true, true, true }, 0 } }) {
        SCOPED_TRACE(std::to_string(c.category));
        EXPECT_EQ(JVMessageCenterViewController::firstTab(c.category, c.points), c.tab);
    }
    // The key left out reads as false, and the number 1 counts as true just as a boolean does.
    EXPECT_EQ(JVMessageCenterViewController::redPointsOf(Value::dict({ { "alarm", true }, { "notification", 1 } })),
        (RedPoints { true, false, true }));
    // A value that is not a dictionary gives no points instead of failing.
    EXPECT_EQ(JVMessageCenterViewController::redPointsOf(Value("x")), RedPoints {});
}

TEST_F(MessageCenterUnread, TheRouteWithoutAValidCategoryOpensTheFirstUnreadTab)
{
    onlyAHomeMessageUnread();
    auto module = std::make_shared<JVMessageCenterModuleImpl>();
    JVModule::routeService()->registRoute("messageCenter", module);
    // A plain controller lies at the bottom, so that the centre has something to be pushed on and
    // the pop in the loop has somewhere to return to.
    show(std::make_shared<UIViewController>());
    struct Case {
        Value category;
        int tab;
    };
    // With the second tab alone unread, each category that is not accepted must end on tab 1. The
    // integer 2 is among those, as the route takes the category as text; the text "2" opens tab 2
    // although that tab has no red point.
    for (const auto& c : { Case { Value(), 1 }, Case { Value(""), 1 }, Case { Value("-1"), 1 }, Case { Value("7"), 1 },
             Case { Value(std::int64_t(2)), 1 }, Case { Value("2"), 2 } }) {
        SCOPED_TRACE(c.category.toJSON());
        // The count is taken anew in each round, as the cloud keeps adding up over the whole loop.
        std::size_t lists = cloud->receivedCount("jarvo.m.msg.list");
        // A nil case leaves the key out altogether, which is a different input from the empty text
        // in the next case.
        Value params = c.category.isNil() ? Value::dict() : Value::dict({ { "category", c.category } });
        ASSERT_TRUE(JVModule::routeService()->openRoute("messageCenter", params));
        ASSERT_TRUE(until([&] { return top() && cloud->receivedCount("jarvo.m.msg.list") > lists; }));
        auto centre = top();
        EXPECT_EQ(centre->selectedTab(), c.tab);
        EXPECT_EQ(centre->redPoints(), (RedPoints { false, true, false }));
        EXPECT_FALSE(redPointShown(0));
        EXPECT_TRUE(redPointShown(1));
        EXPECT_FALSE(redPointShown(2));
        EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.list"), lists + 1) << "only the chosen tab loads";
        // Without this pop the next round's `top()` would find the centre of this round and be
        // satisfied too early.
        centre->navigationController()->popViewControllerAnimated(false);
        settle();
    }
    // The route service is reached through `JVModule` and not owned by the fixture, so the
    // registration is taken back here.
    JVModule::routeService()->unregistRoute("messageCenter");
}

TEST_F(MessageCenterUnread, SelectAllDeletesEveryAlarmTheToastShowsAndThePointGoes)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    EXPECT_EQ(centre->redPoints(), (RedPoints { true, true, true }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    // The same button selects and clears. Three taps are therefore made in this test: three rows
    // selected, none, then three again, so that the deletion has something to delete.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    EXPECT_EQ(centre->state().selectedCount(), 3u) << "two sources and an alarm without one";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    EXPECT_EQ(centre->state().selectedCount(), 0u) << "a second tap selects nothing";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_delete_selected"));
    ASSERT_TRUE(until([&] { return shows("Deleted"); }));
    ASSERT_TRUE(until([&] { return shows("No messages"); }));
    // The cloud is checked as well as the screen: no type 1 message may remain, and the two of
    // other types must be untouched.
    for (const auto& m : cloud->messages().messagesOf(kUid))
        EXPECT_NE(m["msgType"].intValue(), 1) << m.toJSON();
    EXPECT_EQ(cloud->messages().messagesOf(kUid).size(), 2u);
    // The points follow the deletion with a delay, so the change is awaited before the drawn dots
    // are compared.
    ASSERT_TRUE(until([&] { return !centre->redPoints()[0]; }));
    EXPECT_FALSE(redPointShown(0));
    EXPECT_TRUE(redPointShown(1));
}

TEST_F(MessageCenterUnread, ASourceWhoseAlarmsWereAllDeletedLeavesTheAlarmTab)
{
    // A second alarm from the same device, so that the source's page has two rows while the alarm
    // tab still has one row for the device.
    addMessage("a4", 1, "dev-door", "Door closed", "Door: contact", 1'700'000'000 - 1'000, false);
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return detailOnTop() && detailOnTop()->state().messages().size() == 2; }));
    auto detail = detailOnTop();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    EXPECT_EQ(detail->state().selectedCount(), 2u);
    // Taken before the deletion, so that a higher count can only come from the read the emptied
    // page makes.
    std::size_t lists = cloud->receivedCount("jarvo.m.msg.list");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_delete_selected"));
    // The emptied page asks once more and finds nothing.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.list") > lists && detail->state().firstLoadDone(); }));
    settle();
    EXPECT_TRUE(detail->state().messages().empty());
    detail->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(shows("Door opened"));
    EXPECT_TRUE(shows("Window opened"));
    EXPECT_TRUE(shows("Smoke alarm"));
    // Three rows became two: the device's row left as a whole although it stood for two alarms.
    EXPECT_EQ(centre->state().messages().size(), 2u);
}

TEST_F(MessageCenterUnread, APullReloadsTheListButNotWhileEditing)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(2));
    ASSERT_TRUE(until([&] { return shows("Version 2.0"); }));
    // Added after the list was loaded, so its title can reach the screen only through another
    // read.
    addMessage("n2", 3, "", "Version 2.1", "Fixes", 1'700'000'000 - 60, true);
    auto header = jv_refreshHeader(*centre->tableView());
    ASSERT_TRUE(header);
    header->beginRefreshing();
    ASSERT_TRUE(until([&] { return shows("Version 2.1"); }));
    EXPECT_EQ(centre->state().messages().size(), 2u);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    // The header is taken off the table during editing, not just disabled, so the lookup finds
    // none until Done puts one back.
    EXPECT_FALSE(jv_refreshHeader(*centre->tableView())) << "no pull while editing";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Done"));
    settle();
    EXPECT_TRUE(jv_refreshHeader(*centre->tableView()));
}

TEST_F(MessageCenterUnread, LeavingTheCentrePostsTheBackNoticeOnceAndItsDetailPagesDoNot)
{
    // The counter is shared with the block by value, so it stays valid for as long as the
    // notification centre holds the block.
    auto posted = std::make_shared<int>(0);
    auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter().addObserver(observer, kJVNotificationDidBackFromMessageCenter,
        [posted](const NSNotification&) { ++*posted; });
    {
        // The inner scope ends the test's own reference to the centre before the final count, as
        // the notice is expected when the centre goes.
        auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
        ASSERT_TRUE(until([&] { return shows("Door opened"); }));
        ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
        ASSERT_TRUE(until([&] { return detailOnTop() != nullptr; }));
        centre->navigationController()->popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(*posted, 0) << "a detail page is not the centre";
        window->setRootViewController(nullptr);
        settle();
    }
    // Lets work still queued run, so that a late or a second post would be counted too.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(*posted, 1);
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(MessageCenterUnread, ASidewaysStrokeOverTheListMovesToTheNeighbouringTabButNotWhileEditing)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    // An ASSERT inside this lambda ends the lambda and not the test; the tab checks after each
    // stroke catch a drag that did not happen.
    auto stroke = [&](double fromX, double toX) {
        ASSERT_TRUE(UITestDriver::drag(CGPoint { fromX, 400 }, CGPoint { toX, 400 }, 6, 0.2));
        settle();
    };
    struct Case {
        double from, to;
        int tab;
    };
    // The cases build on each other, starting from tab 0: leftward strokes give 1, 2 and again 2,
    // as there is no tab beyond, and rightward ones give 1, 0 and again 0. Changing the order
    // changes the expected tabs.
    for (const auto& c : { Case { 300, 60, 1 }, Case { 300, 60, 2 }, Case { 300, 60, 2 }, Case { 60, 300, 1 },
             Case { 60, 300, 0 }, Case { 60, 300, 0 } }) {
        stroke(c.from, c.to);
        EXPECT_EQ(centre->selectedTab(), c.tab);
    }
    // The strokes ended on tab 0; its list has to be back before the edit button is tapped for it.
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    stroke(300, 60);
    EXPECT_EQ(centre->selectedTab(), 0) << "the selection stays on its tab";
}
