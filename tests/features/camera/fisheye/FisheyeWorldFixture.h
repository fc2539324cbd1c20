/*
 * Builds the world in dependency order: cloud records first, then the broker, the camera process,
 * the signed-in SDK and its device channel, each step using ids, ports or logins the earlier ones
 * left in the members. A test derives from the class and calls openPage() itself, so the window,
 * controllers and resources exist only for tests that want a screen. From then on the test drives
 * the page and waits with until() for a condition or with settle() for a judgeable screen.
 * TearDown runs the other way: the page lets go of its camera before the camera process, channel
 * and cloud are ended.
 */
#pragma once
// The fisheye live page's world on loopback: the local cloud with its
// mosquitto, an account whose home holds one half-fisheye camera (its
// P2P record of kind "fisheye", so the cloud names its lens per
// definition), the SDK signed in with its device channel connected, and
// camsim filming through its own lens. The page runs in a 375 × 667 key
// window under a navigation controller. Real time: camsim is another process; screens are judged
// once their work, animations and pictures have come in.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/features/camera/CameraWorldTeardown.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/support/AppResources.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tests/support/ScreenWaits.h"

class FisheyeWorldFixture : public CloudBrokerTestFixture {
protected:
    // One id names the camera everywhere: the device and its extras, the P2P record, the camsim
    // profile, the MQTT login and the page's devId. Changing it in one place only would split the
    // camera from its records.
    static constexpr const char* kCamera = "fisheye-0001";
    static constexpr const char* kP2pId = "KVFISH-000001";
    static constexpr const char* kName = "Hall fisheye camera";

    void SetUp() override
    {
        // The test's own thread becomes the main one, so work queued for the main loop runs inside
        // until() and settle().
        NSRunLoop::adoptCurrentThreadAsMain();
        CloudBrokerTestFixture::SetUp();
        // An ASSERT inside a helper returns from that helper only; this wrapper makes SetUp stop
        // too, instead of going on with half a world.
        ASSERT_NO_FATAL_FAILURE(putAccountAndCamera());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        ASSERT_NO_FATAL_FAILURE(startCamsim());
        devicekit::pointSdkAtCloud(cloud, app);
        // Needs homeId and user, both filled in by putAccountAndCamera().
        devicekit::signInAndSync(user, *cache, homeId, "Hall house", kCamera);
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user),
                "iOS_fisheye_world" },
            cache);
        // A connection alone is not enough: the channel must also hold the camera's device info
        // before a page looks for it.
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey(kCamera).isNil(); }))
            << broker->log();
        JVCameraPanelUtil::setStores(
            (dir / "covers").string(), std::make_shared<JVLoginKeychain>((dir / "keychain").string()));
        std::filesystem::create_directories(dir / "documents");
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
        // Process-wide state, like the documents directory above; TearDown sets both back for the
        // next test.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    }

    void TearDown() override
    {
        // Goes first, so the presenter disconnects while the camera and the channel are still
        // there to talk to.
        closeWindow();
        endCameraWorld(camsim, channel, cloud);
        JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory("");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        CloudBrokerTestFixture::TearDown();
    }

    // Returns false when the time runs out without failing the test, so callers wrap it in
    // ASSERT_TRUE. The seconds are real time.
    static bool until(const std::function<bool()>& done, double seconds = 60)
    {
        return NSRunLoop::runUntil(done, seconds);
    }

    // The live page pushed over a root page, as the panel factory makes it.
    void openPage()
    {
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // At scale 1 a point is a pixel, so sizes in tests can be compared directly.
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        page = std::make_shared<JVSingleHalfFisheyeCameraViewController>();
        page->setDevId(kCamera);
        // The page must find its camera by devId before it is pushed. A failure here ends only
        // openPage(), so tests call it through ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(page->currentCamera());
        nav->pushViewController(page, false);
        settle();
    }

    // The phone on its side: the screen and the window turn, then `shown`
    // hears the interface turn (once more when a control turned it first).
    void turn(JVBaseCameraViewController& shown, bool landscape)
    {
        CGRect bounds = landscape ? CGRect::make(0, 0, 667, 375) : CGRect::make(0, 0, 375, 667);
        UIScreen::mainScreen()->setBounds(bounds);
        window->setFrame(bounds);
        window->layoutIfNeeded();
        // Equal values mean the page is not yet as wanted: landscape true with isPortrait() true,
        // or both false. Then fullscreenAction() turns it; otherwise a control has already done so
        // and the page only hears of the status bar.
        if (landscape == shown.isPortrait())
            shown.fullscreenAction();
        else
            shown.applicationDidChangeStatusBarOrientation();
        settle();
    }

    void closeWindow()
    {
        if (page) {
            // The observer goes before disConnect(), so the state change that follows calls
            // nothing in a test that is ending.
            page->presenter()->setConnectStateObserver(nullptr);
            page->presenter()->disConnect();
            page->presenter()->destoryCamera();
        }
        if (window)
            window->setRootViewController(nullptr);
        UIDevice::currentDevice()->reset(); // a turned test leaves the phone upright
        page.reset();
        window.reset();
        nav.reset();
        // Runs what is still queued after the page is released, while the app resources exist;
        // they are dropped last.
        NSRunLoop::runUntilIdle();
        resources.reset();
    }

    // Until the page's work and animations are done and, while the live
    // page is on top and playing, two more pictures are shown: at most one
    // was being de-warped when the page laid out, so the second follows
    // the page's present size and view.
    void settle()
    {
        testsupport::settleScreen();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
        auto renderer = page && page->surface() ? page->surface()->epRenderer() : nullptr;
        // Waits for pictures only if one has been shown and the renderer is open; a page that is
        // covered, or not playing yet, would just use up the bound.
        if (renderer && nav && nav->topViewController() == page && renderer->lastPicture() && !renderer->isClosed()) {
            // With 40 frames shown it waits for 42, for 10 s at most. The result is ignored, so a
            // stalled stream costs time here but fails only in the test's own checks.
            auto before = renderer->framesShown();
            NSRunLoop::runUntil([&] { return renderer->framesShown() >= before + 2; }, 10);
        }
        // The new pictures may have started further work or animations, so the screen is settled
        // once more.
        testsupport::settleScreen();
    }

    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    // The shared instance, not one per test: it outlives the fixture.
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<JVSingleHalfFisheyeCameraViewController> page;
    std::int64_t homeId { 0 };
    Value user;

private:
    // Each record needs the one before it: the home takes the new account's uid, the device takes
    // the home's id and the product's id.
    void putAccountAndCamera()
    {
        CloudAccount account;
        account.uid = "fisheye-owner";
        account.username = "fisheye-owner@kalvor.test";
        account.regionCode = "EU";
        auto created = cloud.createAccount(account, "pw-fisheye-owner");
        ASSERT_TRUE(created);
        CloudHome home;
        home.ownerUid = created->uid;
        home.name = "Hall house";
        homeId = *cloud.store().createHome(home);
        CloudHomeStore homes(cloud.store());
        ASSERT_TRUE(homes.putProduct(Value::dict(
            { { "id", "camsim.fisheye" }, { "name", "Fisheye camera" }, { "category", "sp" }, { "categoryCode", "sp" },
                { "schemaInfo", Value::dict({ { "schema", CloudCameraPoints::schema(false).toJSON() } }) } })));
        CloudDevice device;
        device.devId = kCamera;
        device.homeId = homeId;
        device.name = kName;
        device.productId = "camsim.fisheye";
        device.localKey = "6a964ac7cb6204b7";
        device.online = true;
        // Initial points and the product's schema are made with the same argument, so the values
        // fit the schema that describes them.
        device.dps = CloudCameraPoints::initialPoints(false);
        ASSERT_TRUE(cloud.store().putDevice(device));
        // Read, changed and written back, so that other extras the device already has are kept.
        Value extras = homes.deviceExtras(kCamera);
        extras.set("skills", Value::dict({ { "p2pType", 2 } }));
        // The cloud-storage service knows the camera by its uuid.
        extras.set("uuid", kCamera);
        ASSERT_TRUE(homes.putDeviceExtras(kCamera, extras));
        // The p2pId, password, p2pType and kind here must equal those in startCamsim()'s profile,
        // because the app learns them from the cloud and the camera from its profile.
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kCameraRecords, kCamera,
            Value::dict({ { "p2pId", kP2pId }, { "password", "pw-fisheye-camera" }, { "p2pType", 2 },
                { "kind", "fisheye" }, { "channels", 1 }, { "udpPort", 0 }, { "tcpPort", 0 } })));
        auto session = cloud.openSession(created->uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(*created, *session);
    }

    void startCamsim()
    {
        auto [mqttUser, mqttPassword] = access().deviceLogin(kCamera);
        Value profile = Value::dict({ { "devId", kCamera }, { "name", kName }, { "kind", "fisheye" }, { "p2pType", 2 },
            { "p2pId", kP2pId }, { "password", "pw-fisheye-camera" }, { "localKey", "6a964ac7cb6204b7" },
            { "productId", "camsim.fisheye" }, { "width", 320 }, { "height", 180 }, { "fps", 10 },
            { "mqttUser", mqttUser }, { "mqttPassword", mqttPassword } });
        // Camsim is a separate process, so the certificate and the key reach it as files named on
        // its command line.
        std::string caFile = (dir / "camsim-ca.pem").string();
        testsupport::writeFile(caFile, cloud.caCertificatePem());
        std::string keyFile = (dir / "rendezvous-key").string();
        testsupport::writeFile(keyFile, "fisheye-rendezvous-key\n");
        camsim = std::make_unique<CamSimProcess>(Value::array({ profile }).toJSON(),
            std::vector<std::string> { "--rendezvous-key-file", keyFile, "--mqtt-host", brokerOptions.address,
                "--mqtt-port", std::to_string(brokerOptions.port), "--mqtt-ca", caFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        ASSERT_TRUE(until([&] { return camsim->mqttReady(kCamera); }, 30)) << "camsim's MQTT device";
        // Written last because the rendezvous port is known only once the process is up. The key
        // is the one put in the key file.
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kRendezvous, "server",
            Value::dict({ { "host", "127.0.0.1" }, { "port", std::int64_t(camsim->rendezvousPort()) },
                { "key", "fisheye-rendezvous-key" } })));
    }
};
