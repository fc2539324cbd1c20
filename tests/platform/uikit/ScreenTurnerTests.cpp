// The screen turns with the interface: a page that goes full screen gets a
// landscape screen and windows, and back; a screen already turned stays.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/platform/uikit/GeometryPrinters.h"

namespace {

struct ScreenTurner : ::testing::Test {
    void SetUp() override
    {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window->setHidden(true);
        window.reset();
        UIDevice::currentDevice()->reset();
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(ScreenTurner, TheScreenAndItsWindowsTakeTheShapeOfTheInterface)
{
    struct Case {
        CGRect before;
        UIInterfaceOrientation orientation;
        CGRect after;
    } cases[] = {
        { CGRectMake(0, 0, 375, 667), UIInterfaceOrientation::LandscapeRight, CGRectMake(0, 0, 667, 375) },
        { CGRectMake(0, 0, 375, 667), UIInterfaceOrientation::LandscapeLeft, CGRectMake(0, 0, 667, 375) },
        { CGRectMake(0, 0, 667, 375), UIInterfaceOrientation::Portrait, CGRectMake(0, 0, 375, 667) },
        // Already turned, or no orientation to take: as it was.
        { CGRectMake(0, 0, 667, 375), UIInterfaceOrientation::LandscapeRight, CGRectMake(0, 0, 667, 375) },
        { CGRectMake(0, 0, 375, 667), UIInterfaceOrientation::Portrait, CGRectMake(0, 0, 375, 667) },
        { CGRectMake(0, 0, 375, 667), UIInterfaceOrientation::Unknown, CGRectMake(0, 0, 375, 667) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        UIScreen::mainScreen()->setBounds(c.before);
        window->setFrame(c.before);
        UIScreenTurner::turnTo(c.orientation);
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), c.after);
        EXPECT_EQ(window->frame(), c.after);
    }
}

TEST_F(ScreenTurner, AnInstalledTurnerFollowsTheOrientationAPageOrdersUntilReleased)
{
    auto small = std::make_shared<UIWindow>(CGRectMake(10, 10, 100, 50));
    small->setHidden(false);
    auto turner = UIScreenTurner::install();
    UIDevice::currentDevice()->setOrientation(long(UIInterfaceOrientation::LandscapeRight));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidChangeStatusBarOrientationNotification);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 667, 375));
    EXPECT_EQ(window->frame(), CGRectMake(0, 0, 667, 375));
    EXPECT_EQ(small->frame(), CGRectMake(10, 10, 100, 50)) << "a window that did not cover the screen keeps its frame";
    UIDevice::currentDevice()->setOrientation(long(UIInterfaceOrientation::Portrait));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidChangeStatusBarOrientationNotification);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 375, 667));

    turner.reset();
    UIDevice::currentDevice()->setOrientation(long(UIInterfaceOrientation::LandscapeRight));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidChangeStatusBarOrientationNotification);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 375, 667)) << "released, it turns nothing";
    small->setHidden(true);
}

namespace {

// Keeps each turn it hears of, and moves a view with it.
struct TurnListener : UIViewController {
    std::vector<CGSize> sizes;
    int completions { 0 };
    CGRect screenWhenTold;
    std::shared_ptr<UIView> moved = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    std::shared_ptr<UIViewControllerTransitionCoordinator> coordinator;
    void viewWillTransitionToSize(CGSize size, const std::shared_ptr<UIViewControllerTransitionCoordinator>& c) override
    {
        UIViewController::viewWillTransitionToSize(size, c);
        sizes.push_back(size);
        screenWhenTold = UIScreen::mainScreen()->bounds();
        coordinator = c;
        c->animateAlongsideTransition([this, size](UIViewControllerTransitionCoordinatorContext&) {
            moved->setFrame(CGRectMake(0, 0, size.width, size.height));
        },
            [this](UIViewControllerTransitionCoordinatorContext&) { ++completions; });
    }
};

} // namespace

// A turn tells the window's controllers once, with the turned screen's
// size, before the screen turns: the root, its children and the one it
// presents; what they hand the coordinator moves with the turn and what
// follows runs when it has ended. A turn that changes nothing tells no one.
TEST_F(ScreenTurner, ATurnTellsEveryControllerOfTheWindowOnceWithTheNewSize)
{
    auto clock = ManualClock::install();
    auto root = std::make_shared<TurnListener>();
    auto child = std::make_shared<TurnListener>();
    auto presented = std::make_shared<TurnListener>();
    root->addChildViewController(child);
    child->didMoveToParentViewController(root.get());
    window->setRootViewController(root);
    root->presentViewController(presented, false, nullptr);
    NSRunLoop::runUntilIdle();
    const std::vector<TurnListener*> listeners { root.get(), child.get(), presented.get() };

    UIScreenTurner::turnTo(UIInterfaceOrientation::LandscapeRight);
    for (auto* l : listeners) {
        EXPECT_EQ(l->sizes, (std::vector<CGSize> { CGSizeMake(667, 375) }));
        EXPECT_EQ(l->screenWhenTold, CGRectMake(0, 0, 375, 667)) << "told before the screen turns";
        EXPECT_EQ(l->moved->frame(), CGRectMake(0, 0, 667, 375)) << "moved with the turn";
        EXPECT_EQ(l->completions, 0) << "the turn is still under way";
        EXPECT_FALSE(l->coordinator->animateAlongsideTransition(nullptr, nullptr)) << "too late to join";
        EXPECT_TRUE(l->coordinator->isAnimated());
        EXPECT_DOUBLE_EQ(l->coordinator->transitionDuration(), UIScreenTurner::kTurnSeconds);
        EXPECT_EQ(l->coordinator->containerView(), window);
    }
    EXPECT_EQ(root->coordinator, child->coordinator) << "one turn, one coordinator";
    clock->advance(UIScreenTurner::kTurnSeconds + 0.1);
    NSRunLoop::runUntilIdle();
    for (auto* l : listeners)
        EXPECT_EQ(l->completions, 1);

    UIScreenTurner::turnTo(UIInterfaceOrientation::LandscapeLeft);
    UIScreenTurner::turnTo(UIInterfaceOrientation::Unknown);
    for (auto* l : listeners)
        EXPECT_EQ(l->sizes.size(), 1u) << "the screen was already that shape";

    UIScreenTurner::turnTo(UIInterfaceOrientation::Portrait);
    for (auto* l : listeners)
        EXPECT_EQ(l->sizes.back(), CGSizeMake(375, 667));
    clock->advance(UIScreenTurner::kTurnSeconds + 0.1);
    NSRunLoop::runUntilIdle();
    for (auto* l : listeners)
        EXPECT_EQ(l->completions, 2);
    root->dismissViewControllerAnimated(false, nullptr);
    NSRunLoop::runUntilIdle();
    window->setRootViewController(nullptr);
}
