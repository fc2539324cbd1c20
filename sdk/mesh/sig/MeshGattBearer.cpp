/*
 * Forwards mesh writes to one fixed characteristic of one peripheral through the agent, and asks
 * that peripheral how much a write may carry.
 */
#include "sdk/mesh/sig/MeshGattBearer.h"

MeshGattBearer::MeshGattBearer(std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<JVBLEPeripheral> peripheral,
    std::string service, std::string characteristic)
    : m_agent(std::move(agent))
    , m_peripheral(std::move(peripheral))
    , m_service(std::move(service))
    , m_characteristic(std::move(characteristic))
{
}

void MeshGattBearer::writeData(const Bytes& value)
{
    // The characteristic goes before the service here, the reverse of the constructor's order.
    m_agent->writeData(value, m_peripheral, m_characteristic, m_service, nullptr);
}

std::size_t MeshGattBearer::maximumWriteLength() const
{
    return m_peripheral->cbPeripheral()->maximumWriteValueLengthForType(CBCharacteristicWriteType::WithoutResponse);
}
