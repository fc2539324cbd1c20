// The MQTT side the round-trip benchmarks share: the tests' mosquitto on
// loopback (TLS) with the app's and the device's users, a simulated device
// on it, and the app's channel connected as the app connects it. One place
// starts it, so each benchmark keeps only what it measures. Main thread
// only; nothing here runs inside a timed loop.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace benchmqtt {

// Trusts the test CA and resolves every host name to loopback.
inline void pointChannelAtLoopback(JarvoSmartMQTTChannel& channel, const std::string& caPem)
{
    channel.setTrustedCertificatesPEM(caPem);
    channel.setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
        [](const std::string&) {} });
}

// Starts the channel's TLS connection as the app's user would.
inline void startConnect(JarvoSmartMQTTChannel& channel, const std::string& host, std::int32_t port,
    const std::string& clientId, const std::string& user, const std::string& password)
{
    JarvoSmartMQTTConfigModel config;
    config.setClientId(clientId);
    config.setUserName(user);
    config.setPassword(password);
    config.setMbHost(host);
    config.setPort(port);
    config.setUseSSL(true);
    channel.startConnectToHostWithMqttConfig(config);
}

// The test broker (its CA, the app's and the device's users), tuned as a
// broker for many devices is (no Nagle delay, no in-flight cap), with one
// simulated device on it.
struct SimDeviceWorld {
    MqttTestBroker broker;
    std::unique_ptr<DeviceSimMqttDevice> device;

    ~SimDeviceWorld() { device.reset(); }

    // Empty once the broker runs and the device is connected; else why not.
    std::string start(const DeviceSimProfile& profile, double waitSeconds)
    {
        broker.broker->setTunedForLoad(true);
        if (auto started = broker.broker->start(); !started)
            return "mosquitto: " + started.error().description();
        DeviceSimMqttDevice::Options options;
        options.port = broker.broker->port();
        options.caFile = broker.caFile;
        options.userName = MqttTestBroker::kDeviceUser;
        options.password = MqttTestBroker::kDevicePassword;
        device = std::make_unique<DeviceSimMqttDevice>(profile, options);
        if (!device->start() || !NSRunLoop::runUntil([&] { return device->isReady(); }, waitSeconds))
            return "the simulated device did not connect";
        return {};
    }

    // Delegates are the caller's, added before this.
    void connectApp(JarvoSmartMQTTChannel& channel, const std::string& clientId) const
    {
        pointChannelAtLoopback(channel, broker.ca.certificatePem());
        startConnect(channel, MqttTestBroker::kHostName, broker.broker->port(), clientId, MqttTestBroker::kAppUser,
            MqttTestBroker::kAppPassword);
    }
};

} // namespace benchmqtt
