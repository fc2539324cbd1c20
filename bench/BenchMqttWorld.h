// The MQTT side the round-trip benchmarks share: a real mosquitto on loopback
// (TLS) with the app's and the device's users, a simulated device on it, and
// the app's channel connected as the app connects it. One place starts it, so
// each benchmark keeps only what it measures. Main thread only; nothing here
// runs inside a timed loop.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"
#include "tools/devicesim/DeviceSimBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace benchmqtt {

inline constexpr const char* kHostName = "mqtt.bench.local";
inline constexpr const char* kAppUser = "app";
inline constexpr const char* kAppPassword = "app-password";
inline constexpr const char* kDeviceUser = "device";
inline constexpr const char* kDevicePassword = "device-password";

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

struct SimDeviceWorld {
    testsupport::TempDir dir;
    testsupport::TestCertificateAuthority ca;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<DeviceSimMqttDevice> device;

    ~SimDeviceWorld()
    {
        device.reset();
        broker.reset();
    }

    // Empty once the broker runs and the device is connected; else why not.
    std::string start(const DeviceSimProfile& profile, double waitSeconds)
    {
        testsupport::TestIdentity server = ca.issueServerIdentity({ kHostName, "127.0.0.1" });
        std::string caFile = (dir.path() / "ca.pem").string();
        testsupport::writeFile(caFile, ca.certificatePem());

        DeviceSimBroker::Options options;
        options.workDir = dir.path() / "broker";
        options.certificatePem = server.certificatePem;
        options.privateKeyPem = server.privateKeyPem;
        options.users = { { kAppUser, kAppPassword }, { kDeviceUser, kDevicePassword } };
        options.startTimeoutSeconds = waitSeconds;
        broker = std::make_unique<DeviceSimBroker>(options);
        if (auto started = broker->start(); !started)
            return "mosquitto: " + started.error().description();

        DeviceSimMqttDevice::Options deviceOptions;
        deviceOptions.port = broker->port();
        deviceOptions.caFile = caFile;
        deviceOptions.userName = kDeviceUser;
        deviceOptions.password = kDevicePassword;
        device = std::make_unique<DeviceSimMqttDevice>(profile, deviceOptions);
        if (!device->start() || !NSRunLoop::runUntil([&] { return device->isReady(); }, waitSeconds))
            return "the simulated device did not connect";
        return {};
    }

    // Delegates are the caller's, added before this.
    void connectApp(JarvoSmartMQTTChannel& channel, const std::string& clientId) const
    {
        pointChannelAtLoopback(channel, ca.certificatePem());
        startConnect(channel, kHostName, broker->port(), clientId, kAppUser, kAppPassword);
    }
};

} // namespace benchmqtt
