#pragma once
// The two halves of a SIG mesh activation run and what they tell the run:
// JarvoSmartSIGMeshActivatorProtocol is what the standard (one device at a
// time over PB-GATT) and the quick (batches of five) sub-activators both
// offer; JarvoSmartSIGMeshSubActivatorDelegate is what they call on the
// run's front (JarvoSmartSIGMeshActivator), each call naming its sender.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDiscoverDeviceInfo.h"
#include "sdk/mesh/sig/MeshBytes.h"

class JarvoSmartSIGMeshActivatorProtocol;
class ProvisionedMeshNode;

// What a configured or confirmed device brings to its registration.
struct JarvoSmartSIGMeshCompletedDevice {
    // 32 hex digits; empty for a quick device (the app never learns its key).
    std::string devKey;
    std::string version;
    std::string productIdentifier;
    std::string companyId;
    std::string venderId;
    bool isFK { false };
};

class JarvoSmartSIGMeshSubActivatorDelegate {
public:
    using AddressAnswer = std::function<void(Result<std::vector<std::uint16_t>>)>;
    using SpecialAnswer = std::function<void(Result<Value>)>;
    virtual ~JarvoSmartSIGMeshSubActivatorDelegate() = default;

    // Unicast addresses for the sender's next device(s): as many as the
    // front decides for that sender.
    virtual void activator_registDeviceWithNodeIdsBlock(JarvoSmartSIGMeshActivatorProtocol& sender, AddressAnswer answer) = 0;
    // The sender starts on a device: its attempt begins now.
    virtual void activator_willActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device)
    {
        (void)sender, (void)device;
    }
    // A configured standard node, still connected: a product's own step may
    // run on it; the answer joins the device's extendInfo, or fails it.
    virtual void registCustomCodeWhenProxyedCompletionForSpecialNode(const std::shared_ptr<ProvisionedMeshNode>& node,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const Bytes& deviceKey, SpecialAnswer answer)
        = 0;
    // The device is on the mesh; its nodeId is set.
    virtual void activator_didCompleteDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const JarvoSmartSIGMeshCompletedDevice& facts)
        = 0;
    virtual void activator_didFailToActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
        const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error)
        = 0;
    // Every device of the sender has its result. `lastProxyedNode`: the
    // last good ordinary node, still connected, or none.
    virtual void activatorDidFinishAllDevice_andLastProxyedNode(JarvoSmartSIGMeshActivatorProtocol& sender,
        const std::shared_ptr<ProvisionedMeshNode>& lastProxyedNode)
        = 0;
};

class JarvoSmartSIGMeshActivatorProtocol {
public:
    virtual ~JarvoSmartSIGMeshActivatorProtocol() = default;
    virtual void addDevList(std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices) = 0;
    virtual void addDeviceInfo(const JarvoSmartSIGMeshDiscoverDeviceInfo& device) = 0;
    // The devices not yet started on.
    virtual std::size_t unactivedDevCount() const = 0;
    virtual const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devList() const = 0;
    virtual void startActivator() = 0;
    virtual void stopActivator() = 0;
    virtual bool isRunning() const = 0;
    virtual void setIsRunning(bool running) = 0;
    virtual void setDelegate(std::weak_ptr<JarvoSmartSIGMeshSubActivatorDelegate> delegate) = 0;
};
