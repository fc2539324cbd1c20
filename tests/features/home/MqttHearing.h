#pragma once
// The kit's channel asks the broker for a topic without waiting for the
// grant, and whatever is published there before the grant is lost. Tests
// that then wait for one message would wait in vain under load; they first
// send a harmless message until one reaches the channel.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"

namespace hometest {

// `send` publishes once and says whether it could; true once a message on a
// topic ending in `topicEnd` reached the channel.
inline bool waitUntilTheChannelHears(JarvoSmartMQTTChannel& channel, const std::string& topicEnd,
    const std::function<bool()>& send)
{
    struct Listener : JarvoSmartMQTTChannelDelegate {
        std::string end;
        std::atomic<int> heard { 0 };
        bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
        void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel&,
            const std::string& topic) override
        {
            if (topic.ends_with(end))
                ++heard;
        }
    };
    auto listener = std::make_shared<Listener>();
    listener->end = topicEnd;
    channel.addDelegate(listener);
    // A probe sent before the grant is lost at once: the next one goes soon,
    // within the same minute in all.
    bool heard = false;
    for (int attempt = 0; attempt < 240 && !heard; ++attempt) {
        if (!send())
            break;
        heard = NSRunLoop::runUntil([&] { return listener->heard > 0; }, 0.25);
    }
    channel.removeDelegate(listener);
    return heard;
}

} // namespace hometest
