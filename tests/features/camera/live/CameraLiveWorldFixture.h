#pragma once
// The live panel's world on loopback: the local cloud with its mosquitto,
// an account whose home holds one PTZ camera (its product's schema, its
// P2P record and the rendezvous server the cloud hands out), the SDK
// signed in with its device channel connected, and camsim playing the
// camera: its link through the rendezvous, its points as an MQTT device
// with the login the cloud gave it, its uploads to the cloud's HTTPS
// side. Real time: camsim is another process; a test that waits out a
// write's time-out holds the clock for its rest (holdClock()).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/features/camera/CameraWorldTeardown.h"
#include "tests/sdk/device/DeviceKitBrokerWorld.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/tools/cloud/CloudOwnerHome.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tests/support/ClockWaits.h"

class CameraLiveWorldFixture : public CloudBrokerTestFixture {
protected:
    static constexpr const char* kCamera = "live-ptz-0001";
    static constexpr const char* kP2pId = "KVLIVE-000001";

    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        CloudBrokerTestFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(putAccountAndCamera());
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        ASSERT_NO_FATAL_FAILURE(startCamsim());
        devicekit::pointSdkAtCloud(cloud, app);
        ASSERT_NO_FATAL_FAILURE(signInAndSync());
        ASSERT_NO_FATAL_FAILURE(connectKit());
        JVCameraPanelUtil::setStores((dir / "covers").string(), std::make_shared<JVLoginKeychain>((dir / "keychain").string()));
    }

    void TearDown() override
    {
        releaseClock();
        if (presenter) {
            // The test's own observers die with its body.
            presenter->setConnectStateObserver(nullptr);
            presenter->setPlaybackStateObserver(nullptr);
            presenter->setCameraPresenterDelegate(nullptr);
            presenter->disConnect();
            presenter->destoryCamera();
        }
        presenter.reset();
        endCameraWorld(camsim, channel, cloud);
        CloudBrokerTestFixture::TearDown();
    }

    // Waits for the peers (bounded, real time).
    static bool until(const std::function<bool()>& done, double seconds = 60) { return NSRunLoop::runUntil(done, seconds); }

    // The camera's motor as camsim tells it.
    Value ptz() { return camsim->control(kCamera, Value::dict())["ptz"]; }

    // A presenter with the live page's play mode and observers, connected.
    void openConnected()
    {
        presenter = JVCameraPresenter::initWithDevid(kCamera);
        presenter->setPlayMode(1);
        presenter->cameraPanelWillAppear();
        presenter->setConnectStateObserver([this](unsigned s) { connects.push_back(s); });
        presenter->connect();
        ASSERT_TRUE(until([&] { return presenter->connectState() == JVCameraConnectStateConnected
                                    || presenter->connectState() == JVCameraConnectStateFailed; }));
        ASSERT_EQ(presenter->connectState(), JVCameraConnectStateConnected);
    }

    // For a test that waits out a write's time-out: the clock is held from
    // here to the test's end. The link is up by then, so its timers stay on
    // the real clock (waiting meanwhile); what starts later (the writes'
    // time-outs, sheets, alerts, toasts) runs on the held one.
    void holdClock()
    {
        ASSERT_FALSE(heldClock) << "held once a test";
        heldClock = ManualClock::install(Clock::current().wallNow());
    }
    // Waits out the time-out of a write of `dp` to `point` the camera does
    // not hear: once the camera has had every write sent so far and
    // answered those it hears, leaving `unheard` writes of `dp` waiting,
    // the clock moves past the write's bound at once.
    void timeOut(const JarvoSmartCameraDPManager& dp, const char* point, std::size_t unheard = 1)
    {
        ASSERT_TRUE(heldClock) << "holdClock() first";
        // What the answers so far set off has gone out first.
        ASSERT_TRUE(testsupport::settleWork());
        ASSERT_NO_FATAL_FAILURE(reachCamera());
        ASSERT_TRUE(testsupport::settleWork());
        ASSERT_EQ(dp.pendingCount(), unheard) << "writes the camera left unanswered";
        // The broker's answers to the publishes have their own bound on the held clock.
        ASSERT_TRUE(until([] { return jvDeviceKitChannel()->unansweredPublishCount() == 0; }));
        heldClock->advance(JarvoSmartCameraDPManager::timeOutFor(point) + 0.5);
        NSRunLoop::runUntilIdle();
    }
    // Writes the siren's point as it stands and waits for the camera's
    // report. The camera takes its commands in order, so by then it has had
    // every write sent before and answered each it hears.
    void reachCamera()
    {
        auto probe = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
        std::optional<std::optional<NSError>> answer;
        probe->setValue_forDP(probe->valueForDP("159"), "159", [&](const Value&) { answer.emplace(); },
            [&](const NSError& error) { answer = error; });
        ASSERT_TRUE(until([&] { return answer.has_value(); })) << "the camera's report of its siren";
        ASSERT_FALSE(*answer) << (*answer)->localizedDescription();
    }
    // What began on the held clock ends on it before it goes: the toasts'
    // two seconds and the animations run out.
    void releaseClock()
    {
        if (!heldClock)
            return;
        testsupport::advanceSettled(*heldClock, 5, 0.05);
        heldClock.reset();
    }

    std::shared_ptr<ManualClock> heldClock;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JVCameraPresenter> presenter;
    std::vector<unsigned> connects;
    std::int64_t homeId { 0 };
    Value user;
    // Set before SetUp: camsim plays the camera as a battery camera asleep
    // until woken over MQTT (its profile's "sleeper", docs/protocols.md 63.10).
    Value sleeper;

private:
    void putAccountAndCamera()
    {
        ASSERT_NO_FATAL_FAILURE(putOwnerWithHome(cloud, "live", "Garden house", owner, homeId));
        CloudHomeStore homes(cloud.store());
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "camsim.live.ptz" }, { "name", "PTZ camera" },
            { "category", "sp" }, { "categoryCode", "sp" },
            { "schemaInfo", Value::dict({ { "schema", cameralive::ptzSchema().toJSON() } }) } })));
        CloudDevice device;
        device.devId = kCamera;
        device.homeId = homeId;
        device.name = "Garden PTZ camera";
        device.productId = "camsim.live.ptz";
        device.localKey = "5a5b5c5d5e5f6061";
        device.online = true;
        device.dps = cameralive::ptzPoints();
        ASSERT_TRUE(cloud.store().putDevice(device));
        Value extras = homes.deviceExtras(kCamera);
        extras.set("skills", Value::dict({ { "p2pType", 2 } }));
        ASSERT_TRUE(homes.putDeviceExtras(kCamera, extras));
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kCameraRecords, kCamera,
            Value::dict({ { "p2pId", kP2pId }, { "password", "pw-live-camera" }, { "p2pType", 2 }, { "kind", "ptz" },
                { "channels", 1 }, { "udpPort", 0 }, { "tcpPort", 0 } })));
        auto session = cloud.openSession(owner.uid, app.appKey);
        ASSERT_TRUE(session);
        user = cloud.loginResult(owner, *session);
    }

    void startCamsim()
    {
        auto [mqttUser, mqttPassword] = access().deviceLogin(kCamera);
        Value profile = Value::dict({ { "devId", kCamera }, { "name", "Garden PTZ camera" }, { "kind", "ptz" },
            { "p2pType", 2 }, { "p2pId", kP2pId }, { "password", "pw-live-camera" }, { "localKey", "5a5b5c5d5e5f6061" },
            { "productId", "camsim.live.ptz" }, { "width", 320 }, { "height", 180 }, { "fps", 10 },
            { "mqttUser", mqttUser }, { "mqttPassword", mqttPassword } });
        if (!sleeper.isNil())
            profile.set("sleeper", sleeper);
        std::string caFile = (dir / "camsim-ca.pem").string();
        testsupport::writeFile(caFile, cloud.caCertificatePem());
        std::string keyFile = (dir / "rendezvous-key").string();
        testsupport::writeFile(keyFile, "live-rendezvous-key\n");
        // Its uploads (a memory point's snapshot) go to the cloud too.
        std::string base = cloud.url("/");
        camsim = std::make_unique<CamSimProcess>(Value::array({ profile }).toJSON(),
            std::vector<std::string> { "--rendezvous-key-file", keyFile, "--mqtt-host", brokerOptions.address,
                "--mqtt-port", std::to_string(brokerOptions.port), "--mqtt-ca", caFile, "--cloud-url",
                base.substr(0, base.size() - 1), "--cloud-ca", caFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        // A wake sent at once must find the sleeper listening, and the
        // camera's word that it is online must not come after a test set
        // its record offline.
        ASSERT_TRUE(until([&] { return camsim->mqttReady(kCamera); }, 30)) << "camsim's MQTT device";
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraDemo::kRendezvous, "server",
            Value::dict({ { "host", "127.0.0.1" }, { "port", std::int64_t(camsim->rendezvousPort()) },
                { "key", "live-rendezvous-key" } })));
    }


    void signInAndSync()
    {
        devicekit::signInAndSync(user, *cache, homeId, "Garden house", kCamera);
    }

    void connectKit()
    {
        channel = devicekit::connectChannel(user,
            { cloud.caCertificatePem(), brokerOptions.address, brokerOptions.port, mqttLogin(user), "iOS_camera_live_world" }, cache);
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey(kCamera).isNil(); }))
            << broker->log();
        auto marker = devicekit::subscribeMarker(*channel, kCamera);
        ASSERT_TRUE(eventually([&] { return marker->has_value(); }));
    }

    CloudAccount owner;
};
