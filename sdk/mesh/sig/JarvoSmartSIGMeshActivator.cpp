#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"

#include <cctype>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSDate.h"
#include "sdk/base/log/JVSDKLog.h"

#define ACTIVATOR_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::shared_ptr<JarvoSmartSIGMeshActivator> JarvoSmartSIGMeshActivator::create(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler,
    std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner)
{
    return std::make_shared<JarvoSmartSIGMeshActivator>(std::move(agent), std::move(stateManager), std::move(scheduler),
        std::move(owner));
}

JarvoSmartSIGMeshActivator::JarvoSmartSIGMeshActivator(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler,
    std::weak_ptr<JarvoSmartSIGMeshActivatorOwner> owner)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
    , m_owner(std::move(owner))
{
}

bool JarvoSmartSIGMeshActivator::startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices)
{
    if (!m_stateManager->checkMeshIntegrity()) {
        ACTIVATOR_LOG(2, "Mesh info losed, Please use `configSIGMesh` set first.");
        return false;
    }
    if (m_running) {
        ACTIVATOR_LOG(2, "Mesh activator is Running. Please == ");
        return false;
    }
    m_running = true;
    ++m_run;
    m_queue.clear();
    m_quick.clear();
    for (const auto& device : devices)
        if (device.activatorType == 1 && device.peripheral)
            m_quick.push_back(device);
        else
            m_queue.push_back(device);
    // The quick batches first, then the standard devices one by one; every
    // event of the run carries the kind of run it was.
    m_eventType = m_quick.empty() ? kSIGMeshActivationType : kSIGMeshQuickActivationType;
    if (!m_quick.empty())
        startQuick();
    else
        next();
    return true;
}

void JarvoSmartSIGMeshActivator::stopActiveDevice()
{
    ++m_run;
    m_running = false;
    m_queue.clear();
    m_current.reset();
    if (m_provisioning)
        m_provisioning->cancel();
    if (m_configuring)
        m_configuring->nodeShouldDisconnect();
    m_provisioning.reset();
    m_configuring.reset();
    m_deviceKey.clear();
    m_quick.clear();
    dropKept();
    if (auto quick = std::move(m_quickActivator))
        quick->stopActivator();
}

void JarvoSmartSIGMeshActivator::dropKept()
{
    if (auto kept = std::move(m_kept))
        kept->nodeShouldDisconnect();
    m_keptMac.clear();
}

void JarvoSmartSIGMeshActivator::next()
{
    m_provisioning.reset();
    m_configuring.reset();
    m_deviceKey.clear();
    m_current.reset();
    while (!m_queue.empty()) {
        JarvoSmartSIGMeshDiscoverDeviceInfo device = m_queue.front();
        m_queue.pop_front();
        if (device.activatorType != 0 || !device.peripheral) {
            if (auto owner = m_owner.lock())
                owner->activatorDidFail(device, NSError("com.kalvorsmart.sigmesh", kQuickNotTaken,
                    "This device is not provisioned in a standard run"));
            if (!m_running)
                return;
            continue;
        }
        m_current = device;
        m_events[device.mac].setFreeDate(NSDate::now().timeIntervalSince1970());
        ACTIVATOR_LOG(1, "[ACTIVATOR]: now start standard activator for %s", device.mac.c_str());
        m_provisioning = UnprovisionedMeshNode::create(device.peripheral, m_agent, m_stateManager, weak_from_this(),
            m_scheduler);
        m_provisioning->start();
        return;
    }
    finishIfDone();
}

void JarvoSmartSIGMeshActivator::finishIfDone()
{
    if (!m_running || m_current || !m_queue.empty() || m_quickActivator || m_registering > 0)
        return;
    m_running = false;
    auto owner = m_owner.lock();
    auto kept = std::move(m_kept);
    m_keptMac.clear();
    if (kept && (!kept->isConnected() || !owner || !owner->activatorHandsOverProxy(kept)))
        kept->nodeShouldDisconnect();
    if (owner)
        owner->activatorDidFinish();
}

void JarvoSmartSIGMeshActivator::deviceFailed(const NSError& error)
{
    auto device = m_current;
    std::uint64_t run = m_run;
    m_current.reset();
    if (device)
        logEnd(device->mac, error, stepForError(error.code()));
    if (device)
        if (auto owner = m_owner.lock())
            owner->activatorDidFail(*device, error);
    if (run == m_run && m_running)
        nextLater();
}

void JarvoSmartSIGMeshActivator::nextLater()
{
    // The node that called back is still on the stack: let it return first.
    std::weak_ptr<JarvoSmartSIGMeshActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    DispatchQueue::main()->async([weak, run] {
        if (auto self = weak.lock(); self && self->m_run == run && self->m_running)
            self->next();
    });
}

void JarvoSmartSIGMeshActivator::registCustomCodeForFetchNodeIdWithCompletion(UnprovisionedMeshNode& node,
    NodeIdAnswer answer)
{
    auto owner = m_owner.lock();
    if (!owner || &node != m_provisioning.get()) {
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
        return;
    }
    owner->fetchNodeAddress(std::move(answer));
}

void JarvoSmartSIGMeshActivator::nodeProvisioningCompleted(UnprovisionedMeshNode& node, const Bytes& deviceKey)
{
    if (&node != m_provisioning.get() || !m_current)
        return;
    m_deviceKey = deviceKey;
    m_configuring = ProvisionedMeshNode::create(m_current->peripheral, deviceKey, m_agent, weak_from_this(),
        m_stateManager, m_scheduler);
    m_configuring->start();
}

void JarvoSmartSIGMeshActivator::nodeProvisioningFailed(UnprovisionedMeshNode& node, const NSError& error)
{
    if (&node != m_provisioning.get())
        return;
    deviceFailed(error);
}

Value JarvoSmartSIGMeshActivator::registrationFacts(const CompositionStatusMessage& composition)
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

void JarvoSmartSIGMeshActivator::nodeProvisionedConfigCompleted(ProvisionedMeshNode& node,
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
    auto owner = m_owner.lock();
    if (!owner)
        return configuredDone(node, device);
    std::weak_ptr<JarvoSmartSIGMeshActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    auto configured = m_configuring;
    owner->prepareConfiguredNode(configured, device, m_deviceKey, [weak, run, configured, device](Result<Value> extra) mutable {
        auto self = weak.lock();
        if (!self || self->m_run != run || self->m_configuring != configured) {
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

void JarvoSmartSIGMeshActivator::configuredDone(ProvisionedMeshNode& node, const JarvoSmartSIGMeshDiscoverDeviceInfo& device)
{
    std::string deviceKey = hexEncode(m_deviceKey);
    std::string nodeId = hexEncode(node.destinationAddress());
    // The last good ordinary node stays connected as the proxy candidate; a
    // product with its own step (the local group) never serves as proxy.
    if (m_configuring.get() == &node && !isSpecialNodeType(device.type)) {
        dropKept();
        m_kept = m_configuring;
        m_kept->stopListening();
        m_keptMac = device.mac;
    } else {
        node.nodeShouldDisconnect();
    }
    m_current.reset();
    registerDevice(device, deviceKey, nodeId);
    nextLater();
}

void JarvoSmartSIGMeshActivator::registerDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
    const std::string& deviceKey, const std::string& nodeId)
{
    auto owner = m_owner.lock();
    if (!owner)
        return;
    ++m_registering;
    std::weak_ptr<JarvoSmartSIGMeshActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    // The next device goes on while the cloud answers; the run ends
    // only after the last answer, so every device is reported first.
    owner->registerNode(device, deviceKey, nodeId, [weak, run, device, deviceKey, nodeId](Result<std::string> devId) {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        self->logEnd(device.mac, devId ? std::nullopt : std::optional<NSError>(devId.error()), "mesh_register");
        auto report = [weak, run, device, devId] {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            --self->m_registering;
            // A node the cloud refused is no proxy of the home.
            if (!devId && self->m_keptMac == device.mac)
                self->dropKept();
            if (auto owner = self->m_owner.lock()) {
                if (devId)
                    owner->activatorDidActivate(device, *devId);
                else
                    owner->activatorDidFail(device, devId.error());
            }
            self->finishIfDone();
        };
        if (devId)
            report();
        else
            self->resetRefusedNode(nodeId, deviceKey, report);
    });
}

void JarvoSmartSIGMeshActivator::resetRefusedNode(const std::string& nodeId, const std::string& deviceKey,
    std::function<void()> then)
{
    auto address = hexDecode(nodeId);
    auto key = hexDecode(deviceKey);
    if (!m_kept || !m_kept->isConnected() || !address || !key || key->empty()) {
        ACTIVATOR_LOG(1, "refused node %s left unreset: no proxy", nodeId.c_str());
        then();
        return;
    }
    m_kept->sendConfigMessage(*key, *address, JVSIGMeshCommondModel::nodeReset(),
        [then, nodeId](Result<std::shared_ptr<StatusMessageProtocol>> answer) {
            if (!answer)
                ACTIVATOR_LOG(1, "refused node %s did not confirm its reset", nodeId.c_str());
            then();
        });
}

void JarvoSmartSIGMeshActivator::nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError& error)
{
    if (&node != m_configuring.get())
        return;
    node.nodeShouldDisconnect();
    deviceFailed(error);
}

std::string JarvoSmartSIGMeshActivator::stepForError(long code)
{
    struct Step {
        long first, last;
        const char* name;
    };
    static constexpr Step kSteps[] = { { 602, 603, "mesh_invite" }, { 604, 604, "mesh_node_id_get" },
        { 605, 606, "mesh_send_public_key" }, { 607, 608, "mesh_confirm_provision" }, { 609, 610, "mesh_random_confirm" },
        { 611, 612, "mesh_send_data_provision" }, { 702, 703, "mesh_config_composition_data" },
        { 704, 705, "mesh_add_appkey" }, { 706, 707, "mesh_network_transmit" }, { 708, 709, "mesh_publication_model" },
        { 710, 711, "mesh_bind_model" } };
    for (const Step& step : kSteps)
        if (code >= step.first && code <= step.last)
            return step.name;
    return "ble_connect";
}

void JarvoSmartSIGMeshActivator::logEnd(const std::string& mac, std::optional<NSError> error, const std::string& step)
{
    auto found = m_events.find(mac);
    if (found == m_events.end())
        return;
    JVMeshLogEventService& event = found->second;
    event.setEventType(m_eventType);
    event.setIsSuccess(!error);
    event.setStep(error ? step : std::string());
    event.setErrorMsg(error ? error->message() : std::string());
    event.logEvent();
    m_events.erase(found);
}

bool JarvoSmartSIGMeshActivator::isSpecialNodeType(const std::string& type)
{
    return type.size() == 4 && type.compare(1, 2, "05") == 0;
}
