#pragma once
// A headless key window on the manual clock for control tests.

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace controls_test {

struct ControlsTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        window = nullptr;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
};

} // namespace controls_test
