#pragma once
// The PTZ camera's world (the local cloud, its mosquitto, camsim) with a
// 375 x 667 key window holding a navigation controller, for settings
// pages that talk to the camera, the cloud or both.

#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVProgressHUD.h"

class SettingsWorldFixture : public CameraLiveWorldFixture {
protected:
    void SetUp() override
    {
        CameraLiveWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
    }
    void TearDown() override
    {
        if (nav) {
            for (const auto& page : nav->viewControllers())
                JVProgressHUD::hideAllHUDFor(page->view());
            nav->popToRootViewControllerAnimated(false);
        }
        releasePages();
        NSRunLoop::runUntilIdle();
        window.reset();
        nav.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
        CameraLiveWorldFixture::TearDown();
    }
    // The test's pages go before the window does.
    virtual void releasePages() { }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> nav;
};
