#pragma once
// The device kit of a signed-in app in a world of a local cloud and its
// broker: the account's home synced into the cache as the app's start does,
// and the kit's MQTT channel connected to the broker as the app connects.
// The world fixtures of the upgrade screens and the camera pages share it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/cloud/CloudSdkPointing.h"

namespace devicekit {

using ::pointSdkAtCloud;

// Signs `user` in and syncs `devId` of the home `homeId` (named `homeName`)
// into the cache.
inline void signInAndSync(const Value& user, JVHomeCacheService& cache, std::int64_t homeId, const std::string& homeName,
    const std::string& devId)
{
    resetKit();
    JarvoUser::resetWithUserInfo(user, 6);
    cache.updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", homeName } })) });
    int answers = 0;
    std::optional<NSError> error;
    JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, [&] { ++answers; },
        [&](const NSError& e) { ++answers; error = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    ASSERT_FALSE(error) << error->description();
    cache.drain();
    NSRunLoop::runUntilIdle();
}

// Where the channel goes and who it is.
struct BrokerLogin {
    std::string caPem;
    std::string address;
    int port { 0 };
    std::pair<std::string, std::string> login;
    std::string clientId;
};

// The kit's channel, trusting the world's certificate and reaching the
// broker at its address whatever the host name; the caller waits for it.
inline std::shared_ptr<JarvoSmartMQTTChannel> connectChannel(const Value& user, const BrokerLogin& broker,
    const std::shared_ptr<JVHomeCacheService>& cache)
{
    auto channel = JarvoSmartMQTTChannel::create();
    channel->setTrustedCertificatesPEM(broker.caPem);
    std::string address = broker.address;
    channel->setHostResolver(
        { [address](const std::string&) -> std::optional<std::string> { return address; }, [](const std::string&) {} });
    channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
        return JVMosquittoClientSession::create(std::move(options), std::move(queue));
    });
    jvSetDeviceKitChannel(channel);
    channel->addDelegate(JVMessageHandleService::sharedInstance());
    channel->addDelegate(cache);
    JarvoSmartMQTTConfigModel config;
    config.setClientId(broker.clientId);
    config.setUserName(broker.login.first);
    config.setPassword(broker.login.second);
    config.setMbHost(user["domain"]["mobileMqttsUrl"].stringValue());
    config.setPort(broker.port);
    config.setUseSSL(true);
    channel->startConnectToHostWithMqttConfig(config);
    return channel;
}

// Ends the kit's channel and sign-in, the cloud, and the SDK's settings that
// pointed at it. Calls in flight are waited out before the sign-out: a reply
// that came after it would land in the next test.
template<class Channel, class Cloud> void endBrokerWorld(const std::shared_ptr<Channel>& channel, Cloud& cloud)
{
    if (channel)
        channel->close();
    jvSetDeviceKitChannel(nullptr);
    NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
    JarvoUser::clearUserInfo();
    resetKit();
    cloud.stop();
    JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
    JarvoSmartSDK::sharedInstance()->reset();
    JVEnvConfig::sharedInstance()->reset();
}

// Subscriptions are answered in order: once this marker's is, every earlier
// one (the device's) is too. The marker says how it ended.
inline std::shared_ptr<std::optional<bool>> subscribeMarker(JarvoSmartMQTTChannel& channel, const std::string& devId)
{
    auto marker = std::make_shared<std::optional<bool>>();
    channel.subscribeToTopic("smart/mb/in/" + devId, Value::dict(), [marker] { *marker = true; },
        [marker](const NSError&) { *marker = false; });
    return marker;
}

} // namespace devicekit
