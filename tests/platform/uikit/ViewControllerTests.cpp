/*
 * Checks the life of view controllers by the order of their callbacks: loading, appearing,
 * containment, presenting, dismissing and custom transitions, and which screen decides the status
 * bar and the home indicator. Screens of one test write into one shared log, so a comparison with
 * the expected list also fixes the order between controllers. The fixture gives each test a manual
 * clock and a key window. Transitions move on when the test advances the clock, and some steps
 * also need the run loop to empty its queue. Most tests clear the log after the set-up, so the
 * lists hold what follows.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/controllers/UITransitionContext.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using Log = std::vector<std::string>;

// Writes every life-cycle call into a shared log, prefixed with its name.
class Screen : public UIViewController {
public:
    Screen(std::string name, std::shared_ptr<Log> log) : m_name(std::move(name)), m_log(std::move(log)) {}

    // The comma runs the note first, so "loadView" is in the log before the base class makes the
    // view and viewDidLoad follows.
    void loadView() override { note("loadView"), UIViewController::loadView(); }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override
    {
        note("willAppear");
        // Read during the callback, because the coordinator is gone once the transition has ended
        // and the test could not ask for it then.
        sawCoordinator = transitionCoordinator() != nullptr;
    }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    // A null parent means the controller is leaving, and the log tells that apart from being taken
    // in.
    void willMoveToParentViewController(UIViewController* p) override { note(p ? "willMove" : "willMove(nil)"); }
    void didMoveToParentViewController(UIViewController* p) override { note(p ? "didMove" : "didMove(nil)"); }
    UIStatusBarStyle preferredStatusBarStyle() const override { return style; }
    bool prefersHomeIndicatorAutoHidden() const override { return hidesHomeIndicator; }

    UIStatusBarStyle style { UIStatusBarStyle::Default };
    bool hidesHomeIndicator { false };
    bool sawCoordinator { false };

private:
    // The name in front is what tells two screens apart in the shared log.
    void note(const std::string& what) { m_log->push_back(m_name + "." + what); }
    std::string m_name;
    std::shared_ptr<Log> m_log;
};

// Writes without a controller's name, since it stands for the view's own layout between the
// controller's two callbacks.
class LoggingView : public UIView {
public:
    explicit LoggingView(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void layoutSubviews() override { m_log->push_back("view.layoutSubviews"); }

private:
    std::shared_ptr<Log> m_log;
};

// Puts a logging view in place of the default one and does not go through Screen::loadView, so no
// "loadView" entry is written.
class LayoutScreen : public Screen {
public:
    using Screen::Screen;
    void loadView() override { setView(std::make_shared<LoggingView>(log)); }
    void viewWillLayoutSubviews() override { log->push_back("willLayout"); }
    void viewDidLayoutSubviews() override { log->push_back("didLayout"); }
    // Separate from the log given to Screen, which is private there. It must be set before the
    // view loads, as loadView hands it on to the view and the layout callbacks write through it.
    std::shared_ptr<Log> log;
};

// Starts each test with its own clock, window and empty log, and with no shared application
// carried over from the test before.
struct Fixture : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        window = uikit_test::makeKeyWindow();
    }
    // The root is taken off while the clock and the log are still there, so its last callbacks
    // have somewhere to go.
    void TearDown() override { window->setRootViewController(nullptr); }

    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Log> log { std::make_shared<Log>() };
};

using ViewControllerTests = Fixture;

} // namespace

TEST_F(ViewControllerTests, ViewLoadsOnceOnFirstUse)
{
    auto a = screen("A");
    // Asking whether the view is loaded must not load it, or the log below would have started
    // already.
    EXPECT_FALSE(a->isViewLoaded());
    auto v = a->view();
    auto again = a->view();
    EXPECT_EQ(v, again);
    EXPECT_EQ(*log, (Log { "A.loadView", "A.viewDidLoad" }));
    EXPECT_EQ(v->viewControllerResponder().get(), a.get()) << "the view's responder chain passes through its controller";
}

TEST_F(ViewControllerTests, RootAppearsWhenItsWindowIsShownAndDisappearsWhenReplaced)
{
    auto hidden = std::make_shared<UIWindow>();
    auto a = screen("A");
    hidden->setRootViewController(a);
    EXPECT_EQ(*log, (Log { "A.loadView", "A.viewDidLoad" })) << "nothing appears in a hidden window";
    hidden->makeKeyAndVisible();
    // Showing the window may leave work on the main queue, so the queue is emptied before the log
    // is compared.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(*log, (Log { "A.loadView", "A.viewDidLoad", "A.willAppear", "A.didAppear" }));
    EXPECT_EQ(a->view()->superview(), hidden);
    EXPECT_EQ(a->view()->frame(), hidden->bounds());

    log->clear();
    auto b = screen("B");
    hidden->setRootViewController(b);
    // The old root goes through its whole disappearance before the new one even loads its view.
    EXPECT_EQ(*log, (Log { "A.willDisappear", "A.didDisappear", "B.loadView", "B.viewDidLoad", "B.willAppear", "B.didAppear" }));
    EXPECT_EQ(a->view()->superview(), nullptr);
    hidden->setRootViewController(nullptr);
    // The other window took the key status, so the fixture's window takes it back before the test
    // ends.
    window->makeKeyAndVisible();
}

TEST_F(ViewControllerTests, LayoutCallbacksWrapTheViewsOwnLayout)
{
    auto a = std::make_shared<LayoutScreen>("A", log);
    // Has to come before the controller becomes the root, which loads its view: the view takes its
    // log when it is made.
    a->log = log;
    window->setRootViewController(a);
    // Becoming the root may already have laid the view out; what follows counts one marked pass
    // alone.
    log->clear();
    a->view()->setNeedsLayout();
    a->view()->layoutIfNeeded();
    EXPECT_EQ(*log, (Log { "willLayout", "view.layoutSubviews", "didLayout" }));
}

TEST_F(ViewControllerTests, ChildrenMoveAndHearTheirParentsAppearance)
{
    auto parent = screen("P");
    auto child = screen("C");
    // Taking a child in needs three steps from the caller: adding the controller, adding its view,
    // and telling it that the move is done.
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(child->parentViewController(), parent);
    log->clear();
    window->setRootViewController(parent);
    // The calls nest: the parent starts first and ends last, with both of the child's calls in
    // between.
    EXPECT_EQ(*log, (Log { "P.willAppear", "C.willAppear", "C.didAppear", "P.didAppear" }));

    log->clear();
    // Leaving is the mirror of joining: the caller announces it first, and
    // removeFromParentViewController sends the closing didMove itself. The log must hold one of
    // each.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(*log, (Log { "C.willMove(nil)", "C.didMove(nil)" }));
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST_F(ViewControllerTests, FullScreenPresentationCoversThePresenterInThePlatformsOrder)
{
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    b->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    log->clear();
    int completions = 0;
    a->presentViewController(b, true, [&] { ++completions; });
    EXPECT_EQ(a->presentedViewController(), b) << "linked at once";
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_TRUE(b->isBeingPresented());
    EXPECT_TRUE(b->sawCoordinator) << "an animated presentation has a coordinator";
    // This much happens within the call itself: the presenter begins to leave before the new
    // screen begins to appear. Both "did" calls wait for the end of the slide.
    EXPECT_EQ(*log, (Log { "B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear" }));
    clock->advance(0.1);
    EXPECT_EQ(completions, 0) << "still sliding up";
    // The view's own centre is at its final place already; the layer's presentation state shows
    // where it is on the way, still lower down, which is a larger y.
    EXPECT_GT(b->view()->layer()->presentationState().position.y, b->view()->center().y);
    // Well past the end of the slide, so the closing calls and the completion have run.
    clock->advance(1);
    EXPECT_EQ(*log, (Log { "B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear", "B.didAppear", "A.didDisappear" }));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b->isBeingPresented());
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered presenter leaves the window";
    EXPECT_EQ(b->view()->frame(), window->bounds());

    log->clear();
    // Asked of the presented screen itself, which takes itself away.
    b->dismissViewControllerAnimated(true, [&] { ++completions; });
    EXPECT_TRUE(b->isBeingDismissed());
    // The same pattern the other way round: the one going away starts first, and the presenter's
    // didAppear later comes before the final didDisappear.
    EXPECT_EQ(*log, (Log { "B.willDisappear", "A.willAppear" }));
    clock->advance(1);
    EXPECT_EQ(*log, (Log { "B.willDisappear", "A.willAppear", "A.didAppear", "B.didDisappear" }));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);
    // The presenter's view, which left the window when it was covered, has been put back.
    EXPECT_EQ(a->view()->superview(), window);
}

TEST_F(ViewControllerTests, ADismissalAskedWhileThePresentationSlidesInWaitsForItsEnd)
{
    auto a = screen("A");
    window->setRootViewController(a);
    // Both rounds use the same presenter, so the second one also shows that the first left it able
    // to present again.
    for (bool animated : { true, false }) {
        SCOPED_TRACE(animated ? "animated dismissal" : "dismissal without animation");
        auto b = screen("B");
        b->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        a->presentViewController(b, true);
        // Stops in the middle of the slide, the moment at which the dismissal is asked for.
        clock->advance(0.1);
        ASSERT_TRUE(b->isBeingPresented());
        log->clear();
        int completions = 0;
        b->dismissViewControllerAnimated(animated, [&] { ++completions; });
        EXPECT_FALSE(b->isBeingDismissed()) << "not before the presentation ended";
        // One step of time is not enough: the first ends the presentation, the waiting dismissal
        // may then start from the queue, and its own slide needs the clock again. Going through
        // time and queue three times leaves room for that.
        for (int i = 0; i < 3; ++i) {
            clock->advance(1);
            NSRunLoop::runUntilIdle();
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(a->presentedViewController(), nullptr);
        EXPECT_EQ(b->presentingViewController(), nullptr);
        EXPECT_EQ(b->view()->superview(), nullptr);
        // The covered presenter is back on the window, alone, as before.
        EXPECT_EQ(a->view()->superview(), window);
        // A single subview means that neither the dismissed view nor a helper view of the
        // transition was left behind.
        EXPECT_EQ(window->subviews().size(), 1u);
        EXPECT_EQ(a->view()->frame(), window->bounds());
        // The presentation comes to its full end before the dismissal's first call, and the list
        // is the same with and without animation.
        EXPECT_EQ(*log, (Log { "B.didAppear", "A.didDisappear", "B.willDisappear", "A.willAppear", "A.didAppear", "B.didDisappear" }));
    }
}

TEST_F(ViewControllerTests, SheetsLeaveThePresenterShowingAbove)
{
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    log->clear();
    // No presentation style is set here, so this is how the default one behaves.
    a->presentViewController(b, false);
    EXPECT_EQ(*log, (Log { "B.loadView", "B.viewDidLoad", "B.willAppear", "B.didAppear" })) << "A does not disappear";
    EXPECT_EQ(a->view()->superview(), window);
    // The top edge stays below the safe area, which leaves a strip of the presenter in sight,
    // while the bottom edge meets the window's.
    EXPECT_GT(b->view()->frame().minY(), window->safeAreaInsets().top);
    EXPECT_EQ(b->view()->frame().maxY(), window->bounds().maxY());
    // Asked of the presenter this time, which takes away what it presents.
    a->dismissViewControllerAnimated(false);
    EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(ViewControllerTests, PresentationIsRefusedWhenItCannotShow)
{
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B"), c = screen("C");
    a->presentViewController(b, false);
    bool ran = false;
    // A refused presentation does not run its completion, so a caller that waits for it hears
    // nothing. The screen stays unlinked and can be presented elsewhere.
    a->presentViewController(c, false, [&] { ran = true; });
    EXPECT_FALSE(ran) << "one presented controller at a time";
    EXPECT_EQ(c->presentingViewController(), nullptr);

    auto offscreen = screen("O");
    offscreen->presentViewController(c, false, [&] { ran = true; });
    EXPECT_FALSE(ran) << "a controller outside any window presents nothing";
}

TEST_F(ViewControllerTests, DismissingFromTheBottomTakesTheWholeChainAway)
{
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B"), c = screen("C");
    b->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    c->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    a->presentViewController(b, false);
    b->presentViewController(c, false);
    // The chain is now A, B, C, each presented by the one before.
    EXPECT_EQ(b->presentedViewController(), c);
    log->clear();
    int completions = 0;
    // One call at the bottom ends both presentations, with one completion for the whole chain.
    a->dismissViewControllerAnimated(true, [&] { ++completions; });
    clock->advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(c->view()->superview(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(std::count(log->begin(), log->end(), "C.didDisappear"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "A.didAppear"), 1);
    // B's first appearance was before the log was cleared, so a count of 0 means that it was not
    // shown again on the way down.
    EXPECT_EQ(std::count(log->begin(), log->end(), "B.didAppear"), 0) << "the middle one never shows again";
}

namespace {

// Fades the new view in and keeps notes for the test: how often it ran, which controller it was
// given, and whether the transition reported a completed end.
class RecordingAnimator : public UIViewControllerAnimatedTransitioning {
public:
    // Must agree with the length used for the animation below: the coordinator reports this
    // figure, while the fade runs on its own.
    double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.5; }
    void animateTransition(UIViewControllerContextTransitioning& ctx) override
    {
        ++runs;
        to = ctx.viewControllerForKey(UITransitionContextToViewControllerKey);
        auto view = ctx.viewForKey(UITransitionContextToViewKey);
        // The animator has to put the incoming view into the container and give it its final frame
        // itself.
        ctx.containerView()->addSubview(view);
        view->setFrame(ctx.finalFrameForViewController(to.get()));
        view->setAlpha(0);
        // The completion runs after this method has returned, so it takes a pointer by value, and
        // the context has to live until then. Its completeTransition call is what ends the
        // transition.
        auto* c = &ctx;
        UIView::animateWithDuration_animations_completion(0.5, [&] { view->setAlpha(1); },
            [c](bool) { c->completeTransition(!c->transitionWasCancelled()); });
    }
    void animationEnded(bool completed) override { ended = completed; }
    int runs { 0 };
    bool ended { false };
    std::shared_ptr<UIViewController> to;
};

// Hands out one animator that the test can reach, so its notes can be read afterwards. Only the
// presenting side is overridden.
class Transitions : public UIViewControllerTransitioningDelegate {
public:
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&,
        const std::shared_ptr<UIViewController>&) override
    {
        return animator;
    }
    std::shared_ptr<RecordingAnimator> animator { std::make_shared<RecordingAnimator>() };
};

} // namespace

TEST_F(ViewControllerTests, ATransitioningDelegatesAnimatorRunsThePresentation)
{
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    auto transitions = std::make_shared<Transitions>();
    b->setTransitioningDelegate(transitions);
    b->setModalPresentationStyle(UIModalPresentationStyle::Custom);
    a->presentViewController(b, true);
    // The animator starts within the presenting call, before the clock moves.
    ASSERT_EQ(transitions->animator->runs, 1);
    EXPECT_EQ(transitions->animator->to, b);
    auto coordinator = b->transitionCoordinator();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_DOUBLE_EQ(coordinator->transitionDuration(), 0.5);
    // Starts as true, so finding false later proves that the block ran and wrote it.
    bool alongsideDone = false, cancelled = true;
    // There is nothing to animate alongside, so the first block is null and only the closing one
    // is given.
    coordinator->animateAlongsideTransition(nullptr, [&](UIViewControllerTransitionCoordinatorContext& c) {
        alongsideDone = true;
        cancelled = c.isCancelled();
    });
    // At 0.3 the fade of 0.5 is still running; a second 0.3 makes 0.6 and takes it past its end.
    clock->advance(0.3);
    EXPECT_FALSE(alongsideDone);
    clock->advance(0.3);
    EXPECT_TRUE(alongsideDone);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(transitions->animator->ended);
    EXPECT_EQ(b->transitionCoordinator(), nullptr) << "gone once the transition ended";
    EXPECT_EQ(b->appearanceState(), UIViewControllerAppearance::Appeared);
}

TEST_F(ViewControllerTests, TheStatusBarFollowsTheScreenThatRulesIt)
{
    auto app = UIApplication::sharedApplication();
    auto a = screen("A");
    a->style = UIStatusBarStyle::DarkContent;
    auto nav = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(nav);
    // The style is a plain field that nothing watches, so the application has to be told to ask
    // again.
    a->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent) << "the navigation controller asks its top screen";

    auto b = screen("B");
    b->style = UIStatusBarStyle::LightContent;
    b->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    nav->presentViewController(b, false);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "a full-screen presentation takes over";
    b->dismissViewControllerAnimated(false);
    // No update is asked for here: the dismissal alone brings the earlier style back.
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent);
}

TEST_F(ViewControllerTests, ContainersHideTheHomeIndicatorWhenThePageTheyShowAsks)
{
    EXPECT_FALSE(UIViewController().prefersHomeIndicatorAutoHidden()) << "a page keeps the indicator unless it asks";
    auto list = screen("List");
    auto player = screen("Player");
    player->hidesHomeIndicator = true;
    auto nav = UINavigationController::initWithRootViewController(list);
    auto tabs = std::make_shared<UITabBarController>();
    auto other = screen("Other");
    // Two levels of containers: the tab bar asks the selected tab, and the navigation controller
    // in that tab asks its top page.
    tabs->setViewControllers({ nav, other });
    window->setRootViewController(tabs);
    EXPECT_FALSE(tabs->prefersHomeIndicatorAutoHidden());

    nav->pushViewController(player, false);
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "the navigation controller answers for its top page";
    EXPECT_TRUE(tabs->prefersHomeIndicatorAutoHidden()) << "the tabs answer for the selected one";
    tabs->setSelectedIndex(1);
    // The player is still on top of its stack, but that stack is not the selected tab, so its wish
    // does not count.
    EXPECT_FALSE(tabs->prefersHomeIndicatorAutoHidden());
    tabs->setSelectedIndex(0);
    nav->popViewControllerAnimated(false);
    // The list is the top page again, and it does not ask for hiding.
    EXPECT_FALSE(nav->prefersHomeIndicatorAutoHidden());
}

// A page asks to dismiss what it presented while that is still sliding in,
// then leaves its stack at once: the dismissal still happens and its
// completion runs once, so nothing stays presented over the stack that
// later screens would be presented over, or pushed from.
TEST_F(ViewControllerTests, ADismissalAskedByAPageThatLeavesBeforeThePresentationEndsStillHappens)
{
    auto nav = UINavigationController::initWithRootViewController(screen("Home"));
    window->setRootViewController(nav);
    // The two styles run one after the other on the same stack, so each round must leave it free
    // to present.
    for (auto style : { UIModalPresentationStyle::FullScreen, UIModalPresentationStyle::OverFullScreen }) {
        SCOPED_TRACE(int(style));
        auto page = screen("Page");
        nav->pushViewController(page, false);
        auto sheet = screen("Sheet");
        sheet->setModalPresentationStyle(style);
        page->presentViewController(sheet, true);
        clock->advance(0.1);
        ASSERT_TRUE(sheet->isBeingPresented());
        int completions = 0;
        page->dismissViewControllerAnimated(true, [&] { ++completions; });
        // Takes the page off its stack at once, with the slide still on its way and the dismissal
        // still waiting.
        nav->popViewControllerAnimated(false);
        std::weak_ptr<UIViewController> gone = page;
        // Drops the test's own hold on the page. That it is then gone shows that neither the stack
        // nor the waiting dismissal keeps it alive, so the dismissal cannot count on the page that
        // asked for it.
        page.reset();
        ASSERT_TRUE(gone.expired()) << "the page is gone before the presentation ends";
        // Time and queue take turns again: the presentation has to end before the waiting
        // dismissal can start and finish.
        for (int i = 0; i < 3; ++i) {
            clock->advance(1);
            NSRunLoop::runUntilIdle();
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        EXPECT_EQ(sheet->presentingViewController(), nullptr);
        // Asks for the view only if it is loaded, so the check does not make one itself.
        EXPECT_EQ(sheet->viewIfLoaded() ? sheet->viewIfLoaded()->superview() : nullptr, nullptr);
        EXPECT_EQ(nav->view()->superview(), window);
        auto next = screen("Next");
        // Presenting again is the real proof, because a leftover presentation would make the
        // navigation controller refuse this one.
        nav->presentViewController(next, false);
        EXPECT_EQ(nav->presentedViewController(), next) << "the next presentation is taken";
        next->dismissViewControllerAnimated(false);
        // Empties the queue, so that nothing of this round runs into the next.
        NSRunLoop::runUntilIdle();
    }
}
