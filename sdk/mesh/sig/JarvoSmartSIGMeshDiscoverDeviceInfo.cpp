/*
 * Sorts one advertisement into a discovered-device record, or into nothing. The RSSI and the
 * single service are tested first; an unprovisioned device then gets its fields from the device
 * UUID, while a proxy's service data is checked against the keys and nodes of the given mesh
 * state. The peripheral is left unset here for the caller to fill in.
 */
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"

#include <cctype>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshBytes.h"

namespace {

// A network key is 16 bytes. With none configured, as after a sign-out clears it, no 0x1828
// advertisement can be matched and each one is dropped.
std::optional<MeshState> checkedState(const MeshState& state)
{
    if (state.netKey.size() != 16)
        return std::nullopt;
    return state;
}

}

bool JarvoSmartSIGMeshDiscoverDeviceInfo::readDeviceUUID(const Bytes& data, JarvoSmartSIGMeshDiscoverDeviceInfo& info)
{
    if (data.size() < 16)
        return false;
    info.mac = hexEncode(Bytes(data.begin(), data.begin() + 6));
    info.type = hexEncode(Bytes(data.begin() + 6, data.begin() + 8));
    info.productId.clear();
    for (std::size_t i = 8; i < 16; ++i) {
        char c = char(data[i]);
        info.productId.push_back(std::isprint(static_cast<unsigned char>(c)) ? c : '?');
    }
    // The first hex digit as a number: type "c010" gives 10 + 2 = 12, which has bit 0x4, so
    // activatorType is 1; "a810" gives 10, which lacks it, so 0.
    int first = std::isdigit(static_cast<unsigned char>(info.type[0])) ? info.type[0] - '0' : 10 + (info.type[0] - 'a');
    info.activatorType = (first & 0x4) ? 1 : 0;
    return true;
}

std::optional<JarvoSmartSIGMeshDiscoverDeviceInfo> JarvoSmartSIGMeshDiscoverDeviceInfo::classify(const Value& adv, int rssi,
    const MeshState& state)
{
    if (rssi >= 0)
        return std::nullopt;
    const Value& services = adv["kCBAdvDataServiceUUIDs"];
    if (!services.isArray() || services.count() != 1)
        return std::nullopt;
    std::string service = services.arrayValue()[0].stringValue();
    for (char& c : service)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (service != "1827" && service != "1828" && service != "7FDD")
        return std::nullopt;
    const Value& serviceData = adv["kCBAdvDataServiceData"];
    Bytes data = serviceData.isDictionary() ? serviceData[service].dataValue() : Bytes {};
    JarvoSmartSIGMeshDiscoverDeviceInfo info;
    if (service != "1828") {
        // Without its device UUID it cannot be told apart nor paired.
        if (!readDeviceUUID(data, info))
            return std::nullopt;
        info.provisionType = 1;
        return info;
    }
    auto known = checkedState(state);
    if (!known)
        return std::nullopt;
    MeshStateManager verifier;
    verifier.setMeshState(*known);
    // 17 bytes is a node identity, and one that matches no known node ends here without being
    // tried as a network identity.
    if (data.size() == 17) {
        for (const MeshNodeEntry& node : known->provisionedNodes) {
            if (node.nodeUnicast.size() == 2 && verifier.verifyNodeIdentity(data, node.nodeUnicast)) {
                info.provisionType = 2;
                info.nodeId = hexEncode(node.nodeUnicast);
                return info;
            }
        }
        return std::nullopt;
    }
    if (!verifier.verifyNetworkIdentity(data))
        return std::nullopt;
    info.provisionType = 3;
    return info;
}
