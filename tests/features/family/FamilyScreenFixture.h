#pragma once
// The home and room screens in a key window on a 375 x 667 screen with the
// app's strings and pictures, against the local cloud (FamilyCloudFixture),
// opened through the routes of the home and room modules as the app opens
// them. A plain screen in a navigation controller is the window's root.

#include <gtest/gtest.h>

#include <optional>

#include "features/family/biz/JVSmartFamilyBiz.h"
#include "features/family/room/JVSmartRoomDefaultUISkinImpl.h"
#include "features/family/ui/JVFamilySettingViewController.h"
#include "features/family/ui/JVSmartFamilyDefaultUISkinImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "tests/features/family/FamilyCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

class FamilyScreenFixture : public FamilyCloudFixture {
protected:
    static constexpr const char* kReferences = "tests/features/family/reference";

    void SetUp() override
    {
        FamilyCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The link guard outlives a test on a clock that starts again.
        JVSmartFamilyBiz::sharedInstance()->resetLinkGuard();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        JVModuleManager::resetFramework();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        // The framework holds modules weakly; the app's registry keeps them.
        homeModule = std::make_shared<JVSmartFamilyDefaultUISkinImpl>();
        roomModule = std::make_shared<JVSmartRoomDefaultUISkinImpl>();
        modules->registRouteForImpl(homeModule);
        modules->registServiceForImpl(homeModule);
        modules->registRouteForImpl(roomModule);
        modules->registServiceForImpl(roomModule);
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        nav.reset();
        root.reset();
        JVModuleManager::resetFramework();
        appResources.reset();
        FamilyCloudFixture::TearDown();
        UIScreen::mainScreen()->reset();
    }

    void settle(double seconds = 0.6)
    {
        testsupport::advanceAfterLoads(*clock, seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }

    // Runs the loop (and the clock, for animations) until `done` holds.
    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }

    // The clock holds still while the screen's first calls are on their
    // way (a moving clock times them out); callers wait for what they need.
    bool open(const std::string& route, const Value& params = Value())
    {
        bool handled = JVModule::routeService()->openRoute(route, params);
        NSRunLoop::runUntilIdle();
        return handled;
    }

    // Taps something that sends `api`: the clock moves (for the alert or
    // bar animation before the action) only until the cloud has the call,
    // then holds while its answer is on the way.
    bool tapSending(const std::string& identifierOrText, const std::string& api, bool byText = false)
    {
        std::size_t before = cloud->receivedCount(api);
        bool ok = static_cast<bool>(byText ? UITestDriver::tapViewWithText(identifierOrText)
                                           : UITestDriver::tapViewWithAccessibilityIdentifier(identifierOrText));
        return ok && testsupport::waitMovingClock(*clock, [&] { return cloud->receivedCount(api) > before; }, 0.05, 10.0);
    }

    // Waits for the screen's answer without moving the clock.
    bool arrived(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30.0); }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }

    bool tap(const std::string& text)
    {
        return tapped(tapOnceItTakesTouches([&] { return UITestDriver::tapViewWithText(text); }));
    }

    bool tapId(const std::string& identifier)
    {
        return tapped(tapOnceItTakesTouches([&] { return UITestDriver::tapViewWithAccessibilityIdentifier(identifier); }));
    }

    // An alert still sliding in takes no touches: wait for it as a person would.
    Status tapOnceItTakesTouches(const std::function<Status()>& tap)
    {
        Status status;
        until([&] {
            status = tap();
            return status || status.error().code() != UITestDriver::kTouchesTakenElsewhere;
        });
        return status;
    }

    // A refused tap says why, with what the screen showed.
    bool tapped(const Status& status)
    {
        if (!status)
            ADD_FAILURE() << status.error().message() << "\n" << UITestDriver::viewDump();
        settle();
        return static_cast<bool>(status);
    }

    bool answered(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil(done, 30.0);
        settle();
        return ok;
    }

    // The signed-in account's home list into the cache, as the app has it.
    void loadHomes()
    {
        bool done = false;
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess([&](const auto&) { done = true; }, [&](const NSError&) { done = true; });
        ASSERT_TRUE(answered([&] { return done; }));
        settle();
    }

    // The settings of the home, once its two fetches answered (the home's
    // detail, whose answers the page does not need, may still be out).
    std::shared_ptr<JVFamilySettingViewController> openSettings()
    {
        EXPECT_TRUE(open("jvsh_family_setting", Value::dict({ { "homeId", homeId } })));
        auto page = top<JVFamilySettingViewController>();
        EXPECT_TRUE(page);
        if (page) {
            EXPECT_TRUE(arrived([&] { return !page->memberList().empty() && page->roomListCount() > 0; }));
        }
        settle();
        return page;
    }

    template<class T> std::shared_ptr<T> top()
    {
        auto controller = JV_TopViewController();
        return std::dynamic_pointer_cast<T>(controller);
    }

    UIImagePtr snapshot()
    {
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 30.0));
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshotScreen(1);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<NSObject> homeModule, roomModule;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    std::optional<testsupport::ScopedAppResources> appResources;
};
