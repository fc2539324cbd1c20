#pragma once
// The MQTT channel the device kit subscribes and publishes on: the shared
// channel unless a test or tool installs another.
//
//   jvDeviceKitChannel()->subscribeToTopic(topic, devInfo, nullptr, nullptr);
//
// Thread-safety: any thread.

#include <memory>

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

std::shared_ptr<JarvoSmartMQTTChannel> jvDeviceKitChannel();
// nullptr goes back to the shared channel.
void jvSetDeviceKitChannel(std::shared_ptr<JarvoSmartMQTTChannel> channel);
