#pragma once
// The face pages against the local cloud on loopback: the signed-in owner's
// home with one camera ("Porch") in the cloud and in the app's home cache
// (capability bits as the test asks), camsim's visitors brought to it, a
// 375 x 667 key window with a navigation controller, the app's pictures and
// strings, and the cloud camera store's domain in the region's list.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/AppLogLibraryHost.h"
#include "features/panel/web/JVHybridContainerVC.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/modules/JVDomainQueryModuleImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/face/CloudFaceService.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

class FaceScreensFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kCamera = "cam-face-page";
    static constexpr const char* kStore = "https://store.example.com";
    // Before the fixture's clock (1 700 000 000), so the time ranges hold them.
    static constexpr std::int64_t kVisit = 1'699'990'000;

    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        ApiCloudFixture::SetUp();
        signIn("owner-uid");
        homeId = *cloud->store().createHome(CloudHome { .ownerUid = "owner-uid", .name = "Flat" });
        CloudDevice camera;
        camera.devId = kCamera;
        camera.homeId = homeId;
        camera.name = "Porch";
        ASSERT_TRUE(cloud->store().putDevice(camera));
        CloudDomainCalls::setDomains(*cloud, "EU", Value::dict({ { "cloud_camera_store",
            Value::array({ Value::dict({ { "appDomain", "store.example.com" }, { "appPort", "443" }, { "uri", "" },
                { "key", "ipc_device_service" } }) }) } }));
        JVLogLibraryHost::install(std::make_shared<AppLogLibraryHost>());
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        domains = std::make_shared<JVDomainQueryModuleImpl>();
        JVModuleManager::sharedInstance()->registServiceForImpl(domains);
        JVHybridContainerVC::environment().push = [this](const std::shared_ptr<UIViewController>& screen) {
            if (auto web = std::dynamic_pointer_cast<JVHybridContainerVC>(screen))
                webPages.push_back(web->url());
        };
        devicekit::resetKit();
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
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Alerts and HUDs leave by animation on the platform clock.
        advance(1.0);
        if (nav) {
            if (auto top = nav->presentedViewController())
                top->dismissViewControllerAnimated(false);
            for (const auto& page : nav->viewControllers())
                JVProgressHUD::hideAllHUDFor(page->view());
            nav->popToRootViewControllerAnimated(false);
        }
        JVProgressHUD::hideHUDForKeyWindow();
        advance(1.0);
        if (window) {
            window->setRootViewController(nullptr);
            window->setHidden(true);
        }
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        JVHybridContainerVC::resetEnvironment();
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::domainCacheKey());
        JVLogLibraryHost::install(nullptr);
        devicekit::resetKit();
        UIScreen::mainScreen()->reset();
        ApiCloudFixture::TearDown();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }

    // The camera as the app's home cache holds it, with these capability bits.
    // With `switchOn`, the camera's record has the face switch (point 186) in that state.
    void cacheCamera(std::uint64_t attribute, std::optional<bool> switchOn = std::nullopt)
    {
        Value json = devicekit::deviceJSON(kCamera);
        if (switchOn) {
            Value schema = Value::array({ Value::dict({ { "id", 186 }, { "code", "face_switch" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "bool" } }) } }) });
            json.set("schema", schema.toJSON());
            json.set("dps", Value::dict({ { "186", *switchOn } }));
        }
        json.set("name", "Porch");
        json.set("uuid", kCamera);
        json.set("productId", "camsim.face");
        json.set("attribute", attribute);
        json.set("homeId", homeId);
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, homeId);
        cache->drain();
    }

    // A visitor of camsim at the door: the face the cloud found in the picture.
    std::int64_t visit(std::size_t visitor, std::uint64_t sighting, std::int64_t time)
    {
        auto seen = cloud->faces().intake(kCamera, time, CamSimVisitors::doorPicture(CamSimVisitors::all()[visitor], 320, 180, sighting));
        EXPECT_TRUE(seen && seen->size() == 1);
        return seen && !seen->empty() ? seen->front().faceId : 0;
    }

    // A named acquaintance seen `times` times, a minute apart from `from`.
    std::int64_t acquaintance(std::size_t visitor, const std::string& name, int times, std::int64_t from = kVisit)
    {
        std::int64_t id = 0;
        for (int i = 0; i < times; ++i)
            id = visit(visitor, std::uint64_t(i), from + 60 * i);
        EXPECT_TRUE(cloud->faces().confirm(homeId, id, true));
        if (!name.empty()) {
            EXPECT_TRUE(cloud->faces().rename(homeId, id, name));
        }
        return id;
    }

    void settle()
    {
        callsAnswered();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // Moves the platform clock (animations, HUD grace times) in small steps.
    void advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.1) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
        settle();
    }
    // A real tap on the view, or why it could not be tapped.
    ::testing::AssertionResult tap(const UIView& view)
    {
        auto status = UITestDriver::tapView(view);
        // A loading HUD fades out on the platform clock.
        for (int i = 0; i < 10 && !status; ++i) {
            advance(0.1);
            status = UITestDriver::tapView(view);
        }
        if (status)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << status.error().description() << " / shown: " << JXProgressUtils::shownErrorText() << "\n" << UITestDriver::viewDump();
    }
    // Taps a text as soon as an alert's appearance lets it take taps.
    bool tapText(const std::string& text)
    {
        for (int i = 0; i < 30; ++i) {
            if (UITestDriver::tapViewWithText(text))
                return true;
            advance(0.1);
        }
        return false;
    }

    std::int64_t homeId { 0 };
    std::shared_ptr<JVDomainQueryModuleImpl> domains;
    std::vector<std::string> webPages;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
};
