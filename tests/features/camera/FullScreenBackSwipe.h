#pragma once
// A finger dragged from the screen's left edge over a camera page in full
// screen, by the two roads a back swipe takes: across the screen (a swipe
// that would pop) and let go a quarter in (one that would be cancelled).
// Either way the page stays on top, on its side, still full screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"

namespace camera_test {

struct BackSwipeRoad {
    const char* name;
    double across;    // how far the finger goes, as a share of the screen's width
    double seconds;   // slowly enough for a short one not to fling the page away
};

inline constexpr BackSwipeRoad kBackSwipeRoads[] = {
    { "a swipe across the screen", 0.9, 0.3 },
    { "a swipe let go a quarter in", 0.25, 1.0 },
};

// The screen turns with the interface while it lives, as in the app; it
// leaves the phone and the screen upright as they were.
struct TurningScreen {
    CGRect upright { UIScreen::mainScreen()->bounds() };
    std::shared_ptr<UIScreenTurner> turner { UIScreenTurner::install() };
    ~TurningScreen()
    {
        turner.reset();
        UIDevice::currentDevice()->reset();
        UIScreen::mainScreen()->setBounds(upright);
    }
};

inline bool screenOnItsSide()
{
    CGRect bounds = UIScreen::mainScreen()->bounds();
    return bounds.width() > bounds.height();
}

// For each road: `open` shows the page full screen, a finger swipes, the
// page must be as it was; `close` takes it away again. `fullScreen` asks
// the page, `settle` runs its clock.
struct FullScreenPageUnderTest {
    std::function<std::shared_ptr<UIViewController>()> open;
    std::function<bool()> fullScreen;
    std::function<void()> settle;
    std::function<void()> close;
};

inline void expectFullScreenOutlastsBackSwipes(UINavigationController& nav, const FullScreenPageUnderTest& subject)
{
    for (const auto& road : kBackSwipeRoads) {
        SCOPED_TRACE(road.name);
        auto page = subject.open();
        ASSERT_TRUE(page);
        ASSERT_EQ(nav.topViewController().get(), page.get());
        ASSERT_TRUE(subject.fullScreen()) << "the page is full screen before the swipe";
        ASSERT_TRUE(screenOnItsSide()) << "full screen turned the screen";
        const auto depth = nav.viewControllers().size();
        CGRect bounds = UIScreen::mainScreen()->bounds();
        double y = bounds.height() / 2;
        ASSERT_TRUE(UITestDriver::drag({ 4, y }, { 4 + bounds.width() * road.across, y }, 10, road.seconds));
        subject.settle();
        EXPECT_EQ(nav.topViewController().get(), page.get()) << "the page is still there";
        EXPECT_EQ(nav.viewControllers().size(), depth) << "nothing was popped";
        EXPECT_TRUE(subject.fullScreen()) << "the page still believes it is full screen";
        EXPECT_TRUE(screenOnItsSide()) << "and the screen still stands on its side for it";
        auto orientation = UIDevice::currentDevice()->interfaceOrientation();
        EXPECT_TRUE(orientation == UIInterfaceOrientation::LandscapeLeft || orientation == UIInterfaceOrientation::LandscapeRight);
        EXPECT_EQ(page->view()->frame().size.width, UIScreen::mainScreen()->bounds().width()) << "laid out on its side";
        subject.close();
    }
}

} // namespace camera_test
