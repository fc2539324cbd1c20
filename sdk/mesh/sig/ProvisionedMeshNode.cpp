/*
 * Connects to one mesh node over Bluetooth, configures it after provisioning, and then carries
 * messages to the mesh through it. Configuration is a chain in which each reply starts the next
 * step: composition, application key, model bindings, network transmit, publication. m_ended
 * closes a run after its first outcome, and m_attempt makes timers and results of earlier attempts
 * stale. Messages other than the filter setup pass through paced, which spaces them out. The
 * delegate hears about connection and configuration, while m_handler receives device states and
 * replies. Callbacks hold the node weakly, so pending work does not keep it alive.
 */
#include "sdk/mesh/sig/ProvisionedMeshNode.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/JVSIGMeshControlStatus.h"
#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshGattBearer.h"

// A macro, so that file, function and line are those of the place that logs.
#define NODE_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

// The application key is added, bound and published under this same index. The steps must agree on
// it, or a model would be bound to a key the node was not given.
const Bytes kZeroIndex { 0x00, 0x00 };
const Bytes kOnOffServer { 0x10, 0x00 };

}

// Fills in the shared agent and state manager when none are passed. Nodes have to be owned by a
// shared_ptr, because start() and the callbacks use shared_from_this and weak_from_this.
std::shared_ptr<ProvisionedMeshNode> ProvisionedMeshNode::create(std::shared_ptr<JVBLEPeripheral> peripheral,
    Bytes deviceKey, std::shared_ptr<JVBLEAgent> agent, std::weak_ptr<ProvisionedMeshNodeDelegate> delegate,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    if (!agent)
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    if (!stateManager)
        stateManager = MeshStateManager::manager();
    return std::make_shared<ProvisionedMeshNode>(std::move(peripheral), std::move(deviceKey), std::move(agent),
        std::move(delegate), std::move(stateManager), std::move(scheduler));
}

ProvisionedMeshNode::ProvisionedMeshNode(std::shared_ptr<JVBLEPeripheral> peripheral, Bytes deviceKey,
    std::shared_ptr<JVBLEAgent> agent, std::weak_ptr<ProvisionedMeshNodeDelegate> delegate,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_peripheral(std::move(peripheral))
    , m_deviceKey(std::move(deviceKey))
    , m_agent(std::move(agent))
    , m_delegate(std::move(delegate))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
{
    // Read once, so the state must hold the node's unicast address before the node is created.
    // Later changes to the state do not move the destination.
    m_destination = m_stateManager->meshState().unicastAddr;
}

bool ProvisionedMeshNode::isConnected() const { return m_peripheral->isConnected(); }

void ProvisionedMeshNode::start()
{
    // Every start raises m_attempt, so the node registers with the agent on the first start only.
    // The constructor could not do this, as shared_from_this does not work there yet.
    if (m_attempt == 0)
        m_agent->addDelegate(shared_from_this());
    m_ended = false;
    // This number ties the result and the timer to one attempt. If start() makes it 1, the connect
    // result raises it to 2 and the timer still carrying 1 does nothing.
    std::uint64_t attempt = ++m_attempt;
    NODE_LOG(1, "Provisioned Mesh Node Connecting...");
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    m_agent->connectPeripheral(m_peripheral, "2ADE", "1828", -1,
        [weak, attempt](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self || self->m_attempt != attempt || self->m_ended)
                return;
            // The result ends this attempt's timer, even one that came before it was armed.
            ++self->m_attempt;
            self->m_connectTries = 0;
            if (error)
                self->finishWithError(*error);
            else
                self->connected(self->m_attempt);
        });
    m_scheduler(kConnectTimeout, [weak, attempt] {
        if (auto self = weak.lock())
            self->connectTimeout(attempt);
    });
}

// Runs for every attempt but acts only if no result came and no newer start happened. The try
// limit includes the first try: with a limit of 3 there would be two restarts.
void ProvisionedMeshNode::connectTimeout(std::uint64_t attempt)
{
    if (m_attempt != attempt || m_ended)
        return;
    NODE_LOG(1, "Proxy node connect timeout");
    if (++m_connectTries < kConnectAttempts) {
        start();
        return;
    }
    m_connectTries = 0;
    NODE_LOG(2, "ProvisionedMeshNode Connect timeout");
    // Makes a connect result that arrives after the last timeout stale, so it cannot start
    // configuration on a node already reported as failed.
    ++m_attempt;
    nodeShouldDisconnect();
    fail(701);
}

// Runs on each successful connect, including reconnects. The attempt passed in is the number after
// the result was counted, and the delayed composition request compares against it.
void ProvisionedMeshNode::connected(std::uint64_t attempt)
{
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    auto counter = m_stateManager->sequenceNumber();
    if (!counter) {
        finishWithError(MeshErrors::make(MeshErrors::NoKey, "The mesh has no sequence counter"));
        return;
    }
    // The old link is closed before a new one takes its place, so two links do not serve the same
    // peripheral.
    if (m_link)
        m_link->close();
    m_link = MeshProxyConnection::create(m_stateManager, counter,
        std::make_shared<MeshGattBearer>(m_agent, m_peripheral, "1828", "2ADD"), m_scheduler);
    m_link->setStatusHandler([weak](std::shared_ptr<StatusMessageProtocol> status) {
        if (auto self = weak.lock())
            self->received(std::move(status));
    });
    // The notification callback is bound to this link, not to m_link. A late value from an earlier
    // subscription therefore cannot be fed into a newer link's state.
    std::weak_ptr<MeshProxyConnection> weakLink = m_link;
    m_agent->notifyData(true, m_peripheral, "2ADE", "1828", [weakLink, weak](const Bytes& value, const std::optional<NSError>& error) {
        if (error) {
            NODE_LOG(2, "ProvisionedMeshNode didUpdateValue notify data error : %s", error->description().c_str());
            return;
        }
        // While m_deaf is set, incoming values are dropped here, before the link sees them;
        // listenAsProxy clears it.
        if (auto self = weak.lock(); !self || self->m_deaf)
            return;
        if (auto link = weakLink.lock(); link && !value.empty())
            link->handleRecivedData(value);
    });
    // A node that already acts as proxy was configured before, so a reconnect skips the whole
    // chain. m_ended is set so that no configuration step or failure report follows.
    if (m_isProxyed) {
        NODE_LOG(1, "Aleady proxyed, connect and control");
        m_ended = true;
        if (auto delegate = m_delegate.lock())
            delegate->nodeProxyed(*this);
        return;
    }
    m_scheduler(kCompositionDelay, [weak, attempt] {
        if (auto self = weak.lock(); self && self->m_attempt == attempt && !self->m_ended)
            self->compositionGet();
    });
}

// Only asks for the disconnect. Closing the link and telling the delegate happen in
// onCentralDidDisconnecteFromPeripheral.
void ProvisionedMeshNode::nodeShouldDisconnect() { m_agent->disconnectPeripheral(m_peripheral); }

// Starts passing notifications to the link and marks the node as proxy, which also makes later
// calls of connected() take the short path without configuration.
void ProvisionedMeshNode::listenAsProxy()
{
    m_deaf = false;
    m_isProxyed = true;
    if (auto delegate = m_delegate.lock())
        delegate->nodeProxyed(*this);
}

void ProvisionedMeshNode::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    // Peripherals are matched by UUID text, so another object standing for the same device still
    // counts, and events of other devices are ignored.
    if (!p || p->UUIDString() != m_peripheral->UUIDString())
        return;
    NODE_LOG(1, "sig mesh disconnected ~  %s", p->UUIDString().c_str());
    // The closed link stays in m_link until connected() replaces it, so a non-null m_link does not
    // prove that the node is connected.
    if (m_link)
        m_link->close();
    if (auto delegate = m_delegate.lock())
        delegate->nodeDisconnected(*this);
}

// Each call reserves its slot at once, which keeps messages in the order they were asked for. With
// a spacing of 0.5, three calls at time 10 run at 10, 10.5 and 11. The first runs inside this
// call, the others from the scheduler. The monotonic clock keeps changes of the wall clock out of
// it.
void ProvisionedMeshNode::paced(Task task)
{
    TimeInterval now = Clock::current().monotonicNow();
    TimeInterval at = std::max(now, m_nextSend);
    m_nextSend = at + kSendSpacing;
    if (at <= now)
        task();
    else
        m_scheduler(at - now, std::move(task));
}

void ProvisionedMeshNode::fail(long code)
{
    finishWithError(NSError(kErrorDomain, code, "proxy failed code is " + std::to_string(code)));
}

// The first outcome wins: after an error or a completed configuration, further errors are dropped
// until start() clears m_ended.
void ProvisionedMeshNode::finishWithError(const NSError& error)
{
    if (m_ended)
        return;
    m_ended = true;
    // m_ended is set before the delegate is called, so a delegate that calls start() from its
    // callback begins a new run that is not ended again here.
    NODE_LOG(3, "Proxyed failed, error is %s", error.description().c_str());
    if (auto delegate = m_delegate.lock())
        delegate->nodeProvisionedConfigFailed(*this, error);
}

// Sends one configuration step to the node under its device key and hands the reply to next. A
// timeout of the link becomes timeoutCode, so the delegate can tell which step got no answer,
// while other errors pass through unchanged.
void ProvisionedMeshNode::config(const JVSIGMeshCommondModel& message, int retries, long timeoutCode,
    std::function<void(std::shared_ptr<StatusMessageProtocol>)> next)
{
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    paced([weak, message, retries, timeoutCode, next] {
        auto self = weak.lock();
        // Checked when the slot comes up and again when the reply arrives, as the run may end
        // during either wait.
        if (!self || self->m_ended || !self->m_link)
            return;
        self->m_link->sendConfigMessage(self->m_deviceKey, self->m_destination, message, retries,
            [weak, timeoutCode, next](Result<std::shared_ptr<StatusMessageProtocol>> result) {
                auto self = weak.lock();
                if (!self || self->m_ended)
                    return;
                if (!result) {
                    if (result.error().domain() == MeshProxyConnection::kErrorDomain
                        && result.error().code() == MeshProxyConnection::ConfigTimeout)
                        self->fail(timeoutCode);
                    else
                        self->finishWithError(result.error());
                    return;
                }
                // The strong self above keeps the node alive during this call. The steps below
                // rely on that when their lambdas capture a plain this; a next that defers work
                // has to take its own weak pointer.
                next(*result);
            });
    });
}

void ProvisionedMeshNode::compositionGet()
{
    // A reply of another type ends with the same code as no reply at all, 703. The composition is
    // kept because bindAppKey walks its elements and publishNext hands it to the delegate.
    config(JVSIGMeshCommondModel::compositionDataGet(), 3, 703, [this](std::shared_ptr<StatusMessageProtocol> s) {
        auto composition = std::dynamic_pointer_cast<CompositionStatusMessage>(s);
        if (!composition) {
            fail(703);
            return;
        }
        NODE_LOG(1, "received composition data");
        NODE_LOG(1, "company identifier:%s", hexEncode(composition->companyIdentifier).c_str());
        NODE_LOG(1, "product identifier:%s", hexEncode(composition->productIdentifier).c_str());
        NODE_LOG(1, "product version:%s", hexEncode(composition->productVersion).c_str());
        NODE_LOG(1, "feature flags:%s", hexEncode(composition->features).c_str());
        NODE_LOG(1, "elements count: %ld", long(composition->elements.size()));
        m_composition = composition;
        std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
        // This wait outlives the reply's strong reference, hence the weak pointer and another look
        // at m_ended.
        m_scheduler(kAppKeyDelay, [weak] {
            if (auto self = weak.lock(); self && !self->m_ended)
                self->bindAppKey();
        });
    });
}

void ProvisionedMeshNode::bindAppKey()
{
    MeshState state = m_stateManager->meshState();
    auto add = JVSIGMeshCommondModel::appKeyAdd(state.appKey(), kZeroIndex, state.keyIndex);
    if (!add) {
        finishWithError(add.error());
        return;
    }
    config(*add, 0, 705, [this](std::shared_ptr<StatusMessageProtocol> s) {
        auto status = std::dynamic_pointer_cast<AppKeyStatusMessage>(s);
        // The cast gives null for a reply of another type, so it is tested before the code is
        // read. A refusal or wrong reply is 704, a timeout 705; the later bind and publication
        // steps split their codes the same way.
        if (!status || status->statusCode != 0) {
            NODE_LOG(2, "App key add error : %lu", status ? (unsigned long)status->statusCode : 0ul);
            fail(704);
            return;
        }
        NODE_LOG(1, "add app key completion");
        // Drops entries left over from a run that failed before its queue was empty.
        m_models.clear();
        // Elements have consecutive addresses starting at the node's unicast address: with base
        // 0x0010 and three elements, the last one is 0x0012.
        std::uint32_t base = std::uint32_t(meshReadBE(m_destination, 0, 2));
        // Binding the reference to a member of the returned temporary keeps that whole state copy
        // alive to the end of this block.
        const auto& prepared = m_stateManager->meshState().prepareAppModels;
        for (std::size_t i = 0; i < m_composition->elements.size(); ++i) {
            Bytes element = meshBE(base + std::uint32_t(i), 2);
            // Only models the node reports and the state lists as prepared are queued, in the
            // order of the elements. If none match, bindNext goes straight on to the network
            // transmit step.
            for (const Bytes& model : m_composition->elements[i].allSigAndVendorModels())
                if (std::find(prepared.begin(), prepared.end(), model) != prepared.end())
                    m_models.push_back({ model, element });
        }
        std::string list;
        for (const PendingModel& m : m_models)
            list += (list.empty() ? "" : ", ") + hexEncode(m.modelIdentifier) + "@" + hexEncode(m.elementAddress);
        NODE_LOG(1, "initAppModels %s", list.c_str());
        bindNext();
    });
}

// Works through m_models one at a time: send for the front entry, wait for its reply, remove it,
// call again. The entry stays at the front until its reply arrives, since the reply is compared
// with it.
void ProvisionedMeshNode::bindNext()
{
    if (m_models.empty()) {
        networkTransmitSet();
        return;
    }
    auto bind = JVSIGMeshCommondModel::modelAppBind(m_models.front().elementAddress, kZeroIndex,
        m_models.front().modelIdentifier);
    if (!bind) {
        finishWithError(bind.error());
        return;
    }
    config(*bind, 0, 711, [this](std::shared_ptr<StatusMessageProtocol> s) {
        auto status = std::dynamic_pointer_cast<ModelAppStatusMessage>(s);
        // The emptiness test comes before front(), which is undefined on an empty queue. A reply
        // naming another model ends the run with 710.
        if (!status || status->statusCode != 0 || m_models.empty()
            || status->modelIdentifier != m_models.front().modelIdentifier) {
            NODE_LOG(2, "Binding model app key error : %lu", status ? (unsigned long)status->statusCode : 0ul);
            fail(710);
            return;
        }
        NODE_LOG(1, "Binding model app key success, Element Addr: %s, ModelIdentifier: %s, Source addr: %s",
            hexEncode(status->elementAddress).c_str(), hexEncode(status->modelIdentifier).c_str(),
            hexEncode(status->sourceAddress()).c_str());
        m_models.pop_front();
        bindNext();
    });
}

void ProvisionedMeshNode::networkTransmitSet()
{
    auto transmit = JVSIGMeshCommondModel::networkTransmitSet(5, 2);
    // Any reply moves the chain on, because neither its type nor its status code is examined. A
    // timeout or a send error still ends the run.
    config(*transmit, 0, 707, [this](std::shared_ptr<StatusMessageProtocol>) {
        // Reuses the queue that bindNext has emptied. Publication is set for this one model on the
        // node's first element, not for all the models bound before.
        m_models = { { kOnOffServer, m_destination } };
        publishNext();
    });
}

// Follows the same pattern as bindNext, and an empty queue here means the whole configuration is
// done.
void ProvisionedMeshNode::publishNext()
{
    if (m_models.empty()) {
        // Set before the delegate runs, so a start() made from its callback is not cancelled
        // afterwards. m_composition is set by now, since the chain gets here only through
        // compositionGet.
        m_ended = true;
        NODE_LOG(1, "Model Publication Set Completion");
        if (auto delegate = m_delegate.lock())
            delegate->nodeProvisionedConfigCompleted(*this, *m_composition);
        return;
    }
    // Read afresh for each entry, so the common subscription address used as publish address is
    // the one set at this moment.
    MeshState state = m_stateManager->meshState();
    const PendingModel& model = m_models.front();
    auto set = JVSIGMeshCommondModel::modelPublicationSet(model.elementAddress, state.commonSubscriptionAddress,
        kZeroIndex, false, Bytes { 0x03 }, Bytes { std::uint8_t(model.modelIdentifier == kOnOffServer ? 0xD8 : 0xC3) },
        Bytes { 0x05 }, Bytes { 0x04 }, model.modelIdentifier);
    if (!set) {
        finishWithError(set.error());
        return;
    }
    config(*set, 0, 709, [this](std::shared_ptr<StatusMessageProtocol> s) {
        auto status = std::dynamic_pointer_cast<ModelPublicationStatusMessage>(s);
        // A status for another model answers nothing we asked: the sequence cannot go on.
        if (!status || status->statusCode != 0 || m_models.empty()
            || status->modelIdentifier != m_models.front().modelIdentifier) {
            NODE_LOG(2, "Failed. model Publication set Status code: %ld", status ? long(status->statusCode) : -1l);
            fail(708);
            return;
        }
        NODE_LOG(1, "%s", status->publishAddress == Bytes { 0x00, 0x00 } ? "Publication address cleared!" : "Publication address set!");
        NODE_LOG(1, "Publication address: %s, Element Addr: %s, ModelIdentifier: %s, Source addr: %s",
            hexEncode(status->publishAddress).c_str(), hexEncode(status->elementAddress).c_str(),
            hexEncode(status->modelIdentifier).c_str(), hexEncode(status->sourceAddress()).c_str());
        m_models.pop_front();
        publishNext();
    });
}

// Passes state messages from the mesh to m_handler, whichever node sent them; the source address
// tells them apart. Statuses that are not control messages are dropped here, as configuration
// replies are handled in the completions given with their requests.
void ProvisionedMeshNode::received(std::shared_ptr<StatusMessageProtocol> status)
{
    auto handler = m_handler.lock();
    if (!handler)
        return;
    auto control = std::dynamic_pointer_cast<JVControlStatusMessage>(status);
    if (!control)
        return;
    const Bytes& from = status->sourceAddress();
    const std::string source = hexEncode(from);
    using Kind = JVSIGMeshControlStatus::Kind;
    JVSIGMeshControlStatus read = JVSIGMeshControlStatus::read(control->opCode, control->payload);
    switch (read.kind) {
    case Kind::OnOff:
        NODE_LOG(1, "receivedGeneric Onoff Message -- %s  ---  soruce node : %s", hexEncode(read.value).c_str(), source.c_str());
        handler->proxyNode_receivedGenericOnOffStatus(*this, read.value, from);
        break;
    case Kind::Lightness:
        NODE_LOG(1, "received Lightness Message -- %s  ---  soruce node : %s", hexEncode(read.value).c_str(), source.c_str());
        handler->proxyNode_receivedLightnessStatus(*this, read.value, from);
        break;
    case Kind::Temperature:
        NODE_LOG(1, "received Light CTL Message temperature: %s  ---  soruce node : %s", hexEncode(read.value).c_str(),
            source.c_str());
        handler->proxyNode_receivedLightCTLStatus(*this, read.value, from);
        break;
    case Kind::HSL:
        NODE_LOG(1, "received Light HSL Message hue: %s  saturation: %s  lightness: %s ---  soruce node : %s",
            hexEncode(read.hue).c_str(), hexEncode(read.saturation).c_str(), hexEncode(read.lightness).c_str(), source.c_str());
        handler->proxyNode_receivedLightHSLStatus(*this, read.hue, read.saturation, read.lightness, from);
        break;
    case Kind::LightMode:
        NODE_LOG(1, "received Light Model Message model: %s ---  soruce node : %s", hexEncode(read.value).c_str(), source.c_str());
        handler->proxyNode_receivedLightModelStatus(*this, read.value, from);
        break;
    case Kind::Vendor:
        NODE_LOG(1, "received Custom vendor Message model: %s ---  soruce node : %s", hexEncode(read.value).c_str(),
            source.c_str());
        handler->proxyNode_receivedCustomVendorStatus(*this, read.value, from);
        break;
    // Messages that read() does not recognise are logged and go no further.
    case Kind::None:
        NODE_LOG(1, "received control message %s, opcode is %s", hexEncode(control->payload).c_str(),
            hexEncode(control->opCode).c_str());
        break;
    }
}

// Sends a control message to any mesh address through this proxy. It does not look at m_ended, so
// it works once configuration is over. The link is checked when the slot comes up, and a missing
// link or node is reported as Closed.
void ProvisionedMeshNode::createSessionWithDestinationAddress(const Bytes& address, const JVSIGMeshCommondModel& message,
    MeshProxyConnection::SendCompletion completion)
{
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    paced([weak, address, message, completion] {
        auto self = weak.lock();
        if (!self || !self->m_link) {
            if (completion)
                completion(std::unexpected(NSError(MeshProxyConnection::kErrorDomain, MeshProxyConnection::Closed,
                    "The proxy node is not connected")));
            return;
        }
        // The completion is optional for callers, but an empty std::function throws when called,
        // so the link gets a callable that does nothing.
        self->m_link->sendModelMessage(address, message, completion ? completion : [](Status) {});
    });
}

// The target may be another node than this one, so its own device key and address are passed in.
// Success reports the address the reply came from; any failure, timeout or not, reports the
// requested address with code 712.
void ProvisionedMeshNode::meshNodeIdentifySetWithDeviceKey(const Bytes& deviceKey, const Bytes& address)
{
    auto set = JVSIGMeshCommondModel::nodeIdentitySet(kZeroIndex, Bytes { 0x01 });
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    paced([weak, deviceKey, address, set] {
        auto self = weak.lock();
        if (!self || !self->m_link || !set)
            return;
        self->m_link->sendConfigMessage(deviceKey, address, *set, 0, [weak, address](auto result) {
            auto self = weak.lock();
            auto handler = self ? self->m_handler.lock() : nullptr;
            if (!handler)
                return;
            if (result)
                handler->proxyNode_receivedNodeIdentifySetStatus(*self, (*result)->sourceAddress(), std::nullopt);
            else
                handler->proxyNode_receivedNodeIdentifySetStatus(*self, address,
                    NSError(kErrorDomain, 712, "proxy failed code is 712"));
        });
    });
}

// Only a reply reaches the handler. A timeout or send error produces no callback, so a caller that
// waits for the reset needs a time limit of its own.
void ProvisionedMeshNode::sendNodeResetToDestinationAddress(const Bytes& address, const Bytes& deviceKey)
{
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    paced([weak, deviceKey, address] {
        auto self = weak.lock();
        if (!self || !self->m_link)
            return;
        self->m_link->sendConfigMessage(deviceKey, address, JVSIGMeshCommondModel::nodeReset(), 0, [weak](auto result) {
            auto self = weak.lock();
            auto handler = self ? self->m_handler.lock() : nullptr;
            if (handler && result)
                handler->proxyNode_receivedNodeResetDestinationAddress(*self, (*result)->sourceAddress());
        });
    });
}

// Unlike createSessionWithDestinationAddress, this calls the completion without testing it, so it
// must not be empty. The device key is that of the addressed node, not necessarily of this proxy.
void ProvisionedMeshNode::sendConfigMessage(const Bytes& deviceKey, const Bytes& address,
    const JVSIGMeshCommondModel& message, MeshProxyConnection::StatusCompletion completion)
{
    std::weak_ptr<ProvisionedMeshNode> weak = weak_from_this();
    paced([weak, deviceKey, address, message, completion] {
        auto self = weak.lock();
        if (!self || !self->m_link) {
            completion(std::unexpected(NSError(MeshProxyConnection::kErrorDomain, MeshProxyConnection::Closed,
                "The proxy node is not connected")));
            return;
        }
        self->m_link->sendConfigMessage(deviceKey, address, message, 1, completion);
    });
}

// Goes out at once instead of waiting for a slot in paced. The completion must be callable, as it
// is used directly when there is no link.
void ProvisionedMeshNode::sendFilter(MeshProxyConnection::SendCompletion completion)
{
    if (!m_link) {
        completion(std::unexpected(NSError(MeshProxyConnection::kErrorDomain, MeshProxyConnection::Closed,
            "The proxy node is not connected")));
        return;
    }
    // The list is the app's own address followed by the all-nodes address 0xFFFF. A source of 00
    // 01 gives 00 01 FF FF.
    Bytes addresses = m_stateManager->meshState().sourceAddress;
    addresses.insert(addresses.end(), { 0xFF, 0xFF });
    m_link->configureFilter(addresses, std::move(completion));
}

bool ProvisionedMeshNode::writeOTAData(const Bytes& data)
{
    // The pointer is tested first because isConnected() dereferences it.
    auto c = m_peripheral && isConnected() ? m_peripheral->characteristic(kOTAService, kOTACharacteristic) : nullptr;
    if (!c)
        return false;
    // No completion is passed, so true means the data was handed over for writing, not that the
    // device received it.
    c->writeData(data, nullptr);
    return true;
}

// The callback captures only the completion and not the node, so the result is delivered even if
// the node is gone by then.
void ProvisionedMeshNode::readFirmwareVersion(JVBLEAgent::ValueCompletion completion)
{
    m_agent->readDataFromPeriphreral(m_peripheral, kFirmwareRevision, kDeviceInformationService,
        [completion = std::move(completion)](const Bytes& value, const std::optional<NSError>& error) {
            if (!error)
                NODE_LOG(1, "read SIG Mesh device firmware version %s", hexEncode(value).c_str());
            if (completion)
                completion(value, error);
        });
}

// Compares without regard to letter case but does not convert between UUID forms, so "1828" does
// not match the same service written as 128 bits.
bool ProvisionedMeshNode::servesService(const std::string& serviceUUID) const
{
    if (!m_peripheral)
        return false;
    // The sizes are compared first because std::equal reads as many characters from the second
    // text as the first one has.
    for (const auto& service : m_peripheral->services())
        if (service && service->UUIDString().size() == serviceUUID.size()
            && std::equal(serviceUUID.begin(), serviceUUID.end(), service->UUIDString().begin(), [](char a, char b) {
                   // The casts matter because toupper is undefined for negative values, which a
                   // plain char can hold.
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               }))
            return true;
    return false;
}
