#pragma once
// The classic panel's world on loopback: the local cloud with its
// mosquitto, an account whose home holds one battery doorbell on the
// classic panel (its product's schema and points, its P2P record, the
// rendezvous the cloud hands out), the SDK signed in with its device
// channel connected, and camsim playing the camera asleep until the wake
// message reaches it over MQTT (or, for a world that says so, a doorbell
// that never sleeps). Real time: camsim is another process.

#include <gtest/gtest.h>

#include <iostream>

#include "features/camera/classic/JVCameraStatusView.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "uikit/core/alert/JVAlertView.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/features/camera/CameraWorldTeardown.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudOwnerHome.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tests/support/ClockWaits.h"

class ClassicWorldFixture : public CloudBrokerTestFixture {
protected:
    static constexpr const char* kCamera = "classic-bell-0001";
    static constexpr const char* kP2pId = "KVCLASSIC-000001";
    static constexpr const char* kLocalKey = "6a6b6c6d6e6f7071";
    static constexpr int kWakeDelayMs = 500;

    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        CloudBrokerTestFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(putAccountAndCamera());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        ASSERT_NO_FATAL_FAILURE(startCamsim());
        devicekit::pointSdkAtCloud(cloud, app);
        devicekit::signInAndSync(user, *cache, homeId, "Bell house", kCamera);
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user), "iOS_camera_classic_world" },
            cache);
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey(kCamera).isNil(); }))
            << broker->log();
        auto marker = devicekit::subscribeMarker(*channel, kCamera);
        ASSERT_TRUE(eventually([&] { return marker->has_value(); }));
        JVCameraPanelUtil::setStores((dir / "covers").string(), std::make_shared<JVLoginKeychain>((dir / "keychain").string()));
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        // An alert still closing keeps its window up until its animation
        // ends, which a later test's held clock may never let happen.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        testsupport::settleWork();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        resources.reset();
        endCameraWorld(camsim, channel, cloud);
        CloudBrokerTestFixture::TearDown();
    }

    static bool until(const std::function<bool()>& done, double seconds = 60) { return NSRunLoop::runUntil(done, seconds); }
    // Waits for the panel to go live after it woke the camera. When the
    // wake-up ran out (its 10 s pass on the wall clock while camsim is slow
    // on a loaded machine) the panel offers a retry, and this taps it once,
    // as a user would: after answering the doorbell's chime question first
    // when it covers the panel.
    bool untilLive(JVCameraStatusView& status, const std::function<bool()>& live)
    {
        auto offersRetry = [&] { return !status.isHidden() && status.style() == JVCameraStatusViewStyleRetry; };
        if (!until([&] { return live() || offersRetry(); }))
            return false;
        if (live())
            return true;
        std::cerr << "the panel offered a retry (\"" << status.text() << "\"); tapping it\n";
        if (!answerTheChimeQuestion())
            return false;
        if (auto tapped = UITestDriver::tapView(*status.retryButton()); !tapped) {
            std::cerr << "the retry could not be tapped: " << tapped.error().message() << "\n";
            return false;
        }
        return until(live);
    }
    // The doorbell's first look asks for its chime over the whole screen;
    // the question is answered "without" when it is up.
    bool answerTheChimeQuestion()
    {
        if (!UITestDriver::findViewWithText(jv_localized("ipc_chime_type_without")))
            return true;
        if (auto tapped = UITestDriver::tapViewWithText("No chime"); !tapped) {
            std::cerr << "the chime question could not be answered: " << tapped.error().message() << "\n";
            return false;
        }
        settle();
        if (auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_chime_done"); !tapped) {
            std::cerr << "the chime question could not be closed: " << tapped.error().message() << "\n";
            return false;
        }
        return until([] { return !UITestDriver::findViewWithText(jv_localized("ipc_chime_type_without")); });
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // Wakes the camera from camsim's side and waits for its "awake" report.
    void wakeTheCamera()
    {
        control(Value::dict({ { "sleep", false } }));
        auto manager = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
        ASSERT_TRUE(until([&] { return manager->valueForDP("149").boolValue(); })) << "the camera's awake report";
    }
    Value control(Value command) { return camsim->control(kCamera, std::move(command)); }
    // The panel the camera's product names; list-style worlds take "CameraPbList".
    virtual const char* uiName() const { return "commonCamera"; }
    // Worlds whose camera has a lamp (its point in the schema, camsim
    // keeping it) take true.
    virtual bool hasLamp() const { return false; }
    // Worlds whose camera turns (a motor in camsim, the motion and
    // direction points in the schema) take true.
    virtual bool hasMotor() const { return false; }
    // Worlds whose doorbell never sleeps (no wake point "149", camsim
    // without a sleeper) take false.
    virtual bool sleeps() const { return true; }

    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> nav;
    std::int64_t homeId { 0 };
    Value user;
    CloudAccount owner;

private:
    void putAccountAndCamera()
    {
        ASSERT_NO_FATAL_FAILURE(putOwnerWithHome(cloud, "classic", "Bell house", owner, homeId));
        CloudHomeStore homes(cloud.store());
        Value schema = CloudCameraPoints::batteryDoorbellSchema();
        if (hasLamp())
            CloudCameraPoints::addLampSchema(schema);
        if (hasMotor())
            CloudCameraPoints::addMotionAndDirectionSchema(schema);
        if (!sleeps()) {
            Value awake = Value::array();
            for (const auto& point : schema.arrayValue())
                if (point["id"].intValue() != 149)
                    awake.append(point);
            schema = awake;
        }
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "camsim.classic.bell" }, { "name", "Battery doorbell" },
            { "category", "sp" }, { "categoryCode", "sp" },
            { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) },
            { "panel", Value::dict({ { "uiType", "NA" }, { "uiName", uiName() } }) } })));
        CloudDevice device;
        device.devId = kCamera;
        device.homeId = homeId;
        device.name = "Back door bell";
        device.productId = "camsim.classic.bell";
        device.localKey = kLocalKey;
        device.online = true;
        device.dps = CloudCameraPoints::batteryDoorbellPoints();
        if (hasLamp())
            CloudCameraPoints::addLampPoints(device.dps);
        if (hasMotor())
            CloudCameraPoints::addMotionAndDirectionPoints(device.dps);
        if (!sleeps())
            device.dps.remove("149");
        ASSERT_TRUE(cloud.store().putDevice(device));
        Value extras = homes.deviceExtras(kCamera);
        extras.set("skills", Value::dict({ { "p2pType", 2 } }));
        ASSERT_TRUE(homes.putDeviceExtras(kCamera, extras));
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kCameraRecords, kCamera,
            Value::dict({ { "p2pId", kP2pId }, { "password", "pw-classic-camera" }, { "p2pType", 2 }, { "kind", "doorbell" },
                { "channels", 1 }, { "udpPort", 0 }, { "tcpPort", 0 } })));
        auto session = cloud.openSession(owner.uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(owner, *session);
    }

    void startCamsim()
    {
        auto [mqttUser, mqttPassword] = access().deviceLogin(kCamera);
        Value profile = Value::dict({ { "devId", kCamera }, { "name", "Back door bell" }, { "kind", hasMotor() ? "ptz" : "doorbell" },
            { "p2pType", 2 }, { "p2pId", kP2pId }, { "password", "pw-classic-camera" }, { "localKey", kLocalKey },
            { "productId", "camsim.classic.bell" }, { "width", 320 }, { "height", 180 }, { "fps", 10 },
            { "mqttUser", mqttUser }, { "mqttPassword", mqttPassword } });
        if (sleeps())
            profile.set("sleeper", Value::dict({ { "wakeDelayMs", kWakeDelayMs }, { "battery", 80 }, { "temperature", 21 },
                                       { "humidity", 40 } }));
        if (hasLamp())
            profile.set("classicPoints", Value::array({ "138" }));
        std::string caFile = (dir / "camsim-ca.pem").string();
        testsupport::writeFile(caFile, cloud.caCertificatePem());
        std::string keyFile = (dir / "rendezvous-key").string();
        testsupport::writeFile(keyFile, "classic-rendezvous-key\n");
        camsim = std::make_unique<CamSimProcess>(Value::array({ profile }).toJSON(),
            std::vector<std::string> { "--rendezvous-key-file", keyFile, "--mqtt-host", brokerOptions.address,
                "--mqtt-port", std::to_string(brokerOptions.port), "--mqtt-ca", caFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        // The panel's first wake must find the camera listening.
        ASSERT_TRUE(until([&] { return camsim->mqttReady(kCamera); }, 30)) << "camsim's MQTT device";
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kRendezvous, "server",
            Value::dict({ { "host", "127.0.0.1" }, { "port", std::int64_t(camsim->rendezvousPort()) },
                { "key", "classic-rendezvous-key" } })));
    }
};
