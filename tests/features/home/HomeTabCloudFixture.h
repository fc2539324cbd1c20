#pragma once
// The home tab in a key window against the local cloud (the API fixture's
// cloud and manual clock): the steps the tab's suites share. Each suite
// makes its own window, brand and account in SetUp.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

class HomeTabCloudFixture : public ApiCloudFixture {
protected:
    void settle(double seconds = 1)
    {
        clock->advance(seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // Waits for the cloud's or the broker's answers (real sockets) without
    // moving the clock, then lets the screen settle.
    bool until(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return done();
        }, 60.0);
        settle(0.5);
        return ok;
    }

    // Puts `module`'s one tab in the window, as the tab bar does.
    std::shared_ptr<JVHomeIndexViewController> showModuleTab()
    {
        auto items = module->registModuleTabItems();
        EXPECT_TRUE(items && items->size() == 1);
        if (!items || items->empty())
            return nullptr;
        EXPECT_EQ((*items)[0]->accessibilityIdentifier(), "tab_home");
        auto nav = std::dynamic_pointer_cast<UINavigationController>((*items)[0]->viewController());
        window->setRootViewController(nav);
        settle();
        return std::dynamic_pointer_cast<JVHomeIndexViewController>(nav->viewControllers().front());
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVSmartHouseImpl> module;
};
