#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"

namespace {

std::uint32_t be(const Bytes& d, std::size_t at, std::size_t n)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | d[at + i];
    return v;
}

} // namespace

std::shared_ptr<JVBleMeshDeviceModel> JVBleMeshDeviceModel::modelWithAdvertisement(const Value& advertisement,
    std::shared_ptr<JVBLEPeripheral> device)
{
    const Bytes& m = advertisement["kCBAdvDataManufacturerData"].dataValue();
    if (m.size() != 33)
        return nullptr;
    auto model = std::make_shared<JVBleMeshDeviceModel>();
    model->mac = be(m, 0, 4);
    model->type = be(m, 12, 2);
    model->address = be(m, 15, 2);
    for (std::size_t i = 17; i < 25; ++i)
        model->productId.push_back(char(m[i]));
    char ver[8];
    std::snprintf(ver, sizeof ver, "%c.%c", char(m[25]), char(m[26]));
    model->version = ver;
    model->vendorInfo = jvsdk_hexString(Bytes(m.begin() + 27, m.end()));
    model->name = advertisement["kCBAdvDataLocalName"].stringValue();
    model->device = std::move(device);
    char line[160];
    std::snprintf(line, sizeof line, "name: %s, mac : %x, address : %4x, type : %4x, pid - %s, ver - %s",
        model->name.c_str(), model->mac, model->address, model->type, model->productId.c_str(), model->version.c_str());
    JV_BLEMESH_LOG_DEBUG(line);
    return model;
}

std::shared_ptr<JVBleMeshDeviceModel> JVBleMeshDeviceModel::modelWithBLEPeripheral(
    const std::shared_ptr<JVBLEPeripheral>& device)
{
    if (!device)
        return nullptr;
    return modelWithAdvertisement(device->advertisingData(), device);
}

bool JVBleMeshDeviceModel::hasGateway() const
{
    if (vendorInfo.size() < 2)
        return false;
    unsigned long first = std::strtoul(vendorInfo.substr(0, 2).c_str(), nullptr, 16);
    return (first & 0x08) != 0;
}

std::string JVBleMeshDeviceModel::identifier() const
{
    if (device)
        return device->UUIDString();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", mac);
    return buf;
}
