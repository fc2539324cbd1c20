#pragma once
// What the MQTT channel tells its delegates. Both methods are optional: a
// delegate says which it answers through the responds... queries, and only
// those are called. Delegates are held weakly and called on the main queue;
// one released while a message or state waits for the main queue gets
// nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"

class JarvoSmartMQTTChannel;

class JarvoSmartMQTTChannelDelegate {
public:
    virtual ~JarvoSmartMQTTChannelDelegate() = default;

    virtual bool respondsTo_mqttChannel_connectState_error() const { return false; }
    // `state`: 0 none, 1 connecting, 2 connected, 3 disconnecting, 4 closed,
    // 5 error; once per client event.
    virtual void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error)
    {
        (void)channel, (void)state, (void)error;
    }

    virtual bool respondsTo_mqttChannel_didReceiveMessage_topic() const { return false; }
    virtual void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel& channel,
        JarvoSmartResponseMessageModel& message, const std::string& topic)
    {
        (void)channel, (void)message, (void)topic;
    }
};
