/*
 * Runs a tab bar controller in a key window on a manual clock and checks its bar, its choice of
 * child and the appearance calls its children get. The recording children and the delegate write
 * into one shared log, so the order of entries also shows the order between different objects. The
 * fixture clears that log once the first child is on screen, and a test then taps, selects, pushes
 * or presents and reads what was added. Animated changes end only when the clock is advanced, and
 * frames are read after a layout pass.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using Log = std::vector<std::string>;

// A child that writes its appearance calls into the shared log under its own name. The title is
// the same name, so the text on its button, the delegate's entries and its own entries can be
// matched.
class Tab : public UIViewController {
public:
    // The title is taken from the member because the parameter has already been moved from.
    Tab(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) { setTitle(m_name); }
    void viewWillAppear(bool) override { m_log->push_back(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_log->push_back(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_log->push_back(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_log->push_back(m_name + ".didDisappear"); }

private:
    std::string m_name;
    std::shared_ptr<Log> m_log;
};

class TabsDelegate : public UITabBarControllerDelegate {
public:
    explicit TabsDelegate(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    std::optional<bool> tabBarController_shouldSelectViewController(UITabBarController&, const std::shared_ptr<UIViewController>& c) override
    {
        // The question is logged before it is answered, so a refused tap still leaves its "should"
        // entry.
        m_log->push_back("should " + c->title());
        // Only the child whose title equals `refuse` is turned down; a test sets that name when it
        // wants a refusal.
        return c->title() != refuse;
    }
    void tabBarController_didSelectViewController(UITabBarController&, const std::shared_ptr<UIViewController>& c) override
    {
        m_log->push_back("did " + c->title());
    }
    std::string refuse;

private:
    std::shared_ptr<Log> m_log;
};

struct TabBarTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        // The shared application belongs to the whole process, so it is unset before this test
        // makes its window.
        UIApplication::setSharedApplication(nullptr);
        window = uikit_test::makeKeyWindow();
        home = std::make_shared<Tab>("Home", log);
        scenes = std::make_shared<Tab>("Scenes", log);
        me = std::make_shared<Tab>("Me", log);
        tabs = std::make_shared<UITabBarController>();
        delegate = std::make_shared<TabsDelegate>(log);
        tabs->setDelegate(delegate);
        tabs->setViewControllers({ home, scenes, me });
        window->setRootViewController(tabs);
        // The first layout comes before the log is cleared, so what Home logs while it first comes
        // up does not mix with a test's own entries.
        window->layoutIfNeeded();
        log->clear();
    }
    // The controllers leave the window while the clock and the log still exist, as the fixture's
    // members are destroyed only after this.
    void TearDown() override { window->setRootViewController(nullptr); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    // Made together with the fixture, because SetUp hands it to the children and the delegate.
    std::shared_ptr<Log> log { std::make_shared<Log>() };
    std::shared_ptr<Tab> home, scenes, me;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<TabsDelegate> delegate;
};

} // namespace

TEST_F(TabBarTests, TheBarShowsOneButtonPerChildAtTheBottom)
{
    auto bar = tabs->tabBar();
    ASSERT_EQ(bar->systemButtons().size(), 3u);
    EXPECT_EQ(bar->systemButtons()[1]->visibleText(), "Scenes");
    EXPECT_EQ(bar->frame().maxY(), window->bounds().maxY());
    // The bar grows by the window's bottom inset, so it reaches the lower edge while its buttons
    // keep their usual height.
    EXPECT_EQ(bar->frame().height(), UITabBar::kHeight + window->safeAreaInsets().bottom);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(bar->selectedItem(), home->tabBarItem());
    // The child's view is not put straight into the controller's view; one container lies between
    // them.
    EXPECT_EQ(home->view()->superview()->superview(), tabs->view());
    EXPECT_EQ(home->view()->safeAreaInsets().bottom, bar->frame().height()) << "the bar counts into the safe area";
}

TEST_F(TabBarTests, ATapAsksTheDelegateAndSwitchesChildrenInOrder)
{
    ASSERT_TRUE(UITestDriver::tapViewWithText("Scenes"));
    // Both "will" calls come before both "did" calls, with the leaving child first in each pair.
    // The delegate is asked before anything changes and told when everything is over.
    EXPECT_EQ(*log, (Log { "should Scenes", "Home.willDisappear", "Scenes.willAppear", "Home.didDisappear", "Scenes.didAppear",
                         "did Scenes" }));
    EXPECT_EQ(tabs->selectedViewController(), scenes);
    EXPECT_EQ(home->view()->superview(), nullptr);

    log->clear();
    delegate->refuse = "Me";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Me"));
    // A refusal stops before any appearance call, so the question is the only entry.
    EXPECT_EQ(*log, (Log { "should Me" }));
    EXPECT_EQ(tabs->selectedViewController(), scenes) << "refused";

    log->clear();
    // Setting the index gives the same four appearance calls as a tap, but without the delegate's
    // "should" and "did".
    tabs->setSelectedIndex(2);
    EXPECT_EQ(*log, (Log { "Scenes.willDisappear", "Me.willAppear", "Scenes.didDisappear", "Me.didAppear" }))
        << "code switches without asking";
}

TEST_F(TabBarTests, BadgesShowOnTheirButtons)
{
    auto bar = tabs->tabBar();
    auto badge = bar->buttonForItem(scenes->tabBarItem().get())->badgeLabel();
    EXPECT_TRUE(badge->isHidden());
    // The value is set on the child's item, not on the bar. The label fetched earlier has to
    // follow at once, with no layout pass in between, and it hides again when the value is taken
    // away.
    scenes->tabBarItem()->setBadgeValue("3");
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->text(), "3");
    scenes->tabBarItem()->setBadgeValue(std::nullopt);
    EXPECT_TRUE(badge->isHidden());
}

TEST_F(TabBarTests, PushingAScreenThatHidesTheBarHidesIt)
{
    auto root = std::make_shared<Tab>("List", log);
    auto nav = UINavigationController::initWithRootViewController(root);
    tabs->setViewControllers({ nav, scenes, me });
    window->layoutIfNeeded();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    auto detail = std::make_shared<Tab>("Detail", log);
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, true);
    // One second lets the push finish, so the bar and the frames are read at rest.
    clock->advance(1);
    window->layoutIfNeeded();
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(nav->view()->frame().height(), window->bounds().height()) << "the content takes the bar's place";
    // The bar was hidden for the pushed screen only, so going back to the list must bring it out
    // again.
    nav->popViewControllerAnimated(true);
    clock->advance(1);
    window->layoutIfNeeded();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(TabBarTests, ACustomBarTakesOverAndKeepsTheItems)
{
    // Adds nothing to the standard bar; it only makes a bar that the controller did not create
    // itself.
    class WideBar : public UITabBar {};
    auto custom = std::make_shared<WideBar>();
    // The children were set long before this bar came, so its three buttons show that the items
    // were carried over to it.
    tabs->setTabBar(custom);
    window->layoutIfNeeded();
    EXPECT_EQ(tabs->tabBar(), custom);
    EXPECT_EQ(custom->superview(), tabs->view());
    EXPECT_EQ(custom->systemButtons().size(), 3u);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Me"));
    EXPECT_EQ(tabs->selectedViewController(), me) << "taps on the new bar reach the controller";
}

// A stack whose screens were never shown lays its root out and tells it it
// appears when its tab is chosen for the first time.
TEST_F(TabBarTests, AStackShownForTheFirstTimeShowsItsRootScreen)
{
    auto firstRoot = std::make_shared<Tab>("First", log);
    auto laterRoot = std::make_shared<Tab>("Later", log);
    auto stacks = std::make_shared<UITabBarController>();
    // The first stack is chosen to begin with, so the root of the second has not been shown when
    // the test selects it.
    stacks->setViewControllers({ UINavigationController::initWithRootViewController(firstRoot),
        UINavigationController::initWithRootViewController(laterRoot) });
    window->setRootViewController(stacks);
    window->layoutIfNeeded();
    // Clearing here means that entries found for "Later" come from the selection and not from
    // setting up.
    log->clear();

    stacks->setSelectedIndex(1);
    window->layoutIfNeeded();
    // The entries are searched for rather than compared as a whole, since the screen being left
    // writes to the same log.
    EXPECT_NE(std::find(log->begin(), log->end(), "Later.willAppear"), log->end());
    EXPECT_NE(std::find(log->begin(), log->end(), "Later.didAppear"), log->end());
    // Checked before the view is asked for, because asking for a controller's view loads it.
    ASSERT_TRUE(laterRoot->isViewLoaded());
    EXPECT_EQ(laterRoot->view()->window(), window.get());
    EXPECT_GT(laterRoot->view()->frame().width(), 0);
    EXPECT_GT(laterRoot->view()->frame().height(), 0);
}

// A tab chosen while the whole bar comes back from under a page that goes
// away (the page's slide still running) is the one that appears at its
// end; the tab it left is told it went, and a screen pushed in the chosen
// stack then appears as on any shown stack.
TEST_F(TabBarTests, ATabChosenWhileACoveringPageGoesAwayIsTheOneThatAppears)
{
    auto listRoot = std::make_shared<Tab>("List", log);
    auto list = UINavigationController::initWithRootViewController(listRoot);
    tabs->setViewControllers({ home, list, me });
    window->layoutIfNeeded();
    auto sheet = std::make_shared<Tab>("Sheet", log);
    // A full screen page takes the tabs off the screen, so Home is told it went. The dismissal
    // below then has to bring the bar and its child back.
    sheet->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    tabs->presentViewController(sheet, false);
    ASSERT_EQ(home->appearanceState(), UIViewControllerAppearance::Disappeared) << "covered";
    log->clear();

    sheet->dismissViewControllerAnimated(true);
    ASSERT_EQ(tabs->appearanceState(), UIViewControllerAppearance::Appearing);
    // After 0.05 seconds the slide is still running, so the selection changes while the controller
    // is only on its way in.
    clock->advance(0.05);
    tabs->setSelectedIndex(1);
    clock->advance(1);
    EXPECT_EQ(tabs->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(list->appearanceState(), UIViewControllerAppearance::Appeared) << "the chosen tab";
    // The stack must pass its own appearance on to its top screen, not just record it for itself.
    EXPECT_EQ(listRoot->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(home->appearanceState(), UIViewControllerAppearance::Disappeared) << "the tab it left";
    EXPECT_NE(std::find(log->begin(), log->end(), "Home.didDisappear"), log->end());
    EXPECT_NE(std::find(log->begin(), log->end(), "List.didAppear"), log->end());

    // A stack left in a half-finished state would not bring a pushed screen through to the end, so
    // the push is tried after the bar has settled.
    auto detail = std::make_shared<Tab>("Detail", log);
    list->pushViewController(detail, true);
    clock->advance(1);
    EXPECT_EQ(detail->appearanceState(), UIViewControllerAppearance::Appeared) << "pushed onto the shown stack";
    EXPECT_NE(std::find(log->begin(), log->end(), "Detail.didAppear"), log->end());
}

// Children replaced while the bar comes back from under a page: the chosen
// child that goes is told it went, and the one chosen in its place appears
// with the bar.
TEST_F(TabBarTests, ChildrenReplacedWhileACoveringPageGoesAwayEndTheOneThatWent)
{
    auto sheet = std::make_shared<Tab>("Sheet", log);
    sheet->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    tabs->presentViewController(sheet, false);
    log->clear();
    sheet->dismissViewControllerAnimated(true);
    ASSERT_EQ(home->appearanceState(), UIViewControllerAppearance::Appearing);
    clock->advance(0.05);
    // Home is missing from the new list while it is still appearing. It must be closed off with
    // its own "did disappear", and the choice falls on the first child of the new list, Scenes.
    tabs->setViewControllers({ scenes, me });
    clock->advance(1);
    EXPECT_EQ(home->appearanceState(), UIViewControllerAppearance::Disappeared) << "the child that went";
    EXPECT_NE(std::find(log->begin(), log->end(), "Home.didDisappear"), log->end());
    EXPECT_EQ(tabs->selectedViewController(), scenes);
    EXPECT_EQ(scenes->appearanceState(), UIViewControllerAppearance::Appeared) << "chosen in its place";
}

// The page shown decides whether it runs under the bar: a stack's top page,
// as under a navigation bar, and under an opaque bar only when it asks to.
TEST_F(TabBarTests, ThePageShownDecidesWhetherItRunsUnderTheBar)
{
    auto root = std::make_shared<UIViewController>();
    auto nav = UINavigationController::initWithRootViewController(root);
    tabs->setViewControllers({ nav, scenes, me });
    tabs->setSelectedIndex(0);
    struct Case {
        const char* name;
        bool translucent;
        unsigned edges;
        bool includesOpaque;
        bool under;
    };
    // Every case sets all three properties, so nothing carries over from the one before.
    const Case cases[] = {
        { "translucent", true, UIRectEdgeAll, false, true },
        { "translucent, the page not extending down", true, UIRectEdgeTop, false, false },
        { "opaque", false, UIRectEdgeAll, false, false },
        { "opaque, the page asking to run under it", false, UIRectEdgeAll, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->tabBar()->setTranslucent(c.translucent);
        // The edges are set on the stack's root, while the frame checked is the stack's own: the
        // top page speaks for the stack around it.
        root->setEdgesForExtendedLayout(c.edges);
        root->setExtendedLayoutIncludesOpaqueBars(c.includesOpaque);
        // Layout is asked for by hand so that the frame read next is worked out from this case's
        // settings.
        tabs->view()->setNeedsLayout();
        window->layoutIfNeeded();
        // A page under the bar ends at the bottom of the controller's view, and one that is not
        // ends where the bar begins.
        double bottom = c.under ? tabs->view()->bounds().maxY() : tabs->tabBar()->frame().minY();
        EXPECT_DOUBLE_EQ(nav->view()->frame().maxY(), bottom);
    }
}
