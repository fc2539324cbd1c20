#pragma once
// JVMqttConfig: the MQTT broker hosts of this moment, built anew on every
// request for it like JVApiConfig. Port 8883 over TLS, unless the cloud
// given at launch names its broker's own port (a local cloud's broker need
// not own the standard port).
//
//   auto mqtt = JVEnvConfig::mqttConfig();
//   connect(mqtt.mbHost, mqtt.port, mqtt.useSSL);
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>

#include "sdk/base/env/JVEndpointContext.h"

struct JVMqttConfig {
    std::string gwHost;
    std::string mbHost;
    std::string mqDataHost;
    std::int32_t port { 8883 };
    bool useSSL { true };

    static JVMqttConfig baseConfig() { return {}; }
    static JVMqttConfig dailyConfig(const JVEndpointContext& context);
    static JVMqttConfig prepareConfig(const JVEndpointContext& context);
    static JVMqttConfig releaseConfig(const JVEndpointContext& context);

    bool operator==(const JVMqttConfig&) const = default;
};
