#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/device/Service/JVHomeCacheService.h"

#define MANAGER_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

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

// The address kept for the mesh in the user defaults, else none: a missing
// address is never replaced by an invented one, which could be another
// member's.
void storedSourceAddress(const JarvoSmartBleMeshModel& mesh, JarvoSmartSIGMeshManager::SourceAddressAnswer answer)
{
    std::int64_t stored = NSUserDefaults::standardUserDefaults()->integerForKey(mesh.meshId());
    if (stored > 0 && stored < 0x8000)
        answer(std::uint16_t(stored));
    else
        answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 911, "No source address for the mesh")));
}

}

std::shared_ptr<JarvoSmartSIGMeshManager> JarvoSmartSIGMeshManager::sharedInstance()
{
    static std::shared_ptr<JarvoSmartSIGMeshManager> instance = create();
    return instance;
}

std::shared_ptr<JarvoSmartSIGMeshManager> JarvoSmartSIGMeshManager::create(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
{
    if (!agent)
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIG_MESH);
    if (!stateManager)
        stateManager = MeshStateManager::manager();
    return std::make_shared<JarvoSmartSIGMeshManager>(std::move(agent), std::move(stateManager), std::move(scheduler));
}

JarvoSmartSIGMeshManager::JarvoSmartSIGMeshManager(std::shared_ptr<JVBLEAgent> agent,
    std::shared_ptr<MeshStateManager> stateManager, MeshScheduler scheduler)
    : m_agent(std::move(agent))
    , m_stateManager(std::move(stateManager))
    , m_scheduler(std::move(scheduler))
    , m_nodeSource(nodesFromCache)
    , m_sourceAddress(storedSourceAddress)
{
}

bool JarvoSmartSIGMeshManager::configForPrepare(const JarvoSmartBleMeshModel& mesh)
{
    if (!m_search)
        m_search = JarvoSmartSIGMeshSearch::create(m_agent, m_stateManager, m_scheduler);
    NodeKeys nodes = m_nodeSource(mesh);
    if (!m_otaTargetNodeId.empty())
        std::erase_if(nodes, [&](const auto& n) { return hexEncode(n.first) != m_otaTargetNodeId; });
    m_search->configSIGMesh(mesh.netKey(), mesh.appKey(), nodes);
    std::optional<std::uint16_t> address;
    m_sourceAddress(mesh, [&address](Result<std::uint16_t> a) {
        if (a && *a != 0 && *a < 0x8000)
            address = *a;
    });
    m_hasSourceAddress = address.has_value();
    if (address)
        m_stateManager->updateSourceAddress(Bytes { std::uint8_t(*address >> 8), std::uint8_t(*address) });
    return m_hasSourceAddress;
}

void JarvoSmartSIGMeshManager::startScanWithScanType(std::uint64_t scanType, std::shared_ptr<JarvoSmartBleMeshModel> mesh)
{
    if (!mesh)
        return;
    m_scanType = scanType;
    ++m_generation;
    if (scanType == 0) {
        m_mesh = mesh;
        configForPrepare(*mesh);
        m_search->setDelegate(weak_from_this());
        m_search->setIsActive(true);
        m_search->startSearch();
        return;
    }
    if (scanType != 1)
        return;
    if (m_proxyNode && m_proxyNode->isConnected()) {
        if (m_mesh && m_mesh->meshId() == mesh->meshId()) {
            MANAGER_LOG(1, "- Already Login, return");
            return;
        }
        m_agent->disconnectPeripheral(m_proxyNode->peripheral());
    }
    m_mesh = mesh;
    m_backoff = kFirstBackoff;
    startProxySearch();
}

void JarvoSmartSIGMeshManager::startProxySearch()
{
    if (!m_mesh)
        return;
    if (!configForPrepare(*m_mesh)) {
        MANAGER_LOG(2, "- The mesh has no source address of the app, not searching");
        return;
    }
    m_search->setDelegate(weak_from_this());
    m_search->setIsActive(false);
    m_search->startSearch();
}

void JarvoSmartSIGMeshManager::didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info)
{
    if (m_scanType == 0) {
        if (info.provisionType == 1)
            if (auto delegate = m_delegate.lock())
                delegate->sigMeshManager_didScanedDevice(*this, info);
        return;
    }
    if (m_scanType != 1 || (info.provisionType != 2 && info.provisionType != 3))
        return;
    if (!m_otaTargetNodeId.empty() && info.nodeId != m_otaTargetNodeId) {
        MANAGER_LOG(1, "proxy connect for ota target node %s, but received node is %s", m_otaTargetNodeId.c_str(),
            info.nodeId.c_str());
        return;
    }
    MANAGER_LOG(1, "Device Proxyed, Auto Connect");
    m_search->stopSearch();
    if (m_isConnecting || (m_proxyNode && m_proxyNode->isConnected()))
        return;
    m_isConnecting = true;
    m_proxyNode = ProvisionedMeshNode::create(info.peripheral, {}, m_agent, weak_from_this(), m_stateManager, m_scheduler);
    m_proxyNode->setIsProxyed(true);
    m_proxyNode->setReponseHandler(weak_from_this());
    m_proxyNode->start();
}

void JarvoSmartSIGMeshManager::nodeProxyed(ProvisionedMeshNode&)
{
    m_isLogin = true;
    m_isConnecting = false;
    m_backoff = kFirstBackoff;
    if (!m_otaTargetNodeId.empty())
        if (auto delegate = m_delegate.lock())
            delegate->notifySIGLoginSuccess();
}

void JarvoSmartSIGMeshManager::nodeProvisionedConfigFailed(ProvisionedMeshNode& node, const NSError&)
{
    MANAGER_LOG(1, "sig node connect failed");
    m_isLogin = false;
    m_isConnecting = false;
    node.nodeShouldDisconnect();
    proxyLost();
}

void JarvoSmartSIGMeshManager::nodeDisconnected(ProvisionedMeshNode& node)
{
    if (m_proxyNode.get() != &node)
        return;
    MANAGER_LOG(1, "sig node disconnected");
    bool wasUp = m_isLogin || m_isConnecting;
    m_isLogin = false;
    m_isConnecting = false;
    if (wasUp)
        proxyLost();
}

void JarvoSmartSIGMeshManager::proxyLost()
{
    if (m_scanType != 1 || !m_mesh)
        return;
    std::uint64_t generation = ++m_generation;
    double delay = m_backoff;
    m_backoff = std::min(m_backoff * 2, kLongestBackoff);
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_scheduler(delay, [weak, generation] {
        if (auto self = weak.lock(); self && self->m_generation == generation && !self->m_isLogin && !self->m_isConnecting)
            self->startProxySearch();
    });
}

void JarvoSmartSIGMeshManager::onCentralPoweredOn(bool poweredOn)
{
    if (!poweredOn) {
        m_isConnecting = false;
        m_isLogin = false;
        return;
    }
    if (m_mesh)
        startScanWithScanType(m_scanType, m_mesh);
}

void JarvoSmartSIGMeshManager::logoutAction()
{
    ++m_generation;
    if (m_search)
        m_search->stopSearch();
    m_mesh.reset();
    if (m_proxyNode)
        m_agent->disconnectPeripheral(m_proxyNode->peripheral());
    m_proxyNode.reset();
    m_search.reset();
    m_isLogin = false;
    m_isConnecting = false;
}
