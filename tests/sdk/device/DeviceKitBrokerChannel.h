#pragma once
// The device kit's MQTT channel pointed at a test broker on loopback, with
// the dispatcher and the home cache listening, as in an app whose kit has
// started. `connectAsApp` opens the connection as the app's user;
// `simulatedDevice` makes a device of the simulator on the same broker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimZigbeeGateway.h"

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

// Returns once the channel is connected, holds `devId`'s record and had a
// subscription answered, so the device topics are in place before a test
// publishes.
inline ::testing::AssertionResult connectAsApp(JarvoSmartMQTTChannel& channel, MqttTestBroker& broker,
    const std::string& clientId, const std::string& devId)
{
    auto config = mqttAppConfig(broker, clientId);
    channel.startConnectToHostWithMqttConfig(config);
    if (!eventually([&] { return channel.isConnected() && !channel.devInfoForKey(devId).isNil(); }))
        return ::testing::AssertionFailure() << "the channel did not connect holding " << devId;
    // Shared: an answer may come after a timed-out wait.
    auto marker = std::make_shared<std::optional<bool>>();
    channel.subscribeToTopic("m/ug/999999", Value::dict(), [marker] { *marker = true; },
        [marker](const NSError&) { *marker = false; });
    if (!eventually([&] { return marker->has_value(); }))
        return ::testing::AssertionFailure() << "no subscription was answered";
    return ::testing::AssertionSuccess();
}

// A device of the simulator (protocol 2.2) on the test broker, not started.
// A simulated device of this profile on the broker, not yet started.
inline std::unique_ptr<DeviceSimMqttDevice> simulatedDevice(MqttTestBroker& broker, DeviceSimProfile profile)
{
    DeviceSimMqttDevice::Options options;
    options.port = broker.broker->port();
    options.caFile = broker.caFile;
    options.userName = MqttTestBroker::kDeviceUser;
    options.password = MqttTestBroker::kDevicePassword;
    return std::make_unique<DeviceSimMqttDevice>(std::move(profile), options);
}

inline std::unique_ptr<DeviceSimMqttDevice> simulatedDevice(MqttTestBroker& broker, const std::string& gwId,
    const std::string& localKey, Value dps)
{
    DeviceSimProfile profile;
    profile.gwId = gwId;
    profile.localKey = localKey;
    profile.pv = 2.2;
    profile.dps = std::move(dps);
    return simulatedDevice(broker, std::move(profile));
}

// A Zigbee gateway of the simulator (protocol 2.2) on the test broker that
// activates its joining nodes with the cloud at `cloud`; not started.
inline std::unique_ptr<DeviceSimZigbeeGateway> simulatedZigbeeGateway(MqttTestBroker& broker, const std::string& gwId,
    const std::string& localKey, DeviceSimZigbeeGateway::Cloud cloud)
{
    DeviceSimProfile profile;
    profile.gwId = gwId;
    profile.localKey = localKey;
    profile.pv = 2.2;
    DeviceSimMqttDevice::Options options;
    options.port = broker.broker->port();
    options.caFile = broker.caFile;
    options.userName = MqttTestBroker::kDeviceUser;
    options.password = MqttTestBroker::kDevicePassword;
    return std::make_unique<DeviceSimZigbeeGateway>(profile, options, std::move(cloud));
}

} // namespace devicekit
