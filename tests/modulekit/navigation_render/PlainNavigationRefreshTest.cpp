/*
 * Checks how the kit's per-screen bar settings reach the bar of a plain UINavigationController,
 * how a delegate set on such a controller is wrapped in a proxy, and when refreshing is on or off.
 * The fixture puts one red root screen in a window; the tests then push, pop or swipe, let
 * everything settle, and read the bar, the delegate or the log. Screens and the app's delegate
 * write into one shared log, so its order shows who was told first. One test swaps in the kit's
 * own controller, and the last one needs no window, only a bundle with an Info.plist.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/render/JVNaviDelegateProxy.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace navrender_test;

namespace {

// Plays the app's own delegate. Its entries carry the prefix "app." so they can be told from those
// the screens write into the same log.
class AppDelegate : public UINavigationControllerDelegate {
public:
    explicit AppDelegate(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void navigationController_willShowViewController_animated(UINavigationController&, const std::shared_ptr<UIViewController>& c,
        bool) override
    {
        // The cast gives null for a controller that is not a Screen; the entry then reads "?"
        // instead of following a null pointer.
        auto* s = dynamic_cast<Screen*>(c.get());
        m_log->push_back("app.willShow " + (s ? s->name() : std::string("?")));
    }
    void navigationController_didShowViewController_animated(UINavigationController&, const std::shared_ptr<UIViewController>& c,
        bool) override
    {
        auto* s = dynamic_cast<Screen*>(c.get());
        m_log->push_back("app.didShow " + (s ? s->name() : std::string("?")));
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationController_animationControllerForOperation_fromViewController_toViewController(
        UINavigationController&, UINavigationControllerOperation, const std::shared_ptr<UIViewController>&,
        const std::shared_ptr<UIViewController>&) override
    {
        // Null until a test puts an animator in, which means the app asks for no transition of its
        // own.
        return animator;
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;

private:
    std::shared_ptr<Log> m_log;
};

// Fades the new screen in over 0.2 s.
class FadeAnimator : public UIViewControllerAnimatedTransitioning {
public:
    // Has to agree with the 0.2 s animated below, since the system times what goes along with the
    // transition by this value.
    double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.2; }
    void animateTransition(UIViewControllerContextTransitioning& ctx) override
    {
        auto to = ctx.viewForKey(UITransitionContextToViewKey);
        ctx.containerView()->addSubview(to);
        auto* c = &ctx;
        // The first block may hold the local view by reference because UIKit runs it before the
        // call returns. The completion runs later, when the locals are gone, so it copies the
        // plain pointer. It has to report the end, also after a cancel, or the navigation
        // controller would go on treating the transition as running.
        UIView::animateWithDuration_animations_completion(0.2, [&] { to->setAlpha(1); },
            [c](bool) { c->completeTransition(!c->transitionWasCancelled()); });
    }
};

struct PlainNavigationTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        root = std::make_shared<Screen>("R", log);
        // Set before the controller exists, so the first time the root shows the bar is already
        // red.
        setJv_naviBarBackgroundColor(*root, UIColor::redColor());
        nav = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
        // Drops what the root logged while it first appeared; tests that compare the whole log
        // count on starting from empty.
        log->clear();
    }
    std::shared_ptr<Screen> root;
    std::shared_ptr<UINavigationController> nav;
};

} // namespace

TEST_F(PlainNavigationTest, ThePlatformBarShowsTheResolvedBackgroundSeparatorAndItems)
{
    auto bar = nav->navigationBar();
    auto background = bar->backgroundImageForBarMetrics(UIBarMetrics::Default);
    ASSERT_TRUE(background);
    // The pixel reads alpha, red, green, blue from the top byte down, so FF FF 00 00 is opaque
    // red.
    EXPECT_EQ(background->pixelAt(0, 0), 0xFFFF0000u);

    auto detail = std::make_shared<Screen>("P", log);
    setJv_topBarSeparatorColor(*detail, UIColor::clearColor());
    setJv_topBarBackgroundAlpha(*detail, 0.5);
    setJv_topBarRightItem(*detail, titled("Edit"));
    nav->pushViewController(detail, true);
    settle();
    auto shadow = bar->shadowImage();
    // The image has to exist even though it is empty: in UIKit a null shadow image brings the
    // default line back.
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->size(), (CGSize { 0, 0 })) << "a clear separator removes the line";
    auto faded = bar->backgroundImageForBarMetrics(UIBarMetrics::Default);
    ASSERT_TRUE(faded);
    // The shift leaves the alpha byte. Half of 255 is 127.5, so rounding either way stays within 2
    // of 128.
    EXPECT_NEAR(int(faded->pixelAt(0, 0) >> 24), 128, 2) << "the inherited red at half alpha";
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "Edit" }));

    // Items a screen puts on its navigation item itself stay when the kit has none.
    auto own = std::make_shared<UIBarButtonItem>("Mine", UIBarButtonItemStyle::Plain, nullptr);
    detail->navigationItem()->setRightBarButtonItems({ own });
    setJv_topBarRightItems(*detail, {});
    EXPECT_EQ(detail->navigationItem()->rightBarButtonItems(), (UINavigationItem::Items { own }));
    // Kit items replace only kit items.
    setJv_topBarRightItem(*detail, titled("Kit"));
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "Kit" }));
    // Null empties the kit's list. The screen's own item gave way when "Kit" came in and is not
    // put back, so nothing is left.
    setJv_topBarRightItem(*detail, nullptr);
    EXPECT_TRUE(detail->navigationItem()->rightBarButtonItems().empty());
}

TEST_F(PlainNavigationTest, TheAppsDelegateIsWrappedAndKeepsItsAnswers)
{
    auto app = std::make_shared<AppDelegate>(log);
    nav->setDelegate(app);
    auto delegate = nav->delegate();
    ASSERT_TRUE(jv_isJVNaviProxy(delegate));
    EXPECT_FALSE(jv_isJVNaviProxy(app));
    auto proxy = std::dynamic_pointer_cast<JVNaviDelegateProxy>(delegate);
    EXPECT_EQ(proxy->targetDelegate(), app);

    auto detail = std::make_shared<Screen>("P", log);
    setJv_topBarBackgroundColor(*detail, UIColor::blueColor());
    nav->pushViewController(detail, true);
    settle();
    // The app hears will-show before the screen prepares, and did-show only after the screen has
    // finished.
    EXPECT_EQ(*log, (Log { "R.willPush P", "app.willShow P", "P.prepare(animated)", "P.transitioning(animated)",
                         "P.finish(animated)", "app.didShow P" }));
    // Unanswered questions stay unanswered; answered ones come through.
    EXPECT_EQ(delegate->navigationController_animationControllerForOperation_fromViewController_toViewController(
                  *nav, UINavigationControllerOperation::Pop, detail, root),
        nullptr);
    // AppDelegate does not override this question, so the proxy has to pass on "no answer" rather
    // than make up a mask.
    EXPECT_EQ(delegate->navigationControllerSupportedInterfaceOrientations(*nav), std::nullopt);
    app->animator = std::make_shared<FadeAnimator>();
    EXPECT_EQ(delegate->navigationController_animationControllerForOperation_fromViewController_toViewController(
                  *nav, UINavigationControllerOperation::Pop, detail, root),
        app->animator);

    // Released while set: the navigation controller stands for itself.
    app.reset();
    // Resetting the test's pointer is enough to end the delegate, which holds only while neither
    // the controller nor the proxy keeps it alive.
    auto after = std::dynamic_pointer_cast<JVNaviDelegateProxy>(nav->delegate());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->navigationTarget(), nav);
    EXPECT_EQ(nav->platformDelegate(), after);

    // Setting none does the same, and will-show still refreshes the bar.
    nav->setDelegate(std::weak_ptr<UINavigationControllerDelegate>());
    auto none = std::dynamic_pointer_cast<JVNaviDelegateProxy>(nav->delegate());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->navigationTarget(), nav);
    nav->popViewControllerAnimated(false);
    settle();
    // The popped screen was blue, so red here proves the bar was refreshed for the root with no
    // app delegate in place.
    EXPECT_EQ(nav->navigationBar()->backgroundImageForBarMetrics(UIBarMetrics::Default)->pixelAt(0, 0), 0xFFFF0000u);
}

TEST_F(PlainNavigationTest, AKitControllersDelegateIsTheAppsAndACustomAnimatorSwitchesRefreshingOn)
{
    auto kitRoot = std::make_shared<Screen>("K", log);
    setJv_topBarBackgroundColor(*kitRoot, UIColor::greenColor());
    auto kit = JVNavigationController::initWithRootViewController(kitRoot);
    window->setRootViewController(kit);
    settle();
    auto app = std::make_shared<AppDelegate>(log);
    kit->setDelegate(app);
    EXPECT_EQ(kit->externalDelegte(), app);
    // Calls pass from the platform to the proxy, on to the kit controller, and from there to the
    // app's delegate.
    auto platform = std::dynamic_pointer_cast<JVNaviDelegateProxy>(kit->platformDelegate());
    ASSERT_TRUE(platform) << "the controller stays the platform's delegate, through the proxy";
    EXPECT_EQ(platform->targetDelegate().get(), static_cast<UINavigationControllerDelegate*>(kit.get()));

    log->clear();
    app->animator = std::make_shared<FadeAnimator>();
    auto detail = std::make_shared<Screen>("P", log);
    setJv_topBarBackgroundColor(*detail, UIColor::blueColor());
    kit->pushViewController(detail, true);
    // Asked before settling, so the switch must happen during the push itself and not when the
    // transition ends.
    EXPECT_TRUE(jv_refreshEnable(*kit)) << "a custom animator switches refreshing on at once";
    settle();
    EXPECT_TRUE(UIColorEqual(kit->jvNavigationBar()->naviBackgroundColor(), UIColor::blueColor()));
    EXPECT_EQ(log->front(), "K.willPush P");
    EXPECT_NE(std::find(log->begin(), log->end(), "app.willShow P"), log->end());
    EXPECT_EQ(log->back(), "app.didShow P");
}

TEST_F(PlainNavigationTest, APlainSwipeCanBeVetoedByTheScreen)
{
    auto detail = std::make_shared<Screen>("P", log);
    setJv_topBarPopGestureType(*detail, 1);
    detail->popGestureAnswer = false;
    nav->pushViewController(detail, false);
    settle();
    ASSERT_TRUE(UITestDriver::drag({ 4, 400 }, { 300, 400 }, 10, 1.0));
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    // No answer counts as consent: the drag that was refused a moment ago now pops the screen.
    detail->popGestureAnswer = std::nullopt;
    ASSERT_TRUE(UITestDriver::drag({ 4, 400 }, { 300, 400 }, 10, 1.0));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(PlainNavigationTest, RefreshesRunWithOneScreenOrAKitScreenOnTop)
{
    setJv_refreshEnable(*nav, false);
    // The flag was just set to false, yet the answer is true: with one screen on the stack the
    // flag is not what decides.
    EXPECT_TRUE(jv_refreshEnable(*nav)) << "a single screen always refreshes";
    nav->pushViewController(std::make_shared<PlainScreen>(), false);
    settle();
    EXPECT_FALSE(jv_refreshEnable(*nav)) << "a top screen outside the kit never does";
    nav->popViewControllerAnimated(false);
    settle();
    auto kit = std::make_shared<Screen>("K", log);
    setJv_topBarAlpha(*kit, 0.8);
    nav->pushViewController(kit, false);
    settle();
    EXPECT_TRUE(jv_refreshEnable(*nav)) << "switched on as the kit screen showed";
    EXPECT_NEAR(nav->navigationBar()->alpha(), 0.8, 1e-6);
    // Two screens are on the stack now, so the flag counts again. The 0.3 set next is not applied,
    // and the bar keeps 0.8.
    setJv_refreshEnable(*nav, false);
    setJv_topBarAlpha(*kit, 0.3);
    EXPECT_NEAR(nav->navigationBar()->alpha(), 0.8, 1e-6) << "nothing refreshes while switched off";
}

TEST(NavigationPresentationStyle, AnEmptyControllerTakesTheInfoPlistsStyle)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>JV_ModalPresentationStyle</key><integer>5</integer></dict></plist>)");
    NSBundle::setMainBundle(NSBundle::bundleWithPath(dir.path().string()));
    // There is no fixture here, so the hooks go in by hand before the first controller is made.
    jv_installNavigationRenderHooks();
    auto empty = std::make_shared<UINavigationController>();
    // The plist's integer is taken as the raw value of the style, and 5 is OverFullScreen.
    EXPECT_EQ(empty->modalPresentationStyle(), UIModalPresentationStyle::OverFullScreen);
    auto top = std::make_shared<PlainScreen>();
    top->setModalPresentationStyle(UIModalPresentationStyle::FormSheet);
    empty->pushViewController(top, false);
    EXPECT_EQ(empty->modalPresentationStyle(), UIModalPresentationStyle::FormSheet) << "the top screen's style";
    // Takes the temporary bundle away first; with no key to read, an empty controller falls back
    // to FullScreen.
    NSBundle::setMainBundle(nullptr);
    auto unset = std::make_shared<UINavigationController>();
    EXPECT_EQ(unset->modalPresentationStyle(), UIModalPresentationStyle::FullScreen);
}
