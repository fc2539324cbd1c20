#pragma once
// JarvoSmartDataTransfer: a robot cleaner's data channel, the MQTT topic
// "m/m/i/<devId>", per device. It subscribes the topics asked for (at once
// when the channel is up, at the next connect otherwise), hands what
// arrives on them to its delegate with the device id, and reports the
// channel's state (1 connected, 2 not).
//
//   auto transfer = JarvoSmartDataTransfer::create();
//   transfer->setDelegate(self);
//   transfer->subscribeDeviceWithDevId(devId);
//
// Only devices of the account's own homes (the kit's cache) are
// subscribed, each with its own local key, and a message counts only when
// the device id it carries is the one of its topic. Every listed topic is
// subscribed again at each connect, so a broker restart loses none.
// Releasing the object unsubscribes them all.
//
// Thread-safety: main queue (the MQTT channel calls its delegates there).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"

class JarvoSmartDataTransfer;

class JarvoSmartDataTransferDelegate {
public:
    virtual ~JarvoSmartDataTransferDelegate() = default;
    virtual bool respondsTo_dataTransfer_didUpdateConnectState() const { return false; }
    virtual void dataTransfer_didUpdateConnectState(JarvoSmartDataTransfer&, std::int64_t /*state*/) { }
    virtual bool respondsTo_dataTransfer_didReciveDataWithDevId_data() const { return false; }
    virtual void dataTransfer_didReciveDataWithDevId_data(JarvoSmartDataTransfer&, const std::string& /*devId*/,
        const Value& /*data*/) { }
};

class JarvoSmartDataTransfer : public JarvoSmartMQTTChannelDelegate,
                               public std::enable_shared_from_this<JarvoSmartDataTransfer> {
public:
    static constexpr const char* kTopicPrefix = "m/m/i/";

    static std::shared_ptr<JarvoSmartDataTransfer> create();
    ~JarvoSmartDataTransfer() override;

    std::shared_ptr<JarvoSmartDataTransferDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<JarvoSmartDataTransferDelegate>& delegate) { m_delegate = delegate; }
    // false when the device is not one of the account's (nothing is listed).
    bool subscribeDeviceWithDevId(const std::string& devId);
    void unsubscribeDeviceWithDevId(const std::string& devId);
    void subscribeMultiDeviceWithDevIds(const std::vector<std::string>& devIds);
    void unsubscribeMultiDeviceWithDevId(const std::vector<std::string>& devIds);
    // 1 connected, 2 anything else.
    std::int64_t connectState() const;
    // Topic -> 1 subscribed, 0 waiting for the channel.
    std::map<std::string, int> topicList() const;

    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error) override;
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel& channel, JarvoSmartResponseMessageModel& message,
        const std::string& topic) override;

    JarvoSmartDataTransfer() = default;

private:
    void subscribeTopic(const std::string& topic, const std::string& devId);

    std::weak_ptr<JarvoSmartDataTransferDelegate> m_delegate;
    mutable std::mutex m_lock;
    std::map<std::string, int> m_topics;
    std::shared_ptr<JarvoSmartMQTTChannel> m_channel;
};
