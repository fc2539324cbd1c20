#include "sdk/mesh/sig/JarvoSmartSIGMeshQuickActivator.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/NSDate.h"
#include "sdk/base/log/JVSDKLog.h"

#define QUICK_ACTIVATOR_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::shared_ptr<JarvoSmartSIGMeshQuickActivator> JarvoSmartSIGMeshQuickActivator::create(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    if (!agent)
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    if (!stateManager)
        stateManager = MeshStateManager::manager();
    return std::make_shared<JarvoSmartSIGMeshQuickActivator>(std::move(agent), std::move(stateManager), std::move(scheduler));
}

JarvoSmartSIGMeshQuickActivator::JarvoSmartSIGMeshQuickActivator(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
{
}

void JarvoSmartSIGMeshQuickActivator::startActivator()
{
    if (m_running)
        return;
    m_running = true;
    m_index = 0;
    nextBatch();
}

void JarvoSmartSIGMeshQuickActivator::stopActivator()
{
    if (!m_running)
        return;
    ++m_generation;
    m_running = false;
    // A batch still on the air holds its proxy's link; dropping the batch
    // alone would leave the device connected.
    if (auto batch = std::move(m_batch); batch && batch->isRunning() && m_batchPeripheral)
        m_agent->disconnectPeripheral(m_batchPeripheral);
    m_batchPeripheral.reset();
}

void JarvoSmartSIGMeshQuickActivator::fail(const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error)
{
    if (auto delegate = m_delegate.lock())
        delegate->activator_didFailToActivateDevice(*this, info, error);
}

void JarvoSmartSIGMeshQuickActivator::nextBatch()
{
    if (!m_running)
        return;
    if (m_index >= m_devices.size()) {
        finish();
        return;
    }
    auto delegate = m_delegate.lock();
    std::uint64_t generation = ++m_generation;
    m_freeDate.reset();
    if (!delegate) {
        addressesAnswered(generation, std::unexpected(NSError(QuickProvisioningNode::kErrorDomain, kNoAddress,
            "nobody answers for the node addresses")));
        return;
    }
    std::weak_ptr<JarvoSmartSIGMeshQuickActivator> weak = weak_from_this();
    delegate->activator_registDeviceWithNodeIdsBlock(*this, [weak, generation](Result<std::vector<std::uint16_t>> addresses) {
        if (auto self = weak.lock())
            self->addressesAnswered(generation, std::move(addresses));
    });
}

void JarvoSmartSIGMeshQuickActivator::addressesAnswered(std::uint64_t generation,
    Result<std::vector<std::uint16_t>> addresses)
{
    if (generation != m_generation || !m_running)
        return;
    // The list may have been cut short while the addresses were asked for.
    if (m_index >= m_devices.size()) {
        finish();
        return;
    }
    std::size_t count = std::min(kBatchSize, m_devices.size() - m_index);
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> batch;
    for (std::size_t k = 0; k < count; ++k) {
        JarvoSmartSIGMeshDiscoverDeviceInfo& info = m_devices[m_index + k];
        std::uint16_t address = addresses && k < addresses->size() ? (*addresses)[k] : 0;
        if (!addresses) {
            fail(info, addresses.error());
            continue;
        }
        if (address == 0 || address >= 0x8000 || info.mac.size() != 12) {
            fail(info, NSError(QuickProvisioningNode::kErrorDomain, kNoAddress, "no unicast address for the device"));
            continue;
        }
        char text[5];
        std::snprintf(text, sizeof text, "%04x", unsigned(address));
        info.nodeId = text;
        QUICK_ACTIVATOR_LOG(1, "[QUICK ACTIVATOR]: destributeNodeIds add mac:%s nodeId:%s", info.mac.c_str(), text);
        batch.push_back(info);
    }
    m_index += count;
    if (batch.empty()) {
        nextBatch();
        return;
    }
    m_batchPeripheral = batch.front().peripheral;
    m_batch = QuickProvisioningNode::create(batch.front().peripheral, m_agent, m_stateManager, batch, weak_from_this(),
        m_scheduler);
    m_freeDate = NSDate::now().timeIntervalSince1970();
    m_batch->start();
}

void JarvoSmartSIGMeshQuickActivator::nodeWithQuickProvisionFailure(QuickProvisioningNode& node,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error)
{
    if (&node == m_batch.get())
        fail(info, error);
}

void JarvoSmartSIGMeshQuickActivator::nodeWithQuickProvisionCompleted(QuickProvisioningNode& node,
    const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& completed)
{
    if (&node != m_batch.get())
        return;
    if (auto delegate = m_delegate.lock())
        for (const auto& info : completed) {
            JarvoSmartSIGMeshCompletedDevice facts;
            facts.version = info.extendInfo["kQuickVersion"].stringValue();
            facts.isFK = info.extendInfo["isFK"].intValue() != 0;
            delegate->activator_didCompleteDevice(*this, info, facts);
        }
    // The batch object is the caller: let it finish before it goes.
    std::weak_ptr<JarvoSmartSIGMeshQuickActivator> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    DispatchQueue::main()->async([weak, generation] {
        if (auto self = weak.lock(); self && self->m_generation == generation) {
            self->m_batch.reset();
            self->nextBatch();
        }
    });
}

void JarvoSmartSIGMeshQuickActivator::finish()
{
    QUICK_ACTIVATOR_LOG(1, "[QUICK ACTIVATOR]: finish quick activator");
    m_running = false;
    m_batch.reset();
    if (auto delegate = m_delegate.lock())
        delegate->activatorDidFinishAllDevice_andLastProxyedNode(*this, nullptr);
}
