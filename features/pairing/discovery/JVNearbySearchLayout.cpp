/*
 * Turns the phone's state, the home's devices and the search results into plain values that a page
 * can draw. The gateway list is filtered and sorted first; together with an earlier choice it then
 * decides whether a sub-device search may start. Found entries go into ten fixed groups by kind,
 * extra groups are appended for further gateways, and empty ones are dropped last. Badge centres
 * come as a list from which spots are then taken one by one. Between calls only the random engine
 * and the pinned picker persist.
 */
#include "features/pairing/discovery/JVNearbySearchLayout.h"

#include <algorithm>
#include <cmath>
#include <random>

// The two conditions add their bits independently: Bluetooth alone gives 0x0E, both give 0x8F,
// neither gives 0.
std::int64_t JVNearbySearchLayout::maskForPhone(bool onWifi, bool bluetoothOn)
{
    std::int64_t mask = 0;
    if (onWifi)
        mask |= JVASActivatorWired | JVASActivatorHomeKit;
    if (bluetoothOn)
        mask |= JVASActivatorBle | JVASActivatorBleMesh | JVASActivatorSigMesh;
    return mask;
}

std::vector<JVNearbyGateway> JVNearbySearchLayout::zigbeeGateways(
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    std::vector<JVNearbyGateway> gateways;
    for (const auto& device : devices)
        if (device && device->capability() == 4097)
            gateways.push_back({ device->devId(), device->name(), device->isOnline() });
    // A stable sort, so gateways with the same online state keep the order of the device list.
    std::stable_sort(gateways.begin(), gateways.end(),
        [](const JVNearbyGateway& a, const JVNearbyGateway& b) { return a.online && !b.online; });
    return gateways;
}

JVNearbyGatewayChoice JVNearbySearchLayout::gatewayChoice(const std::vector<JVNearbyGateway>& gateways,
    const std::string& chosen)
{
    // With no gateways these defaults stand: no search, no id, no box.
    JVNearbyGatewayChoice choice;
    if (gateways.size() == 1) {
        choice.gwDevId = gateways[0].devId;
        choice.showBox = !gateways[0].online;
        choice.startSubDevices = gateways[0].online;
    } else if (gateways.size() > 1) {
        choice.showBox = true;
        choice.gwDevId = chosen;
        // Remembered by device id: the list may have moved since.
        auto it = std::find_if(gateways.begin(), gateways.end(),
            [&](const JVNearbyGateway& g) { return !chosen.empty() && g.devId == chosen; });
        // A remembered gateway that is offline keeps its id but does not start; one no longer
        // listed loses its id below.
        choice.startSubDevices = it != gateways.end() && it->online;
        if (it == gateways.end())
            choice.gwDevId.clear();
    }
    return choice;
}

std::vector<JVSearchActivatorDeviceListModel> JVNearbySearchLayout::handleSearchDeviceData(
    const JVActivatorDeviceModels& entries)
{
    std::vector<JVSearchActivatorDeviceListModel> groups(10);
    for (std::uint64_t t = 0; t < 10; ++t)
        groups[t].type = t;
    auto parentOf = [](const JVActivatorDeviceModelPtr& e) {
        return e && e->deviceModel ? e->deviceModel->parentId() : std::string();
    };
    for (const auto& entry : entries) {
        // A kind above 9 would index past the ten fixed groups.
        if (!entry || entry->deviceModelType > 9)
            continue;
        std::uint64_t t = entry->deviceModelType;
        // Taken afresh for each entry: appending to groups below may move them, so this reference
        // must not be used after that.
        auto& group = groups[t].deviceModels;
        if ((t == JVActivatorKindBleMesh || t == JVActivatorKindSigMesh) && !group.empty()) {
            group.back() = entry;
        } else if (t == JVActivatorKindSubDevice) {
            if (group.empty() || parentOf(group.back()) == parentOf(entry)) {
                group.push_back(entry);
            } else {
                // Extra groups are created with an entry inside, so front() is valid here. Parents
                // A, B, A, B end as one fixed group for A and one extra for B.
                auto other = std::find_if(groups.begin() + 10, groups.end(),
                    [&](const JVSearchActivatorDeviceListModel& g) { return parentOf(g.deviceModels.front()) == parentOf(entry); });
                if (other != groups.end()) {
                    other->deviceModels.push_back(entry);
                } else {
                    JVSearchActivatorDeviceListModel more;
                    more.type = JVActivatorKindSubDevice;
                    more.deviceModels.push_back(entry);
                    groups.push_back(std::move(more));
                }
            }
        } else {
            group.push_back(entry);
        }
    }
    std::vector<JVSearchActivatorDeviceListModel> kept;
    for (auto& group : groups) {
        if (group.deviceModels.empty())
            continue;
        group.canAdd = true;
        bool all = group.type == JVActivatorKindWifi || group.type == JVActivatorKindSubDevice;
        // Written through the pointers, so the caller's own entries change too.
        for (std::size_t i = 0; i < group.deviceModels.size(); ++i)
            group.deviceModels[i]->selected = all || i == 0;
        kept.push_back(std::move(group));
    }
    return kept;
}

std::vector<CGPoint> JVNearbySearchLayout::caculateAllCircleViews(int capacity, CGPoint emitterCenter,
    double badgeWidth, double screenWidth)
{
    const double cx = emitterCenter.x;
    const double cy = emitterCenter.y;
    const float radii[3] = { static_cast<float>(0.75 * cy), static_cast<float>(0.5 * cy), static_cast<float>(0.25 * cy) };
    std::vector<CGPoint> points;
    for (int i = 0; i < capacity; ++i) {
        int ring = std::min(i / 4, 2);
        double r = radii[ring];
        int column = i % 4;
        int count = ring < 2 ? 4 : 3;
        // Keeps badges inside both ring and screen. With cy 200, a badge of 60 and a screen of
        // 375, the outer ring has r 150, span 240 and columns at 67.5, 147.5, 227.5 and 307.5;
        // with cx 187.5 the first has d 120, so y is 200 - 90 = 110.
        double span = std::min(2 * r - badgeWidth, screenWidth - 2 * badgeWidth);
        double margin = (screenWidth - span) / 2;
        double x = margin + column * span / (count - 1);
        double d = std::fabs(x - cx);
        // A column further out than the radius is folded back inside: r 100 and d 120 give 80.
        if (d > r)
            d = 2 * r - d;
        double y = std::fabs(cy - std::sqrt(std::max(0.0, r * r - d * d)));
        points.push_back(CGPoint { x, y });
    }
    return points;
}

namespace {

std::function<std::size_t(std::size_t)>& pinnedSpotPick()
{
    static std::function<std::size_t(std::size_t)> pick;
    return pick;
}

} // namespace

CGPoint JVNearbySearchLayout::takeFreeSpot(std::vector<CGPoint>& freeSpots)
{
    std::size_t at = 0;
    // The clamp keeps a pinned index in range: 7 with three spots left takes index 2.
    if (auto& pinned = pinnedSpotPick())
        at = std::min(pinned(freeSpots.size()), freeSpots.size() - 1);
    else {
        thread_local std::mt19937 engine { std::random_device {}() };
        at = std::uniform_int_distribution<std::size_t>(0, freeSpots.size() - 1)(engine);
    }
    CGPoint spot = freeSpots[at];
    freeSpots.erase(freeSpots.begin() + static_cast<std::ptrdiff_t>(at));
    return spot;
}

JVNearbySearchLayout::PinnedSpotPick::PinnedSpotPick(std::function<std::size_t(std::size_t)> pick)
{
    pinnedSpotPick() = std::move(pick);
}

JVNearbySearchLayout::PinnedSpotPick::~PinnedSpotPick()
{
    // An empty function brings the random choice back.
    pinnedSpotPick() = nullptr;
}
