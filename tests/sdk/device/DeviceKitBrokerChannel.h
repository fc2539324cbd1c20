#pragma once
// The device kit's MQTT channel pointed at a test broker on loopback, with
// the dispatcher and the home cache listening, as in an app whose kit has
// started. The caller still signs in and opens the connection.
#include <memory>
#include <optional>
#include <string>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"

namespace devicekit {

inline std::shared_ptr<JarvoSmartMQTTChannel> kitChannelTo(MqttTestBroker& broker,
    const std::shared_ptr<JVHomeCacheService>& cache)
{
    auto channel = JarvoSmartMQTTChannel::create();
    channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
        [](const std::string&) {} });
    channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
        return JVMosquittoClientSession::create(std::move(options), std::move(queue));
    });
    jvSetDeviceKitChannel(channel);
    channel->addDelegate(JVMessageHandleService::sharedInstance());
    channel->addDelegate(cache);
    return channel;
}

} // namespace devicekit
