#pragma once
// What the app's MQTT channel is given to reach a test broker: the broker's
// host name and port over TLS, as the app's login.

#include <string>

#include "sdk/base/mqtt/JarvoSmartMQTTConfigModel.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"

inline JarvoSmartMQTTConfigModel mqttAppConfig(const MqttTestBroker& broker, const std::string& clientId,
    std::string password = MqttTestBroker::kAppPassword)
{
    JarvoSmartMQTTConfigModel config;
    config.setClientId(clientId);
    config.setUserName(MqttTestBroker::kAppUser);
    config.setPassword(std::move(password));
    config.setMbHost(MqttTestBroker::kHostName);
    config.setPort(broker.broker->port());
    config.setUseSSL(true);
    return config;
}
