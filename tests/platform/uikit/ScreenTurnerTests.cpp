// The screen turns with the interface: a page that goes full screen gets a
// landscape screen and windows, and back; a screen already turned stays.

#include <gtest/gtest.h>

#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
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
