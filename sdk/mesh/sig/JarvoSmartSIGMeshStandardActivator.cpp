#include "sdk/mesh/sig/JarvoSmartSIGMeshStandardActivator.h"

#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"

#define STANDARD_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::shared_ptr<JarvoSmartSIGMeshStandardActivator> JarvoSmartSIGMeshStandardActivator::create(
    std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    return std::make_shared<JarvoSmartSIGMeshStandardActivator>(std::move(agent), std::move(stateManager),
        std::move(scheduler));
}

JarvoSmartSIGMeshStandardActivator::JarvoSmartSIGMeshStandardActivator(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
{
}

void JarvoSmartSIGMeshStandardActivator::addDevList(std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices)
{
    m_devices = std::move(devices);
    m_index = 0;
}

void JarvoSmartSIGMeshStandardActivator::startActivator()
{
    if (m_running)
        return;
    m_running = true;
    ++m_generation;
    next();
}

void JarvoSmartSIGMeshStandardActivator::stopActivator()
{
    ++m_generation;
    m_running = false;
    m_index = m_devices.size();
    m_current.reset();
    if (m_provisioning)
        m_provisioning->cancel();
    if (m_configuring)
        m_configuring->nodeShouldDisconnect();
    m_provisioning.reset();
    m_configuring.reset();
    m_deviceKey.clear();
    dropKept();
}

void JarvoSmartSIGMeshStandardActivator::dropKept()
{
    if (auto kept = std::move(m_kept))
        kept->nodeShouldDisconnect();
    m_keptMac.clear();
}

void JarvoSmartSIGMeshStandardActivator::dropProxyedNodeOf(const std::string& mac)
{
    if (!mac.empty() && mac == m_keptMac)
        dropKept();
}

void JarvoSmartSIGMeshStandardActivator::next()
{
    m_provisioning.reset();
    m_configuring.reset();
    m_deviceKey.clear();
    m_current.reset();
    std::uint64_t generation = m_generation;
    while (m_running && m_index < m_devices.size()) {
        JarvoSmartSIGMeshDiscoverDeviceInfo device = m_devices[m_index++];
        // Only an unprovisioned device is provisioned: a node already in a
        // mesh advertises the proxy service and would only be disturbed.
        if (device.activatorType != 0 || device.provisionType != 1 || !device.peripheral) {
            if (auto delegate = m_delegate.lock())
                delegate->activator_didFailToActivateDevice(*this, device,
                    NSError("com.kalvorsmart.sigmesh", kNotStandard, "This device is not provisioned in a standard run"));
            if (generation != m_generation)
                return;
            continue;
        }
        m_current = device;
        if (auto delegate = m_delegate.lock())
            delegate->activator_willActivateDevice(*this, device);
        STANDARD_LOG(1, "[STANDARD ACTIVATOR]: start activator mac:%s,nodeId:%s", device.mac.c_str(), device.nodeId.c_str());
        m_provisioning = UnprovisionedMeshNode::create(device.peripheral, m_agent, m_stateManager, weak_from_this(),
            m_scheduler);
        m_provisioning->start();
        return;
    }
    if (m_running)
        finish();
}

void JarvoSmartSIGMeshStandardActivator::nextLater()
{
    // The node that called back is still on the stack: let it return first.
    std::weak_ptr<JarvoSmartSIGMeshStandardActivator> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    DispatchQueue::main()->async([weak, generation] {
        if (auto self = weak.lock(); self && self->m_generation == generation && self->m_running)
            self->next();
    });
}

void JarvoSmartSIGMeshStandardActivator::finish()
{
    STANDARD_LOG(1, "[STANDARD ACTIVATOR]:Finish active...");
    m_running = false;
    // The proxy candidate goes to the front with the finish.
    auto kept = std::move(m_kept);
    m_keptMac.clear();
    if (auto delegate = m_delegate.lock())
        delegate->activatorDidFinishAllDevice_andLastProxyedNode(*this, kept);
    else if (kept)
        kept->nodeShouldDisconnect();
}

void JarvoSmartSIGMeshStandardActivator::deviceFailed(const NSError& error)
{
    auto device = m_current;
    std::uint64_t generation = m_generation;
    m_current.reset();
    if (device)
        if (auto delegate = m_delegate.lock())
            delegate->activator_didFailToActivateDevice(*this, *device, error);
    if (generation == m_generation && m_running)
        nextLater();
}

void JarvoSmartSIGMeshStandardActivator::registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode& node,
    NodeIdAnswer answer)
{
    auto delegate = m_delegate.lock();
    if (!delegate || &node != m_provisioning.get()) {
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
        return;
    }
    STANDARD_LOG(1, "Start alloc node id");
    delegate->activator_registDeviceWithNodeIdsBlock(*this, [answer](Result<std::vector<std::uint16_t>> addresses) {
        if (!addresses)
            return answer(std::unexpected(addresses.error()));
        if (addresses->empty())
            return answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
        answer(addresses->front());
    });
}

void JarvoSmartSIGMeshStandardActivator::nodeProvisioningCompleted(UnprovisionedMeshNode& node, const Bytes& deviceKey)
{
    if (&node != m_provisioning.get() || !m_current)
        return;
    m_deviceKey = deviceKey;
    m_configuring = ProvisionedMeshNode::create(m_current->peripheral, deviceKey, m_agent, weak_from_this(),
        m_stateManager, m_scheduler);
    m_configuring->start();
}

void JarvoSmartSIGMeshStandardActivator::nodeProvisioningFailed(UnprovisionedMeshNode& node, const NSError& error)
{
    if (&node != m_provisioning.get())
        return;
    deviceFailed(error);
}

Value JarvoSmartSIGMeshStandardActivator::registrationFacts(const CompositionStatusMessage& composition)
{
    // Two printable characters, second then first ("2.1" of 31 32); else "1.0".
    std::string version = "1.0";
    const Bytes& v = composition.productVersion;
    if (v.size() == 2 && std::isprint(v[0]) && std::isprint(v[1]))
        version = std::string { char(v[1]), '.', char(v[0]) };
    bool lightness = false;
    if (!composition.elements.empty())
        for (const Bytes& model : composition.elements.front().allSigAndVendorModels())
            lightness = lightness || model == Bytes { 0x13, 0x00 };
    const Bytes& pid = composition.productIdentifier;
    return Value::dict({ { "version", version }, { "companyId", hexEncode(composition.companyIdentifier) },
        { "productIdentifier", hexEncode(pid) }, { "vendorId", lightness ? "01" : "02" },
        { "isFK", !pid.empty() && pid[0] == 1 } });
}

void JarvoSmartSIGMeshStandardActivator::nodeProvisionedConfigCompleted(ProvisionedMeshNode& node,
    const CompositionStatusMessage& composition)
{
    if (&node != m_configuring.get() || !m_current)
        return;
    auto device = *m_current;
    Value facts = registrationFacts(composition);
    if (!device.extendInfo.isDictionary())
        device.extendInfo = Value::dict();
    for (const auto& [key, value] : facts.dictionaryValue())
        device.extendInfo.set(key, value);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return configuredDone(node, device);
    std::weak_ptr<JarvoSmartSIGMeshStandardActivator> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    auto configured = m_configuring;
    delegate->registCustomCodeWhenProxyedCompletionForSpecialNode(configured, device, m_deviceKey,
        [weak, generation, configured, device](Result<Value> extra) mutable {
            auto self = weak.lock();
            if (!self || self->m_generation != generation || self->m_configuring != configured) {
                configured->nodeShouldDisconnect();
                return;
            }
            if (!extra) {
                configured->nodeShouldDisconnect();
                return self->deviceFailed(extra.error());
            }
            for (const auto& [key, value] : extra->dictionaryValue())
                device.extendInfo.set(key, value);
            self->configuredDone(*configured, device);
        });
}

void JarvoSmartSIGMeshStandardActivator::configuredDone(ProvisionedMeshNode& node,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& configured)
{
    JarvoSmartSIGMeshDiscoverDeviceInfo device = configured;
    device.nodeId = hexEncode(node.destinationAddress());
    JarvoSmartSIGMeshCompletedDevice facts;
    facts.devKey = hexEncode(m_deviceKey);
    facts.version = device.extendInfo["version"].stringValue();
    facts.productIdentifier = device.extendInfo["productIdentifier"].stringValue();
    facts.companyId = device.extendInfo["companyId"].stringValue();
    facts.venderId = device.extendInfo["vendorId"].stringValue();
    facts.isFK = device.extendInfo["isFK"].boolValue();
    // The last good ordinary node stays connected as the proxy candidate; a
    // product with its own step (the local group) never serves as proxy.
    if (m_configuring.get() == &node && !isSpecialNodeType(device.type)) {
        dropKept();
        m_kept = m_configuring;
        m_kept->stopListening();
        m_keptMac = device.mac;
        STANDARD_LOG(1, "push Proxyed Node To List %s", device.nodeId.c_str());
    } else {
        node.nodeShouldDisconnect();
    }
    m_current.reset();
    STANDARD_LOG(1, "[STANDARD ACTIVATOR]:Proxy a device completion, Do next if need");
    std::uint64_t generation = m_generation;
    if (auto delegate = m_delegate.lock())
        delegate->activator_didCompleteDevice(*this, device, facts);
    if (generation == m_generation && m_running)
        nextLater();
}

void JarvoSmartSIGMeshStandardActivator::nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error)
{
    if (&node != m_configuring.get())
        return;
    node.nodeShouldDisconnect();
    deviceFailed(error);
}

bool JarvoSmartSIGMeshStandardActivator::isSpecialNodeType(const std::string& type)
{
    return type.size() == 4 && type.compare(1, 2, "05") == 0;
}
