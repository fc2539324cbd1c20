#pragma once
// JarvoSmartMQTTLinkWaiter: a channel delegate that calls back once the
// channel reports itself connected, for work that must wait for the link
// (an order the broker would refuse while it is down).
//
//   m_waiter = std::make_shared<JarvoSmartMQTTLinkWaiter>([weak] { ... });
//   channel->addDelegate(m_waiter);   // and removeDelegate() once it fired
//
// Thread-safety: called on the thread the channel reports on (main).

#include <functional>
#include <optional>

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"

class JarvoSmartMQTTLinkWaiter : public JarvoSmartMQTTChannelDelegate {
public:
    explicit JarvoSmartMQTTLinkWaiter(std::function<void()> onConnected) : m_onConnected(std::move(onConnected)) { }
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>&) override
    {
        if (state == 2 && channel.isConnected() && m_onConnected)
            m_onConnected();
    }

private:
    std::function<void()> m_onConnected;
};
