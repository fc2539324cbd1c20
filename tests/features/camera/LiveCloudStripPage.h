#pragma once
// The live camera page pushed over the local cloud's seeded recordings, for
// the tests of its cloud-event strip: a phone window, the demo home chosen,
// the page's presenters ended before the cloud.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/PhoneScreen.h"

class LiveCloudStripPage : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(1);
        window = testsupport::phoneWindow();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        // A call held on purpose would keep the page's presenter waiting.
        cloud->clearFaults();
        cloud->releaseHeld();
        if (page) {
            page->presenter()->disConnect();
            page->presenter()->destoryCamera();
        }
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        advance(1);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        resources.reset();
        CloudCameraFixture::TearDown();
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    void advance(double seconds)
    {
        clock->advance(seconds);
        settle();
    }
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        return NSRunLoop::runUntil([&] {
            if (window)
                window->layoutIfNeeded();
            return done();
        }, seconds);
    }
    // The live page of `devId`, pushed without animation.
    void openPage(const char* devId)
    {
        page = std::make_shared<JVCameraViewController>();
        page->setDevId(devId);
        nav->pushViewController(page, false);
        settle();
    }
    // The strip's event items, in the row's order.
    std::vector<std::shared_ptr<JVCameraCloudEventCell>> cells()
    {
        std::vector<std::shared_ptr<JVCameraCloudEventCell>> found;
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
            if (auto cell = std::dynamic_pointer_cast<JVCameraCloudEventCell>(view))
                found.push_back(cell);
            for (const auto& child : view->subviews())
                walk(child);
        };
        walk(page->cloudEventView());
        return found;
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraViewController> page;
};
