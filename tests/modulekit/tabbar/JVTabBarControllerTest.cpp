/*
 * Runs a tab bar controller inside a real window and checks how it builds, selects, badges and
 * lays out its tabs. A fake data source supplies the items and a fake delegate answers the
 * controller's questions, writing most of them to one log, so a test can compare both what was
 * asked and in which order. The fixture wires the two to a controller but does not show it; a test
 * first edits the items or answers, then calls show(), which makes the tabs. Later changes to the
 * source take effect through reloadData(). Work the controller puts off is let through by running
 * the run loop until idle or by moving the manual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/tabbar/JVTabBar.h"
#include "modulekit/tabbar/JVTabBarController.h"
#include "modulekit/tabbar/JVTabBarCustomBadgeProtocol.h"
#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

using Items = JVTabBarControllerDataSource::Items;
using Log = std::vector<std::string>;

// The title does triple duty: it names the tab, becomes the controller's title and, behind "tab_",
// forms the accessibility identifier by which tests tap the tab. "me" is therefore found as
// "tab_me". Pass false for withController to get an item with no screen of its own, which the
// controller treats differently at start and on a tap.
std::shared_ptr<JVTabItemAttribute> makeItem(const std::string& title, bool withController = true)
{
    auto item = std::make_shared<JVTabItemAttribute>();
    item->setItemTitle(title);
    item->setAccessibilityIdentifier("tab_" + title);
    item->setNormalImage(UIImage::imageWithColor(UIColor::grayColor(), { 24, 24 }));
    item->setSelectedImage(UIImage::imageWithColor(UIColor::blueColor(), { 24, 24 }));
    if (withController) {
        auto controller = std::make_shared<UIViewController>();
        controller->setTitle(title);
        item->setViewController(controller);
    }
    return item;
}

// Answers from plain public fields, so a test changes the tabs by assigning to them and then
// showing or reloading. The controller sees an edit only when it asks again.
class Source : public JVTabBarControllerDataSource {
public:
    std::optional<Items> jv_tabItemAttributes() const override { return items; }
    std::size_t jv_defaultTabIndex() const override { return defaultIndex; }
    std::optional<NSTextAttributes> jv_tabItemTitleTextAttributesForState(unsigned state) override
    {
        // Every request is kept, repeats included, so a test can tell how often the titles were
        // asked about and in which order.
        asked.push_back(state);
        NSTextAttributes attributes;
        attributes.foregroundColor = state == UIControlStateSelected ? UIColor::redColor() : UIColor::grayColor();
        return attributes;
    }
    // Two kinds of nothing are told apart here: nullopt means no list was given, while an engaged
    // but empty vector is a list with no tabs. The controller handles them differently.
    std::optional<Items> items;
    std::size_t defaultIndex { 0 };
    std::vector<unsigned> asked;
};

// By default it allows everything: the sets are empty and badges are not refused. A test turns an
// answer to no by putting an item's title in a set, so the titles within one list should differ.
class Delegate : public JVTabBarControllerDelegate {
public:
    void jv_tabBar_willAdd_withItemAttribute(UITabBarController&, const Controller& controller, const Item& item) override
    {
        // The index is read from the item during the call, so the log line also shows that
        // tabIndex was already set when the delegate was told.
        log.push_back("willAdd " + item->itemTitle() + " at " + std::to_string(item->tabIndex()));
        added.push_back(controller);
    }
    std::optional<bool> jv_tabBar_childControllerCanBeSelected_withItemAttribute(UITabBarController&, const Controller&,
        const Item& item) override
    {
        // Unlike the other questions this one leaves no line in the log, so tests that compare the
        // whole log need not allow for the search for a start tab.
        return !notSelectable.contains(item->itemTitle());
    }
    std::optional<bool> jv_tabBar_shouldShow_withItemAttribute(UITabBarController&, const Controller&, const Item& item) override
    {
        log.push_back("shouldShow " + item->itemTitle());
        return !refused.contains(item->itemTitle());
    }
    void jv_tabBar_didSelect_withItemAttribute(UITabBarController&, const Controller&, const Item& item) override
    {
        log.push_back("didSelect " + item->itemTitle());
    }
    void jv_tabBar_didUnselect_withItemAttribute(UITabBarController&, const Controller&, const Item& item) override
    {
        log.push_back("didUnselect " + item->itemTitle());
    }
    std::optional<bool> jv_tabBar_shouldSetBadge_withViewController_itemAttribute(UITabBarController&,
        const std::optional<std::string>& badge, const Controller&, const Item& item) override
    {
        // The item may be null and is then written as "-". A badge being taken away is written as
        // "nil", so clearing the badge of "me" gives "shouldSetBadge me nil".
        log.push_back("shouldSetBadge " + (item ? item->itemTitle() : "-") + " " + badge.value_or("nil"));
        return !refuseBadges;
    }
    // Shared by the callbacks, which keeps their relative order. Building the tabs fills it with
    // willAdd lines, so tests interested in what follows clear it after show().
    Log log;
    std::vector<Controller> added;
    std::set<std::string> notSelectable;
    std::set<std::string> refused;
    bool refuseBadges { false };
};

// A badge view that says it takes badge values and remembers the last one handed to it. In shown,
// nullopt stands both for never called and for called with no badge.
class BadgeView : public UIView, public JVTabBarCustomBadgeProtocol {
public:
    BadgeView() : UIView(CGRect::make(0, 0, 16, 16)) {}
    bool respondsToSetBadgeValue() const override { return true; }
    void jv_setBadgeValue(const std::optional<std::string>& badge, const std::shared_ptr<JVTabItemAttribute>&) override
    {
        shown = badge;
    }
    std::optional<std::string> shown;
};

// A badge view that does not answer: the bar shows the badge.
class SilentBadgeView : public UIView, public JVTabBarCustomBadgeProtocol {};

// Overrides the mask alone and leaves shouldAutorotate to the base class, whose answer the
// rotation test expects to be true.
class PortraitScreen : public UIViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
};

// Differs from PortraitScreen in both answers, so a test can see for each question which of the
// two screens was consulted.
class LandscapeScreen : public UIViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskLandscape; }
    bool shouldAutorotate() const override { return false; }
};

// The googletest framework makes a new fixture object for each test, so source, delegate and tabs
// start fresh. The application, the main screen and the clock are reached through static calls and
// have to be put in order by SetUp.
class JVTabBarControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        // The main screen is shared between tests, and the one on bar heights changes its bounds.
        // Resetting here keeps each test independent of what ran before it.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The three tabs most tests count on: home at 0, scenes at 1 and me at 2. Tests refer to
        // them by these positions as well as by title.
        source->items = Items { makeItem("home"), makeItem("scenes"), makeItem("me") };
        tabs->setJv_dataSource(source);
        tabs->setJv_delegate(delegate);
    }
    void TearDown() override
    {
        // Takes the controller out of the window first, then lets queued work run while the
        // fixture's objects still exist, so that nothing is left over for the next test.
        window->setRootViewController(nullptr);
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }
    // Making the controller the window's root is what brings its view on screen and builds the
    // tabs. The layout pass then gives the bar, buttons and pages the frames that tests read.
    // Badges brought by items need a run of the loop on top of this.
    void show()
    {
        window->setRootViewController(tabs);
        window->layoutIfNeeded();
    }
    // A null target view means window coordinates, which puts centres of views from different
    // parents on one scale and gives points that can be passed to tapAtPoint.
    CGPoint screenCenterOf(const UIView& view) const
    {
        return view.convertPoint_toView(view.bounds().center(), nullptr);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Source> source { std::make_shared<Source>() };
    std::shared_ptr<Delegate> delegate { std::make_shared<Delegate>() };
    std::shared_ptr<JVTabBarController> tabs { std::make_shared<JVTabBarController>() };
};

TEST_F(JVTabBarControllerTest, BuildsItsTabsWhenFirstShown)
{
    auto noController = makeItem("more", false);
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 40, 40));
    noController->setCustomButton(button);
    source->items->push_back(noController);
    // Reloading and loading the view are both tried ahead of show(), since either could start a
    // build too early.
    tabs->reloadData();
    tabs->loadViewIfNeeded();
    EXPECT_TRUE(tabs->viewControllers().empty()) << "nothing is built before the view shows";

    show();
    const auto& children = tabs->viewControllers();
    ASSERT_EQ(children.size(), 4u);
    // Stops before the fourth item, which has no controller to compare with; that tab is checked
    // on its own below.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i], (*source->items)[i]->viewController());
        EXPECT_EQ((*source->items)[i]->tabIndex(), i);
    }
    EXPECT_NE(children[3], nullptr) << "an item without a controller gets a plain one";
    EXPECT_EQ(noController->tabIndex(), 3u);
    EXPECT_EQ(delegate->log, (Log { "willAdd home at 0", "willAdd scenes at 1", "willAdd me at 2", "willAdd more at 3" }));
    EXPECT_EQ(delegate->added, children) << "each told with the controller its tab shows, the plain one included";
    // Two entries for four items: the source is asked once for each state, not once for each tab.
    EXPECT_EQ(source->asked, (std::vector<unsigned> { UIControlStateNormal, UIControlStateSelected }));

    auto homeItem = children[0]->tabBarItem();
    EXPECT_EQ(homeItem->title(), "home");
    EXPECT_EQ(homeItem->image(), (*source->items)[0]->normalImage());
    EXPECT_EQ(homeItem->accessibilityIdentifier(), "tab_home");
    EXPECT_TRUE(UIColorEqual(homeItem->titleTextAttributesForState(UIControlStateSelected)->foregroundColor, UIColor::redColor()));
    EXPECT_EQ(children[3]->tabBarItem()->image(), nullptr) << "a custom button replaces the system images";
    EXPECT_EQ(children[3]->tabBarItem()->selectedImage(), nullptr);
    EXPECT_EQ(button->accessibilityIdentifier(), "tab_more");
    EXPECT_EQ(tabs->customTabButtonAtIndex(3), button);
    EXPECT_EQ(tabs->customTabButtonAtIndex(0), nullptr);
    EXPECT_EQ(tabs->systemTabButtonAtIndex(1), tabs->tabBar()->systemButtons()[1]);
    // With four tabs the last valid index is 3, so 4 is just past the end and gives null instead
    // of failing.
    EXPECT_EQ(tabs->systemTabButtonAtIndex(4), nullptr);

    // reloadData rebuilds from the source.
    source->items->pop_back();
    tabs->reloadData();
    EXPECT_EQ(tabs->viewControllers().size(), 3u);
    EXPECT_EQ(tabs->customTabButtonAtIndex(3), nullptr);
}

// Where the source's choice cannot be used, the search for a start tab goes from the front. With
// default 1 and scenes not selectable it gives home at 0; with default 0 and both home and scenes
// not selectable it passes over them and gives me at 2.
TEST_F(JVTabBarControllerTest, StartTab)
{
    struct Case {
        const char* name;
        std::size_t defaultIndex;
        std::set<std::string> notSelectable;
        std::size_t selected;
    };
    const Case cases[] = {
        { "the source's choice", 2, {}, 2 },
        { "out of range falls back to the first", 7, {}, 0 },
        { "the not-found index is out of range", kJVTabIndexNotFound, {}, 0 },
        { "a refused choice gives the first other", 1, { "scenes" }, 0 },
        { "the first refused too gives the next", 0, { "home", "scenes" }, 2 },
    };
    for (const auto& c : cases) {
        // Each case needs a new controller: one that already has tabs keeps its current selection
        // when rebuilt and would no longer look at the default index.
        auto tabsUnderTest = std::make_shared<JVTabBarController>();
        source->defaultIndex = c.defaultIndex;
        delegate->notSelectable = c.notSelectable;
        tabsUnderTest->setJv_dataSource(source);
        tabsUnderTest->setJv_delegate(delegate);
        window->setRootViewController(tabsUnderTest);
        EXPECT_EQ(tabsUnderTest->selectedIndex(), c.selected) << c.name;
    }
}

TEST_F(JVTabBarControllerTest, ARebuildKeepsTheTabTheUserIsOn)
{
    source->defaultIndex = 0;
    show();
    ASSERT_EQ(tabs->selectedIndex(), 0u);
    // Moves away from the default index 0, so that staying put and going back to the start tab
    // give different results after the reload.
    tabs->setSelectedIndex(2);
    // As when the root is rebuilt after the gesture unlock.
    tabs->reloadData();
    EXPECT_EQ(tabs->selectedIndex(), 2u) << "not back on the start tab";
    EXPECT_EQ(tabs->selectedViewController(), (*source->items)[2]->viewController());

    // Removes the very tab that is selected: index 2 no longer exists once two tabs are left. The
    // check asks only for a valid index and leaves open which of the two it is.
    source->items->pop_back();
    tabs->reloadData();
    EXPECT_EQ(tabs->viewControllers().size(), 2u);
    EXPECT_LT(tabs->selectedIndex(), 2u) << "a tab that went away leaves a tab that exists selected";
}

TEST_F(JVTabBarControllerTest, TheBarIsTallerOnScreensWithAHomeIndicator)
{
    struct Case {
        double screenHeight, barHeight;
    };
    // 811 and 812 lie on either side of the step: a height of 812 already gets the tall bar, one
    // point less does not.
    for (const Case c : { Case { 667, 49 }, Case { 811, 49 }, Case { 812, 83 }, Case { 926, 83 } }) {
        SCOPED_TRACE(c.screenHeight);
        // Has to come before the controller is made, because tabBarHeight() is asked before it is
        // in any window and can then only go by the main screen. The window below gets the same
        // size, so the bar's lower edge can be compared with the screen height.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, c.screenHeight));
        auto controller = std::make_shared<JVTabBarController>();
        EXPECT_EQ(controller->tabBarHeight(), c.barHeight);
        controller->setJv_dataSource(source);
        auto screenWindow = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, c.screenHeight));
        screenWindow->setRootViewController(controller);
        screenWindow->layoutIfNeeded();
        CGRect bar = controller->tabBar()->frame();
        EXPECT_EQ(bar.height(), c.barHeight);
        EXPECT_EQ(bar.maxY(), c.screenHeight) << "on the bottom edge";
        screenWindow->setRootViewController(nullptr);
    }
    UIScreen::mainScreen()->reset();
}

TEST_F(JVTabBarControllerTest, NoListBuildsNothingAndAnEmptyListOnePlaceholder)
{
    auto sourceless = std::make_shared<JVTabBarController>();
    window->setRootViewController(sourceless);
    EXPECT_TRUE(sourceless->viewControllers().empty()) << "no source: no tabs";

    // Copies the list but shares the items in it, so the button put on an item through given is
    // also there when the list is handed back to the source.
    const auto given = source->items;
    source->items = std::nullopt;
    show();
    EXPECT_TRUE(tabs->viewControllers().empty()) << "no list: no tabs";
    EXPECT_TRUE(delegate->log.empty());

    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 40, 40));
    (*given)[1]->setCustomButton(button);
    source->items = given;
    tabs->reloadData();
    tabs->setSelectedIndex(2);
    // A copy, not a reference, so the comparison after the next reload is against the controllers
    // as they were and not the list against itself.
    const auto built = tabs->viewControllers();
    ASSERT_EQ(built.size(), 3u);

    // A rebuild given no list leaves the tabs as they are.
    source->items = std::nullopt;
    // Clears the willAdd lines of the build just done. An empty log after the reload then shows
    // that no tab was added again.
    delegate->log.clear();
    tabs->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(tabs->viewControllers(), built);
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(tabs->itemAttributes(), *given);
    EXPECT_EQ(button->superviewPointer(), tabs->tabBar().get()) << "its custom button stays on the bar";
    EXPECT_TRUE(delegate->log.empty());

    // An empty list: one plain tab.
    source->items = Items {};
    tabs->reloadData();
    ASSERT_EQ(tabs->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // The placeholder tab has no item behind it, so the counts of controllers and items differ
    // here: one against none. Code that looks up an item by tab index must allow for that.
    EXPECT_TRUE(tabs->itemAttributes().empty());
    // The button belonged to an item of the earlier list, and the rebuild has to take it off the
    // bar along with its tab.
    EXPECT_EQ(button->superviewPointer(), nullptr);
}

TEST_F(JVTabBarControllerTest, ATapIsAskedAboutAndReported)
{
    show();
    delegate->log.clear();
    // Refusal is set only once the tabs are up, so it bears on the taps and not on the build.
    delegate->refused = { "me" };
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("tab_me"));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("tab_scenes"));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // The refused tap stops after its question and reports nothing. The allowed one is asked about
    // first and reported after. Comparing the whole log also pins that leaving home adds no line
    // here.
    EXPECT_EQ(delegate->log, (Log { "shouldShow me", "shouldShow scenes", "didSelect scenes" }));
}

TEST_F(JVTabBarControllerTest, BadgesGoThroughTheDelegateToTheBadgeViewOrTheBar)
{
    auto badgeView = std::make_shared<BadgeView>();
    (*source->items)[1]->setCustomBadgeView(badgeView);
    (*source->items)[2]->setCustomBadgeView(std::make_shared<SilentBadgeView>());
    (*source->items)[0]->setBadgeValue("new");
    show();
    // An item's own badge is put on in a later turn of the run loop and not during show(), so it
    // has to run before the badge can be read.
    NSRunLoop::runUntilIdle();
    const auto& children = tabs->viewControllers();
    EXPECT_EQ(children[0]->tabBarItem()->badgeValue(), "new") << "a badge the item brings shows once the tabs are in place";
    // On the bar, its top-left corner at (0.5, 0) of the tab's button plus (5, 5).
    EXPECT_EQ(badgeView->superviewPointer(), tabs->tabBar().get());
    CGRect button = tabs->systemTabButtonAtIndex(1)->frame();
    // The view hangs from the middle of the button's top edge, moved 5 right and 5 down. For a
    // button at x 125 and 125 wide that gives 125 + 62.5 + 5 = 192.5.
    EXPECT_DOUBLE_EQ(badgeView->frame().origin.x, button.origin.x + button.width() * 0.5 + 5);
    EXPECT_DOUBLE_EQ(badgeView->frame().origin.y, button.origin.y + 5);

    // Setting the badge on the system tab item is the way in. The value is stored on the tab's own
    // item and passed to the badge view, while the system item reads as having none, so it is not
    // shown twice.
    children[1]->tabBarItem()->setBadgeValue("3");
    EXPECT_EQ(badgeView->shown, "3");
    EXPECT_EQ(children[1]->tabBarItem()->badgeValue(), std::nullopt) << "the badge view shows it instead of the bar";
    EXPECT_EQ((*source->items)[1]->badgeValue(), "3");

    children[2]->tabBarItem()->setBadgeValue("7");
    EXPECT_EQ(children[2]->tabBarItem()->badgeValue(), "7");
    EXPECT_EQ((*source->items)[2]->badgeValue(), "7");
    EXPECT_EQ(delegate->log.back(), "shouldSetBadge me 7");

    delegate->refuseBadges = true;
    // Taking a badge away is a change like any other and can be refused: the 7 stays on the bar
    // and on the item. The 9 likewise never reaches the badge view, which keeps its 3.
    children[2]->tabBarItem()->setBadgeValue(std::nullopt);
    children[1]->tabBarItem()->setBadgeValue("9");
    EXPECT_EQ(children[2]->tabBarItem()->badgeValue(), "7");
    EXPECT_EQ((*source->items)[2]->badgeValue(), "7");
    EXPECT_EQ(badgeView->shown, "3");
}

// The badge an item brings takes the road of one set later: asked about,
// then to the badge view or the bar; a tab with a custom button takes none.
TEST_F(JVTabBarControllerTest, TheBadgeAnItemBringsTakesTheBadgeRoad)
{
    struct Case {
        const char* name;
        bool refuse;
        std::optional<std::string> onBar, onView;
    };
    // In the refused case both expected values are nullopt: neither the bar nor the badge view is
    // handed anything.
    const Case cases[] = {
        { "allowed", false, "new", "5" },
        { "refused", true, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Items items { makeItem("home"), makeItem("scenes"), makeItem("me") };
        items[0]->setBadgeValue("new");
        items[1]->setCustomButton(std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 50, 50)));
        items[1]->setBadgeValue("2");
        auto badgeView = std::make_shared<BadgeView>();
        items[2]->setCustomBadgeView(badgeView);
        items[2]->setBadgeValue("5");
        source->items = items;
        delegate->refuseBadges = c.refuse;
        // The delegate is shared by both cases, so the first one's lines must go before the second
        // controller is built.
        delegate->log.clear();
        auto under = std::make_shared<JVTabBarController>();
        under->setJv_dataSource(source);
        under->setJv_delegate(delegate);
        window->setRootViewController(under);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();

        Log asked;
        // Building also logs willAdd lines. Only the badge questions matter here, and their order
        // follows the order of the tabs.
        std::ranges::copy_if(delegate->log, std::back_inserter(asked), [](const std::string& line) { return line.starts_with("shouldSetBadge"); });
        EXPECT_EQ(asked, (Log { "shouldSetBadge home new", "shouldSetBadge me 5" })) << "the custom-button tab is not asked about";
        const auto& children = under->viewControllers();
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(children[0]->tabBarItem()->badgeValue(), c.onBar);
        EXPECT_EQ(children[1]->tabBarItem()->badgeValue(), std::nullopt) << "a custom button takes no badge";
        EXPECT_EQ(children[2]->tabBarItem()->badgeValue(), std::nullopt) << "the badge view shows it";
        EXPECT_EQ(badgeView->shown, c.onView);
    }

    // One set on the tab before the brought one goes is the newer.
    delegate->refuseBadges = false;
    (*source->items)[0]->setBadgeValue("new");
    show();
    // Falls between show() and the run loop, while the item's "new" is still waiting its turn.
    // Clearing the badge now counts as the later word, so the waiting value must not bring it
    // back.
    tabs->viewControllers()[0]->tabBarItem()->setBadgeValue(std::nullopt);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(tabs->viewControllers()[0]->tabBarItem()->badgeValue(), std::nullopt);
}

// The start tab, a tab kept through a rebuild and one chosen in code show
// on their custom buttons as well as one the user tapped.
TEST_F(JVTabBarControllerTest, ACustomButtonShowsItsTabSelectedHoweverItWasChosen)
{
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 50, 50));
    (*source->items)[2]->setCustomButton(button);
    source->defaultIndex = 2;
    show();
    ASSERT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_TRUE(button->isSelected()) << "the start tab";

    // Rebuilt from fresh items, as after the modules reload.
    auto fresh = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 50, 50));
    // New items mean new controllers too, so the selection cannot be kept by holding on to the old
    // controller.
    source->items = Items { makeItem("home"), makeItem("scenes"), makeItem("me") };
    (*source->items)[2]->setCustomButton(fresh);
    tabs->reloadData();
    window->layoutIfNeeded();
    ASSERT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_TRUE(fresh->isSelected()) << "kept through the rebuild";

    tabs->setSelectedIndex(0);
    // The button's state is read after a layout pass here, as it is after show() and after the
    // rebuild above.
    window->layoutIfNeeded();
    EXPECT_FALSE(fresh->isSelected()) << "another tab chosen in code";
}

// The bar is opaque: a tab's page ends at its top edge unless the page asks
// to run under opaque bars.
TEST_F(JVTabBarControllerTest, PagesEndAtTheOpaqueBarUnlessTheyAskToRunUnderIt)
{
    tabs->loadViewIfNeeded();
    EXPECT_TRUE(UIColorEqual(tabs->view()->backgroundColor(), UIColor::whiteColor()));
    EXPECT_FALSE(tabs->automaticallyAdjustsScrollViewInsets());
    EXPECT_FALSE(tabs->tabBar()->isTranslucent());

    (*source->items)[1]->viewController()->setExtendedLayoutIncludesOpaqueBars(true);
    // The app's tabs are stacks whose pages all ask to run under it.
    auto page = std::make_shared<UIViewController>();
    // The wish is set on the page inside the stack and not on the navigation controller, which is
    // the tab's actual child. The last check therefore depends on the stack answering for its
    // page.
    page->setExtendedLayoutIncludesOpaqueBars(true);
    (*source->items)[2]->setViewController(UINavigationController::initWithRootViewController(page));
    show();
    const double barTop = tabs->tabBar()->frame().minY();
    // Without a gap between the bar's top and the bottom of the view, both possible page ends
    // would be the same number and the checks below could not tell them apart.
    ASSERT_LT(barTop, tabs->view()->bounds().maxY());
    EXPECT_DOUBLE_EQ(tabs->viewControllers()[0]->view()->frame().maxY(), barTop);
    tabs->setSelectedIndex(1);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(tabs->viewControllers()[1]->view()->frame().maxY(), tabs->view()->bounds().maxY());
    tabs->setSelectedIndex(2);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(tabs->viewControllers()[2]->view()->frame().maxY(), tabs->view()->bounds().maxY());
}

TEST_F(JVTabBarControllerTest, BarLookGoesToTheBar)
{
    auto separator = UIImage::imageWithColor(UIColor::redColor());
    auto background = UIImage::imageWithColor(UIColor::blueColor(), { 4, 4 });
    // All three are set before the controller is shown, so they must reach the bar without waiting
    // for the tabs to be built.
    tabs->setTabSeparatorImage(separator);
    tabs->setTabBackgroundColor(UIColor::greenColor());
    tabs->setTabBackgroundImage(background);
    EXPECT_EQ(tabs->tabBar()->shadowImage(), separator);
    auto bar = tabs->jvTabBar();
    EXPECT_EQ(bar->tabSeparatorImage(), separator);
    // Colour and image sit on the bar's own background view, below everything.
    EXPECT_TRUE(UIColorEqual(bar->tabBackgroundColor(), UIColor::greenColor()));
    EXPECT_EQ(bar->tabBackgroundImage(), background);
    ASSERT_FALSE(bar->subviews().empty());
    EXPECT_EQ(bar->subviews().front(), bar->backgroundImageView());
    // The background view's size is compared only now, as it takes the bar's size in layout.
    show();
    EXPECT_DOUBLE_EQ(bar->backgroundImageView()->frame().width(), bar->bounds().width());
    EXPECT_DOUBLE_EQ(bar->backgroundImageView()->frame().height(), bar->bounds().height());
}

// A round button: only its opaque disc takes touches, also where it stands
// out above the bar.
TEST_F(JVTabBarControllerTest, CustomButtonSitsOverItsTabAndTakesTouchesOnItsMaskOnly)
{
    // At scale 1 one pixel is one point, so the 60 by 60 drawing matches the button's bounds
    // exactly. The same image serves as the button's picture and as its hit mask.
    auto context = CGContext::bitmap({ 60, 60 }, 1.0);
    context->setFillColor(UIColor::blackColor());
    context->fillEllipseInRect(CGRect::make(0, 0, 60, 60));
    auto disc = context->makeImage();
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 60, 60));
    button->setImage(disc, UIControlStateNormal);
    button->setJv_hitMask(disc);
    // Moves the button 20 points up from the centre of its tab; negative y is upward.
    button->setJv_centerOffset({ 0, -20 });
    (*source->items)[1]->setCustomButton(button);
    show();

    auto system = tabs->systemTabButtonAtIndex(1);
    CGPoint systemCenter = screenCenterOf(*system);
    CGPoint buttonCenter = screenCenterOf(*button);
    EXPECT_DOUBLE_EQ(buttonCenter.x, systemCenter.x);
    EXPECT_DOUBLE_EQ(buttonCenter.y, systemCenter.y - 20);
    double barTop = tabs->tabBar()->convertPoint_toView({ 0, 0 }, nullptr).y;
    // The disc's radius is 30, so a point 25 above its centre is still on it. This makes sure that
    // point is also clear of the bar, or the second tap would prove nothing about touches outside
    // the bar.
    ASSERT_LT(buttonCenter.y - 25, barTop) << "the disc reaches above the bar";

    // The disc's transparent corner, inside the button's square and above
    // the bar: no tab change.
    CGPoint corner { buttonCenter.x - 27, buttonCenter.y - 27 };
    ASSERT_LT(corner.y, barTop);
    ASSERT_TRUE(UITestDriver::tapAtPoint(corner));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // Above the bar, on the disc.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ buttonCenter.x, buttonCenter.y - 25 }));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(delegate->log.back(), "didSelect scenes");
}

TEST_F(JVTabBarControllerTest, WithoutADelegateTheItemsDecide)
{
    // With no delegate to ask, whether a tab may be chosen rests on its item having a view
    // controller.
    tabs->setJv_delegate({});
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 50, 50));
    (*source->items)[0] = makeItem("home", false);
    (*source->items)[2]->setCustomButton(button);
    show();
    EXPECT_EQ(tabs->selectedIndex(), 1u) << "a tab without a screen of its own is skipped at start";

    // Its own questions stay on whatever else wants to be the delegate.
    tabs->setDelegate({});
    tabs->setDelegate(std::make_shared<UITabBarControllerDelegate>());
    EXPECT_EQ(dynamic_cast<JVTabBarController*>(tabs->delegate().get()), tabs.get());

    const auto& children = tabs->viewControllers();
    // Neither place takes the value: it is not stored on the item and not shown by the bar.
    children[2]->tabBarItem()->setBadgeValue("5");
    EXPECT_EQ((*source->items)[2]->badgeValue(), std::nullopt) << "a custom-button tab takes no badge";
    EXPECT_EQ(children[2]->tabBarItem()->badgeValue(), std::nullopt);

    // Scenes is the selected tab at this moment, and the badge stays on all the same: being
    // selected does not keep a badge from being set.
    children[1]->tabBarItem()->setBadgeValue("2");
    EXPECT_EQ((*source->items)[1]->badgeValue(), "2");
    // Selecting a tab clears its badge; a tab without a screen is refused.
    ASSERT_TRUE(UITestDriver::tapView(*tabs->systemTabButtonAtIndex(0)));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    ASSERT_TRUE(UITestDriver::tapView(*button));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_TRUE(button->isSelected());
    // Scenes has to be left for the custom-button tab and chosen again, so that a real change of
    // tab takes place before its badge is checked.
    ASSERT_TRUE(UITestDriver::tapView(*tabs->systemTabButtonAtIndex(1)));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ((*source->items)[1]->badgeValue(), std::nullopt);
}

// The order of precedence is a presented screen that is not an alert and not on its way out, then
// the selected tab.
TEST_F(JVTabBarControllerTest, RotationQuestionsGoToAPresentedScreenElseTheSelectedTab)
{
    (*source->items)[0]->setViewController(std::make_shared<PortraitScreen>());
    show();
    ASSERT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    EXPECT_TRUE(tabs->shouldAutorotate());

    // The alert row expects the very answers the portrait tab gives on its own, which shows that
    // the alert is passed over.
    struct Case {
        const char* name;
        std::shared_ptr<UIViewController> presented;
        unsigned mask;
        bool autorotate;
    };
    const Case cases[] = {
        { "a screen over the tabs", std::make_shared<LandscapeScreen>(), UIInterfaceOrientationMaskLandscape, false },
        { "an alert leaves it to the tab",
            UIAlertController::alertControllerWithTitle("Delete?", "", UIAlertControllerStyle::Alert),
            UIInterfaceOrientationMaskPortrait, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->presentViewController(c.presented, false);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(tabs->presentedViewController(), c.presented);
        EXPECT_EQ(tabs->supportedInterfaceOrientations(), c.mask);
        EXPECT_EQ(tabs->shouldAutorotate(), c.autorotate);
        // Animated on purpose: this leaves a stretch in which the screen is still presented but
        // already being dismissed, and the tab's mask must apply from then on.
        c.presented->dismissViewControllerAnimated(true);
        ASSERT_TRUE(c.presented->isBeingDismissed());
        EXPECT_EQ(tabs->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait))
            << "on its way out it no longer decides";
        // Moving the manual clock lets the animation finish, after which the presented screen is
        // gone. The next case needs this, as it presents its own screen from the same controller.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
        EXPECT_EQ(tabs->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    }
}

// The controller's title offset and image insets stand in only for items
// whose own are all zero.
TEST_F(JVTabBarControllerTest, ItemsWithoutTheirOwnOffsetAndInsetsTakeTheControllers)
{
    tabs->setItemTitleOffset({ 0, -3 });
    tabs->setItemImageInsets({ 4, 0, -4, 0 });
    struct Case {
        const char* name;
        JVTabItemAttribute::Offset offset;
        UIEdgeInsets insets;
        UIOffset shownOffset;
        UIEdgeInsets shownInsets;
    };
    // Offset and insets are judged apart, and a single non-zero part makes a value the item's own.
    // In the last row { 1, 0 } is kept although its second part is zero, while the all-zero insets
    // give way to { 4, 0, -4, 0 }.
    const Case cases[] = {
        { "none of its own", {}, {}, { 0, -3 }, { 4, 0, -4, 0 } },
        { "its own", { 0, 2 }, { 0, 0, 0, 1 }, { 0, 2 }, { 0, 0, 0, 1 } },
        { "its own offset only", { 1, 0 }, {}, { 1, 0 }, { 4, 0, -4, 0 } },
    };
    // Case i is put on item i before show(), because the values are carried over to the system tab
    // items when the tabs are built. Both lists must have three entries.
    for (std::size_t i = 0; i < 3; ++i) {
        (*source->items)[i]->setTitleOffset(cases[i].offset);
        (*source->items)[i]->setImageInsets(cases[i].insets);
    }
    show();
    const auto& children = tabs->viewControllers();
    ASSERT_EQ(children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        auto item = children[i]->tabBarItem();
        EXPECT_EQ(item->titlePositionAdjustment(), cases[i].shownOffset);
        EXPECT_EQ(item->imageInsets(), cases[i].shownInsets);
    }
}

} // namespace
