/*
 * Brings up the whole chain in SetUp in a fixed order: cloud records, broker, camsim, the SDK's
 * sign-in and sync, then the device channel, each step reading members that earlier ones filled. A
 * camera's index in one constant table ties its cloud record to its camsim profile, since both
 * derive the password and local key from it. Derived fixtures add devices through two virtual
 * hooks and open and close the window themselves. Tests wait with until and settle, which run the
 * main run loop on the test's own thread so that callbacks can arrive.
 */
#pragma once
// The grid's world on loopback: the local cloud with its mosquitto, an
// account whose home holds five cameras (their product's schema, their
// P2P records and the rendezvous server the cloud hands out), the SDK
// signed in with its device channel connected, and one camsim process
// playing all five. Real time: camsim is another process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/features/camera/CameraWorldTeardown.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudOwnerHome.h"
#include "tests/support/AppResources.h"
#include "tests/tools/cloud/CloudSdkPointing.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tests/support/ScreenWaits.h"

class MultiCameraWorldFixture : public CloudBrokerTestFixture {
protected:
    struct Camera {
        std::string devId, name, p2pId;
    };
    // The position matters: password(i) and localKey(i) are made from it, and sessions and
    // framesOf take it as an unchecked index. The first camera is synced with the sign-in, the
    // others one by one after it.
    const std::vector<Camera> cameras = {
        { "grid-cam-0001", "Front door", "KVGRID-000001" },
        { "grid-cam-0002", "Garden", "KVGRID-000002" },
        { "grid-cam-0003", "Garage", "KVGRID-000003" },
        { "grid-cam-0004", "Hallway", "KVGRID-000004" },
        { "grid-cam-0005", "Terrace", "KVGRID-000005" },
    };

    void SetUp() override
    {
        // The waits below run the main run loop from this thread, so it is adopted before any step
        // can schedule work there.
        NSRunLoop::adoptCurrentThreadAsMain();
        CloudBrokerTestFixture::SetUp();
        // An ASSERT inside a helper returns from that helper only; this wrapper is what stops
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(putAccountAndCameras());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        ASSERT_NO_FATAL_FAILURE(startCamsim());
        // Comes before the sign-in, so that the sync's requests go to the local cloud.
        pointSdkAtCloud(cloud, app);
        ASSERT_NO_FATAL_FAILURE(signInAndSync());
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user), "iOS_camera_grid_world" }, cache);
        ASSERT_TRUE(eventually([&] { return channel->isConnected(); })) << broker->log();
        JVCameraPanelUtil::setStores((dir / "covers").string(), std::make_shared<JVLoginKeychain>((dir / "keychain").string()));
    }

    void TearDown() override
    {
        // Runs before the base's TearDown because it still uses the cloud. GoogleTest calls
        // TearDown after a failed SetUp too, so camsim or channel may still be null here.
        endCameraWorld(camsim, channel, cloud);
        CloudBrokerTestFixture::TearDown();
    }

    // The time is an upper limit, not a delay. Running out returns false and fails nothing by
    // itself, so a caller has to check the result.
    static bool until(const std::function<bool()>& done, double seconds = 60) { return NSRunLoop::runUntil(done, seconds); }

    // A 375 × 667 key window with a navigation controller, its home the current one.
    void openWindow()
    {
        // Opened before the first view is made and, in closeWindow, released after the last one is
        // gone.
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // At scale 1 a point is a pixel.
        UIScreen::mainScreen()->setScale(1);
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void closeWindow()
    {
        // A derived TearDown calls this even when SetUp stopped before openWindow, so there may be
        // no window. The controllers are let go first, then the queued work runs while the
        // resources are still there.
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        resources.reset();
    }
    // Until the screens' work and animations (pushes, the progress HUD's
    // fade) are done, and every playing video view shows a picture drawn at
    // its present size.
    void settle()
    {
        testsupport::settleScreen();
        if (window)
            window->layoutIfNeeded();
        // Layout can queue new work, so the loop runs again before the video is judged. The last
        // settleScreen takes in whatever started during the wait for the pictures.
        NSRunLoop::runUntilIdle();
        if (window)
            testsupport::settleWorkAnd([&] { return videoDrawnAtSize(*window); });
        testsupport::settleScreen();
    }
    static bool videoDrawnAtSize(UIView& root)
    {
        // A paused, hidden or background view, or one with no backing size, may get no new
        // picture, so waiting for it could last until the timeout. A view grown from 187 to 375
        // pixels wide counts as not drawn until a 375 pixel picture is shown.
        if (auto video = dynamic_cast<JarvoSmartEAGLView*>(&root); video && !video->paused() && !video->isHidden()
            && !video->isEnterBackground() && video->backingWidth() > 0 && video->backingHeight() > 0) {
            auto shown = video->presentedImage();
            if (!shown || shown->pixelWidth() != video->backingWidth() || shown->pixelHeight() != video->backingHeight())
                return false;
        }
        for (const auto& child : root.subviews())
            if (!videoDrawnAtSize(*child))
                return false;
        return true;
    }
    // The P2P links camsim holds open for a camera.
    std::int64_t sessions(std::size_t i) { return camsim->control(cameras[i].devId, Value::dict())["sessions"].intValue(); }
    std::size_t framesOf(std::size_t i)
    {
        std::size_t n = 0;
        for (const auto& r : camsim->reports("frame"))
            n += r["camera"].stringValue() == cameras[i].devId ? 1 : 0;
        return n;
    }

    // More devices of the home (a station and its channels, say), put
    // before camsim starts, and their camsim profiles.
    // What camsim's cameras stream: small and slow for the tests, as an SD
    // stream is for the benchmarks.
    struct StreamSize {
        // Read when startCamsim builds the profiles, so a derived fixture sets it before calling
        // this SetUp; a later change does not reach the running camsim.
        int width { 192 }, height { 108 }, fps { 5 };
    } stream;
    // Called after the five cameras are stored and before the session is opened. signInAndSync
    // names only those five, so a test can bring its own devices into the cache with syncDevice.
    virtual void putMoreDevices(CloudHomeStore&) { }
    virtual void addMoreProfiles(Value&) { }
    Value cameraProfile(const std::string& devId, const std::string& name, const std::string& kind, const std::string& p2pId,
        const std::string& password, const std::string& localKey, int channels = 1)
    {
        // The mqttUser entry also makes startCamsim wait for this device to report ready.
        auto [mqttUser, mqttPassword] = access().deviceLogin(devId);
        return Value::dict({ { "devId", devId }, { "name", name }, { "kind", kind }, { "p2pType", 2 }, { "p2pId", p2pId },
            { "password", password }, { "localKey", localKey }, { "productId", "camsim.grid.cam" }, { "width", stream.width },
            { "height", stream.height }, { "fps", stream.fps }, { "channels", channels }, { "mqttUser", mqttUser }, { "mqttPassword", mqttPassword } });
    }
    // The cloud's records of a camera the app links to.
    void putCameraRecord(CloudHomeStore& homes, const CloudDevice& device, const std::string& p2pId, const std::string& password,
        const std::string& kind, int channels = 1)
    {
        ASSERT_TRUE(cloud.store().putDevice(device));
        // Read back and changed in one key, so extras stored earlier for the device are kept.
        Value extras = homes.deviceExtras(device.devId);
        extras.set("skills", Value::dict({ { "p2pType", 2 } }));
        ASSERT_TRUE(homes.putDeviceExtras(device.devId, extras));
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kCameraRecords, device.devId,
            Value::dict({ { "p2pId", p2pId }, { "password", password }, { "p2pType", 2 }, { "kind", kind }, { "channels", channels },
                { "udpPort", 0 }, { "tcpPort", 0 } })));
    }
    // Syncs one more device into the home cache.
    void syncDevice(const std::string& devId)
    {
        // Either callback counts, so a refused sync ends the wait at once and passes here.
        // signInAndSync looks in the cache afterwards to catch that.
        int answers = 0;
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, [&] { ++answers; }, [&](const NSError&) { ++answers; });
        ASSERT_TRUE(until([&] { return answers > 0; }, 20));
        cache->drain();
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::int64_t homeId { 0 };
    Value user;

private:
    std::string password(std::size_t i) const { return "pw-grid-camera-" + std::to_string(i); }
    // Called once for the cloud record and once for the camsim profile, which must agree. The
    // single digit of an index up to 9 makes 16 characters; index 10 would make 17.
    std::string localKey(std::size_t i) const { return "6a6b6c6d6e6f707" + std::to_string(i); }

    void putAccountAndCameras()
    {
        ASSERT_NO_FATAL_FAILURE(putOwnerWithHome(cloud, "grid", "Lake house", owner, homeId));
        CloudHomeStore homes(cloud.store());
        // The cameras below name this product by its id. Its schema and their initial points are
        // built with the same flag, so change both together.
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "camsim.grid.cam" }, { "name", "Camera" }, { "category", "sp" },
            { "categoryCode", "sp" }, { "schemaInfo", Value::dict({ { "schema", CloudCameraPoints::schema(false).toJSON() } }) } })));
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            CloudDevice device;
            device.devId = cameras[i].devId;
            device.homeId = homeId;
            device.name = cameras[i].name;
            device.productId = "camsim.grid.cam";
            device.localKey = localKey(i);
            device.online = true;
            device.dps = CloudCameraPoints::initialPoints(false);
            ASSERT_NO_FATAL_FAILURE(putCameraRecord(homes, device, cameras[i].p2pId, password(i), "standard"));
        }
        ASSERT_NO_FATAL_FAILURE(putMoreDevices(homes));
        auto session = cloud.openSession(owner.uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(owner, *session);
    }

    void startCamsim()
    {
        Value profiles = Value::array();
        for (std::size_t i = 0; i < cameras.size(); ++i)
            profiles.append(cameraProfile(cameras[i].devId, cameras[i].name, "standard", cameras[i].p2pId, password(i), localKey(i)));
        addMoreProfiles(profiles);
        std::string caFile = (dir / "camsim-ca.pem").string();
        testsupport::writeFile(caFile, cloud.caCertificatePem());
        std::string keyFile = (dir / "rendezvous-key").string();
        // camsim reads the key from this file, and the cloud's record at the end of this method
        // repeats it without the newline. Both have to carry the same key.
        testsupport::writeFile(keyFile, "grid-rendezvous-key\n");
        camsim = std::make_unique<CamSimProcess>(profiles.toJSON(),
            std::vector<std::string> { "--rendezvous-key-file", keyFile, "--mqtt-host", brokerOptions.address, "--mqtt-port",
                std::to_string(brokerOptions.port), "--mqtt-ca", caFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        // Each camera's word that it is online comes before the app listens,
        // not after a test set its record offline.
        for (const auto& profile : profiles.arrayValue()) {
            // A profile added by a derived fixture may have no MQTT login; waiting for that one
            // would run into the 30 seconds.
            if (profile.contains("mqttUser")) {
                ASSERT_TRUE(until([&] { return camsim->mqttReady(profile["devId"].stringValue()); }, 30))
                    << profile["devId"].stringValue();
            }
        }
        // The port is known only once camsim runs, so this record cannot be stored with the
        // others. It is in place before the SDK signs in.
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kRendezvous, "server",
            Value::dict({ { "host", "127.0.0.1" }, { "port", std::int64_t(camsim->rendezvousPort()) }, { "key", "grid-rendezvous-key" } })));
    }

    void signInAndSync()
    {
        devicekit::signInAndSync(user, *cache, homeId, "Lake house", cameras[0].devId);
        for (std::size_t i = 1; i < cameras.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(syncDevice(cameras[i].devId));
        for (const auto& c : cameras)
            ASSERT_TRUE(cache->getDeviceInfoWithDevId(c.devId)) << c.devId;
    }

    CloudAccount owner;
};
