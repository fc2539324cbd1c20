/*
 * Sends frames as a queue of subpackages with one write outstanding: writeFrame splits and queues,
 * writeNext sends the front one, and its completion calls writeNext again until the queue is
 * empty. Peripheral and agent are held weakly; once either is gone, writeNext drops what is
 * queued.
 */
#include "sdk/mesh/sig/JVMeshSecurityOTAPeripheralLink.h"

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/ble/codec/JVBLETransmitter.h"

JVMeshSecurityOTAPeripheralLink::JVMeshSecurityOTAPeripheralLink(std::weak_ptr<JVBLEPeripheral> peripheral,
    std::weak_ptr<JVBLEAgent> agent)
    : m_peripheral(std::move(peripheral))
    , m_agent(std::move(agent))
{
}

bool JVMeshSecurityOTAPeripheralLink::isConnected() const
{
    auto p = m_peripheral.lock();
    return p && p->isConnected();
}

bool JVMeshSecurityOTAPeripheralLink::prepare(std::function<void(const Bytes&)> onValue)
{
    auto p = m_peripheral.lock();
    auto agent = m_agent.lock();
    // The write characteristic is looked up before notifications are turned on, so a failed
    // prepare subscribes to nothing.
    if (!p || !agent || !p->characteristic(kService, kWrite))
        return false;
    agent->notifyData(true, p, kNotify, kService, [onValue](const Bytes& value, const std::optional<NSError>& error) {
        if (!error && onValue)
            onValue(value);
    });
    return true;
}

void JVMeshSecurityOTAPeripheralLink::writeFrame(const Bytes& frame)
{
    JVBLESubpackageEncoder encoder(frame, 0, 0);
    while (auto sub = encoder.next())
        m_pending.push_back(*sub);
    // While a write is outstanding its completion will reach the new subpackages; calling
    // writeNext here as well would put two writes on the link at once.
    if (!m_writing)
        writeNext();
}

void JVMeshSecurityOTAPeripheralLink::writeNext()
{
    auto p = m_peripheral.lock();
    auto agent = m_agent.lock();
    if (m_pending.empty() || !p || !agent) {
        m_writing = false;
        m_pending.clear();
        return;
    }
    m_writing = true;
    Bytes sub = std::move(m_pending.front());
    m_pending.pop_front();
    agent->writeData(sub, p, kWrite, kService, [weak = weak_from_this()](const std::optional<NSError>&) {
        // A refused write leaves its frame unanswered: the service's time-out decides.
        if (auto self = weak.lock())
            self->writeNext();
    });
}
