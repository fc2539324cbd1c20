#pragma once
// CloudZigbeeDemo: the demo account's Zigbee hub in the holiday flat, whose
// script panel ("demozhub") lets new sub-devices join it, and a factory-made
// Zigbee light waiting to join it. The pairing simulator plays the hub from
// the file writeGatewayFile writes (its key and broker login, and the
// nodes not yet bound); the device simulator leaves it out.
//
//   CloudZigbeeDemo::seed(cloud);
//   CloudZigbeeDemo::writeGatewayFile(cloud, dataDir / "zigbee-gateways.json");
//
// Thread-safety: as the store.

#include <filesystem>

#include "platform/foundation/NSError.h"

class LocalCloud;

class CloudZigbeeDemo {
public:
    static constexpr const char* kHub = "demo-zhub-0001";
    static constexpr const char* kHubProduct = "demo.zhub";
    static constexpr const char* kHubPanel = "demozhub";
    static constexpr const char* kLightUuid = "zlight0001";
    static constexpr const char* kLightProduct = "demo.zlight";
    static constexpr const char* kLightNode = "2a";

    static Status seed(LocalCloud& cloud);
    // Owner-only: the file holds the hub's key and broker login.
    static Status writeGatewayFile(LocalCloud& cloud, const std::filesystem::path& path);
};
