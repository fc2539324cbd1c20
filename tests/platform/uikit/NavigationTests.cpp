/*
 * Drives a navigation controller through pushes, pops, swipes and bar changes, and checks the
 * order of the calls its screens and delegate receive, the stack, and where the views end up. The
 * fixture puts one root screen in a key window and clears the log once that screen is in place.
 * Screens and delegate write into one shared log, so a single list shows how their calls
 * interleave. Time comes from a manual clock: what is checked before an advance is the state in
 * mid-transition, and what is checked after it is the settled state. Layout checks first mark the
 * changed view and then lay out the window.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIBarButtonItem.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/testing/UIControllerTree.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using Log = std::vector<std::string>;

// Writes each life-cycle call to the shared log as "name.call", with a suffix telling whether the
// screen joins or leaves the stack or is merely covered or uncovered.
class Page : public UIViewController {
public:
    // The title comes from m_name because the parameter has already been moved from. The stack
    // listing and the back button read this title.
    Page(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) { setTitle(m_name); }
    void viewWillAppear(bool) override
    {
        note(isMovingToParentViewController() ? "willAppear(moving)" : "willAppear");
        // Sampled inside the call, since the coordinator belongs to a running transition and could
        // not be asked for later. Each new appearance overwrites the value.
        sawCoordinator = transitionCoordinator() != nullptr;
    }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note(isMovingFromParentViewController() ? "willDisappear(moving)" : "willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    // A null parent means the screen was removed, so removal and arrival read differently in the
    // log.
    void didMoveToParentViewController(UIViewController* p) override { note(p ? "didMove" : "didMove(nil)"); }
    bool sawCoordinator { false };

private:
    void note(const std::string& what) { m_log->push_back(m_name + "." + what); }
    std::string m_name;
    std::shared_ptr<Log> m_log;
};

// Logs the show calls beside the screens' own entries and can hand out an animator in place of the
// built-in transition.
class NavDelegate : public UINavigationControllerDelegate {
public:
    explicit NavDelegate(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void navigationController_willShowViewController_animated(UINavigationController&, const std::shared_ptr<UIViewController>& c, bool) override
    {
        m_log->push_back("delegate.willShow " + c->title());
    }
    void navigationController_didShowViewController_animated(UINavigationController&, const std::shared_ptr<UIViewController>& c, bool) override
    {
        m_log->push_back("delegate.didShow " + c->title());
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationController_animationControllerForOperation_fromViewController_toViewController(
        UINavigationController&, UINavigationControllerOperation op, const std::shared_ptr<UIViewController>& from,
        const std::shared_ptr<UIViewController>& to) override
    {
        // Without an animator nothing is recorded and null is returned, which leaves the
        // controller to its own slide. The last* fields therefore stay at their defaults unless a
        // test sets one.
        if (animator) {
            lastOp = op;
            lastFrom = from;
            lastTo = to;
        }
        return animator;
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    UINavigationControllerOperation lastOp { UINavigationControllerOperation::None };
    std::shared_ptr<UIViewController> lastFrom, lastTo;

private:
    std::shared_ptr<Log> m_log;
};

// Fades the new screen in over 0.2 s.
class FadeAnimator : public UIViewControllerAnimatedTransitioning {
public:
    double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.2; }
    // The animator has to put the new view into the container itself and report the end through
    // completeTransition. The view gets its final frame at once, so only its alpha changes.
    void animateTransition(UIViewControllerContextTransitioning& ctx) override
    {
        auto to = ctx.viewForKey(UITransitionContextToViewKey);
        auto toVC = ctx.viewControllerForKey(UITransitionContextToViewControllerKey);
        ctx.containerView()->addSubview(to);
        to->setFrame(ctx.finalFrameForViewController(toVC.get()));
        to->setAlpha(0);
        // The completion runs after this method has returned, so it holds the context's address by
        // value and not a reference to a local. The context has to live until then. A cancelled
        // transition reports false.
        auto* c = &ctx;
        UIView::animateWithDuration_animations_completion(0.2, [&] { to->setAlpha(1); },
            [c](bool) { c->completeTransition(!c->transitionWasCancelled()); });
    }
};

struct NavigationTests : ::testing::Test {
    void SetUp() override
    {
        // The clock is installed before the window and the controllers are made, so the animations
        // they start run on it and wait for advance().
        clock = ManualClock::install();
        // Clears the shared application, so that one set by an earlier test does not carry over.
        UIApplication::setSharedApplication(nullptr);
        window = uikit_test::makeKeyWindow();
        home = page("Home");
        nav = UINavigationController::initWithRootViewController(home);
        // The fixture holds the delegate in a member, so it lives through the test whatever kind
        // of reference the controller keeps.
        delegate = std::make_shared<NavDelegate>(log);
        nav->setDelegate(delegate);
        window->setRootViewController(nav);
        // Installing the root makes Home appear, which writes entries. Clearing them lets each
        // test compare the log from its own first action.
        log->clear();
    }
    // Takes the controller off the window before the fixture's members are destroyed.
    void TearDown() override { window->setRootViewController(nullptr); }

    std::shared_ptr<Page> page(const std::string& name) { return std::make_shared<Page>(name, log); }
    // The screens in the stack, by title.
    std::vector<std::string> stack() const
    {
        std::vector<std::string> out;
        for (auto& c : nav->viewControllers())
            out.push_back(c->title());
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    // Made by its initializer, so it exists before SetUp hands it to the first page and the
    // delegate.
    std::shared_ptr<Log> log { std::make_shared<Log>() };
    std::shared_ptr<Page> home;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<NavDelegate> delegate;
};

} // namespace

TEST_F(NavigationTests, PushAndPopRunTheLifeCycleInOrder)
{
    auto detail = page("Detail");
    nav->pushViewController(detail, true);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "Detail" })) << "the stack changes at once";
    // Only the "will" half has run, since the clock has not moved. Home has no "(moving)" because
    // it stays in the stack under Detail, while Detail is joining it.
    EXPECT_EQ(*log, (Log { "Home.willDisappear", "Detail.willAppear(moving)", "delegate.willShow Detail" }));
    EXPECT_TRUE(detail->sawCoordinator);
    EXPECT_TRUE(nav->isTransitioning());
    clock->advance(1);
    // One second outlasts the animation. The old screen is told first, then the new one, then the
    // new one's parent is settled, and the delegate hears last.
    EXPECT_EQ(*log, (Log { "Home.willDisappear", "Detail.willAppear(moving)", "delegate.willShow Detail", "Home.didDisappear",
                         "Detail.didAppear", "Detail.didMove", "delegate.didShow Detail" }));
    // A covered screen stays in the stack, but its view leaves the hierarchy.
    EXPECT_EQ(home->view()->superview(), nullptr);
    EXPECT_EQ(detail->navigationController(), nav);

    log->clear();
    auto popped = nav->popViewControllerAnimated(true);
    // The popped screen is returned at once, before its animation ends.
    EXPECT_EQ(popped, detail);
    clock->advance(1);
    // The mirror of the push: now Detail is the one moving, and Home is merely uncovered. Detail
    // loses its parent after both screens have been told, just before the delegate's last call.
    EXPECT_EQ(*log, (Log { "Detail.willDisappear(moving)", "Home.willAppear", "delegate.willShow Home", "Detail.didDisappear",
                         "Home.didAppear", "Detail.didMove(nil)", "delegate.didShow Home" }));
    EXPECT_EQ(detail->parentViewController(), nullptr);
    EXPECT_EQ(detail->view()->superview(), nullptr);
}

TEST_F(NavigationTests, NonAnimatedPushHasNoCoordinatorAndFinishesAtOnce)
{
    auto detail = page("Detail");
    nav->pushViewController(detail, false);
    // Checked without advancing the clock: a push that is not animated has no coordinator to
    // offer, even in viewWillAppear.
    EXPECT_FALSE(detail->sawCoordinator);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(detail->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(detail->view()->frame().origin.x, 0);
}

TEST_F(NavigationTests, PopToRootAnimatesOnlyTheTopAndReturnsWhatLeft)
{
    auto a = page("A"), b = page("B"), c = page("C");
    // Four screens set in one step, so A and B enter the stack without ever being shown.
    nav->setViewControllers({ home, a, b, c }, false);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "A", "B", "C" }));
    log->clear();
    auto removed = nav->popToRootViewControllerAnimated(true);
    ASSERT_EQ(removed.size(), 3u);
    // The removed screens come back from the bottom up: A, B, C.
    EXPECT_EQ(removed.front(), a);
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" }));
    for (auto& r : removed)
        EXPECT_EQ(r->parentViewController(), nullptr);
    EXPECT_EQ(std::count(log->begin(), log->end(), "A.willDisappear(moving)"), 0) << "screens never shown are not told";
    // C was on top, so it alone takes part in the animation with Home.
    EXPECT_EQ(std::count(log->begin(), log->end(), "C.didDisappear"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "Home.didAppear"), 1);
}

TEST_F(NavigationTests, OperationsAskedDuringATransitionWaitForIt)
{
    auto a = page("A"), b = page("B");
    nav->pushViewController(a, true);
    nav->pushViewController(b, true);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "A" })) << "the second push waits";
    // Long enough to finish the first push and start the waiting one, too short to finish both.
    clock->advance(0.4);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "A", "B" })) << "the second push runs once the first ended";
    EXPECT_TRUE(nav->isTransitioning());
    // A had appeared when the first push ended and is now being covered by B, so the queued push
    // started from a settled screen.
    EXPECT_EQ(a->appearanceState(), UIViewControllerAppearance::Disappearing);
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "A", "B" }));
    EXPECT_EQ(b->appearanceState(), UIViewControllerAppearance::Appeared);
    EXPECT_EQ(a->appearanceState(), UIViewControllerAppearance::Disappeared);
}

// What a failed journey prints of its screens: where each stands, and a
// move under way with one waiting behind it.
TEST_F(NavigationTests, TheTreeTellsWhereEachScreenStandsAndWhatMoveWaits)
{
    nav->pushViewController(page("A"), true);
    nav->pushViewController(page("B"), true);
    // The waiting push is not counted as a screen: the stack holds two, Home leaving and A coming,
    // and B shows only as the waiting move.
    EXPECT_EQ(describeControllerTree(*nav), "UINavigationController appeared, 2 screens, moving, 1 move waiting\n"
                                            "  UIViewController disappearing\n"
                                            "  UIViewController appearing\n");
    clock->advance(1);
    EXPECT_EQ(describeControllerTree(*nav), "UINavigationController appeared, 3 screens\n"
                                            "  UIViewController disappeared\n"
                                            "  UIViewController disappeared\n"
                                            "  UIViewController appeared\n");
    auto sheet = page("Sheet");
    nav->presentViewController(sheet, false, nullptr);
    // The leading newline and the two spaces pin the line to the controller's first level, so the
    // sheet must be listed under the navigation controller itself.
    EXPECT_NE(describeControllerTree(*nav).find("\n  presents UIViewController appeared\n"), std::string::npos)
        << describeControllerTree(*nav);
}

TEST_F(NavigationTests, TheBarShowsTheTopItemAndItsBackButtonPops)
{
    auto detail = page("Detail");
    bool saved = false;
    detail->navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("Save", UIBarButtonItemStyle::Done,
        [&](UIBarButtonItem&) { saved = true; }));
    nav->pushViewController(detail, false);
    // The bar's frame and contents are read below, so the layout has to be up to date first.
    window->layoutIfNeeded();
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->frame().minY(), window->safeAreaInsets().top) << "below the status bar";
    ASSERT_TRUE(bar->titleViewShown());
    EXPECT_EQ(bar->titleViewShown()->visibleText(), "Detail");
    ASSERT_TRUE(bar->backButton());
    // The label is the title of the item beneath, behind a single left angle quote (U+2039).
    EXPECT_EQ(bar->backButton()->visibleText(), "\u2039 Home");

    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    EXPECT_TRUE(saved);
    // Found by its identifier, so the tap does not depend on the label, which changes with the
    // screen below.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("navigation_back"));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" }));
    EXPECT_EQ(bar->backButton(), nullptr) << "the root has no back button";
}

TEST_F(NavigationTests, BackButtonTitlesFollowTheItemBelow)
{
    // One case changes the item of the screen below, the one shown, or neither. The label comes
    // from the item below: its back bar button item, its back title or else its title. The top
    // item can only remove the button, by hiding it or by setting a left item.
    struct Case {
        std::function<void(UINavigationItem&)> below;
        std::function<void(UINavigationItem&)> top;
        std::string expected;
    };
    std::vector<Case> cases {
        { [](UINavigationItem&) {}, [](UINavigationItem&) {}, "\u2039 Home" },
        { [](UINavigationItem& i) { i.setBackButtonTitle("Back"); }, [](UINavigationItem&) {}, "\u2039 Back" },
        { [](UINavigationItem& i) { i.setBackBarButtonItem(std::make_shared<UIBarButtonItem>("Up", UIBarButtonItemStyle::Plain, nullptr)); },
            [](UINavigationItem&) {}, "\u2039 Up" },
        { [](UINavigationItem&) {}, [](UINavigationItem& i) { i.setHidesBackButton(true); }, "" },
        { [](UINavigationItem&) {},
            [](UINavigationItem& i) { i.setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("Close", UIBarButtonItemStyle::Plain, nullptr)); }, "" },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Fresh pages for each case, so settings from one do not reach the next.
        auto root = page("Home"), top = page("Top");
        cases[i].below(*root->navigationItem());
        cases[i].top(*top->navigationItem());
        nav->setViewControllers({ root, top }, false);
        auto back = nav->navigationBar()->backButton();
        // No button and a button without text both compare as empty, so the last two cases accept
        // either.
        EXPECT_EQ(back ? back->visibleText() : "", cases[i].expected) << "case " << i;
    }
}

TEST_F(NavigationTests, TheEdgeSwipeFollowsTheFingerAndCanBeLetGo)
{
    auto detail = page("Detail");
    nav->pushViewController(detail, false);
    log->clear();

    // Let go before halfway: the pop is cancelled.
    auto touch = UITestDriver::touchDown({ 4, 400 });
    ASSERT_TRUE(touch);
    // Slowly, so it is no flick either.
    for (double x : { 20.0, 60.0, 100.0 }) {
        // The last step covers 40 points in 0.3 s, about 133 points a second.
        clock->advance(0.3);
        UITestDriver::touchMove(*touch, { x, 402 });
    }
    // The stack drops Detail as soon as the swipe begins, not when the finger lifts. A cancelled
    // swipe has to put it back.
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" })) << "interactively popping";
    // The finger went from 4 to 100, so the view has moved 96.
    EXPECT_NEAR(detail->view()->frame().minX(), 96, 1) << "the screen follows the finger";
    UITestDriver::touchUp(*touch);
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "Detail" }));
    EXPECT_EQ(detail->view()->frame().minX(), 0);
    // The first three entries are the start of an ordinary pop. The cancel then turns both screens
    // round: Home leaves, Detail appears again and is told of its parent once more. The delegate
    // gets no didShow, because the shown screen did not change.
    EXPECT_EQ(*log, (Log { "Detail.willDisappear(moving)", "Home.willAppear", "delegate.willShow Home", "Home.willDisappear",
                         "Home.didDisappear", "Detail.willAppear", "Detail.didAppear", "Detail.didMove" }));
    EXPECT_EQ(detail->parentViewController(), nav);

    // Past halfway: it pops.
    log->clear();
    // 296 points in one second, starting from the same place as the swipe that was let go.
    ASSERT_TRUE(UITestDriver::drag({ 4, 400 }, { 300, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" }));
    EXPECT_EQ(detail->parentViewController(), nullptr);
    EXPECT_EQ(log->back(), "delegate.didShow Home");
}

TEST_F(NavigationTests, TheSwipeNeedsTheEdgeAndSomethingToPop)
{
    // The same drag that pops Detail in the test above, here with only the root in the stack.
    ASSERT_TRUE(UITestDriver::drag({ 4, 400 }, { 300, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" })) << "the root stays";

    nav->pushViewController(page("Detail"), false);
    // This one travels 210 points but starts at 150, so its starting point decides and not its
    // length.
    ASSERT_TRUE(UITestDriver::drag({ 150, 400 }, { 360, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home", "Detail" })) << "a drag from mid-screen is not a back swipe";
}

TEST_F(NavigationTests, ADelegatesAnimatorRunsThePush)
{
    delegate->animator = std::make_shared<FadeAnimator>();
    auto detail = page("Detail");
    nav->pushViewController(detail, true);
    EXPECT_EQ(delegate->lastOp, UINavigationControllerOperation::Push);
    EXPECT_EQ(delegate->lastFrom, home);
    EXPECT_EQ(delegate->lastTo, detail);
    ASSERT_TRUE(nav->transitionCoordinator());
    bool completed = false;
    // Registered while the push is running. Nothing is animated alongside; the completion alone is
    // wanted, and it reads from the context whether the push was cancelled.
    nav->transitionCoordinator()->animateAlongsideTransition(nullptr,
        [&](UIViewControllerTransitionCoordinatorContext& c) { completed = !c.isCancelled(); });
    EXPECT_EQ(detail->view()->frame().minX(), 0) << "faded in place, not slid";
    // Half of the animator's 0.2 s, so the completion must not have run yet. The next step brings
    // the total to 0.3 s, past the end.
    clock->advance(0.1);
    EXPECT_FALSE(completed);
    clock->advance(0.2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(detail->appearanceState(), UIViewControllerAppearance::Appeared);
}

TEST_F(NavigationTests, ContentSitsUnderATranslucentBarAndBelowAnOpaqueOne)
{
    window->layoutIfNeeded();
    double barBottom = nav->navigationBar()->frame().maxY();
    EXPECT_EQ(home->view()->frame().minY(), 0);
    // The bar is accounted for once: here through the safe area with the view starting at 0, below
    // with an opaque bar through the frame with an inset of 0.
    EXPECT_EQ(home->view()->safeAreaInsets().top, barBottom) << "the bar counts into the safe area";

    nav->navigationBar()->setTranslucent(false);
    // Translucency changes the layout of the controller's view, so that view is marked before the
    // window lays out.
    nav->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(home->view()->frame().minY(), barBottom);
    EXPECT_EQ(home->view()->safeAreaInsets().top, 0);

    nav->setNavigationBarHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(home->view()->frame().minY(), 0);
    // With the bar hidden, the window's own inset is all that remains at the top.
    EXPECT_EQ(home->view()->safeAreaInsets().top, window->safeAreaInsets().top);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(NavigationTests, AnyPanGivenTheBackActionDrivesTheSamePop)
{
    auto fullScreen = std::make_shared<UIPanGestureRecognizer>();
    // Forwards each report of the recognizer to the controller's transition handler. The
    // controller arrives as an argument, so the lambda captures nothing.
    fullScreen->addTarget(nav, [](UINavigationController& n, UIGestureRecognizer& g) { n.handleNavigationTransition(g); });
    nav->view()->addGestureRecognizer(fullScreen);
    ASSERT_TRUE(UITestDriver::drag({ 150, 400 }, { 360, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" })) << "nothing to pop on the root";

    nav->pushViewController(page("Detail"), false);
    // The edge test shows this very drag being ignored from x = 150, so the pop here comes from
    // the added recognizer.
    ASSERT_TRUE(UITestDriver::drag({ 150, 400 }, { 360, 400 }, 10, 1.0));
    clock->advance(1);
    EXPECT_EQ(stack(), (std::vector<std::string> { "Home" })) << "a pan from mid-screen popped";
}

// Where a page's view starts under the bar follows its extended edges, the
// bar's translucency and whether it reaches under opaque bars too, at the
// container's next layout.
TEST_F(NavigationTests, APagesExtendedEdgesDecideWhetherItStartsUnderTheBar)
{
    window->layoutIfNeeded();
    // Measured once and used for every case, which relies on the bar keeping its frame when its
    // translucency changes.
    double barBottom = nav->navigationBar()->frame().maxY();
    ASSERT_GT(barBottom, 0);
    EXPECT_EQ(home->edgesForExtendedLayout(), unsigned(UIRectEdgeAll)) << "every page extends unless it says not";
    // A view starts under the bar when its edges include the top and the bar is either translucent
    // or covered by the opaque-bars setting. "Bottom only" fails on the edge, and "all, opaque"
    // fails on the bar.
    const struct {
        const char* name;
        unsigned edges;
        bool translucent;
        bool includesOpaque;
        bool underBar;
    } cases[] = {
        { "all, translucent", UIRectEdgeAll, true, false, true },
        { "none, translucent", UIRectEdgeNone, true, false, false },
        { "bottom only, translucent", UIRectEdgeBottom | UIRectEdgeLeft, true, false, false },
        { "top only, translucent", UIRectEdgeTop, true, false, true },
        { "all, opaque", UIRectEdgeAll, false, false, false },
        { "all, opaque included", UIRectEdgeAll, false, true, true },
        { "none, opaque included", UIRectEdgeNone, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all three inputs on the same home screen, so none depends on what the
        // one before left behind.
        nav->navigationBar()->setTranslucent(c.translucent);
        home->setExtendedLayoutIncludesOpaqueBars(c.includesOpaque);
        home->setEdgesForExtendedLayout(c.edges);
        nav->view()->setNeedsLayout(); // the bar's look changed
        window->layoutIfNeeded();
        EXPECT_EQ(home->view()->frame().minY(), c.underBar ? 0 : barBottom);
        EXPECT_EQ(home->view()->frame().maxY(), window->bounds().maxY()) << "down to the foot either way";
        // With the view under the bar the frame starts at 0 and the inset is barBottom; otherwise
        // the two swap, so their sum is barBottom in every case.
        EXPECT_EQ(home->view()->safeAreaInsets().top, c.underBar ? barBottom : 0) << "the bar counts only when over it";
    }

}
