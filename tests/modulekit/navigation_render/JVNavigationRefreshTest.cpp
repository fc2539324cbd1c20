/*
 * Runs pushes, pops, swipes and presentations and checks that the bar ends up with the look and
 * items of the screen that stays on top. Screens declare their bar through the setJv_ functions,
 * the controller applies this around a transition, and the tests read the result from the bar, the
 * screens' navigation items and the shared log. Time moves only when a test advances the manual
 * clock, so code placed between a push and settle() sees the transition still running.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/render/JVNaviDelegateProxy.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"

using namespace navrender_test;

namespace {

// Counts how often the kit builds a bar group around it.
class CountingView : public UIView {
public:
    CountingView() : UIView(CGRect::make(0, 0, 30, 30)) {}
    // Runs when the view is taken out as well as when it is put in, so the check for a superview
    // counts only the insertions. A rebuild that removes the view and adds it again raises the
    // count by 1.
    void didMoveToSuperview() override
    {
        if (superviewPointer())
            ++moves;
    }
    // Compared with an earlier reading and not with a fixed number, since the first display may
    // insert the view more than once.
    int moves { 0 };
};

// The root screen is red and titled, and the tests push screens of other colours, so the bar's
// colour tells which screen it currently follows.
struct RefreshTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        root = std::make_shared<Screen>("R", log);
        root->setTitle("Home");
        // Declared through the naviBar function, whereas kitScreen uses the topBar one. The tests
        // expect both to arrive in the bar's naviBackgroundColor().
        setJv_naviBarBackgroundColor(*root, UIColor::redColor());
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
        // Showing the root may already have written entries. Dropping them lets a test compare the
        // complete log with ==, which also catches calls it did not expect.
        log->clear();
    }
    // The screens made here write to the fixture's log, so calls to different screens appear in
    // the order in which they happened.
    std::shared_ptr<Screen> kitScreen(const std::string& name, std::uint32_t color)
    {
        auto s = std::make_shared<Screen>(name, log);
        setJv_topBarBackgroundColor(*s, UIColor::colorWithHex(color));
        return s;
    }
    UIColorPtr barColor() const { return nav->jvNavigationBar()->naviBackgroundColor(); }

    std::shared_ptr<Screen> root;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(RefreshTest, TheRootShowsItsLookWhenTheControllerAppears)
{
    EXPECT_TRUE(UIColorEqual(barColor(), UIColor::redColor()));
    // The title comes from setTitle alone, as SetUp declares no centre item.
    EXPECT_EQ(centerTitle(*root), "Home");
    auto left = root->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 1u) << "the root has no back item: one empty placeholder";
    auto placeholder = std::dynamic_pointer_cast<JVUIBarButtonItem>(left.front());
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_DOUBLE_EQ(nav->jvNavigationBar()->alpha(), 1);
    EXPECT_DOUBLE_EQ(nav->jvNavigationBar()->naviSeparatorAlpha(), 1);
    EXPECT_EQ(nav->jvNavigationBar()->frame().minY(), 44) << "below the notch's status bar";
}

TEST_F(RefreshTest, PushAndPopChangeTheBarAlongTheTransition)
{
    auto detail = kitScreen("P", 0x0000FF);
    setJv_topBarRightItem(*detail, titled("Edit"));
    nav->pushViewController(detail, true);
    // The clock has not moved since the push, so the animation has begun but cannot have ended.
    // After settle() the same flag has to be false.
    EXPECT_TRUE(jv_inPushAnimation(*nav));
    EXPECT_TRUE(root->navigationItem()->hidesBackButton()) << "the platform's back button gives way to the kit's";
    settle();
    EXPECT_FALSE(jv_inPushAnimation(*nav));
    EXPECT_TRUE(UIColorEqual(barColor(), UIColor::blueColor()));
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "Edit" }));
    EXPECT_EQ(leftTitles(*detail), (std::vector<std::string> { "<image>" })) << "the default back item";
    // The screen being left is told first, then the new one gets its three calls in this order.
    // Since the whole log is compared, a prepare or finish sent to R would fail here too.
    EXPECT_EQ(*log, (Log { "R.willPush P", "P.prepare(animated)", "P.transitioning(animated)", "P.finish(animated)" }));

    log->clear();
    nav->popViewControllerAnimated(true);
    // Fails only when refreshes are enabled and no animation is flagged, the one combination in
    // which nothing holds a refresh back during the pop.
    EXPECT_FALSE(jv_refreshEnable(*nav) && !jv_inPushAnimation(*nav)) << "refreshes wait or are off while popping";
    settle();
    EXPECT_TRUE(UIColorEqual(barColor(), UIColor::redColor()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The returning screen gets the three calls. The one that leaves logs nothing, and a pop has
    // no willPush entry.
    EXPECT_EQ(*log, (Log { "R.prepare(animated)", "R.transitioning(animated)", "R.finish(animated)" }));
}

TEST_F(RefreshTest, ItemRefreshesAskedDuringAnAnimationRunOnceAtItsEnd)
{
    auto detail = kitScreen("P", 0x00FF00);
    auto counter = std::make_shared<CountingView>();
    setJv_topBarRightItem(*detail, JVNavigationBarItem::itemWithCustomView(counter));
    nav->pushViewController(detail, true);
    // Far enough into the push for the item group to have been built, which the assertion on the
    // count confirms, but not far enough for the push to end.
    clock->advance(0.1);
    int before = counter->moves;
    ASSERT_GE(before, 1);
    // Three requests tell merging from replaying: merged they add 1 to the count at the end,
    // replayed one by one they would add 3.
    for (int i = 0; i < 3; ++i)
        jv_refreshRightItem(*nav);
    EXPECT_EQ(counter->moves, before) << "deferred while the push animates";
    settle();
    EXPECT_EQ(counter->moves, before + 1);
    // Nothing is left to replay.
    jv_runPushFinishRefresh(*nav);
    EXPECT_EQ(counter->moves, before + 1);
}

TEST_F(RefreshTest, ACancelledBackSwipeKeepsTheBarOfTheScreenThatStays)
{
    auto detail = kitScreen("P", 0x0000FF);
    setJv_topBarRightItem(*detail, titled("Edit"));
    nav->pushViewController(detail, false);
    settle();
    log->clear();

    auto touch = UITestDriver::touchDown({ 4, 400 });
    ASSERT_TRUE(touch);
    // The finger goes from x 4 to x 100 in 0.9 seconds, a slow move over about a quarter of a 375
    // point screen, so letting go there cancels the pop.
    for (double x : { 20.0, 60.0, 100.0 }) {
        clock->advance(0.3);
        UITestDriver::touchMove(*touch, { x, 402 });
    }
    // While the finger is down the stack already names the lower screen as its top, so the outcome
    // can be read only after the release and settle().
    EXPECT_EQ(nav->topViewController(), root) << "interactively popping";
    EXPECT_TRUE(jv_inPushAnimation(*nav));
    UITestDriver::touchUp(*touch);
    settle();
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_FALSE(jv_inPushAnimation(*nav));
    EXPECT_TRUE(UIColorEqual(barColor(), UIColor::blueColor()));
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "Edit" }));
    // The root had been preparing to return, so it is the one that hears of the cancellation.
    EXPECT_EQ(log->back(), "R.finish(cancelled)");
}

TEST_F(RefreshTest, ACancelledSwipeBackToAPlainScreenRestoresTheKitBarFully)
{
    auto plain = std::make_shared<PlainScreen>();
    auto plainNav = JVNavigationController::initWithRootViewController(plain);
    // Takes the place of the fixture's controller in the window. The nav member stays alive, but
    // this test reads the bar of plainNav.
    window->setRootViewController(plainNav);
    settle();
    auto detail = kitScreen("P", 0x0000FF);
    // Half alpha, a shift of -10 and no separator all differ from the look of an ordinary bar,
    // where alpha and separator alpha are 1. A cancel that merely reset the bar would therefore
    // fail below.
    setJv_topBarAlpha(*detail, 0.5);
    setJv_topBarTransform(*detail, CGAffineTransform::makeTranslation(0, -10));
    setJv_topBarSeparatorAlpha(*detail, 0);
    plainNav->pushViewController(detail, false);
    settle();
    auto bar = plainNav->jvNavigationBar();
    ASSERT_DOUBLE_EQ(bar->alpha(), 0.5);

    auto touch = UITestDriver::touchDown({ 4, 400 });
    ASSERT_TRUE(touch);
    clock->advance(0.3);
    UITestDriver::touchMove(*touch, { 40, 402 });
    // Declared while the pop runs: nothing refreshes until it is settled.
    setJv_topBarRightItem(*detail, titled("Later"));
    EXPECT_TRUE(rightTitles(*detail).empty());
    UITestDriver::touchUp(*touch);
    settle();
    EXPECT_EQ(plainNav->topViewController(), detail);
    // The item was declared once, during the swipe, and is not declared again: the end of the
    // transition has to pick it up.
    EXPECT_EQ(rightTitles(*detail), (std::vector<std::string> { "Later" }));
    EXPECT_DOUBLE_EQ(bar->alpha(), 0.5);
    EXPECT_EQ(bar->transform(), CGAffineTransform::makeTranslation(0, -10));
    EXPECT_TRUE(UIColorEqual(bar->naviBackgroundColor(), UIColor::blueColor()));
    EXPECT_DOUBLE_EQ(bar->naviSeparatorAlpha(), 0);
}

TEST_F(RefreshTest, APresentedNavigationControllerGetsACancelItemThatDismissesIt)
{
    // Both objects act while they are in scope, so they stay for the whole test. The text Cancel
    // is read, and later tapped, in this language.
    testsupport::ScopedAppResources resources;
    testsupport::ScopedLanguage english("en-US");
    auto sheetRoot = kitScreen("M", 0xFFFFFF);
    auto sheet = JVNavigationController::initWithRootViewController(sheetRoot);
    root->presentViewController(sheet, true);
    settle();
    ASSERT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(leftTitles(*sheetRoot), (std::vector<std::string> { "Cancel" }));

    // Pushed without animation while the sheet itself presents: at once.
    auto alert = std::make_shared<PlainScreen>();
    sheet->presentViewController(alert, false);
    auto next = kitScreen("N", 0x00FF00);
    setJv_topBarRightItem(*next, titled("Done"));
    sheet->pushViewController(next, false);
    // No settle() stands between the push and this check: the item has to be in place as soon as
    // the push returns.
    EXPECT_EQ(rightTitles(*next), (std::vector<std::string> { "Done" }));
    // Closes what the sheet presents and not the sheet, which has to stay up for the tap on
    // Cancel. The pop then brings back M, whose left item that is.
    sheet->dismissViewControllerAnimated(false);
    sheet->popViewControllerAnimated(false);
    settle();

    log->clear();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // With vetoBack false, Screen logs the tap and then hands it to the protocol's own action,
    // which is how one tap both leaves this entry and closes the sheet.
    EXPECT_EQ(*log, (Log { "M.back" }));
}

TEST_F(RefreshTest, AHiddenBarShownAsTransparentKeepsItsAlphaAgainstOthers)
{
    auto detail = kitScreen("P", 0x0000FF);
    setJv_topBarHidden(*detail, true);
    nav->pushViewController(detail, false);
    settle();
    auto bar = nav->jvNavigationBar();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The screen asked for a hidden bar, yet both hidden flags are false: the wish is carried out
    // through an alpha close to 0 while the bar stays in place.
    EXPECT_NEAR(bar->alpha(), 0.001, 1e-6);
    EXPECT_FALSE(jv_naviBarShouldSetAlpha(*nav, 1));
    // There are two ways to raise the alpha, and both have to be stopped. The line above asks for
    // the guard's decision without changing anything.
    bar->setAlpha(1);
    bar->setNaviAlpha(1);
    EXPECT_NEAR(bar->alpha(), 0.001, 1e-6) << "the guard drops what undoes the screen's choice";

    // Without alpha-instead-of-hidden the bar really goes.
    auto gone = kitScreen("G", 0x0000FF);
    setJv_topBarHidden(*gone, true);
    setJv_topBarUseAlphaInsteadHidden(*gone, false);
    nav->pushViewController(gone, false);
    settle();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(bar->isHidden());
    // A screen showing its bar brings it back.
    nav->popToRootViewControllerAnimated(false);
    settle();
    // Two leftovers have to go at once: the hidden state from G and the 0.001 alpha from P. The
    // root declares neither, so its bar is shown at alpha 1.
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
}

TEST_F(RefreshTest, ThePopGestureFollowsTheScreensTypeAndVeto)
{
    // Type 1 pops from the left edge, type 2 also from x 150, and type 0 not at all. In veto, an
    // empty value means the screen gives no answer, false stops the gesture and true, despite the
    // field's name, lets it begin.
    struct Case {
        unsigned type;
        std::optional<bool> veto;
        CGPoint start;
        bool pops;
    };
    const Case cases[] = {
        { 1, std::nullopt, { 4, 400 }, true },
        { 1, std::nullopt, { 150, 400 }, false },
        { 2, std::nullopt, { 150, 400 }, true },
        { 0, std::nullopt, { 4, 400 }, false },
        { 1, false, { 4, 400 }, false },
        { 2, false, { 150, 400 }, false },
        { 2, true, { 150, 400 }, true },
    };
    for (const auto& c : cases) {
        auto detail = kitScreen("P", 0x0000FF);
        setJv_topBarPopGestureType(*detail, c.type);
        detail->popGestureAnswer = c.veto;
        nav->pushViewController(detail, false);
        settle();
        // Reads 1 for type 1 and 0 for types 0 and 2 alike, so this value cannot tell a full
        // screen gesture from none.
        EXPECT_EQ(nav->currentPopGestureType(), c.type == 1 ? 1u : 0u);
        // Every drag covers 250 points, for example from x 4 to x 254, which is two thirds of a
        // 375 point screen. A pop that begins therefore also completes.
        ASSERT_TRUE(UITestDriver::drag(c.start, { c.start.x + 250, 400 }, 10, 1.0));
        settle();
        bool popped = nav->topViewController() == root;
        EXPECT_EQ(popped, c.pops) << "type " << c.type << " from x " << c.start.x;
        // A case that did not pop leaves its screen on the stack. It is removed here, because the
        // next round has to start from the root alone.
        if (!popped) {
            nav->popViewControllerAnimated(false);
            settle();
        }
    }
    // The root has neither.
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_FALSE(nav->fullScreenPopGestureRecognizer()->isEnabled());
}
