// A page that turns the screen on its side (a camera page in full screen)
// and leaves by any road: the screen that ends up on top decides how the
// screen stands, the screens under it are laid out that way, and the next
// push still goes through, also when it is asked for while the pop, the
// turn or a presentation of the leaving page is still under way.

#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewControllerJVHelpers.h"

using namespace navrender_test;

namespace {

// Turns itself as the camera pages do: orders the device round, then
// announces the interface's turn; it wants the window the way it stands.
class FullScreenPage : public Screen, public JVWindowRotationPreferring {
public:
    using Screen::Screen;
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskAllButUpsideDown; }
    UIInterfaceOrientation jv_preferredOrientationForWindowRotation() const override
    {
        return turned ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait;
    }
    void turn(bool onItsSide)
    {
        turned = onItsSide;
        auto device = UIDevice::currentDevice();
        device->setOrientation(0);
        device->setOrientation(long(onItsSide ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait));
        NSNotificationCenter::defaultCenter().post(UIApplicationDidChangeStatusBarOrientationNotification);
    }
    bool turned { false };
};

// Landscape only and turns the device back itself before it leaves,
// without a word (the motion-area page).
class LandscapeOnlyPage : public Screen {
public:
    using Screen::Screen;
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskLandscapeRight; }
    void uprightBeforeLeaving() { UIDevice::currentDevice()->setOrientation(long(UIInterfaceOrientation::Portrait)); }
};

const CGRect kUpright = CGRect::make(0, 0, 375, 812);
const CGRect kOnItsSide = CGRect::make(0, 0, 812, 375);

struct TurnedPageTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        UIDevice::currentDevice()->reset();
        UIScreen::mainScreen()->setBounds(kUpright);
        window->setFrame(kUpright);
        turner = UIScreenTurner::install();
        root = std::make_shared<Screen>("Home", log);
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        turner.reset();
        WindowFixture::TearDown();
        UIDevice::currentDevice()->reset();
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<FullScreenPage> openTurnedPage()
    {
        auto page = std::make_shared<FullScreenPage>("Live", log);
        nav->pushViewController(page, true);
        settle();
        page->turn(true);
        settle();
        return page;
    }
    void expectUprightHome()
    {
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_EQ(UIDevice::currentDevice()->interfaceOrientation(), UIInterfaceOrientation::Portrait);
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), kUpright) << "the screen stands upright again";
        EXPECT_EQ(window->frame(), kUpright);
        EXPECT_EQ(root->view()->frame().size.width, kUpright.width()) << "the home is laid out upright";
    }
    void expectNextPushGoesThrough()
    {
        auto next = std::make_shared<Screen>("Next", log);
        nav->pushViewController(next, true);
        settle();
        EXPECT_EQ(nav->topViewController(), next) << "the next page opens";
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), kUpright);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }

    std::shared_ptr<UIScreenTurner> turner;
    std::shared_ptr<Screen> root;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(TurnedPageTest, APageLeavingOnItsSideLeavesTheScreenUprightByEveryRoad)
{
    struct Case {
        const char* name;
        bool uprightFirst;   // the page's own "leave full screen" before it goes
        double gap;          // seconds between the two
        std::function<void(TurnedPageTest&, FullScreenPage&)> leave;
    };
    auto backArrow = [](TurnedPageTest& t, FullScreenPage&) { t.nav->popViewControllerAnimated(true); };
    const Case cases[] = {
        { "the back arrow while still on its side", false, 0, backArrow },
        { "the back arrow 0.3 s after leaving full screen", true, 0.3, backArrow },
        { "the back arrow at once after leaving full screen", true, 0, backArrow },
        { "a pop without animation", false, 0, [](TurnedPageTest& t, FullScreenPage&) { t.nav->popViewControllerAnimated(false); } },
        { "back to the first page", false, 0, [](TurnedPageTest& t, FullScreenPage&) { t.nav->popToRootViewControllerAnimated(true); } },
        { "the page's own way back", false, 0, [](TurnedPageTest&, FullScreenPage& page) { jv_goBackToPreviousPage(page, true); } },
        { "a swipe from the screen's left edge", false, 0,
            [](TurnedPageTest&, FullScreenPage&) { ASSERT_TRUE(UITestDriver::drag({ 4, 200 }, { 700, 200 }, 10, 0.3)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openTurnedPage();
        ASSERT_EQ(UIScreen::mainScreen()->bounds(), kOnItsSide) << "full screen turns the screen";
        if (c.uprightFirst) {
            page->turn(false);
            clock->advance(c.gap);
        }
        c.leave(*this, *page);
        settle();
        expectUprightHome();
        expectNextPushGoesThrough();
    }
}

TEST_F(TurnedPageTest, APushAskedForWhileTheLeavingPageIsStillGoingOpens)
{
    struct Case {
        const char* name;
        bool animated;
        double pushAfter;   // seconds after the pop began
        bool turnsMeanwhile; // the leaving page turns the screen round again first
    };
    const Case cases[] = {
        { "at once after an animated pop", true, 0, false },
        { "halfway through the pop's slide", true, 0.1, false },
        { "at once after a pop without animation", false, 0, false },
        { "after the leaving page turned the screen during the slide", true, 0.1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openTurnedPage();
        nav->popViewControllerAnimated(c.animated);
        clock->advance(c.pushAfter);
        if (c.turnsMeanwhile) {
            page->turn(true);
            clock->advance(0.05);
            page->turn(false);
        }
        auto next = std::make_shared<Screen>("Next", log);
        nav->pushViewController(next, true);
        settle();
        EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<UIViewController>> { root, next }));
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), kUpright);
        EXPECT_FALSE(nav->transitionCoordinator()) << "no transition is left running";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A back swipe decides the turn only once it has popped: taken across
// the screen it stands the screen the way the page under it wants; let
// go early it leaves the page on top as it was, the screen unturned all
// along (no turn under the finger, none back).
TEST_F(TurnedPageTest, ABackSwipeTurnsTheScreenOnlyWhenItPops)
{
    struct Case {
        const char* name;
        bool uprightPageOnTop;   // an upright page over the full-screen one
        double across, seconds;
        bool pops;
    };
    const Case cases[] = {
        { "off a full-screen page, across the screen", false, 0.9, 0.3, true },
        { "off a full-screen page, let go a quarter in", false, 0.25, 1.0, false },
        { "onto a full-screen page, across the screen", true, 0.9, 0.3, true },
        { "onto a full-screen page, let go a quarter in", true, 0.25, 1.0, false },
    };
    int turns = 0;
    auto listener = std::make_shared<int>();
    auto token = NSNotificationCenter::defaultCenter().addObserver(
        listener, UIApplicationDidChangeStatusBarOrientationNotification, [&turns](const NSNotification&) { ++turns; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openTurnedPage();
        std::shared_ptr<UIViewController> top = page, under = root;
        if (c.uprightPageOnTop) {
            top = std::make_shared<Screen>("Album", log);
            under = page;
            nav->pushViewController(top, true);
            settle();
        }
        const CGRect before = UIScreen::mainScreen()->bounds();
        ASSERT_EQ(before, c.uprightPageOnTop ? kUpright : kOnItsSide);
        turns = 0;
        CGRect bounds = UIScreen::mainScreen()->bounds();
        double y = bounds.height() / 2;
        ASSERT_TRUE(UITestDriver::drag({ 4, y }, { 4 + bounds.width() * c.across, y }, 10, c.seconds));
        settle();
        if (c.pops) {
            EXPECT_EQ(nav->topViewController(), under);
            const CGRect wanted = under == page ? kOnItsSide : kUpright;
            EXPECT_EQ(UIScreen::mainScreen()->bounds(), wanted) << "the screen stands as the page now on top wants";
            EXPECT_EQ(under->view()->frame().size.width, wanted.width());
            EXPECT_EQ(turns, 1) << "one turn, once popped";
        } else {
            EXPECT_EQ(nav->topViewController(), top) << "the swipe was let go";
            EXPECT_EQ(UIScreen::mainScreen()->bounds(), before) << "the screen stands as it stood";
            EXPECT_EQ(top->view()->frame().size.width, before.width());
            EXPECT_TRUE(page->turned) << "the page is still full screen";
            EXPECT_EQ(turns, 0) << "nothing turned under the finger";
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
        expectUprightHome();
    }
    NSNotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TurnedPageTest, BackOntoAPageStillOnItsSideTurnsTheScreenForItAgain)
{
    auto page = openTurnedPage();
    auto album = std::make_shared<Screen>("Album", log);
    nav->pushViewController(album, true);
    settle();
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), kUpright) << "an upright page over it stands the screen up";
    EXPECT_EQ(album->view()->frame().size.width, kUpright.width());
    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(UIDevice::currentDevice()->interfaceOrientation(), UIInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), kOnItsSide) << "the page that is still full screen decides";
    EXPECT_EQ(page->view()->frame().size.width, kOnItsSide.width());
}

TEST_F(TurnedPageTest, ALandscapeOnlyPageThatSetTheDeviceUprightItselfLeavesTheScreenUpright)
{
    for (bool animated : { false, true }) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        auto area = std::make_shared<LandscapeOnlyPage>("Area", log);
        nav->pushViewController(area, false);
        settle();
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), kOnItsSide) << "the page comes on its side";
        EXPECT_EQ(area->view()->frame().size.width, kOnItsSide.width());
        area->uprightBeforeLeaving();
        nav->popViewControllerAnimated(animated);
        settle();
        expectUprightHome();
        expectNextPushGoesThrough();
    }
}

// The openers push on the navigation of the top screen: a page that leaves
// while what it presented is still sliding in, its dismissal asked for,
// must not leave that screen over the stack.
TEST_F(TurnedPageTest, APageLeavingWhileItsSheetStillSlidesInLeavesTheTopScreenOnTheStack)
{
    struct Case {
        const char* name;
        bool fullScreen;
        bool animated;      // the pop
        double popAfter;    // seconds between the dismissal and the pop
    };
    const Case cases[] = {
        { "the back arrow at once", false, true, 0 },
        { "a pop without animation at once", false, false, 0 },
        { "a pop without animation 0.1 s later", false, false, 0.1 },
        { "a pop without animation from full screen", true, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FullScreenPage> page;
        if (c.fullScreen) {
            page = openTurnedPage();
        } else {
            page = std::make_shared<FullScreenPage>("Live", log);
            nav->pushViewController(page, true);
            settle();
        }
        auto sheet = std::make_shared<PlainScreen>();
        sheet->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
        page->presentViewController(sheet, true);
        clock->advance(0.05);
        page->dismissViewControllerAnimated(true);
        clock->advance(c.popAfter);
        nav->popViewControllerAnimated(c.animated);
        page.reset();
        settle();
        settle();
        EXPECT_FALSE(sheet->presentingViewController()) << "the sheet is gone";
        auto top = JV_TopViewController();
        ASSERT_EQ(top, root) << "the home is the top screen";
        ASSERT_EQ(top->navigationController(), nav);
        auto next = std::make_shared<Screen>("Next", log);
        top->navigationController()->pushViewController(next, true);
        settle();
        EXPECT_EQ(nav->topViewController(), next) << "the next page opens";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A back swipe let go before halfway on a page still on its side: the page
// stays, no transition is left running, and the next push opens over it.
TEST_F(TurnedPageTest, ABackSwipeLetGoOnAPageOnItsSideLeavesTheStackOpen)
{
    auto page = openTurnedPage();
    auto touch = UITestDriver::touchDown({ 4, 200 });
    ASSERT_TRUE(touch);
    for (double x : { 20.0, 60.0, 100.0 }) {
        clock->advance(0.3);
        UITestDriver::touchMove(*touch, { x, 202 });
    }
    EXPECT_TRUE(nav->transitionCoordinator()) << "the swipe is popping";
    UITestDriver::touchUp(*touch);
    settle();
    EXPECT_EQ(nav->topViewController(), page) << "let go early: the page stays";
    EXPECT_FALSE(nav->transitionCoordinator());
    auto next = std::make_shared<Screen>("Next", log);
    nav->pushViewController(next, true);
    settle();
    EXPECT_EQ(nav->topViewController(), next) << "the next page opens";
}
