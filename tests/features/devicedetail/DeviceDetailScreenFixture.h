#pragma once
// The settings page in a key window on a 375 x 667 screen with the app's
// strings and pictures, against the local cloud (DeviceCloudFixture: an
// owner, an ordinary member, a home "Flat" with a lamp and a plug), the
// home list and the home's detail loaded as the signed-in account, the
// current home set, and the device-detail module's service and route
// registered as the app registers them. A plain screen in a navigation
// controller is the window's root; a test panel can be pushed above it.

#include <gtest/gtest.h>

#include <optional>

#include "features/devicedetail/JVDeviceDetailModuleImpl.h"
#include "features/devicedetail/JVDeviceDetailProtocolImpl.h"
#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/devicedetail/ui/JVDeviceInfoViewController.h"
#include "features/devicedetail/ui/JXDeviceDetailViewController.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/screens/JVBasePanelViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudShareRelations.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

// A panel with nothing of its own: the base screen's bar, "more" item and
// removal handling.
class DeviceDetailTestPanel : public JVBasePanelViewController {
    JV_CLASS(DeviceDetailTestPanel, JVBasePanelViewController)
};

class DeviceDetailScreenFixture : public DeviceCloudFixture {
protected:
    static constexpr const char* kReferences = "tests/features/devicedetail/reference";

    void SetUp() override
    {
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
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
        JVDeviceDetailRowActions::reset();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        modules->registService(JVDeviceDetailProtocolImpl::kClassName, JVDeviceDetailProtocol::kProtocolName);
        detailModule = std::make_shared<JVDeviceDetailModuleImpl>();
        modules->registRouteForImpl(detailModule);
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        removals = std::make_shared<std::vector<Value>>();
        NSNotificationCenter::defaultCenter().addObserver(removalObserver, kNotificationPanelDidRemoveDevice,
            [list = removals](const NSNotification& n) { list->push_back(n.userInfo); });
        loadAs(owner, "owner-uid");
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(removalObserver.get());
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        nav.reset();
        root.reset();
        JVDeviceDetailRowActions::reset();
        JVModuleManager::resetFramework();
        appResources.reset();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        DeviceCloudFixture::TearDown();
        UIScreen::mainScreen()->reset();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // Signs in as the account and loads what it sees: the home list (with
    // its role), the current home's detail and what others share with it.
    void loadAs(const CloudSession& session, const std::string& uid)
    {
        devicekit::resetKit();
        signInAs(session, uid);
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        Answer list = wait([&](auto done, auto failed) {
            manager->getHomeListWithSuccess([done](const auto&) { done(); }, failed);
        });
        ASSERT_EQ(list.successes, 1) << (list.error ? list.error->message() : "");
        std::int64_t current = currentHomeFor(uid);
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(current);
        Answer detail = wait([&](auto done, auto failed) {
            JarvoSmartHome::homeWithHomeId(current)->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
        });
        ASSERT_EQ(detail.successes, 1) << (detail.error ? detail.error->message() : "");
        settle();
    }

    // The account's first home in the cache (its own for a receiver).
    std::int64_t currentHomeFor(const std::string&)
    {
        auto homes = JVHomeCacheService::sharedInstance()->getHomeList();
        return homes.empty() ? homeId : homes.front()->homeId();
    }

    void settle(double seconds = 0.6)
    {
        JVHomeCacheService::sharedInstance()->drain();
        testsupport::advanceAfterLoads(*clock, seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }

    bool until(const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30.0); }
    bool arrived(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30.0); }

    bool open(const Value& params)
    {
        bool handled = JVModule::routeService()->openRoute(JVDeviceDetailModuleImpl::kDeviceDetailRoute, params);
        NSRunLoop::runUntilIdle();
        settle();
        return handled;
    }

    std::shared_ptr<DeviceDetailTestPanel> pushPanel(const std::string& devId, const std::string& groupId = {})
    {
        auto panel = std::make_shared<DeviceDetailTestPanel>();
        auto cache = JVHomeCacheService::sharedInstance();
        if (!devId.empty()) {
            panel->setDevId(devId);
            panel->setGwId(devId);
            panel->setDevice(cache->getDeviceInfoWithDevId(devId));
        }
        if (!groupId.empty()) {
            panel->setGroupId(groupId);
            panel->setGroup(cache->getGroupInfoWithGroupId(std::stoll(groupId)));
        }
        nav->pushViewController(panel, false);
        settle();
        return panel;
    }

    // Taps something that sends `api`: the clock moves (for the alert
    // animation before the action) only until the cloud has the call.
    bool tapSending(const std::string& identifierOrText, const std::string& api, bool byText = false)
    {
        NSRunLoop::runUntilIdle();
        std::size_t before = cloud->receivedCount(api);
        bool ok = static_cast<bool>(byText ? UITestDriver::tapViewWithText(identifierOrText)
                                           : UITestDriver::tapViewWithAccessibilityIdentifier(identifierOrText));
        return ok && testsupport::waitMovingClock(*clock, [&] { return cloud->receivedCount(api) > before; }, 0.05, 10.0);
    }

    // Scrolls the page up, as a finger would, until the removal button shows.
    bool scrollToRemoval()
    {
        // Dragged up until the button is wholly on the screen.
        auto onScreen = [] {
            auto button = UITestDriver::findViewWithAccessibilityIdentifier("remove_dev");
            if (!button)
                return false;
            CGRect frame = button->convertRect_toView(button->bounds(), nullptr);
            return frame.maxY() <= UIScreen::mainScreen()->bounds().size.height;
        };
        for (int i = 0; i < 4 && !onScreen(); ++i) {
            UITestDriver::drag(CGPoint { 187, 560 }, CGPoint { 187, 160 });
            settle();
        }
        auto button = UITestDriver::findViewWithAccessibilityIdentifier("remove_dev");
        return button && static_cast<bool>(UITestDriver::tapView(*button));
    }

    bool tapRemoval()
    {
        bool ok = scrollToRemoval();
        settle();
        return ok;
    }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }
    bool showsId(const std::string& identifier) { return UITestDriver::findViewWithAccessibilityIdentifier(identifier) != nullptr; }

    // Both lay the screen out first: an answer that just arrived has
    // reloaded a table that is not drawn yet.
    bool tap(const std::string& text)
    {
        settle();
        bool ok = static_cast<bool>(UITestDriver::tapViewWithText(text));
        settle();
        return ok;
    }

    bool tapId(const std::string& identifier)
    {
        settle();
        bool ok = static_cast<bool>(UITestDriver::tapViewWithAccessibilityIdentifier(identifier));
        settle();
        return ok;
    }

    std::shared_ptr<JXDeviceDetailViewController> page()
    {
        return std::dynamic_pointer_cast<JXDeviceDetailViewController>(nav->topViewController());
    }

    UIImagePtr snapshot()
    {
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 30.0));
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshotScreen(1);
    }

    // A group of the lamp and the plug in the home, as the cloud keeps it.
    std::string makeGroup(const std::string& name)
    {
        CloudHomeStore homes(cloud->store());
        auto id = homes.createGroup(Value::dict({ { "name", name }, { "productId", "lamp.p" }, { "homeId", homeId },
            { "devIds", Value::array({ kLamp, kPlug }) } }));
        EXPECT_TRUE(id.has_value());
        return id ? *id : "";
    }

    // A second account with a home of its own ("Guest flat").
    void addGuest()
    {
        guest = signIn("guest-uid");
        CloudHome home;
        home.ownerUid = "guest-uid";
        home.name = "Guest flat";
        guestHomeId = *cloud->store().createHome(home);
    }

    // The owner shares the device (or group) with the guest.
    void shareWithGuest(const std::string& devId, const std::string& groupId = {})
    {
        CloudShareRelations shares(cloud->store());
        auto relation = shares.relationFor(homeId, "owner-uid", "guest-uid", false);
        ASSERT_TRUE(relation.has_value());
        if (!devId.empty()) {
            ASSERT_TRUE(shares.shareDevice(*relation, devId));
        }
        if (!groupId.empty()) {
            ASSERT_TRUE(shares.shareGroup(*relation, groupId));
        }
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    CloudSession guest;
    std::int64_t guestHomeId { 0 };
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<NSObject> detailModule;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    std::optional<testsupport::ScopedAppResources> appResources;
    std::shared_ptr<int> removalObserver { std::make_shared<int>(0) };
    std::shared_ptr<std::vector<Value>> removals;
};
