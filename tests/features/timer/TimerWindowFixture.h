// The timer screens' shared ground: the local cloud's device fixture, the
// app's resources, Berlin time and a key window, torn down with no alert
// left showing.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"

// Base for tests that put real screens in a window. Time moves only when a test calls settle or
// until, so each step has to be followed by one of them before its result is checked.
class TimerWindowFixture : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the clock that settle advances comes from there.
        DeviceCloudFixture::SetUp();
        resources.emplace();
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Europe/Berlin"));
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // Alerts are told to go while the window and clock still work; settle then gives their
        // removal time to finish before the window is released.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        window->setRootViewController(nullptr);
        window.reset();
        // Runs work still queued by the released window before the time zone and resources it may
        // read are taken away.
        NSRunLoop::runUntilIdle();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        resources.reset();
        DeviceCloudFixture::TearDown();
    }

    void settle(double seconds = 1)
    {
        // Order matters: advancing the clock makes timed work due, layout applies its changes, and
        // the run loop then drains what both have queued.
        clock->advance(seconds);
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    bool until(const std::function<bool()>& done)
    {
        // Lays the window out before each check, so done can read current frames. Needs a live
        // window, and gives up after 20 seconds with false.
        bool ok = NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return done();
        }, 20.0);
        // Runs after a timeout as well; ok was taken before it, so settling cannot change the
        // answer.
        settle(0.5);
        return ok;
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
};
