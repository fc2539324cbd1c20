#pragma once
// JarvoSmartBLEMeshDevice: the device object of a proprietary mesh node
// (kind 6). Panels, tiles and scenes publish through it like through any
// device: it hands the points to the current mesh object, addressed by the
// node's mesh address, which picks the road. Removal takes the node out of
// the mesh in the cloud, whose answer decides, while the node is kicked
// out of the mesh (over the link when logged in, else as raw data through
// the gateway; a virtual device has no node to kick).
//
//   JVBLEMeshKit::start();   // once, before devices are made
//   JarvoSmartDevice::deviceWithDeviceId(devId)->publishDps(dps, 0, done, failed);
//
// A published value reaches the cache only when the node reports it,
// except for a virtual device, which has no node to report.
//
// Thread-safety: as JarvoSmartDevice; every operation ends in exactly one
// of its blocks on the main queue.

#include <cstdint>
#include <functional>
#include <optional>

#include "sdk/device/Objects/JarvoSmartDevice.h"

class JarvoSmartBLEMeshDevice : public JarvoSmartDevice {
    JV_CLASS(JarvoSmartBLEMeshDevice, JarvoSmartDevice)
public:
    void publishDps(const Value& dps, unsigned mode, SuccessBlock success, FailureBlock failure) override;
    // A kick-out that could not be sent is logged; removeTellingNode hands it on.
    void remove(SuccessBlock success, FailureBlock failure) override;
    // Succeeds as the cloud's removal does, with the error of a kick-out
    // that could not be sent (none when it went, or over the link, which
    // does not answer).
    void removeTellingNode(std::function<void(const std::optional<NSError>& kickError)> success,
        FailureBlock failure);
    void resetFactory(SuccessBlock success, FailureBlock failure) override;
};

namespace JVBLEMeshKit {
// Registers the mesh device class in front of the device kit's stand-in.
void start();
// The home the app shows: its first proprietary mesh from the cloud becomes
// the current mesh (record and gateway road) and the manager looks for its
// nodes to log in; a home without one clears the current mesh. Only the
// last call's answer counts (JVBLEMeshKitHome.cpp).
void joinHome(std::int64_t homeId);
} // namespace JVBLEMeshKit
