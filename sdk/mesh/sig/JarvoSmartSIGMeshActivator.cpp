#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"

#include <algorithm>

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

const std::shared_ptr<JarvoSmartSIGMeshStandardActivator>& JarvoSmartSIGMeshActivator::standardActivator()
{
    if (!m_standardActivator) {
        m_standardActivator = JarvoSmartSIGMeshStandardActivator::create(m_agent, m_stateManager, m_scheduler);
        m_standardActivator->setDelegate(weak_from_this());
    }
    return m_standardActivator;
}

const std::shared_ptr<JarvoSmartSIGMeshQuickActivator>& JarvoSmartSIGMeshActivator::quickActivator()
{
    if (!m_quickActivator) {
        m_quickActivator = JarvoSmartSIGMeshQuickActivator::create(m_agent, m_stateManager, m_scheduler);
        m_quickActivator->setDelegate(weak_from_this());
    }
    return m_quickActivator;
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
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> quick, standard;
    // A quick device the radio cannot reach goes the standard way, which
    // reports it failed rather than leaving it out.
    for (const auto& device : devices)
        (device.activatorType == 1 && device.peripheral ? quick : standard).push_back(device);
    quickActivator()->addDevList(quick);
    standardActivator()->addDevList(standard);
    // Every event of the run carries the kind of run it was.
    if (!quick.empty()) {
        m_eventType = kSIGMeshQuickActivationType;
        m_phase = Phase::Quick;
        ACTIVATOR_LOG(1, "[ACTIVATOR]: now start quick activator");
        m_quickActivator->startActivator();
    } else {
        m_eventType = kSIGMeshActivationType;
        startStandard();
    }
    return true;
}

void JarvoSmartSIGMeshActivator::startStandard()
{
    m_phase = Phase::Standard;
    ACTIVATOR_LOG(1, "[ACTIVATOR]: now start standard activator");
    standardActivator()->startActivator();
}

void JarvoSmartSIGMeshActivator::stopActiveDevice()
{
    ++m_run;
    m_running = false;
    m_phase = Phase::Idle;
    if (m_standardActivator)
        m_standardActivator->stopActivator();
    if (m_quickActivator)
        m_quickActivator->stopActivator();
    dropKept();
    m_lent.reset();
}

void JarvoSmartSIGMeshActivator::dropKept()
{
    if (auto kept = std::move(m_kept))
        kept->nodeShouldDisconnect();
    m_keptMac.clear();
}

std::shared_ptr<ProvisionedMeshNode> JarvoSmartSIGMeshActivator::proxyCandidate() const
{
    if (m_kept)
        return m_kept;
    if (auto last = m_standardActivator ? m_standardActivator->lastProxyedNode() : nullptr)
        return last;
    auto lent = m_lent.lock();
    return lent && lent->isConnected() ? lent : nullptr;
}

std::size_t JarvoSmartSIGMeshActivator::addressCountFor(const JarvoSmartSIGMeshActivatorProtocol& sender) const
{
    if (&sender == m_standardActivator.get())
        return 1;
    if (&sender == m_quickActivator.get())
        return std::min(m_quickActivator->unactivedDevCount(), kQuickAddressesAtOnce);
    return 0;
}

void JarvoSmartSIGMeshActivator::activator_registDeviceWithNodeIdsBlock(JarvoSmartSIGMeshActivatorProtocol& sender,
    AddressAnswer answer)
{
    auto owner = m_owner.lock();
    std::size_t count = addressCountFor(sender);
    if (!owner || count == 0) {
        answer(std::unexpected(NSError("number is invalid", 0, "number is invalid")));
        return;
    }
    if (&sender == m_standardActivator.get()) {
        owner->fetchNodeAddress([answer](Result<std::uint16_t> address) {
            if (!address)
                return answer(std::unexpected(address.error()));
            answer(std::vector<std::uint16_t> { *address });
        });
        return;
    }
    owner->fetchNodeAddresses(count, std::move(answer));
}

void JarvoSmartSIGMeshActivator::activator_willActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& device)
{
    (void)sender;
    m_events[device.mac].setFreeDate(NSDate::now().timeIntervalSince1970());
}

void JarvoSmartSIGMeshActivator::registCustomCodeWhenProxyedCompletionForSpecialNode(
    const std::shared_ptr<ProvisionedMeshNode>& node, const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
    const Bytes& deviceKey, SpecialAnswer answer)
{
    auto owner = m_owner.lock();
    if (!owner) {
        answer(Value::dict());
        return;
    }
    owner->prepareConfiguredNode(node, device, deviceKey, std::move(answer));
}

void JarvoSmartSIGMeshActivator::activator_didCompleteDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const JarvoSmartSIGMeshCompletedDevice& facts)
{
    if (!m_running)
        return;
    if (&sender != m_quickActivator.get()) {
        registerDevice(info, facts.devKey, info.nodeId);
        return;
    }
    JarvoSmartSIGMeshDiscoverDeviceInfo device = info;
    // Its attempt is one event, ended by the cloud's answer as a standard one's.
    if (auto began = m_quickActivator->freeDate())
        m_events[device.mac].setFreeDate(*began);
    Value extend = device.extendInfo.isDictionary() ? device.extendInfo : Value::dict();
    extend.set("version", quickVersionText(facts.version));
    extend.set("isFK", facts.isFK);
    device.extendInfo = extend;
    registerDevice(device, "", device.nodeId);
}

void JarvoSmartSIGMeshActivator::activator_didFailToActivateDevice(JarvoSmartSIGMeshActivatorProtocol& sender,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error)
{
    if (!m_running)
        return;
    if (&sender == m_quickActivator.get()) {
        // A device of a batch on the air failed at a step; one whose
        // address never came had no attempt.
        if (auto began = m_quickActivator->freeDate()) {
            m_events[info.mac].setFreeDate(*began);
            logEnd(info.mac, error, quickStepForError(error.code()));
        }
    } else {
        logEnd(info.mac, error, stepForError(error.code()));
    }
    if (auto owner = m_owner.lock())
        owner->activatorDidFail(info, error);
}

void JarvoSmartSIGMeshActivator::activatorDidFinishAllDevice_andLastProxyedNode(JarvoSmartSIGMeshActivatorProtocol& sender,
    const std::shared_ptr<ProvisionedMeshNode>& lastProxyedNode)
{
    if (!m_running) {
        if (lastProxyedNode)
            lastProxyedNode->nodeShouldDisconnect();
        return;
    }
    if (&sender == m_quickActivator.get() && m_phase == Phase::Quick) {
        if (m_standardActivator && !m_standardActivator->devList().empty()) {
            // The quick one is still on the stack: the standard one starts once it returned.
            m_phase = Phase::Standard;
            std::weak_ptr<JarvoSmartSIGMeshActivator> weak = weak_from_this();
            std::uint64_t run = m_run;
            DispatchQueue::main()->async([weak, run] {
                if (auto self = weak.lock(); self && self->m_run == run && self->m_running)
                    self->startStandard();
            });
            return;
        }
    } else if (&sender == m_standardActivator.get() && lastProxyedNode) {
        dropKept();
        m_kept = lastProxyedNode;
        m_keptMac = m_standardActivator->lastProxyedMac();
    }
    m_phase = Phase::Done;
    finishIfDone();
}

void JarvoSmartSIGMeshActivator::finishIfDone()
{
    if (!m_running || m_phase != Phase::Done || m_registering > 0)
        return;
    m_running = false;
    m_phase = Phase::Idle;
    m_lent.reset();
    auto owner = m_owner.lock();
    auto kept = std::move(m_kept);
    m_keptMac.clear();
    if (kept && (!kept->isConnected() || !owner || !owner->activatorHandsOverProxy(kept)))
        kept->nodeShouldDisconnect();
    if (owner)
        owner->activatorDidFinish();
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
            if (!devId) {
                if (self->m_keptMac == device.mac)
                    self->dropKept();
                else if (self->m_standardActivator)
                    self->m_standardActivator->dropProxyedNodeOf(device.mac);
            }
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
    auto proxy = proxyCandidate();
    if (!proxy || !proxy->isConnected() || !address || !key || key->empty()) {
        ACTIVATOR_LOG(1, "refused node %s left unreset: no proxy", nodeId.c_str());
        then();
        return;
    }
    proxy->sendConfigMessage(*key, *address, JVSIGMeshCommondModel::nodeReset(),
        [then, nodeId](Result<std::shared_ptr<StatusMessageProtocol>> answer) {
            if (!answer)
                ACTIVATOR_LOG(1, "refused node %s did not confirm its reset", nodeId.c_str());
            then();
        });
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

std::string JarvoSmartSIGMeshActivator::quickStepForError(long code)
{
    switch (code) {
    case 801:
        return "quick_mesh_destribute_address";
    case 802:
        return "quick_mesh_destribute_address_timeout";
    case 803:
        return "quick_mesh_destribute_key";
    case 804:
        return "quick_mesh_destribute_key_timeout";
    default:
        return "";
    }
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
