#pragma once

// The live camera page in a navigation stack over the camera world
// (camsim and the local cloud), opened and playing.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "tests/support/PhoneScreen.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

class CameraLivePageWorld : public CameraLiveWorldFixture {
protected:
    void SetUp() override
    {
        CameraLiveWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        // The first-use guide only where a test asks for it.
        JVSLKVOperator::setNumberValue(Value(true), "jv_camera_show_guide");
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        window = testsupport::phoneWindow();
        window->setBackgroundColor(UIColor::whiteColor());
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        if (heldClock) {
            closeAlerts();
            releaseClock();
        }
        closeAlerts();
        if (page) {
            page->presenter()->disConnect();
            page->presenter()->destoryCamera();
        }
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        JVSLKVOperator::removeValueForKey("jv_camera_show_guide");
        resources.reset();
        CameraLiveWorldFixture::TearDown();
    }
    // Where upright toasts over the picture are centred: halfway down the
    // status bar and the picture's host (16:9 at the screen's width, with
    // 44 + 46 pt), not the picture's own middle.
    static CGPoint pictureToastPoint()
    {
        double w = JV_ScreenWidth();
        return { w / 2, (JV_StatusBarHeight() + w * 9 / 16 + 44 + 46) / 2 };
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // An alert still leaving (on the real clock) would stay over the next
    // step's or test's window once that installs its manual clock.
    void closeAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntil([] {
            auto alert = JVAlertViewWindowObserver::sharedInstance()->lastWindow();
            return !alert || alert->isHidden();
        }, 10);
    }
    // The live page pushed and playing.
    void openLive()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera2");
        page = std::dynamic_pointer_cast<JVCameraViewController>(made);
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        ASSERT_TRUE(until([&] {
            window->layoutIfNeeded();
            return page->statusView()->isHidden() && page->soundButton()->isEnabled();
        })) << "overlay " << page->statusView()->status();
        presenter = nullptr;
    }
    // Asks the camera for a point and waits for its answer: whatever the
    // page sent before has reached the camera and been answered by then.
    void roundTrip()
    {
        bool answered = false;
        std::optional<NSError> failed;
        page->presenter()->dpManager()->valueForDP("105", [&](const Value&) { answered = true; },
            [&](const NSError& error) { failed = error; });
        ASSERT_TRUE(until([&] { return answered || failed.has_value(); }));
        ASSERT_FALSE(failed) << failed->localizedDescription();
        settle();
    }

    // Until `done()`, the held clock moving on in small steps (the sheets',
    // HUDs' and alerts' animations) only while the camera owes the page no
    // answer and no peer or queue has work on its way: a write the camera
    // hears is answered before the clock could time it out, however slow
    // camsim is. `seconds` of real time is only a safety net.
    bool held(const std::function<bool()>& done, double seconds = 60)
    {
        auto dp = page->presenter()->dpManager();
        auto owesNothing = [&] { return dp->pendingCount() == 0 && testsupport::workQuiet(); };
        // `done()` may act (a tap that waits for its sheet): asked once a look.
        bool met = false;
        auto look = [&] { return met = done(); };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return look();
            NSRunLoop::runUntil([&] { return look() || (owesNothing() && NSRunLoop::runUntilIdle() == 0 && owesNothing()); }, left);
            if (met)
                return true;
            heldClock->advanceIf(owesNothing, 0.05);
        }
    }
    // timeOut() of a write of the page's.
    using CameraLiveWorldFixture::timeOut;
    void timeOut(const char* point, std::size_t unheard = 1) { timeOut(*page->presenter()->dpManager(), point, unheard); }
    // held() once the clock is held, until() before.
    bool waitFor(const std::function<bool()>& done) { return heldClock ? held(done) : until(done); }
    // settleHeld() once the clock is held, settle() before.
    void settleScreens()
    {
        if (heldClock)
            EXPECT_TRUE(settleHeld());
        else
            settle();
    }
    // A sheet's rise or an alert's spring run out: `seconds` of the held
    // clock, moved as held() moves it. (The playing page keeps animations
    // that never end, so "no animation left" never comes.)
    bool settleHeld(double seconds = 1)
    {
        const TimeInterval end = heldClock->monotonicNow() + seconds;
        return held([&] {
            window->layoutIfNeeded();
            return heldClock->monotonicNow() >= end;
        });
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraViewController> page;
};
