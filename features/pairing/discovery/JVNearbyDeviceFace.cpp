#include "features/pairing/discovery/JVNearbyDeviceFace.h"

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

constexpr const char* kUnnamedKey = "jv_new_device";
constexpr const char* kBlePlaceholder = "Activator.bundle/jv_search_ble_icon";
constexpr const char* kDefaultPlaceholder = "Activator.bundle/jv_activator_default";
constexpr const char* kGatewayPlaceholder = "Activator.bundle/jv_gateway_icon";

const std::string& firstOf(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

std::string cloudName(const JVActivatorDeviceModel& entry) { return entry.deviceModel ? entry.deviceModel->name() : ""; }
std::string cloudIcon(const JVActivatorDeviceModel& entry) { return entry.deviceModel ? entry.deviceModel->iconUrl() : ""; }

std::size_t nodesOf(JVActivatorDeviceModel& entry) { return entry.isGroupHead ? entry.members().size() : 1; }

bool isBluetoothKind(std::uint64_t kind)
{
    return kind == JVActivatorKindBleMesh || kind == JVActivatorKindBle || kind == JVActivatorKindBleWifi4
        || kind == JVActivatorKindBleWifi6 || kind == JVActivatorKindSigMesh;
}

} // namespace

std::string JVNearbyDeviceFace::meshGroupText(const std::string& name, std::size_t count)
{
    std::string text = jv_localized("bleconfig_scan_know_mesh_tip");
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, name);
    else
        text = name + " " + text;
    if (auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    else
        text += " " + std::to_string(count);
    return text;
}

JVNearbyDeviceFace JVNearbyDeviceFace::forBadge(JVActivatorDeviceModel& entry)
{
    JVNearbyDeviceFace face;
    const std::string unnamed = jv_localized(kUnnamedKey);
    std::string name = firstOf(firstOf(entry.name, cloudName(entry)), unnamed);
    std::size_t nodes = nodesOf(entry);
    face.name = nodes < 2 ? name : meshGroupText(name, nodes);
    face.iconUrl = firstOf(entry.iconUrl, cloudIcon(entry));
    face.placeholder = isBluetoothKind(entry.deviceModelType) ? kBlePlaceholder : kDefaultPlaceholder;
    return face;
}

JVNearbyDeviceFace JVNearbyDeviceFace::forRow(JVActivatorDeviceModel& entry)
{
    JVNearbyDeviceFace face;
    const std::string unnamed = jv_localized(kUnnamedKey);
    switch (entry.deviceModelType) {
    case JVActivatorKindWiredGateway: {
        std::string gatewayName = entry.zigbeeGatewayDeviceModel ? entry.zigbeeGatewayDeviceModel->name : "";
        std::string gatewayIcon = entry.zigbeeGatewayDeviceModel ? entry.zigbeeGatewayDeviceModel->icon : "";
        face.name = firstOf(firstOf(entry.name, gatewayName), unnamed);
        face.iconUrl = firstOf(entry.iconUrl, gatewayIcon);
        face.placeholder = kGatewayPlaceholder;
        break;
    }
    case JVActivatorKindBleMesh:
    case JVActivatorKindSigMesh: {
        std::size_t nodes = nodesOf(entry);
        face.name = entry.name.empty() ? jv_localized("jv_ble_device")
            : nodes < 2                ? entry.name
                                       : meshGroupText(entry.name, nodes);
        face.iconUrl = entry.iconUrl;
        face.placeholder = kBlePlaceholder;
        break;
    }
    case JVActivatorKindBleMeshWifi:
        face.name = firstOf(entry.name, jv_localized("jv_mesh_ble_new_gateway"));
        face.iconUrl = entry.iconUrl;
        face.placeholder = kBlePlaceholder;
        break;
    case JVActivatorKindBle:
    case JVActivatorKindBleWifi4:
    case JVActivatorKindBleWifi6:
        face.name = firstOf(firstOf(entry.name, cloudName(entry)), unnamed);
        face.iconUrl = firstOf(entry.iconUrl, cloudIcon(entry));
        face.placeholder = kBlePlaceholder;
        break;
    default:
        face.name = firstOf(firstOf(cloudName(entry), entry.name), unnamed);
        face.iconUrl = firstOf(cloudIcon(entry), entry.iconUrl);
        face.placeholder = kDefaultPlaceholder;
        break;
    }
    return face;
}
