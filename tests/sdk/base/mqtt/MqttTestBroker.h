#pragma once
// A mosquitto broker on loopback with a TLS listener, a throw-away CA and
// two accounts: the app's and a simulated device's. Header-only, shared by
// the MQTT and simulator tests.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"
#include "tools/devicesim/DeviceSimBroker.h"

struct MqttTestBroker {
    static constexpr const char* kHostName = "mqtt.test.local";
    static constexpr const char* kAppUser = "jv1_app";
    static constexpr const char* kAppPassword = "app-password";
    static constexpr const char* kDeviceUser = "device";
    static constexpr const char* kDevicePassword = "device-password";

    // `names`: what the broker's certificate names.
    explicit MqttTestBroker(std::vector<std::string> names = { kHostName, "127.0.0.1" })
        : server(ca.issueServerIdentity(names))
    {
        caFile = (dir.path() / "ca.pem").string();
        testsupport::writeFile(caFile, ca.certificatePem());
        DeviceSimBroker::Options options;
        options.workDir = dir.path() / "broker";
        options.certificatePem = server.certificatePem;
        options.privateKeyPem = server.privateKeyPem;
        options.users = { { kAppUser, kAppPassword }, { kDeviceUser, kDevicePassword } };
        broker = std::make_unique<DeviceSimBroker>(options);
    }

    testsupport::TempDir dir;
    testsupport::TestCertificateAuthority ca;
    testsupport::TestIdentity server;
    std::string caFile;
    std::unique_ptr<DeviceSimBroker> broker;
};
