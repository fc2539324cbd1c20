#pragma once
// The radar page's pure rules: which technologies the phone's state
// allows, how found entries are grouped for the next page, and where the
// badges go on the radar.
//
//   std::int64_t mask = JVNearbySearchLayout::maskForPhone(onWifi, bluetoothOn);
//   auto groups = JVNearbySearchLayout::handleSearchDeviceData(found);
//   auto spots = JVNearbySearchLayout::caculateAllCircleViews(11, centre, badgeWidth, screenWidth);
//
// Thread-safety: pure functions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/uikit/geometry/CGPoint.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

struct JVNearbyGateway {
    std::string devId;
    std::string name;
    bool online { false };
};

struct JVNearbyGatewayChoice {
    // The sub-device technology may start with this gateway.
    bool startSubDevices { false };
    std::string gwDevId;
    // The gateway box shows (two or more gateways, or the one is offline).
    bool showBox { false };
};

class JVNearbySearchLayout {
public:
    static constexpr int kBadgeCapacity = 11;

    // 0x81 (wired, HomeKit) on Wi-Fi, plus 0x0E (Bluetooth, both meshes)
    // with Bluetooth on.
    static std::int64_t maskForPhone(bool onWifi, bool bluetoothOn);
    // The home's Zigbee gateways (capability exactly 4097), online first.
    static std::vector<JVNearbyGateway> zigbeeGateways(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);
    // Which gateway searches for sub-devices, given the one chosen before.
    static JVNearbyGatewayChoice gatewayChoice(const std::vector<JVNearbyGateway>& gateways, const std::string& chosen);
    // Groups by kind 0 ... 9 (mesh groups keep their latest head,
    // sub-devices one group per gateway), empty groups dropped; every group
    // may be added; kinds 1-8 select their first entry, 0 and 9 all.
    static std::vector<JVSearchActivatorDeviceListModel> handleSearchDeviceData(const JVActivatorDeviceModels& entries);
    // n free badge centres on three rings above the emitter (cx, cy).
    static std::vector<CGPoint> caculateAllCircleViews(int capacity, CGPoint emitterCenter, double badgeWidth,
        double screenWidth);
    // Takes a new badge's spot out of the free list, chosen uniformly at
    // random so found devices do not always crowd the same ring. The list
    // must not be empty.
    static CGPoint takeFreeSpot(std::vector<CGPoint>& freeSpots);

    // Pins the choice (an index below the count it is given) while it
    // lives, for pictures that must match from run to run.
    class PinnedSpotPick {
    public:
        explicit PinnedSpotPick(std::function<std::size_t(std::size_t)> pick);
        ~PinnedSpotPick();
        PinnedSpotPick(const PinnedSpotPick&) = delete;
        PinnedSpotPick& operator=(const PinnedSpotPick&) = delete;
    };
};
