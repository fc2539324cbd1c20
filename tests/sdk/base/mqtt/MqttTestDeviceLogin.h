#pragma once
// How a simulated device of tools/devicesim reaches a test broker
// (MqttTestBroker): over its TLS listener, trusting its CA, with the
// device's account.

#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

inline DeviceSimMqttDevice::Options deviceSimOptions(const MqttTestBroker& broker)
{
    DeviceSimMqttDevice::Options options;
    options.port = broker.broker->port();
    options.caFile = broker.caFile;
    options.userName = MqttTestBroker::kDeviceUser;
    options.password = MqttTestBroker::kDevicePassword;
    return options;
}
