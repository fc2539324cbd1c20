/*
 * Keeps the app logged in to one home's SIG mesh through a single proxy node, and runs the
 * activation of new devices. A login starts in startScanWithScanType, obtains the app's source
 * address and SEQ block in startProxySearch, connects in didDiscoverSIGMeshDevice and completes in
 * nodeProxyed; a lost link leads back to the search after a growing pause. The search's late
 * answers and timers compare m_generation with the value they captured, and an activation's
 * address answer compares m_activationRun, so work begun for an earlier state has no effect.
 */
#include "sdk/mesh/sig/JVSmartSIGMeshAPMUtil.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/SequenceNumber.h"
#include "sdk/mesh/sig/SIGMeshAppSequenceCounter.h"
#include "platform/foundation/Dispatch.h"

#define MANAGER_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

// Collects address and device key of the home's cached mesh nodes. An entry without a device key,
// or whose hex does not decode to a 2-byte address and a 16-byte key, is left out, so the search
// never receives a malformed pair.
JarvoSmartSIGMeshManager::NodeKeys nodesFromCache(const JarvoSmartBleMeshModel& mesh)
{
    JarvoSmartSIGMeshManager::NodeKeys nodes;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(mesh.homeId())) {
        if (device->deviceType() != 12 || device->devKey().empty())
            continue;
        auto address = hexDecode(device->nodeId());
        auto key = hexDecode(device->devKey());
        if (address && address->size() == 2 && key && key->size() == 16)
            nodes.emplace_back(*address, *key);
    }
    return nodes;
}


}

namespace {

std::mutex& sharedLock()
{
    static std::mutex lock;
    return lock;
}

// The slot is allocated and never freed, so no static destructor tears the manager down at exit
// while a late callback may still reach it. Callers hold sharedLock() while they use the
// reference.
std::shared_ptr<JarvoSmartSIGMeshManager>& sharedSlot()
{
    static std::shared_ptr<JarvoSmartSIGMeshManager>& instance = *new std::shared_ptr<JarvoSmartSIGMeshManager>();
    return instance;
}

}

std::shared_ptr<JarvoSmartSIGMeshManager> JarvoSmartSIGMeshManager::sharedInstance()
{
    std::lock_guard guard(sharedLock());
    if (!sharedSlot())
        sharedSlot() = create();
    return sharedSlot();
}

// The manager is moved out under the lock but signed out after it is released: the mutex is not
// recursive, so a call to sharedInstance() from within logoutAction() would otherwise block on its
// own thread. The next sharedInstance() makes a new manager.
void JarvoSmartSIGMeshManager::resetShared()
{
    std::shared_ptr<JarvoSmartSIGMeshManager> old;
    {
        std::lock_guard guard(sharedLock());
        old = std::move(sharedSlot());
    }
    if (old)
        old->logoutAction();
}

std::shared_ptr<JarvoSmartSIGMeshManager> JarvoSmartSIGMeshManager::create(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    if (!agent)
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    if (!stateManager)
        stateManager = MeshStateManager::manager();
    auto manager = std::make_shared<JarvoSmartSIGMeshManager>(agent, std::move(stateManager), std::move(scheduler));
    std::weak_ptr<MeshStateManager> states = manager->m_stateManager;
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = manager;
    // Replaces the address source the constructor installed. A weak reference to the manager
    // exists only once make_shared has returned, and this version needs one to report an address
    // that was used without the cloud's confirmation. Both captures are weak, so the stored
    // function does not keep the manager or its state alive.
    manager->m_sourceAddress = [states, weak](const JarvoSmartBleMeshModel& mesh, SourceAddressAnswer answer) {
        auto state = states.lock();
        if (!state) {
            answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 911, "The mesh state is gone")));
            return;
        }
        cloudSourceAddress(mesh, *state, std::move(answer), [weak] {
            if (auto self = weak.lock())
                self->sourceAddressUnchecked();
        });
    };
    // The manager hears Bluetooth power through its agent.
    if (agent)
        agent->addDelegate(manager);
    return manager;
}

JarvoSmartSIGMeshManager::JarvoSmartSIGMeshManager(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
    , m_nodeSource(nodesFromCache)
{
    // A manager built without create() gets this plain source, which passes no `unchecked`
    // callback, so no recheck is scheduled for it.
    std::weak_ptr<MeshStateManager> states = m_stateManager;
    m_sourceAddress = [states](const JarvoSmartBleMeshModel& mesh, SourceAddressAnswer answer) {
        auto manager = states.lock();
        if (!manager) {
            answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 911, "The mesh state is gone")));
            return;
        }
        cloudSourceAddress(mesh, *manager, std::move(answer));
    };
}

std::string JarvoSmartSIGMeshManager::sourceAddressKey(const std::string& meshId)
{
    // Kept per account: two accounts on one phone are two senders to the cloud.
    return meshId + "/" + JarvoUser::sharedInstance()->uid();
}

std::string JarvoSmartSIGMeshManager::sourceCounterKey(const std::string& meshId)
{
    return sourceAddressKey(meshId) + "/counter";
}

// True only for a network error without a string code. Any other error counts as the cloud's
// refusal, and cloudSourceAddress then drops the blocks of the kept address instead of going on
// under it.
bool JarvoSmartSIGMeshManager::cloudUnreachable(const NSError& error)
{
    return error.domain() == JVSDKErrorDomain && error.code() == JVSDKErrorNetwork && error.stringCode().empty();
}

// Answers with the address the app may send under, once SEQs are available for it. The cloud is
// asked each time; the stored address serves as a fallback when the cloud cannot be reached and
// this run still holds granted SEQs for it. In that case `unchecked` runs before `answer`, an
// order recheckSourceAddress relies on.
void JarvoSmartSIGMeshManager::cloudSourceAddress(const JarvoSmartBleMeshModel& mesh, MeshStateManager& stateManager,
    SourceAddressAnswer answer, SourceUnchecked unchecked)
{
    if (auto opened = sigkit::openAppSequenceCounter(stateManager); !opened) {
        answer(std::unexpected(opened.error()));
        return;
    }
    std::shared_ptr<SequenceNumber> sequence = stateManager.sequenceNumber();
    std::string counter = hexEncode(sequence->identity());
    std::string meshId = mesh.meshId();
    std::string storeKey = sourceAddressKey(meshId);
    std::string counterKey = sourceCounterKey(meshId);
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::int64_t stored = defaults->integerForKey(storeKey);
    // Unicast addresses run from 0x0001 to 0x7FFF. A missing entry reads as 0 and so counts as
    // nothing kept, as does a stored value out of range.
    bool kept = stored > 0 && stored < 0x8000;
    // Asked at every login, and only the cloud's answer is sent under: it
    // may have retired the kept address (a further install made room, the
    // account left the home) and an invented one could be another
    // member's. A kept address whose counter is gone is given back for good.
    Value params = Value::dict({ { "meshId", meshId } });
    if (kept && defaults->stringForKey(counterKey).value_or("") != counter)
        params.set("renew", true);
    Bytes keptSource;
    // The address as two bytes, high byte first, the form in which the SEQ blocks are keyed:
    // 0x1234 becomes 12 34.
    if (kept)
        keptSource = Bytes { std::uint8_t(stored >> 8), std::uint8_t(stored) };
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.sig.mesh.source.id.alloc", params, "1.0",
        [request, storeKey, counterKey, counter, meshId, sequence, stored, answer, unchecked](const Value& result) {
            std::int64_t address = result.intValue();
            if (address <= 0 || address >= 0x8000) {
                answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 911, "The cloud gave no source address")));
                return;
            }
            if (stored > 0 && stored != address)
                MANAGER_LOG(1, "- The cloud holds another source address for the app: %04llx", (long long)address);
            // The counter's identity is stored together with the address. At the next login a
            // different identity shows that the address was used with another counter, whose SEQs
            // this one cannot continue, and leads to the "renew" request.
            auto defaults = NSUserDefaults::standardUserDefaults();
            defaults->setInteger(address, storeKey);
            defaults->setObject(Value(counter), counterKey);
            defaults->synchronize();
            keepSequenceBlocks(
                meshId, std::uint16_t(address), sequence,
                [answer, address](Status granted) {
                    if (!granted)
                        answer(std::unexpected(granted.error()));
                    else
                        answer(std::uint16_t(address));
                },
                unchecked);
        },
        [request, sequence, keptSource, stored, meshId, answer, unchecked](const NSError& error) {
            if (!cloudUnreachable(error)) {
                // The cloud may have retired the address: nothing more goes out under it.
                if (!keptSource.empty())
                    sequence->dropBlocks(keptSource);
                answer(std::unexpected(error));
                return;
            }
            // This run's block was the cloud's own grant for the address, so
            // its SEQs are still the app's to send.
            if (keptSource.empty() || sequence->grantedLeft(keptSource) == 0) {
                answer(std::unexpected(MeshErrors::make(MeshErrors::NoSequenceBlock,
                    "The cloud cannot be reached and the app holds no SEQ block for its source address in the mesh")));
                return;
            }
            MANAGER_LOG(2, "- The cloud cannot be reached: going on under source address %04llx, %u SEQs left",
                (long long)stored, unsigned(sequence->grantedLeft(keptSource)));
            std::uint16_t address = std::uint16_t(stored);
            // Installs the refill hook and asks for a block if few SEQs are left, but the answer
            // does not wait for that: the SEQs still granted are enough to go on with, and a
            // failed request must not end this login.
            keepSequenceBlocks(meshId, address, sequence, [](Status) {}, {});
            if (unchecked)
                unchecked();
            answer(address);
        });
}

// Makes sure the address has SEQs to send with and arranges for more. `done` succeeds at once when
// at least kBlockLowWater are left; otherwise it waits for a new block. With `unchecked` given, an
// unreachable cloud is still a success as long as some SEQs remain. Without it, a failed request
// is passed on as it is.
void JarvoSmartSIGMeshManager::keepSequenceBlocks(const std::string& meshId, std::uint16_t address,
    const std::shared_ptr<SequenceNumber>& sequence, std::function<void(Status)> done, SourceUnchecked unchecked)
{
    Bytes source { std::uint8_t(address >> 8), std::uint8_t(address) };
    // The counter stores the callback below, so a strong reference in it would make the counter
    // own itself and never be freed.
    std::weak_ptr<SequenceNumber> weak = sequence;
    sequence->setBlockWanted([meshId, address, source, weak](const Bytes& wanted) {
        // The hook belongs to one address; a request for another address's block is not served by
        // it.
        if (wanted != source)
            return;
        // Queued rather than run in place, so the cloud request starts on the main queue and not
        // inside the counter's own call.
        DispatchQueue::main()->async([meshId, address, weak] {
            if (auto counter = weak.lock())
                takeSequenceBlock(meshId, address, counter, [](Status taken) {
                    if (!taken)
                        MANAGER_LOG(2, "- No further SEQ block: %s", taken.error().description().c_str());
                });
        });
    });
    if (sequence->grantedLeft(source) >= SequenceNumber::kBlockLowWater) {
        done({});
        return;
    }
    if (!unchecked) {
        takeSequenceBlock(meshId, address, sequence, std::move(done));
        return;
    }
    takeSequenceBlock(meshId, address, sequence, [done, sequence, source, unchecked](Status taken) {
        // Short of a block without the cloud: what is left of this run's goes first.
        if (!taken && cloudUnreachable(taken.error()) && sequence->grantedLeft(source) > 0) {
            unchecked();
            done({});
            return;
        }
        done(taken);
    });
}

// Reserves a further run of SEQs for the address. The cloud is told the counter's next value, so
// that it can grant a block from there on, and the result of grantBlock is what the caller hears.
void JarvoSmartSIGMeshManager::takeSequenceBlock(const std::string& meshId, std::uint16_t address,
    const std::shared_ptr<SequenceNumber>& sequence, std::function<void(Status)> done)
{
    Value params = Value::dict({ { "meshId", meshId }, { "address", address }, { "from", sequence->nextValue() },
        { "num", SequenceNumber::kBlockSize } });
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.sig.mesh.source.seq.reserve", params, "1.0",
        [request, address, sequence, done](const Value& result) {
            std::int64_t first = result["first"].intValue(), top = result["top"].intValue();
            // The bounds are read as first up to but not including top: 101 and 201 hold 100 SEQs.
            // That is why top may be one past kMaxSequence, while equal bounds are an empty block
            // and refused.
            if (first <= 0 || top <= first || top > std::int64_t(SequenceNumber::kMaxSequence) + 1) {
                done(std::unexpected(NSError("com.kalvorsmart.sigmesh", MeshErrors::NoSequenceBlock, "The cloud gave no SEQ block")));
                return;
            }
            done(sequence->grantBlock(Bytes { std::uint8_t(address >> 8), std::uint8_t(address) }, std::uint32_t(first),
                std::uint32_t(top)));
        },
        [request, done](const NSError& error) { done(std::unexpected(error)); });
}

// Creates the search on first use and gives it the mesh's keys and nodes. While an OTA target is
// set, the other nodes are left out, so that a node identity of theirs is not matched. The
// comparison is on hex text, so the target has to be written the way hexEncode writes an address.
void JarvoSmartSIGMeshManager::configForPrepare(const JarvoSmartBleMeshModel& mesh)
{
    if (!m_search)
        m_search = JarvoSmartSIGMeshSearch::create(m_agent, m_stateManager, m_scheduler);
    NodeKeys nodes = m_nodeSource(mesh);
    if (!m_otaTargetNodeId.empty())
        std::erase_if(nodes, [&](const auto& n) { return hexEncode(n.first) != m_otaTargetNodeId; });
    m_search->configSIGMesh(mesh.netKey(), mesh.appKey(), nodes);
}

// Type 0 searches for new devices, type 1 seeks a proxy to log in through, and any other type just
// makes this manager the delegate of a search the caller runs. Type 0 is refused while an
// activation is running or starting. Type 1 keeps an existing link to the same mesh, and leaves a
// link to another mesh before it searches.
void JarvoSmartSIGMeshManager::startScanWithScanType(std::uint64_t scanType, std::shared_ptr<JarvoSmartBleMeshModel> mesh)
{
    if (!mesh)
        return;
    m_scanType = scanType;
    if (scanType == 0 && (isActivating() || m_startingActivation)) {
        MANAGER_LOG(1, "- Activator is running, return");
        return;
    }
    // From here on, timers and address answers of an earlier scan find another generation and
    // stop, so two searches do not run side by side.
    ++m_generation;
    if (scanType == 0) {
        m_mesh = mesh;
        configForPrepare(*mesh);
        m_search->setDelegate(weak_from_this());
        m_search->setIsActive(true);
        m_search->startSearch();
        return;
    }
    if (scanType != 1) {
        // The caller runs the search itself and hears every record it finds.
        if (!m_search)
            m_search = JarvoSmartSIGMeshSearch::create(m_agent, m_stateManager, m_scheduler);
        m_search->setDelegate(weak_from_this());
        return;
    }
    if (!meshHasNodes(*mesh)) {
        MANAGER_LOG(1, "- Home has no sig mesh, not search and connect.");
        return;
    }
    if (m_proxyNode && m_proxyNode->isConnected()) {
        if (m_mesh && m_mesh->meshId() == mesh->meshId()) {
            MANAGER_LOG(1, "- Already Login, return");
            return;
        }
        // The old mesh's nodes are out of reach once its proxy goes.
        markMeshOffline();
        m_mesh = mesh;
        leaveProxyThenSearch();
        return;
    }
    m_searchAfterDisconnect = false;
    m_mesh = mesh;
    // A scan that was asked for starts with the shortest pause again; the doubled one belongs to
    // the failures before it.
    m_backoff = kFirstBackoff;
    startProxySearch();
}

// Ends the current link and searches once it is gone. Two things can start that search:
// nodeDisconnected, or the timer below if the disconnect is never reported. Each takes
// m_searchAfterDisconnect with std::exchange, so whichever comes first searches and the other
// finds the flag cleared. The caller sets m_mesh beforehand.
void JarvoSmartSIGMeshManager::leaveProxyThenSearch()
{
    // The search waits for the link to end, so it cannot meet the node
    // still connected.
    m_backoff = kFirstBackoff;
    m_isLogin = false;
    m_searchAfterDisconnect = true;
    m_agent->disconnectPeripheral(m_proxyNode->peripheral());
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    std::uint64_t generation = m_generation;
    m_scheduler(kSwitchDisconnectWait, [weak, generation] {
        auto self = weak.lock();
        if (self && self->m_generation == generation && std::exchange(self->m_searchAfterDisconnect, false))
            self->startProxySearch();
    });
}

// Both ids have to agree, so the same mesh id under another home is a different network. Two null
// meshes count as the same, one null and one set do not.
bool JarvoSmartSIGMeshManager::sameNetwork(const std::shared_ptr<JarvoSmartBleMeshModel>& a,
    const std::shared_ptr<JarvoSmartBleMeshModel>& b)
{
    if (!a || !b)
        return a == b;
    return a->meshId() == b->meshId() && a->homeId() == b->homeId();
}

// Switches the mesh without starting a search; false means an activation is running or starting
// and nothing changed. For the same network just the model is replaced and the link stays. For
// another one, the search, the patrol and the link of the old mesh end, and its source address no
// longer counts.
bool JarvoSmartSIGMeshManager::setSigMesh(std::shared_ptr<JarvoSmartBleMeshModel> mesh)
{
    if (isActivating() || m_startingActivation)
        return false;
    if (sameNetwork(m_mesh, mesh)) {
        m_mesh = std::move(mesh);
        return true;
    }
    ++m_generation;
    m_searchAfterDisconnect = false;
    m_hasSourceAddress = false;
    if (m_search)
        m_search->stopSearch();
    if (m_onlineManager)
        m_onlineManager->invalidateAllTimers();
    if (m_proxyNode) {
        // The old mesh's nodes are out of reach once its proxy goes.
        if (m_proxyNode->isConnected())
            markMeshOffline();
        // The node is dropped right after the disconnect is asked for, so when its end is reported
        // later, nodeDisconnected no longer recognises it and does not schedule a reconnect.
        m_agent->disconnectPeripheral(m_proxyNode->peripheral());
        m_proxyNode.reset();
    }
    m_proxyNodeId.clear();
    m_isLogin = false;
    m_isConnecting = false;
    m_mesh = std::move(mesh);
    return true;
}

bool JarvoSmartSIGMeshManager::homeHasMeshDeviceWithHomeId(std::int64_t homeId)
{
    auto devices = JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(homeId);
    return std::any_of(devices.begin(), devices.end(), [](const auto& d) { return d->deviceType() == 12; });
}

// Decides whether a proxy scan can find anything. The set of meshes with new nodes covers devices
// activated in this session that the home cache may not list yet; without it the scan after a
// first activation could be skipped.
bool JarvoSmartSIGMeshManager::meshHasNodes(const JarvoSmartBleMeshModel& mesh) const
{
    if (m_meshesWithNewNodes.contains(mesh.meshId()) || homeHasMeshDeviceWithHomeId(mesh.homeId())
        || !m_nodeSource(mesh).empty())
        return true;
    // Devices given instead of the home cache's.
    return m_devices && !m_devices().empty();
}

// Gets the app's source address, then starts the scan for a proxy. One request runs at a time: a
// call made while one is out returns at once. The keys and nodes are set before asking, so the
// search is ready when the answer arrives.
void JarvoSmartSIGMeshManager::startProxySearch()
{
    if (!m_mesh || m_askingSourceAddress)
        return;
    configForPrepare(*m_mesh);
    auto mesh = m_mesh;
    std::uint64_t generation = m_generation;
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_askingSourceAddress = true;
    m_sourceAddress(*mesh, [weak, mesh, generation](Result<std::uint16_t> address) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_askingSourceAddress = false;
        // The mesh or the scan may have changed while the cloud was asked. An address for the
        // former mesh must not be written into the state of the present one.
        if (self->m_generation != generation || !sameNetwork(self->m_mesh, mesh))
            return;
        // Without the app's own address nothing goes into the mesh; the next scan asks again.
        self->m_hasSourceAddress = address && *address != 0 && *address < 0x8000;
        if (!self->m_hasSourceAddress) {
            MANAGER_LOG(2, "- The mesh has no source address of the app, not searching");
            return;
        }
        // Set before the search starts, since a found proxy is connected at once and messages
        // through it carry this address.
        self->m_stateManager->updateSourceAddress(Bytes { std::uint8_t(*address >> 8), std::uint8_t(*address) });
        self->m_search->setDelegate(self);
        self->m_search->setIsActive(false);
        self->m_search->startSearch();
    });
}

// Called when a login went on under the kept address because the cloud was out of reach. Schedules
// one later check; further calls while it is pending change nothing. Each new schedule doubles the
// next delay up to kLongestBackoff, so a first delay d is followed by 2d and 4d.
void JarvoSmartSIGMeshManager::sourceAddressUnchecked()
{
    if (m_sourceRecheckPending)
        return;
    m_sourceRecheckPending = true;
    double delay = m_sourceRecheck;
    m_sourceRecheck = std::min(m_sourceRecheck * 2, kLongestBackoff);
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_scheduler(delay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_sourceRecheckPending = false;
        // A login since, or a sign-out, asked or ends it.
        if (self->m_mesh && self->m_hasSourceAddress && !self->m_recheckingSource)
            self->recheckSourceAddress(self->m_mesh);
    });
}

// Asks for the address again while the login stays up. A confirmed address changes nothing, a
// different one replaces the sender address in place, and a refusal ends the link.
void JarvoSmartSIGMeshManager::recheckSourceAddress(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)
{
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_recheckingSource = true;
    m_sourceAddress(*mesh, [weak, mesh](Result<std::uint16_t> address) {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_recheckingSource = false;
        if (!sameNetwork(self->m_mesh, mesh) || !self->m_hasSourceAddress)
            return;
        // The address source reports an unconfirmed address before it answers, which sets the
        // pending flag again. A clear flag here therefore means that no such report came with this
        // answer, and the delay can start from its first value.
        if (!self->m_sourceRecheckPending)
            self->m_sourceRecheck = kFirstSourceRecheck;
        if (!address || *address == 0 || *address >= 0x8000) {
            MANAGER_LOG(2, "- The app's source address is no longer the cloud's, leaving the mesh: %s",
                address ? "no address" : address.error().description().c_str());
            // Cleared before the disconnect, so no further recheck runs for this login. The end of
            // the link then reaches proxyLost, and the search it schedules asks for an address
            // again.
            self->m_hasSourceAddress = false;
            if (self->m_proxyNode)
                self->m_agent->disconnectPeripheral(self->m_proxyNode->peripheral());
            return;
        }
        Bytes source { std::uint8_t(*address >> 8), std::uint8_t(*address) };
        if (self->m_stateManager->meshState().sourceAddress != source) {
            MANAGER_LOG(1, "- Sending under the cloud's source address %04x from now on", unsigned(*address));
            self->m_stateManager->updateSourceAddress(source);
        }
    });
}

// Receives what the search finds and routes it by scan type. Type 0 passes on unprovisioned
// devices, a type other than 0 and 1 passes on everything, and type 1 connects to the first node
// that fits. With an OTA target set, just that node fits; a proxy showing only the network
// identity has an empty nodeId and is skipped.
void JarvoSmartSIGMeshManager::didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info)
{
    if (m_scanType == 0) {
        if (info.provisionType == 1)
            if (auto delegate = m_delegate.lock())
                delegate->sigMeshManager_didScanedDevice(*this, info);
        return;
    }
    if (m_scanType != 1) {
        if (auto delegate = m_delegate.lock())
            delegate->sigMeshManager_didScanedDevice(*this, info);
        return;
    }
    if (info.provisionType != 2 && info.provisionType != 3)
        return;
    if (!m_otaTargetNodeId.empty() && info.nodeId != m_otaTargetNodeId) {
        MANAGER_LOG(1, "proxy connect for ota target node %s, but received node is %s", m_otaTargetNodeId.c_str(),
            info.nodeId.c_str());
        return;
    }
    MANAGER_LOG(1, "Device Proxyed, Auto Connect");
    m_search->stopSearch();
    // A second advertisement may arrive before the search has stopped; it must not replace the
    // node that is being connected.
    if (m_isConnecting || (m_proxyNode && m_proxyNode->isConnected()))
        return;
    m_isConnecting = true;
    m_proxyNode = ProvisionedMeshNode::create(info.peripheral, {}, m_agent, weak_from_this(), m_stateManager, m_scheduler);
    // Empty for a proxy showing only the network's identity.
    m_proxyNodeId = info.nodeId;
    // Mode and handlers are set before start(), so the node's first callbacks already find them.
    m_proxyNode->setIsProxyed(true);
    m_proxyNode->setReponseHandler(weak_from_this());
    m_proxyNode->start();
}

// The proxy is logged in: both state flags are settled and the pause before a reconnect is back at
// its shortest.
void JarvoSmartSIGMeshManager::nodeProxyed(ProvisionedMeshNode&)
{
    m_isLogin = true;
    m_isConnecting = false;
    m_backoff = kFirstBackoff;
    // Every node of the home is reachable through the proxy; the patrol
    // marks off the ones that do not answer.
    if (m_mesh)
        JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDeviceOffline(m_mesh->homeId(), 12, true);
    // Devices shown offline are asked once, after a pause that grows with the home.
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    // A quarter of a second per device: 20 devices wait 5 seconds, and an empty home does not
    // wait. By then the manager may be gone, hence the weak reference.
    m_scheduler(0.25 * double(sigDevices().size()), [weak] {
        if (auto self = weak.lock())
            self->onlineManager()->queryOffLineNodeStatus();
    });
    if (!m_otaTargetNodeId.empty())
        if (auto delegate = m_delegate.lock())
            delegate->notifySIGLoginSuccess();
}

// The flags are cleared before the node is told to disconnect. When that is reported,
// nodeDisconnected finds the link was not up and leaves proxyLost() to the call here; otherwise it
// would run twice and double the pause twice.
void JarvoSmartSIGMeshManager::nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError&)
{
    MANAGER_LOG(1, "sig node connect failed");
    m_isLogin = false;
    m_isConnecting = false;
    node.nodeShouldDisconnect();
    proxyLost();
}

// Reacts to the current proxy alone, as a node already replaced may report its end late. A
// disconnect asked for by leaveProxyThenSearch continues with the search at once, while an
// unexpected one goes through proxyLost and its pause.
void JarvoSmartSIGMeshManager::nodeDisconnected(ProvisionedMeshNode& node)
{
    if (m_proxyNode.get() != &node)
        return;
    MANAGER_LOG(1, "sig node disconnected");
    if (std::exchange(m_searchAfterDisconnect, false)) {
        // The old mesh's link, ended for the next mesh's.
        m_isConnecting = false;
        startProxySearch();
        return;
    }
    bool wasUp = m_isLogin || m_isConnecting;
    m_isLogin = false;
    m_isConnecting = false;
    if (wasUp)
        proxyLost();
}

void JarvoSmartSIGMeshManager::markMeshOffline()
{
    if (m_mesh)
        JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDeviceOffline(m_mesh->homeId(), 12);
}

// Stops the patrol, shows the home's nodes as offline and, during a proxy scan with a mesh set,
// schedules the next search. The pause doubles with each loss up to kLongestBackoff, and
// nodeProxyed resets it. The new generation cancels an earlier scheduled search, so a single one
// is left.
void JarvoSmartSIGMeshManager::proxyLost()
{
    if (m_onlineManager)
        m_onlineManager->invalidateAllTimers();
    // Without a proxy no node is reachable over Bluetooth: tiles must not say so.
    markMeshOffline();
    if (m_scanType != 1 || !m_mesh)
        return;
    std::uint64_t generation = ++m_generation;
    double delay = m_backoff;
    m_backoff = std::min(m_backoff * 2, kLongestBackoff);
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_scheduler(delay, [weak, generation] {
        // A login or a connection attempt made meanwhile keeps its link, even when the generation
        // is still the same.
        if (auto self = weak.lock(); self && self->m_generation == generation && !self->m_isLogin && !self->m_isConnecting)
            self->startProxySearch();
    });
}

// Power off ends the search and the patrol and forgets the login; the new generation keeps
// scheduled searches from starting without a radio. Power on resumes the last scan type for the
// current mesh, provided a power off was seen before.
void JarvoSmartSIGMeshManager::onCentralPoweredOn(bool poweredOn)
{
    if (!poweredOn) {
        ++m_generation;
        m_isConnecting = false;
        m_isLogin = false;
        m_searchAfterDisconnect = false;
        if (m_search)
            m_search->stopSearch();
        if (m_onlineManager)
            m_onlineManager->invalidateAllTimers();
        markMeshOffline();
        m_sawPowerOff = true;
        return;
    }
    // The first power-on report of a fresh central is no change to act on.
    if (!std::exchange(m_sawPowerOff, false))
        return;
    if (m_mesh)
        startScanWithScanType(m_scanType, m_mesh);
}

// Starts one activation run. The order is fixed: stop the search, open the SEQ counter, load keys
// and nodes, get the source address, and then create the activator and start it. Failures found
// along the way are reported for each device and closed with one finish, so the delegate hears an
// end for a run that could not begin.
void JarvoSmartSIGMeshManager::startActive(const std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo>& devices,
    std::shared_ptr<JarvoSmartBleMeshModel> mesh)
{
    if (m_search)
        m_search->stopSearch();
    ++m_generation;
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    // Holds the manager weakly and the device list by value, because it may run after this call
    // has returned and the caller's vector is gone.
    auto failAll = [weak, devices](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& device : devices)
            self->activatorDidFail(device, error);
        self->activatorDidFinish();
    };
    if (!mesh) {
        // Queued, so the caller gets its call back before the delegate hears the failure. The
        // other early exits here do the same.
        DispatchQueue::main()->async([failAll] { failAll(NSError("com.kalvorsmart.sigmesh", 1501, "The home has no SIG mesh")); });
        return;
    }
    m_mesh = mesh;
    m_scanType = 0;
    if (devices.empty()) {
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->activatorDidFinish();
        });
        return;
    }
    if (isActivating() || m_startingActivation) {
        DispatchQueue::main()->async([failAll] { failAll(NSError("com.kalvorsmart.sigmesh", 1501, "Mesh activator is running")); });
        return;
    }
    if (auto counter = sigkit::openAppSequenceCounter(*m_stateManager); !counter) {
        NSError error = counter.error();
        DispatchQueue::main()->async([failAll, error] { failAll(error); });
        return;
    }
    configForPrepare(*mesh);
    // Only a stop or another run ends this one: a scan, a proxy lost or the
    // radio meanwhile must not leave its devices waiting for ever.
    std::uint64_t run = ++m_activationRun;
    m_startingActivation = true;
    // Configuration messages come from the app's own address: without it
    // nothing goes into the mesh, and no address is made up.
    m_sourceAddress(*mesh, [weak, devices, run, failAll](Result<std::uint16_t> address) {
        auto self = weak.lock();
        // stopActiveDevice() and logoutAction() raise m_activationRun, so an address that arrives
        // after either of them starts no activator.
        if (!self || self->m_activationRun != run)
            return;
        self->m_startingActivation = false;
        if (!address || *address == 0 || *address >= 0x8000) {
            failAll(address ? NSError("com.kalvorsmart.sigmesh", 911, "The cloud gave no source address") : address.error());
            return;
        }
        self->m_hasSourceAddress = true;
        self->m_stateManager->updateSourceAddress(Bytes { std::uint8_t(*address >> 8), std::uint8_t(*address) });
        self->m_activator = JarvoSmartSIGMeshActivator::create(self->m_agent, self->m_stateManager, self->m_scheduler, self);
        if (self->m_isLogin && self->m_proxyNode && self->m_proxyNode->isConnected())
            self->m_activator->pushProxyedNodeToList(self->m_proxyNode);
        // Refused when the mesh state is incomplete. The activator then reports nothing, so the
        // devices are failed from here.
        if (!self->m_activator->startActive(devices)) {
            self->m_activator.reset();
            failAll(NSError("com.kalvorsmart.sigmesh", 1501, "Mesh info losed"));
        }
    });
}

// Also covers a run still waiting for its source address: there is no activator to stop yet, but
// the raised run number makes the late answer return. The devices get no report from here.
void JarvoSmartSIGMeshManager::stopActiveDevice()
{
    ++m_generation;
    ++m_activationRun;
    m_startingActivation = false;
    if (m_search)
        m_search->stopSearch();
    if (m_activator)
        m_activator->stopActiveDevice();
    m_activator.reset();
}

void JarvoSmartSIGMeshManager::fetchNodeAddress(AddressAnswer answer)
{
    if (!m_mesh) {
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
        return;
    }
    auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(m_mesh->meshId(), m_mesh->homeId());
    // Both blocks capture `mesh`, which keeps the request's object alive until one of them has
    // run.
    mesh->getSIGMeshNodeAddressFromServer(
        [answer, mesh](std::int64_t address) {
            if (address <= 0 || address >= 0x8000)
                return answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
            answer(std::uint16_t(address));
        },
        [answer, mesh](const NSError& error) { answer(std::unexpected(error)); });
}

// A single address takes the plain request and is wrapped in a one-element list, so the caller
// handles one form. The list keeps the cloud's order and length: 16, a text and 36864 become 16, 0
// and 0, the last because 0x9000 is above the unicast range.
void JarvoSmartSIGMeshManager::fetchNodeAddresses(std::size_t count, AddressesAnswer answer)
{
    if (count == 1)
        return fetchNodeAddress([answer](Result<std::uint16_t> address) {
            if (!address)
                return answer(std::unexpected(address.error()));
            answer(std::vector<std::uint16_t> { *address });
        });
    if (!m_mesh) {
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 604, "No address for the device")));
        return;
    }
    auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(m_mesh->meshId(), m_mesh->homeId());
    mesh->getMultiNodeAddressFromServerWithNumber(std::int64_t(count),
        [answer, mesh](const Value& list) {
            // A value that is no unicast address reads as 0: its device fails, none is made up.
            std::vector<std::uint16_t> addresses;
            for (std::size_t i = 0; i < list.count(); ++i) {
                std::int64_t a = list[i].intValue();
                addresses.push_back(list[i].isNumber() && a > 0 && a < 0x8000 ? std::uint16_t(a) : 0);
            }
            answer(std::move(addresses));
        },
        [answer, mesh](const NSError& error) { answer(std::unexpected(error)); });
}

// Registers the node with the facts the activator gathered in extendInfo. A missing company or
// vendor id is sent as "07d0", so the request never carries an empty one. The cloud's device id is
// the answer.
void JarvoSmartSIGMeshManager::registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
    const std::string& deviceKey, const std::string& nodeId, RegisterAnswer answer)
{
    if (!m_mesh) {
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 1501, "The home has no SIG mesh")));
        return;
    }
    auto mesh = JarvoSmartBleMesh::bleMeshWithMeshId(m_mesh->meshId(), m_mesh->homeId());
    const Value& facts = device.extendInfo;
    std::string companyId = facts["companyId"].stringValue();
    std::string vendorId = facts["vendorId"].stringValue();
    mesh->addSIGMeshSubDevice(device.mac, deviceKey, nodeId, device.productId, facts["version"].stringValue(),
        device.mac, facts["isFK"].boolValue(), companyId.empty() ? "07d0" : companyId,
        vendorId.empty() ? "07d0" : vendorId, [answer, mesh](const std::string& devId, const std::string&) { answer(devId); },
        [answer, mesh](const NSError& error) { answer(std::unexpected(error)); });
}

void JarvoSmartSIGMeshManager::activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
    const std::string& devId)
{
    MANAGER_LOG(1, "sig mesh device activated: %s", device.productId.c_str());
    // Noted before the run ends: the scan that activatorDidFinish starts asks meshHasNodes, and
    // the home cache may not list the new device by then.
    if (m_mesh)
        m_meshesWithNewNodes.insert(m_mesh->meshId());
    if (auto delegate = m_delegate.lock())
        delegate->sigMeshManager_didActiveSubDevice(*this, device, devId);
    JVSmartSIGMeshAPMUtil::putActivated(devId);
    saveLocalGroup(device, devId);
}

void JarvoSmartSIGMeshManager::activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error)
{
    if (device.activatorType == 0)
        m_isConnecting = false;
    MANAGER_LOG(1, "sig mesh device active failed: %s --- error: %ld", device.productId.c_str(), error.code());
    if (auto delegate = m_delegate.lock())
        delegate->sigMeshManager_didFailToActiveDevice(*this, device, error);
}

// Takes over the run's last node as the home's proxy. False leaves the node with the activator: no
// mesh is set, or the link is already gone. A different proxy that is still connected is
// disconnected, so the manager holds one link.
bool JarvoSmartSIGMeshManager::activatorHandsOverProxy(const std::shared_ptr<ProvisionedMeshNode>& node)
{
    if (!m_mesh || !node || !node->isConnected())
        return false;
    MANAGER_LOG(1, "The run's last node becomes the proxy");
    configForPrepare(*m_mesh);
    if (m_proxyNode && m_proxyNode != node && m_proxyNode->isConnected())
        m_agent->disconnectPeripheral(m_proxyNode->peripheral());
    // Both handlers move to this manager before listenAsProxy(), because the login is completed by
    // the nodeProxyed call that follows from it.
    node->setDelegate(weak_from_this());
    node->setReponseHandler(weak_from_this());
    m_proxyNode = node;
    m_proxyNodeId = hexEncode(node->destinationAddress());
    m_scanType = 1;
    // Its nodeProxyed logs in.
    node->listenAsProxy();
    return true;
}

// Ends a run for the delegate and goes back to seeking a proxy. It is also reached through
// failAll, when no activator was made; the move then yields null and nothing is queued.
void JarvoSmartSIGMeshManager::activatorDidFinish()
{
    // The activator may be the caller: it goes once its call returned.
    if (auto ended = std::move(m_activator))
        DispatchQueue::main()->async([ended] {});
    m_isConnecting = false;
    if (auto delegate = m_delegate.lock())
        delegate->didFinishToActiveDevList();
    if (!m_mesh)
        return;
    m_scanType = 1;
    // Whichever node the run ended on, the home's proxy is chosen afresh
    // by a scan, as at any other login.
    if (m_proxyNode && m_proxyNode->isConnected()) {
        // Stops searches scheduled earlier, and gives the wait in leaveProxyThenSearch a
        // generation of its own to compare with.
        ++m_generation;
        markMeshOffline();
        leaveProxyThenSearch();
        return;
    }
    startScanWithScanType(1, m_mesh);
}

// Reloads the search's keys and nodes after a device joined through a gateway, since the node list
// may have grown. Ignored without a mesh, or when the id is not a cached device of type 11.
void JarvoSmartSIGMeshManager::subDeviceActive(const std::string& gatewayId)
{
    auto gateway = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(gatewayId);
    if (!m_mesh || !gateway || gateway->deviceType() != 11)
        return;
    configForPrepare(*m_mesh);
}

// Takes the manager back to having no mesh. The activator is stopped first, while mesh and link
// still exist; raising both counters then turns pending timers and address answers into no-ops.
// Unknown parts are skipped, so it can run twice or before any login.
void JarvoSmartSIGMeshManager::logoutAction()
{
    if (m_activator)
        m_activator->stopActiveDevice();
    m_activator.reset();
    ++m_generation;
    ++m_activationRun;
    m_startingActivation = false;
    if (m_onlineManager)
        m_onlineManager->invalidateAllTimers();
    if (m_search)
        m_search->stopSearch();
    m_mesh.reset();
    m_meshesWithNewNodes.clear();
    if (m_proxyNode)
        m_agent->disconnectPeripheral(m_proxyNode->peripheral());
    // Dropped right after the disconnect is asked for: a later report of its end matches no node,
    // so signing out schedules no reconnect.
    m_proxyNode.reset();
    m_search.reset();
    m_proxyNodeId.clear();
    m_otaTargetNodeId.clear();
    m_isLogin = false;
    m_isConnecting = false;
    m_hasSourceAddress = false;
    m_searchAfterDisconnect = false;
    // The account's keys go; the SEQ counter stays (it is the phone's, and
    // reusing a SEQ would get the next account's messages dropped), while its
    // replay list, which names the account's networks, is emptied.
    auto counter = m_stateManager->sequenceNumber();
    // A copy of the state is edited and set back as a whole, so fields not cleared here keep their
    // values.
    MeshState state = m_stateManager->meshState();
    state.netKey.clear();
    state.appKeys.clear();
    state.provisionedNodes.clear();
    state.tempPairDeviceKey.clear();
    state.sourceAddress.clear();
    state.unicastAddr.clear();
    m_stateManager->setMeshState(std::move(state));
    MeshKeyCache::shared().clear();
    if (counter)
        (void)counter->clearReplayList();
}
