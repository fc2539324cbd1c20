#pragma once
// JVRCTTransferManager: the data channel of the panel's own device
// ("m/m/i/<devId>"), reached by scripts as NativeModules.JVRCTTransferManager.
// It subscribes the topic with the device's local key (the channel opens
// the data-channel kind of the MQTT envelope with it), hands each message
// of that device to the panel as lower-case hex in "transferData", and
// reports the connection as "transferState". Both events go out on the
// panel's app channel and on the module's own. The topic is unsubscribed by
// the panel (disSubscribeDevice) or, at the latest, when the module goes
// with its panel's bridge.
//
// Thread rule: methods on the main queue; the MQTT channel calls its
// delegates there too.
#include <memory>
#include <string>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"

class JVRCTTransferManager : public JVRCTBridgeModule, public JarvoSmartMQTTChannelDelegate,
                             public JVRCTPanelContextModule {
    JV_CLASS(JVRCTTransferManager, JVRCTBridgeModule)
public:
    static constexpr const char* kTopicPrefix = "m/m/i/";

    JVRCTTransferManager();
    ~JVRCTTransferManager() override;

    std::vector<std::string> supportedEvents() const override { return { "transferState", "transferData" }; }
    void panelContextDidSetup() override;

    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error) override;
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel& channel, JarvoSmartResponseMessageModel& message,
        const std::string& topic) override;

    // The topic subscribed now; empty when none.
    const std::string& subscribedTopic() const { return m_subscribedTopic; }

private:
    std::string devId() const;
    void subscribe();
    void unsubscribe();
    void listen();

    std::shared_ptr<JarvoSmartMQTTChannel> m_channel;
    std::string m_subscribedTopic;
};
