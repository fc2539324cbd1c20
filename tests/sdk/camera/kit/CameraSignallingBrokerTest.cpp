// A camera of P2P type 4 through the camera object: its offer leaves as a
// protocol-302 command of its device object over mosquitto, camsim's MQTT
// device answers on the camera's topic, the device object hands the answer
// to the framework, and the link comes up.

#include <gtest/gtest.h>

#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/camera/kit/FirstFrameCounter.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

const char* kDoorProfiles = R"([
 {"devId": "kit_door", "name": "Front door", "kind": "doorbell", "p2pType": 4,
  "password": "pw-door", "localKey": "0123456789abcdef", "productId": "camsim_doorbell", "width": 320, "height": 180}
])";

} // namespace

TEST(CameraSignallingBroker, TypeFourConnectsOverProtocol302ThroughTheDeviceObject)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
    devicekit::resetKit();
    MqttTestBroker broker;
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    std::string passwordFile = (broker.dir.path() / "device-password").string();
    testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
    CamSimProcess camsim(kDoorProfiles, { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()),
        "--mqtt-ca", broker.caFile, "--mqtt-user", MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
    ASSERT_TRUE(camsim.ok()) << camsim.ready().toJSON();

    auto cache = JVHomeCacheService::sharedInstance();
    auto channel = devicekit::kitChannelTo(broker, cache);
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
    Value door = devicekit::deviceJSON("kit_door", 2.2, "0123456789abcdef");
    door.set("skills", Value::dict({ { "p2pType", 4 } }));
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(door) }, 1);
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
    ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_kit_302", "kit_door"));

    // The signalling the kit logged: types and lengths only.
    std::vector<std::string> logged;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kJVCameraAPMLogNotification,
        [&](const NSNotification& n) { logged.push_back(n.userInfo.toJSON()); });

    JarvoSmartCamera::setConfigFetcher([](const std::string& devId, const std::string&, auto done) {
        done(Value::dict({ { "id", devId }, { "password", "pw-door" }, { "p2pSpecifiedType", 4 },
            { "p2pConfig", Value::dict({ { "ices", Value::array({ Value::dict({ { "urls", "stun:127.0.0.1:3478" } }) }) } }) } }));
    });
    auto frames = std::make_shared<FirstFrameCounter>();
    std::optional<long> outcome;
    // camsim's MQTT device may still be joining the broker: an offer nobody
    // answers times out (-2), so a connect is tried again while it comes up.
    std::shared_ptr<JarvoSmartCamera> camera;
    for (int attempt = 0; attempt < 6 && outcome.value_or(-2) == -2; ++attempt) {
        camera = JarvoSmartCamera::initWithDeviceId("kit_door");
        camera->addObserver(frames);
        outcome.reset();
        camera->connect([&] { outcome = 0; }, [&](const NSError& e) { outcome = e.code(); });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome.has_value(); }, 60));
    }
    ASSERT_EQ(outcome, 0);
    std::optional<bool> previewed;
    camera->startPreview([&] { previewed = true; }, [&](const NSError&) { previewed = false; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return previewed.has_value() && frames->count == 1; }, 60));
    EXPECT_TRUE(*previewed);
    camera->disConnect();
    camera.reset();

    bool sentOk = false;
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("\"sid\""), std::string::npos) << line;
        EXPECT_EQ(line.find("candidates"), std::string::npos) << line;
        sentOk = sentOk || line.find("\"p2p_3_0_mqtt_send_result\":\"ok\"") != std::string::npos;
    }
    EXPECT_TRUE(sentOk) << "the offer was published through the device object";
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
    JarvoSmartCamera::setConfigFetcher(nullptr);
    NSRunLoop::runUntilIdle();
    channel->close();
    jvSetDeviceKitChannel(nullptr);
    JarvoUser::clearUserInfo();
    devicekit::resetKit();
}
