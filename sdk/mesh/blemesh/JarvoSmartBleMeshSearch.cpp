/*
 * Scans for advertisements with one local name and passes each new node to the delegate. The agent
 * filters by name and calls handleDiscoveredDevice(), which checks again and uses m_found, keyed
 * by peripheral UUID, to report a node once. m_generation ties a time-out to the scan that set it.
 */
#include "sdk/mesh/blemesh/JarvoSmartBleMeshSearch.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"

std::shared_ptr<JVBLEAgent> JarvoSmartBleMeshSearch::agent()
{
    if (!m_agent)
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
    return m_agent;
}

void JarvoSmartBleMeshSearch::startSearch()
{
    if (m_meshName.empty())
        m_meshName = kBLEMeshUnpairedName;
    JV_BLEMESH_LOG_DEBUG("--- start scan ---");
    std::string name = m_meshName;
    std::weak_ptr<JarvoSmartBleMeshSearch> weak = weak_from_this();
    // The filter holds its own copy of the name. If the mesh name changes mid-scan, hits on the
    // old one are dropped in handleDiscoveredDevice().
    agent()->discoverServiceUUID({},
        [name](const Value& adv, int) { return adv["kCBAdvDataLocalName"].stringValue() == name; },
        [weak](const std::shared_ptr<JVBLEPeripheral>& peripheral) {
            if (auto self = weak.lock())
                self->handleDiscoveredDevice(peripheral);
        });
    // Scans started twice get generations 1 and 2; the first timer then sees 1 against 2 and
    // leaves the second scan running.
    std::uint64_t generation = ++m_generation;
    if (m_timeout > 0)
        DispatchQueue::main()->after(m_timeout, [weak, generation] {
            auto self = weak.lock();
            if (self && self->m_generation == generation)
                self->agent()->stopDiscovering();
        });
}

void JarvoSmartBleMeshSearch::stopSearch()
{
    ++m_generation;
    m_found.clear();
    if (m_agent)
        m_agent->stopDiscovering();
}

void JarvoSmartBleMeshSearch::handleDiscoveredDevice(const std::shared_ptr<JVBLEPeripheral>& peripheral)
{
    if (!peripheral || peripheral->advertisingData()["kCBAdvDataLocalName"].stringValue() != m_meshName)
        return;
    std::string key = peripheral->UUIDString();
    if (m_found.contains(key))
        return;
    auto node = JVBleMeshDeviceModel::modelWithBLEPeripheral(peripheral);
    // Not remembered, so a later advertisement gets another try.
    if (!node)
        return;
    m_found[key] = node;
    if (auto delegate = m_delegate.lock()) {
        JV_BLEMESH_LOG_DEBUG("discovered " + node->name + " " + key);
        delegate->didDiscoverDevice(node);
    }
}
