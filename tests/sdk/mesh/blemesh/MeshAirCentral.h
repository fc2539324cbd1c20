#pragma once
// The app's side of the simulated mesh air (MeshAirWorld): the mesh central
// started as the app starts it, and a delegate that keeps what a pairing
// run registered.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"
#include "tests/sdk/ble/BLEAirWorld.h"

namespace meshairtest {

// The shared mesh central, reset and started on the air, its link
// installed and `delegate` (when given) hearing it; returns once Bluetooth
// is on.
inline void startCentral(std::shared_ptr<JVBLEMeshManager>& manager,
    const std::shared_ptr<JVBLEMeshManagerDelegate>& delegate = nullptr)
{
    manager = JVBLEMeshManager::sharedInstance();
    manager->reset();
    JVBLEMeshManager::start();
    JVBLEMeshLink::install(manager);
    if (delegate)
        manager->setDelegate(delegate);
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
    ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
}

// The devices a pairing run registered, and how many runs finished.
class PairingEvents : public JVBLEMeshManagerDelegate {
public:
    void activeDeviceSuccess(const std::string&, const std::string& devId, const std::optional<NSError>& error) override
    {
        if (!error)
            registered.push_back(devId);
    }
    void didFinishToActiveDevList() override { finished++; }
    std::vector<std::string> registered;
    int finished { 0 };
};

} // namespace meshairtest
