// Cameras of P2P type 4: the offer and the answer travel as protocol-302
// messages through mosquitto, between the app's MQTT channel and camsim's
// MQTT devices; the link then runs over UDP or TCP as the answer says.

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/camera/framework/CameraLinkFixture.h"

namespace {

// Hands every protocol-302 message's data to the framework, as the P2P
// implementation does with what its device object receives.
class SignalFeeder : public JarvoSmartMQTTChannelDelegate {
public:
    std::atomic<int> fed { 0 };
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state, const std::optional<NSError>&) override
    {
        if (state == 2)
            connected = true;
    }
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel& message,
        const std::string&) override
    {
        if (message.protocol() != 302 || !message.message().isDictionary())
            return;
        std::string text = message.message().toJSON();
        JVCameraSdk::SetMqttMsg(text.data(), text.size());
        ++fed;
    }
    bool connected { false };
};

const char* kProfiles = R"([
 {"devId": "cam_door", "name": "Front door", "kind": "doorbell", "p2pType": 4,
  "password": "pw-door", "localKey": "0123456789abcdef", "productId": "camsim_doorbell"},
 {"devId": "cam_door_tcp", "name": "Back door", "kind": "doorbell", "p2pType": 4,
  "password": "pw-back", "localKey": "fedcba9876543210", "productId": "camsim_doorbell", "transports": ["tcp"]}
])";

// Connects with the token form and no candidates, so the offer goes out;
// a device that has not joined the broker yet leaves the offer unanswered,
// so a time-out is tried again while camsim's devices come up.
int connectBySignalling(const std::shared_ptr<JVCamera>& camera, const std::string& credential)
{
    int code = JVLinkCode::kTimeout;
    for (int attempt = 0; attempt < 6 && code == JVLinkCode::kTimeout; ++attempt) {
        auto future = std::async(std::launch::async, [&] {
            return camera->connectWithUserName("admin", credential, "", "trace");
        });
        NSRunLoop::runUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60);
        code = future.get();
    }
    return code;
}

} // namespace

TEST(CameraSignallingTest, TypeFourConnectsThroughOfferAndAnswerOverMosquitto)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    MqttTestBroker broker;
    ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
    std::string passwordFile = (broker.dir.path() / "device-password").string();
    testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
    CamSimProcess camsim(kProfiles, { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()),
        "--mqtt-ca", broker.caFile, "--mqtt-user", MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
    ASSERT_TRUE(camsim.ok()) << camsim.ready().toJSON();

    auto channel = JarvoSmartMQTTChannel::create();
    channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; }, nullptr });
    auto feeder = std::make_shared<SignalFeeder>();
    channel->addDelegate(feeder);
    auto config = mqttAppConfig(broker, "iOS_camera_signalling");
    channel->startConnectToHostWithMqttConfig(config);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return feeder->connected; }, 60));

    struct Camera {
        const char* devId;
        const char* password;
        const char* localKey;
        bool tcp;
    };
    const Camera cameras[] = { { "cam_door", "pw-door", "0123456789abcdef", false },
        { "cam_door_tcp", "pw-back", "fedcba9876543210", true } };
    std::map<std::string, std::string> keys;
    for (const auto& c : cameras) {
        keys[c.devId] = c.localKey;
        bool subscribed = false;
        channel->subscribeToTopic(std::string("smart/mb/in/") + c.devId,
            Value::dict({ { "gwId", c.devId }, { "localKey", c.localKey }, { "pv", 2.2 } }), [&] { subscribed = true; },
            nullptr);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return subscribed; }, 60));
    }
    // The send block publishes each offer as the P2P implementation does.
    std::atomic<int> offers { 0 };
    JVCameraSdk::initP2pModuleV2WithLocalId("uid-1", [&, channel](const std::string& devId, const std::string& signal) {
        ++offers;
        std::string key = keys[devId];
        DispatchQueue::main()->async([channel, devId, signal, key] {
            JarvoSmartPublishMessageModel model;
            model.setDevId(devId);
            model.setLocalKey(key);
            model.setProtocol(302);
            model.setPv(2.2);
            model.setBody(Value::fromJSON(signal).value_or(Value()));
            channel->publishMessageWithMessageModel(model, "smart/mb/out/" + devId, nullptr,
                [](const NSError& error) { ADD_FAILURE() << error.description(); });
        });
    });

    for (const auto& c : cameras) {
        SCOPED_TRACE(c.devId);
        // camsim's MQTT devices may still be joining the broker: an offer
        // that finds nobody times out, so wait for the device to be there.
        auto camera = JVCamera::initWithDID(c.devId, "pid");
        camera->setUsesMqttSignalling(true);
        auto recorder = std::make_shared<CameraRecorder>();
        camera->setDelegate(recorder);
        std::string credential = CamSimProcess::credential(c.password, c.localKey);
        int code = connectBySignalling(camera, credential);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(camera->usesTcp(), c.tcp);
        auto started = std::make_shared<std::atomic<int>>(1);
        camera->startPreviewWithClarityMode(4, [started](int code) { *started = code; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->frameCount() >= 2; }, 60));
        EXPECT_EQ(started->load(), 0);
        ASSERT_TRUE(recorder->frames().back().code.has_value());
        camera->disconnect();
    }
    EXPECT_GE(offers.load(), 2);
    EXPECT_GE(feeder->fed.load(), 2);

    // A sleeping camera answers its offer with its code.
    camsim.control("cam_door", Value::dict({ { "sleep", true } }));
    auto sleeper = JVCamera::initWithDID("cam_door", "pid");
    sleeper->setUsesMqttSignalling(true);
    EXPECT_EQ(connectBySignalling(sleeper, CamSimProcess::credential("pw-door", "0123456789abcdef")),
        JVLinkCode::kSleeping);
    JVCameraSdk::deinitP2pModuleV2();
    channel->close();
}
