#pragma once
// The add-device pages in a key window on a 375 x 667 screen with the
// app's strings, against the local cloud and simulated factory-fresh
// devices (PairingKitFixture: an owner with the home "Flat", the phone on
// the 2.4 GHz "Home" Wi-Fi), the pairing module's service and route
// registered as the app registers them, the home cache holding the home
// and the home the current one, and a catalogue: "Lighting" with the EZ
// (and AP) bulb, "Electrical" with an AP-only plug, a Bluetooth sensor, a
// plug no longer sold and a cellular tracker.

#include "tests/support/ClockWaits.h"
#include <gtest/gtest.h>

#include <optional>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/pairing/JVActivatorModuleImpl.h"
#include "features/pairing/feedback/JVActivatorFeedbackVC.h"
#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVLinkModeWiFiFactory.h"
#include "features/pairing/result/JVAddDeviceResultCell.h"
#include "platform/uikit/controls/UIButton.h"
#include "features/pairing/service/JVPairingCatalogService.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "platform/foundation/CLLocationManager.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "tests/sdk/activator/PairingKitFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudCategoryCalls.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/UIScreenJVNotch.h"

class PairingScreenFixture : public PairingKitFixture {
protected:
    static constexpr const char* kReferences = "tests/features/pairing/reference";

    void SetUp() override
    {
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((screenDir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        forgetCatalogueCaches();
        PairingKitFixture::SetUp();
        if (HasFatalFailure())
            return;
        devicekit::resetKit();
        ASSERT_TRUE(CloudCategoryCalls::putCatalogue(*cloud, catalogue()));
        // A brand with product search, as the app's own.
        testsupport::writeFile(brandDir.path() / "custom.json", Value::dict({ { "is_show_search", true } }).toJSON());
        NSBundle::setMainBundle(NSBundle::bundleWithPath(brandDir.path().string()));
        JVCustomConfig::resetSharedInstance();
        // A phone that allowed location: the Wi-Fi steps ask for nothing.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        appResources.emplace();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        JVModuleManager::resetFramework();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        modules->registService(JVActivatorProtocolImpl::kClassName, JVActivatorProtocol::kProtocolName);
        module = std::make_shared<JVActivatorModuleImpl>();
        modules->registRouteForImpl(module);
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        JVHomeCacheService::sharedInstance()->updateHomesList(
            { JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" } })) });
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        settle();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        if (nav)
            nav->popToRootViewControllerAnimated(false);
        settle();
        window.reset();
        nav.reset();
        root.reset();
        JVModuleManager::resetFramework();
        appResources.reset();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        devicekit::resetKit();
        forgetCatalogueCaches();
        PairingKitFixture::TearDown();
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        CLLocationManager::setLocationServicesEnabled(true);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // The store outlives a test's data root; its catalogue and saved
    // passwords must not.
    static void forgetCatalogueCaches()
    {
        JVSLKVOperator::removeValueForKeys({ JVSavedWifiPasswords::kStoreKey, JVActivatorFeedbackVC::kEzCountKey,
            JVPairingCatalogService::levelOneCacheKey(),
            JVPairingCatalogService::levelTwoCacheKey("lighting"), JVPairingCatalogService::levelTwoCacheKey("electrical") });
    }

    static Value product(const char* pid, const char* name, std::initializer_list<int> modes, const char* sale = "")
    {
        Value links = Value::array({});
        for (int m : modes)
            links.append(Value::dict({ { "linkMode", m }, { "title", m == 1 ? "EZ mode" : m == 2 ? "AP mode" : m == 7 ? "Bluetooth" : "Cellular" },
                { "desText", m == 1 ? "Recommended" : "" } }));
        return Value::dict({ { "pid", pid }, { "name", name }, { "linkModes", links }, { "sale", sale } });
    }

    Value catalogue()
    {
        Value lighting = Value::dict({ { "name", "Lighting" }, { "level1Code", "lighting" }, { "type", "1" },
            { "groups", Value::array({ Value::dict({ { "name", "Lamps" },
                { "level3Items", Value::array({ product(kProduct, "Wi-Fi bulb", { 1, 2 }) }) } }) }) } });
        Value electrical = Value::dict({ { "name", "Electrical" }, { "level1Code", "electrical" }, { "type", "2" },
            { "groups", Value::array({ Value::dict({ { "name", "Plugs" },
                { "level3Items", Value::array({ product(kProduct, "AP bulb", { 2 }), product("ble.sensor", "BLE sensor", { 7 }),
                    product("old.plug", "Old plug", { 1 }, "No longer sold"), product("nb.tracker", "NB tracker", { 5 }) }) } }) }) } });
        return Value::array({ lighting, electrical });
    }

    void settle(double seconds = 0.6)
    {
        JVHomeCacheService::sharedInstance()->drain();
        // Not held for URL loads: a pairing flow's lookups and polls run
        // beside the simulated air, whose timing the flows' tests pin.
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
    }

    bool until(const std::function<bool()>& done, double seconds = 30.0, double step = 0.05)
    {
        return testsupport::waitMovingClock(*clock, done, step, seconds);
    }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }
    bool showsId(const std::string& id) { return UITestDriver::findViewWithAccessibilityIdentifier(id) != nullptr; }

    bool tap(const std::string& text)
    {
        settle();
        bool ok = static_cast<bool>(UITestDriver::tapViewWithText(text));
        settle();
        return ok;
    }

    bool tapId(const std::string& id)
    {
        settle();
        bool ok = static_cast<bool>(UITestDriver::tapViewWithAccessibilityIdentifier(id));
        settle();
        return ok;
    }

    // A room's chip on a result list: every chip carries the same
    // identifier, so the device's row is found first, then its chip by the
    // room's name, as a person reads it.
    std::shared_ptr<UIButton> roomChip(const std::string& devId, const std::string& room)
    {
        auto row = UITestDriver::findViewWithAccessibilityIdentifier("activator_result_rooms_" + devId);
        if (!row)
            return nullptr;
        std::vector<std::shared_ptr<UIView>> pending { row };
        while (!pending.empty()) {
            auto view = pending.back();
            pending.pop_back();
            auto chip = std::dynamic_pointer_cast<UIButton>(view);
            if (chip && chip->accessibilityIdentifier() == JVAddDeviceResultCell::kChipIdentifier
                && chip->titleForState(UIControlStateNormal) == room)
                return chip;
            for (const auto& sub : view->subviews())
                pending.push_back(sub);
        }
        return nullptr;
    }

    bool tapRoom(const std::string& devId, const std::string& room)
    {
        settle();
        auto chip = roomChip(devId, room);
        bool ok = chip && UITestDriver::tapView(*chip);
        settle();
        return ok;
    }

    // A room of the home, with the home's detail loaded again, so a result
    // page offers it.
    void addRoomToTheHome(const std::string& room)
    {
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.createRoom(homeId, room));
        int loaded = 0;
        JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return loaded > 0; }, 20.0));
        settle();
    }

    // The one paired device moved to `room` on the result page, a move the
    // cloud refuses: Done shows the count of refused moves first, and the
    // device's panel opens half a second after that dialog closes.
    void expectPanelAfterARefusedRoomMove(const std::string& devId, const std::string& room)
    {
        ASSERT_TRUE(tapRoom(devId, room));
        cloud->injectFault(CloudFault::serverError("jarvo.m.device.relation.save", "SYSTEM_ERROR"));
        ASSERT_TRUE(tapId("succeed_confirm"));
        ASSERT_TRUE(until([&] { return showsId("activator_room_failures_close"); }));
        EXPECT_TRUE(PairingRecordingPanels::opened().empty()) << "the count of refused moves first";
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("activator_room_failures_close"));
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(PairingRecordingPanels::opened().empty()) << "not at once";
        clock->advance(0.4);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(PairingRecordingPanels::opened().empty());
        clock->advance(0.2);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { devId });
        EXPECT_EQ(nav->topViewController(), root);
    }

    // Taps the field and types into it.
    bool typeInto(const std::string& id, const std::string& text)
    {
        if (!tapId(id))
            return false;
        bool ok = static_cast<bool>(UITestDriver::typeText(text));
        settle();
        return ok;
    }

    // Renames a device on a result list through its dialog (the name or
    // the pencil opens it; Save sends the name to the cloud at once).
    bool renameOnResult(const std::string& devId, const std::string& from, const std::string& to)
    {
        if (!tapId("activator_result_name_" + devId) || !until([&] { return showsId("name_confirm"); }, 5))
            return false;
        // The dialog's window is searched first: its field holds the name.
        auto field = std::dynamic_pointer_cast<JVAlertViewTextField>(UITestDriver::findViewWithText(from));
        if (!field)
            return false;
        field->setText(to);
        return tapId("name_confirm");
    }

    // The root page, opened as the home's "+" opens it.
    bool openRoot()
    {
        std::size_t asked = cloud->receivedCount(CloudCategoryCalls::kLevelOneApi);
        if (!JVModule::routeService()->openRoute(JVActivatorModuleImpl::kCategoryRoute, Value::dict()))
            return false;
        bool answered = until([&] {
            auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
            return cloud->receivedCount(CloudCategoryCalls::kLevelOneApi) > asked && page && page->manualPage()
                && page->manualPage()->isViewLoaded() && !page->manualPage()->viewModel().dataArray().empty();
        });
        settle();
        return answered;
    }

    std::shared_ptr<JVActivatorVC> flowPage()
    {
        for (const auto& c : nav->viewControllers())
            if (auto page = std::dynamic_pointer_cast<JVActivatorVC>(c))
                return page;
        return nullptr;
    }

    std::shared_ptr<JVLinkModeWiFiFactory> wifiFlow()
    {
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeWiFiFactory>(page->flow()) : nullptr;
    }

    UIImagePtr snapshot()
    {
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshotScreen(1);
    }

    testsupport::TempDir screenDir;
    testsupport::TempDir brandDir;
    std::string previousRoot;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<NSObject> module;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
    std::optional<testsupport::ScopedAppResources> appResources;
};
