#pragma once
// JVBleMeshDeviceModel: a proprietary mesh node found by scanning, read from
// its advertisement's 33 bytes of manufacturer data:
//
//   bytes 0-3 mac (byte 0 most significant), 12-13 product type, 15-16 mesh
//   address (node n reads n × 256), 17-24 product id (ASCII), 25-26 version
//   ("%c.%c"), 27-32 vendor info (hex text)
//
// Any other length gives no model. After pairing gives the node a number,
// `address` holds that number itself.
//
//   auto node = JVBleMeshDeviceModel::modelWithAdvertisement(peripheral->advertisingData(), peripheral);
//
// Thread-safety: fields are set while the model is built or by the one
// pairing run that handles it; read from any thread after that.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class JVBLEPeripheral;

inline constexpr std::uint32_t kBLEMeshGatewayType = 0x0108;
inline constexpr const char* kBLEMeshUnpairedName = "out_of_mesh";

class JVBleMeshDeviceModel {
public:
    static std::shared_ptr<JVBleMeshDeviceModel> modelWithAdvertisement(const Value& advertisement,
        std::shared_ptr<JVBLEPeripheral> device = nullptr);
    static std::shared_ptr<JVBleMeshDeviceModel> modelWithBLEPeripheral(const std::shared_ptr<JVBLEPeripheral>& device);

    std::string name;
    std::shared_ptr<JVBLEPeripheral> device;
    std::uint32_t mac { 0 };
    std::uint32_t type { 0 };
    std::uint32_t address { 0 };
    std::string productId;
    std::string version;
    std::string vendorInfo;
    std::string uuid;

    // Bit 3 of vendor info's first byte: the node has a gateway.
    bool hasGateway() const;
    bool isGateway() const { return type == kBLEMeshGatewayType || hasGateway(); }
    // The peripheral's identifier, or the mac in hex without one.
    std::string identifier() const;
};
