// Mesh advertisements come from anything in radio range. The first byte
// picks how the rest is read: as a whole advertisement, or as the service
// data of 0x1827, 0x1828 or 0x7FDD inside a well-formed one (so the
// identity checks are reached). The record that comes out must say what
// its advertisement said.

#include "platform/bluetooth/CBCentralManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int sigmeshAdvertisement(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const MeshState state = [] {
        MeshState s;
        s.netKey = { 0x7d, 0xd7, 0x36, 0x4c, 0xd8, 0x42, 0xad, 0x18, 0xc1, 0x7c, 0x2b, 0x82, 0x0c, 0x84, 0xc3, 0xd6 };
        s.appKeys = { { "JVAppKey", Bytes(16, 0x63) } };
        s.provisionedNodes = { { { 0x12, 0x01 }, Bytes(16, 0x11) }, { { 0x01, 0x00 }, Bytes(16, 0x22) } };
        return s;
    }();
    Bytes rest(data + 1, data + size);
    Bytes adv;
    static const char* services[] = { "1827", "1828", "7FDD" };
    // Too long to wrap in one service data record: read whole, and checked so.
    std::uint8_t mode = rest.size() > 250 ? 0 : data[0] % 4;
    if (mode == 0) {
        adv = rest;
    } else {
        const std::uint8_t uuid[3][2] = { { 0x27, 0x18 }, { 0x28, 0x18 }, { 0xDD, 0x7F } };
        const std::uint8_t* u = uuid[mode - 1];
        adv = { 0x02, 0x01, 0x06, 0x03, 0x03, u[0], u[1], std::uint8_t(rest.size() + 3), 0x16, u[0], u[1] };
        adv.insert(adv.end(), rest.begin(), rest.end());
    }
    Value parsed = CBCentralManager::parseAdvertisingData(adv);
    for (int rssi : { -60, 0 }) {
        auto info = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(parsed, rssi, state);
        if (!info)
            continue;
        JV_FUZZ_CHECK(rssi < 0);
        JV_FUZZ_CHECK(info->provisionType >= 1 && info->provisionType <= 3);
        JV_FUZZ_CHECK(info->activatorType <= 1);
        JV_FUZZ_CHECK(info->mac.empty() || info->mac.size() == 12);
        JV_FUZZ_CHECK(info->type.empty() || info->type.size() == 4);
        JV_FUZZ_CHECK(info->productId.size() == 0 || info->productId.size() == 8);
        JV_FUZZ_CHECK(info->provisionType == 2 ? info->nodeId.size() == 4 : info->nodeId.empty());
        if (mode != 0)
            JV_FUZZ_CHECK((info->provisionType == 1) == (std::string(services[mode - 1]) != "1828"));
    }
    return 0;
}

}

#include "sdk/mesh/sig/QuickProvisioningNode.h"

namespace jvfuzz {

// A quick device's address answer, as any device in range may send it.
int sigmeshQuickAnswer(const std::uint8_t* data, std::size_t size)
{
    Bytes parameters(data, data + size);
    auto answer = QuickProvisioningNode::parseAddressAnswer(parameters);
    if (!answer) {
        JV_FUZZ_CHECK(size > 5 && size != 13);
        return 0;
    }
    if (answer->refused) {
        JV_FUZZ_CHECK(size <= 5 && answer->address.empty());
        return 0;
    }
    JV_FUZZ_CHECK(size == 13);
    JV_FUZZ_CHECK(answer->address.size() == 2 && answer->address[0] == data[1] && answer->address[1] == data[0]);
    JV_FUZZ_CHECK(answer->productId.size() == 8 && answer->version.size() == 4);
    (void)answer->isFK();
    return 0;
}

}
