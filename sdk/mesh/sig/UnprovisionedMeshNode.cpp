/*
 * Drives one device from connection to device key: start() connects under a watchdog, connected()
 * subscribes to notifications and waits, startProvisioning() runs the provisioner, and finished()
 * takes the outcome. Callbacks carry the number of the attempt that made them, and those whose
 * number no longer equals m_attempt are ignored, so a late answer cannot disturb a newer attempt.
 * Two retry counters nest: m_connectRetry counts watchdog expiries within a series, m_pairRetry
 * the one restart of the whole sequence. Once m_done is set, no further outcome is reported.
 */
#include "sdk/mesh/sig/UnprovisionedMeshNode.h"

#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshGattBearer.h"

// A macro, so that __FILE__, __func__ and __LINE__ name the place that logs; inside a function
// they would name that function.
#define UNPROVISIONED_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

// The node must be owned by a shared_ptr: its callbacks hold weak_from_this(), which would be
// empty for an object built any other way, and each of them would then do nothing.
std::shared_ptr<UnprovisionedMeshNode> UnprovisionedMeshNode::create(std::shared_ptr<JVBLEPeripheral> peripheral,
    std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
    std::weak_ptr<UnprovisionedMeshNodeDelegate> delegate, MeshScheduler scheduler)
{
    return std::make_shared<UnprovisionedMeshNode>(std::move(peripheral), std::move(agent), std::move(stateManager),
        std::move(delegate), std::move(scheduler));
}

UnprovisionedMeshNode::UnprovisionedMeshNode(std::shared_ptr<JVBLEPeripheral> peripheral,
    std::shared_ptr<JVBLEAgent> agent, std::shared_ptr<MeshStateManager> stateManager,
    std::weak_ptr<UnprovisionedMeshNodeDelegate> delegate, MeshScheduler scheduler)
    : m_peripheral(std::move(peripheral))
    , m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_delegate(std::move(delegate))
    , m_scheduler(std::move(scheduler))
{
}

void UnprovisionedMeshNode::start()
{
    std::uint64_t attempt = ++m_attempt;
    UNPROVISIONED_LOG(1, "Unprovisioned node connecting %s", m_peripheral->UUIDString().c_str());
    std::weak_ptr<UnprovisionedMeshNode> weak = weak_from_this();
    // The watchdog, not the agent, bounds the attempt; the agent's own
    // time-out only lets its request go once the watchdog has moved on.
    m_agent->connectPeripheral(m_peripheral, "2ADC", "1827", kConnectWatchdog + kDisconnectTimeout,
        [weak, attempt](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self || self->m_attempt != attempt || self->m_connecting != attempt)
                return;
            // Clearing this disarms the watchdog, which cannot be withdrawn from the scheduler and
            // still fires after 8 seconds, perhaps in the middle of provisioning. m_attempt alone
            // would not stop it, since it keeps its value after connecting.
            self->m_connecting = 0;
            self->m_connectRetry = 0;
            if (error) {
                UNPROVISIONED_LOG(2, "UnprovisionedMeshNode connect error: %s", error->description().c_str());
                self->finished(attempt, std::unexpected(*error));
            }
            else
                self->connected(attempt);
        });
    m_connecting = attempt;
    m_scheduler(kConnectWatchdog, [weak, attempt] {
        if (auto self = weak.lock(); self && self->m_attempt == attempt && self->m_connecting == attempt)
            self->connectTimedOut(attempt);
    });
}

void UnprovisionedMeshNode::connectTimedOut(std::uint64_t attempt)
{
    UNPROVISIONED_LOG(1, "Un pro node connect timeout");
    m_connecting = 0;
    // The first and second expiry reconnect, the third gives up the series. As finished() grants
    // one restart with the count back at 0, a device that never answers uses up 2 x 3 = 6
    // watchdogs before the delegate hears of it.
    if (++m_connectRetry >= kConnectSeries) {
        m_connectRetry = 0;
        UNPROVISIONED_LOG(2, "UnprovisionedMeshNode Connect timeout");
        finished(attempt, std::unexpected(NSError(MeshProvisioner::kErrorDomain, MeshProvisioner::ConnectTimeout,
            "Connect timeout")));
        return;
    }
    // Retires the expired attempt before disconnecting, so anything it still delivers is stale;
    // start() then takes a further number. In the branch above the number must stay, because
    // finished() ignores an attempt that is not the current one.
    ++m_attempt;
    std::weak_ptr<UnprovisionedMeshNode> weak = weak_from_this();
    m_agent->disconnectPeripheral(m_peripheral,
        [weak](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>&) {
            // A cancel() during the disconnect sets m_done, and without this test the node would
            // connect again after its failure was reported.
            if (auto self = weak.lock(); self && !self->m_done)
                self->start();
        },
        kDisconnectTimeout);
}

void UnprovisionedMeshNode::connected(std::uint64_t attempt)
{
    std::weak_ptr<UnprovisionedMeshNode> weak = weak_from_this();
    m_agent->notifyData(true, m_peripheral, "2ADC", "1827", [weak, attempt](const Bytes& value, const std::optional<NSError>& error) {
        auto self = weak.lock();
        // Values that arrive before startProvisioning() has created the provisioner are dropped,
        // as are empty ones and those of an earlier attempt's subscription.
        if (!self || self->m_attempt != attempt || error || value.empty() || !self->m_provisioner)
            return;
        self->m_provisioner->handleRecivedData(value);
    });
    m_scheduler(kStartDelay, [weak, attempt] {
        if (auto self = weak.lock(); self && self->m_attempt == attempt)
            self->startProvisioning(attempt);
    });
}

void UnprovisionedMeshNode::startProvisioning(std::uint64_t attempt)
{
    std::weak_ptr<UnprovisionedMeshNode> weak = weak_from_this();
    auto bearer = std::make_shared<MeshGattBearer>(m_agent, m_peripheral, "1827", "2ADB");
    // The node owns the provisioner, so the callbacks given to it hold the node weakly; a strong
    // pointer would form a cycle and keep both alive.
    m_provisioner = MeshProvisioner::create(bearer,
        [weak, attempt](const InviteCapabilities&, MeshProvisioner::DataAnswer answer) {
            auto self = weak.lock();
            auto delegate = self ? self->m_delegate.lock() : nullptr;
            if (!delegate) {
                // With nobody left to ask for an address, the provisioner is answered with an
                // error at once instead of being left to wait.
                answer(std::unexpected(NSError(MeshProvisioner::kErrorDomain, MeshProvisioner::NoProvisioningData,
                    "registCustomCodeForFetchNodeIdWithCompletion is not answered")));
                return;
            }
            delegate->registCustomCodeForFetchNodeIdWithCompletion(*self,
                [weak, attempt, answer](Result<std::uint16_t> nodeId) {
                    // The delegate may answer much later, so the node and the attempt are checked
                    // again; a stale address must not overwrite m_address or the mesh state of a
                    // newer attempt.
                    auto self = weak.lock();
                    if (!self || self->m_attempt != attempt)
                        return;
                    // A missing address fails the node: an invented one could belong to another node.
                    if (!nodeId || *nodeId == 0 || *nodeId >= 0x8000) {
                        UNPROVISIONED_LOG(2, "node id fetch failed: %s",
                            nodeId ? "no unicast address" : nodeId.error().description().c_str());
                        answer(std::unexpected(NSError(MeshProvisioner::kErrorDomain, MeshProvisioner::NoProvisioningData,
                            nodeId ? "no unicast address for the node" : nodeId.error().message())));
                        return;
                    }
                    self->m_address = *nodeId;
                    MeshState state = self->m_stateManager->meshState();
                    // High byte first: 0x0102 is stored as 01 02. The state is saved before the
                    // answer goes out, so it holds the new address while provisioning is still
                    // running.
                    state.unicastAddr = { std::uint8_t(*nodeId >> 8), std::uint8_t(*nodeId) };
                    self->m_stateManager->setMeshState(state);
                    answer(ProvisioningData { state.netKey, state.keyIndex, state.flags, state.ivIndex, state.unicastAddr,
                        "JV Mesh Node" });
                });
        },
        {}, {}, m_scheduler);
    m_provisioner->start([weak, attempt](Result<Bytes> key) {
        if (auto self = weak.lock())
            self->finished(attempt, std::move(key));
    });
}

void UnprovisionedMeshNode::finished(std::uint64_t attempt, Result<Bytes> result)
{
    // Lets one outcome through per attempt, and none after success, final failure or cancel().
    if (m_done || m_attempt != attempt)
        return;
    auto delegate = m_delegate.lock();
    if (result) {
        // Set before the delegate is called, so a cancel() made from inside its callback returns
        // at once and reports no second outcome.
        m_done = true;
        MeshState state = m_stateManager->meshState();
        state.tempPairDeviceKey = *result;
        m_stateManager->setMeshState(state);
        UNPROVISIONED_LOG(1, "Provisioning succeeded for node %04x", unsigned(m_address));
        if (delegate)
            delegate->nodeProvisioningCompleted(*this, *result);
        return;
    }
    UNPROVISIONED_LOG(2, "Provisioning failed: %s", result.error().description().c_str());
    // The first failure of whatever kind, a connect error, a timed-out series or a provisioning
    // error, is only logged and begins again from the connection. The new round gets a full series
    // of connects and a new provisioner, created once it has connected.
    if (m_pairRetry == 0) {
        m_pairRetry = 1;
        m_connectRetry = 0;
        ++m_attempt;
        m_provisioner.reset();
        std::weak_ptr<UnprovisionedMeshNode> weak = weak_from_this();
        m_agent->disconnectPeripheral(m_peripheral,
            [weak](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>&) {
                if (auto self = weak.lock(); self && !self->m_done)
                    self->start();
            },
            kDisconnectTimeout);
        return;
    }
    m_done = true;
    m_provisioner.reset();
    if (delegate)
        delegate->nodeProvisioningFailed(*this, result.error());
}

void UnprovisionedMeshNode::cancel()
{
    if (m_done)
        return;
    // Both are set before the provisioner is cancelled: if it reports a result from within
    // cancel(), finished() ignores it, and the delegate gets just the Cancelled error below.
    m_done = true;
    ++m_attempt;
    if (m_provisioner)
        m_provisioner->cancel();
    m_provisioner.reset();
    m_agent->disconnectPeripheral(m_peripheral);
    if (auto delegate = m_delegate.lock())
        delegate->nodeProvisioningFailed(*this, MeshErrors::make(MeshErrors::Cancelled, "Provisioning cancelled"));
}
