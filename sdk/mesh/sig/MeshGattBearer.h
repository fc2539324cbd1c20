#pragma once
// MeshGattBearer: the mesh stack's bearer over a connected peripheral's
// Data In characteristic (0x2ADB of 0x1827 while provisioning, 0x2ADD of
// 0x1828 as a proxy), written without response through the SIG mesh agent.
//
//   auto bearer = std::make_shared<MeshGattBearer>(agent, peripheral, "1828", "2ADD");
//   auto link = MeshProxyConnection::create(stateManager, counter, bearer);
//
// Thread-safety: main queue, like the layers above it.

#include <memory>
#include <string>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/sig/MeshBearer.h"

class MeshGattBearer : public MeshBearer {
public:
    MeshGattBearer(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<JVBLEPeripheral> peripheral, std::string service,
        std::string characteristic);
    void writeData(const Bytes& value) override;
    std::size_t maximumWriteLength() const override;

private:
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<JVBLEPeripheral> m_peripheral;
    std::string m_service;
    std::string m_characteristic;
};
