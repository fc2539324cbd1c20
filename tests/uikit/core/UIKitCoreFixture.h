#pragma once
// A clean UI world per test: default screen and device, a fresh
// application, no cached notch flag, the manual clock.

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIResponder.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace uikit_core_test {

// An app delegate that keeps the window it is given.
class WindowDelegate : public UIResponder, public UIApplicationDelegate {
    JV_CLASS(WindowDelegate, UIResponder)
public:
    std::shared_ptr<UIWindow> window() const override { return m_window; }
    void setWindow(std::shared_ptr<UIWindow> window) override { m_window = std::move(window); }

private:
    std::shared_ptr<UIWindow> m_window;
};

struct UIKitCoreTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        reset();
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        reset();
    }
    static void reset()
    {
        UIScreen::mainScreen()->reset();
        UIDevice::currentDevice()->reset();
        UIApplication::setSharedApplication(nullptr);
        jv_forgetNotchScreen();
    }
    // A visible key window on the current screen.
    static std::shared_ptr<UIWindow> keyWindow()
    {
        auto window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        return window;
    }

    std::shared_ptr<ManualClock> clock;
};

} // namespace uikit_core_test
