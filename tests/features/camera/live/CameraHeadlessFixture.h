#pragma once
// A camera page headless on the manual clock, its camera unreachable: the
// home cache holds one PTZ camera ("live-cam", online or asleep as asked)
// whose configuration never comes, so every connect fails; a navigation
// controller in the alert fixture's key window hosts the page.

#include <gtest/gtest.h>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"

// While it lives, the cloud takes every call and never answers: a write
// stays under way while a page is looked at, until its own time-out.
struct SilentCloud {
    testsupport::SilentPort port;
    std::string previous { JVEnvConfig::sharedInstance()->baseApiUrl() };
    SilentCloud() { JVEnvConfig::sharedInstance()->setBaseApiUrl(port.url()); }
    ~SilentCloud() { JVEnvConfig::sharedInstance()->setBaseApiUrl(previous); }
    SilentCloud(const SilentCloud&) = delete;
    SilentCloud& operator=(const SilentCloud&) = delete;
};

struct CameraHeadlessFixture : alert_test::AlertTest {
    // As the alert fixture's settle, and the camera kit's queues too: a
    // connect or a request fails on the link's own queue, which the main
    // queue running idle does not wait for. Queues only: a silent cloud's
    // call stays under way on purpose.
    void settle(double seconds = 0.6)
    {
        testsupport::settleQueues();
        AlertTest::settle(seconds);
        testsupport::settleQueues();
    }
    void SetUp() override
    {
        AlertTest::SetUp();
        devicekit::resetKit();
        cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 4 }, { "name", "Home" } })) });
        putCamera(true, false);
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(4);
        // The camera's configuration never comes: every connect fails.
        JarvoSmartCamera::setConfigFetcher([this](const std::string&, const std::string&, auto done) {
            ++fetches;
            done(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
        });
        nav = std::make_shared<JVNavigationController>();
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        releasePage();
        window->setRootViewController(nullptr);
        settle();
        JarvoSmartCamera::setConfigFetcher(nullptr);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        devicekit::resetKit();
        AlertTest::TearDown();
    }
    void putCamera(bool online, bool asleep, const std::string& name = "Porch camera")
    {
        Value json = devicekit::deviceJSON("live-cam");
        json.set("name", name);
        json.set("isOnline", online);
        json.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        dps.set("105", asleep);
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
        cache->drain();
    }
    // The test's page goes before the window does.
    virtual void releasePage() { }

    std::shared_ptr<JVHomeCacheService> cache;
    std::shared_ptr<JVNavigationController> nav;
    int fetches { 0 };
};
